#pragma once

#include "core/dates.h"
#include "store/app_state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The figures of the Health overview and of the Body and Care hubs, over every person.
namespace tavelo {

struct DoseTally {
  std::size_t taken = 0;
  std::size_t all = 0;
  std::size_t pending = 0;
};
// Today's dose logs (by `todayKey`) by status.
DoseTally doseTally(const Collection<MedicationLog>& logs, std::string_view todayKey);

// The latest log: the greatest date; of logs of that date, the one added last (the first in the
// collection, where new logs go). nullptr without logs.
const SleepLog* latestSleepLog(const Collection<SleepLog>& logs);
const BodyLog* latestBodyLog(const Collection<BodyLog>& logs);
// The first sleep log in collection order dated `todayKey`.
const SleepLog* todaySleepLog(const Collection<SleepLog>& logs, std::string_view todayKey);

// The mean duration of the sleep logs whose date, as UTC midnight, is at most seven days before
// `now` (today and the six days before it, or later), one decimal; nullopt without any.
std::optional<double> weekSleepAverage(const Collection<SleepLog>& logs, dates::Millis now);

// The active medications in collection order, at most `most`.
std::vector<const Medication*> activeMedications(const Collection<Medication>& medications,
                                                 std::size_t most = SIZE_MAX);
std::size_t activeMedicationCount(const Collection<Medication>& medications);

// Vaccinations still "upcoming" whose scheduled date, as UTC midnight, is at most a day before
// `now` (today or later), by scheduled date, at most `most`.
std::vector<const BabyVaccine*> upcomingVaccines(const Collection<BabyVaccine>& vaccines,
                                                 dates::Millis now, std::size_t most = 5);

// The scheduled times joined by ", ".
std::string scheduledTimesText(const Medication& medication);

// "1 dose", "2 doses".
std::string doseCount(std::size_t n);

} // namespace tavelo
