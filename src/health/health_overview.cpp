/*
 * Computes summary figures from health records: dose counts, latest and average sleep, active
 * medications and coming vaccinations. The functions only read, and the pointers they return lead
 * into the collections passed in, so those must outlive the results. Dates are compared as text
 * where only their order matters, and as UTC midnights where a window is measured from the current
 * time.
 */
#include "health_overview.h"

#include "health/sleep.h"

#include <algorithm>

namespace tavelo {

namespace {

// Greatest date wins; of equal dates the earlier in the collection (added later) is kept.
template <class Log> const Log* latestOf(const Collection<Log>& logs) {
  const Log* best = nullptr;
  // The null test lets the first log win whatever its date holds, so a collection that is not
  // empty gives a result.
  for (const Log& log : logs)
    if (!best || log.date > best->date)
      best = &log;
  return best;
}

} // namespace

DoseTally doseTally(const Collection<MedicationLog>& logs, std::string_view todayKey) {
  DoseTally t;
  for (const MedicationLog& log : logs) {
    if (log.date != todayKey)
      continue;
    ++t.all;
    // A log with some other status counts in `all` alone, so taken and pending need not add up to
    // it.
    if (log.status == "taken")
      ++t.taken;
    else if (log.status == "pending")
      ++t.pending;
  }
  return t;
}

const SleepLog* latestSleepLog(const Collection<SleepLog>& logs) {
  return latestOf(logs);
}

const BodyLog* latestBodyLog(const Collection<BodyLog>& logs) {
  return latestOf(logs);
}

const SleepLog* todaySleepLog(const Collection<SleepLog>& logs, std::string_view todayKey) {
  for (const SleepLog& log : logs)
    if (log.date == todayKey)
      return &log;
  return nullptr;
}

std::optional<double> weekSleepAverage(const Collection<SleepLog>& logs, dates::Millis now) {
  std::vector<const SleepLog*> week;
  for (const SleepLog& log : logs) {
    const auto at = dates::utcMidnight(log.date);
    // With `now` at noon on the 10th the limit is noon on the 3rd: the log of the 3rd, at
    // midnight, falls out and the 4th is the oldest day counted. A log whose date gives no
    // midnight is skipped.
    if (at && *at >= now - 7 * dates::kDayMs)
      week.push_back(&log);
  }
  if (week.empty())
    return std::nullopt;
  return sleepAverages(week).duration;
}

std::vector<const Medication*> activeMedications(const Collection<Medication>& medications,
                                                 std::size_t most) {
  std::vector<const Medication*> out;
  for (const Medication& m : medications) {
    if (out.size() == most)
      break;
    if (m.isActive)
      out.push_back(&m);
  }
  return out;
}

std::size_t activeMedicationCount(const Collection<Medication>& medications) {
  return static_cast<std::size_t>(std::count_if(medications.begin(), medications.end(),
                                                [](const Medication& m) { return m.isActive; }));
}

std::vector<const BabyVaccine*> upcomingVaccines(const Collection<BabyVaccine>& vaccines,
                                                 dates::Millis now, std::size_t most) {
  std::vector<const BabyVaccine*> out;
  for (const BabyVaccine& v : vaccines) {
    if (v.status != "upcoming")
      continue;
    const auto at = dates::utcMidnight(v.scheduledDate);
    // The day of slack keeps a vaccination due today: at 15:00 UTC its midnight is 15 hours back,
    // while yesterday's is 39 hours back and drops out.
    if (at && *at >= now - dates::kDayMs)
      out.push_back(&v);
  }
  std::stable_sort(out.begin(), out.end(), [](const BabyVaccine* a, const BabyVaccine* b) {
    return a->scheduledDate < b->scheduledDate;
  });
  // The cut must follow the sort, or near dates late in the collection could be lost.
  if (out.size() > most)
    out.resize(most);
  return out;
}

std::string scheduledTimesText(const Medication& medication) {
  std::string out;
  for (const std::string& t : medication.scheduledTimes)
    out += (out.empty() ? "" : ", ") + t;
  return out;
}

std::string doseCount(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " dose" : " doses");
}

} // namespace tavelo
