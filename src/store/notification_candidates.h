#pragma once

#include "app_state.h"
#include "core/dates.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tavelo {

// Something the desktop may be told about once its time has come. The key is unique per notice and
// is what makes a notice fire once per run.
struct NotificationCandidate {
  std::string key;
  dates::Millis due = 0;
  std::string title;
  std::string body;
  friend bool operator==(const NotificationCandidate&, const NotificationCandidate&) = default;
};

// Every notice the data holds at `now`, in the order they are considered: reminders, pending doses
// of today's logs (by UTC date) and of yesterday's whose local time falls on today (UTC), as
// evening doses west of UTC do, then vehicle renewals and documents 30, 7 or 1 whole days (counted
// to 09:00 local on the expiry date) before they expire. Records whose date or time is not real are
// skipped.
std::vector<NotificationCandidate> notificationCandidates(const AppState& state, dates::Millis now);

// The keys handled so far in this run of the application.
using FiredSet = std::set<std::string, std::less<>>;

// One check: shows each candidate that is due and not yet fired, and marks it fired, whether or not
// the desktop could show it.
void runNotificationCheck(const AppState& state, dates::Millis now, FiredSet& fired,
                          const std::function<void(const NotificationCandidate&)>& show);

} // namespace tavelo
