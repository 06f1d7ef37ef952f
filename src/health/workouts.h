#pragma once

#include "core/dates.h"
#include "workout_records.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// The Move hub's own colour (its card's tint and figures), the same in both themes.
inline constexpr std::string_view kMoveColour = "#F97316";

// Store actions: each is one change and one write. There is no update: a saved workout stays.
// Stamps id and createdAt and puts the workout first.
Workout addWorkout(AppStore& store, Workout workout);
void deleteWorkout(AppStore& store, const std::string& id);

// Every set over the workout's exercises.
std::size_t setCount(const Workout& workout);
// Σ reps × kg over every set.
double volumeKg(const Workout& workout);
// The volume as the lists show it: rounded to a whole number, "600kg".
std::string volumeText(const Workout& workout);

// The new-workout form as typed: the workout being built, the name of the next exercise and one
// pair of repetitions and weight fields shared by every exercise's "+ set".
struct WorkoutDraft {
  std::string date;
  std::string name = "Push day";
  std::string duration = "45";
  std::vector<WorkoutExercise> exercises;
  std::string exerciseName;
  std::string reps = "10";
  std::string weight = "20";
};
WorkoutDraft newWorkoutDraft(std::string todayKey);
// Appends an exercise named by the trimmed exerciseName, with no sets, and clears the name; false
// (and nothing changed) while the trimmed name is empty.
bool addDraftExercise(WorkoutDraft& draft, std::string id);
// Appends a set to the exercise at `index` when the repetitions read as a whole number and the
// weight as a decimal; the fields keep their values.
bool addDraftSet(WorkoutDraft& draft, std::size_t index);
bool canSave(const WorkoutDraft& draft);
// Saves the draft for "self" when it holds an exercise (the duration's whole number, 0 when it is
// none); false and nothing stored otherwise.
bool saveWorkoutDraft(AppStore& store, const WorkoutDraft& draft);

// Every workout, latest date first; one date keeps collection order.
std::vector<const Workout*> workoutsByDate(const AppState& state);

// Today's activity on the Move hub. Today is the UTC date key of `now`.
struct MoveToday {
  double minutes = 0;           // workouts and diary exercises of today
  double kcal = 0;              // diary exercises of today (workouts carry no calories)
  std::size_t workoutsWeek = 0; // dated no earlier than seven days of 24 hours ago, future ones too
};
MoveToday moveToday(const AppState& state, dates::Millis now);

} // namespace tavelo
