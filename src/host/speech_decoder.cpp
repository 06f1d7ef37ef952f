/*
 * Wraps a PocketSphinx decoder as a begin, feed, finish cycle. Each feed refreshes the two speech
 * flags from which the end of an utterance is judged, and finish closes the utterance before
 * reading the final transcript. The decoder survives the cycle, so the model is loaded once per
 * object.
 */
#include "speech_decoder.h"

#include <filesystem>
#include <pocketsphinx.h>
#include <stdexcept>

namespace tavelo {

// Frees the decoder before its configuration. Either may be null, since the constructor can throw
// after making only one of them.
struct SpeechDecoder::Engine {
  cmd_ln_t* config = nullptr;
  ps_decoder_t* decoder = nullptr;
  ~Engine() {
    if (decoder)
      ps_free(decoder);
    if (config)
      cmd_ln_free_r(config);
  }
};

namespace {

std::string hypothesis(ps_decoder_t* decoder) {
  int32 score = 0;
  const char* hyp = ps_get_hyp(decoder, &score);
  return hyp ? std::string(hyp) : std::string();
}

} // namespace

bool SpeechDecoder::modelInstalled(const std::string& dir) {
  namespace fs = std::filesystem;
  // With an error code, a folder that cannot be read counts as not installed instead of throwing.
  std::error_code ec;
  return fs::is_directory(fs::path(dir) / "en-us", ec) &&
         fs::is_regular_file(fs::path(dir) / "en-us.lm.bin", ec) &&
         fs::is_regular_file(fs::path(dir) / "cmudict-en-us.dict", ec);
}

SpeechDecoder::SpeechDecoder(const std::string& dir) : engine_(std::make_unique<Engine>()) {
  if (!modelInstalled(dir))
    throw std::runtime_error("The English speech model is not installed");
  const std::string hmm = dir + "/en-us";
  const std::string lm = dir + "/en-us.lm.bin";
  const std::string dict = dir + "/cmudict-en-us.dict";
  // Its log goes nowhere: the application keeps no log of its own.
  engine_->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(),
                                "-dict", dict.c_str(), "-logfn", "/dev/null", nullptr);
  if (engine_->config)
    engine_->decoder = ps_init(engine_->config);
  if (!engine_->decoder)
    throw std::runtime_error("The English speech model could not be loaded");
}

SpeechDecoder::~SpeechDecoder() = default;

void SpeechDecoder::begin() {
  // PocketSphinx refuses to start an utterance while another is open, so an unfinished one is
  // closed first.
  if (started_)
    ps_end_utt(engine_->decoder);
  ps_start_utt(engine_->decoder);
  started_ = true;
  heardSpeech_ = inSpeech_ = false;
}

std::string SpeechDecoder::feed(const std::vector<std::int16_t>& samples) {
  if (!started_)
    begin();
  if (!samples.empty())
    ps_process_raw(engine_->decoder, samples.data(), samples.size(), FALSE, FALSE);
  inSpeech_ = ps_get_in_speech(engine_->decoder) != 0;
  // Stays true through later pauses, while inSpeech_ follows the current state.
  heardSpeech_ = heardSpeech_ || inSpeech_;
  return hypothesis(engine_->decoder);
}

std::string SpeechDecoder::finish() {
  if (!started_)
    return {};
  // Ending the utterance completes the search, so the transcript may differ from the last one feed
  // returned.
  ps_end_utt(engine_->decoder);
  started_ = false;
  return hypothesis(engine_->decoder);
}

} // namespace tavelo
