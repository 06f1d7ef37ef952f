/*
 * Cues are rendered to plain sample vectors and judged by measurement: length in samples, pitch
 * from zero crossings, loudness as the peak in a window of milliseconds. The last test plays cues
 * through a fake platform that records each sound, so what the sound setting silences shows in the
 * number recorded.
 */
#include "shell/sound_cues.h"
#include "shell/sound_synth.h"
#include "store/actions.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// The frequency of a stretch of samples, from its rising zero crossings.
double measuredFrequency(const std::vector<float>& s, double fromMs, double toMs) {
  // Both ends truncate to sample indexes, and the window must lie inside the samples, since b is
  // not held to their size.
  const auto a = static_cast<std::size_t>(fromMs * kSampleRate / 1000);
  const auto b = static_cast<std::size_t>(toMs * kSampleRate / 1000);
  std::size_t first = 0, last = 0;
  int crossings = 0;
  for (std::size_t i = a + 1; i < b; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (crossings == 0)
        first = i;
      last = i;
      ++crossings;
    }
  // A single crossing spans no full period, and last would equal first, giving a division by zero
  // below.
  if (crossings < 2)
    return 0;
  // The crossings enclose one period fewer than their number: three of them at samples 100, 200
  // and 300 make 2 periods in 200 samples.
  return (crossings - 1) * static_cast<double>(kSampleRate) / static_cast<double>(last - first);
}

double peak(const std::vector<float>& s, double fromMs, double toMs) {
  double p = 0;
  for (auto i = static_cast<std::size_t>(fromMs * kSampleRate / 1000);
       i < static_cast<std::size_t>(toMs * kSampleRate / 1000) && i < s.size(); ++i)
    p = std::max(p, static_cast<double>(std::fabs(s[i])));
  return p;
}

TEST(SoundSynth, EffectCuesHaveTheirTonesLengthsAndEnvelopes) {
  // The windows stop short of each change of tone, so that one measurement never mixes two
  // pitches.
  struct Segment {
    double fromMs, toMs, hz;
  };
  struct Case {
    EffectCue cue;
    double lengthMs;
    std::vector<Segment> tones;
  } cases[] = {
      {EffectCue::Unlock, 320, {{10, 80, 523}, {100, 170, 659}, {190, 300, 784}}},
      {EffectCue::Error, 230, {{10, 80, 380}, {100, 220, 280}}},
      {EffectCue::Save, 90, {{10, 80, 660}}},
      {EffectCue::Tick, 60, {{10, 55, 880}}},
  };
  for (const Case& c : cases) {
    const std::vector<float> s = renderEffect(c.cue);
    // The last tone rings on quietly for 20 ms after the cue's length.
    EXPECT_EQ(s.size(), static_cast<std::size_t>((c.lengthMs + 20) * kSampleRate / 1000));
    for (const Segment& seg : c.tones)
      EXPECT_NEAR(measuredFrequency(s, seg.fromMs, seg.toMs), seg.hz, 4) << seg.fromMs << " ms";
    // Peak 0.08 (tick 0.06) right after the 5 ms attack; near silence at the end.
    EXPECT_NEAR(peak(s, 4, 8), c.cue == EffectCue::Tick ? 0.06 : 0.08, 0.01);
    EXPECT_LT(peak(s, c.lengthMs + 1, c.lengthMs + 19), 0.001);
  }
}

TEST(SoundSynth, TimerCuesOverlapAndFade) {
  const std::vector<float> done = renderTimerCue(TimerCue::Done);
  EXPECT_EQ(done.size(), static_cast<std::size_t>(0.82 * kSampleRate));
  // Measured before 140 ms, where the next check expects the tones to add up.
  EXPECT_NEAR(measuredFrequency(done, 60, 135), 523, 4);
  EXPECT_GT(peak(done, 140, 300), 0.35) << "the tones overlap and add up";
  EXPECT_LT(peak(done, 815, 820), 0.02);
  const std::vector<float> phase = renderTimerCue(TimerCue::Phase);
  EXPECT_EQ(phase.size(), static_cast<std::size_t>(0.5 * kSampleRate));
  // Unlike the effect cues, this one is near its full level within the first 2 ms.
  EXPECT_NEAR(peak(phase, 0, 2), 0.3, 0.02);
  EXPECT_NEAR(measuredFrequency(phase, 310, 480), 523, 4);
}

TEST(SoundCues, EffectsFollowTheSettingTimerCuesAlwaysSound) {
  testing::StoreFixture f;
  testing::FakePlatform platform;
  playEffect(*f.store, platform, EffectCue::Unlock);
  ASSERT_EQ(platform.sounds.size(), 1u);
  EXPECT_TRUE(platform.sounds[0].shared);
  EXPECT_EQ(platform.sounds[0].samples, renderEffect(EffectCue::Unlock).size());

  // The first sound stays recorded, so a silenced cue shows as a count still at 1.
  updateSettings(*f.store, [](Settings& s) { s.soundEnabled = false; });
  playEffect(*f.store, platform, EffectCue::Tick);
  EXPECT_EQ(platform.sounds.size(), 1u) << "sound off silences the effect cues";
  playTimerCue(platform, TimerCue::Done);
  ASSERT_EQ(platform.sounds.size(), 2u);
  EXPECT_FALSE(platform.sounds[1].shared) << "a timer cue gets an output of its own";
}

} // namespace
} // namespace tavelo
