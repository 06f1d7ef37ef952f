#pragma once

#include "chore_records.h"
#include "core/dates.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;
struct Habit;

// Chore actions: each is one change and one write.

// Gives the chore a new id, no last-done date and createdAt; puts it first.
Chore addChore(AppStore& store, Chore chore);
void updateChore(AppStore& store, const std::string& id, const std::function<void(Chore&)>& edit);
void deleteChore(AppStore& store, const std::string& id);
// Sets the chore's last-done date to today's date key, then counts the day as active.
void markChoreDone(AppStore& store, const std::string& id);

// Pure queries.

// The run of ticked days back from `now`, one local calendar day at a time, each read as the UTC
// date of that instant; unbounded, unlike the Habits page's.
int unboundedStreak(const Habit& habit, dates::Millis now);

// Whole days since the local midnight starting the chore's last-done date; 999 when never done
// (or the date is no date).
std::int64_t daysSinceDone(const Chore& chore, dates::Millis now);
// 3 when due or overdue, 2 when 70 % of the way there, else 1; a period below 1 counts as 1.
int choreUrgency(std::int64_t days, double everyNDays);

// One line of the Repeats list.
struct RepeatItem {
  std::string key;  // "h:", "c:" or "r:" and the record's id
  std::string kind; // "habit", "chore" or "sched"
  std::string id;   // the record's id
  std::string name;
  std::string emoji;
  std::string meta;
  int urgency = 0;
};
// Habits, chores, then reminders with a recurrence, kept in that order within equal urgency and
// sorted from 3 down to 0. `filter` is "all", "habits", "chores" or "sched".
std::vector<RepeatItem> repeatItems(const AppState& state, dates::Millis now,
                                    std::string_view filter = "all");
// The kind badge of a line: its text and colour ("#RRGGBB").
struct KindBadge {
  const char* text;
  const char* colour;
};
KindBadge kindBadge(std::string_view kind);

// Reminders that repeat: a recurrence set and not "none".
std::size_t scheduledReminderCount(const AppState& state);

// The chore form, as typed.
struct ChoreForm {
  std::string name;
  std::string emoji = "🧹";
  std::string everyNDays = "7";
};
ChoreForm formOf(const Chore& chore);
// A name (trimmed) and a period of at least one day.
bool canSave(const ChoreForm& form);
void saveChoreForm(AppStore& store, const std::string& editId, const ChoreForm& form);

} // namespace tavelo
