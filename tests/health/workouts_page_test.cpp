/*
 * Drives two pages over a test store: the one where workouts are built, listed and deleted, and
 * the hub that sums up the day and leads on to other pages. Input goes through named fields and
 * buttons or through the signals of the lists, and results are read from the store and from the
 * card rows. The two pages order workouts differently, by date on the first and by time of adding
 * on the hub, and the tests give later entries earlier dates to tell these apart.
 */
#include "health/MoveHubPage.h"
#include "health/WorkoutsPage.h"
#include "health/diet.h"
#include "health/workouts.h"
#include "shell/ui/card_list.h"
#include "support/page_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

class WorkoutsPageTest : public testing::PageFixture {
protected:
  WorkoutsPage& open() { return openPage<WorkoutsPage>("health", "workouts"); }
  // Starts from the first label of the header and switches to one with the expected ending. If no
  // label ends that way, the first label's text is returned and appears in the failed comparison.
  static QString headerSub(QWidget& page) {
    QLabel* sub = page.findChild<ui::PageHeader*>()->findChild<QLabel*>();
    for (QLabel* l : page.findChild<ui::PageHeader*>()->findChildren<QLabel*>())
      if (l->text().endsWith("workouts logged"))
        sub = l;
    return sub->text();
  }
};

// Puts all sets, as pairs of repetitions and kilograms, into a single exercise. That exercise is
// present even when the list of sets is empty. Id and person are not filled in here.
Workout workout(const std::string& name, const std::string& date, double minutes,
                std::vector<std::pair<double, double>> sets) {
  Workout w;
  w.name = name;
  w.date = date;
  w.durationMinutes = minutes;
  WorkoutExercise e;
  e.name = "Squat";
  for (auto [reps, kg] : sets)
    e.sets.push_back(WorkoutSet{reps, kg, {}});
  w.exercises.push_back(e);
  return w;
}

TEST_F(WorkoutsPageTest, BuildAWorkoutInTheFormCardAndSaveIt) {
  WorkoutsPage& page = open();
  EXPECT_EQ(headerSub(page), "0 workouts logged");
  EXPECT_TRUE(shows(&page, "Log your first workout"));
  press(&page, "＋ New workout");
  ASSERT_TRUE(page.formOpen());
  EXPECT_TRUE(shows(&page, "🏋 New workout"));
  EXPECT_FALSE(shows(&page, "Log your first workout")) << "no empty card while the form is open";
  EXPECT_EQ(named<QLineEdit>(&page, "Name")->text(), "Push day");
  EXPECT_EQ(named<QLineEdit>(&page, "Duration (minutes)")->text(), "45");

  // The button can be pressed without an exercise, but the press neither closes the form nor
  // stores anything.
  press(&page, "Save workout");
  EXPECT_TRUE(page.formOpen()) << "no exercise: nothing happens";
  EXPECT_TRUE(f.state().workouts.empty());

  // The spaces matter: the fields looked up below are named after the trimmed text, "Reps for
  // Bench press".
  fill(&page, "Exercise name", "  Bench press ");
  press(&page, "+ exercise");
  fill(&page, "Exercise name", "Plank");
  press(&page, "+ exercise");
  ASSERT_EQ(page.draft().exercises.size(), 2u);
  EXPECT_EQ(named<QLineEdit>(&page, "Exercise name")->text(), "");

  // One shared pair of fields: what is typed under one exercise shows under the other.
  fill(&page, "Reps for Bench press", "8");
  EXPECT_EQ(named<QLineEdit>(&page, "Reps for Plank")->text(), "8");
  fill(&page, "Weight (kg) for Bench press", "22.5");
  press(&page, "+ set for Bench press");
  // Because the fields keep their values, a second press adds an equal set without more typing.
  press(&page, "+ set for Bench press");
  EXPECT_TRUE(shows(&page, "Set 1: 8 reps × 22.5kg"));
  EXPECT_TRUE(shows(&page, "Set 2: 8 reps × 22.5kg"));
  EXPECT_EQ(named<QLineEdit>(&page, "Reps for Plank")->text(), "8") << "fields keep their values";
  // This empties the shared pair for both exercises, so it has to come after the sets of the bench
  // press are in.
  fill(&page, "Reps for Plank", "");
  press(&page, "+ set for Plank");
  EXPECT_TRUE(page.draft().exercises[1].sets.empty()) << "no reps, no set";

  // Plank is saved although it has no sets. The card therefore counts 2 exercises but 2 sets, both
  // from the bench press.
  press(&page, "Save workout");
  EXPECT_FALSE(page.formOpen());
  ASSERT_EQ(f.state().workouts.size(), 1u);
  EXPECT_EQ(headerSub(page), "1 workouts logged");
  const ui::CardRow row = page.list()->list()->cards()->card(0);
  EXPECT_EQ(row.title, "Push day");
  EXPECT_EQ(row.sub, "2026-03-10 · 45min · 2 exercises · 2 sets");
  // Two sets of 8 × 22.5 kg, 180 kg each.
  EXPECT_EQ(row.value, "360kg");
}

TEST_F(WorkoutsPageTest, ListByDateAndDeleteAfterAQuestion) {
  // Legs is added first, so the store keeps it at index 1 behind Arms. Its 5 × 17.3 kg is 86.5,
  // shown as 87kg.
  addWorkout(*f.store, workout("Legs", "2026-03-01", 50, {{5, 17.3}}));
  addWorkout(*f.store, workout("Arms", "2026-03-08", 30, {{10, 20}, {10, 20}, {10, 20}}));
  WorkoutsPage& page = open();
  ui::CardList* list = page.list()->list();
  ASSERT_EQ(list->cards()->rowCount(), 2);
  EXPECT_EQ(list->cards()->card(0).title, "Arms");
  EXPECT_EQ(list->cards()->card(0).value, "600kg");
  EXPECT_EQ(list->cards()->card(1).value, "87kg");

  // The answers are used in turn: the first question gets a no, the second a yes.
  platform.answers = {false, true};
  list->actionTriggered(f.state().workouts[1].id, "delete");
  EXPECT_EQ(platform.questions.back(), "Delete \"Legs\"?");
  EXPECT_EQ(f.state().workouts.size(), 2u);
  // Index 1 is still Legs, as the refused delete changed nothing. After the yes just Arms remains.
  list->actionTriggered(f.state().workouts[1].id, "delete");
  ASSERT_EQ(f.state().workouts.size(), 1u);
  EXPECT_EQ(f.state().workouts[0].name, "Arms");
}

class MoveHubTest : public testing::PageFixture {
protected:
  MoveHub& open() { return openPage<MoveHub>("health", "move"); }
};

// The 75 minutes are 45 from the workout and 30 from the walk. The 150 kcal come from the walk
// alone, as workouts add no calories. The workout of 3 March lies exactly seven days back and is
// outside the week, yet the list and its count of 2 still include it.
TEST_F(MoveHubTest, TodaysFiguresFiltersAndTheWayToEachPage) {
  addWorkout(*f.store, workout("Push", "2026-03-10", 45, {{10, 20}}));
  addWorkout(*f.store, workout("Old", "2026-03-03", 60, {}));
  DietExercise walk;
  walk.date = "2026-03-10";
  walk.name = "Walk";
  walk.durationMinutes = 30;
  walk.caloriesBurned = 150;
  addDietExercise(*f.store, walk);
  MoveHub& hub = open();
  EXPECT_TRUE(shows(&hub, "Today: 75 min · 150 kcal"));
  EXPECT_TRUE(shows(&hub, "75"));
  EXPECT_TRUE(shows(&hub, "150"));
  EXPECT_TRUE(shows(&hub, "minutes active"));
  EXPECT_TRUE(shows(&hub, "workouts (7d)"));
  EXPECT_TRUE(shows(&hub, "1")) << "the workout of seven days ago is not counted";
  EXPECT_TRUE(shows(&hub, "Workouts (2)"));
  EXPECT_TRUE(shows(&hub, "Generic activity log (1)"));
  const ui::CardRow activity = hub.activityList()->list()->cards()->card(0);
  EXPECT_EQ(activity.sub, "2026-03-10 · 30min");
  EXPECT_EQ(activity.value, "150 kcal");
  EXPECT_EQ(activity.valueTone, ui::Tone::Amber);
  // Old has the earlier date but was added last, and the hub follows the order of the store, where
  // the newest entry is in front.
  const ui::CardRow first = hub.workoutList()->list()->cards()->card(0);
  EXPECT_EQ(first.title, "Old") << "the most recently added first";
  EXPECT_EQ(first.sub, "2026-03-03 · 60min · 0 sets");

  // Each filter hides the other kind of entry. The heading with its count disappears along with
  // the list.
  press(&hub, "🏃 Cardio");
  EXPECT_FALSE(shows(&hub, "Workouts (2)"));
  EXPECT_TRUE(shows(&hub, "Generic activity log (1)"));
  press(&hub, "💪 Strength");
  EXPECT_TRUE(shows(&hub, "Workouts (2)"));
  EXPECT_FALSE(shows(&hub, "Generic activity log (1)"));

  // Activating an activity leads to the diet page, since these entries belong to the diet log.
  hub.activityList()->list()->rowActivated(f.state().dietExercises[0].id);
  EXPECT_EQ(f.state().page, "diet");
}

TEST_F(MoveHubTest, EmptyCardOnlyUnderTheStrengthFilterAndTheHeaderButtonLeadsOn) {
  for (int i = 0; i < 7; ++i)
    addWorkout(*f.store, workout("W" + std::to_string(i), "2026-03-10", 10, {}));
  MoveHub& hub = open();
  EXPECT_EQ(hub.workoutList()->list()->cards()->rowCount(), 5) << "the first five";
  // Clears the workouts by storing a changed copy of the whole state in one step. The hub is
  // already open and has to notice this by itself.
  f.store->change([](const AppState& s) {
    AppState n = s;
    n.workouts = Collection<Workout>();
    return n;
  });
  // With no filter chosen an empty list gets no card. The card appears once strength is the
  // filter, and the button then changes the page held in the state.
  EXPECT_FALSE(shows(&hub, "No workouts logged"));
  press(&hub, "💪 Strength");
  EXPECT_TRUE(shows(&hub, "No workouts logged"));
  EXPECT_TRUE(shows(&hub, "Track sets, reps, weight."));
  press(&hub, "＋ Log workout");
  EXPECT_EQ(f.state().page, "workouts");
}

} // namespace
} // namespace tavelo
