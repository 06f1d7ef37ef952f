/*
 * Turns recorded bytes into the samples the recogniser takes. readWave walks the chunks of a WAV
 * file and passes its data chunk to mixToMono, which yields floats at the source's own rate;
 * toRecogniserRate needs that rate to resample them. Nothing is kept between calls, so each block
 * of audio is converted on its own.
 */
#include "speech_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavelo::speech {

namespace {

// Copies because a value may sit at an unaligned offset. The caller makes sure that sizeof(T)
// bytes remain from `at`.
template <class T> T readLE(std::string_view b, std::size_t at) {
  T v{};
  std::memcpy(&v, b.data() + at, sizeof(T)); // the machines this runs on are little-endian
  return v;
}

} // namespace

std::vector<float> mixToMono(std::string_view bytes, int channels, int bytesPerSample,
                             bool isFloat) {
  std::vector<float> out;
  if (channels < 1 || bytesPerSample < 1)
    return out;
  const std::size_t frame = static_cast<std::size_t>(channels * bytesPerSample);
  out.reserve(bytes.size() / frame);
  // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give two frames of 4 bytes.
  for (std::size_t at = 0; at + frame <= bytes.size(); at += frame) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      const std::size_t p = at + static_cast<std::size_t>(c * bytesPerSample);
      float v = 0;
      // Unsigned 8-bit audio rests at 128, so 0 becomes -1 and 255 becomes 127/128.
      if (bytesPerSample == 1)
        v = (static_cast<float>(static_cast<unsigned char>(bytes[p])) - 128.0f) / 128.0f;
      else if (bytesPerSample == 2)
        v = static_cast<float>(readLE<std::int16_t>(bytes, p)) / 32768.0f;
      else if (bytesPerSample == 4 && isFloat)
        v = readLE<float>(bytes, p);
      else if (bytesPerSample == 4)
        v = static_cast<float>(readLE<std::int32_t>(bytes, p) / 2147483648.0);
      sum += v;
    }
    out.push_back(sum / static_cast<float>(channels));
  }
  return out;
}

std::vector<std::int16_t> toRecogniserRate(const std::vector<float>& mono, int rate) {
  std::vector<std::int16_t> out;
  if (rate <= 0 || mono.empty())
    return out;
  const double step = static_cast<double>(rate) / kSampleRate;
  const auto toInt = [](double v) {
    return static_cast<std::int16_t>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L));
  };
  const std::size_t n = mono.size();
  out.reserve(static_cast<std::size_t>(static_cast<double>(n) / step) + 1);
  for (double t = 0; t < static_cast<double>(n); t += step) {
    const auto i = static_cast<std::size_t>(t);
    // At 48000 Hz the step is 3, so samples 0 to 2 are averaged, then 3 to 5. Rates under 32000,
    // 22050 included, are interpolated. A step of at least 2 also keeps `end` above `i`, so the
    // divisor is never zero.
    if (step >= 2) {
      const std::size_t end = std::min(n, static_cast<std::size_t>(t + step));
      double sum = 0;
      for (std::size_t k = i; k < end; ++k)
        sum += mono[k];
      out.push_back(toInt(sum / static_cast<double>(end - i)));
    } else {
      const double frac = t - static_cast<double>(i);
      const double next = i + 1 < n ? mono[i + 1] : mono[i];
      out.push_back(toInt(mono[i] * (1 - frac) + next * frac));
    }
  }
  return out;
}

std::optional<Wave> readWave(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return std::nullopt;
  int format = 0, channels = 0, bits = 0, rate = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    std::size_t size = readLE<std::uint32_t>(b, at + 4);
    const std::size_t body = at + 8;
    // A stream written while recording may claim more than it holds.
    size = std::min(size, b.size() - body);
    if (id == "fmt " && size >= 16) {
      format = readLE<std::uint16_t>(b, body);
      channels = readLE<std::uint16_t>(b, body + 2);
      rate = static_cast<int>(readLE<std::uint32_t>(b, body + 4));
      bits = readLE<std::uint16_t>(b, body + 14);
    } else if (id == "data") {
      // A data chunk that comes before any format chunk finds `format` still 0 and is refused
      // here.
      const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 32);
      const bool isFloat = format == 3 && bits == 32;
      if (!(pcm || isFloat) || channels < 1 || rate <= 0)
        return std::nullopt;
      return Wave{mixToMono(b.substr(body, size), channels, bits / 8, isFloat), rate};
    }
    // Chunks start at even offsets, so an odd size is followed by one padding byte.
    at = body + size + (size % 2);
  }
  return std::nullopt;
}

} // namespace tavelo::speech
