/*
 * Works the Journal and Reflect pages inside the shell and checks what they show against the
 * stored entries and goals. Entries and goals are seeded through the same form functions that the
 * model tests call, then the page is opened and used by button names, field labels and keys.
 * Refusals and questions are read from the `platform` of the page fixture, which also supplies the
 * answers. Today is 2026-03-10 throughout.
 */
#include "controls_check.h"
#include "routine/JournalPage.h"
#include "routine/ReflectPage.h"
#include "routine/goals.h"
#include "routine/journal.h"
#include "shell/ui/card_list.h"
#include "shell/ui/fields.h"
#include "support/page_fixture.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

class JournalPageTest : public testing::PageFixture {
protected:
  JournalPage& open() { return openPage<JournalPage>("routine", "journal"); }
  // Only one entry is allowed per date, so each call in a test needs a date of its own. An empty
  // result from the save means it was accepted. The mood is stored unchecked, which lets a test
  // pass one outside the usual range.
  void addEntry(const std::string& date, const std::string& wins, std::int64_t mood = 3) {
    JournalForm form = newJournalForm("2026-03-10");
    form.date = date;
    form.wins = wins;
    form.mood = mood;
    ASSERT_EQ(saveJournalForm(*f.store, "", form), "");
  }
};

TEST_F(JournalPageTest, SavingRefusesBlankPromptsAndATakenDateAndKeepsTheForm) {
  JournalPage& page = open();
  EXPECT_TRUE(shows(&page, "Start journaling"));
  EXPECT_TRUE(shows(&page, "0 entries · 3 wins / 1 lesson / gratitude"));
  press(&page, "＋ New entry");
  ASSERT_TRUE(page.formOpen());
  EXPECT_TRUE(shows(&page, "New journal entry"));
  EXPECT_FALSE(shows(&page, "Start journaling")) << "not while the form is open";
  EXPECT_EQ(field<ui::DateField>(&page, "Date")->dateKey(), "2026-03-10");

  // Spaces alone count as blank, so no prompt is filled in: the save is refused with a message and
  // the form stays open.
  fill(&page, "3 wins from today", "   ");
  press(&page, "Save");
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Fill in at least one prompt."});
  EXPECT_TRUE(page.formOpen());
  EXPECT_TRUE(f.state().journalEntries.empty());

  fill(&page, "Gratitude", "Sunny day ");
  press(&page, "😄 Great");
  press(&page, "Save");
  // One filled prompt is enough. The spaces typed into the wins earlier are stored as well, since
  // the blank check does not alter the texts.
  ASSERT_EQ(f.state().journalEntries.size(), 1u);
  EXPECT_EQ(f.state().journalEntries[0].gratitude, "Sunny day ");
  EXPECT_EQ(f.state().journalEntries[0].wins, "   ") << "texts are kept as typed";
  EXPECT_EQ(f.state().journalEntries[0].mood, 5);
  EXPECT_FALSE(page.formOpen());
  EXPECT_TRUE(shows(&page, "1 entries · 3 wins / 1 lesson / gratitude"));

  // The new form starts on today's date again, which now has an entry, so this save is refused for
  // its date although a prompt is filled in.
  press(&page, "＋ New entry");
  fill(&page, "1 lesson", "rest");
  press(&page, "Save");
  EXPECT_EQ(platform.messages.back(), "A journal already exists for that date.");
  EXPECT_TRUE(page.formOpen());
  EXPECT_EQ(page.form().lesson, "rest") << "the values stay";
  EXPECT_EQ(f.state().journalEntries.size(), 1u);
  // Checked while the form is open, so that its fields and buttons are part of the page being
  // examined.
  testing::expectNamedAndReachable(&page, "journal");
}

TEST_F(JournalPageTest, ARowOpensItsEntryForEditingAndDeleteAsksFirst) {
  // The later addition goes to the front of the collection, so "newer" is at index 0 and "older"
  // at 1, in the store as well as in the list sorted by date.
  addEntry("2026-03-01", "older");
  addEntry("2026-03-09", "newer");
  JournalPage& page = open();
  ui::CardList* list = page.list();
  ASSERT_EQ(list->cards()->rowCount(), 2);
  EXPECT_EQ(list->cards()->card(0).title, "2026-03-09") << "newest date first";
  EXPECT_EQ(list->cards()->card(0).sub, "Wins · newer");

  list->setFocus();
  // Return acts on the current row, so row 1 is made current first; it opens "older", which is
  // also index 1 in the store.
  list->setCurrentIndex(list->cards()->index(1, 0));
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(page.formOpen());
  EXPECT_TRUE(shows(&page, "Edit journal"));
  EXPECT_EQ(named<QPlainTextEdit>(&page, "3 wins from today")->toPlainText(), "older");
  fill(&page, "3 wins from today", "older, edited");
  press(&page, "Save");
  EXPECT_EQ(f.state().journalEntries[1].wins, "older, edited");
  EXPECT_EQ(f.state().journalEntries.size(), 2u);

  list->setCurrentIndex(list->cards()->index(0, 0));
  QTest::keyClick(list, Qt::Key_Return);
  // The answers are used up in order: the first Delete is declined and leaves entry and form
  // alone, the second is accepted.
  platform.answers = {false, true};
  press(&page, "Delete");
  EXPECT_EQ(platform.questions, std::vector<std::string>{"Delete entry?"});
  EXPECT_EQ(f.state().journalEntries.size(), 2u);
  EXPECT_TRUE(page.formOpen());
  press(&page, "Delete");
  ASSERT_EQ(f.state().journalEntries.size(), 1u);
  EXPECT_EQ(f.state().journalEntries[0].date, "2026-03-01");
  EXPECT_FALSE(page.formOpen());
}

TEST_F(JournalPageTest, ReflectShowsTodayTheWeekAndGoalsByTheirFigures) {
  addEntry("2026-03-10", "today's win", 4);
  // A mood of 9 is stored to see which face the week shows for a value without one of its own.
  addEntry("2026-03-09", "yesterday's win", 9);
  GoalForm goal = newGoalForm(f.clock.now());
  goal.title = "Read books";
  goal.target = "20";
  goal.unit = "books";
  saveGoalForm(*f.store, "", goal);
  // A new goal goes in front, so index 0 is the goal just saved, both here and for the second one.
  updateGoalProgress(*f.store, f.state().goals[0].id, 5);
  // The same form is saved again with an empty id, which adds a second goal. With 5 of 5 it is
  // completed, while 5 of 20 stays active at 25%.
  goal.title = "Walk";
  goal.target = "5";
  saveGoalForm(*f.store, "", goal);
  updateGoalProgress(*f.store, f.state().goals[0].id, 5);

  ReflectPage& page = openPage<ReflectPage>("routine", "reflect");
  EXPECT_TRUE(shows(&page, "2 journal entries · 1 active goals"));
  EXPECT_TRUE(shows(&page, "Today's entry"));
  EXPECT_TRUE(shows(&page, "Wins · today's win"));
  auto* week = named<ui::CardList>(&page, "Recent week");
  ASSERT_NE(week, nullptr);
  ASSERT_EQ(week->cards()->rowCount(), 1) << "today's entry is not in the week";
  EXPECT_EQ(week->cards()->card(0).icon, "😄") << "a mood outside 1 to 4";

  press(&page, "🚀 Goals");
  EXPECT_TRUE(shows(&page, "Active (1)"));
  EXPECT_TRUE(shows(&page, "25%"));
  EXPECT_TRUE(shows(&page, "5 / 20 books"));
  EXPECT_TRUE(shows(&page, "Completed (1)"));
  EXPECT_TRUE(shows(&page, "Walk"));
  testing::expectNamedAndReachable(&page, "reflect goals");

  // The goals view is showing, so the journal view has to come back before its edit button can be
  // pressed.
  press(&page, "📔 Journal");
  press(&page, "Edit →");
  EXPECT_EQ(f.state().page, "journal");
}

TEST_F(JournalPageTest, ReflectWithoutEntriesInvitesToWriteToday) {
  ReflectPage& page = openPage<ReflectPage>("routine", "reflect");
  EXPECT_TRUE(shows(&page, "Reflect on today"));
  EXPECT_TRUE(shows(&page, "No entries yet"));
  press(&page, "🚀 Goals");
  EXPECT_TRUE(shows(&page, "No active goals"));
  // The completed section is left out when it is empty, unlike the active one, which shows an
  // invitation.
  EXPECT_FALSE(shows(&page, "Completed (0)"));
  press(&page, "＋ New goal");
  EXPECT_EQ(f.state().page, "goals");
}

} // namespace
} // namespace tavelo
