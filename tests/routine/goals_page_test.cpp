/*
 * Drives the goals page through its buttons, dialog and progress field, and checks the store
 * beside what the cards show. Goals are typed into the dialog or saved beforehand through the form
 * functions, and buttons are found by caption or accessible name. Expected deadlines and days left
 * rest on the fixture's clock, which stands at 10 March 2026. Cards may still be arriving after
 * the page opens, so the test with a long list waits for the page to be complete before it reads
 * them.
 */
#include "controls_check.h"
#include "routine/GoalsPage.h"
#include "routine/goals.h"
#include "shell/ui/charts.h"
#include "support/page_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

class GoalsPageTest : public testing::PageFixture {
protected:
  GoalsPage& open() { return openPage<GoalsPage>("routine", "goals"); }
  // Leaves category and deadline at the form's defaults. The id returned is that of the front
  // goal, which is the one just saved.
  std::string add(const std::string& title, const std::string& target,
                  const std::string& milestones = "") {
    GoalForm form = newGoalForm(f.clock.now());
    form.title = title;
    form.target = target;
    form.unit = "kg";
    form.milestones = milestones;
    saveGoalForm(*f.store, "", form);
    return f.state().goals[0].id;
  }
};

TEST_F(GoalsPageTest, AGoalAddedThroughTheFormShowsItsFiguresAndMilestones) {
  GoalsPage& page = open();
  EXPECT_TRUE(shows(&page, "No goals yet"));
  press(&page, "+ Add Goal");
  GoalDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleName(), "New Goal");
  EXPECT_EQ(dialog->primaryButton()->text(), "Set Goal");
  EXPECT_FALSE(dialog->primaryButton()->isEnabled());
  // The space at the end is there to be trimmed: the stored title below has none.
  fill(dialog, "Title *", "Lose weight ");
  EXPECT_FALSE(dialog->primaryButton()->isEnabled()) << "the target is required too";
  fill(dialog, "Target *", "10");
  fill(dialog, "Unit", "kg");
  // The blank line makes no milestone, so "Lose 5kg" ends up at index 1.
  field<QPlainTextEdit>(dialog, "Milestones (one per line)")->setPlainText("Lose 2kg\n\nLose 5kg");
  // Thirty days on from 10 March: 21 days reach the 31st, and 9 more give 9 April.
  EXPECT_EQ(field<ui::DateField>(dialog, "Deadline")->dateKey(), "2026-04-09");
  ASSERT_TRUE(dialog->primaryButton()->isEnabled());
  press(dialog, "Set Goal");

  ASSERT_EQ(f.state().goals.size(), 1u);
  EXPECT_EQ(f.state().goals[0].title, "Lose weight");
  EXPECT_TRUE(shows(&page, "1 active · 0 achieved"));
  EXPECT_TRUE(shows(&page, "0 / 10 kg"));
  EXPECT_TRUE(shows(&page, "30d left"));
  EXPECT_TRUE(button(&page, "○ Lose 2kg"));
  // Pressed by its accessible name, which puts the state in words; the caption shows it as ○ or ✓.
  press(&page, "Lose 5kg, not done");
  EXPECT_TRUE(f.state().goals[0].milestones[1].done);
  EXPECT_TRUE(button(&page, "✓ Lose 5kg"));
  // Run while a goal is on the page, so that the controls of its card are checked as well.
  testing::expectNamedAndReachable(&page, "goals");
}

TEST_F(GoalsPageTest, TheProgressFieldSavesOnEnterCancelsOnEscapeAndReadsGarbageAsZero) {
  const std::string id = add("Run", "10");
  GoalsPage& page = open();

  press(&page, "Update Progress: Run");
  QLineEdit* field = page.progressField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "0");
  EXPECT_TRUE(field->hasFocus());
  field->setText("4");
  QTest::keyClick(field, Qt::Key_Escape);
  // Polls while events are processed, so the field may close some time after the key press.
  QTRY_VERIFY(page.progressField() == nullptr);
  EXPECT_EQ(f.state().goals[0].currentValue, 0) << "Escape changes nothing";

  press(&page, "Update Progress: Run");
  // The field is fetched again in each round, because the one from the round before has been
  // closed and its pointer must not be used.
  ASSERT_NE(page.progressField(), nullptr);
  page.progressField()->setText("4");
  QTest::keyClick(page.progressField(), Qt::Key_Return);
  EXPECT_EQ(f.state().goals[0].currentValue, 4);
  EXPECT_TRUE(shows(&page, "4 / 10 kg"));

  press(&page, "Update Progress: Run");
  page.progressField()->clear();
  press(&page, "Save progress");
  EXPECT_EQ(f.state().goals[0].currentValue, 0) << "an empty field counts as 0";

  press(&page, "Update Progress: Run");
  page.progressField()->setText("12");
  press(&page, "Save progress");
  // 12 is above the target of 10, so 10 is stored and the goal counts as achieved.
  const Goal& g = *f.state().goals.findById(id);
  EXPECT_EQ(g.currentValue, 10);
  EXPECT_TRUE(g.completedAt);
  EXPECT_TRUE(shows(&page, "🏆 Achieved"));
  EXPECT_EQ(button(&page, "Update Progress: Run"), nullptr) << "no progress for an achieved goal";
  // findChildren returns hidden rings too, so only a visible one is taken.
  ui::ProgressRing* ring = nullptr;
  for (auto* r : page.findChildren<ui::ProgressRing*>())
    if (r->isVisible())
      ring = r;
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->centreText(), "✓");
  EXPECT_TRUE(shows(&page, "0 active · 1 achieved"));
}

TEST_F(GoalsPageTest, FiltersNarrowTheCardsAndDeleteAsksFirst) {
  const std::string done = add("Done one", "1");
  // Progress 1 of a target of 1 makes this goal achieved before the page is opened.
  updateGoalProgress(*f.store, done, 1);
  add("Open one", "5");
  GoalsPage& page = open();
  EXPECT_TRUE(shows(&page, "Done one"));
  EXPECT_TRUE(shows(&page, "Open one"));
  press(&page, "Achieved");
  EXPECT_TRUE(shows(&page, "Done one"));
  EXPECT_FALSE(shows(&page, "Open one"));
  press(&page, "Career");
  // The text for an empty page also appears when goals exist but the filters leave none: no goal
  // here is both achieved and in Career.
  EXPECT_TRUE(shows(&page, "No goals yet"));
  EXPECT_TRUE(button(&page, "Set First Goal"));
  press(&page, "In Progress");
  // Status and category are kept apart, so this press leaves In Progress in force; otherwise "Done
  // one" would come back. The match also relies on Health being the form's default category.
  press(&page, "Health");
  EXPECT_TRUE(shows(&page, "Open one"));
  EXPECT_FALSE(shows(&page, "Done one"));

  // One answer for each press: the first refuses, the second confirms. The questions are compared
  // in between, when only one has been asked.
  platform.answers = {false, true};
  press(&page, "Delete Open one");
  EXPECT_EQ(platform.questions, std::vector<std::string>{"Delete goal?"});
  EXPECT_EQ(f.state().goals.size(), 2u) << "cancelled";
  press(&page, "Delete Open one");
  EXPECT_EQ(f.state().goals.size(), 1u);
  EXPECT_EQ(f.state().goals[0].id, done);
}

TEST_F(GoalsPageTest, EditingFillsTheFormAndSavingUnticksEveryMilestone) {
  const std::string id = add("Lose weight", "10", "A\nB\nC");
  // Ticks two of the three milestones first, so that saving the edit has something to untick.
  toggleMilestone(*f.store, id, f.state().goals[0].milestones[0].id);
  toggleMilestone(*f.store, id, f.state().goals[0].milestones[1].id);
  GoalsPage& page = open();
  press(&page, "Edit Lose weight");
  GoalDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleName(), "Edit Goal");
  EXPECT_EQ(field<QPlainTextEdit>(dialog, "Milestones (one per line)")->toPlainText(), "A\nB\nC");
  EXPECT_EQ(field<QLineEdit>(dialog, "Target *")->text(), "10");
  // Nothing was changed in the form, yet saving makes the milestones anew from their text, which
  // carries no ticks.
  press(dialog, "Update");
  for (const Milestone& m : f.state().goals[0].milestones)
    EXPECT_FALSE(m.done) << m.title;
  EXPECT_TRUE(button(&page, "○ A"));
}

TEST_F(GoalsPageTest, ALongListArrivesInDeadlineOrderAndAChangeRebuildsOnlyItsCard) {
  for (int i = 0; i < 20; ++i) {
    GoalForm form = newGoalForm(f.clock.now());
    form.title = "Goal " + std::to_string(i);
    form.target = "10";
    // Goal 0 is due in 20 days, on 30 March, and Goal 19 in one day, on 11 March, so the expected
    // order runs from 19 down to 0.
    form.deadline = dates::addDays("2026-03-10", 20 - i); // the newest is due first
    saveGoalForm(*f.store, "", form);
  }
  GoalsPage& page = open();
  // Cards are told from other frames by the "Goal " at the start of their accessible name. The
  // titles come in the order of the widget tree, which need not be the order on screen.
  auto shownTitles = [&] {
    std::vector<std::string> titles;
    for (QFrame* card : page.findChildren<QFrame*>())
      if (card->isVisible() && card->accessibleName().startsWith("Goal "))
        titles.push_back(card->accessibleName().toStdString());
    return titles;
  };
  QTRY_VERIFY(page.complete());
  std::vector<std::string> expected;
  for (int i = 19; i >= 0; --i)
    expected.push_back("Goal " + std::to_string(i));
  std::vector<std::string> titles = shownTitles();
  // Both lists are sorted so that this step compares only which cards exist. As text "Goal 10"
  // comes before "Goal 2", in both lists alike.
  std::sort(titles.begin(), titles.end());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(titles, sorted) << "every goal has its card";

  // On screen, from the top: soonest deadline first.
  std::vector<std::pair<int, std::string>> byPosition;
  // mapTo gives each card's top edge in the page's coordinates, so cards can be compared whatever
  // parent they sit in.
  for (QFrame* card : page.findChildren<QFrame*>())
    if (card->isVisible() && card->accessibleName().startsWith("Goal "))
      byPosition.emplace_back(card->mapTo(&page, QPoint()).y(),
                              card->accessibleName().toStdString());
  std::sort(byPosition.begin(), byPosition.end());
  std::vector<std::string> order;
  for (const auto& [y, title] : byPosition)
    order.push_back(title);
  EXPECT_EQ(order, expected);

  // The pointer is kept to compare identity: finding the same button after Goal 5 changes shows
  // that this card was not rebuilt.
  QPushButton* untouched = button(&page, "Edit Goal 0");
  ASSERT_NE(untouched, nullptr);
  press(&page, "Update Progress: Goal 5");
  page.progressField()->setText("3");
  QTest::keyClick(page.progressField(), Qt::Key_Return);
  EXPECT_EQ(button(&page, "Edit Goal 0"), untouched) << "the other cards stay as they were";
  EXPECT_TRUE(shows(&page, "3 / 10 ")) << "no unit";
  // Looked up again, because the card of Goal 5 may have been rebuilt by the change and an older
  // pointer would no longer hold.
  QPushButton* update = button(&page, "Update Progress: Goal 5");
  ASSERT_NE(update, nullptr);
  EXPECT_TRUE(update->hasFocus()) << "the keyboard goes back to the button";
}

} // namespace
} // namespace tavelo
