/*
 * Drives the Medications page inside the shell with clicks and keys, then compares what the
 * widgets show with what the store holds. Medications are either entered through the dialog or
 * saved straight to the store by addMedication(), and the order against open() matters. Those
 * saved before it have today's logs once the page is up, while one added on the open page gets its
 * logs a moment later. Widgets are mostly found by their visible text, so a changed label breaks
 * these tests.
 */
#include "health/MedicationsPage.h"
#include "health/medications.h"
#include "medication_fixture.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "shell/person_filter.h"
#include "shell/sidebar.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// The Medications page in the shell, with a second person, Ravi.
class MedicationsPageTest : public testing::PageFixture {
protected:
  // The base set-up goes first because addPerson needs its store. The id is taken from the record
  // addPerson returns, since the local ravi is never given one.
  void SetUp() override {
    PageFixture::SetUp();
    Person ravi;
    ravi.name = "Ravi";
    ravi.avatar = "👦";
    ravi.color = "#EC4899";
    ravi.relationship = "Child";
    raviId = addPerson(*f.store, ravi).id;
  }

  MedicationsPage& open() { return openPage<MedicationsPage>("health", "medications"); }
  std::string addMedication(const std::string& name, std::vector<std::string> times,
                            const std::string& person = "all") {
    return testing::addMedicationThroughForm(*f.store, name, std::move(times), person);
  }
  // Finds the page's summary line by its ending, among visible labels only. Without a match it
  // returns an empty string, so the comparison in the test fails with a readable message. The
  // wording is plural for every number, hence "1 doses" below.
  QString pendingLine(MedicationsPage& page) {
    for (QLabel* l : page.findChildren<QLabel*>())
      if (l->isVisible() && l->text().endsWith(" doses pending today"))
        return l->text();
    return {};
  }

  std::string raviId;
};

// Saving the medication and creating its logs are two separate changes, and the page has to be
// right in the gap between them as well as afterwards.
TEST_F(MedicationsPageTest, AddingThroughTheDialogCreatesTodaysLogs50MsLater) {
  MedicationsPage& page = open();
  EXPECT_TRUE(shows(&page, "No medications scheduled"));
  EXPECT_EQ(pendingLine(page), "0 doses pending today");

  press(&page, "+ Add Medication");
  MedicationDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isOpen());
  EXPECT_EQ(dialog->accessibleName(), "Add Medication");
  QPushButton* primary = dialog->primaryButton();
  EXPECT_EQ(primary->text(), "Add Medication");
  EXPECT_FALSE(primary->isEnabled());

  QTest::keyClicks(field<QLineEdit>(dialog, "Name *"), "   ");
  EXPECT_FALSE(primary->isEnabled()) << "a blank name cannot be saved";
  // The keys are added to the three blanks already typed, so the field holds blanks on both sides
  // of the name. The stored name checked below is trimmed.
  QTest::keyClicks(field<QLineEdit>(dialog, "Name *"), "Metformin ");
  EXPECT_TRUE(primary->isEnabled());
  QComboBox* person = field<QComboBox>(dialog, "For");
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->currentText(), "😊 Me (Self)");
  // The item is looked up by the person's id, so the test does not depend on the order of the
  // list.
  person->setCurrentIndex(person->findData(QString::fromStdString(raviId)));
  EXPECT_EQ(person->currentText(), "👦 Ravi (Child)");

  ASSERT_EQ(dialog->timeFields().size(), 1u);
  EXPECT_TRUE(buttons(dialog, "✕").size() == 1) << "only the dialog's own close while one time";
  press(dialog, "+ Add Time");
  ASSERT_EQ(dialog->timeFields().size(), 2u);
  EXPECT_EQ(dialog->timeFields()[1]->text(), "12:00");
  EXPECT_EQ(buttons(dialog, "✕").size(), 3u) << "each of two times can be removed";

  // The checks from here to the wait look at the state before the logs exist. Anything that keeps
  // the event loop running for 50 ms in between would make them fail.
  QTest::mouseClick(primary, Qt::LeftButton);
  EXPECT_FALSE(dialog->isOpen());
  ASSERT_EQ(f.state().medications.size(), 1u);
  const Medication& m = f.state().medications[0];
  EXPECT_EQ(m.name, "Metformin");
  EXPECT_EQ(m.personId, raviId);
  EXPECT_EQ(m.scheduledTimes, (std::vector<std::string>{"08:00", "12:00"}));
  EXPECT_TRUE(f.state().medicationLogs.empty()) << "the logs follow 50 ms later";
  EXPECT_EQ(pendingLine(page), "2 doses pending today") << "rows without logs count as pending";
  EXPECT_EQ(count(&page, "No log"), 2) << "one badge per row without a log";

  // qWaitFor runs the event loop, which lets the delayed pass create one log for each of the two
  // times. The limit of 1000 ms leaves room for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.state().medicationLogs.size() == 2; }, 1000));
  EXPECT_TRUE(shows(&page, "Pending (2)"));
  EXPECT_EQ(buttons(&page, "✓ Mark Taken").size(), 2u);
  EXPECT_FALSE(shows(&page, "No log"));
  EXPECT_TRUE(shows(&page, "👦 Ravi")) << "the person's badge";
  EXPECT_TRUE(shows(&page, "tablet · 08:00"));
}

TEST_F(MedicationsPageTest, MarkingADoseTakenMovesItToTakenAndLowersBothCounts) {
  // The times are given out of order so that finding 08:00 in the first row proves the sorting.
  addMedication("Metformin", {"20:00", "08:00"});
  MedicationsPage& page = open(); // unlocking ran the start-of-day task: today's logs exist
  ASSERT_EQ(f.state().medicationLogs.size(), 2u);
  EXPECT_EQ(pendingLine(page), "2 doses pending today");
  EXPECT_EQ(shell->sidebar()->badgeText("medications"), "2");

  // By keyboard: the first row (08:00, sorted by time) has focus, Space presses it.
  QPushButton* first = button(&page, "✓ Mark Taken");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->accessibleName(), "Mark Taken: Metformin 08:00");
  // Qt reports a focus widget only for the active window, so without this the focus checks below
  // could not hold.
  QApplication::setActiveWindow(shell.get());
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Space);

  for (const MedicationLog& l : f.state().medicationLogs)
    EXPECT_EQ(l.status, l.scheduledTime == "08:00" ? "taken" : "pending") << l.scheduledTime;
  EXPECT_TRUE(shows(&page, "Pending (1)"));
  EXPECT_TRUE(shows(&page, "Taken (1)"));
  EXPECT_TRUE(shows(&page, "✓ Taken"));
  EXPECT_EQ(buttons(&page, "✓ Mark Taken").size(), 1u);
  EXPECT_EQ(pendingLine(page), "1 doses pending today");
  EXPECT_EQ(shell->sidebar()->badgeText("medications"), "1");
  // The pressed button's row has moved to the taken ones, so focus must pass to the button that
  // remains. It is looked up again because the earlier pointer belongs to the old row.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus, button(&page, "✓ Mark Taken")) << "focus stays in the list";
}

TEST_F(MedicationsPageTest, ThePersonFilterNarrowsBothTabsAndPreselectsTheNewForm) {
  addMedication("Metformin", {"08:00"});
  addMedication("Iron syrup", {"09:00"}, raviId);
  const std::string paused = addMedication("Zinc", {"10:00"}, raviId);
  // Zinc is paused before the page opens and so has no row today: three medications give a count
  // of 2, and Ravi's filter lowers it to 1.
  updateMedication(*f.store, paused, [](Medication& m) { m.isActive = false; });
  MedicationsPage& page = open();
  EXPECT_EQ(pendingLine(page), "2 doses pending today");

  auto* filter = page.findChild<PersonFilter*>();
  ASSERT_NE(filter, nullptr);
  QTest::mouseClick(filter->chipFor(QString::fromStdString(raviId)), Qt::LeftButton);
  EXPECT_EQ(page.person().toStdString(), raviId);
  EXPECT_EQ(pendingLine(page), "1 doses pending today");
  EXPECT_TRUE(shows(&page, "Iron syrup"));
  EXPECT_FALSE(shows(&page, "Metformin"));

  // The person chosen on the first tab still applies here, and the status buttons narrow within
  // it: Metformin stays hidden although it is active.
  press(&page, "All Medications");
  EXPECT_TRUE(shows(&page, "Iron syrup"));
  EXPECT_TRUE(shows(&page, "Zinc"));
  EXPECT_FALSE(shows(&page, "Metformin"));
  press(&page, "Paused");
  EXPECT_TRUE(shows(&page, "Zinc"));
  EXPECT_FALSE(shows(&page, "Iron syrup"));
  press(&page, "Active");
  EXPECT_TRUE(shows(&page, "Iron syrup"));
  EXPECT_FALSE(shows(&page, "Zinc"));

  press(&page, "+ Add Medication");
  QComboBox* person = field<QComboBox>(page.dialog(), "For");
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->currentData().toString().toStdString(), raviId);
  page.dialog()->close();

  // The status is still "Active" from before; Metformin returns because it is active and the
  // person no longer excludes it.
  QTest::mouseClick(filter->chipFor("all"), Qt::LeftButton);
  EXPECT_TRUE(shows(&page, "Metformin"));
}

TEST_F(MedicationsPageTest, DeleteAsksFirstAndTakesTheLogsAlong) {
  const std::string id = addMedication("Metformin", {"08:00"});
  MedicationsPage& page = open();
  ASSERT_EQ(f.state().medicationLogs.size(), 1u);
  press(&page, "All Medications");

  // The answers are used in turn, one for each question: the first Delete is refused and must
  // leave the medication in place, the second is confirmed.
  platform.answers = {false, true};
  press(&page, "Delete");
  ASSERT_EQ(platform.questions.size(), 1u);
  EXPECT_EQ(platform.questions[0], "Delete Metformin?");
  EXPECT_NE(f.state().medications.findById(id), nullptr) << "answered no";

  press(&page, "Delete");
  EXPECT_EQ(platform.questions.size(), 2u);
  EXPECT_TRUE(f.state().medications.empty());
  EXPECT_TRUE(f.state().medicationLogs.empty());
  EXPECT_TRUE(shows(&page, "No medications yet"));
  EXPECT_TRUE(shows(&page, "Track daily medications for yourself or family members"));
}

TEST_F(MedicationsPageTest, EditingFillsTheFormAndUpdateResumesAPausedMedication) {
  const std::string id = addMedication("Metformin", {"08:00", "20:00"}, raviId);
  MedicationsPage& page = open();
  press(&page, "All Medications");
  press(&page, "Pause");
  EXPECT_FALSE(f.state().medications.findById(id)->isActive);
  EXPECT_TRUE(shows(&page, "Paused"));
  ASSERT_NE(button(&page, "Resume"), nullptr);

  press(&page, "Edit");
  MedicationDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleName(), "Edit Medication");
  EXPECT_EQ(dialog->primaryButton()->text(), "Update");
  EXPECT_EQ(field<QLineEdit>(dialog, "Name *")->text(), "Metformin");
  EXPECT_EQ(field<QComboBox>(dialog, "For")->currentData().toString().toStdString(), raviId);
  ASSERT_EQ(dialog->timeFields().size(), 2u);
  // Only the text is cleared; the field itself stays in the dialog, so the save has to drop the
  // empty entry. Of 08:00 and 20:00 only 20:00 is left.
  dialog->timeFields()[0]->clear(); // an emptied time is dropped on save
  QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

  const Medication& m = *f.state().medications.findById(id);
  // Resume is never pressed: the update alone makes the medication active again.
  EXPECT_TRUE(m.isActive);
  EXPECT_EQ(m.scheduledTimes, std::vector<std::string>{"20:00"});
  EXPECT_TRUE(shows(&page, "Active"));
}

TEST_F(MedicationsPageTest, EveryControlHasANameAndTakesKeyboardFocus) {
  addMedication("Metformin", {"08:00", "20:00"}, raviId);
  MedicationsPage& page = open();
  // Checks the visible buttons, line edits, combo boxes and text edits below root. Hidden ones are
  // skipped because the user cannot reach them in that view.
  auto check = [](QWidget* root, const char* where) {
    int controls = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
      if (!control || !w->isVisible())
        continue;
      ++controls;
      EXPECT_FALSE(w->accessibleName().isEmpty()) << where << ": " << w->metaObject()->className();
      // TabFocus is one bit of the policy, so a control that also takes focus by click passes,
      // while one that takes it by click only fails.
      EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus)
          << where << ": " << w->accessibleName().toStdString();
    }
    // Without this, a view in which no control is found would pass with nothing checked.
    EXPECT_GT(controls, 0) << where;
  };
  check(&page, "today");
  press(&page, "All Medications");
  check(&page, "all");
  press(&page, "Edit");
  ASSERT_NE(page.dialog(), nullptr);
  // With a second time the remove buttons appear, so they are checked along with the rest of the
  // dialog.
  press(page.dialog(), "+ Add Time");
  check(page.dialog(), "dialog");
  // The labels lead to their fields.
  for (QLabel* l : page.dialog()->findChildren<QLabel*>()) {
    // A label's buddy is the field it leads to, which ties the visible text to its input.
    if (l->text() == "Scheduled Times" || l->text() == "Name *") {
      EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
    }
  }
}

} // namespace
} // namespace tavelo
