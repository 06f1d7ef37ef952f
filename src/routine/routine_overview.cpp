/*
 * Computes summary counts and short lists from the reminder, goal and event collections.
 * Everything is read in place: the lists hold pointers into the collection passed in and are valid
 * only as long as it is.
 */
#include "routine_overview.h"

#include <algorithm>

namespace tavelo {

ReminderCounts reminderCounts(const Collection<Reminder>& reminders, std::string_view todayKey) {
  ReminderCounts c;
  for (const Reminder& r : reminders) {
    if (r.isCompleted)
      continue;
    // Reminders dated later, or with no date, fall into neither count.
    if (r.date == todayKey)
      ++c.dueToday;
    else if (overdueOn(r, todayKey))
      ++c.overdue;
  }
  return c;
}

bool overdueOn(const Reminder& reminder, std::string_view todayKey) {
  // An empty date would sort before any real key, hence the explicit test.
  return !reminder.isCompleted && !reminder.date.empty() && reminder.date < todayKey;
}

std::size_t activeGoalCount(const Collection<Goal>& goals) {
  return static_cast<std::size_t>(std::count_if(
      goals.begin(), goals.end(), [](const Goal& g) { return g.currentValue < g.targetValue; }));
}

std::vector<const Event*> upcomingEvents(const Collection<Event>& events, std::string_view todayKey,
                                         std::size_t most) {
  std::vector<const Event*> out;
  for (const Event& e : events)
    if (e.eventDate >= todayKey)
      out.push_back(&e);
  std::stable_sort(out.begin(), out.end(),
                   [](const Event* a, const Event* b) { return a->eventDate < b->eventDate; });
  // Cut after sorting, so the earliest events are the ones kept.
  if (out.size() > most)
    out.resize(most);
  return out;
}

std::vector<const Reminder*> upNext(const Collection<Reminder>& reminders, std::size_t most) {
  std::vector<const Reminder*> out;
  for (const Reminder& r : reminders) {
    // Tested before adding, so a limit of 0 gives an empty list.
    if (out.size() == most)
      break;
    if (!r.isCompleted)
      out.push_back(&r);
  }
  return out;
}

} // namespace tavelo
