#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>

namespace tavelo {

// One thing eaten on one day. Numbers are as typed: 0 for a field left empty.
struct DietMeal {
  std::string id;
  std::string date;                   // date key of the day eaten
  std::string mealType = "breakfast"; // "breakfast", "lunch", "dinner" or "snacks"
  std::string name;
  double calories = 0;
  double protein = 0; // grams
  double carbs = 0;   // grams
  double fat = 0;     // grams
  double cost = 0;    // in the profile's currency
  std::string personId;
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

// One bout of exercise in the diet diary.
struct DietExercise {
  std::string id;
  std::string date;
  std::string name;
  std::string type = "cardio"; // "cardio", "strength", "yoga", "sports" or "other"
  double durationMinutes = 0;
  double caloriesBurned = 0;
  std::string personId;
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

// A meal planned for one person, day and slot.
struct MealPlan {
  std::string id;
  std::string date;     // local date key of the planner column
  std::string mealType; // "breakfast", "lunch", "snack" or "dinner"
  std::string name;
  std::optional<double> calories; // none when left empty
  std::string notes;
  std::string personId;
  std::string createdAt;
  json::SparseObject extra;
};

// A food the user saved to pick again in the meal dialog.
struct CustomFood {
  std::string id;
  std::string name;
  double calories = 0;
  double protein = 0;
  double carbs = 0;
  double fat = 0;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<DietMeal> {
  static constexpr auto list = std::tuple{field("id", &DietMeal::id),
                                          field("date", &DietMeal::date),
                                          field("mealType", &DietMeal::mealType),
                                          field("name", &DietMeal::name),
                                          field("calories", &DietMeal::calories),
                                          field("protein", &DietMeal::protein),
                                          field("carbs", &DietMeal::carbs),
                                          field("fat", &DietMeal::fat),
                                          field("cost", &DietMeal::cost),
                                          field("personId", &DietMeal::personId),
                                          field("notes", &DietMeal::notes),
                                          field("createdAt", &DietMeal::createdAt)};
};
template <> struct Fields<DietExercise> {
  static constexpr auto list = std::tuple{field("id", &DietExercise::id),
                                          field("date", &DietExercise::date),
                                          field("name", &DietExercise::name),
                                          field("type", &DietExercise::type),
                                          field("durationMinutes", &DietExercise::durationMinutes),
                                          field("caloriesBurned", &DietExercise::caloriesBurned),
                                          field("personId", &DietExercise::personId),
                                          field("notes", &DietExercise::notes),
                                          field("createdAt", &DietExercise::createdAt)};
};
template <> struct Fields<MealPlan> {
  static constexpr auto list = std::tuple{field("id", &MealPlan::id),
                                          field("date", &MealPlan::date),
                                          field("mealType", &MealPlan::mealType),
                                          field("name", &MealPlan::name),
                                          field("calories", &MealPlan::calories),
                                          field("notes", &MealPlan::notes),
                                          field("personId", &MealPlan::personId),
                                          field("createdAt", &MealPlan::createdAt)};
};
template <> struct Fields<CustomFood> {
  static constexpr auto list = std::tuple{field("id", &CustomFood::id),
                                          field("name", &CustomFood::name),
                                          field("calories", &CustomFood::calories),
                                          field("protein", &CustomFood::protein),
                                          field("carbs", &CustomFood::carbs),
                                          field("fat", &CustomFood::fat),
                                          field("createdAt", &CustomFood::createdAt)};
};
} // namespace codec

} // namespace tavelo
