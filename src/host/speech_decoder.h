#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavelo {

// Where the US English model of PocketSphinx is installed (Debian's pocketsphinx-en-us).
inline constexpr const char* kSpeechModelDir = "/usr/share/pocketsphinx/model/en-us";

// PocketSphinx with the US English model, decoding one utterance at a time from 16 kHz mono
// 16-bit samples, on this machine. Not thread-safe: one thread uses it.
class SpeechDecoder {
public:
  // Throws std::runtime_error with a message ready to show when the model cannot be loaded.
  explicit SpeechDecoder(const std::string& modelDir = kSpeechModelDir);
  ~SpeechDecoder();
  SpeechDecoder(const SpeechDecoder&) = delete;
  SpeechDecoder& operator=(const SpeechDecoder&) = delete;

  // Whether the model's files are where they should be.
  static bool modelInstalled(const std::string& modelDir = kSpeechModelDir);

  void begin();
  // Takes the next samples; returns the transcript so far.
  std::string feed(const std::vector<std::int16_t>& samples);
  // Speech was heard and has been followed by silence: the utterance is over.
  bool utteranceOver() const { return heardSpeech_ && !inSpeech_; }
  bool heardSpeech() const { return heardSpeech_; }
  // Ends the utterance and returns its transcript.
  std::string finish();

private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  bool started_ = false;
  bool heardSpeech_ = false;
  bool inSpeech_ = false;
};

} // namespace tavelo
