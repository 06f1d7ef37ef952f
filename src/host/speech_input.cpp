/*
 * Carries audio from the microphone to a decoder on its own thread and brings transcripts back. A
 * session converts what the device records and pushes it into a feed, which queues it for the
 * worker; the worker's reports are queued back through the engine, which finds the feed by
 * utterance number. Calls in both directions are queued, so samples pushed before a stop are
 * decoded before it. Feeds refer to their engine and must be gone before it is destroyed.
 */
#include "speech_input.h"

#include "speech_audio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <stdexcept>

namespace tavelo {

namespace {
enum Report { Heard, Finished, Failed };
// Limits are counted in samples received, not in clock time: 15 seconds are 240000 samples and 6
// seconds are 96000.
constexpr std::size_t kMostSamples = 15 * speech::kSampleRate;
constexpr std::size_t kMostSilentSamples = 6 * speech::kSampleRate;
} // namespace

// Lives on the engine's thread; everything it does runs there.
class SpeechWorker : public QObject {
public:
  SpeechWorker(std::string modelDir, SpeechEngine* engine)
      : modelDir_(std::move(modelDir)), engine_(engine) {}

  // Loads the model on first use, off the caller's thread. If loading fails, decoder_ stays null
  // and the next utterance tries again. Starting while another utterance is open abandons that
  // one, as its number no longer matches current_.
  void start(int utterance) {
    current_ = utterance;
    samples_ = 0;
    lastHeard_.clear();
    try {
      if (!decoder_)
        decoder_ = std::make_unique<SpeechDecoder>(modelDir_);
      decoder_->begin();
    } catch (const std::exception& e) {
      end(Failed, e.what());
    }
  }
  // Samples may still be queued when the utterance ends by itself; the number check drops them, so
  // they cannot leak into the next one.
  void feed(int utterance, const std::vector<std::int16_t>& samples) {
    if (utterance != current_ || !decoder_)
      return;
    const std::string heard = decoder_->feed(samples);
    samples_ += samples.size();
    // Reports only a changed, non-empty transcript, so silence and repeated results cause no
    // traffic to the window.
    if (heard != lastHeard_ && !heard.empty()) {
      lastHeard_ = heard;
      send(Heard, heard);
    }
    if (decoder_->utteranceOver() || samples_ >= kMostSamples ||
        (!decoder_->heardSpeech() && samples_ >= kMostSilentSamples))
      finish(utterance);
  }
  void finish(int utterance) {
    if (utterance != current_ || !decoder_)
      return;
    const std::string text = decoder_->finish();
    if (text.empty())
      end(Failed, "No speech was heard");
    else
      end(Finished, text);
  }
  // Closes the decoder's utterance without a report, because the feed that would receive it is
  // already gone.
  void cancel(int utterance) {
    if (utterance != current_)
      return;
    if (decoder_)
      decoder_->finish();
    current_ = 0;
  }

private:
  void send(int kind, const std::string& text) {
    // The engine's mailbox outlives this thread; the feed may be gone by the time it is read.
    SpeechEngine* engine = engine_;
    // Copied now because end() clears current_ before the queued call runs.
    const int utterance = current_;
    QMetaObject::invokeMethod(
        &engine->replies_,
        [engine, utterance, kind, text] { engine->deliver(utterance, kind, text); },
        Qt::QueuedConnection);
  }
  // Clearing current_ makes later feed, finish and cancel calls for this utterance do nothing, so
  // it gets at most one final report.
  void end(int kind, const std::string& text) {
    if (current_ != 0)
      send(kind, text);
    current_ = 0;
  }

  std::string modelDir_;
  SpeechEngine* engine_;
  std::unique_ptr<SpeechDecoder> decoder_;
  int current_ = 0;
  std::size_t samples_ = 0;
  std::string lastHeard_;
};

SpeechFeed::SpeechFeed(SpeechEngine& engine, int utterance, SpeechListener listener)
    : engine_(engine), worker_(engine.worker_), utterance_(utterance),
      listener_(std::move(listener)) {
  engine_.feeds_[utterance_] = this;
}

// Unregisters first, so reports already queued find no feed. The queued cancel captures the worker
// and number, not this object, which no longer exists when it runs.
SpeechFeed::~SpeechFeed() {
  engine_.feeds_.erase(utterance_);
  if (!over_) {
    SpeechWorker* worker = worker_;
    const int utterance = utterance_;
    QMetaObject::invokeMethod(
        worker, [worker, utterance] { worker->cancel(utterance); }, Qt::QueuedConnection);
  }
}

void SpeechFeed::push(std::vector<std::int16_t> samples) {
  if (over_ || samples.empty())
    return;
  SpeechWorker* worker = worker_;
  const int utterance = utterance_;
  QMetaObject::invokeMethod(
      worker, [worker, utterance, s = std::move(samples)] { worker->feed(utterance, s); },
      Qt::QueuedConnection);
}

// Only asks for the end: over_ stays false until the worker's final report arrives, and the
// listener is still called with the result.
void SpeechFeed::stop() {
  if (over_)
    return;
  SpeechWorker* worker = worker_;
  const int utterance = utterance_;
  QMetaObject::invokeMethod(
      worker, [worker, utterance] { worker->finish(utterance); }, Qt::QueuedConnection);
}

void SpeechFeed::report(int kind, const std::string& text) {
  if (over_)
    return;
  if (kind == Heard) {
    if (listener_.heard)
      listener_.heard(text);
    return;
  }
  // Set before the listener runs, so a feed destroyed inside the callback does not send a needless
  // cancel.
  over_ = true;
  // The listener may drop this feed: nothing of it is touched afterwards.
  const SpeechListener listener = listener_;
  if (kind == Finished && listener.finished)
    listener.finished(text);
  else if (kind == Failed && listener.failed)
    listener.failed(text);
}

SpeechEngine::SpeechEngine(std::string modelDir)
    : modelDir_(std::move(modelDir)), worker_(new SpeechWorker(modelDir_, this)) {
  thread_.setObjectName("speech");
  worker_->moveToThread(&thread_);
  // Deletes the worker, and the decoder it owns, as its thread finishes.
  QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_.start();
}

// Waits for the call in progress to end, because the worker uses this engine's members and a
// QThread must not be destroyed while running.
SpeechEngine::~SpeechEngine() {
  thread_.quit();
  thread_.wait();
}

// Numbers start at 1, as 0 means no utterance to the worker. The feed registers itself before the
// start is queued, so even a failure to load the model reaches it.
std::unique_ptr<SpeechFeed> SpeechEngine::begin(SpeechListener listener) {
  const int utterance = ++lastUtterance_;
  auto feed = std::make_unique<SpeechFeed>(*this, utterance, std::move(listener));
  SpeechWorker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [worker, utterance] { worker->start(utterance); }, Qt::QueuedConnection);
  return feed;
}

void SpeechEngine::deliver(int utterance, int kind, const std::string& text) {
  const auto found = feeds_.find(utterance);
  if (found != feeds_.end())
    found->second->report(kind, text);
}

namespace {

// The default input device feeding one utterance to the engine, in whatever format it records.
class MicrophoneSession final : public SpeechSession {
public:
  MicrophoneSession(SpeechEngine& engine, const QAudioDevice& device, SpeechListener listener) {
    SpeechListener wrapped = listener;
    // Stops the device before passing the result on. The caller's callback comes last because it
    // may destroy this session.
    wrapped.finished = [this, done = listener.finished](const std::string& text) {
      halt();
      if (done)
        done(text);
    };
    wrapped.failed = [this, failed = listener.failed](const std::string& text) {
      halt();
      if (failed)
        failed(text);
    };
    feed_ = engine.begin(std::move(wrapped));
    // Asks for the recogniser's own format first; if the device cannot record it, read() converts
    // from the preferred one.
    QAudioFormat format = device.preferredFormat();
    format.setChannelCount(1);
    format.setSampleRate(speech::kSampleRate);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
      format = device.preferredFormat();
    format_ = format;
    source_ = std::make_unique<QAudioSource>(device, format);
    io_ = source_->start();
    if (!io_) {
      // Without a stream no samples will come, so the utterance is ended and the listener hears of
      // it through the feed.
      feed_->stop();
      return;
    }
    // With the feed as context object, the connection goes away together with the feed.
    QObject::connect(io_, &QIODevice::readyRead, feed_.get(), [this] { read(); });
  }
  ~MicrophoneSession() override { halt(); }
  void stop() override {
    halt();
    feed_->stop();
  }

private:
  void read() {
    const QByteArray bytes = io_->readAll();
    const int bytesPerSample = format_.bytesPerSample();
    const bool isFloat = format_.sampleFormat() == QAudioFormat::Float;
    const std::vector<float> mono = speech::mixToMono(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        format_.channelCount(), bytesPerSample, isFloat);
    feed_->push(speech::toRecogniserRate(mono, format_.sampleRate()));
  }
  // May run several times, as stop, a final report and the destructor all call it. The stream
  // belongs to source_, so the pointer is only cleared.
  void halt() {
    if (source_)
      source_->stop();
    io_ = nullptr;
  }

  std::unique_ptr<SpeechFeed> feed_;
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;
  QAudioFormat format_;
};

} // namespace

std::string MicrophoneSpeech::unavailableReason() const {
  if (!SpeechDecoder::modelInstalled(engine_ ? engine_->modelDir() : kSpeechModelDir))
    return "Voice input needs the English speech model (pocketsphinx-en-us), which is not "
           "installed";
  if (QMediaDevices::defaultAudioInput().isNull())
    return "Voice input needs a microphone, and none was found";
  return {};
}

// Returns null when listening is not possible. The session keeps a reference to engine_, so it
// must not outlive this object.
std::unique_ptr<SpeechSession> MicrophoneSpeech::listen(SpeechListener listener) {
  if (!unavailableReason().empty())
    return nullptr;
  if (!engine_)
    engine_ = std::make_unique<SpeechEngine>();
  return std::make_unique<MicrophoneSession>(*engine_, QMediaDevices::defaultAudioInput(),
                                             std::move(listener));
}

} // namespace tavelo
