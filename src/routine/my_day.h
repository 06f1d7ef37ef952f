#pragma once

#include "core/dates.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

struct AppState;
struct Habit;
struct Reminder;

// The seven daily quests, one a day in turn.
struct DailyQuest {
  const char* emoji;
  const char* label;
};
inline constexpr std::array<DailyQuest, 7> kDailyQuests{{
    {"💸", "Log one transaction today"},
    {"✅", "Tick one habit today"},
    {"📔", "Write one journal entry"},
    {"💊", "Take one medication"},
    {"😴", "Log last night’s sleep"},
    {"🧹", "Mark one chore done"},
    {"🔔", "Complete one reminder"},
}};

// Today's quest: the local day of the year (1 January is 1) modulo 7, so it changes at local
// midnight.
int questIndex(dates::Millis now);
// Whether the quest is done, judged on today's (UTC) date key.
bool questDone(const AppState& state, int index, std::string_view todayKey);

// The matrix's quadrants, in display order; a reminder without one (or with another value) is in
// the last.
struct Quadrant {
  const char* key;
  const char* title;
  const char* subtitle;
  const char* colour;
};
inline constexpr std::array<Quadrant, 4> kQuadrants{{
    {"both", "Do first", "Urgent + Important", "#EF4444"},
    {"important", "Schedule", "Important, not urgent", "#F59E0B"},
    {"urgent", "Delegate", "Urgent, not important", "#3B82F6"},
    {"neither", "Eliminate", "Neither", "#6B7280"},
}};
std::size_t quadrantIndex(const Reminder& reminder);
// A quadrant lists this many titles and counts the rest: years of open reminders would make a
// page of thousands of buttons.
inline constexpr std::size_t kMatrixTitles = 25;
// The open reminders (any date) of each quadrant, in collection order.
std::array<std::vector<const Reminder*>, 4> matrix(const AppState& state);

// Today's reminders, in collection order.
std::vector<const Reminder*> remindersOn(const AppState& state, std::string_view dateKey);
// The hour of a "HH:MM" time, or nullopt when the text has none.
std::optional<int> hourOf(std::string_view time);
inline constexpr int kFirstGridHour = 6;
inline constexpr int kLastGridHour = 23;

// The past seven days at a glance.
struct HabitRate {
  const Habit* habit = nullptr;
  int percent = 0;
};
struct WeeklyReview {
  std::vector<std::string> window; // the seven UTC date keys, oldest first
  double income = 0;
  double expense = 0;
  int transactions = 0;
  std::string topCategory; // "—" without expenses
  int sleepLogs = 0;
  std::optional<double> meanSleep;
  int dosesTaken = 0;
  int doses = 0;
  std::optional<int> medsPercent;
  std::vector<HabitRate> habits;
  std::optional<int> habitsPercent;
};
WeeklyReview weeklyReview(const AppState& state, dates::Millis now);

} // namespace tavelo
