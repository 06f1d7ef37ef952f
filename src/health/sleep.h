#pragma once

#include "sleep_records.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

struct SleepQuality {
  int number;
  std::string_view label;  // "😊 Good"
  std::string_view word;   // "Good"
  std::string_view colour; // fixed, the same in both themes
};
inline constexpr std::array<SleepQuality, 5> kSleepQualities{{
    {1, "😴 Poor", "Poor", "#EF4444"},
    {2, "😕 Fair", "Fair", "#F59E0B"},
    {3, "😐 Okay", "Okay", "#3B82F6"},
    {4, "😊 Good", "Good", "#10B981"},
    {5, "🌟 Excellent", "Excellent", "#06B6D4"},
}};
// The rating of a quality number rounded to a whole number, halves up; none outside 1 … 5.
const SleepQuality* sleepQualityOf(double quality);

// How long a night was: 7 hours or more is good, from 5 up to 7 fair, below 5 poor.
enum class SleepBand { Good, Fair, Poor };
SleepBand sleepBandOf(double hours);

// The person an entry belongs to: its personId, or "self" when it has none.
std::string_view personOf(const SleepLog& log);

// Store actions: each is one change and one write.

// Gives the record a new id and createdAt and puts it first.
SleepLog addSleepLog(AppStore& store, SleepLog log);
void deleteSleepLog(AppStore& store, const std::string& id);

// Hours slept from bedtime to wake time ("HH:MM" each), one decimal, halves up. A wake time at or
// before the bedtime is on the next day, so equal times are a whole day. None when either is not
// a time of day.
std::optional<double> sleepDurationHours(std::string_view bedtime, std::string_view wakeTime);

// What the dialog holds, as typed.
struct SleepForm {
  std::string personId = "self";
  std::string date; // date key of the wake-up day
  std::string bedtime = "23:00";
  std::string wakeTime = "07:00";
  std::string quality = "3"; // "1" … "5"
  std::string note;
};
// A new form for `personId` on the day `todayKey`.
SleepForm newSleepForm(std::string personId, std::string todayKey);
// Saves the form as a new entry: the duration from the two times, the note trimmed. A time field
// left empty gives no duration: nothing is saved and the message to show is returned instead.
std::optional<std::string> saveSleepForm(AppStore& store, const SleepForm& form);
inline constexpr std::string_view kSleepTimesMissing = "Enter both the bedtime and the wake time.";

// The entries of `personFilter` ("all" or a person id) dated `startKey` or later, newest date
// first; entries of one date keep the collection's order.
std::vector<const SleepLog*> sleepPeriod(const AppState& state, std::string_view personFilter,
                                         std::string_view startKey);
// How many entries `personFilter` has, of every date.
std::size_t sleepLogCount(const AppState& state, std::string_view personFilter);

struct SleepAverages {
  std::size_t nights = 0;
  double duration = 0; // one decimal, halves up; 0 without entries
  double quality = 0;  // likewise
};
SleepAverages sleepAverages(const std::vector<const SleepLog*>& period);

// The chart's bars: of the period (newest first), the `most` latest entries, oldest first.
std::vector<const SleepLog*> sleepChartEntries(const std::vector<const SleepLog*>& period,
                                               std::size_t most = 14);
// A bar's height in pixels: 6 per hour, at least 4.
double sleepBarHeight(double hours);

} // namespace tavelo
