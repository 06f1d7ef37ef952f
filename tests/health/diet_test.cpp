/*
 * Exercises the diet rules: intake percentages, planner weeks, copying and clearing meal plans,
 * and turning typed forms into stored records. Tests that need state build a StoreFixture, write
 * through the store's actions and then read f.state(), or a view function computed from it.
 * Whether a call changed anything is judged by f.local.documentWrites(), so a call with nothing to
 * do must leave that count alone. Days travel as ISO strings, which sort in calendar order as
 * plain text. Meal plans and exercises are added at the front of their collections, so index 0 is
 * the newest and many expectations depend on that order.
 */
#include "health/diet.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

// Takes the parsed value without checking it first, so the literals passed in have to be valid ISO
// timestamps.
dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// Leaves the person and the nutrients at their defaults; a test that needs protein, carbs or fat
// sets them on the returned meal before adding it.
DietMeal meal(const std::string& date, double calories, const std::string& type = "lunch") {
  DietMeal m;
  m.date = date;
  m.mealType = type;
  m.name = "Meal";
  m.calories = calories;
  return m;
}

// Calories and notes stay unset and no id is given here. A test that needs the id takes it from
// the stored plan, as the slot tests do.
MealPlan plan(const std::string& date, const std::string& type, const std::string& name,
              const std::string& person = "self") {
  MealPlan p;
  p.date = date;
  p.mealType = type;
  p.name = name;
  p.personId = person;
  return p;
}

// Keeps the collection's order, so the result shows where a plan was inserted as well as which
// days exist.
std::vector<std::string> planDates(const AppState& s) {
  std::vector<std::string> out;
  for (const MealPlan& p : s.mealPlans)
    out.push_back(p.date);
  return out;
}

// The cases fix the daily target at 2000: 1000 eaten gives 50, and 10 eaten is 0.5 %, which rounds
// to 1, while 9.9 is 0.495 % and rounds to 0. The result is capped at 100 but has no floor, so
// -300 gives -15.
TEST(IntakeRing, PercentRoundsHalvesUpAndStopsAtAFullRedRing) {
  struct Case {
    double eaten;
    int percent;
    bool red;
  } cases[] = {
      {0, 0, false},     {10, 1, false},     // 0.5 % goes up
      {9.9, 0, false},   {1000, 50, false},  //
      {1989, 99, false}, {1990, 100, true},  // 99.5 % rounds up to a full ring
      {2000, 100, true}, {2001, 100, true},  //
      {5000, 100, true}, {-300, -15, false}, // a negative entry is shown as it is
  };
  for (const Case& c : cases) {
    const int percent = intakePercent(c.eaten);
    EXPECT_EQ(percent, c.percent) << c.eaten;
    // Red follows the rounded percent and not the calories, so 1990 already counts as full while
    // 10 below the target.
    EXPECT_EQ(intakeRingFull(percent), c.red) << c.eaten;
  }
}

// A bar's width is its share of the larger of 2000 and the top day. With 2001 on top, 1990 gives
// 99.45 and shows 99, and 2000 gives 99.95 and shows 100. Red compares the calories themselves
// with the target, so 2000 exactly stays plain here although the ring turns red at that figure.
TEST(IntakeHistory, BarsScaleToTheTopDayAndTurnRedOnlyAboveTheTarget) {
  struct Case {
    std::vector<double> days; // today first
    std::vector<int> widths;
    std::vector<bool> over;
  } cases[] = {
      {{1990, 2000, 2001}, {99, 100, 100}, {false, false, true}}, // the scale is 2001
      {{2500, 1250, 0}, {100, 50, 0}, {true, false, false}},
      {{1000, 500, 0}, {50, 25, 0}, {false, false, false}}, // the target is the least scale
      {{1, 0, 0}, {0, 0, 0}, {false, false, false}},
  };
  for (const Case& c : cases) {
    // A new store for each case: meals of one day are summed, so records left from the case before
    // would change the scale and the widths.
    StoreFixture f;
    // Index 0 lands on 10 March, the fixture's today, and higher indexes go back a day at a time.
    // The cast comes before the minus because negating a std::size_t would wrap to a huge number.
    for (std::size_t i = 0; i < c.days.size(); ++i)
      addDietMeal(*f.store, meal(dates::addDays("2026-03-10", -static_cast<int>(i)), c.days[i]));
    const std::vector<HistoryDay> rows = intakeHistory(f.state(), 7, f.clock.now());
    // Days without meals still get a row, so three logged days give seven rows. This is an ASSERT
    // because the loop below indexes into them.
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < c.days.size(); ++i) {
      EXPECT_EQ(rows[i].calories, c.days[i]) << i;
      EXPECT_EQ(rows[i].widthPercent, c.widths[i]) << c.days[0] << " day " << i;
      EXPECT_EQ(rows[i].over, c.over[i]) << c.days[0] << " day " << i;
    }
  }
}

// Both ranges count today as their first day: 7 days from 10 March end on 4 March, and 30 days end
// on 9 February. The two meals of 10 March add up to 400 + 650 = 1050 whatever their type.
TEST(IntakeHistory, WeekAndMonthRunNewestFirstAndSumEveryMealOfTheDay) {
  ScopedTimeZone zone("Asia/Kolkata");
  StoreFixture f;
  addDietMeal(*f.store, meal("2026-03-10", 400, "breakfast"));
  addDietMeal(*f.store, meal("2026-03-10", 650, "dinner"));
  addDietMeal(*f.store, meal("2026-03-04", 300)); // the week's last day
  addDietMeal(*f.store, meal("2026-03-03", 900)); // a day before the week
  const std::vector<HistoryDay> week = intakeHistory(f.state(), 7, f.clock.now());
  ASSERT_EQ(week.size(), 7u);
  EXPECT_EQ(week.front().date, "2026-03-10");
  EXPECT_EQ(week.front().calories, 1050);
  EXPECT_EQ(week.back().date, "2026-03-04");
  EXPECT_EQ(week.back().calories, 300);
  const std::vector<HistoryDay> month = intakeHistory(f.state(), 30, f.clock.now());
  ASSERT_EQ(month.size(), 30u);
  EXPECT_EQ(month.back().date, "2026-02-09");
  // Index 7 is seven days before 10 March, which is 3 March, the day that fell just outside the
  // week above.
  EXPECT_EQ(month[7].calories, 900);
  // September is shortened to four letters, and text that is no date comes back unchanged instead
  // of failing.
  EXPECT_EQ(shortDayMonth("2026-09-05"), "5 Sept");
  EXPECT_EQ(shortDayMonth("someday"), "someday");
}

// The week is that of the local calendar day, not the UTC one. 20:00 UTC on Sunday 15 March is
// 01:30 on Monday in Kolkata, so the week starts on the 16th; 02:00 UTC on Monday is still Sunday
// evening in New York, so it starts on the 9th.
TEST(PlannerWeek, MondayOfTheLocalWeekInThreeZones) {
  struct Case {
    const char* zone;
    const char* now;
    const char* monday;
  } cases[] = {
      {"UTC", "2026-03-15T10:00:00Z", "2026-03-09"},              // a Sunday: the Monday before
      {"UTC", "2026-03-16T00:00:00Z", "2026-03-16"},              // Monday's midnight starts a week
      {"Asia/Kolkata", "2026-03-15T20:00:00Z", "2026-03-16"},     // already Monday there
      {"America/New_York", "2026-03-16T02:00:00Z", "2026-03-09"}, // still Sunday there
      {"UTC", "2026-01-01T09:00:00Z", "2025-12-29"},              // New Year's week
      {"Pacific/Auckland", "2025-12-31T12:00:00Z", "2025-12-29"}, // 1 Jan there
      {"America/Los_Angeles", "2027-01-01T05:00:00Z", "2026-12-28"}, // 31 Dec there
  };
  for (const Case& c : cases) {
    // plannerWeekStart gets an instant without a zone, so the zone in force during the call
    // decides the day. The guard lives for one pass of the loop, which keeps the cases apart.
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(plannerWeekStart(at(c.now)), c.monday) << c.zone << " " << c.now;
  }
  // The keys run from the given Monday to the Sunday six days later, here across the end of the
  // year.
  const auto keys = plannerWeekKeys("2026-12-28");
  EXPECT_EQ(keys.front(), "2026-12-28");
  EXPECT_EQ(keys[3], "2026-12-31");
  EXPECT_EQ(keys.back(), "2027-01-03");
}

// The source week is Monday 30 March to Sunday 5 April and the target starts 7 days later, so 30
// March becomes 6 April, 2 April becomes 9 April and 5 April becomes 12 April. The plans on 29
// March and 6 April sit one day outside either end, which pins both limits.
TEST(MealPlans, CopyWeekAcrossAMonthEndPrependsShiftedCopiesOfThePersonsPlansOnly) {
  StoreFixture f;
  // Carries calories and notes so the test can tell a full copy from one that takes over just the
  // name and the slot.
  MealPlan kept = plan("2026-03-30", "breakfast", "Oats");
  kept.calories = 320;
  kept.notes = "with banana";
  // Collection order after these adds: newest first.
  addMealPlan(*f.store, plan("2026-04-06", "lunch", "Next Monday"));    // outside the week
  addMealPlan(*f.store, plan("2026-03-31", "lunch", "Anu's", "p-anu")); // another person
  addMealPlan(*f.store, plan("2026-04-05", "dinner", "Soup"));          // Sunday
  addMealPlan(*f.store, plan("2026-04-02", "snack", "Fruit"));
  addMealPlan(*f.store, kept);
  addMealPlan(*f.store, plan("2026-03-29", "dinner", "Before")); // the Sunday before
  const std::size_t before = f.state().mealPlans.size();
  // Counted after the additions, since those write too; the difference below then belongs to the
  // copy alone.
  const int writes = f.local.documentWrites();
  // Moves the clock before copying, so that a copy's createdAt shows the time of copying.
  f.clock.set(at("2026-03-31T08:00:00Z"));

  copyMealWeek(*f.store, "2026-03-30", "2026-04-06", "self");
  const AppState& s = f.state();
  // Three plans are copied in a single store change, so the count rises by one and not by three.
  EXPECT_EQ(f.local.documentWrites(), writes + 1) << "one change";
  ASSERT_EQ(s.mealPlans.size(), before + 3);
  EXPECT_EQ(planDates(s)[0], "2026-04-06"); // Oats, in collection order
  EXPECT_EQ(planDates(s)[1], "2026-04-09"); // Fruit
  EXPECT_EQ(planDates(s)[2], "2026-04-12"); // Soup, Sunday → Sunday
  const MealPlan& oats = s.mealPlans[0];
  EXPECT_EQ(oats.name, "Oats");
  EXPECT_EQ(oats.calories, 320);
  EXPECT_EQ(oats.notes, "with banana");
  EXPECT_EQ(oats.mealType, "breakfast");
  EXPECT_EQ(oats.createdAt, "2026-03-31T08:00:00.000Z");
  // Plans are updated and deleted by id, so a copy sharing its original's id would be changed or
  // removed along with it. The first three entries are the copies and the rest are the plans from
  // before.
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 3; j < s.mealPlans.size(); ++j)
      EXPECT_NE(s.mealPlans[i].id, s.mealPlans[j].id);
  // The target Monday already had a lunch: both stay.
  const std::vector<std::string> dates = planDates(s);
  // Copying never replaces what is in a slot: the count covers the plan that was there and the
  // copy of Oats.
  EXPECT_EQ(std::count(dates.begin(), dates.end(), "2026-04-06"), 2);

  const int afterCopy = f.local.documentWrites();
  // A source week without plans, and below it a source that cannot be read as a date, both end
  // without a write.
  copyMealWeek(*f.store, "2026-05-04", "2026-05-11", "self");
  EXPECT_EQ(f.local.documentWrites(), afterCopy) << "nothing to copy: no change";
  copyMealWeek(*f.store, "not a date", "2026-05-11", "self");
  EXPECT_EQ(f.local.documentWrites(), afterCopy);
}

// Three plans and four copied weeks give 3 + 4 × 3 = 15. The days chosen are Monday, Wednesday and
// Sunday, so both ends of the week are covered.
TEST(MealPlans, CopyingFourWeeksForwardRepeatsTheWeekInEach) {
  StoreFixture f;
  for (const char* day : {"2026-03-09", "2026-03-11", "2026-03-15"})
    addMealPlan(*f.store, plan(day, "lunch", "Rice"));
  // The source stays the week of 9 March on each pass while the target moves on to 16, 23 and 30
  // March and 6 April. Copies made by one pass are therefore not picked up by the next.
  for (int w = 1; w <= 4; ++w)
    copyMealWeek(*f.store, "2026-03-09", dates::addDays("2026-03-09", 7 * w), "self");
  ASSERT_EQ(f.state().mealPlans.size(), 15u);
  for (int w = 1; w <= 4; ++w) {
    const std::string first = dates::addDays("2026-03-09", 7 * w);
    const std::string last = dates::addDays(first, 6);
    const auto dates = planDates(f.state());
    // Comparing the strings is enough because ISO days order as text the way they do in the
    // calendar, also across the end of March.
    EXPECT_EQ(std::count_if(dates.begin(), dates.end(),
                            [&](const std::string& d) { return d >= first && d <= last; }),
              3)
        << first;
  }
}

// Plans on the first and the last day of the range go, those one day outside stay. The survivors
// keep their newest-first order, which is why 12 March, added last, leads the list.
TEST(MealPlans, ClearRangeTakesBothEndsAndOnlyThePersonWhenGiven) {
  StoreFixture f;
  addMealPlan(*f.store, plan("2026-03-08", "lunch", "Before"));
  addMealPlan(*f.store, plan("2026-03-09", "lunch", "First"));
  addMealPlan(*f.store, plan("2026-03-15", "lunch", "Last"));
  addMealPlan(*f.store, plan("2026-03-16", "lunch", "After"));
  addMealPlan(*f.store, plan("2026-03-12", "lunch", "Anu's", "p-anu"));
  clearMealRange(*f.store, "2026-03-09", "2026-03-15", std::string("self"));
  EXPECT_EQ(planDates(f.state()),
            (std::vector<std::string>{"2026-03-12", "2026-03-16", "2026-03-08"}));
  // Without a person the same range applies to everyone, so the plan on the 12th goes as well.
  clearMealRange(*f.store, "2026-03-09", "2026-03-15");
  EXPECT_EQ(planDates(f.state()), (std::vector<std::string>{"2026-03-16", "2026-03-08"}));
}

// New plans go to the front, so the first added is the last match in the collection and the lookup
// has to prefer that one. A week copied onto a filled slot thus leaves the visible plan in place
// until it is deleted.
TEST(MealPlans, SlotShowsTheFirstAddedAndDeletingItRevealsTheNext) {
  StoreFixture f;
  const MealPlan first = addMealPlan(*f.store, plan("2026-03-10", "breakfast", "Oats"));
  addMealPlan(*f.store, plan("2026-03-10", "breakfast", "Copy"));
  addMealPlan(*f.store, plan("2026-03-10", "breakfast", "Anu's", "p-anu"));
  addMealPlan(*f.store, plan("2026-03-10", "lunch", "Rice"));
  const MealPlan* shown = plannedMeal(f.state(), "self", "2026-03-10", "breakfast");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name, "Oats");
  deleteMealPlan(*f.store, first.id);
  // Looked up again because the earlier pointer belongs to the plan that was just deleted.
  shown = plannedMeal(f.state(), "self", "2026-03-10", "breakfast");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name, "Copy");
  EXPECT_EQ(plannedMeal(f.state(), "self", "2026-03-11", "breakfast"), nullptr);
}

// One save function covers three outcomes: an empty plan id adds, a known id updates that plan,
// and a blank name removes it. Name and notes are trimmed here, unlike in the meal diary.
TEST(MealPlans, SlotFormAddsUpdatesAndABlankNameDeletes) {
  StoreFixture f;
  SlotPlace place{"self", "2026-03-10", "dinner", ""};
  savePlanForm(*f.store, place, PlanForm{"  Paneer  ", "", "  spicy "});
  ASSERT_EQ(f.state().mealPlans.size(), 1u);
  // Held by value, so the id stays usable after the saves below replace the stored plan.
  MealPlan p = f.state().mealPlans[0];
  EXPECT_EQ(p.name, "Paneer");
  EXPECT_EQ(p.notes, "spicy");
  EXPECT_FALSE(p.calories) << "empty calories are none";
  EXPECT_EQ(p.personId, "self");

  // The id ties the next save to the stored plan, and the size check shows that it was replaced
  // and not joined by a second one.
  place.planId = p.id;
  savePlanForm(*f.store, place, PlanForm{"Paneer tikka", "450", ""});
  ASSERT_EQ(f.state().mealPlans.size(), 1u);
  EXPECT_EQ(f.state().mealPlans[0].name, "Paneer tikka");
  EXPECT_EQ(f.state().mealPlans[0].calories, 450);
  EXPECT_EQ(planFormOf(&f.state().mealPlans[0]).calories, "450");

  // The calories are still filled in, but the name alone decides: spaces count as blank, so the
  // plan goes.
  savePlanForm(*f.store, place, PlanForm{"   ", "450", ""});
  EXPECT_TRUE(f.state().mealPlans.empty());
  const int writes = f.local.documentWrites();
  savePlanForm(*f.store, SlotPlace{"self", "2026-03-10", "dinner", ""}, PlanForm{"", "", ""});
  EXPECT_EQ(f.local.documentWrites(), writes) << "a blank empty slot stores nothing";
}

// Spaces before the number are skipped and text after it is ignored, so "12 g" reads as 12. Signs,
// a bare decimal point and exponents count as part of a number; "inf" does not. No number at all
// gives nullopt, which keeps it distinct from a typed zero.
TEST(DietNumbers, WeightsAndPlannedCaloriesReadTheirLeadingNumber) {
  struct Case {
    const char* typed;
    std::optional<double> value;
  } cases[] = {{"", std::nullopt}, {"abc", std::nullopt}, {"12", 12},          {" 12.5 ", 12.5},
               {".5", 0.5},        {"12 g", 12},          {"+3", 3},           {"-4", -4},
               {"1e3", 1000},      {"inf", std::nullopt}, {"kg", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(leadingNumber(c.typed), c.value) << c.typed;
}

// An empty cost becomes 0 here, whereas empty calories in a plan stay unset. The meal goes to the
// first entry of people because the form names nobody.
TEST(DietForms, MealIsLoggedForTheFirstPersonWithNumbersAsTyped) {
  StoreFixture f;
  MealForm form = newMealForm("dinner", "2026-03-09");
  form.name = " Dal ";
  form.calories = "450";
  form.protein = "12.5";
  form.cost = "";
  EXPECT_TRUE(canSave(form));
  saveMealForm(*f.store, form);
  ASSERT_EQ(f.state().dietMeals.size(), 1u);
  const DietMeal& m = f.state().dietMeals[0];
  EXPECT_EQ(m.name, " Dal ") << "the diary keeps the name as typed";
  EXPECT_EQ(m.mealType, "dinner");
  EXPECT_EQ(m.date, "2026-03-09");
  EXPECT_EQ(m.calories, 450);
  EXPECT_EQ(m.protein, 12.5);
  EXPECT_EQ(m.cost, 0);
  EXPECT_EQ(m.personId, f.state().people[0].id);
  EXPECT_TRUE(f.state().customFoods.empty()) << "not saved as a food unless asked";

  // The save function applies the name rule itself, so a caller that skips canSave still stores
  // nothing.
  form.name = "";
  EXPECT_FALSE(canSave(form));
  saveMealForm(*f.store, form);
  EXPECT_EQ(f.state().dietMeals.size(), 1u);
}

// The same form gives two records: a meal, and a food whose name is trimmed from " Poha " to
// "Poha". Filling a form from the food turns its numbers back into text without needless decimals,
// so 270 reads "270" and 48.5 reads "48.5".
TEST(DietForms, SavedFoodRoundTripFillsTheNextMealAndCanBeRemoved) {
  StoreFixture f;
  MealForm form = newMealForm("breakfast", "2026-03-10");
  form.name = " Poha ";
  form.calories = "270";
  form.protein = "6";
  form.carbs = "48.5";
  form.fat = "7";
  form.cost = "40";
  form.saveAsFood = true;
  saveMealForm(*f.store, form);
  ASSERT_EQ(f.state().customFoods.size(), 1u);
  // A copy, because the food is still needed after further saves have changed the store.
  const CustomFood food = f.state().customFoods[0];
  EXPECT_EQ(food.name, "Poha");
  EXPECT_EQ(food.calories, 270);
  EXPECT_EQ(food.carbs, 48.5);
  EXPECT_FALSE(food.id.empty());
  EXPECT_FALSE(food.createdAt.empty());

  const MealForm next = withFood(newMealForm("lunch", "2026-03-11"), food);
  EXPECT_EQ(next.name, "Poha");
  EXPECT_EQ(next.calories, "270");
  EXPECT_EQ(next.protein, "6");
  EXPECT_EQ(next.carbs, "48.5");
  EXPECT_EQ(next.fat, "7");
  EXPECT_EQ(next.mealType, "lunch") << "the slot and day stay the dialog's";
  EXPECT_EQ(next.date, "2026-03-11");
  saveMealForm(*f.store, next);
  EXPECT_EQ(f.state().dietMeals[0].carbs, 48.5);
  // The flag to save as a food does not come along with the filled form, so logging from a food
  // adds no second one.
  EXPECT_EQ(f.state().customFoods.size(), 1u);

  // A meal holds its own name and numbers and not a link to the food, so removing the food leaves
  // the diary whole.
  deleteCustomFood(*f.store, food.id);
  EXPECT_TRUE(f.state().customFoods.empty());
  EXPECT_EQ(f.state().dietMeals.size(), 2u) << "meals made from a food stay";
}

// The calories field is never filled and is stored as 0, while the type comes from the new form's
// default.
TEST(DietForms, ExerciseKeepsNotesAsTypedAndZeroForEmptyNumbers) {
  StoreFixture f;
  ExerciseForm form = newExerciseForm("2026-03-10");
  EXPECT_EQ(form.type, "cardio");
  form.name = "Walk";
  form.duration = "30";
  form.notes = " park ";
  saveExerciseForm(*f.store, form);
  const DietExercise& e = f.state().dietExercises[0];
  EXPECT_EQ(e.durationMinutes, 30);
  EXPECT_EQ(e.caloriesBurned, 0);
  EXPECT_EQ(e.notes, " park ");
  EXPECT_EQ(e.type, "cardio");
}

// Net is eaten minus burned with no floor: 300 - 500 = -200. The 900 logged on 9 March must stay
// out of the totals.
TEST(DietDay, TotalsOfTheDayAndNetMayGoBelowZero) {
  StoreFixture f;
  DietMeal m = meal("2026-03-10", 300);
  m.protein = 10.4;
  m.carbs = 40;
  m.fat = 9.6;
  addDietMeal(*f.store, m);
  addDietMeal(*f.store, meal("2026-03-09", 900));
  DietExercise run;
  run.date = "2026-03-10";
  run.caloriesBurned = 500;
  addDietExercise(*f.store, run);
  const DayTotals t = dayTotals(f.state(), "2026-03-10");
  EXPECT_EQ(t.eaten, 300);
  EXPECT_EQ(t.burned, 500);
  EXPECT_EQ(t.net(), -200);
  EXPECT_DOUBLE_EQ(t.protein, 10.4);
  EXPECT_EQ(mealsOf(f.state(), "2026-03-10", "lunch").size(), 1u);
  EXPECT_TRUE(mealsOf(f.state(), "2026-03-10", "dinner").empty());
}

// After these adds the collection holds 10, 9, 10 and 8 March. Sorting by date has to keep equal
// dates in that order, which gives indexes 0, 2, 1 and 3.
TEST(DietExercises, LatestDateFirstAndOneDateInCollectionOrder) {
  StoreFixture f;
  for (const char* day : {"2026-03-08", "2026-03-10", "2026-03-09", "2026-03-10"}) {
    DietExercise e;
    e.date = day;
    e.name = day;
    addDietExercise(*f.store, e);
  }
  const auto rows = exercisesByDate(f.state());
  ASSERT_EQ(rows.size(), 4u);
  // The two rows of 10 March have the same name and date, so their ids are what tells them apart.
  EXPECT_EQ(rows[0]->id, f.state().dietExercises[0].id); // the later-added 10 March first
  EXPECT_EQ(rows[1]->id, f.state().dietExercises[2].id);
  EXPECT_EQ(rows[2]->date, "2026-03-09");
  EXPECT_EQ(rows[3]->date, "2026-03-08");
}

TEST(DietStore, TypedRecordsKeepUnknownMembersAcrossARestart) {
  StoreFixture f;
  addMealPlan(*f.store, plan("2026-03-10", "lunch", "Rice"));
  // A change maps the old state to a new one: the state is copied, its plan collection replaced by
  // an updated one, and the copy returned. The extra entry stands for a member the plan type has
  // no field for.
  f.store->change([](const AppState& s) {
    AppState n = s;
    n.mealPlans = n.mealPlans.updatedById(
        s.mealPlans[0].id, [](MealPlan& p) { p.extra.emplace_back("tag", json::Value("family")); });
    return n;
  });
  // Reading from the reopened store means that the record has been through saving and loading, not
  // just through memory.
  const AppState& s = f.reopen().state();
  ASSERT_EQ(s.mealPlans.size(), 1u);
  // Unset calories have to come back unset; a 0 would turn "not given" into a typed value.
  EXPECT_FALSE(s.mealPlans[0].calories);
  ASSERT_EQ(s.mealPlans[0].extra.size(), 1u);
  EXPECT_EQ(s.mealPlans[0].extra[0].first, "tag");
}

} // namespace
} // namespace tavelo
