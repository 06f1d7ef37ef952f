/*
 * Drives form dialogs and the date and time fields with simulated keys, clicks and direct calls,
 * then checks the bound form, the saved copies and the signals. The fixture's open() builds a
 * dialog whose save handler appends to a vector, so a test sees an accepted save as one more
 * element. A closed dialog is deleted through a deferred event, so the tests that check its
 * deletion send that event by hand. The later tests run the text parsers over tables and then use
 * the date and time widgets themselves.
 */
#include "shell/ui/fields.h"
#include "shell/ui/form_dialog.h"
#include "shell/ui/widgets.h"
#include "support/widget_lookup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tavelo {
namespace {

// A form of the kind a feature's logic layer keeps: texts as typed, a flag.
struct TripForm {
  std::string name;
  std::string budget;
  std::string start;
  std::string kind = "road";
  std::string notes;
  bool shared = false;
};

using TripDialog = ui::FormDialogOf<TripForm>;

// A shown window with one trip dialog on it, saving into `saved`.
class FormDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.resize(900, 700);
    window.show();
    // A fatal failure here makes gtest skip the test body, so no test sends keys to a window that
    // never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Binds a widget to each member of TripForm by member pointer and returns the dialog already
  // open. The caller does not own the result: once closed it deletes itself later, so it may be
  // read after closing only until the deferred deletes are sent.
  TripDialog* open(TripForm values = {}) {
    auto* d = new TripDialog(&window, "New Trip", "Add Trip", std::move(values));
    d->addField("Name *", d->text(&TripForm::name, "e.g. Goa"));
    d->addFields("Budget", d->number(&TripForm::budget, "0"), "Start", d->date(&TripForm::start));
    d->addField("Kind", d->combo(&TripForm::kind, {{"road", "🚗 Road"}, {"air", "✈️ Air"}}));
    d->addField("Notes", d->multiline(&TripForm::notes));
    d->addField("Shared", d->check(&TripForm::shared, "Shared"));
    // An empty name keeps the primary button off. A budget of "0" passes this rule and is turned
    // down in the save handler instead, so the two kinds of refusal can be tested apart.
    d->canSave([](const TripForm& f) { return !f.name.empty(); });
    d->onSave([this](const TripForm& f) {
      // The comparison is on text, so exactly "0" is refused and an empty budget goes through.
      if (f.budget == "0")
        return false; // as a feature refuses a value, keeping the dialog open
      saved.push_back(f);
      return true;
    });
    d->open();
    QApplication::processEvents();
    return d;
  }

  // The names passed in are the labels given in open(), star included, so a label changed there
  // has to change in these lookups too.
  template <class T> static T* field(QWidget* root, const QString& name) {
    return testing::findNamed<T>(root, name);
  }

  QWidget window;
  // Copies of the accepted forms in the order they were saved; a refused or cancelled save adds
  // nothing.
  std::vector<TripForm> saved;
};

TEST_F(FormDialogTest, FieldsShowTheFormAndWriteEveryEditBack) {
  TripForm start;
  start.name = "Goa";
  start.budget = "1200.5";
  start.start = "2026-12-20";
  start.kind = "air";
  start.notes = "two\nlines";
  start.shared = true;
  TripDialog* d = open(start);

  EXPECT_EQ(field<QLineEdit>(d, "Name *")->text(), "Goa");
  EXPECT_EQ(field<QLineEdit>(d, "Budget")->text(), "1200.5");
  EXPECT_EQ(field<ui::DateField>(d, "Start")->dateKey(), "2026-12-20");
  // The form holds the key "air", while the box shows the text paired with it in open().
  EXPECT_EQ(field<QComboBox>(d, "Kind")->currentText(), "✈️ Air");
  EXPECT_EQ(field<QPlainTextEdit>(d, "Notes")->toPlainText(), "two\nlines");
  EXPECT_TRUE(field<ui::CheckBox>(d, "Shared")->isChecked());

  field<QLineEdit>(d, "Name *")->setText("Goa trip");
  QLineEdit* budget = field<QLineEdit>(d, "Budget");
  // Emptied first, or the typed keys would join the old 1200.5.
  budget->clear();
  QTest::keyClicks(budget, "12a.5.7"); // the number rule lets only "12.57" through
  field<QComboBox>(d, "Kind")->setCurrentIndex(0);
  field<QPlainTextEdit>(d, "Notes")->setPlainText("one");
  // The box starts checked, so one click clears it.
  QTest::mouseClick(field<ui::CheckBox>(d, "Shared"), Qt::LeftButton);

  const TripForm& f = d->form();
  EXPECT_EQ(f.name, "Goa trip");
  EXPECT_EQ(f.budget, "12.57");
  EXPECT_EQ(f.kind, "road");
  EXPECT_EQ(f.notes, "one");
  EXPECT_FALSE(f.shared);
  d->close();
}

TEST_F(FormDialogTest, EveryFieldIsNamedByItsLabelWhichLeadsToIt) {
  TripDialog* d = open();
  int labelled = 0;
  for (QLabel* l : d->findChildren<QLabel*>()) {
    // A buddy is the widget a label leads to; labels without one are plain text and name no field.
    if (!l->buddy())
      continue;
    ++labelled;
    EXPECT_EQ(l->buddy()->accessibleName(), l->text()) << l->text().toStdString();
  }
  // Guards the loop above, which would also pass if it found no labelled field. Name, Budget,
  // Start, Kind, Notes and Shared make six.
  EXPECT_EQ(labelled, 6);
  // The date is typed into through its editor, which carries the name too.
  EXPECT_EQ(field<ui::DateField>(d, "Start")->editor()->accessibleName(), "Start");
  EXPECT_EQ(d->cancelButton()->accessibleName(), "Cancel");
  d->close();
}

TEST_F(FormDialogTest, ThePrimaryButtonFollowsCanSaveAndEnterSaves) {
  TripDialog* d = open();
  QSignalSpy savedSignal(d, &ui::FormDialog::saved);
  QLineEdit* name = field<QLineEdit>(d, "Name *");
  EXPECT_FALSE(d->primaryButton()->isEnabled());
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(d->isOpen()) << "Enter does nothing while the form cannot be saved";
  EXPECT_TRUE(saved.empty());

  QTest::keyClicks(name, "Goa");
  EXPECT_TRUE(d->primaryButton()->isEnabled());
  // A QPointer turns null when its object is deleted, so the deletion can be seen without touching
  // freed memory.
  QPointer<TripDialog> alive(d);
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name, "Goa");
  EXPECT_EQ(savedSignal.count(), 1);
  EXPECT_FALSE(d->isOpen());
  // The test does not return to an event loop that would carry out the deferred delete, so it is
  // sent here. Until this line d can still be read.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "a closed dialog deletes itself";
}

TEST_F(FormDialogTest, ARefusedSaveKeepsTheDialogOpenAndEnterOnCancelDoesNotSave) {
  TripForm start;
  start.name = "Goa";
  start.budget = "0";
  TripDialog* d = open(start);
  // The name is filled, so the button is enabled and the click reaches the save handler, which
  // returns false for "0".
  QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
  EXPECT_TRUE(d->isOpen());
  EXPECT_TRUE(saved.empty());
  d->setMessage("Enter a budget above 0");
  EXPECT_EQ(d->message(), "Enter a budget above 0");
  // message() could return the text with nothing on screen, so a visible label holding it is
  // looked for as well.
  bool shown = false;
  for (QLabel* l : d->findChildren<QLabel*>())
    shown |= l->isVisible() && l->text() == "Enter a budget above 0";
  EXPECT_TRUE(shown);

  // The handler would accept 40, so the empty vector below shows that Enter cancelled and not that
  // a save was refused.
  field<QLineEdit>(d, "Budget")->setText("40");
  d->cancelButton()->setFocus();
  QTest::keyClick(d->cancelButton(), Qt::Key_Return);
  EXPECT_FALSE(d->isOpen()) << "Enter presses the focused button";
  EXPECT_TRUE(saved.empty());
}

TEST_F(FormDialogTest, TypedValuesCanBeKeptAcrossACloseWithoutSaving) {
  TripForm draft;
  {
    TripDialog* d = open(draft);
    // The draft is captured by reference and so has to outlive the dialog, which is why it is
    // declared outside this block.
    d->onEdited([&draft](const TripForm& f) { draft = f; });
    QTest::keyClicks(field<QLineEdit>(d, "Name *"), "Ladakh");
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isOpen());
  }
  EXPECT_EQ(draft.name, "Ladakh");
  EXPECT_TRUE(saved.empty());
  TripDialog* again = open(draft);
  EXPECT_EQ(field<QLineEdit>(again, "Name *")->text(), "Ladakh");
  again->close();
}

TEST_F(FormDialogTest, EditInCodeShowsTheChangeAndAnUnknownChoiceStaysUntilChosen) {
  TripForm start;
  start.kind = "sea"; // written by another version: none of the choices
  TripDialog* d = open(start);
  QComboBox* kind = field<QComboBox>(d, "Kind");
  // An index of -1 is how a combo box says that nothing is selected.
  EXPECT_EQ(kind->currentIndex(), -1);
  // If an edit rewrote the whole form from its widgets, the empty selection would wipe out "sea"
  // here.
  field<QLineEdit>(d, "Name *")->setText("Cruise");
  EXPECT_EQ(d->form().kind, "sea") << "an unrelated edit keeps it";

  d->edit([](TripForm& f) {
    f.kind = "air";
    f.start = "2027-01-05";
  });
  EXPECT_EQ(kind->currentText(), "✈️ Air");
  EXPECT_EQ(field<ui::DateField>(d, "Start")->dateKey(), "2027-01-05");
  EXPECT_EQ(field<QLineEdit>(d, "Name *")->text(), "Cruise") << "the other fields stay";
  d->close();
}

TEST_F(FormDialogTest, ADialogGoesWithTheWidgetItWasOpenedFrom) {
  auto* page = new QWidget(&window);
  page->show();
  TripForm goa;
  goa.name = "Goa";
  // Built by hand and not through open(), because the dialog has to be opened from the page that
  // is about to be deleted.
  auto* d = new TripDialog(page, "New Trip", "Add Trip", goa);
  d->onSave([this](const TripForm& f) {
    saved.push_back(f);
    return true;
  });
  d->open();
  QPointer<TripDialog> alive(d);
  QSignalSpy closed(d, &ui::Dialog::closed);
  delete page; // the page is left while its dialog is open
  EXPECT_EQ(closed.count(), 1);
  // Fatal, because the lines below still call the dialog.
  ASSERT_FALSE(alive.isNull()) << "deleted later, not at once";
  EXPECT_FALSE(d->isOpen());
  // The name is filled and the handler accepts any form, so only the closed state can keep this
  // save from reaching the vector.
  d->save();
  EXPECT_TRUE(saved.empty()) << "a closed dialog saves nothing";
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// --- Date and time fields ---------------------------------------------------------------------

TEST(DateFieldText, TypedDatesAreRead) {
  // An empty key means the text is no date. With slashes, dashes or dots the day comes first, so
  // 7/3/2026 is 7 March, while four leading digits are read as the year. 29/2 is taken in 2024, a
  // leap year, and refused in 2026.
  const struct {
    const char* typed;
    const char* key;
  } cases[] = {
      {"2026-03-07", "2026-03-07"},
      {"7/3/2026", "2026-03-07"},
      {"07-03-2026", "2026-03-07"},
      {"7.3.2026", "2026-03-07"},
      {"7 Mar 2026", "2026-03-07"},
      {" 7 March 2026 ", "2026-03-07"},
      {"29/2/2024", "2024-02-29"},
      {"29/2/2026", ""},
      {"2026-13-01", ""},
      {"31/04/2026", ""},
      {"yesterday", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::dateKeyOfTyped(c.typed), c.key) << c.typed;
}

TEST(TimeFieldText, TypedTimesAreRead) {
  // The hour may have one digit before a colon but the minutes need two, so 8:05 gives 08:05 and
  // 8:5 gives nothing. Four digits without a colon split in the middle, and 23:59 is the last time
  // taken.
  const struct {
    const char* typed;
    const char* time;
  } cases[] = {
      {"8:05", "08:05"}, {"08:05", "08:05"}, {"0805", "08:05"}, {"23:59", "23:59"},
      {"24:00", ""},     {"12:60", ""},      {"8:5", ""},       {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::timeOfTyped(c.typed), c.time) << c.typed;
}

class DateFieldTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.resize(400, 200);
    field = new ui::DateField(&window);
    other = new QLineEdit(&window);
    other->move(0, 100);
    window.show();
    window.activateWindow();
    // Keyboard focus moves only within an active window, and type() depends on the field gaining
    // and losing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Types over the field's text and moves the keyboard on, as a user leaving the field.
  void type(const QString& text) {
    field->editor()->setFocus();
    field->editor()->selectAll();
    QTest::keyClick(field->editor(), Qt::Key_Backspace);
    QTest::keyClicks(field->editor(), text);
    // Leaving the field is what gets the typed text read; until then the date stays as it was.
    other->setFocus();
  }

  QWidget window;
  ui::DateField* field;
  QLineEdit* other;
};

TEST_F(DateFieldTest, CanBeEmptiedAndGivesTheLastDateBackForWhatIsNoDate) {
  QSignalSpy changed(field, &ui::DateField::changed);
  EXPECT_EQ(field->dateKey(), "");
  EXPECT_EQ(field->editor()->text(), "");
  type("7/3/2026");
  EXPECT_EQ(field->dateKey(), "2026-03-07");
  EXPECT_EQ(field->editor()->text(), "7 Mar 2026");
  type("not a date");
  EXPECT_EQ(field->dateKey(), "2026-03-07");
  EXPECT_EQ(field->editor()->text(), "7 Mar 2026");
  field->editor()->clear(); // the clear button, without the keyboard in the field
  EXPECT_EQ(field->dateKey(), "");
  // The two changes are the typed 7 March and the clearing. Neither the text emptied on the way to
  // "not a date" nor the return to the old date counts as one.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed[1][0].toString(), "");

  field->setRequired(true);
  field->setDateKey("2026-01-31");
  type("");
  EXPECT_EQ(field->dateKey(), "2026-01-31") << "a required date cannot be emptied";
  // No year has a 30 February. The required rule held back the emptying typed above, but it does
  // not stop an invalid key set in code from emptying the field.
  field->setDateKey("1900-02-30");
  EXPECT_EQ(field->dateKey(), "") << "an invalid key shows nothing";
}

TEST_F(DateFieldTest, TheCalendarOpensOnTheDateOrTheEmptyMonthAndAPickSetsIt) {
  field->setEmptyMonth(QDate(2026, 3, 10));
  QTest::keyClick(field->editor(), Qt::Key_F4);
  QCalendarWidget* calendar = field->calendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 10)) << "never 1900 for an empty field";
  QSignalSpy changed(field, &ui::DateField::changed);
  // Emits the calendar's own signal in place of a pick, which saves finding the cell of a day on
  // screen.
  emit calendar->activated(QDate(2026, 3, 18));
  EXPECT_EQ(field->dateKey(), "2026-03-18");
  EXPECT_EQ(changed.count(), 1);
  // The pop-up is gone once the queued events have run, so the calendar pointer taken above must
  // not be used after this.
  QApplication::processEvents();
  EXPECT_EQ(field->calendar(), nullptr) << "the pop-up closes on a pick";

  QTest::mouseClick(field->calendarButton(), Qt::LeftButton);
  ASSERT_NE(field->calendar(), nullptr);
  EXPECT_EQ(field->calendar()->selectedDate(), QDate(2026, 3, 18));
  field->calendar()->close();
}

TEST(TimeFieldWidget, HoldsATimeOrNothing) {
  ui::TimeField field("7:30");
  EXPECT_EQ(field.time(), "07:30");
  field.setTime("");
  EXPECT_EQ(field.time(), "");
  field.setText("0905");
  EXPECT_EQ(field.time(), "09:05");
  // The field holds "0905", and no time starts with that and goes on with an x. The text stays as
  // typed, while time() gives it as 09:05.
  QTest::keyClicks(&field, "x");
  EXPECT_EQ(field.text(), "0905") << "what can never be a time is not taken";
}

} // namespace
} // namespace tavelo
