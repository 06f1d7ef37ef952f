/*
 * Follows sound from file bytes to recogniser input: readWave parses a WAVE file into mono floats,
 * and toRecogniserRate turns floats of a given rate into 16-bit samples at 16 kHz. The files are
 * built in memory, so a header can claim something other than what the data holds.
 */
#include "host/speech_audio.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo::speech {
namespace {

// Copies the host's byte order, so these tests count on a little-endian machine, the order WAVE
// files use.
std::string le16(std::int16_t v) {
  std::string s(2, '\0');
  std::memcpy(s.data(), &v, 2);
  return s;
}
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

std::string wavOf(int channels, int rate, int bits, int format, const std::string& data,
                  std::uint32_t claimedSize) {
  std::string fmt =
      le16(static_cast<std::int16_t>(format)) + le16(static_cast<std::int16_t>(channels)) +
      le32(static_cast<std::uint32_t>(rate)) +
      le32(static_cast<std::uint32_t>(rate * channels * bits / 8)) +
      le16(static_cast<std::int16_t>(channels * bits / 8)) + le16(static_cast<std::int16_t>(bits));
  // The three-byte LIST chunk needs a padding byte that its size leaves out, because RIFF chunks
  // start at even offsets. With a claimed size of 0xFFFFFFF0 the outer sum wraps to 20, so a
  // reader that trusted it would stop before "data".
  return "RIFF" + le32(36 + claimedSize) + "WAVE" + "fmt " + le32(16) + fmt + "LIST" + le32(3) +
         "abc" + std::string(1, '\0') + "data" + le32(claimedSize) + data;
}

TEST(SpeechAudio, ReadsWaveFilesMixedToMono) {
  // Stereo 16-bit: left full, right silent → half in mono; a chunk before "data" is skipped and
  // a streamed file's too-large size is held to what is there.
  const std::string stereo = le16(32767) + le16(0) + le16(-32768) + le16(0);
  const auto w = readWave(wavOf(2, 22050, 16, 1, stereo, 0xFFFFFFF0u));
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->rate, 22050);
  ASSERT_EQ(w->mono.size(), 2u);
  EXPECT_NEAR(w->mono[0], 0.5, 1e-3);
  EXPECT_NEAR(w->mono[1], -0.5, 1e-3);

  float half = 0.25f;
  std::string f(4, '\0');
  std::memcpy(f.data(), &half, 4);
  // Format 3 is IEEE float, whose samples are already on the -1 to 1 scale.
  const auto floats = readWave(wavOf(1, 48000, 32, 3, f, 4));
  ASSERT_TRUE(floats.has_value());
  EXPECT_FLOAT_EQ(floats->mono.at(0), 0.25f);

  EXPECT_FALSE(readWave("RIFF....WAVEjunk").has_value());
  EXPECT_FALSE(readWave(wavOf(1, 16000, 24, 1, "abc", 3)).has_value()) << "24-bit";
  EXPECT_FALSE(readWave(wavOf(1, 16000, 16, 2, "ab", 2)).has_value()) << "compressed";
  // Eight-bit WAVE samples are unsigned with silence at 128, so 255 gives (255 - 128) / 128.
  EXPECT_EQ(mixToMono(std::string(1, static_cast<char>(0xFF)), 1, 1, false).at(0), 127.0f / 128);
}

TEST(SpeechAudio, BringsAnyRateTo16kHz) {
  // Each input lasts a tenth of a second, which is 1600 samples at 16 kHz.
  struct Case {
    int rate;
    std::size_t in;
    std::size_t out;
  } cases[] = {{16000, 1600, 1600}, {48000, 4800, 1600}, {22050, 2205, 1600}, {8000, 800, 1600}};
  for (const Case& c : cases) {
    const std::vector<float> flat(c.in, 0.5f);
    const std::vector<std::int16_t> got = toRecogniserRate(flat, c.rate);
    EXPECT_NEAR(static_cast<double>(got.size()), static_cast<double>(c.out), 1) << c.rate;
    for (std::int16_t s : got)
      ASSERT_NEAR(s, 16384, 2) << c.rate;
  }
  // Going down, a tone above what 16 kHz can carry is averaged away rather than folded back.
  std::vector<float> tone(4800);
  // The pattern 1, -0.5, -0.5 sums to zero over the three inputs behind one output. Taking every
  // third sample instead would give a constant 1.0.
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = i % 3 == 0 ? 1.0f : -0.5f; // 16 kHz at 48 kHz
  for (std::int16_t s : toRecogniserRate(tone, 48000))
    ASSERT_NEAR(s, 0, 2);
  EXPECT_TRUE(toRecogniserRate({}, 48000).empty());
  EXPECT_EQ(toRecogniserRate({2.0f}, 16000).at(0), 32767) << "held to the range";
}

} // namespace
} // namespace tavelo::speech
