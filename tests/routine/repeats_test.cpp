/*
 * Checks the rules behind the repeats list without opening a page: how days since a chore was done
 * turn into an urgency, how habits, chores and recurring reminders merge into one sorted list, and
 * how chores are added, marked done, edited and deleted. The urgency cases call the functions
 * directly with a fixed instant and a time zone per row; the rest go through a store fixture whose
 * clock stands at 2026-03-10 09:30 UTC.
 */
#include "routine/habits.h"
#include "routine/repeats.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

// The text must parse, since the result is unwrapped with no fallback.
dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

Chore chore(const std::string& lastDone, double every) {
  Chore c;
  c.name = "Sweep";
  c.lastDoneDate = lastDone;
  c.everyNDays = every;
  return c;
}

// Days since done, from the local midnight of the day, and the urgency the ratio gives.
TEST(ChoreUrgencyTest, DaysAndUrgencyAtTheBoundsOfTheRatio) {
  struct Case {
    const char* zone;
    const char* lastDone;
    double every;
    std::int64_t days;
    int urgency;
  };
  const dates::Millis now = at("2026-03-10T09:30:00.000Z");
  // The rows pin both thresholds: 6 days of 10 (0.6) gives 1, 7 of 10 already gives 2, and 7 of 7
  // gives 3. An empty or unreadable date counts as 999 days, which is 33 periods of 30 and so
  // urgency 3.
  const std::vector<Case> cases{
      {"UTC", "2026-03-05", 7, 5, 2},  // 0.71
      {"UTC", "2026-03-06", 7, 4, 1},  // 0.57
      {"UTC", "2026-03-03", 7, 7, 3},  // due
      {"UTC", "2026-02-01", 7, 37, 3}, // overdue
      {"UTC", "2026-03-03", 10, 7, 2}, // exactly 0.7
      {"UTC", "2026-03-04", 10, 6, 1}, // 0.6
      {"UTC", "2026-03-10", 0, 0, 1},  // every 0 counts as 1
      {"UTC", "2026-03-09", 0, 1, 3},  // every 0 counts as 1
      {"UTC", "", 30, 999, 3},         // never done
      {"UTC", "not a date", 30, 999, 3},
      // East of UTC the local midnight of 9 March is 18:30 UTC on the 8th: 1.6 days.
      {"Asia/Kolkata", "2026-03-09", 7, 1, 1},
      // West of UTC it is 05:00 UTC on the 9th: 1.2 days.
      {"America/New_York", "2026-03-09", 1, 1, 3},
      {"America/New_York", "2026-03-10", 1, 0, 1},
  };
  for (const Case& c : cases) {
    // Set before the call, because local midnight depends on the zone, and renewed on each pass of
    // the loop.
    ScopedTimeZone zone(c.zone);
    const std::int64_t days = daysSinceDone(chore(c.lastDone, c.every), now);
    EXPECT_EQ(days, c.days) << c.zone << " " << c.lastDone;
    EXPECT_EQ(choreUrgency(days, c.every), c.urgency) << c.zone << " " << c.lastDone;
  }
}

class RepeatsTest : public ::testing::Test {
protected:
  // The completed days are written by an update after adding. The tavelo:: prefix is needed
  // because this member hides the free function of the same name.
  std::string addHabit(const std::string& name, std::vector<std::string> days = {}) {
    Habit h;
    h.name = name;
    const std::string id = tavelo::addHabit(*f.store, h).id;
    updateHabit(*f.store, id, [&](Habit& x) { x.completedDates = days; });
    return id;
  }
  // Writes the last-done date again after adding, so the stored chore carries it whatever the add
  // step does with that field.
  std::string addChore(const std::string& name, const std::string& lastDone, double every) {
    Chore c = chore(lastDone, every);
    c.name = name;
    const std::string id = tavelo::addChore(*f.store, c).id;
    updateChore(*f.store, id, [&](Chore& x) { x.lastDoneDate = lastDone; });
    return id;
  }
  std::vector<std::string> keysOf(const std::vector<RepeatItem>& items) {
    std::vector<std::string> out;
    for (const RepeatItem& i : items)
      out.push_back(i.name + ":" + std::to_string(i.urgency));
    return out;
  }

  // Declared before the store fixture, so the zone is in force when the fixture is built and until
  // after it is destroyed.
  ScopedTimeZone zone{"UTC"};
  StoreFixture f;
};

TEST_F(RepeatsTest, ListOrdersByUrgencyKeepingKindsInOrderWithinATie) {
  addHabit("Done habit", {"2026-03-10"});
  addHabit("Open habit");
  addChore("Overdue chore", "2026-03-01", 7);
  addChore("Fresh chore", "2026-03-10", 7);
  Reminder r;
  r.title = "Weekly call";
  r.recurrence = "weekly";
  r.time = "18:00";
  Reminder once;
  once.title = "One-off";
  updateState(*f.store,
              [&](AppState& s) { s.reminders = s.reminders.prepended(r).prepended(once); });
  // Overdue is 9 days of 7, so 3; fresh is 0 of 7, so 1, and ties with the weekly call, where the
  // chore comes first. The one-off has no recurrence and is left out.
  const auto items = repeatItems(f.state(), f.clock.now());
  EXPECT_EQ(keysOf(items),
            (std::vector<std::string>{"Overdue chore:3", "Open habit:2", "Fresh chore:1",
                                      "Weekly call:1", "Done habit:0"}));
  EXPECT_EQ(items[0].meta, "done 9d ago · every 7d");
  EXPECT_EQ(items[0].key.substr(0, 2), "c:");
  EXPECT_EQ(items[1].meta, "🔥 0-day streak · open");
  EXPECT_EQ(items[1].emoji, "🎯");
  EXPECT_EQ(items[3].meta, "weekly · 18:00");
  EXPECT_EQ(items[3].emoji, "🔁");
  EXPECT_EQ(items[4].meta, "🔥 1-day streak · done today");

  EXPECT_EQ(keysOf(repeatItems(f.state(), f.clock.now(), "chores")),
            (std::vector<std::string>{"Overdue chore:3", "Fresh chore:1"}));
  EXPECT_EQ(keysOf(repeatItems(f.state(), f.clock.now(), "sched")),
            (std::vector<std::string>{"Weekly call:1"}));
  EXPECT_EQ(repeatItems(f.state(), f.clock.now(), "habits").size(), 2u);
  EXPECT_EQ(scheduledReminderCount(f.state()), 1u);
}

TEST_F(RepeatsTest, StreakHereIsNotCappedAtAYear) {
  std::vector<std::string> days;
  // Day keys for today and the 399 days before it, with no gap, which is longer than the cap
  // habitStreak applies.
  for (int k = 0; k < 400; ++k)
    days.push_back(dates::utcDateKey(f.clock.now() - k * dates::kDayMs));
  const std::string id = addHabit("Walk", days);
  const Habit& h = *f.state().habits.findById(id);
  EXPECT_EQ(unboundedStreak(h, f.clock.now()), 400);
  EXPECT_EQ(habitStreak(h, recentDayKeys(f.clock.now())), kMaxHabitStreak);
  EXPECT_EQ(repeatItems(f.state(), f.clock.now())[0].meta, "🔥 400-day streak · done today");
}

TEST_F(RepeatsTest, MarkDoneSetsTodaysKeyCountsTheDayAndTwiceChangesNothingMore) {
  const std::string id = addChore("Sweep", "", 3);
  EXPECT_EQ(f.state().chores.findById(id)->lastDoneDate, "");
  EXPECT_EQ(f.state().engagement->dayStreak, 0);
  markChoreDone(*f.store, id);
  EXPECT_EQ(f.state().chores.findById(id)->lastDoneDate, "2026-03-10");
  EXPECT_EQ(f.state().engagement->dayStreak, 1);
  EXPECT_EQ(f.state().engagement->lastActiveYMD, "2026-03-10");
  // A copy, so the second marking is compared with a snapshot taken before it.
  const AppState before = f.state();
  markChoreDone(*f.store, id);
  EXPECT_TRUE(sameState(before, f.state()));
}

TEST_F(RepeatsTest, ChoreFormNeedsANameAndAPeriodAndEditsKeepTheLastDoneDate) {
  ChoreForm form;
  EXPECT_FALSE(canSave(form));
  form.name = "  Water plants ";
  EXPECT_TRUE(canSave(form)) << "every 7 days by default";
  form.everyNDays = "0";
  EXPECT_FALSE(canSave(form));
  form.everyNDays = "";
  EXPECT_FALSE(canSave(form));
  form.everyNDays = "3";
  // An empty id adds a chore; passing an existing id, as below, edits that one. The name is
  // trimmed on the way in.
  saveChoreForm(*f.store, "", form);
  const Chore added = f.state().chores[0];
  EXPECT_EQ(added.name, "Water plants");
  EXPECT_EQ(added.everyNDays, 3);
  EXPECT_EQ(added.emoji, "🧹");
  EXPECT_EQ(added.createdAt, "2026-03-10T09:30:00.000Z");

  markChoreDone(*f.store, added.id);
  ChoreForm edit = formOf(*f.state().chores.findById(added.id));
  EXPECT_EQ(edit.everyNDays, "3");
  edit.everyNDays = "14";
  saveChoreForm(*f.store, added.id, edit);
  EXPECT_EQ(f.state().chores.findById(added.id)->everyNDays, 14);
  EXPECT_EQ(f.state().chores.findById(added.id)->lastDoneDate, "2026-03-10");
  deleteChore(*f.store, added.id);
  EXPECT_TRUE(f.state().chores.empty());
}

} // namespace
} // namespace tavelo
