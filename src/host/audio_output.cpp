/*
 * Plays mono float samples through Qt audio sinks in one of two ways. The shared way sets up a
 * single sink on first use and lets it pull from a mixer, which adds up the sounds still playing;
 * a timer suspends the sink once the mixer has run dry. The other way encodes a whole sound into a
 * buffer and gives it a sink that goes away when playback ends.
 */
#include "audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace tavelo {

namespace {

// Prefers float and falls back to 16-bit without testing that, so callers check the result against
// the device again.
QAudioFormat formatFor(const QAudioDevice& device, int sampleRate) {
  QAudioFormat format;
  format.setSampleRate(sampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Float);
  if (!device.isFormatSupported(format))
    format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

QByteArray encode(const std::vector<float>& samples, const QAudioFormat& format) {
  QByteArray bytes;
  if (format.sampleFormat() == QAudioFormat::Float) {
    bytes.resize(static_cast<qsizetype>(samples.size() * sizeof(float)));
    std::memcpy(bytes.data(), samples.data(), static_cast<std::size_t>(bytes.size()));
  } else {
    bytes.resize(static_cast<qsizetype>(samples.size() * sizeof(qint16)));
    auto* out = reinterpret_cast<qint16*>(bytes.data());
    // Mixed voices can add up beyond full scale, and the clamp keeps them from overflowing 16
    // bits: 1.5 becomes 1.0 and then 32767.
    for (std::size_t i = 0; i < samples.size(); ++i)
      out[i] = static_cast<qint16>(std::clamp(samples[i], -1.0f, 1.0f) * 32767);
  }
  return bytes;
}

} // namespace

// Mixes the sounds given to the shared output; silence when none is playing.
class ToneMixer : public QIODevice {
public:
  explicit ToneMixer(QAudioFormat format, QObject* parent)
      : QIODevice(parent), format_(std::move(format)) {
    open(QIODevice::ReadOnly);
  }

  // Each voice keeps its own copy and position, so the same sound can overlap itself.
  void add(const std::vector<float>& samples) { voices_.push_back({samples, 0}); }
  bool idle() const { return voices_.empty(); }
  const QAudioFormat& format() const { return format_; }

protected:
  // Fills whole frames only: 4098 bytes asked for at 4 bytes a frame give 1024 frames, or 4096
  // bytes. Voices that have ended leave zeros in the rest of the mix.
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 frameBytes = format_.bytesPerFrame();
    const auto frames = static_cast<std::size_t>(maxSize / frameBytes);
    std::vector<float> mix(frames, 0.0f);
    for (Voice& v : voices_) {
      const std::size_t n = std::min(frames, v.samples.size() - v.position);
      for (std::size_t i = 0; i < n; ++i)
        mix[i] += v.samples[v.position + i];
      v.position += n;
    }
    // Dropping finished voices is what lets idle() turn true.
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples.size(); });
    const QByteArray bytes = encode(mix, format_);
    std::memcpy(data, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return bytes.size();
  }
  qint64 writeData(const char*, qint64) override { return -1; }
  // Reports data even with no voice playing, because silence can always be read.
  qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

private:
  struct Voice {
    std::vector<float> samples;
    std::size_t position;
  };
  QAudioFormat format_;
  std::vector<Voice> voices_;
};

AudioOutput::AudioOutput(QObject* parent) : QObject(parent) {}

// Stops the sink first, since it reads from the mixer and both are children about to be deleted.
AudioOutput::~AudioOutput() {
  if (shared_)
    shared_->stop();
}

// The first success fixes the sample rate for good. Later calls return at once, and the mixer does
// not resample, so every shared sound needs that same rate. A failure stores nothing, so the next
// sound tries again.
bool AudioOutput::ensureShared(int sampleRate) {
  if (shared_)
    return true;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull())
    return false;
  const QAudioFormat format = formatFor(device, sampleRate);
  if (!device.isFormatSupported(format))
    return false;
  mixer_ = new ToneMixer(format, this);
  shared_ = new QAudioSink(device, format, this);
  shared_->start(mixer_);
  // A silent output is suspended after a while and resumed by the next sound.
  idle_ = new QTimer(this);
  idle_->setInterval(2000);
  connect(idle_, &QTimer::timeout, this, [this] {
    if (shared_ && mixer_->idle() && shared_->state() == QAudio::ActiveState)
      shared_->suspend();
  });
  idle_->start();
  return true;
}

void AudioOutput::playShared(const std::vector<float>& samples, int sampleRate) {
  try {
    if (!ensureShared(sampleRate))
      return;
    // Added before resuming, so the sink finds the sound at its first read.
    mixer_->add(samples);
    if (shared_->state() == QAudio::SuspendedState)
      shared_->resume();
  } catch (...) {
    // A sound is never worth a failure.
  }
}

void AudioOutput::playOwn(const std::vector<float>& samples, int sampleRate) {
  try {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
      return;
    const QAudioFormat format = formatFor(device, sampleRate);
    if (!device.isFormatSupported(format))
      return;
    auto* sink = new QAudioSink(device, format, this);
    // A child of the sink, so it lives exactly as long as its reader.
    auto* buffer = new QBuffer(sink);
    buffer->setData(encode(samples, format));
    buffer->open(QIODevice::ReadOnly);
    connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
      if (state == QAudio::IdleState || state == QAudio::StoppedState) {
        sink->stop();
        // Deferred, because the sink is still emitting this signal.
        sink->deleteLater();
      }
    });
    sink->start(buffer);
  } catch (...) {
  }
}

} // namespace tavelo
