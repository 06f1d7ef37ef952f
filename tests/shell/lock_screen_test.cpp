/*
 * Tests the PIN lock over a whole AppShell: the keypad's layout and Tab order, digits from keys
 * and clicks, the wrong-PIN message with its timed clearing, and unlocking. startLockedWith()
 * stores the PIN before it builds the shell, so the shell comes up locked. Tests then send digits
 * and poll for the outcome, because the check runs a moment after the fourth digit. The lock view
 * and the start-of-day tasks are registered outside the shell, so they are set up before a test
 * and removed after it.
 */
#include "shell/app_shell.h"
#include "shell/lock_screen.h"
#include "shell/page_registry.h"
#include "shell/sidebar.h"
#include "shell/theme.h"
#include "store/actions.h"
#include "store/pin.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::FakePlatform;
using testing::StoreFixture;

// Polls done() while running events and gives up with false after ms milliseconds. The events have
// to run, since the lock's delayed steps would not happen during a plain sleep. A condition that
// already holds returns true at once.
bool waitUntil(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qSleep(2);
  }
  return true;
}

// Matches the whole text of a label and skips hidden ones, so a message that is set but not on
// screen does not count.
bool visibleText(QWidget* root, const QString& text) {
  for (QLabel* l : root->findChildren<QLabel*>())
    if (l->isVisible() && l->text() == text)
      return true;
  return false;
}

// What the dot shows in its middle, as drawn with the style sheet in effect.
QColor dotColour(LockScreen* lock, int index) {
  QWidget* dot = lock->dot(index);
  // The whole window is grabbed, so the dot is drawn over its real background, and its centre is
  // then mapped to window coordinates.
  const QImage image = lock->window()->grab().toImage();
  return image.pixelColor(dot->mapTo(lock->window(), dot->rect().center()));
}

class LockScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    clearPageViews();
    clearStartOfDayTasks();
    // Has to be set before a shell is built, since the shell has no other source here for its
    // LockScreen.
    setLockViewFactory(LockScreen::factory());
    registerStartOfDayTask(1, [this](AppStore&) { ++unlocks; });
  }
  void TearDown() override {
    // The shell goes first, while the store, the platform and the registered tasks it may use are
    // still there.
    shell.reset();
    clearStartOfDayTasks();
    setLockViewFactory(nullptr);
  }
  // The value is stored as given, so a caller passes a hash or, for an older document, the plain
  // digits.
  AppShell& startLockedWith(const std::string& stored) {
    setPin(*f.store, stored);
    shell = std::make_unique<AppShell>(*f.store, platform);
    shell->resize(1200, 760);
    shell->show();
    shell->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    // Start-of-day tasks that ran while the shell was starting are not counted as an unlock.
    unlocks = 0;
    return *shell;
  }
  LockScreen* lockScreen() const { return shell->findChild<LockScreen*>(); }
  void typeDigits(QWidget* target, const char* digits) {
    // Qt's digit keys are numbered in a row, so '7' minus '0' is 7 and gives Key_7.
    for (const char* d = digits; *d; ++d)
      QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_0 + (*d - '0')));
  }

  StoreFixture f;
  FakePlatform platform;
  std::unique_ptr<AppShell> shell;
  int unlocks = 0;
};

TEST_F(LockScreenTest, CoversTheWindowWithTheLogoWelcomeDotsAndKeypad) {
  // The angle brackets have to reach the label's text as they are, neither escaped nor stripped.
  updateProfile(*f.store, [](Profile& p) { p.name = "Asha <b>"; });
  AppShell& s = startLockedWith(pin::hash("2580"));
  LockScreen* lock = lockScreen();
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->isVisible());
  EXPECT_FALSE(s.sidebar()->isVisible());
  EXPECT_EQ(lock->size(), s.size());
  for (const char* text : {"✦", "Tavelo", "Welcome back, Asha <b>", "Enter your PIN"})
    EXPECT_TRUE(visibleText(lock, QString::fromUtf8(text))) << text;
  EXPECT_FALSE(visibleText(lock, "Incorrect PIN"));

  // 1 2 3 / 4 5 6 / 7 8 9 / (empty) 0 ⌫
  auto at = [&](const char* k) { return lock->key(QString::fromUtf8(k))->geometry().center(); };
  EXPECT_EQ(at("1").y(), at("3").y());
  EXPECT_LT(at("1").x(), at("2").x());
  EXPECT_LT(at("2").x(), at("3").x());
  EXPECT_LT(at("3").y(), at("6").y());
  EXPECT_LT(at("6").y(), at("9").y());
  EXPECT_EQ(at("0").x(), at("8").x());
  EXPECT_EQ(at("⌫").x(), at("9").x());
  EXPECT_EQ(at("0").y(), at("⌫").y());
  EXPECT_GT(at("0").y(), at("8").y());
  // Ten digits and the delete key make eleven; the empty place at the lower left is not a button.
  EXPECT_EQ(lock->findChildren<QPushButton*>().size(), 11);

  // Every key is named and Tab walks through all of them.
  QSet<QWidget*> reached;
  // Twenty presses are more than the eleven keys, which leaves room for a full round from wherever
  // the focus starts.
  for (int i = 0; i < 20; ++i) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : lock, Qt::Key_Tab);
    reached.insert(QApplication::focusWidget());
  }
  for (QPushButton* k : lock->findChildren<QPushButton*>()) {
    EXPECT_FALSE(k->accessibleName().isEmpty());
    EXPECT_TRUE(reached.contains(k)) << k->text().toStdString();
  }
  EXPECT_EQ(lock->key("⌫")->accessibleName(), "Delete last digit");
}

TEST_F(LockScreenTest, KeyboardDigitsAnywhereUnlockEightyMsAfterTheFourth) {
  AppShell& s = startLockedWith(pin::hash("2580"));
  QPointer<LockScreen> lock = lockScreen();
  ASSERT_NE(lock, nullptr);
  QElapsedTimer sinceFourth;
  qint64 unlockedAt = -1;
  // The time is taken inside the signal, because the polling below would add its own delay.
  QObject::connect(&s, &AppShell::lockedChanged, [&](bool locked) {
    if (!locked)
      unlockedAt = sinceFourth.elapsed();
  });
  // The three digits go to the window, to a key and to a dot. A 5 typed on the "7" key enters 5:
  // the typed digit counts and not the key that has the focus.
  QTest::keyClick(&s, Qt::Key_2);
  QTest::keyClick(lock->key("7"), Qt::Key_5);
  QTest::keyClick(lock->dot(0), Qt::Key_8);
  EXPECT_EQ(lock->enteredDigits(), 3);
  // Started before the key press, so the measured time cannot come out shorter than the real wait.
  sinceFourth.start();
  QTest::keyClick(&s, Qt::Key_0);
  EXPECT_EQ(lock->enteredDigits(), 4);
  EXPECT_TRUE(s.locked()) << "the check waits";
  ASSERT_TRUE(waitUntil([&] { return !s.locked(); }));
  EXPECT_GE(unlockedAt, 80);
  EXPECT_EQ(unlocks, 1) << "the start-of-day tasks ran";
  EXPECT_TRUE(lock.isNull());
  EXPECT_TRUE(s.sidebar()->isVisible());
}

TEST_F(LockScreenTest, WrongPinShowsTheErrorThenClearsAfter700MsAndTheNextAttemptWorks) {
  AppShell& s = startLockedWith(pin::hash("2580"));
  LockScreen* lock = lockScreen();
  QElapsedTimer sinceFourth;
  for (const char* k : {"1", "1", "1", "1"})
    QTest::mouseClick(lock->key(k), Qt::LeftButton);
  sinceFourth.start();
  EXPECT_FALSE(lock->key("5")->isEnabled()) << "digit keys are off while four are entered";
  EXPECT_TRUE(lock->key("⌫")->isEnabled());
  // A filled dot has the primary colour until the check has run, and turns red only with the
  // error.
  EXPECT_EQ(dotColour(lock, 3), currentTokens().primary);

  ASSERT_TRUE(waitUntil([&] { return lock->errorText() == "Incorrect PIN"; }));
  EXPECT_TRUE(visibleText(lock, "Incorrect PIN"));
  EXPECT_TRUE(lock->shaking());
  EXPECT_EQ(lock->enteredDigits(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(dotColour(lock, i), currentTokens().red) << i;
  // "⌫" stays usable; the message and the emptying still come when they are due.
  QTest::keyClick(&s, Qt::Key_Backspace);
  EXPECT_EQ(lock->enteredDigits(), 3);
  QTest::mouseClick(lock->key("⌫"), Qt::LeftButton);
  EXPECT_EQ(lock->enteredDigits(), 2);
  EXPECT_EQ(lock->errorText(), "Incorrect PIN");

  // Two digits were left after the deletes, so reaching zero is the work of the timed clearing.
  ASSERT_TRUE(waitUntil([&] { return lock->enteredDigits() == 0; }));
  // The 80 ms before the check and the 700 ms of the message add up to at least 780 ms.
  EXPECT_GE(sinceFourth.elapsed(), 80 + 700);
  EXPECT_EQ(lock->errorText(), "");
  EXPECT_FALSE(visibleText(lock, "Incorrect PIN"));
  EXPECT_FALSE(lock->shaking());
  EXPECT_NE(dotColour(lock, 0), currentTokens().red);
  EXPECT_TRUE(lock->key("5")->isEnabled());
  EXPECT_TRUE(s.locked());

  typeDigits(&s, "2580");
  ASSERT_TRUE(waitUntil([&] { return !s.locked(); }));
  EXPECT_EQ(unlocks, 1);
}

TEST_F(LockScreenTest, AFifthDigitIsIgnoredAndBackspaceRemovesTheFourth) {
  AppShell& s = startLockedWith(pin::hash("1239"));
  LockScreen* lock = lockScreen();
  QTest::keyClick(&s, Qt::Key_Backspace);
  EXPECT_EQ(lock->enteredDigits(), 0) << "nothing to remove";
  typeDigits(&s, "12345");
  EXPECT_EQ(lock->enteredDigits(), 4);
  QTest::mouseClick(lock->key("6"), Qt::LeftButton);
  EXPECT_EQ(lock->enteredDigits(), 4);
  // Takes off the 4 and leaves 1 2 3, so the 9 clicked next completes the stored 1239. That works
  // only if the extra 5 and 6 were dropped and not queued.
  QTest::keyClick(&s, Qt::Key_Backspace);
  EXPECT_EQ(lock->enteredDigits(), 3);
  EXPECT_TRUE(lock->key("5")->isEnabled());
  QTest::mouseClick(lock->key("9"), Qt::LeftButton); // 1 2 3 9
  ASSERT_TRUE(waitUntil([&] { return !s.locked(); }));
  EXPECT_EQ(unlocks, 1);
}

TEST_F(LockScreenTest, APlainFourDigitPinUnlocksAndIsThenStoredHashed) {
  AppShell& s = startLockedWith("4821"); // a document written before hashing
  typeDigits(&s, "4821");
  ASSERT_TRUE(waitUntil([&] { return !s.locked(); }));
  const std::string stored = f.state().pinHash;
  EXPECT_TRUE(f.state().pinEnabled);
  // The stored value no longer has the form of a plain PIN, yet the same digits still match it.
  EXPECT_FALSE(pin::isPin(stored));
  EXPECT_TRUE(pin::matches("4821", stored));
  // The shell refers to the store, so it is dropped before the fixture opens the store again.
  shell.reset();
  EXPECT_EQ(f.reopen().state().pinHash, stored) << "the hashed form was written";
}

TEST_F(LockScreenTest, ShortcutsPassThroughAndTheRightPinShowsTheShellWithThePaletteOpen) {
  AppShell& s = startLockedWith(pin::hash("2580"));
  LockScreen* lock = lockScreen();
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : lock;
  QTest::keyClick(focus, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(s.searchOpen());
  QTest::keyClick(focus, Qt::Key_5, Qt::ControlModifier);
  EXPECT_EQ(lock->enteredDigits(), 0) << "Ctrl+5 is not a digit";
  // The digits go to the widget that had the focus before Ctrl+K, and they still count towards the
  // PIN although the search is open.
  typeDigits(focus, "2580");
  ASSERT_TRUE(waitUntil([&] { return !s.locked(); }));
  EXPECT_TRUE(s.searchOpen());
  EXPECT_TRUE(s.sidebar()->isVisible());
}

TEST_F(LockScreenTest, DigitsTypedInAnotherWindowAreLeftAlone) {
  startLockedWith(pin::hash("2580"));
  LockScreen* lock = lockScreen();
  // Without a parent the line edit is a window of its own. The lock takes digits from anywhere in
  // the shell's window, and this shows where that ends.
  QLineEdit other;
  other.show();
  typeDigits(&other, "25");
  EXPECT_EQ(other.text(), "25");
  EXPECT_EQ(lock->enteredDigits(), 0);
}

} // namespace
} // namespace tavelo
