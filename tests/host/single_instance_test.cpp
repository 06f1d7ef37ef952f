#include "host/single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using Claim = SingleInstance::Claim;

class SingleInstanceTest : public ::testing::Test {
protected:
  std::filesystem::path folder(const std::string& name) const {
    return std::filesystem::path(dir.path().toStdString()) / name;
  }
  std::filesystem::path runtime() const { return folder("run"); }

  // A second start claims on its own thread while this one, the owner, keeps its event loop
  // turning, as the running program does.
  static Claim claimWhileOwnerRuns(SingleInstance& second, int answerMs = 3000) {
    auto claimed = std::async(std::launch::async, [&] { return second.claim(answerMs); });
    while (claimed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
      QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return claimed.get();
  }

  QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, ASecondStartHandsOverAndTheFirstComesToTheFront) {
  SingleInstance first(folder("Tavelo"), runtime());
  ASSERT_EQ(first.claim(), Claim::First);
  QSignalSpy activated(&first, &SingleInstance::activationRequested);

  // The same folder by other spellings is the same store.
  for (const std::string spelling : {"Tavelo", "Tavelo/", "other/../Tavelo"}) {
    SingleInstance second(folder(spelling), runtime());
    EXPECT_EQ(claimWhileOwnerRuns(second), Claim::HandedOver) << spelling;
  }
  EXPECT_EQ(activated.count(), 3);
}

TEST_F(SingleInstanceTest, AnotherDataFolderIsAnotherOwner) {
  SingleInstance first(folder("Tavelo"), runtime());
  ASSERT_EQ(first.claim(), Claim::First);
  SingleInstance other(folder("Tavelo-work"), runtime());
  EXPECT_EQ(other.claim(), Claim::First);
  EXPECT_NE(first.lockFile(), other.lockFile());
  EXPECT_NE(first.socketPath(), other.socketPath());
}

TEST_F(SingleInstanceTest, AnOwnerThatDoesNotAnswerIsReportedNotJoined) {
  SingleInstance first(folder("Tavelo"), runtime());
  ASSERT_EQ(first.claim(), Claim::First);
  QSignalSpy activated(&first, &SingleInstance::activationRequested);
  // The owner's event loop does not turn while the second start waits: it is hung.
  SingleInstance second(folder("Tavelo"), runtime());
  EXPECT_EQ(second.claim(300), Claim::NotAnswering);
  EXPECT_EQ(activated.count(), 0);
}

TEST_F(SingleInstanceTest, TheFolderIsFreeAgainOnceItsOwnerIsGoneEvenWithAStaleSocketLeft) {
  QString socket;
  {
    SingleInstance first(folder("Tavelo"), runtime());
    ASSERT_EQ(first.claim(), Claim::First);
    socket = first.socketPath();
  }
  // A copy that died leaves its socket file behind; the lock went with the process.
  QFile stale(socket);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  SingleInstance next(folder("Tavelo"), runtime());
  ASSERT_EQ(next.claim(), Claim::First);
  SingleInstance third(folder("Tavelo"), runtime());
  EXPECT_EQ(claimWhileOwnerRuns(third), Claim::HandedOver) << "the new owner listens again";
}

TEST_F(SingleInstanceTest, TheMessageNamesTheDataFolder) {
  const QString message = alreadyRunningMessage("/home/asha/.local/share/Tavelo");
  EXPECT_TRUE(message.startsWith("Tavelo is already running with this data"))
      << message.toStdString();
  EXPECT_TRUE(message.contains("/home/asha/.local/share/Tavelo"));
}

} // namespace
} // namespace tavelo
