/*
 * Builds, stores and sums up strength workouts. A draft collects exercises and their sets while
 * the user types; saving turns it into a workout, which goes to the front of the store's
 * collection through a state update. The remaining functions only read: they total a workout,
 * order the list by date and work out today's activity.
 */
#include "workouts.h"

#include "core/json.h"
#include "core/text.h"
#include "health/diet.h"
#include "health/log_period.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>

namespace tavelo {

// An id or createdAt already in the argument is overwritten; the returned copy carries the new
// ones.
Workout addWorkout(AppStore& store, Workout workout) {
  workout.id = store.newId();
  workout.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.workouts = s.workouts.prepended(workout); });
  return workout;
}

void deleteWorkout(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.workouts = s.workouts.removedById(id); });
}

std::size_t setCount(const Workout& workout) {
  std::size_t n = 0;
  for (const WorkoutExercise& e : workout.exercises)
    n += e.sets.size();
  return n;
}

// Three sets of 10 × 20 kg give 600. A set with no weight adds nothing here but still counts in
// setCount.
double volumeKg(const Workout& workout) {
  double total = 0;
  for (const WorkoutExercise& e : workout.exercises)
    for (const WorkoutSet& s : e.sets)
      total += s.reps * s.weightKg;
  return total;
}

// Rounds once, after summing, so fractions of single sets are not lost: 3 × 12.2 gives 36.6 and
// shows as "37kg".
std::string volumeText(const Workout& workout) {
  return json::numberText(roundHalfUp(volumeKg(workout), 0)) + "kg";
}

WorkoutDraft newWorkoutDraft(std::string todayKey) {
  WorkoutDraft draft;
  draft.date = std::move(todayKey);
  return draft;
}

bool addDraftExercise(WorkoutDraft& draft, std::string id) {
  std::string name = text::trimmed(draft.exerciseName);
  if (name.empty())
    return false;
  WorkoutExercise e;
  e.id = std::move(id);
  e.name = std::move(name);
  draft.exercises.push_back(std::move(e));
  draft.exerciseName.clear();
  return true;
}

// The tests ask whether a number was read, not whether it is above zero, so a weight of 0 is
// accepted. They all come before the append, so a refusal leaves the draft as it was.
bool addDraftSet(WorkoutDraft& draft, std::size_t index) {
  const std::optional<std::int64_t> reps = text::leadingInteger(draft.reps);
  const std::optional<double> weight = leadingNumber(draft.weight);
  if (!reps || !weight || index >= draft.exercises.size())
    return false;
  draft.exercises[index].sets.push_back(WorkoutSet{static_cast<double>(*reps), *weight, {}});
  return true;
}

// An exercise without sets is enough; name and date are not looked at.
bool canSave(const WorkoutDraft& draft) {
  return !draft.exercises.empty();
}

// The draft is copied, not emptied, so the form still holds its values afterwards.
bool saveWorkoutDraft(AppStore& store, const WorkoutDraft& draft) {
  if (!canSave(draft))
    return false;
  Workout w;
  w.personId = kSelfPersonId;
  w.date = draft.date;
  w.name = draft.name;
  w.durationMinutes = static_cast<double>(text::leadingInteger(draft.duration).value_or(0));
  w.exercises = draft.exercises;
  addWorkout(store, std::move(w));
  return true;
}

// The pointers lead into `state` and own nothing, so they must not outlive its collection.
std::vector<const Workout*> workoutsByDate(const AppState& state) {
  std::vector<const Workout*> out;
  out.reserve(state.workouts.size());
  for (const Workout& w : state.workouts)
    out.push_back(&w);
  std::stable_sort(out.begin(), out.end(),
                   [](const Workout* a, const Workout* b) { return a->date > b->date; });
  return out;
}

// Counts the workouts of every person. With `now` at noon on 8 May the limit is noon on 1 May: a
// workout dated 1 May starts at midnight, before it, and is left out, while one dated 2 May
// counts.
MoveToday moveToday(const AppState& state, dates::Millis now) {
  const std::string today = dates::utcDateKey(now);
  const dates::Millis weekAgo = now - 7 * dates::kDayMs;
  MoveToday t;
  for (const Workout& w : state.workouts) {
    if (w.date == today)
      t.minutes += w.durationMinutes;
    // A date that gives no midnight is skipped.
    if (const auto midnight = dates::utcMidnight(w.date); midnight && *midnight >= weekAgo)
      ++t.workoutsWeek;
  }
  for (const DietExercise& e : state.dietExercises) {
    if (e.date != today)
      continue;
    t.minutes += e.durationMinutes;
    t.kcal += e.caloriesBurned;
  }
  return t;
}

} // namespace tavelo
