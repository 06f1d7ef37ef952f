#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavelo::speech {

// What the recogniser takes: 16 kHz mono 16-bit samples.
inline constexpr int kSampleRate = 16000;

// Mono samples (-1 … 1) at `rate` Hz brought to 16 kHz 16-bit: averaged over the source samples
// each output sample spans when going down (so high tones do not fold back), interpolated between
// neighbours otherwise.
std::vector<std::int16_t> toRecogniserRate(const std::vector<float>& mono, int rate);

// The samples of an uncompressed PCM WAV file (8, 16 or 32-bit integer, or 32-bit float), its
// channels mixed down to one, and its rate; nullopt when the bytes are not such a file.
struct Wave {
  std::vector<float> mono;
  int rate = 0;
};
std::optional<Wave> readWave(std::string_view bytes);

// Interleaved samples of `channels` channels mixed down to mono (-1 … 1). `bytesPerSample` 1
// (unsigned 8-bit), 2 (signed 16-bit), 4 (signed 32-bit, or float when `isFloat`).
std::vector<float> mixToMono(std::string_view bytes, int channels, int bytesPerSample,
                             bool isFloat);

} // namespace tavelo::speech
