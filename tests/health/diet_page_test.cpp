/*
 * Works the diet page and its meal planner as a user would, by dialogs, buttons and keys, and
 * compares the screen with the store along the way. Meals feed the ring, the meal cards, the net
 * figure and the history bars, with a target of 2000 kcal behind the ring's percentage. A change
 * can replace part of the page, so widgets are looked up again afterwards and hidden ones are
 * skipped. The planner tests build on the page tests' fixture and reach the planner through the
 * plan tab.
 */
#include "health/DietPage.h"
#include "health/MealPlannerPanel.h"
#include "health/diet.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/charts.h"
#include "shell/ui/fields.h"
#include "support/page_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

class DietPageTest : public testing::PageFixture {
protected:
  DietPage& open() { return openPage<DietPage>("health", "diet"); }
  // The person is left empty, and the page still shows such meals without anyone being chosen.
  void addMeal(const std::string& date, const std::string& type, const std::string& name,
               double calories) {
    DietMeal m;
    m.date = date;
    m.mealType = type;
    m.name = name;
    m.calories = calories;
    addDietMeal(*f.store, m);
  }
  // The one shown: a replaced part of the page is hidden at once and deleted later.
  template <class T> static T* shown(QWidget* page) {
    // The first visible match wins, and null means that none is on screen.
    for (T* w : page->findChildren<T*>())
      if (w->isVisible())
        return w;
    return nullptr;
  }
  static ui::ProgressRing* ring(QWidget* page) { return shown<ui::ProgressRing>(page); }
};

TEST_F(DietPageTest, MealThroughTheDialogFillsTheRingAndItsCard) {
  DietPage& page = open();
  EXPECT_EQ(page.tab(), "today");
  // There are four meal cards, and each reads Nothing logged until it has a meal, so one lunch
  // brings the count to 3.
  EXPECT_EQ(count(&page, "Nothing logged"), 4);
  EXPECT_FALSE(button(&page, "+ Log Exercise")) << "only on the exercises tab";

  press(&page, "Add lunch");
  MealDialog* dialog = page.mealDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->form().mealType, "lunch");
  EXPECT_EQ(dialog->form().date, "2026-03-10");
  EXPECT_EQ(dialog->foodPick(), nullptr) << "no saved foods yet";
  EXPECT_TRUE(field<QLineEdit>(dialog, "Cost (₹)"));
  EXPECT_FALSE(dialog->primaryButton()->isEnabled());
  fill(dialog, "Food Name *", "Biryani");
  fill(dialog, "Calories (kcal)", "1990");
  fill(dialog, "Protein (g)", "30.6");
  press(dialog, "Save");
  EXPECT_FALSE(dialog->isOpen());

  ASSERT_EQ(f.state().dietMeals.size(), 1u);
  EXPECT_EQ(f.state().dietMeals[0].personId, "self");
  EXPECT_EQ(count(&page, "Nothing logged"), 3);
  EXPECT_TRUE(shows(&page, "Biryani"));
  EXPECT_EQ(count(&page, "1990 kcal"), 3) << "the day, the lunch card and the meal";
  EXPECT_TRUE(shows(&page, "P: 31g"));
  EXPECT_TRUE(shows(&page, "Net: 1990 kcal"));
  ASSERT_NE(ring(&page), nullptr);
  EXPECT_EQ(ring(&page)->centreText(), "100%") << "99.5 % rounds up";
  // Red already at 1990 kcal, ten below the target; the ring is back to the primary colour once
  // the meal is gone.
  EXPECT_EQ(ring(&page)->paint().name(), ui::Paint(ui::Tone::Red).name());

  press(&page, "Delete Biryani");
  EXPECT_TRUE(f.state().dietMeals.empty()) << "deleted at once, without a question";
  // No question was put to the platform, unlike the planner's Clear week, which asks before it
  // deletes.
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_EQ(ring(&page)->centreText(), "0%");
  EXPECT_EQ(ring(&page)->paint().name(), ui::Paint(ui::Tone::Primary).name());
}

TEST_F(DietPageTest, TheHeaderDayChoosesWhichMealsTheTodayTabShows) {
  addMeal("2026-03-08", "dinner", "Pizza", 800);
  DietPage& page = open();
  EXPECT_FALSE(shows(&page, "Pizza"));
  page.dayField()->editor()->setFocus();
  fill(&page, "Selected day", "2026-03-08");
  QTest::keyClick(page.dayField()->editor(), Qt::Key_Return);
  EXPECT_EQ(page.selectedDay(), "2026-03-08");
  EXPECT_TRUE(shows(&page, "Pizza"));
  // 800 of 2000 kcal, counted for the chosen day and not for today.
  EXPECT_EQ(ring(&page)->centreText(), "40%");
  press(&page, "Add breakfast");
  EXPECT_EQ(page.mealDialog()->form().date, "2026-03-08") << "the dialog starts on that day";
}

TEST_F(DietPageTest, SavedFoodRoundTripThroughTheMealDialog) {
  DietPage& page = open();
  press(&page, "Add breakfast");
  fill(page.mealDialog(), "Food Name *", "Poha");
  fill(page.mealDialog(), "Calories (kcal)", "270");
  fill(page.mealDialog(), "Carbs (g)", "48.5");
  // With this ticked, one save adds both the meal and a reusable food.
  QTest::mouseClick(field<QAbstractButton>(page.mealDialog(), "Save as food"), Qt::LeftButton);
  press(page.mealDialog(), "Save");
  ASSERT_EQ(f.state().customFoods.size(), 1u);
  EXPECT_TRUE(shows(&page, "Saved foods"));

  press(&page, "Add dinner");
  MealDialog* dialog = page.mealDialog();
  QComboBox* pick = &require(dialog->foodPick(), "the saved foods' pick");
  // One saved food gives two entries, so index 0 is not a food and Poha is at 1.
  ASSERT_EQ(pick->count(), 2);
  pick->setCurrentIndex(1);
  EXPECT_EQ(named<QLineEdit>(dialog, "Food Name *")->text(), "Poha");
  EXPECT_EQ(named<QLineEdit>(dialog, "Calories (kcal)")->text(), "270");
  EXPECT_EQ(named<QLineEdit>(dialog, "Carbs (g)")->text(), "48.5");
  press(dialog, "Save");
  ASSERT_EQ(f.state().dietMeals.size(), 2u);
  // New meals go to the front: the dinner is at 0 and the breakfast behind it.
  EXPECT_EQ(f.state().dietMeals[0].mealType, "dinner");
  // The gram amount keeps its half in the store; rounding, such as 30.6 to P: 31g, is for display.
  EXPECT_EQ(f.state().dietMeals[0].carbs, 48.5);
  EXPECT_EQ(f.state().customFoods.size(), 1u) << "picking a food does not save it again";

  ui::CardList* foods = nullptr;
  for (ui::CardList* l : page.findChildren<ui::CardList*>())
    if (l->isVisible() && l->accessibleName() == "Saved foods")
      foods = l;
  ASSERT_NE(foods, nullptr);
  ASSERT_EQ(foods->cards()->rowCount(), 1);
  EXPECT_EQ(foods->cards()->card(0).value, "270 kcal");
  // Delete acts on the current row, so the list is given both the focus and a current index first.
  foods->setFocus();
  foods->setCurrentIndex(foods->model()->index(0, 0));
  QTest::keyClick(foods, Qt::Key_Delete);
  EXPECT_TRUE(f.state().customFoods.empty());
  EXPECT_FALSE(shows(&page, "Saved foods"));
  EXPECT_EQ(f.state().dietMeals.size(), 2u);
}

TEST_F(DietPageTest, ExercisesTabLogsAndListsByDate) {
  DietPage& page = open();
  page.selectTab("exercises");
  EXPECT_TRUE(shows(&page, "No exercises logged"));
  press(&page, "+ Log Exercise");
  ExerciseDialog* dialog = page.exerciseDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleName(), "Log Exercise");
  fill(dialog, "Exercise Name *", "Walk");
  fill(dialog, "Duration (min)", "30");
  fill(dialog, "Calories Burned", "150");
  press(dialog, "Save");
  ASSERT_EQ(f.state().dietExercises.size(), 1u);
  // No type was chosen in the dialog, so the badge shows its default, cardio.
  const ui::CardRow row = page.findChild<ui::CardList*>()->cards()->card(0);
  EXPECT_EQ(row.title, "Walk");
  ASSERT_EQ(row.badges.size(), 1u);
  EXPECT_EQ(row.badges[0].text, "cardio");
  EXPECT_EQ(row.sub, "2026-03-10 · 30 min · 150 kcal burned");
  page.selectTab("today");
  EXPECT_TRUE(shows(&page, "of 2000 target · Burned: 150 kcal"));
  // No meal is logged, so the net is 0 − 150.
  EXPECT_TRUE(shows(&page, "Net: -150 kcal"));
}

TEST_F(DietPageTest, HistoryBarsForTheWeekAndTheMonth) {
  addMeal("2026-03-10", "lunch", "Feast", 2500);
  addMeal("2026-03-09", "lunch", "Half", 1250);
  addMeal("2026-03-08", "lunch", "Full", 2000);
  DietPage& page = open();
  page.selectTab("history");
  ui::BarChart* chart = &require(shown<ui::BarChart>(&page), "the history chart");
  // Bars run back from today, and a value is the percentage of the largest day: with 2500 as 100,
  // 1250 is 50 and 2000 is 80. The colour instead compares the day with the 2000 target.
  const auto& bars = chart->bars();
  ASSERT_EQ(bars.size(), 7u);
  EXPECT_EQ(bars[0].label, "10 Mar");
  EXPECT_EQ(bars[0].value, 100);
  EXPECT_EQ(bars[0].valueText, "2500 kcal");
  EXPECT_EQ(bars[0].paint.name(), ui::Paint(ui::Tone::Red).name());
  EXPECT_EQ(bars[1].value, 50);
  EXPECT_EQ(bars[2].value, 80);
  EXPECT_EQ(bars[2].paint.name(), ui::Paint(ui::Tone::Primary).name()) << "not above 2000";
  EXPECT_TRUE(chart->accessibleDescription().contains("8 Mar: 2000 kcal"));
  press(&page, "Month");
  // Fetched again, because changing the span can replace the chart and leave the old pointer and
  // its bars behind.
  chart = &require(shown<ui::BarChart>(&page), "the month chart");
  EXPECT_EQ(chart->bars().size(), 30u);
}

class MealPlannerTest : public DietPageTest {
protected:
  MealPlanner& openPlanner() {
    DietPage& page = open();
    page.selectTab("plan");
    return require(page.planner(), "the meal planner");
  }
  // Accessible names carry the meal, the day and then "add" or the plan's name, so a prefix ending
  // at the date finds a slot whether or not it is filled.
  QPushButton* slot(MealPlanner& planner, const QString& startsWith) {
    for (QPushButton* b : planner.findChildren<QPushButton*>())
      if (b->isVisible() && b->accessibleName().startsWith(startsWith))
        return b;
    return nullptr;
  }
};

TEST_F(MealPlannerTest, OnASundayTodayShowsTheWeekFromTheMondayBefore) {
  // Weeks start on Monday, so 15 March, a Sunday, closes the week that began on the 9th. The clock
  // is set before the page opens, so the planner starts in that week.
  f.clock.set(dates::parseIsoTimestamp("2026-03-15T10:00:00Z").value());
  MealPlanner& planner = openPlanner();
  EXPECT_EQ(planner.weekStart(), "2026-03-09");
  press(&planner, "Next ›");
  EXPECT_EQ(planner.weekStart(), "2026-03-16");
  press(&planner, "Today");
  EXPECT_EQ(planner.weekStart(), "2026-03-09");
  press(&planner, "‹ Prev");
  EXPECT_EQ(planner.weekStart(), "2026-03-02");
  // Today's column is framed.
  press(&planner, "Today");
  int framed = 0;
  for (QFrame* day : planner.findChildren<QFrame*>())
    if (day->isVisible() && hasStyleClass(day, "card-current"))
      ++framed;
  EXPECT_EQ(framed, 1);
}

TEST_F(MealPlannerTest, SlotDialogSavesShowsAndDeletes) {
  MealPlanner& planner = openPlanner(); // the week of Tuesday 10 March
  QPushButton* breakfast = &require(slot(planner, "🍳 Breakfast, Tue 2026-03-10"), "the slot");
  EXPECT_TRUE(breakfast->text().endsWith("+ add"));
  QTest::mouseClick(breakfast, Qt::LeftButton);
  PlanDialog* dialog = &require(planner.dialog(), "the slot dialog");
  EXPECT_EQ(dialog->accessibleName(), "🍳 Breakfast · 2026-03-10");
  EXPECT_FALSE(button(dialog, "Delete")) << "nothing planned yet";
  fill(dialog, "Meal name", "  Oats ");
  press(dialog, "Save");
  ASSERT_EQ(f.state().mealPlans.size(), 1u);
  EXPECT_EQ(f.state().mealPlans[0].name, "Oats");
  EXPECT_FALSE(f.state().mealPlans[0].calories);
  // Looked up again, because the save can rebuild the slots and leave the earlier button hidden.
  breakfast = &require(slot(planner, "🍳 Breakfast, Tue 2026-03-10"), "the slot");
  EXPECT_EQ(breakfast->text(), "🍳 Breakfast\nOats") << "no kcal line without calories";

  QTest::mouseClick(breakfast, Qt::LeftButton);
  dialog = &require(planner.dialog(), "the slot dialog");
  EXPECT_EQ(named<QLineEdit>(dialog, "Meal name")->text(), "Oats");
  fill(dialog, "Calories (optional)", "320");
  press(dialog, "Save");
  EXPECT_EQ(f.state().mealPlans.size(), 1u) << "updated, not added";
  breakfast = &require(slot(planner, "🍳 Breakfast, Tue 2026-03-10"), "the slot");
  EXPECT_EQ(breakfast->text(), "🍳 Breakfast\nOats\n320 kcal");

  QTest::mouseClick(breakfast, Qt::LeftButton);
  press(planner.dialog(), "Delete");
  EXPECT_TRUE(f.state().mealPlans.empty());
}

TEST_F(MealPlannerTest, CopyForwardAndClearTheChosenPersonsWeek) {
  Person anu;
  anu.name = "Anu";
  anu.avatar = "👩";
  const std::string anuId = addPerson(*f.store, anu).id;
  // Monday and Sunday are the two ends of the week, so a copy or a clear that missed an edge would
  // show in the counts.
  for (const char* day : {"2026-03-09", "2026-03-11", "2026-03-15"}) {
    MealPlan p;
    p.date = day;
    p.mealType = "lunch";
    p.name = "Rice";
    p.personId = "self";
    addMealPlan(*f.store, p);
  }
  MealPlan anus;
  anus.date = "2026-03-10";
  anus.mealType = "lunch";
  anus.name = "Salad";
  anus.personId = anuId;
  addMealPlan(*f.store, anus);

  MealPlanner& planner = openPlanner();
  EXPECT_EQ(planner.person(), "self");
  EXPECT_FALSE(slot(planner, "🍱 Lunch, Tue 2026-03-10: Salad")) << "Anu's plan is hers";
  press(&planner, "Copy → Next month");
  // There were four plans, one of them Anu's. Next month adds four copies of each of self's three,
  // 4 + 12 = 16, and next week adds three more. Anu's plan is not copied.
  EXPECT_EQ(f.state().mealPlans.size(), 16u);
  press(&planner, "Copy → Next week");
  EXPECT_EQ(f.state().mealPlans.size(), 19u) << "copies are added, never merged";

  // Answers are used in order: the first Clear week is refused, the second accepted.
  platform.answers = {false, true};
  press(&planner, "Clear week");
  EXPECT_EQ(platform.questions.back(), "Clear all meals for this week?");
  EXPECT_EQ(f.state().mealPlans.size(), 19u) << "answered no";
  press(&planner, "Clear week");
  // Only self's three plans in the week on screen go, 19 − 3 = 16; their copies in later weeks
  // stay, and so does Anu's salad.
  EXPECT_EQ(f.state().mealPlans.size(), 16u);
  EXPECT_TRUE(slot(planner, "🍱 Lunch, Mon 2026-03-09: add"));

  QComboBox* people = &require(named<QComboBox>(&planner, "Person"), "the person selector");
  // The entry is found by the id in its data, so the order of the people does not matter.
  people->setCurrentIndex(people->findData(QString::fromStdString(anuId)));
  EXPECT_EQ(planner.person(), anuId);
  EXPECT_TRUE(slot(planner, "🍱 Lunch, Tue 2026-03-10: Salad"));
}

} // namespace
} // namespace tavelo
