#pragma once

#include <string_view>
#include <vector>

namespace tavelo {

// Every sound of the application is synthesised: a cue is a list of sine tones, each shaped by a
// gain envelope. These functions render a cue to mono samples; playing them is the platform's job.
inline constexpr int kSampleRate = 48000;

enum class EffectCue { Save, Tick, Error, Unlock };
enum class TimerCue { Done, Phase };

struct Tone {
  double frequency;
  double lengthMs;
  double peakGain = 0.08;
};

std::vector<Tone> effectTones(EffectCue cue);

// Effect cues: tones back to back; each rises linearly from 0 to its peak in 5 ms, falls
// exponentially to 1e-4 at its end and rings on at that level for a 20 ms tail.
std::vector<float> renderEffect(EffectCue cue, int sampleRate = kSampleRate);
// Timer cues: "done" overlaps four tones 140 ms apart; "phase" plays two, 200 ms apart.
std::vector<float> renderTimerCue(TimerCue cue, int sampleRate = kSampleRate);

// Web Audio's exponential ramp from v0 at t0 to v1 at t1, evaluated at t.
double exponentialRamp(double v0, double v1, double t0, double t1, double t);

} // namespace tavelo
