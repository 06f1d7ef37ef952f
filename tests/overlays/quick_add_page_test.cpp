/*
 * Drives the quick capture dialog inside a real shell with key presses and mouse clicks, then
 * checks what reached the store. A test calls start() to build the shell before it uses the
 * shortcut or the dialog, and anything the shell must find at startup, such as a PIN or missing
 * speech support, is set before that. Speech comes from the fixture's platform, where the test
 * plays the recogniser by calling the listener itself. Closing the dialog takes effect in two
 * steps, so tests wait for the view to go before opening another.
 */
#include "overlays/QuickAddDialog.h"
#include "routine/habits.h"
#include "shell/sidebar.h"
#include "store/pin.h"
#include "support/page_fixture.h"

#include <QTest>
#include <functional>

namespace tavelo {
namespace {

class QuickAddTest : public testing::PageFixture {
protected:
  // The settings are written before the shell is built, so that it starts with the tour already
  // done.
  AppShell& start() {
    updateSettings(*f.store, [](Settings& s) { s.tourCompleted = true; }); // a returning user
    shell = std::make_unique<AppShell>(*f.store, platform);
    shell->resize(1200, 800);
    shell->show();
    return *shell;
  }
  // Gives null while no dialog exists, which tests use to see that it has really gone. Do not keep
  // the pointer across a close.
  QuickAddDialog* dialog() { return qobject_cast<QuickAddDialog*>(shell->quickAddView()); }
  void shortcut() {
    // Sends the key where a real key press would go, to the widget with focus, and to the shell
    // when nothing has focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shell.get();
    QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
  }
  // Opens by the shortcut and checks the pointer before it is dereferenced. Pending events are
  // then handled, so that the dialog is laid out before a test reads or clicks it.
  QuickAddDialog& openDialog() {
    shortcut();
    QuickAddDialog* d = dialog();
    testing::require(d, "the quick capture dialog");
    QApplication::processEvents();
    return *d;
  }
};

TEST_F(QuickAddTest, TypedTextIsPreviewedAndEnterSavesIt) {
  start();
  QuickAddDialog& d = openDialog();
  // Accepts the heading in capitals or as written.
  EXPECT_TRUE(shows(&d, "QUICK CAPTURE · CTRL+SHIFT+SPACE") ||
              shows(&d, "Quick capture · Ctrl+Shift+Space"));
  // Focus may arrive a little later, so this waits up to a second. It asks the window for its
  // focus widget, which works even if the window is not the active one.
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.window()->focusWidget() == d.field(); }, 1000));
  EXPECT_TRUE(shows(&d, "Start typing or speak — I'll route to the right module"));
  EXPECT_TRUE(shows(&d, "…"));
  EXPECT_FALSE(d.saveButton()->isEnabled());
  // Enter on an empty field must neither save nor close.
  QTest::keyClick(d.field(), Qt::Key_Return);
  EXPECT_TRUE(shell->quickAddOpen()) << "nothing to save";
  EXPECT_LE(d.card()->width(), 560);

  QTest::keyClicks(d.field(), "500 grocery");
  EXPECT_TRUE(shows(&d, "Expense ₹500 · grocery"));
  EXPECT_TRUE(shows(&d, "💳"));
  EXPECT_TRUE(d.saveButton()->isEnabled());
  QTest::keyClick(d.field(), Qt::Key_Return);
  ASSERT_EQ(f.state().transactions.size(), 1u);
  EXPECT_EQ(f.state().transactions.begin()->note, "grocery");
  EXPECT_FALSE(shell->quickAddOpen());
  // The shell counts the dialog as closed at once, but the view itself may go later. Without this
  // wait the next opening could find the old one.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, 1000));

  QuickAddDialog& again = openDialog();
  EXPECT_TRUE(again.field()->text().isEmpty()) << "opens empty";
  QTest::keyClicks(again.field(), "weight 72");
  EXPECT_TRUE(shows(&again, "Weight 72 kg"));
  QTest::mouseClick(again.saveButton(), Qt::LeftButton);
  ASSERT_EQ(f.state().bodyLogs.size(), 1u);
  EXPECT_EQ(f.state().bodyLogs.begin()->weight, 72.0);
}

TEST_F(QuickAddTest, ClosingWithoutSavingSavesNothing) {
  start();
  // Three ways to close: Escape, a click near the dialog's corner outside the card, and the
  // shortcut pressed a second time.
  const std::function<void(QuickAddDialog&)> closers[] = {
      [](QuickAddDialog& d) { QTest::keyClick(d.field(), Qt::Key_Escape); },
      [](QuickAddDialog& d) { QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(5, 5)); },
      [&](QuickAddDialog& d) {
        QTest::keyClick(d.field(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
      },
  };
  int n = 0;
  for (const auto& close : closers) {
    QuickAddDialog& d = openDialog();
    QTest::keyClicks(d.field(), "buy milk");
    close(d);
    EXPECT_FALSE(shell->quickAddOpen()) << "closer " << n;
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, 1000)) << "closer " << n;
    ++n;
  }
  // The typed text would have been saved as a reminder, so this is the collection where a wrong
  // save would show.
  EXPECT_TRUE(f.state().reminders.empty());
  QTest::mouseClick(shell->sidebar()->captureButton(), Qt::LeftButton);
  EXPECT_NE(dialog(), nullptr) << "the sidebar's button opens it too";
}

TEST_F(QuickAddTest, AHabitCheckInTicksTheHabit) {
  Habit h;
  h.name = "Evening Meditation";
  const std::string id = addHabit(*f.store, h).id;
  start();
  QuickAddDialog& d = openDialog();
  // The word is matched inside the habit's name without regard to case.
  QTest::keyClicks(d.field(), "done meditation");
  EXPECT_TRUE(shows(&d, "Check-in: Evening Meditation"));
  EXPECT_TRUE(shows(&d, "✓"));
  QTest::keyClick(d.field(), Qt::Key_Return);
  EXPECT_EQ(f.state().habits.findById(id)->completedDates.size(), 1u);
}

TEST_F(QuickAddTest, SpeechFillsTheFieldWithDigitsAndIsNotSavedBySpeaking) {
  start();
  QuickAddDialog& d = openDialog();
  QPushButton* mic = d.micButton();
  EXPECT_TRUE(mic->isEnabled());
  EXPECT_EQ(mic->toolTip(), "Voice input");
  QTest::mouseClick(mic, Qt::LeftButton);
  ASSERT_TRUE(platform.speech.listening);
  EXPECT_TRUE(d.listening());
  EXPECT_EQ(mic->text(), "⏺");
  EXPECT_EQ(mic->toolTip(), "Stop listening");

  // Each partial result replaces the whole field instead of being added to it: 200 first, then 250
  // on lunch.
  platform.speech.listener.heard("two hundred");
  EXPECT_EQ(d.field()->text(), "200");
  platform.speech.listener.heard("two hundred fifty on lunch");
  EXPECT_EQ(d.field()->text(), "250 on lunch");
  EXPECT_TRUE(shows(&d, "Expense ₹250 · lunch")) << "read at once";
  platform.speech.listener.finished("two hundred fifty on lunch");
  EXPECT_FALSE(d.listening());
  EXPECT_EQ(mic->text(), "🎤");
  EXPECT_TRUE(f.state().transactions.empty()) << "speaking saves nothing";

  QTest::mouseClick(mic, Qt::LeftButton);
  ASSERT_TRUE(d.listening());
  QTest::mouseClick(mic, Qt::LeftButton); // stop
  EXPECT_EQ(platform.speech.stops, 1);
  // The recogniser may still report a failure after a stop was asked for. The dialog then shows
  // the message and keeps what was already in the field.
  platform.speech.listener.failed("No speech was heard");
  EXPECT_FALSE(d.listening());
  EXPECT_TRUE(shows(&d, "No speech was heard"));
  EXPECT_EQ(d.field()->text(), "250 on lunch") << "an error leaves the text";

  // Starts listening once more, so that the dialog is closed in the middle of it.
  QTest::mouseClick(mic, Qt::LeftButton);
  ASSERT_TRUE(platform.speech.listening);
  QTest::keyClick(d.field(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !platform.speech.listening; }, 1000))
      << "closing cancels listening";
}

TEST_F(QuickAddTest, WithoutAMicrophoneOrModelTheButtonSaysWhy) {
  // The reason must be set before the shell is built. It becomes the tooltip, while the accessible
  // name stays the same so that the button can still be recognised.
  platform.speechUnavailable = "Voice input needs a microphone, and none was found";
  start();
  QuickAddDialog& d = openDialog();
  EXPECT_FALSE(d.micButton()->isEnabled());
  EXPECT_EQ(d.micButton()->toolTip(), "Voice input needs a microphone, and none was found");
  EXPECT_EQ(d.micButton()->accessibleName(), "Voice input");
}

TEST_F(QuickAddTest, PressedWhileLockedItOpensAfterTheUnlock) {
  // With a PIN stored beforehand, the shell comes up locked.
  setPin(*f.store, pin::hash("2580"));
  start();
  ASSERT_TRUE(shell->locked());
  shortcut();
  // The request is remembered while locked, but no dialog is made until the unlock, so nothing can
  // be captured in between.
  EXPECT_TRUE(shell->quickAddOpen());
  EXPECT_EQ(dialog(), nullptr);
  shell->unlock();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_TRUE(dialog()->isVisible());
}

} // namespace
} // namespace tavelo
