/*
 * Keeps the food and exercise diary, the meal planner and the saved foods, and works out the
 * figures and lists shown from them. Forms hold text as typed; the save functions turn it into
 * records and hand them to the store actions, which replace a collection in the state. The reading
 * functions leave the state alone, and some return pointers into it, usable only while its records
 * live. Ranges and sorting compare date keys as text, so they rely on keys that sort in day order.
 */
#include "diet.h"

#include "core/text.h"
#include "health/log_period.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace tavelo {

std::optional<double> leadingNumber(std::string_view typed) {
  std::string t = text::trimmed(typed);
  // from_chars takes a minus sign but no plus, so one leading plus is dropped first.
  if (!t.empty() && t.front() == '+')
    t.erase(0, 1);
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // from_chars also reads "inf" and "nan", which the finite check turns away; a number too large
  // for a double comes back as an error.
  if (ec != std::errc() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string firstPersonId(const AppState& state) {
  return state.people.empty() ? std::string(kSelfPersonId) : state.people[0].id;
}

DietMeal addDietMeal(AppStore& store, DietMeal meal) {
  meal.id = store.newId();
  meal.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.dietMeals = s.dietMeals.prepended(meal); });
  return meal;
}

void deleteDietMeal(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.dietMeals = s.dietMeals.removedById(id); });
}

DietExercise addDietExercise(AppStore& store, DietExercise exercise) {
  exercise.id = store.newId();
  exercise.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.dietExercises = s.dietExercises.prepended(exercise); });
  return exercise;
}

void deleteDietExercise(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.dietExercises = s.dietExercises.removedById(id); });
}

MealPlan addMealPlan(AppStore& store, MealPlan plan) {
  plan.id = store.newId();
  plan.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.mealPlans = s.mealPlans.prepended(plan); });
  return plan;
}

void updateMealPlan(AppStore& store, const std::string& id,
                    const std::function<void(MealPlan&)>& edit) {
  updateState(store, [&](AppState& s) { s.mealPlans = s.mealPlans.updatedById(id, edit); });
}

void deleteMealPlan(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.mealPlans = s.mealPlans.removedById(id); });
}

CustomFood addCustomFood(AppStore& store, CustomFood food) {
  food.id = store.newId();
  food.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.customFoods = s.customFoods.prepended(food); });
  return food;
}

void deleteCustomFood(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.customFoods = s.customFoods.removedById(id); });
}

void copyMealWeek(AppStore& store, const std::string& sourceKey, const std::string& targetKey,
                  const std::string& personId) {
  const std::optional<std::int64_t> offset = dates::daysBetween(sourceKey, targetKey);
  // The end key is exclusive. Either key being no usable date leaves the offset or this key empty,
  // and nothing is copied.
  const std::string endKey = dates::addDays(sourceKey, 7);
  if (!offset || endKey.empty())
    return;
  // Read once, so the copies of one run share the same createdAt.
  const std::string now = store.nowTimestamp();
  Collection<MealPlan>::List copies;
  for (const MealPlan& p : store.state().mealPlans) {
    if (p.personId != personId || p.date < sourceKey || p.date >= endKey)
      continue;
    // The shift is in whole days: from a week starting on the 4th to one starting on the 11th the
    // offset is 7, and a plan of the 6th lands on the 13th.
    std::string date = dates::addDays(p.date, static_cast<int>(*offset));
    if (date.empty())
      continue; // a text that sorts inside the week but is no date
    MealPlan copy = p;
    copy.id = store.newId();
    copy.date = std::move(date);
    copy.createdAt = now;
    copies.push_back(std::make_shared<const Node<MealPlan>>(std::move(copy)));
  }
  if (copies.empty())
    return;
  // Copies are gathered first and added at once, so the collection isn't replaced while the loop
  // walks it. As they go in front, a target slot that already had a plan keeps showing that one,
  // since plannedMeal takes the last match.
  updateState(store, [&](AppState& s) { s.mealPlans = s.mealPlans.prependedNodes(copies); });
}

// Unlike copyMealWeek's range this one includes its last day, so a week runs from its first key to
// the key six days later. Without a person, everybody's plans in the range go.
void clearMealRange(AppStore& store, const std::string& firstKey, const std::string& lastKey,
                    const std::optional<std::string>& personId) {
  updateState(store, [&](AppState& s) {
    s.mealPlans = s.mealPlans.removedIf([&](const MealPlan& p) {
      return p.date >= firstKey && p.date <= lastKey && (!personId || p.personId == *personId);
    });
  });
}

// --- Forms ---------------------------------------------------------------------------------------

MealForm newMealForm(std::string mealType, std::string dateKey) {
  MealForm form;
  form.mealType = std::move(mealType);
  form.date = std::move(dateKey);
  return form;
}

bool canSave(const MealForm& form) {
  return !form.name.empty();
}

// Replaces only the name, calories and macros; meal type, date, cost and the saveAsFood tick stay
// as the user set them. Numbers become text again because saveMealForm reads them from the form.
MealForm withFood(MealForm form, const CustomFood& food) {
  form.name = food.name;
  form.calories = json::numberText(food.calories);
  form.protein = json::numberText(food.protein);
  form.carbs = json::numberText(food.carbs);
  form.fat = json::numberText(food.fat);
  return form;
}

void saveMealForm(AppStore& store, const MealForm& form) {
  if (!canSave(form))
    return;
  DietMeal meal;
  meal.date = form.date;
  meal.mealType = form.mealType;
  meal.name = form.name;
  meal.calories = text::numberOrZero(form.calories);
  meal.protein = text::numberOrZero(form.protein);
  meal.carbs = text::numberOrZero(form.carbs);
  meal.fat = text::numberOrZero(form.fat);
  meal.cost = text::numberOrZero(form.cost);
  meal.personId = firstPersonId(store.state());
  addDietMeal(store, meal);
  const std::string foodName = text::trimmed(form.name);
  // canSave checks the name untrimmed, so a name of spaces still logs a meal but saves no food.
  // The food is a second store change after the meal, and takes the numbers already read for it.
  if (form.saveAsFood && !foodName.empty()) {
    CustomFood food;
    food.name = foodName;
    food.calories = meal.calories;
    food.protein = meal.protein;
    food.carbs = meal.carbs;
    food.fat = meal.fat;
    addCustomFood(store, std::move(food));
  }
}

ExerciseForm newExerciseForm(std::string dateKey) {
  ExerciseForm form;
  form.date = std::move(dateKey);
  return form;
}

bool canSave(const ExerciseForm& form) {
  return !form.name.empty();
}

void saveExerciseForm(AppStore& store, const ExerciseForm& form) {
  if (!canSave(form))
    return;
  DietExercise e;
  e.date = form.date;
  e.name = form.name;
  e.type = form.type;
  e.durationMinutes = text::numberOrZero(form.duration);
  e.caloriesBurned = text::numberOrZero(form.calories);
  e.personId = firstPersonId(store.state());
  e.notes = form.notes;
  addDietExercise(store, std::move(e));
}

// No plan gives a blank form. Calories of none become empty text rather than "0", so saving
// unchanged keeps them none.
PlanForm planFormOf(const MealPlan* plan) {
  if (!plan)
    return {};
  return PlanForm{plan->name, plan->calories ? json::numberText(*plan->calories) : std::string(),
                  plan->notes};
}

void savePlanForm(AppStore& store, const SlotPlace& place, const PlanForm& form) {
  const std::string name = text::trimmed(form.name);
  // Clearing the name is how a plan is deleted from the dialog; on a slot with nothing planned it
  // does nothing.
  if (name.empty()) {
    if (!place.planId.empty())
      deleteMealPlan(store, place.planId);
    return;
  }
  // Shared by update and add, so both write the same fields. An updated plan keeps its id,
  // createdAt and extra, which aren't touched here.
  auto fill = [&](MealPlan& p) {
    p.date = place.date;
    p.mealType = place.mealType;
    p.name = name;
    p.calories = text::trimmed(form.calories).empty() ? std::nullopt : leadingNumber(form.calories);
    p.notes = text::trimmed(form.notes);
    p.personId = place.personId;
  };
  if (!place.planId.empty()) {
    updateMealPlan(store, place.planId, fill);
  } else {
    MealPlan p;
    fill(p);
    addMealPlan(store, std::move(p));
  }
}

// --- What the page shows
// ---------------------------------------------------------------------------

int intakePercent(double eaten) {
  // Rounding comes before the cap: 1995 eaten is 99.75 percent and already gives 100, which
  // intakeRingFull counts as full.
  const double percent = roundHalfUp(eaten / kDailyCalorieTarget * 100, 0);
  if (!std::isfinite(percent))
    return 0;
  // Clamped while still a double, because converting a value outside int's range is undefined.
  // Negative totals stay negative, down to the lower bound.
  return static_cast<int>(std::clamp(percent, -1.0e6, 100.0));
}

// Sums the records of everyone on that date; the person isn't looked at.
DayTotals dayTotals(const AppState& state, std::string_view dateKey) {
  DayTotals t;
  for (const DietMeal& m : state.dietMeals) {
    if (m.date != dateKey)
      continue;
    t.eaten += m.calories;
    t.protein += m.protein;
    t.carbs += m.carbs;
    t.fat += m.fat;
  }
  for (const DietExercise& e : state.dietExercises)
    if (e.date == dateKey)
      t.burned += e.caloriesBurned;
  return t;
}

std::vector<const DietMeal*> mealsOf(const AppState& state, std::string_view dateKey,
                                     std::string_view mealType) {
  std::vector<const DietMeal*> out;
  for (const DietMeal& m : state.dietMeals)
    if (m.date == dateKey && m.mealType == mealType)
      out.push_back(&m);
  return out;
}

std::vector<HistoryDay> intakeHistory(const AppState& state, int days, dates::Millis now) {
  std::vector<HistoryDay> out;
  std::unordered_map<std::string, std::size_t> at;
  for (int n = 0; n < days; ++n) {
    std::string key = dates::utcDateKey(dates::shiftLocalDays(now, -n));
    // Two steps can give the same UTC date: when clocks change and a local day lasts 23 hours, one
    // day back from 23:30 UTC is 00:30 UTC on the same date. The repeat is skipped, so the list
    // can be shorter than `days`.
    if (at.emplace(key, out.size()).second)
      out.push_back(HistoryDay{std::move(key)});
  }
  // Must run before the sort below, since the map holds positions in the unsorted list. Meals on
  // other dates are ignored.
  for (const DietMeal& m : state.dietMeals)
    if (auto it = at.find(m.date); it != at.end())
      out[it->second].calories += m.calories;
  std::sort(out.begin(), out.end(),
            [](const HistoryDay& a, const HistoryDay& b) { return a.date > b.date; });
  // Starting at the target keeps the divisor above zero and the bars at 100 or less. With a top
  // day of 2500, a day of 2000 is 80 wide; if no day passes 2000, a day of 1000 is 50 wide.
  double scale = kDailyCalorieTarget;
  for (const HistoryDay& d : out)
    scale = std::max(scale, d.calories);
  for (HistoryDay& d : out) {
    d.widthPercent = static_cast<int>(std::max(0.0, roundHalfUp(d.calories / scale * 100, 0)));
    // Exactly the target isn't over.
    d.over = d.calories > kDailyCalorieTarget;
  }
  return out;
}

std::string shortDayMonth(std::string_view dateKey) {
  std::string shown = dates::displayDate(dateKey);
  // Text that is no date key is returned whole; cutting at its last space would lose a word.
  if (!dates::parseDateKey(dateKey))
    return shown;
  // Drops the year, the part after the last space.
  return shown.substr(0, shown.rfind(' '));
}

std::vector<const DietExercise*> exercisesByDate(const AppState& state) {
  std::vector<const DietExercise*> out;
  out.reserve(state.dietExercises.size());
  for (const DietExercise& e : state.dietExercises)
    out.push_back(&e);
  // The sort has to be stable, or exercises of one date could lose their collection order.
  std::stable_sort(out.begin(), out.end(),
                   [](const DietExercise* a, const DietExercise* b) { return a->date > b->date; });
  return out;
}

std::string plannerWeekStart(dates::Millis reference) {
  const std::string today = dates::localDateKey(reference);
  const int weekday = dates::weekday(today).value_or(1); // 0 = Sunday
  // Days back to Monday: Monday (1) gives 0, Wednesday (3) gives 2 and Sunday (0) gives 6.
  return dates::addDays(today, -((weekday + 6) % 7));
}

std::array<std::string, 7> plannerWeekKeys(std::string_view mondayKey) {
  std::array<std::string, 7> keys;
  for (int n = 0; n < 7; ++n)
    keys[static_cast<std::size_t>(n)] = dates::addDays(mondayKey, n);
  return keys;
}

// Returns null for an empty slot. The loop runs on past a match because new plans go in front:
// stopping early would show the newest instead of the first added. Deleting the shown plan brings
// up the next one in the same slot, if there is one.
const MealPlan* plannedMeal(const AppState& state, std::string_view personId,
                            std::string_view dateKey, std::string_view mealType) {
  const MealPlan* shown = nullptr;
  for (const MealPlan& p : state.mealPlans)
    if (p.personId == personId && p.date == dateKey && p.mealType == mealType)
      shown = &p;
  return shown;
}

} // namespace tavelo
