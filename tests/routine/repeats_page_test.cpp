/*
 * Drives the Repeats page through its buttons and dialogs, then checks both the rows it shows and
 * the state left in the store. Tests act on rows by title and read the list again after each step,
 * so a change has to travel from the click to the store and back to the page. Today is 2026-03-10
 * by the fixture's clock, and the scripted platform records the sounds played and the questions
 * asked.
 */
#include "card_rows.h"
#include "routine/RepeatsPage.h"
#include "routine/habits.h"
#include "routine/repeats.h"
#include "shell/sound_synth.h"
#include "support/page_fixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

class RepeatsPageTest : public testing::PageFixture {
protected:
  RepeatsPage& open() { return openPage<RepeatsPage>("routine", "repeats"); }
  static ui::CardList* list(RepeatsPage& page) { return page.list()->list(); }
  // Finds the summary line by a fragment of its text; with no match it returns an empty string, so
  // the comparison fails instead of crashing.
  QString sub(RepeatsPage& page) {
    for (QLabel* l : page.header()->findChildren<QLabel*>())
      if (l->text().contains(" habits · "))
        return l->text();
    return {};
  }
};

TEST_F(RepeatsPageTest, AChoreIsAddedMarkedDoneEditedAndDeletedAfterAsking) {
  RepeatsPage& page = open();
  EXPECT_TRUE(shows(&page, "No repeats yet"));
  EXPECT_EQ(sub(page), "0 habits · 0 chores · 0 recurring reminders");

  press(&page, "+ Add Chore");
  // A pointer rather than a reference, because the edit step below points it at a second dialog.
  auto* d = &require(page.dialog(), "the chore dialog");
  EXPECT_FALSE(d->primaryButton()->isEnabled());
  fill(d, "Name *", "Sweep");
  fill(d, "Every N days *", "3");
  press(d, "Add Chore");
  ASSERT_EQ(f.state().chores.size(), 1u);
  EXPECT_EQ(sub(page), "0 habits · 1 chores · 0 recurring reminders");
  EXPECT_EQ(testing::rowTitles(list(page)), QStringList{"Sweep"});
  EXPECT_EQ(list(page)->cards()->card(0).sub, "never done");

  testing::clickRowAction(list(page), "Sweep", "done");
  EXPECT_EQ(f.state().chores[0].lastDoneDate, "2026-03-10");
  EXPECT_EQ(f.state().engagement->dayStreak, 1);
  EXPECT_EQ(list(page)->cards()->card(0).sub, "done 0d ago · every 3d");
  // ASSERT, since the next line indexes the recorded sounds; the cue is recognised by its sample
  // count.
  ASSERT_EQ(platform.sounds.size(), 1u);
  EXPECT_EQ(platform.sounds[0].samples, renderEffect(EffectCue::Tick).size());

  testing::clickRowAction(list(page), "Sweep", "edit");
  d = &require(page.dialog(), "the chore dialog");
  EXPECT_EQ(d->accessibleName(), "Edit Chore");
  EXPECT_EQ(field<QLineEdit>(d, "Every N days *")->text(), "3");
  fill(d, "Name *", "Sweep floors");
  press(d, "Save");
  EXPECT_EQ(f.state().chores[0].name, "Sweep floors");
  EXPECT_EQ(f.state().chores[0].lastDoneDate, "2026-03-10");

  // Scripted answer to the confirmation: refusing must leave the chore in place, and only the
  // second, accepted question removes it.
  platform.answers = {false};
  testing::clickRowAction(list(page), "Sweep floors", "delete");
  EXPECT_EQ(platform.questions, (std::vector<std::string>{"Delete Sweep floors?"}));
  EXPECT_EQ(f.state().chores.size(), 1u);
  platform.answers = {true};
  testing::clickRowAction(list(page), "Sweep floors", "delete");
  EXPECT_TRUE(f.state().chores.empty());
}

TEST_F(RepeatsPageTest, PillsFilterAndHabitTodayTogglesAndScheduledOpensReminders) {
  Habit h;
  h.name = "Read";
  addHabit(*f.store, h);
  Chore c;
  c.name = "Laundry";
  c.everyNDays = 7;
  addChore(*f.store, c);
  Reminder r;
  r.id = "r1";
  r.title = "Pay rent";
  r.recurrence = "monthly";
  updateState(*f.store, [&](AppState& s) { s.reminders = s.reminders.prepended(r); });
  RepeatsPage& page = open();
  // Laundry was never done (urgency 3), Read is still open today (2) and Pay rent is merely
  // scheduled (1), hence this order rather than the order of adding.
  EXPECT_EQ(testing::rowTitles(list(page)), (QStringList{"Laundry", "Read", "Pay rent"}));
  press(&page, "🎯 Streaks");
  EXPECT_EQ(testing::rowTitles(list(page)), QStringList{"Read"});
  press(&page, "🔔 Scheduled");
  EXPECT_EQ(testing::rowTitles(list(page)), QStringList{"Pay rent"});
  EXPECT_EQ(list(page)->cards()->card(0).sub, "monthly");
  press(&page, "All");

  testing::clickRowAction(list(page), "Read", "tick");
  EXPECT_EQ(f.state().habits[0].completedDates, std::vector<std::string>{"2026-03-10"});
  EXPECT_EQ(testing::rowTitles(list(page)).back(), "Read") << "done today sorts last";
  testing::clickRowAction(list(page), "Read", "tick");
  EXPECT_TRUE(f.state().habits[0].completedDates.empty()) << "twice unticks";

  testing::clickRowAction(list(page), "Pay rent", "open");
  EXPECT_EQ(f.state().page, "reminders");
}

} // namespace
} // namespace tavelo
