/*
 * Works out what the day page shows from the state alone: the quest of the day, the reminder
 * matrix, the reminders of a date and a seven-day review. Nothing here writes to the store. The
 * quest is chosen by local date, while its completion and the review window go by date keys, which
 * the records must match exactly as text. Results that hold pointers refer to records in the state
 * and must not outlive them.
 */
#include "my_day.h"

#include "store/app_state.h"

#include <algorithm>
#include <cmath>

namespace tavelo {

int questIndex(dates::Millis now) {
  const int year = dates::localDate(now).year;
  // Counting from 31 December makes 1 January day 1: at 10:00 that day, 1 day and 10 hours have
  // passed, which floors to 1. On 7 January the count is 7 and the index returns to 0.
  const std::string lastDay = dates::formatDateKey({year - 1, 12, 31});
  const dates::Millis start = dates::localMidnight(lastDay).value_or(now);
  const std::int64_t d = dates::floorDays(now - start);
  // The remainder of a negative number is negative in C++, so 7 is added and the remainder taken
  // again: -1 becomes 6.
  return static_cast<int>(((d % 7) + 7) % 7);
}

bool questDone(const AppState& s, int index, std::string_view today) {
  // The case numbers follow the order of kDailyQuests, so reordering that table means reordering
  // these cases.
  switch (index) {
  case 0:
    return std::any_of(s.transactions.begin(), s.transactions.end(),
                       [&](const Transaction& t) { return t.date == today; });
  case 1:
    return std::any_of(s.habits.begin(), s.habits.end(), [&](const Habit& h) {
      return std::find(h.completedDates.begin(), h.completedDates.end(), today) !=
             h.completedDates.end();
    });
  case 2:
    return std::any_of(s.journalEntries.begin(), s.journalEntries.end(),
                       [&](const JournalEntry& j) { return j.date == today; });
  case 3:
    return std::any_of(
        s.medicationLogs.begin(), s.medicationLogs.end(),
        [&](const MedicationLog& l) { return l.date == today && l.status == "taken"; });
  case 4:
    return std::any_of(s.sleepLogs.begin(), s.sleepLogs.end(),
                       [&](const SleepLog& l) { return l.date == today; });
  case 5:
    return std::any_of(s.chores.begin(), s.chores.end(),
                       [&](const Chore& c) { return c.lastDoneDate == today; });
  case 6:
    // The date is the reminder's own, so completing one dated another day does not fulfil the
    // quest.
    return std::any_of(s.reminders.begin(), s.reminders.end(),
                       [&](const Reminder& r) { return r.isCompleted && r.date == today; });
  default:
    return false;
  }
}

std::size_t quadrantIndex(const Reminder& r) {
  // An index found here is also a position in the array that matrix returns, so the two must keep
  // the same size and order.
  for (std::size_t i = 0; i < kQuadrants.size(); ++i)
    if (r.quadrant && *r.quadrant == kQuadrants[i].key)
      return i;
  return kQuadrants.size() - 1;
}

std::array<std::vector<const Reminder*>, 4> matrix(const AppState& state) {
  std::array<std::vector<const Reminder*>, 4> out;
  for (const Reminder& r : state.reminders)
    if (!r.isCompleted)
      out[quadrantIndex(r)].push_back(&r);
  return out;
}

// Completed reminders are included, unlike in matrix.
std::vector<const Reminder*> remindersOn(const AppState& state, std::string_view dateKey) {
  std::vector<const Reminder*> out;
  for (const Reminder& r : state.reminders)
    if (r.date == dateKey)
      out.push_back(&r);
  return out;
}

std::optional<int> hourOf(std::string_view time) {
  const auto colon = time.find(':');
  // Without the test for 0, ":30" would skip the digit loop and come back as hour 0.
  if (colon == 0 || colon == std::string_view::npos)
    return std::nullopt;
  int hour = 0;
  for (char ch : time.substr(0, colon)) {
    if (ch < '0' || ch > '9')
      return std::nullopt;
    hour = hour * 10 + (ch - '0');
    // Stops long digit runs before they overflow. "09:30" gives 9, but "24:00" gives 24, so a
    // caller has to check the range of the day itself.
    if (hour > 99)
      return std::nullopt;
  }
  return hour;
}

WeeklyReview weeklyReview(const AppState& state, dates::Millis now) {
  WeeklyReview review;
  // Steps back by fixed lengths of time rather than local calendar days, so a change of local
  // clock time cannot repeat or skip a UTC key.
  for (int k = 6; k >= 0; --k)
    review.window.push_back(dates::utcDateKey(now - k * dates::kDayMs));
  auto inWindow = [&](std::string_view key) {
    return std::find(review.window.begin(), review.window.end(), key) != review.window.end();
  };

  std::vector<std::pair<std::string, double>> categories; // in order of first appearance
  for (const Transaction& t : state.transactions) {
    if (!inWindow(t.date))
      continue;
    ++review.transactions;
    // A transaction of another type is counted above but enters neither sum.
    if (t.type == "income") {
      review.income += t.amount;
    } else if (t.type == "expense") {
      review.expense += t.amount;
      auto it = std::find_if(categories.begin(), categories.end(),
                             [&](const auto& c) { return c.first == t.category; });
      if (it == categories.end())
        categories.emplace_back(t.category, t.amount);
      else
        it->second += t.amount;
    }
  }
  review.topCategory = "—";
  double top = 0;
  for (const auto& [category, sum] : categories)
    if (review.topCategory == "—" || sum > top) {
      review.topCategory = category;
      top = sum;
    }

  double hours = 0;
  for (const SleepLog& l : state.sleepLogs)
    if (inWindow(l.date)) {
      ++review.sleepLogs;
      hours += l.durationHours;
    }
  if (review.sleepLogs > 0)
    review.meanSleep = hours / review.sleepLogs;

  for (const MedicationLog& l : state.medicationLogs)
    if (inWindow(l.date)) {
      ++review.doses;
      if (l.status == "taken")
        ++review.dosesTaken;
    }
  // Left empty without any doses, which differs from 0 percent; 2 taken of 3 gives 67.
  if (review.doses > 0)
    review.medsPercent = static_cast<int>(std::round(100.0 * review.dosesTaken / review.doses));

  double sum = 0;
  for (const Habit& h : state.habits) {
    const auto ticked = std::count_if(h.completedDates.begin(), h.completedDates.end(),
                                      [&](const std::string& d) { return inWindow(d); });
    const int rate = static_cast<int>(std::round(static_cast<double>(ticked) / 7 * 100));
    review.habits.push_back({&h, rate});
    sum += rate;
  }
  // The mean is taken over the rounded rates: 5 and 1 days of 7 give 71 and 14, whose mean of 42.5
  // rounds to 43.
  if (!review.habits.empty())
    review.habitsPercent = static_cast<int>(std::round(sum / review.habits.size()));
  return review;
}

} // namespace tavelo
