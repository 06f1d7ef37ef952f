/*
 * Checks the workout rules without a page: totals for sets and volume, the draft behind the form,
 * saving and reloading, the order of the list, and the figures for today. A draft collects typed
 * text, turns it into exercises and sets one step at a time, and becomes a stored workout on
 * saving. The functions report a refusal by returning false and leave the draft as it was. Tests
 * that need stored data make their own store, whose clock stands at 10 March 2026.
 */
#include "health/diet.h"
#include "health/workouts.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

WorkoutExercise exercise(std::vector<std::pair<double, double>> sets) {
  WorkoutExercise e;
  e.name = "Bench press";
  for (auto [reps, kg] : sets)
    e.sets.push_back(WorkoutSet{reps, kg, {}});
  return e;
}

// Carries one exercise without sets, so volume and set count are zero unless a test replaces it.
Workout workout(const std::string& date, double minutes = 45) {
  Workout w;
  w.date = date;
  w.name = "Push day";
  w.durationMinutes = minutes;
  w.exercises.push_back(exercise({}));
  return w;
}

// Volume is the sum of repetitions times weight over all sets of all exercises. For 8 × 22.5 and 5
// × 17.3 that is 180 + 86.5 = 266.5, and just the shown text is rounded, to 267kg.
TEST(WorkoutFigures, SetsAndVolumeOverEveryExercise) {
  struct Case {
    std::vector<std::vector<std::pair<double, double>>> exercises;
    std::size_t sets;
    double volume;
    const char* shown;
  } cases[] = {
      {{{{10, 20}, {10, 20}, {10, 20}}, {}}, 3, 600, "600kg"}, // an exercise without sets
      {{{{8, 22.5}}}, 1, 180, "180kg"},
      {{{{5, 17.3}}}, 1, 86.5, "87kg"}, // shown rounded, halves up
      {{{{8, 22.5}, {5, 17.3}}}, 2, 266.5, "267kg"},
      {{{{5, 17.2}}}, 1, 86, "86kg"},
      {{}, 0, 0, "0kg"},
      {{{{12, 0}}, {{10, 30}}}, 2, 300, "300kg"}, // a bodyweight set adds nothing
  };
  for (const Case& c : cases) {
    Workout w;
    for (const auto& sets : c.exercises)
      w.exercises.push_back(exercise(sets));
    EXPECT_EQ(setCount(w), c.sets) << c.shown;
    // Weights such as 17.3 have no exact double, so the sum is compared with a small tolerance,
    // while the rounded text must match exactly.
    EXPECT_NEAR(volumeKg(w), c.volume, 1e-9) << c.shown;
    EXPECT_EQ(volumeText(w), c.shown);
  }
}

// Repetitions are read as the whole number at the start of the text, so "8.7" gives 8 and "abc"
// gives nothing. A weight of "0" is a real value and makes a set without load, but an empty or
// wordy weight is refused.
TEST(WorkoutDraftTest, SetNeedsWholeRepsAndADecimalWeightAndKeepsTheFields) {
  struct Case {
    const char* reps;
    const char* weight;
    bool added;
    double storedReps;
    double storedKg;
  } cases[] = {
      {"10", "20", true, 10, 20}, {"8", "22.5", true, 8, 22.5}, {"abc", "20", false, 0, 0},
      {"10", "", false, 0, 0},    {"", "20", false, 0, 0},      {"8.7", "20", true, 8, 20},
      {"10", "kg", false, 0, 0},  {"12", "0", true, 12, 0},
  };
  for (const Case& c : cases) {
    WorkoutDraft d = newWorkoutDraft("2026-03-10");
    d.exerciseName = "Squat";
    ASSERT_TRUE(addDraftExercise(d, "e1"));
    d.reps = c.reps;
    d.weight = c.weight;
    EXPECT_EQ(addDraftSet(d, 0), c.added) << c.reps << " × " << c.weight;
    // Stops here on a wrong count, because the checks that follow read the first set.
    ASSERT_EQ(d.exercises[0].sets.size(), c.added ? 1u : 0u);
    if (c.added) {
      EXPECT_EQ(d.exercises[0].sets[0].reps, c.storedReps);
      EXPECT_EQ(d.exercises[0].sets[0].weightKg, c.storedKg);
    }
    EXPECT_EQ(d.reps, c.reps) << "the fields keep their values";
    EXPECT_EQ(d.weight, c.weight);
  }
  WorkoutDraft d = newWorkoutDraft("2026-03-10");
  // The index of an exercise that is not there is answered with false, and the draft is not
  // touched.
  EXPECT_FALSE(addDraftSet(d, 0)) << "no exercise to add to";
}

TEST(WorkoutDraftTest, ExerciseNamesAreTrimmedAndABlankOneIsNotAdded) {
  WorkoutDraft d = newWorkoutDraft("2026-03-10");
  EXPECT_EQ(d.name, "Push day");
  EXPECT_EQ(d.duration, "45");
  EXPECT_EQ(d.reps, "10");
  EXPECT_EQ(d.weight, "20");
  d.exerciseName = "   ";
  // The id offered with a blank name is not used up or stored: the first exercise below carries
  // "e2".
  EXPECT_FALSE(addDraftExercise(d, "e1"));
  EXPECT_EQ(d.exerciseName, "   ") << "nothing changes";
  d.exerciseName = "  Bench press ";
  EXPECT_TRUE(addDraftExercise(d, "e2"));
  ASSERT_EQ(d.exercises.size(), 1u);
  EXPECT_EQ(d.exercises[0].name, "Bench press");
  EXPECT_EQ(d.exercises[0].id, "e2");
  EXPECT_TRUE(d.exercises[0].sets.empty());
  // Just a successful add empties the name field, ready for the next exercise. After the blank
  // name above it kept its spaces.
  EXPECT_EQ(d.exerciseName, "");
}

TEST(WorkoutDraftTest, SavingNeedsAnExerciseAndKeepsAnEmptyName) {
  StoreFixture f;
  WorkoutDraft d = newWorkoutDraft("2026-03-09");
  // Taken before the refused save, to show that the refusal does not even write an unchanged
  // state.
  const int writes = f.local.documentWrites();
  EXPECT_FALSE(saveWorkoutDraft(*f.store, d));
  EXPECT_EQ(f.local.documentWrites(), writes);
  EXPECT_TRUE(f.state().workouts.empty());

  // An empty name is stored as empty. The default "Push day" is filled in when a draft is made and
  // is not put back on saving.
  d.name = "";
  // The whole number at the start counts, so "50.9 min" becomes 50, cut and not rounded.
  d.duration = "50.9 min";
  d.exerciseName = "Row";
  addDraftExercise(d, "e1");
  EXPECT_TRUE(saveWorkoutDraft(*f.store, d));
  ASSERT_EQ(f.state().workouts.size(), 1u);
  const Workout& w = f.state().workouts[0];
  EXPECT_EQ(w.name, "");
  EXPECT_EQ(w.durationMinutes, 50);
  EXPECT_EQ(w.personId, "self");
  EXPECT_EQ(w.date, "2026-03-09");
  EXPECT_EQ(w.exercises[0].name, "Row");
  EXPECT_FALSE(w.id.empty());
  EXPECT_EQ(w.createdAt, "2026-03-10T09:30:00.000Z");
  // Copied as a string, because the next save puts another workout at index 0.
  const std::string firstId = w.id;

  // A duration without a number does not stop the save and is stored as 0 minutes. The same draft
  // can be saved twice and then makes two workouts with ids of their own.
  d.duration = "abc";
  saveWorkoutDraft(*f.store, d);
  EXPECT_EQ(f.state().workouts[0].durationMinutes, 0);
  deleteWorkout(*f.store, firstId);
  EXPECT_EQ(f.state().workouts.size(), 1u);
}

TEST(WorkoutStore, ExercisesAndSetsSurviveARestart) {
  StoreFixture f;
  Workout w = workout("2026-03-10");
  // Replaces the empty exercise from the helper, so that two levels of nested lists have to
  // survive being written and read.
  w.exercises[0] = exercise({{8, 22.5}, {5, 17.3}});
  addWorkout(*f.store, w);
  const AppState& s = f.reopen().state();
  ASSERT_EQ(s.workouts.size(), 1u);
  ASSERT_EQ(s.workouts[0].exercises.size(), 1u);
  EXPECT_EQ(s.workouts[0].exercises[0].sets.size(), 2u);
  // An exact comparison: the weight must come back from storage as the very same double.
  EXPECT_EQ(s.workouts[0].exercises[0].sets[1].weightKg, 17.3);
  EXPECT_EQ(volumeText(s.workouts[0]), "267kg");
}

// New workouts go in front, so the store holds 3 March, the second 5 March, the first 5 March and
// 1 March. Sorting by date lifts indexes 1 and 2 to the top without swapping them, which needs a
// stable sort.
TEST(WorkoutList, LatestDateFirstAndOneDateInCollectionOrder) {
  StoreFixture f;
  for (const char* day : {"2026-03-01", "2026-03-05", "2026-03-05", "2026-03-03"})
    addWorkout(*f.store, workout(day));
  const auto rows = workoutsByDate(f.state());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]->id, f.state().workouts[1].id);
  EXPECT_EQ(rows[1]->id, f.state().workouts[2].id);
  EXPECT_EQ(rows[2]->date, "2026-03-03");
  EXPECT_EQ(rows[3]->date, "2026-03-01");
}

TEST(MoveTodayTest, MinutesFromBothLogsCaloriesFromTheDiaryOnly) {
  StoreFixture f; // today is 2026-03-10
  addWorkout(*f.store, workout("2026-03-10", 45));
  addWorkout(*f.store, workout("2026-03-09", 60));
  DietExercise walk;
  walk.date = "2026-03-10";
  walk.durationMinutes = 30;
  walk.caloriesBurned = 150;
  addDietExercise(*f.store, walk);
  // Both entries dated 9 March must stay out. Counting them too would give 165 minutes and 300
  // kcal.
  DietExercise yesterday = walk;
  yesterday.date = "2026-03-09";
  addDietExercise(*f.store, yesterday);
  const MoveToday t = moveToday(f.state(), f.clock.now());
  EXPECT_EQ(t.minutes, 75);
  EXPECT_EQ(t.kcal, 150);
}

// The week has a first day, 4 March, but no last one. "someday" would sort after that day as plain
// text, so its exclusion shows that a text comparison alone is not enough.
TEST(MoveTodayTest, WorkoutsOfTheLastSevenDaysIncludeFutureDates) {
  struct Case {
    const char* date;
    bool counted;
  } cases[] = {
      {"2026-03-10", true},  {"2026-03-04", true}, // six days before today's key
      {"2026-03-03", false}, {"2026-03-20", true}, // seven before: out; the future: in
      {"someday", false},    {"2025-03-10", false},
  };
  for (const Case& c : cases) {
    // A new store for each case, so the count can only come from the one date being tried.
    StoreFixture f;
    addWorkout(*f.store, workout(c.date));
    EXPECT_EQ(moveToday(f.state(), f.clock.now()).workoutsWeek, c.counted ? 1u : 0u) << c.date;
  }
}

} // namespace
} // namespace tavelo
