/*
 * Checks the habit rules without any widgets: streaks, the strip of squares, adding, editing and
 * ticking, progress counts, the texts made from them, and the JSON form of a habit. The streak and
 * strip tests pick their own time zone and moment and pass a list of day keys from recentDayKeys
 * to functions that read no clock. The store tests go through the StoreFixture, whose clock starts
 * at 2026-03-10T09:30 UTC. A day key is a UTC date even where the days are stepped in local time,
 * and the less obvious streak cases follow from that.
 */
#include "routine/habits.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/state_fields.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

// A text that does not parse fails the test and yields 0, so the caller goes on with a defined
// time instead of reading an empty optional.
dates::Millis at(const char* iso) {
  const auto t = dates::parseIsoTimestamp(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t.value_or(0);
}

// The days are taken over as given, unsorted and with repeats, because some cases depend on
// exactly that.
Habit ticked(std::vector<std::string> days) {
  Habit h;
  h.id = "h";
  h.name = "Run";
  h.completedDates = std::move(days);
  return h;
}

// `count` consecutive date keys ending at `last`, oldest first.
std::vector<std::string> run(const std::string& last, int count) {
  std::vector<std::string> out;
  // Counting down puts the oldest first: run("2026-03-10", 3) adds -2, -1 and 0 days and gives the
  // 8th, 9th and 10th. A count of 0 gives an empty list.
  for (int i = count - 1; i >= 0; --i)
    out.push_back(dates::addDays(last, -i));
  return out;
}

// The streak counts keys from today backwards and stops at the first one not ticked. In the gap
// case the 10th and 9th count, the 8th is missing, and the 7th and 6th no longer matter. In the
// summer time case the keys read 9th, 8th, 8th, 7th, then the unticked 6th, so three ticks give 4.
TEST(HabitStreak, StepsBackLocalDaysAndReadsTheUtcDateOfEach) {
  struct Case {
    const char* what;
    const char* zone;
    const char* now;
    std::vector<std::string> done;
    int streak;
  } cases[] = {
      {"three days in a row", "UTC", "2026-03-10T09:30:00Z", run("2026-03-10", 3), 3},
      {"today not ticked yet: 0, however long the run before", "UTC", "2026-03-10T09:30:00Z",
       run("2026-03-09", 30), 0},
      {"a gap ends the run",
       "UTC",
       "2026-03-10T09:30:00Z",
       {"2026-03-10", "2026-03-09", "2026-03-07", "2026-03-06"},
       2},
      {"ticks out of order and repeated count once per day",
       "UTC",
       "2026-03-10T09:30:00Z",
       {"2026-03-09", "2026-03-10", "2026-03-10", "2026-03-09", "2026-03-08"},
       3},
      {"never above 365", "UTC", "2026-03-10T09:30:00Z", run("2026-03-10", 400), 365},
      {"exactly 365", "UTC", "2026-03-10T09:30:00Z", run("2026-03-10", 365), 365},
      // 00:15 on the 11th in Kolkata is still the 10th in UTC: today is "2026-03-10".
      {"Kolkata just after local midnight", "Asia/Kolkata", "2026-03-10T18:45:00Z",
       run("2026-03-10", 2), 2},
      {"Kolkata at breakfast: the new UTC date is not ticked", "Asia/Kolkata",
       "2026-03-11T00:30:00Z", run("2026-03-10", 2), 0},
      // 22:00 on the 19th in New York is already the 20th in UTC.
      {"New York in the evening", "America/New_York", "2026-03-20T02:00:00Z", run("2026-03-20", 2),
       2},
      // 19:30 EDT on the 9th; two local days back (before the clocks went forward on the 8th)
      // 19:30 EST is 00:30 UTC, so the 8th is looked at twice and counted twice.
      {"New York across the change to summer time", "America/New_York", "2026-03-09T23:30:00Z",
       run("2026-03-09", 3), 4},
  };
  for (const Case& c : cases) {
    // The zone has to be in force before the day keys are built, as the steps back are taken in
    // local time. It lives for one pass, so each case sets its own.
    ScopedTimeZone zone(c.zone);
    const std::vector<std::string> days = recentDayKeys(at(c.now));
    EXPECT_EQ(habitStreak(ticked(c.done), days), c.streak) << c.what;
  }
}

// The strip and the streak take the same day keys, so both agree on which date is today. Twenty
// days before the 10th of March is the 18th of February, which makes it the first of the 21
// squares.
TEST(HabitStrip, TwentyOneSquaresOldestFirstKeyedLikeTheStreak) {
  ScopedTimeZone zone("Asia/Kolkata");
  // 00:15 local on the 11th: the strip ends at the UTC date, the 10th.
  const std::vector<std::string> days = recentDayKeys(at("2026-03-10T18:45:00Z"));
  const std::vector<StripDay> strip =
      habitStrip(ticked({"2026-03-10", "2026-02-18", "2026-02-17"}), days);
  ASSERT_EQ(strip.size(), 21u);
  EXPECT_EQ(strip.front().key, "2026-02-18");
  EXPECT_TRUE(strip.front().done);
  EXPECT_EQ(strip.back().key, "2026-03-10");
  EXPECT_TRUE(strip.back().done);
  EXPECT_EQ(strip[19].key, "2026-03-09");
  EXPECT_FALSE(strip[19].done);
  EXPECT_EQ(std::count_if(strip.begin(), strip.end(), [](auto& d) { return d.done; }), 2)
      << "the 17th is outside the 21 days";
}

class HabitsTest : public ::testing::Test {
protected:
  std::string add(const std::string& name, const std::string& person = "self") {
    HabitForm form;
    form.name = name;
    form.personId = person;
    saveHabitForm(*f.store, "", form);
    return f.state().habits[0].id;
  }
  // Looks the habit up in the current state on each call, so a test that compares across an update
  // keeps a copy of the result. The id must belong to a stored habit.
  const Habit& habit(const std::string& id) const {
    const Habit* h = f.state().habits.findById(id);
    EXPECT_NE(h, nullptr) << id;
    return *h;
  }
  // The UTC date of the fixture's clock, the same kind of key that a tick stores. It moves along
  // when a test advances the clock.
  std::string today() const { return dates::utcDateKey(f.clock.now()); }

  StoreFixture f;
};

TEST_F(HabitsTest, AddingStampsIdAndTimeStartsWithNoTicksAndGoesFirst) {
  const std::string first = add("Read");
  Habit given;
  given.name = "Walk";
  // An old tick is handed in to show that adding drops it: a new habit starts with an empty list
  // whatever the caller filled in.
  given.completedDates = {"2020-01-01"};
  const Habit added = addHabit(*f.store, given);
  ASSERT_EQ(f.state().habits.size(), 2u);
  EXPECT_EQ(f.state().habits[0].id, added.id);
  EXPECT_EQ(f.state().habits[1].id, first);
  EXPECT_NE(added.id, first);
  EXPECT_TRUE(habit(added.id).completedDates.empty());
  EXPECT_EQ(habit(added.id).createdAt, "2026-03-10T09:30:00.000Z");
  // The given habit had no icon, color or frequency set here, so these three are the defaults.
  EXPECT_EQ(habit(added.id).icon, "🎯");
  EXPECT_EQ(habit(added.id).color, "#06B6D4");
  EXPECT_EQ(habit(added.id).frequency, "daily");
}

TEST_F(HabitsTest, ToggleTodayTicksThenRemovesEveryTodayKeyAndCountsTheDayBothTimes) {
  const std::string id = add("Run");
  // Yesterday's tick is there to show that both toggles touch today's key only.
  updateHabit(*f.store, id, [&](Habit& h) { h.completedDates = {"2026-03-09"}; });

  toggleHabitToday(*f.store, id);
  EXPECT_EQ(habit(id).completedDates, (std::vector<std::string>{"2026-03-09", today()}));
  EXPECT_EQ(f.state().engagement->lastActiveYMD, today());
  EXPECT_EQ(f.state().engagement->daysActive, 1);

  // An older version may have stored today twice: one untick removes both.
  updateHabit(*f.store, id, [&](Habit& h) { h.completedDates.push_back(today()); });
  // The day is counted by the untick too when nothing counted it yet.
  updateState(*f.store, [](AppState& s) { s.engagement = Engagement{}; });
  // Today's key is present, so this toggle is an untick. The engagement was just reset, so the day
  // count of 1 below can only come from this call.
  toggleHabitToday(*f.store, id);
  EXPECT_EQ(habit(id).completedDates, std::vector<std::string>{"2026-03-09"});
  EXPECT_EQ(f.state().engagement->lastActiveYMD, today());
  EXPECT_EQ(f.state().engagement->daysActive, 1);
}

TEST_F(HabitsTest, EditingChangesTheFormsFieldsAndKeepsTicksAndCreation) {
  const std::string id = add("Run");
  toggleHabitToday(*f.store, id);
  const Habit before = habit(id);

  // The form carries only what can be edited. Ticks and creation time are not in it and have to be
  // taken from the stored habit when saving.
  HabitForm form = formOf(before);
  EXPECT_EQ(form.personId, "self");
  form.name = "  Evening run ";
  form.icon = "🏃";
  form.color = "#EF4444";
  form.frequency = "weekly";
  form.personId = "p2";
  // One day passes so that a creation time stamped again by the edit would differ from the first
  // one.
  f.clock.advance(dates::kDayMs);
  saveHabitForm(*f.store, id, form);

  ASSERT_EQ(f.state().habits.size(), 1u) << "an edit adds nothing";
  const Habit& after = habit(id);
  EXPECT_EQ(after.name, "Evening run");
  EXPECT_EQ(after.icon, "🏃");
  EXPECT_EQ(after.color, "#EF4444");
  EXPECT_EQ(after.frequency, "weekly");
  EXPECT_EQ(after.personId, "p2");
  EXPECT_EQ(after.completedDates, before.completedDates);
  EXPECT_EQ(after.createdAt, before.createdAt);

  form.name = "   ";
  // The save refuses a blank name itself and does not rely on a button being disabled through
  // canSave.
  EXPECT_FALSE(canSave(form));
  saveHabitForm(*f.store, id, form);
  EXPECT_EQ(habit(id).name, "Evening run") << "a blank name is not saved";
}

TEST_F(HabitsTest, ProgressCountsTheFilteredHabitsAndHabitsWithoutAPersonAreMine) {
  const std::string mine = add("Read");
  add("Nap", "p-ravi");
  const std::string legacy = add("Stretch");
  updateHabit(*f.store, legacy, [](Habit& h) { h.personId.clear(); });
  toggleHabitToday(*f.store, mine);

  // The remaining number is shown minus done: 3 - 1 = 2 for everyone, 2 - 1 = 1 for me with Read
  // and Stretch. Nobody's list gives 0 - 0 = 0, so an empty selection reads as all completed.
  struct Case {
    const char* filter;
    int shown;
    int done;
    const char* line;
  } cases[] = {{"all", 3, 1, "2 habits remaining for today"},
               {"self", 2, 1, "1 habits remaining for today"},
               {"p-ravi", 1, 0, "1 habits remaining for today"},
               {"p-nobody", 0, 0, "🎉 All habits completed! Great job!"}};
  for (const Case& c : cases) {
    const HabitProgress p = habitProgress(habitsInScope(f.state(), c.filter), today());
    EXPECT_EQ(p.shown, c.shown) << c.filter;
    EXPECT_EQ(p.done, c.done) << c.filter;
    EXPECT_EQ(progressLine(p), c.line) << c.filter;
  }
  // Stretch has no person but counts as mine, so ticking it brings my figures to 2 of 2.
  toggleHabitToday(*f.store, legacy);
  EXPECT_EQ(progressLine(habitProgress(habitsInScope(f.state(), "self"), today())),
            "🎉 All habits completed! Great job!");
}

TEST(HabitTexts, DetailLineAndStreakBadge) {
  // Three entries on two different days: the total counts entries, whereas a streak counts a
  // repeated day once.
  Habit h = ticked({"2026-03-10", "2026-03-10", "2026-03-09"});
  h.frequency = "weekly";
  EXPECT_EQ(habitDetailLine(h), "weekly · 3 total completions") << "every entry counts";
  EXPECT_EQ(streakBadge(0), "");
  EXPECT_EQ(streakBadge(1), "") << "no badge for a single day";
  EXPECT_EQ(streakBadge(2), "🔥 2 day streak");
}

// Members this version does not know survive a load and a write.
TEST(HabitRecord, UnknownMembersAndOrderSurviveTheDocument) {
  // The text leaves out most members and adds `streakGoal`, which is not a member of Habit.
  const char* text = R"({"id":"h1","name":"Run","completedDates":["2026-03-10"],"streakGoal":30})";
  const Habit h = codec::fromJson<Habit>(json::parse(text));
  EXPECT_EQ(h.name, "Run");
  // The missing person is read as "self" here but is written back as an empty string, so the
  // fallback never reaches the document. Icon and color likewise stay empty: their defaults are
  // given when a habit is added, not when one is loaded.
  EXPECT_EQ(personOf(h), "self");
  std::string out;
  codec::writeValue(h, out);
  EXPECT_EQ(out, R"({"id":"h1","personId":"","name":"Run","icon":"","color":"","frequency":"",)"
                 R"("completedDates":["2026-03-10"],"createdAt":"","streakGoal":30})");
}

} // namespace
} // namespace tavelo
