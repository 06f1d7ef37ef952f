/*
 * Stores nights of sleep and prepares them for lists, averages and a bar chart. saveSleepForm
 * works out the duration from two clock times, settles the quality and hands the finished log to
 * addSleepLog. On the reading side sleepPeriod picks and orders the logs, and sleepAverages and
 * sleepChartEntries take such a list as input. These lists hold pointers into the state, so they
 * are valid only as long as the logs they point to.
 */
#include "sleep.h"

#include "core/dates.h"
#include "core/text.h"
#include "log_period.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavelo {

namespace {

bool inScope(const SleepLog& log, std::string_view personFilter) {
  return personFilter == "all" || personOf(log) == personFilter;
}

std::optional<int> minutesOfDay(std::string_view hhmm) {
  // The check must come first, since the digits are then read from fixed positions. "07:35" gives
  // 0 + 420 + 30 + 5 = 455.
  if (!dates::isTimeOfDay(hhmm))
    return std::nullopt;
  return (hhmm[0] - '0') * 600 + (hhmm[1] - '0') * 60 + (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
}

} // namespace

const SleepQuality* sleepQualityOf(double quality) {
  if (!std::isfinite(quality))
    return nullptr;
  // Rounds to the nearest whole number, halves up: 3.5 looks for step 4 and 3.4 for step 3. A
  // number without an entry in the table gives null.
  const double whole = std::floor(quality + 0.5);
  for (const SleepQuality& q : kSleepQualities)
    if (q.number == whole)
      return &q;
  return nullptr;
}

SleepBand sleepBandOf(double hours) {
  // The lower bounds are inclusive: 7 is Good, 6.9 and 5 are Fair, 4.9 is Poor.
  if (hours >= 7)
    return SleepBand::Good;
  return hours >= 5 ? SleepBand::Fair : SleepBand::Poor;
}

std::string_view personOf(const SleepLog& log) {
  return log.personId.empty() ? std::string_view(kSelfPersonId) : std::string_view(log.personId);
}

SleepLog addSleepLog(AppStore& store, SleepLog log) {
  log.id = store.newId();
  log.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.sleepLogs = s.sleepLogs.prepended(log); });
  return log;
}

void deleteSleepLog(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.sleepLogs = s.sleepLogs.removedById(id); });
}

std::optional<double> sleepDurationHours(std::string_view bedtime, std::string_view wakeTime) {
  const auto bed = minutesOfDay(bedtime);
  const auto wake = minutesOfDay(wakeTime);
  if (!bed || !wake)
    return std::nullopt;
  // From 23:00 to 06:30 this is 390 - 1380 = -990; adding a day gives 450 minutes, which is 7.5
  // hours.
  int minutes = *wake - *bed;
  if (minutes <= 0)
    minutes += 24 * 60; // the night crosses midnight; equal times are a whole day
  // Tenths of an hour are 6 minutes; whole minutes make every half exact.
  return std::floor(minutes / 6.0 + 0.5) / 10;
}

SleepForm newSleepForm(std::string personId, std::string todayKey) {
  SleepForm form;
  form.personId = std::move(personId);
  form.date = std::move(todayKey);
  return form;
}

// The result is an error text, so nullopt means the log was saved. The times are checked before
// anything is built, and a failure leaves the store unchanged.
std::optional<std::string> saveSleepForm(AppStore& store, const SleepForm& form) {
  const std::optional<double> hours = sleepDurationHours(form.bedtime, form.wakeTime);
  if (!hours)
    return std::string(kSleepTimesMissing);
  SleepLog log;
  log.personId = form.personId;
  log.date = form.date;
  log.bedtime = form.bedtime;
  log.wakeTime = form.wakeTime;
  log.durationHours = *hours;
  // atof gives 0 for text that is not a number; when the value matches no quality step, the log
  // gets 3.
  const SleepQuality* quality = sleepQualityOf(std::atof(form.quality.c_str()));
  log.quality = quality ? quality->number : 3;
  log.note = text::trimmed(form.note);
  addSleepLog(store, std::move(log));
  return std::nullopt;
}

std::vector<const SleepLog*> sleepPeriod(const AppState& state, std::string_view personFilter,
                                         std::string_view startKey) {
  std::vector<const SleepLog*> out;
  for (const SleepLog& l : state.sleepLogs)
    if (inScope(l, personFilter) && l.date >= startKey)
      out.push_back(&l);
  // Date keys compare as text, newest first; logs of the same date keep their collection order.
  std::stable_sort(out.begin(), out.end(),
                   [](const SleepLog* a, const SleepLog* b) { return a->date > b->date; });
  return out;
}

std::size_t sleepLogCount(const AppState& state, std::string_view personFilter) {
  if (personFilter == "all")
    return state.sleepLogs.size();
  return static_cast<std::size_t>(
      std::count_if(state.sleepLogs.begin(), state.sleepLogs.end(),
                    [&](const SleepLog& l) { return personOf(l) == personFilter; }));
}

SleepAverages sleepAverages(const std::vector<const SleepLog*>& period) {
  SleepAverages a;
  a.nights = period.size();
  // Returning here avoids dividing zero by zero, which would make both averages NaN.
  if (period.empty())
    return a;
  double hours = 0;
  double quality = 0;
  for (const SleepLog* l : period) {
    hours += l->durationHours;
    quality += l->quality;
  }
  const double n = static_cast<double>(period.size());
  // Nights of 6.2 and 7.3 hours average 6.75, shown as 6.8.
  a.duration = roundHalfUp(hours / n, 1);
  a.quality = roundHalfUp(quality / n, 1);
  return a;
}

std::vector<const SleepLog*> sleepChartEntries(const std::vector<const SleepLog*>& period,
                                               std::size_t most) {
  // Sorting a copy leaves the caller's list newest first.
  std::vector<const SleepLog*> ascending = period;
  // The period runs newest date first with ties in collection order; keep that order for ties.
  std::stable_sort(ascending.begin(), ascending.end(),
                   [](const SleepLog* a, const SleepLog* b) { return a->date < b->date; });
  // The oldest entries are at the front now, so the cut keeps the latest ones: of 10 entries with
  // `most` 7, the first three go.
  if (ascending.size() > most)
    ascending.erase(ascending.begin(), ascending.end() - static_cast<std::ptrdiff_t>(most));
  return ascending;
}

double sleepBarHeight(double hours) {
  // Ten hours make a height of 60 and 8 hours 48. Half an hour would be 3 and is raised to 4, so a
  // very short night still has a visible bar; nothing caps longer ones.
  return std::max(4.0, hours / 10 * 60);
}

} // namespace tavelo
