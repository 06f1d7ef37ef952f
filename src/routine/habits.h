#pragma once

#include "core/dates.h"
#include "habit_records.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// The icons and colours the form offers, in its order; the defaults are "🎯" and the first colour.
inline constexpr std::array<std::string_view, 18> kHabitIcons{
    "🏃",    "🧘", "📚", "💧", "🥗", "😴", "💪",    "🎵", "✍️",
    "🧹", "🌿",    "🚴", "🏊", "🎯",    "💊", "🧠", "🙏", "🌅"};
inline constexpr std::array<std::string_view, 10> kHabitColors{
    "#06B6D4", "#8B5CF6", "#EF4444", "#F59E0B", "#10B981",
    "#EC4899", "#3B82F6", "#F97316", "#84CC16", "#14B8A6"};
inline constexpr std::array<std::string_view, 2> kHabitFrequencies{"daily", "weekly"};

// A streak is never counted beyond a year, however long the run of ticked days.
inline constexpr int kMaxHabitStreak = 365;
inline constexpr int kHabitStripDays = 21;

// The person a habit belongs to: its personId, or "self" when it has none.
std::string_view personOf(const Habit& habit);

// Store actions: each is one change and one write.

// Gives the record a new id, no completed days and createdAt, and puts it first.
Habit addHabit(AppStore& store, Habit habit);
// Edits a copy of the habit with that id.
void updateHabit(AppStore& store, const std::string& id, const std::function<void(Habit&)>& edit);
void deleteHabit(AppStore& store, const std::string& id);
// Unticks today's date key (every occurrence) when it is there, else ticks it; then counts the day
// as active either way.
void toggleHabitToday(AppStore& store, const std::string& id);

// Pure queries.

bool doneOn(const Habit& habit, std::string_view dateKey);

// The days a habit's streak and strip look at, newest first: element s is the UTC date key of the
// instant `s` local calendar days before `now`, at the same local time of day. So near local
// midnight east or west of UTC, neighbouring elements can repeat or skip a date key.
std::vector<std::string> recentDayKeys(dates::Millis now, int count = kMaxHabitStreak);

// The run of days ticked from `days[0]` (today) backwards, stopping at the first day not ticked
// and at the end of `days`: 0 when today is not ticked.
int habitStreak(const Habit& habit, const std::vector<std::string>& days);

// One square of the strip: the day key (the square's tooltip) and whether it was ticked.
struct StripDay {
  std::string key;
  bool done = false;
};
// The last 21 of `days`, oldest first, today last.
std::vector<StripDay> habitStrip(const Habit& habit, const std::vector<std::string>& days);

// The habits of `personFilter` ("all" or a person id), in collection order.
std::vector<const Habit*> habitsInScope(const AppState& state, std::string_view personFilter);

struct HabitProgress {
  int shown = 0;
  int done = 0;
  // 0 … 1; 0 when nothing is shown.
  double share() const { return shown ? static_cast<double>(done) / shown : 0.0; }
};
HabitProgress habitProgress(const std::vector<const Habit*>& shown, std::string_view todayKey);

// "🎉 All habits completed! Great job!" or "{n} habits remaining for today".
std::string progressLine(const HabitProgress& progress);
// "daily · 12 total completions"
std::string habitDetailLine(const Habit& habit);
// "🔥 5 day streak", or "" when the streak is 1 or less.
std::string streakBadge(int streak);

// What the new / edit habit dialog holds. A new form has these defaults.
struct HabitForm {
  std::string personId = "self";
  std::string name;
  std::string icon = "🎯";
  std::string color = "#06B6D4";
  std::string frequency = "daily";
};
// The form filled from a record (a record without a person shows "self").
HabitForm formOf(const Habit& habit);
bool canSave(const HabitForm& form);
// Saves the form as a new habit (empty editId) or over the one with that id, the name trimmed. An
// edit changes only what the form holds: the ticked days and createdAt stay. Does nothing when the
// form cannot be saved.
void saveHabitForm(AppStore& store, const std::string& editId, const HabitForm& form);

} // namespace tavelo
