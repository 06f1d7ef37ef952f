/*
 * Checks the counts and selections behind the routine summary as plain functions over collections,
 * with no store, page or clock. Today is passed in as a date key, 2026-03-10, where a function
 * needs it. The inputs mix rows that qualify with near misses, such as completed, undated or past
 * ones, so a rule that is too loose changes the result.
 */
#include "routine/routine_overview.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

Reminder reminder(const char* title, const char* date, bool done = false) {
  Reminder r;
  r.title = title;
  r.date = date;
  r.isCompleted = done;
  return r;
}

// Works for a row type that has a title. The rows are pointers, so what they point to must still
// be alive during this call.
template <class T> std::vector<std::string> titles(const std::vector<const T*>& rows) {
  std::vector<std::string> out;
  for (const T* r : rows)
    out.push_back(r->title);
  return out;
}

TEST(RoutineOverview, DueTodayAndOverdueAreOpenRemindersAgainstTodaysKey) {
  // An empty date sorts before every date key as text, yet the undated reminder must not count as
  // overdue.
  const Collection<Reminder> reminders{reminder("today", "2026-03-10"),
                                       reminder("today, done", "2026-03-10", true),
                                       reminder("yesterday", "2026-03-09"),
                                       reminder("last year", "2025-12-31"),
                                       reminder("yesterday, done", "2026-03-09", true),
                                       reminder("undated", ""),
                                       reminder("tomorrow", "2026-03-11")};
  const ReminderCounts c = reminderCounts(reminders, "2026-03-10");
  EXPECT_EQ(c.dueToday, 1u);
  EXPECT_EQ(c.overdue, 2u);
  std::vector<std::string> overdue;
  for (const Reminder& r : reminders)
    if (overdueOn(r, "2026-03-10"))
      overdue.push_back(r.title);
  EXPECT_EQ(overdue, (std::vector<std::string>{"yesterday", "last year"}));
}

TEST(RoutineOverview, UpNextIsTheFirstSixOpenRemindersWhateverTheirDates) {
  Collection<Reminder> reminders;
  // Prepending makes r7 the first. With r5 done, seven are open, and the limit of six cuts off r0.
  for (int i = 0; i < 8; ++i)
    reminders = reminders.prepended(
        reminder(("r" + std::to_string(i)).c_str(), i == 0 ? "2026-03-01" : "2026-04-01", i == 5));
  // r0 is the oldest and the soonest due, yet seven newer open ones come first.
  EXPECT_EQ(titles(upNext(reminders)),
            (std::vector<std::string>{"r7", "r6", "r4", "r3", "r2", "r1"}));
}

TEST(RoutineOverview, ActiveGoalsAreThoseShortOfTheirTarget) {
  auto goal = [](double current, double target, bool completed) {
    Goal g;
    g.currentValue = current;
    g.targetValue = target;
    if (completed)
      g.completedAt = "2026-03-01T00:00:00.000Z";
    return g;
  };
  // A target lowered below the progress is not active, whatever completedAt says; a completedAt
  // left on a goal still short of its target does not make it inactive.
  const Collection<Goal> goals = Collection<Goal>()
                                     .appended(goal(5, 10, false))
                                     .appended(goal(12, 10, false))
                                     .appended(goal(10, 10, true))
                                     .appended(goal(3, 10, true))
                                     .appended(goal(0, 0, false));
  // Only 5 of 10 and 3 of 10 are short of their target; 0 of 0 is not, since zero is not below
  // zero.
  EXPECT_EQ(activeGoalCount(goals), 2u);
}

TEST(RoutineOverview, UpcomingEventsFromTodayByDateFirstFive) {
  auto event = [](const char* title, const char* date) {
    Event e;
    e.title = title;
    e.eventDate = date;
    return e;
  };
  const Collection<Event> events{event("june", "2026-06-01"),  event("yesterday", "2026-03-09"),
                                 event("today", "2026-03-10"), event("april", "2026-04-01"),
                                 event("undated", ""),         event("april too", "2026-04-01"),
                                 event("may", "2026-05-01"),   event("july", "2026-07-01")};
  // Six events fall on or after today, so july is cut off; the two of 1 April keep the order they
  // had in the input.
  EXPECT_EQ(titles(upcomingEvents(events, "2026-03-10")),
            (std::vector<std::string>{"today", "april", "april too", "may", "june"}));
}

} // namespace
} // namespace tavelo
