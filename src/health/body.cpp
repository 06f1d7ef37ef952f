/*
 * Keeps the body log: typed weights and body fat become records, and the records are read back per
 * person as a current log, a BMI and a weight trend. saveBodyForm parses the form and passes a log
 * to addBodyLog, which puts it first; currentBodyLog depends on that order. For the chart,
 * bodyPeriod picks and sorts the logs and weightTrend scales them. Results that are pointers refer
 * to records inside the given AppState and are valid only while it lives.
 */
#include "body.h"

#include "core/text.h"
#include "settings/settings.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tavelo {

namespace {

// Compares through personOf, so a log without a personId matches "self".
bool isPerson(const BodyLog& log, std::string_view personId) {
  return personOf(log) == personId;
}

// A number field as the dialog reads it; a zero or a text that is no number is no value.
std::optional<double> readMeasure(std::string_view typed) {
  const std::string t = text::trimmed(typed);
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Zero counts as not measured, so a typed "0" is stored as null and never reaches the BMI or the
  // trend.
  if (ec != std::errc() || !std::isfinite(value) || value == 0)
    return std::nullopt;
  return value;
}

// bmiCategoryOf picks by index, so the order must stay from lowest to highest.
constexpr std::array<BmiCategory, 4> kBmiCategories{{
    {"Underweight", "#3B82F6"},
    {"Normal", "#10B981"},
    {"Overweight", "#F59E0B"},
    {"Obese", "#EF4444"},
}};

} // namespace

std::string_view personOf(const BodyLog& log) {
  // The view can point into the log itself, so the log must outlive it.
  return log.personId.empty() ? std::string_view(kSelfPersonId) : std::string_view(log.personId);
}

BodyLog addBodyLog(AppStore& store, BodyLog log) {
  log.id = store.newId();
  log.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.bodyLogs = s.bodyLogs.prepended(log); });
  return log;
}

void deleteBodyLog(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.bodyLogs = s.bodyLogs.removedById(id); });
}

const BodyLog* currentBodyLog(const AppState& state, std::string_view personId) {
  for (const BodyLog& l : state.bodyLogs)
    if (isPerson(l, personId))
      return &l;
  return nullptr;
}

std::size_t bodyLogCount(const AppState& state, std::string_view personId) {
  return static_cast<std::size_t>(
      std::count_if(state.bodyLogs.begin(), state.bodyLogs.end(),
                    [&](const BodyLog& l) { return isPerson(l, personId); }));
}

std::optional<double> heightFor(const AppState& state, std::string_view personId) {
  // A stored height of 0 or below would divide by nothing: it counts as none.
  if (const Person* p = state.people.findById(personId); p && p->heightCm && *p->heightCm > 0)
    return p->heightCm;
  // Reached by "self" also when their person record exists but has no usable height.
  if (personId == kSelfPersonId && state.profile->height && *state.profile->height > 0)
    return state.profile->height;
  return std::nullopt;
}

void storeHeight(AppStore& store, const std::string& personId, std::string_view typed) {
  const std::optional<double> height = heightOf(typed);
  // For "self" both places are written, also when clearing: heightFor would otherwise fall back to
  // the old profile height.
  updatePerson(store, personId, [&](Person& p) { p.heightCm = height; });
  if (personId == kSelfPersonId)
    updateProfile(store, [&](Profile& p) { p.height = height; });
}

double bmiOf(double weightKg, double heightCm) {
  // BMI uses metres: 70 kg at 175 cm is 70 / (1.75 * 1.75), about 22.9. The height must not be 0,
  // which heightFor ensures for bmiOfLog.
  const double metres = heightCm / 100;
  return weightKg / (metres * metres);
}

const BmiCategory& bmiCategoryOf(double bmi) {
  // Each limit belongs to the category above it: exactly 25 is "Overweight".
  if (bmi < 18.5)
    return kBmiCategories[0];
  if (bmi < 25)
    return kBmiCategories[1];
  if (bmi < 30)
    return kBmiCategories[2];
  return kBmiCategories[3];
}

std::optional<double> bmiOfLog(const AppState& state, const BodyLog& log) {
  if (!log.weight)
    return std::nullopt;
  // The height is the one stored now, so changing it changes the BMI of old logs too.
  const std::optional<double> height = heightFor(state, personOf(log));
  if (!height)
    return std::nullopt;
  return bmiOf(*log.weight, *height);
}

std::vector<const BodyLog*> bodyPeriod(const AppState& state, std::string_view personId,
                                       std::string_view startKey) {
  std::vector<const BodyLog*> out;
  for (const BodyLog& l : state.bodyLogs)
    if (isPerson(l, personId) && l.date >= startKey)
      out.push_back(&l);
  std::stable_sort(out.begin(), out.end(),
                   [](const BodyLog* a, const BodyLog* b) { return a->date < b->date; });
  return out;
}

std::vector<TrendBar> weightTrend(const std::vector<const BodyLog*>& period) {
  std::vector<TrendBar> bars;
  // Logs with body fat only are dropped here, which makes reading the weight below valid for every
  // bar.
  for (const BodyLog* l : period)
    if (l->weight)
      bars.push_back({l, 0});
  if (bars.empty())
    return bars;
  const auto [low, high] = std::minmax_element(
      bars.begin(), bars.end(), [](auto& a, auto& b) { return *a.log->weight < *b.log->weight; });
  const double min = *low->log->weight;
  const double max = *high->log->weight;
  for (TrendBar& b : bars) {
    // Weights of 60, 65 and 70 give 20, 50 and 80 pixels. A single bar or equal weights take the
    // fixed 40, as the range would be 0 and the division undefined.
    const double h = max > min ? (*b.log->weight - min) / (max - min) * 60 + 20 : 40;
    b.height = std::max(4.0, h);
  }
  return bars;
}

BodyForm newBodyForm(std::string personId, std::string todayKey) {
  BodyForm form;
  form.personId = std::move(personId);
  form.date = std::move(todayKey);
  return form;
}

bool canSave(const BodyForm& form) {
  // Looks at the raw text only, so "abc" or "0" enables the button and is then turned down by
  // saveBodyForm.
  return !form.weight.empty() || !form.bodyFat.empty();
}

bool saveBodyForm(AppStore& store, const BodyForm& form) {
  BodyLog log;
  log.weight = readMeasure(form.weight);
  log.bodyFat = readMeasure(form.bodyFat);
  // One readable value is enough. The test comes before the store is touched, so a refused form
  // leaves no trace.
  if (!log.weight && !log.bodyFat)
    return false;
  log.personId = form.personId;
  log.date = form.date;
  log.note = text::trimmed(form.note);
  addBodyLog(store, std::move(log));
  return true;
}

} // namespace tavelo
