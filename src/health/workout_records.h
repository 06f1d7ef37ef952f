/*
 * Models a workout as nested exercises and sets, with a compile-time list of JSON keys and members
 * for each level. Set counts and volume have no member here; they are worked out from the sets.
 */
#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

struct WorkoutSet {
  double reps = 0;
  // At 0 the set still counts as a set but adds no volume: 10 × 0 is 0, where 10 × 20 adds 200.
  double weightKg = 0;
  json::SparseObject extra;
};

// One exercise of a workout with its sets, in the order added.
struct WorkoutExercise {
  std::string id;
  std::string name;
  // Empty for an exercise just added to a draft.
  std::vector<WorkoutSet> sets;
  std::string notes;
  json::SparseObject extra;
};

// A strength workout as a gym notebook keeps it. Workouts are never edited once saved.
struct Workout {
  std::string id;
  // Starts as "self", whereas medications and sleep logs start empty and have that read as "self".
  std::string personId = "self";
  std::string date; // date key
  std::string name;
  // 0 can also mean that the form's duration was not a whole number.
  double durationMinutes = 0;
  std::vector<WorkoutExercise> exercises;
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<WorkoutSet> {
  static constexpr auto list =
      std::tuple{field("reps", &WorkoutSet::reps), field("weightKg", &WorkoutSet::weightKg)};
};
template <> struct Fields<WorkoutExercise> {
  static constexpr auto list =
      std::tuple{field("id", &WorkoutExercise::id), field("name", &WorkoutExercise::name),
                 field("sets", &WorkoutExercise::sets), field("notes", &WorkoutExercise::notes)};
};
// The exercises entry relies on the two lists above for its nested records.
template <> struct Fields<Workout> {
  static constexpr auto list = std::tuple{field("id", &Workout::id),
                                          field("personId", &Workout::personId),
                                          field("date", &Workout::date),
                                          field("name", &Workout::name),
                                          field("durationMinutes", &Workout::durationMinutes),
                                          field("exercises", &Workout::exercises),
                                          field("notes", &Workout::notes),
                                          field("createdAt", &Workout::createdAt)};
};
} // namespace codec

} // namespace tavelo
