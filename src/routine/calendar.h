#pragma once

#include "core/dates.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

struct AppState;

// One dated thing the calendar shows, gathered from the records of several features.
struct CalendarItem {
  std::string icon;
  std::string colour; // "#RRGGBB"
  std::string label;
  std::string module; // "Reminders", "Meds", …
};

// The items of every day from `firstKey` to `lastKey` (date keys, inclusive), by day; within a
// day in the order of their sources: reminders, doses, subscriptions, events, vehicles,
// insurance, trips.
std::map<std::string, std::vector<CalendarItem>>
calendarItems(const AppState& state, std::string_view firstKey, std::string_view lastKey);

// At most this many items show in a day's cell; the rest are counted as "+{n} more".
inline constexpr std::size_t kCalendarCellItems = 4;

} // namespace tavelo
