#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QAudioSink;
class QTimer;

namespace tavelo {

class ToneMixer;

// Plays synthesised samples. Effect sounds share one output for the whole run; other sounds get
// an output of their own each time. Without an audio device nothing is played, and nothing here
// ever fails into its caller.
class AudioOutput : public QObject {
  Q_OBJECT
public:
  explicit AudioOutput(QObject* parent = nullptr);
  ~AudioOutput() override;

  void playShared(const std::vector<float>& samples, int sampleRate);
  void playOwn(const std::vector<float>& samples, int sampleRate);

private:
  bool ensureShared(int sampleRate);

  QPointer<QAudioSink> shared_;
  ToneMixer* mixer_ = nullptr;
  QTimer* idle_ = nullptr;
};

} // namespace tavelo
