#pragma once

#include "store/app_state.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The figures of the Routine overview. Dates are compared as text with today's date key.
namespace tavelo {

struct ReminderCounts {
  std::size_t dueToday = 0; // open and dated today
  std::size_t overdue = 0;  // open and dated before today
};
ReminderCounts reminderCounts(const Collection<Reminder>& reminders, std::string_view todayKey);

// An open reminder dated before today.
bool overdueOn(const Reminder& reminder, std::string_view todayKey);

// Goals still short of their target, whatever their completedAt says.
std::size_t activeGoalCount(const Collection<Goal>& goals);

// Events dated today or later, by date, at most `most`.
std::vector<const Event*> upcomingEvents(const Collection<Event>& events, std::string_view todayKey,
                                         std::size_t most = 5);

// The first `most` open reminders in collection order (newest first), whatever their dates.
std::vector<const Reminder*> upNext(const Collection<Reminder>& reminders, std::size_t most = 6);

} // namespace tavelo
