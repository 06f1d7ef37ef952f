#pragma once

#include "platform.h"
#include "speech_decoder.h"

#include <QObject>
#include <QThread>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavelo {

class SpeechEngine;
class SpeechWorker;

// One utterance on its way to the recogniser: samples go in (16 kHz mono 16-bit), the transcript
// comes back to the listener on the window's thread. The recogniser ends the utterance itself on
// the silence after speech, after 15 seconds, or after 6 seconds without speech; `stop` ends it at
// once. Dropping the feed cancels it.
class SpeechFeed final : public QObject, public SpeechSession {
  Q_OBJECT
public:
  SpeechFeed(SpeechEngine& engine, int utterance, SpeechListener listener);
  ~SpeechFeed() override;
  void push(std::vector<std::int16_t> samples);
  void stop() override;
  bool over() const { return over_; }

private:
  friend class SpeechEngine;
  void report(int kind, const std::string& text);

  SpeechEngine& engine_;
  SpeechWorker* worker_;
  int utterance_;
  SpeechListener listener_;
  bool over_ = false;
};

// The recogniser on a thread of its own, so that decoding never holds up the window. The model is
// loaded at the first utterance and kept for the rest of the run.
class SpeechEngine {
public:
  explicit SpeechEngine(std::string modelDir = kSpeechModelDir);
  ~SpeechEngine();
  SpeechEngine(const SpeechEngine&) = delete;
  SpeechEngine& operator=(const SpeechEngine&) = delete;

  const std::string& modelDir() const { return modelDir_; }
  std::unique_ptr<SpeechFeed> begin(SpeechListener listener);

private:
  friend class SpeechFeed;
  friend class SpeechWorker;
  // On the window's thread: hands what the worker reports to the utterance's feed, if it is still
  // there.
  void deliver(int utterance, int kind, const std::string& text);

  std::string modelDir_;
  QObject replies_; // lives on the window's thread, as long as the engine; the worker posts to it
  std::map<int, SpeechFeed*> feeds_;
  QThread thread_;
  SpeechWorker* worker_;
  int lastUtterance_ = 0;
};

// Speech input as the platform offers it: the default input device, through the engine.
class MicrophoneSpeech {
public:
  // "" when it can listen; else why not.
  std::string unavailableReason() const;
  std::unique_ptr<SpeechSession> listen(SpeechListener listener);

private:
  std::unique_ptr<SpeechEngine> engine_; // made at the first listening
};

} // namespace tavelo
