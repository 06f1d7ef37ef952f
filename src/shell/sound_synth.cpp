/*
 * Turns cues into sample buffers by summing sine tones. The render functions choose each tone's
 * start, length and envelope, and addTone() mixes it into a buffer that grows as needed.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavelo {

namespace {

// Adds a sine oscillator that runs from `start` for `length` seconds with the given envelope.
template <class Envelope>
void addTone(std::vector<float>& out, int rate, double frequency, double start, double length,
             Envelope&& gain) {
  const auto first = static_cast<std::size_t>(std::llround(start * rate));
  const auto count = static_cast<std::size_t>(std::llround(length * rate));
  // The buffer only grows, and samples are added rather than assigned, so overlapping tones mix.
  if (out.size() < first + count)
    out.resize(first + count, 0.0f);
  const double step = 2 * std::numbers::pi * frequency / rate;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    out[first + i] += static_cast<float>(gain(t) * std::sin(step * static_cast<double>(i)));
  }
}

} // namespace

// Both values must be non-zero and share a sign. Halfway from 0.3 to 0.01 gives about 0.055, not
// the linear 0.155. Equal times never reach the division.
double exponentialRamp(double v0, double v1, double t0, double t1, double t) {
  if (t <= t0)
    return v0;
  if (t >= t1)
    return v1;
  return v0 * std::pow(v1 / v0, (t - t0) / (t1 - t0));
}

std::vector<Tone> effectTones(EffectCue cue) {
  switch (cue) {
  case EffectCue::Save:
    return {{660, 90}};
  case EffectCue::Tick:
    return {{880, 60, 0.06}};
  case EffectCue::Error:
    return {{380, 90}, {280, 140}};
  case EffectCue::Unlock:
    return {{523, 90}, {659, 90}, {784, 140}};
  }
  return {};
}

std::vector<float> renderEffect(EffectCue cue, int rate) {
  std::vector<float> out;
  double t = 0;
  for (const Tone& tone : effectTones(cue)) {
    const double length = tone.lengthMs / 1000;
    const double peak = tone.peakGain;
    // The next tone starts at t, under this one's tail. Error lasts 90 + 140 + 20 = 250 ms, 12000
    // samples at 48 kHz.
    addTone(out, rate, tone.frequency, t, length + 0.02, [&](double s) {
      if (s < 0.005)
        return peak * s / 0.005;
      return exponentialRamp(peak, 1e-4, 0.005, length, s);
    });
    t += length;
  }
  return out;
}

std::vector<float> renderTimerCue(TimerCue cue, int rate) {
  std::vector<float> out;
  if (cue == TimerCue::Done) {
    const double frequencies[] = {523, 659, 784, 1047};
    for (int n = 0; n < 4; ++n)
      addTone(out, rate, frequencies[n], 0.14 * n, 0.4, [](double s) {
        if (s < 0.05)
          return 0.35 * s / 0.05;
        return exponentialRamp(0.35, 0.01, 0.05, 0.4, s);
      });
  } else {
    const double frequencies[] = {659, 523};
    for (int n = 0; n < 2; ++n)
      addTone(out, rate, frequencies[n], 0.2 * n, 0.3,
              [](double s) { return exponentialRamp(0.3, 0.01, 0, 0.3, s); });
  }
  return out;
}

} // namespace tavelo
