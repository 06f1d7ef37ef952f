#pragma once

#include "body_records.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// The person a log belongs to: its personId, or "self" when it has none.
std::string_view personOf(const BodyLog& log);

// Store actions: each is one change and one write. There is no update: a log is corrected by
// deleting it and logging again.

// Gives the record a new id and createdAt and puts it first.
BodyLog addBodyLog(AppStore& store, BodyLog log);
void deleteBodyLog(AppStore& store, const std::string& id);

// The person's current log: the one added last (first in the collection), whatever its date.
const BodyLog* currentBodyLog(const AppState& state, std::string_view personId);
// How many logs the person has, of every date.
std::size_t bodyLogCount(const AppState& state, std::string_view personId);

// The height a person's BMI uses: their heightCm when above 0; else, for "self" only, the
// profile's height when above 0; else none.
std::optional<double> heightFor(const AppState& state, std::string_view personId);
// Stores a height typed for the person, read as the settings page reads one: above 0 it is the
// person's heightCm (and, for "self", the profile's height); anything else clears it.
void storeHeight(AppStore& store, const std::string& personId, std::string_view typed);

struct BmiCategory {
  std::string_view label;
  std::string_view colour; // fixed, the same in both themes
};
// Body-mass index of a weight in kg and a height in cm.
double bmiOf(double weightKg, double heightCm);
// The category of an unrounded BMI: a value shown as "18.5" may still be underweight.
const BmiCategory& bmiCategoryOf(double bmi);
// A log's BMI with the height of its person; none without a weight or a height.
std::optional<double> bmiOfLog(const AppState& state, const BodyLog& log);

// The person's logs dated `startKey` or later, oldest date first; logs of one date keep the
// collection's order. The page lists them in reverse.
std::vector<const BodyLog*> bodyPeriod(const AppState& state, std::string_view personId,
                                       std::string_view startKey);

// One bar of the weight trend; heights in pixels of a chart 80 high.
struct TrendBar {
  const BodyLog* log = nullptr;
  double height = 0;
};
inline constexpr double kTrendChartHeight = 80;
// The period's logs that have a weight, oldest first: the lightest 20 px, the heaviest 80, those
// between in proportion; all 40 when the weights are equal. Never below 4.
std::vector<TrendBar> weightTrend(const std::vector<const BodyLog*>& period);

// What the dialog holds, as typed.
struct BodyForm {
  std::string personId = "self";
  std::string date;
  std::string weight;  // "" for none
  std::string bodyFat; // "" for none
  std::string note;
};
BodyForm newBodyForm(std::string personId, std::string todayKey);
// The button is enabled once either number field holds something.
bool canSave(const BodyForm& form);
// Saves the form as a new log when its weight or body fat is a number other than 0; empty fields
// are stored as null, the note trimmed. False (and nothing stored) otherwise.
bool saveBodyForm(AppStore& store, const BodyForm& form);

} // namespace tavelo
