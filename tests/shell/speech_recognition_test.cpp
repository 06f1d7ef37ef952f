// Speech input end to end on this machine: a sentence spoken by espeak-ng, fed to the recogniser in
// place of the microphone, comes back as a text that quick capture files under the right kind.
#include "host/speech_audio.h"
#include "host/speech_input.h"
#include "overlays/quick_add.h"
#include "overlays/spoken_numbers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

std::vector<std::int16_t> spoken(const QString& espeak, const QString& sentence) {
  QTemporaryDir dir;
  const QString path = dir.filePath("spoken.wav");
  // A steady synthetic voice the US English model hears well.
  QProcess::execute(espeak, {"-v", "en-us+klatt", "-s", "160", "-w", path, sentence});
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = file.readAll();
  const std::optional<speech::Wave> wave =
      speech::readWave(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!wave)
    return {};
  // Half a second of quiet before, one after, as around a word said into a microphone.
  std::vector<std::int16_t> out(speech::kSampleRate / 2, 0);
  const std::vector<std::int16_t> voice = speech::toRecogniserRate(wave->mono, wave->rate);
  out.insert(out.end(), voice.begin(), voice.end());
  out.insert(out.end(), speech::kSampleRate, 0);
  return out;
}

TEST(SpeechRecognition, ASpokenSentenceComesBackAsTextQuickCaptureFiles) {
  const QString espeak = QStandardPaths::findExecutable("espeak-ng");
  if (espeak.isEmpty())
    GTEST_SKIP() << "espeak-ng is not installed (scripts/setup.sh installs it)";
  if (!SpeechDecoder::modelInstalled())
    GTEST_SKIP() << "the PocketSphinx US English model is not installed (scripts/setup.sh)";

  struct Case {
    const char* sentence;
    const char* kind;
    double amount;
  } cases[] = {
      {"five hundred for groceries", "transaction", 500},
      {"three hundred for dinner", "transaction", 300},
  };
  SpeechEngine engine;
  for (const Case& c : cases) {
    const std::vector<std::int16_t> samples = spoken(espeak, c.sentence);
    ASSERT_FALSE(samples.empty()) << "espeak-ng made no sound for " << c.sentence;
    std::vector<std::string> interim;
    std::string final;
    std::string error;
    bool over = false;
    SpeechListener listener;
    listener.heard = [&](const std::string& t) { interim.push_back(t); };
    listener.finished = [&](const std::string& t) {
      final = t;
      over = true;
    };
    listener.failed = [&](const std::string& e) {
      error = e;
      over = true;
    };
    std::unique_ptr<SpeechFeed> feed = engine.begin(listener);
    // A tenth of a second at a time, as the microphone delivers it.
    for (std::size_t at = 0; at < samples.size(); at += speech::kSampleRate / 10)
      feed->push(std::vector<std::int16_t>(
          samples.begin() + static_cast<std::ptrdiff_t>(at),
          samples.begin() + static_cast<std::ptrdiff_t>(
                                std::min(samples.size(), at + speech::kSampleRate / 10))));
    feed->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return over; }, 60000)) << c.sentence;
    EXPECT_EQ(error, "") << c.sentence;
    EXPECT_FALSE(interim.empty()) << "interim text while it listens";
    const QuickCapture capture = recogniseCapture(digitsForSpokenNumbers(final), {});
    EXPECT_EQ(capture.kind, c.kind) << c.sentence << " was heard as: " << final;
    EXPECT_EQ(capture.amount, c.amount) << c.sentence << " was heard as: " << final;
  }
}

TEST(SpeechRecognition, AMissingModelIsReportedAsAFailure) {
  SpeechEngine engine("/nonexistent/model");
  std::string error;
  SpeechListener listener;
  listener.failed = [&](const std::string& e) { error = e; };
  std::unique_ptr<SpeechFeed> feed = engine.begin(listener);
  feed->push(std::vector<std::int16_t>(1600, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !error.empty(); }, 5000));
  EXPECT_EQ(error, "The English speech model is not installed");
}

} // namespace
} // namespace tavelo
