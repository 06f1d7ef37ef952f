#pragma once

#include "core/dates.h"
#include "diet_records.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// The day's intake is measured against this; there is no setting for it.
inline constexpr double kDailyCalorieTarget = 2000;

// The meal types of the diary, in the order the Today tab shows them.
inline constexpr std::array<std::string_view, 4> kMealTypes{"breakfast", "lunch", "dinner",
                                                            "snacks"};
inline constexpr std::array<std::string_view, 5> kExerciseTypes{"cardio", "strength", "yoga",
                                                                "sports", "other"};

// The planner's slots of a day, in order. Plans say "snack" where the diary says "snacks".
struct PlanSlot {
  std::string_view mealType;
  std::string_view label;
};
inline constexpr std::array<PlanSlot, 4> kPlanSlots{{{"breakfast", "🍳 Breakfast"},
                                                     {"lunch", "🍱 Lunch"},
                                                     {"snack", "🥪 Snack"},
                                                     {"dinner", "🍝 Dinner"}}};

// The decimal a text starts with ("12.5", "12 g", " -3"); none when it starts with no number.
std::optional<double> leadingNumber(std::string_view typed);
// The person new diary records belong to: the first of the people list, else "self".
std::string firstPersonId(const AppState& state);

// Store actions: each is one change and one write. Add actions stamp id and createdAt and put the
// record first.
DietMeal addDietMeal(AppStore& store, DietMeal meal);
void deleteDietMeal(AppStore& store, const std::string& id);
DietExercise addDietExercise(AppStore& store, DietExercise exercise);
void deleteDietExercise(AppStore& store, const std::string& id);
MealPlan addMealPlan(AppStore& store, MealPlan plan);
void updateMealPlan(AppStore& store, const std::string& id,
                    const std::function<void(MealPlan&)>& edit);
void deleteMealPlan(AppStore& store, const std::string& id);
CustomFood addCustomFood(AppStore& store, CustomFood food);
void deleteCustomFood(AppStore& store, const std::string& id);
// Copies the person's plans dated in [sourceKey, sourceKey + 7 days) to the same days counted
// from targetKey: new ids, createdAt now, everything else kept. The copies go first, in
// collection order, in one change; nothing already planned on the target days is touched. No
// plans to copy: no change.
void copyMealWeek(AppStore& store, const std::string& sourceKey, const std::string& targetKey,
                  const std::string& personId);
// Removes the plans dated firstKey … lastKey (both included, compared as text), only the
// person's when one is given. One change.
void clearMealRange(AppStore& store, const std::string& firstKey, const std::string& lastKey,
                    const std::optional<std::string>& personId = std::nullopt);

// --- Forms ---------------------------------------------------------------------------------------

// The meal dialog as typed. The name is kept as typed; numbers read as the goals' forms read them
// (numberOrZero).
struct MealForm {
  std::string name;
  std::string mealType = "breakfast";
  std::string calories;
  std::string cost;
  std::string protein;
  std::string carbs;
  std::string fat;
  std::string date;
  bool saveAsFood = false; // also keep the meal as a saved food
};
MealForm newMealForm(std::string mealType, std::string dateKey);
bool canSave(const MealForm& form);
// The form with a saved food's name and macros.
MealForm withFood(MealForm form, const CustomFood& food);
// Logs the meal for the first person; with saveAsFood also saves it as a food (name trimmed).
// Does nothing when the form cannot be saved.
void saveMealForm(AppStore& store, const MealForm& form);

struct ExerciseForm {
  std::string name;
  std::string type = "cardio";
  std::string duration;
  std::string calories;
  std::string date;
  std::string notes;
};
ExerciseForm newExerciseForm(std::string dateKey);
bool canSave(const ExerciseForm& form);
void saveExerciseForm(AppStore& store, const ExerciseForm& form);

// The planner's slot dialog.
struct PlanForm {
  std::string name;
  std::string calories; // "" for none
  std::string notes;
};
PlanForm planFormOf(const MealPlan* plan);
// Where a slot's plan is saved: the person's day and slot, and the plan shown there, if any.
struct SlotPlace {
  std::string personId;
  std::string date;
  std::string mealType;
  std::string planId; // empty: nothing planned yet
};
// A blank name removes the slot's plan; otherwise the plan is updated or added (name and notes
// trimmed, calories none when empty or no number).
void savePlanForm(AppStore& store, const SlotPlace& place, const PlanForm& form);

// --- What the page shows
// ---------------------------------------------------------------------------

// The intake ring's percentage: eaten ÷ target, rounded halves up, at most 100.
int intakePercent(double eaten);
// The ring turns red once it is full.
inline bool intakeRingFull(int percent) {
  return percent >= 100;
}

struct DayTotals {
  double eaten = 0;
  double burned = 0;
  double protein = 0;
  double carbs = 0;
  double fat = 0;
  double net() const { return eaten - burned; }
};
DayTotals dayTotals(const AppState& state, std::string_view dateKey);
// The day's meals of one type, in collection order.
std::vector<const DietMeal*> mealsOf(const AppState& state, std::string_view dateKey,
                                     std::string_view mealType);

// One day of the intake history.
struct HistoryDay {
  std::string date;
  double calories = 0;
  int widthPercent = 0; // of the scale: the larger of the target and the top day
  bool over = false;    // above the target
};
// The last `days` days (today first): the UTC day of the same local time n local days back.
std::vector<HistoryDay> intakeHistory(const AppState& state, int days, dates::Millis now);
// "9 Mar": a date key's day and abbreviated month.
std::string shortDayMonth(std::string_view dateKey);

// Every diary exercise, latest date first; one date keeps collection order.
std::vector<const DietExercise*> exercisesByDate(const AppState& state);

// The planner's Monday of the local week holding the instant (a Sunday belongs to the week
// before), as a local date key, and the seven keys from a Monday.
std::string plannerWeekStart(dates::Millis reference);
std::array<std::string, 7> plannerWeekKeys(std::string_view mondayKey);
// The plan a slot shows: of the person's plans for that day and slot, the last in collection
// order (the first added).
const MealPlan* plannedMeal(const AppState& state, std::string_view personId,
                            std::string_view dateKey, std::string_view mealType);

} // namespace tavelo
