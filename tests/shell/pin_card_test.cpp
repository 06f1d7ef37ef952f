/*
 * Types into and clicks a visible PinCard to set, change and disable a PIN, then checks both the
 * card's texts and what the store holds. Controls are found by visible text or accessible name, so
 * those strings are part of what is tested. PinCardTest uses the card alone; PinCardInShell places
 * it on the settings page of a running shell to see when storing a PIN locks the application. A
 * successful form clears its fields and returns the card to Mode::None, while an error keeps both.
 */
#include "shell/app_shell.h"
#include "shell/lock_screen.h"
#include "shell/page_registry.h"
#include "shell/pin_card.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"
#include "store/pin.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::FakePlatform;
using testing::StoreFixture;

class PinCardTest : public ::testing::Test {
protected:
  // The card has to be shown, because the helpers and many checks rely on isVisible(), which is
  // false for children of a hidden widget.
  PinCardTest() {
    card.resize(640, 400);
    card.show();
  }
  // Hidden controls of the other modes are also children of the card, so visibility is what picks
  // the right one: Disable PIN both opens that form and submits it.
  QPushButton* button(const QString& text) {
    for (QPushButton* b : card.findChildren<QPushButton*>())
      if (b->isVisible() && b->text() == text)
        return b;
    return nullptr;
  }
  // A failed ASSERT leaves only this helper, not the calling test, but it still marks the test as
  // failed.
  void press(const QString& text) {
    QPushButton* b = button(text);
    ASSERT_NE(b, nullptr) << text.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Unlike button(), this also returns hidden fields, so a test can assert that one is not
  // visible.
  QLineEdit* field(const QString& name) {
    for (QLineEdit* e : card.findChildren<QLineEdit*>())
      if (e->accessibleName() == name)
        return e;
    return nullptr;
  }
  // Clears first, so the text replaces what an earlier case left. Real key events are sent, so the
  // field's own input filter applies.
  void type(const QString& name, const QString& text) {
    QLineEdit* e = field(name);
    ASSERT_NE(e, nullptr) << name.toStdString();
    e->clear();
    QTest::keyClicks(e, text);
  }
  bool shows(const QString& text) {
    for (QLabel* l : card.findChildren<QLabel*>())
      if (l->isVisible() && l->text() == text)
        return true;
    return false;
  }

  // The order matters: the card is built on the store and the spy on the card, and they are
  // destroyed in reverse.
  StoreFixture f;
  PinCard card{*f.store};
  QSignalSpy confirmed{&card, &PinCard::confirmed};
};

TEST_F(PinCardTest, AFirstPinIsCheckedThenStoredHashed) {
  EXPECT_TRUE(shows("Disabled"));
  EXPECT_TRUE(shows(QString::fromUtf8("🔓 OFF")));
  press("Set PIN");
  EXPECT_EQ(card.mode(), PinCard::Mode::Set);
  EXPECT_FALSE(field("Current PIN")->isVisible()) << "a first PIN asks for nothing more";
  EXPECT_EQ(field("New 4-digit PIN")->echoMode(), QLineEdit::Password);

  // The letter is dropped as it is typed, leaving three digits.
  type("New 4-digit PIN", "12a4");
  EXPECT_EQ(field("New 4-digit PIN")->text(), "124");
  type("Confirm PIN", "12345");
  EXPECT_EQ(field("Confirm PIN")->text(), "1234") << "a fifth digit is refused";

  // Length is checked before equality: 12a4 becomes 124, which equals its confirmation and still
  // fails as too short, and so do two empty fields. With four digits in the first field, an empty
  // confirmation counts as a mismatch, not as too short.
  struct Case {
    const char* pin;
    const char* confirmation;
    const char* error;
  } cases[] = {{"12a4", "124", "PIN must be 4 digits"},
               {"", "", "PIN must be 4 digits"},
               {"1234", "1243", "PINs do not match"},
               {"1234", "", "PINs do not match"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pin);
    type("New 4-digit PIN", c.pin);
    type("Confirm PIN", c.confirmation);
    press("Save PIN");
    EXPECT_EQ(card.errorText(), c.error);
    EXPECT_TRUE(shows(c.error));
    EXPECT_EQ(card.mode(), PinCard::Mode::Set);
    // digitsOf repeats the filtering of the field, so the expectation holds for confirmations with
    // other characters too.
    EXPECT_EQ(field("Confirm PIN")->text(), pin::digitsOf(c.confirmation).c_str())
        << "form errors keep the typed values";
    EXPECT_FALSE(f.state().pinEnabled);
  }

  type("New 4-digit PIN", "1234");
  type("Confirm PIN", "1234");
  // Return in the last field submits the form just as Save PIN does.
  QTest::keyClick(field("Confirm PIN"), Qt::Key_Return);
  EXPECT_TRUE(f.state().pinEnabled);
  // What is stored does not itself have the form of a PIN, yet the typed digits match it.
  EXPECT_FALSE(pin::isPin(f.state().pinHash));
  EXPECT_TRUE(pin::matches("1234", f.state().pinHash));
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed[0][0].toString(), "PIN enabled!");
  EXPECT_EQ(card.mode(), PinCard::Mode::None);
  EXPECT_EQ(card.errorText(), "");
  EXPECT_EQ(field("New 4-digit PIN")->text(), "");
  EXPECT_TRUE(shows(QString::fromUtf8("Enabled — app locks on startup")));
  EXPECT_TRUE(shows(QString::fromUtf8("🔒 ON")));
  EXPECT_NE(button("Change PIN"), nullptr);
  EXPECT_EQ(button("Set PIN"), nullptr);
}

TEST_F(PinCardTest, ChangingAPinWithAWrongCurrentPinKeepsTheOldOne) {
  // Written straight to the store after the card was built, so the Change PIN button appears only
  // because the card follows the store.
  setPin(*f.store, pin::hash("1111"));
  const std::string old = f.state().pinHash;
  press("Change PIN");
  ASSERT_TRUE(field("Current PIN")->isVisible());
  // The new PIN is typed into both fields, so a mismatch cannot hide the error under test. The
  // last case has the right current PIN and so gets as far as the length check.
  struct Case {
    const char* current;
    const char* pin;
    const char* error;
  } cases[] = {{"2222", "3333", "Incorrect current PIN"},
               {"", "3333", "Incorrect current PIN"},
               {"1111", "33", "PIN must be 4 digits"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    type("Current PIN", c.current);
    type("New 4-digit PIN", c.pin);
    type("Confirm PIN", c.pin);
    press("Save PIN");
    EXPECT_EQ(card.errorText(), c.error);
    EXPECT_EQ(f.state().pinHash, old);
    EXPECT_EQ(field("Current PIN")->text(), c.current);
  }
  EXPECT_EQ(confirmed.count(), 0);

  type("Current PIN", "1111");
  type("New 4-digit PIN", "3333");
  type("Confirm PIN", "3333");
  press("Save PIN");
  EXPECT_TRUE(pin::matches("3333", f.state().pinHash));
  EXPECT_FALSE(pin::matches("1111", f.state().pinHash));
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed[0][0].toString(), "PIN enabled!");
  EXPECT_EQ(card.mode(), PinCard::Mode::None);
}

TEST_F(PinCardTest, DisablingNeedsTheCurrentPinAndCancelForgetsWhatWasTyped) {
  setPin(*f.store, pin::hash("1111"));
  press("Disable PIN");
  EXPECT_EQ(card.mode(), PinCard::Mode::Disable);
  type("Enter current PIN to confirm", "1112");
  // The same label as the button that opened the form; now it submits it.
  press("Disable PIN");
  EXPECT_EQ(card.errorText(), "Incorrect current PIN");
  EXPECT_EQ(card.mode(), PinCard::Mode::Disable);
  EXPECT_EQ(field("Enter current PIN to confirm")->text(), "1112");
  EXPECT_TRUE(f.state().pinEnabled);

  press("Cancel");
  EXPECT_EQ(card.mode(), PinCard::Mode::None);
  EXPECT_FALSE(shows("Incorrect current PIN"));
  press("Disable PIN");
  // Cancel forgets the typed PIN and the error, so reopening the form starts empty.
  EXPECT_EQ(field("Enter current PIN to confirm")->text(), "");
  EXPECT_EQ(card.errorText(), "");

  type("Enter current PIN to confirm", "1111");
  QTest::keyClick(field("Enter current PIN to confirm"), Qt::Key_Return);
  EXPECT_FALSE(f.state().pinEnabled);
  EXPECT_EQ(f.state().pinHash, "");
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed[0][0].toString(), "PIN disabled");
  EXPECT_TRUE(shows("Disabled"));
  EXPECT_NE(button("Set PIN"), nullptr);
}

TEST_F(PinCardTest, LockOnMinimizeIsOfferedOnlyWithAPinAndEachClickToggles) {
  // The box exists from the start and is only hidden, so this pointer stays usable once a PIN is
  // set.
  auto* box = card.findChild<ui::CheckBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isVisible());
  setPin(*f.store, pin::hash("1111"));
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->accessibleName(), "Lock on minimize");
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_TRUE(f.state().lockOnMinimize);
  EXPECT_TRUE(box->isChecked());
  // The words are a separate label, and clicking them must toggle the option like the box: on by
  // the box, then off by the label.
  QLabel* text = nullptr;
  for (QLabel* l : card.findChildren<QLabel*>())
    if (l->text() == "Lock on minimize")
      text = l;
  ASSERT_NE(text, nullptr);
  QTest::mouseClick(text, Qt::LeftButton);
  EXPECT_FALSE(f.state().lockOnMinimize);
  EXPECT_FALSE(box->isChecked());
}

TEST_F(PinCardTest, EveryControlInEachModeIsNamedAndReachableByKeyboard) {
  setPin(*f.store, pin::hash("1111"));
  // The empty string stands for the card with no form open, so nothing is pressed and nothing
  // cancelled in that round.
  for (const char* open : {"", "Change PIN", "Disable PIN"}) {
    SCOPED_TRACE(open);
    if (*open)
      press(open);
    for (QWidget* w : card.findChildren<QWidget*>()) {
      // QAbstractButton covers check boxes as well as push buttons.
      if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)))
        continue;
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
      // The focus policy is a set of bits, so the test is for the Tab bit and not for equality.
      EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->accessibleName().toStdString();
    }
    if (*open)
      press("Cancel");
  }
}

// The card inside a running shell: what locks and what does not.
class PinCardInShell : public ::testing::Test {
protected:
  // The real lock screen is registered, so the shell can be unlocked by typing digits.
  void SetUp() override {
    clearPageViews();
    registerPageView("settings", [](PageContext& c) { return new PinCard(c.store); });
    setLockViewFactory(LockScreen::factory());
  }
  void TearDown() override {
    clearPageViews();
    setLockViewFactory(nullptr);
  }
  void press(PinCard* card, const char* text) {
    for (QPushButton* b : card->findChildren<QPushButton*>())
      if (b->isVisible() && b->text() == text)
        return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no button " << text;
  }
  // Does not clear first, so it relies on each form opening with empty fields.
  void type(PinCard* card, const char* name, const char* text) {
    for (QLineEdit* e : card->findChildren<QLineEdit*>())
      if (e->accessibleName() == name)
        return QTest::keyClicks(e, text);
    ADD_FAILURE() << "no field " << name;
  }

  StoreFixture f;
  FakePlatform platform;
};

TEST_F(PinCardInShell, AFirstPinLocksAtOnceAChangeDoesNotAndDisablingLeavesItUnlocked) {
  AppShell shell(*f.store, platform);
  shell.resize(1200, 760);
  shell.show();
  setPage(*f.store, "settings");
  // The page is built on a later turn of the event loop, so a spy made after setPage still catches
  // the signal.
  QSignalSpy shown(&shell, &AppShell::pageShown);
  ASSERT_TRUE(shown.wait(1000));
  auto* card = shell.findChild<PinCard*>();
  ASSERT_NE(card, nullptr);

  press(card, "Set PIN");
  type(card, "New 4-digit PIN", "1234");
  type(card, "Confirm PIN", "1234");
  press(card, "Save PIN");
  // Going from no PIN to a PIN locks at once, even though the user has just typed it.
  EXPECT_TRUE(shell.locked());
  EXPECT_EQ(card->mode(), PinCard::Mode::None);
  for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
    QTest::keyClick(&shell, k);
  // The unlock follows after the last key press has returned, so there is still a signal to wait
  // for.
  QSignalSpy unlocked(&shell, &AppShell::lockedChanged);
  ASSERT_TRUE(unlocked.wait(2000));
  EXPECT_FALSE(shell.locked());
  // The same pointer shows that locking did not rebuild the page.
  EXPECT_EQ(shell.findChild<PinCard*>(), card) << "the settings page is still there";

  press(card, "Change PIN");
  type(card, "Current PIN", "1234");
  type(card, "New 4-digit PIN", "5678");
  type(card, "Confirm PIN", "5678");
  press(card, "Save PIN");
  EXPECT_TRUE(pin::matches("5678", f.state().pinHash));
  EXPECT_FALSE(shell.locked());

  press(card, "Disable PIN");
  type(card, "Enter current PIN to confirm", "5678");
  press(card, "Disable PIN");
  EXPECT_FALSE(f.state().pinEnabled);
  EXPECT_FALSE(shell.locked());
}

} // namespace
} // namespace tavelo
