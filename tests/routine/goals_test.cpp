/*
 * Checks the goal functions without a page: adding, progress, percentages, days left, form
 * handling, milestones, filtering and the stored JSON. Goals mostly enter the store through the
 * same form functions as the dialog uses and are read back by id after each change. Whether a goal
 * is achieved is held in completedAt, which a progress update sets or clears and a form edit
 * leaves alone. Default deadlines and days left follow UTC dates, so those tests switch the local
 * zone and expect results that don't move with it.
 */
#include "core/codec.h"
#include "routine/goals.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

class GoalsTest : public ::testing::Test {
protected:
  // Saves a goal through the form, as the dialog does; returns its id.
  std::string add(const std::string& title, const std::string& target,
                  const std::string& milestones = "") {
    GoalForm form = newGoalForm(f.clock.now());
    form.title = title;
    form.target = target;
    form.unit = "kg";
    form.milestones = milestones;
    saveGoalForm(*f.store, "", form);
    // A save with an empty id puts the new goal first, so index 0 is the one just added.
    return f.state().goals[0].id;
  }
  // The id must belong to a goal in the store, since the lookup is dereferenced unchecked. Calling
  // it again after each change reads the current record rather than one held from before.
  const Goal& goal(const std::string& id) const { return *f.state().goals.findById(id); }

  StoreFixture f;
};

TEST_F(GoalsTest, AddStampsANewGoalFirstWithNoProgressWhateverItCarried) {
  add("Older", "5");
  Goal given;
  // The id, the progress and the completion time set here are all replaced by addGoal, which gives
  // a new id, zero and no completion.
  given.id = "mine";
  given.title = "Run";
  given.targetValue = 10;
  given.currentValue = 7;
  given.completedAt = "2020-01-01T00:00:00.000Z";
  const Goal added = addGoal(*f.store, given);
  ASSERT_EQ(f.state().goals.size(), 2u);
  EXPECT_EQ(f.state().goals[0].id, added.id) << "newest first";
  EXPECT_NE(added.id, "mine");
  EXPECT_EQ(added.currentValue, 0);
  EXPECT_FALSE(added.completedAt);
  EXPECT_EQ(added.createdAt, "2026-03-10T09:30:00.000Z");
}

TEST_F(GoalsTest, ProgressIsCappedAtTheTargetAndDecidesAchievedBothWays) {
  const std::string id = add("Lose weight", "10");
  updateGoalProgress(*f.store, id, 12);
  EXPECT_EQ(goal(id).currentValue, 10) << "capped at the target";
  EXPECT_EQ(goal(id).completedAt, "2026-03-10T09:30:00.000Z");
  EXPECT_EQ(goalPercent(goal(id)), 100);

  f.clock.advance(dates::kDayMs);
  updateGoalProgress(*f.store, id, 4);
  EXPECT_EQ(goal(id).currentValue, 4);
  EXPECT_FALSE(goal(id).completedAt) << "falling below the target clears it";

  const std::string zero = add("Nothing", "0");
  // A target of 0 can't be divided by, so the percentage is 0 whatever the progress.
  EXPECT_EQ(goalPercent(goal(zero)), 0);
  updateGoalProgress(*f.store, zero, 0);
  EXPECT_TRUE(goal(zero).completedAt) << "0 reaches a target of 0";
  EXPECT_EQ(goalPercent(goal(zero)), 0) << "a target of 0 shows 0 %, achieved or not";
}

TEST_F(GoalsTest, EditingTheTargetLeavesAnAchievedGoalAchieved) {
  const std::string id = add("Read", "10");
  updateGoalProgress(*f.store, id, 10);
  // One target below the 10 already reached and one above it. Completion is decided when progress
  // is updated, not when the form is saved, so 10 of 5 isn't cut down to 5 and 10 of 20 stays
  // achieved.
  for (const char* target : {"5", "20"}) {
    GoalForm form = formOf(goal(id));
    form.target = target;
    saveGoalForm(*f.store, id, form);
    EXPECT_TRUE(goal(id).completedAt) << target;
    EXPECT_EQ(goal(id).currentValue, 10) << target;
  }
  EXPECT_EQ(goalPercent(goal(id)), 50) << "achieved, yet under 100 % after raising the target";
}

TEST(GoalPercent, RoundsTheShareAndStaysWithin0And100) {
  // Shares are rounded to the nearest whole number: 1 of 3 gives 33, 2 of 3 gives 67, and 1 of 200
  // is 0.5, which rounds up to 1. More than the target stops at 100, and a target of zero or less
  // gives 0.
  struct Case {
    double current, target;
    int percent;
  } cases[] = {{0, 10, 0},    {5, 10, 50}, {1, 3, 33},  {2, 3, 67},    {1, 200, 1},
               {15, 10, 100}, {10, 0, 0},  {10, -5, 0}, {0.1, 0.3, 33}};
  for (const Case& c : cases) {
    Goal g;
    g.currentValue = c.current;
    g.targetValue = c.target;
    EXPECT_EQ(goalPercent(g), c.percent) << c.current << " of " << c.target;
  }
}

TEST(GoalDaysLeft, CountsWholeDaysUpToTheDeadlinesUtcMidnightInAnyZone) {
  using Look = DaysLeft::Look;
  // The figures are the time from now to the deadline's midnight, rounded up to whole days. From
  // 09:30 on the 10th to the 16th is 5 days and 14.5 hours, so 6d left. Midnight on the 10th lies
  // 9.5 hours back, which rounds up to 0 and reads as due today.
  struct Case {
    const char* now;
    const char* deadline;
    std::string text;
    // The change from Soon to Later falls between 6 and 7 days left.
    Look look;
  } cases[] = {
      {"2026-03-10T09:30:00.000Z", "2026-03-10", "Due today", Look::Today},
      {"2026-03-10T09:30:00.000Z", "2026-03-09", "1d overdue", Look::Overdue},
      {"2026-03-10T09:30:00.000Z", "2026-03-11", "1d left", Look::Soon},
      {"2026-03-10T09:30:00.000Z", "2026-03-16", "6d left", Look::Soon},
      {"2026-03-10T09:30:00.000Z", "2026-03-17", "7d left", Look::Later},
      {"2026-03-10T09:30:00.000Z", "2026-02-28", "10d overdue", Look::Overdue},
      // Around midnight: the day turns at UTC midnight, not at the local one.
      {"2026-03-10T00:00:00.000Z", "2026-03-10", "Due today", Look::Today},
      {"2026-03-09T23:59:59.999Z", "2026-03-10", "1d left", Look::Soon},
      {"2026-03-10T23:59:59.999Z", "2026-03-10", "Due today", Look::Today},
      {"2026-03-11T00:00:00.000Z", "2026-03-10", "1d overdue", Look::Overdue},
      {"2026-03-10T09:30:00.000Z", "", "", Look::None},
      {"2026-03-10T09:30:00.000Z", "someday", "", Look::None},
  };
  for (const char* zone : {"UTC", "Asia/Kolkata", "America/Los_Angeles"}) {
    // The same texts are expected in each zone. Counting by local date would fail here: at
    // midnight UTC on the 10th it is still the 9th in Los Angeles, which would give 1d left
    // instead of due today.
    ScopedTimeZone tz(zone);
    for (const Case& c : cases) {
      Goal g;
      // An empty deadline and one that is no date are treated alike: no text and the look None.
      g.deadline = c.deadline;
      const DaysLeft left = daysLeftText(g, at(c.now));
      EXPECT_EQ(left.text, c.text) << zone << " " << c.now << " → " << c.deadline;
      EXPECT_EQ(left.look, c.look) << zone << " " << c.now << " → " << c.deadline;
    }
  }
}

TEST(GoalForm, TheDefaultDeadlineIsTheUtcDateThirtyDaysOn) {
  ScopedTimeZone tz("Asia/Kolkata"); // already the 11th locally: not the day that counts
  // Both ends of the UTC day give the same deadline. At 23:30 UTC it is 05:00 on the 11th in
  // Kolkata, and counting from there would give 10 April.
  EXPECT_EQ(newGoalForm(at("2026-03-10T23:30:00.000Z")).deadline, "2026-04-09");
  EXPECT_EQ(newGoalForm(at("2026-03-10T00:00:00.000Z")).deadline, "2026-04-09");
}

TEST(GoalMilestones, OneUndoneMilestonePerLineThatIsNotBlank) {
  // Each line is trimmed and then dropped if nothing is left, which also removes the \r of Windows
  // line ends and the empty piece after a final newline. Equal lines are not merged: each becomes
  // a milestone of its own.
  struct Case {
    std::string text;
    std::vector<std::string> titles;
  } cases[] = {
      {"", {}},
      {"Lose 2kg\nLose 5kg\nLose 10kg", {"Lose 2kg", "Lose 5kg", "Lose 10kg"}},
      {"  first  \n\n \t \nsecond\n", {"first", "second"}},
      {"windows\r\nline ends\r\n", {"windows", "line ends"}},
      {"same\nsame", {"same", "same"}},
  };
  for (const Case& c : cases) {
    // The ids come from a counter handed in by the test. Finding m1, m2 and so on without gaps
    // shows that a dropped line uses up no id.
    int n = 0;
    const std::vector<Milestone> made =
        milestonesFromText(c.text, [&] { return "m" + std::to_string(++n); });
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < made.size(); ++i) {
      titles.push_back(made[i].title);
      EXPECT_FALSE(made[i].done);
      EXPECT_EQ(made[i].id, "m" + std::to_string(i + 1)) << "each gets an id of its own";
    }
    EXPECT_EQ(titles, c.titles) << c.text;
  }
}

TEST_F(GoalsTest, SavingAnEditRebuildsMilestonesUndoneWithNewIdsAndKeepsProgress) {
  const std::string id = add("Lose weight", "10", "Lose 2kg\nLose 5kg\nLose 10kg");
  // The ids are copied as strings before any change, so they can still be compared once the save
  // has replaced the milestones.
  std::vector<std::string> before;
  for (const Milestone& m : goal(id).milestones)
    before.push_back(m.id);
  // Toggles the first and third by id, so the undone one between them shows that the others are
  // left alone.
  toggleMilestone(*f.store, id, before[0]);
  toggleMilestone(*f.store, id, before[2]);
  EXPECT_TRUE(goal(id).milestones[0].done);
  EXPECT_FALSE(goal(id).milestones[1].done) << "only the one toggled changes";
  updateGoalProgress(*f.store, id, 4);

  // The form carries the milestones as titles only, without ids or ticks. Saving it unchanged
  // therefore makes three new undone ones, while the progress of 4, which the form doesn't set,
  // stays.
  const GoalForm form = formOf(goal(id));
  EXPECT_EQ(form.milestones, "Lose 2kg\nLose 5kg\nLose 10kg");
  EXPECT_EQ(form.target, "10");
  saveGoalForm(*f.store, id, form);

  const Goal& after = goal(id);
  ASSERT_EQ(after.milestones.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(after.milestones[i].done) << i;
    EXPECT_NE(after.milestones[i].id, before[i]) << i;
  }
  EXPECT_EQ(after.milestones[2].title, "Lose 10kg");
  EXPECT_EQ(after.currentValue, 4);
  EXPECT_FALSE(after.completedAt);
}

TEST_F(GoalsTest, TheFormNeedsATitleAndATargetAndStoresTrimmedTexts) {
  GoalForm form = newGoalForm(f.clock.now());
  EXPECT_FALSE(canSave(form));
  // Spaces alone count as no title, so the form stays unsaveable although it now has a target.
  form.title = "   ";
  form.target = "5";
  EXPECT_FALSE(canSave(form));
  // Called although canSave is false, to show that the save makes the check itself.
  saveGoalForm(*f.store, "", form);
  EXPECT_TRUE(f.state().goals.empty()) << "a blank title saves nothing";

  form.title = "  Save ₹1 lakh ";
  form.description = "  rainy day ";
  form.target = "100000.5";
  form.unit = " ₹";
  form.category = "Finance";
  form.color = "#10B981";
  ASSERT_TRUE(canSave(form));
  saveGoalForm(*f.store, "", form);
  const Goal& g = f.state().goals[0];
  EXPECT_EQ(g.title, "Save ₹1 lakh");
  EXPECT_EQ(g.description, "rainy day");
  EXPECT_EQ(g.targetValue, 100000.5);
  EXPECT_EQ(g.unit, " ₹") << "the unit is stored as typed";
  EXPECT_EQ(g.category, "Finance");
  // The deadline was never touched, so the form's default is what gets stored.
  EXPECT_EQ(g.deadline, "2026-04-09");
  EXPECT_EQ(g.color, "#10B981");
}

TEST(GoalNumbers, ATextThatIsNoNumberCountsAsZero) {
  // Spaces around a number are ignored. A lone point or minus sign, as left by a number half
  // typed, gives 0 like any other text that is no number.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12", 12}, {"12.5", 12.5}, {" 7 ", 7}, {"", 0}, {"abc", 0}, {".", 0}, {"-", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(numberOrZero(c.text), c.value) << c.text;
}

TEST(GoalOrder, SoonestDeadlineFirstTiesInCollectionOrderAndNoDeadlineLast) {
  AppState s;
  // Fills in just what ordering and filtering look at. Setting completedAt is what makes a goal
  // count as achieved; the time itself plays no part here.
  auto goal = [](const char* id, const char* deadline, bool done, const char* category) {
    Goal g;
    g.id = id;
    g.deadline = deadline;
    g.category = category;
    if (done)
      g.completedAt = "2026-03-01T00:00:00.000Z";
    return g;
  };
  // The order in the collection matters: tieA stands before tieB and none before bad, and both
  // pairs keep that order in the result. 2026-13-45 is no real date, so it sorts at the end with
  // the missing deadline.
  s.goals = Collection<Goal>{
      goal("none", "", false, "Health"),           goal("late", "2026-09-01", true, "Health"),
      goal("tieA", "2026-04-01", false, "Travel"), goal("bad", "2026-13-45", false, "Health"),
      goal("tieB", "2026-04-01", true, "Health"),  goal("soon", "2026-03-12", false, "Health")};
  // Status and category both have to match, and "all" lets everything through for its side.
  auto ids = [&](std::string_view status, std::string_view category) {
    std::vector<std::string> out;
    for (const Goal* g : shownGoals(s, status, category))
      out.push_back(g->id);
    return out;
  };
  using V = std::vector<std::string>;
  // Being achieved plays no part in the order: tieB and late stand among the active goals by their
  // deadlines.
  EXPECT_EQ(ids("all", "all"), (V{"soon", "tieA", "tieB", "late", "none", "bad"}));
  EXPECT_EQ(ids("active", "all"), (V{"soon", "tieA", "none", "bad"}));
  EXPECT_EQ(ids("done", "all"), (V{"tieB", "late"}));
  EXPECT_EQ(ids("done", "Health"), (V{"tieB", "late"}));
  EXPECT_EQ(ids("all", "Travel"), (V{"tieA"}));
  EXPECT_EQ(ids("all", "Career"), V{});
  // The counts cover the whole state, whatever filter was used above: soon, tieA, none and bad are
  // active, tieB and late achieved.
  const GoalCounts counts = goalCounts(s);
  EXPECT_EQ(counts.active, 4);
  EXPECT_EQ(counts.achieved, 2);
}

TEST_F(GoalsTest, DeleteRemovesOnlyThatGoal) {
  const std::string a = add("A", "1");
  const std::string b = add("B", "1");
  // B was added later and stands at index 0, so deleting A must remove the goal with that id and
  // not the front one.
  deleteGoal(*f.store, a);
  ASSERT_EQ(f.state().goals.size(), 1u);
  EXPECT_EQ(f.state().goals[0].id, b);
}

TEST(GoalRecord, MembersItDoesNotKnowSurviveAReadAndAWrite) {
  // There is an extra member at both levels, streak on the goal and note on the milestone, because
  // the nested record has to carry its own through as well.
  const json::Value stored = json::parse(
      R"({"id":"g1","title":"Run","targetValue":10,"milestones":[{"id":"m","title":"5k","done":true,"note":"x"}],"completedAt":null,"streak":3})");
  const Goal g = codec::fromJson<Goal>(stored);
  EXPECT_EQ(g.title, "Run");
  ASSERT_EQ(g.milestones.size(), 1u);
  EXPECT_TRUE(g.milestones[0].done);
  const json::Value written = codec::toJson(g);
  EXPECT_EQ(written.find("streak")->asNumber(), 3);
  EXPECT_EQ(written.find("milestones")->asArray()[0].find("note")->asString(), "x");
  // A goal that isn't achieved is written with an explicit null, not with the member left out.
  EXPECT_TRUE(written.find("completedAt")->isNull());
}

} // namespace
} // namespace tavelo
