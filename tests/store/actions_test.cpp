/*
 * Runs the store's actions against a fixture with a settable clock and a local store that counts
 * document writes, then reads the resulting state back. Besides the values, the tests pin down
 * which changes share the old objects, which ones cause a write and which ones reach the
 * listeners. Records and dates are predictable because ids run id1, id2 and the clock starts on 10
 * March 2026. The last tests cover observers: their order, their failures and their life beyond
 * the store.
 */
#include "core/json.h"
#include "store/actions.h"
#include "store/state_fields.h"
#include "support/store_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::StoreFixture;

TEST(DefaultState, FirstStartHasTheDocumentedDefaults) {
  StoreFixture f;
  const AppState& s = f.state();
  EXPECT_EQ(s.module, "routine");
  EXPECT_EQ(s.page, "routine-home");
  EXPECT_EQ(s.theme, "dark");
  EXPECT_EQ(s.settings->themeMode, "dark");
  EXPECT_TRUE(s.settings->soundEnabled);
  EXPECT_FALSE(s.settings->notificationsEnabled);
  EXPECT_FALSE(s.settings->tourCompleted);
  EXPECT_EQ(s.profile->name, "User");
  EXPECT_EQ(s.profile->currency, "₹");
  ASSERT_EQ(s.people.size(), 1u);
  // The id "self" matters beyond this test: deletePerson hands records over to it and refuses to
  // delete it.
  EXPECT_EQ(s.people[0].id, "self");
  EXPECT_EQ(s.people[0].name, "Me");
  EXPECT_EQ(s.eyeRestIntervalMin, 20);
  EXPECT_EQ(s.postureIntervalMin, 45);
  EXPECT_EQ(s.appLocale, "en");
  std::string pomodoro;
  codec::writeValue(*s.pomodoroConfig, pomodoro);
  // Comparing the encoded text checks the names and order of the fields along with their values.
  EXPECT_EQ(
      pomodoro,
      R"({"workMinutes":25,"shortBreakMinutes":5,"longBreakMinutes":15,"sessionsBeforeLong":4})");
  EXPECT_TRUE(s.activeTimers.empty());
  // The local store stays empty until the first change.
  EXPECT_TRUE(f.local.rows().empty());
  EXPECT_EQ(f.local.documentWrites(), 0);
}

TEST(NavigationActions, SetModuleGoesToItsHomePageAndSetPageLeavesTheModule) {
  struct Case {
    std::string module;
    std::string page;
  } cases[] = {{"health", "health-home"}, {"money", "money-home"}, {"routine", "routine-home"}};
  StoreFixture f;
  for (const Case& c : cases) {
    setModule(*f.store, c.module);
    EXPECT_EQ(f.state().module, c.module);
    EXPECT_EQ(f.state().page, c.page);
  }
  // Moving to the money module first proves that setPage leaves the module alone, as "reminders"
  // is not its home page.
  setModule(*f.store, "money");
  setPage(*f.store, "reminders");
  EXPECT_EQ(f.state().module, "money");
  EXPECT_EQ(f.state().page, "reminders");
}

TEST(AppearanceActions, ToggleThemeFlipsDarkAndLight) {
  StoreFixture f;
  toggleTheme(*f.store);
  EXPECT_EQ(f.state().theme, "light");
  toggleTheme(*f.store);
  EXPECT_EQ(f.state().theme, "dark");
  setTheme(*f.store, "light");
  // Choosing "auto" changes only the stored mode; the theme set just before stays in effect.
  updateSettings(*f.store, [](Settings& s) { s.themeMode = "auto"; });
  EXPECT_EQ(f.state().theme, "light");
  EXPECT_EQ(f.state().settings->themeMode, "auto");
  EXPECT_TRUE(f.state().settings->soundEnabled) << "merge keeps the other settings";
}

// The fraction is dropped first and the limits applied after: 2.7 becomes 2 and is raised to 5,
// while 120.99 becomes 120 and needs no clamping. Eye rest is held to 5 to 120 minutes and posture
// to 5 to 180, so 200 is stored as 180 and -3 as 5.
TEST(IntervalSetters, ClampAfterRoundingDown) {
  struct Case {
    bool eyeRest;
    double given;
    std::int64_t stored;
  } cases[] = {
      {true, 2.7, 5},    {true, 500, 120}, {true, 20.9, 20},  {true, 5, 5},   {true, 120.99, 120},
      {false, 200, 180}, {false, 4.99, 5}, {false, 45.5, 45}, {false, -3, 5},
  };
  StoreFixture f;
  for (const Case& c : cases) {
    if (c.eyeRest) {
      setEyeRestIntervalMin(*f.store, c.given);
      EXPECT_EQ(f.state().eyeRestIntervalMin, c.stored) << c.given;
    } else {
      setPostureIntervalMin(*f.store, c.given);
      EXPECT_EQ(f.state().postureIntervalMin, c.stored) << c.given;
    }
  }
}

TEST(TagActions, AddTrimsAndDefaultsTheColourAndAppends) {
  StoreFixture f;
  // The returned tag carries the id given by the store, which the later update and delete need to
  // find it.
  const Tag first = addTag(*f.store, "  groceries ");
  addTag(*f.store, "work", "#EF4444");
  ASSERT_EQ(f.state().tags.size(), 2u);
  EXPECT_EQ(f.state().tags[0].name, "groceries");
  EXPECT_EQ(f.state().tags[0].color, "#06B6D4");
  EXPECT_EQ(f.state().tags[0].id, first.id);
  EXPECT_EQ(f.state().tags[1].color, "#EF4444");
  updateTag(*f.store, first.id, [](Tag& t) { t.color = "#10B981"; });
  EXPECT_EQ(f.state().tags[0].color, "#10B981");
  EXPECT_EQ(f.state().tags[0].name, "groceries");
  deleteTag(*f.store, first.id);
  ASSERT_EQ(f.state().tags.size(), 1u);
  EXPECT_EQ(f.state().tags[0].name, "work");
}

TEST(TemplateActions, NewestFirstWithIdAndCreatedAtAfterTheGivenFields) {
  StoreFixture f;
  addTemplate(*f.store, json::Object{{"name", "Rent"}, {"kind", "transaction"}});
  addTemplate(*f.store, json::Object{{"name", "Call mum"}, {"kind", "reminder"}});
  ASSERT_EQ(f.state().templates.size(), 2u);
  // The text comparison fixes the order of the keys too: the caller's own fields come first, then
  // id and createdAt. The second template added has id2 and stands at index 0.
  EXPECT_EQ(
      json::stringify(f.state().templates[0]),
      R"({"name":"Call mum","kind":"reminder","id":"id2","createdAt":"2026-03-10T09:30:00.000Z"})");
  // The id1 removed here is the older "Rent", which stood last in the list.
  deleteTemplate(*f.store, "id1");
  ASSERT_EQ(f.state().templates.size(), 1u);
  EXPECT_EQ(recordId(f.state().templates[0]), "id2");
}

TEST(PeopleActions, DeletePersonMovesHealthAndHabitRecordsToSelfOnly) {
  StoreFixture f;
  Person ravi;
  ravi.name = "Ravi";
  ravi.relationship = "Child";
  const Person added = addPerson(*f.store, ravi);
  const std::string rid = added.id;
  // One change sets up a record for Ravi in each of six collections, plus a medication that
  // already belongs to self. That second one is there to show that records needing no move are
  // left alone.
  f.store->change([&](const AppState& s) {
    AppState n = s;
    Medication m1, m2;
    m1.id = "m1";
    m1.personId = rid;
    m2.id = "m2";
    m2.personId = "self";
    n.medications = Collection<Medication>{m1, m2};
    Habit h1;
    h1.id = "h1";
    h1.personId = rid;
    n.habits = Collection<Habit>{h1};
    BodyLog b1;
    b1.id = "b1";
    b1.personId = rid;
    n.bodyLogs = Collection<BodyLog>{b1};
    SleepLog s1;
    s1.id = "s1";
    s1.personId = rid;
    n.sleepLogs = Collection<SleepLog>{s1};
    DietMeal d1;
    d1.id = "d1";
    d1.personId = rid;
    n.dietMeals = Collection<DietMeal>{d1};
    MealPlan p1;
    p1.id = "p1";
    p1.personId = rid;
    n.mealPlans = Collection<MealPlan>{p1};
    return n;
  });
  // This copy shares its records with the store and keeps them alive after the deletion, so the
  // address comparison below tests identity and not merely equal contents.
  const AppState before = f.state();

  deletePerson(*f.store, rid);
  const AppState& s = f.state();
  ASSERT_EQ(s.people.size(), 1u);
  EXPECT_EQ(s.medications[0].personId, "self");
  EXPECT_EQ(s.habits[0].personId, "self");
  EXPECT_EQ(s.bodyLogs[0].personId, "self");
  EXPECT_EQ(s.sleepLogs[0].personId, "self");
  EXPECT_EQ(s.dietMeals[0].personId, rid) << "other collections keep the deleted id";
  EXPECT_EQ(s.mealPlans[0].personId, rid);
  // Untouched records stay the same objects.
  EXPECT_EQ(&s.medications.nodes()[1]->value, &before.medications.nodes()[1]->value);
  EXPECT_TRUE(s.dietMeals.sameAs(before.dietMeals));

  // The count is taken after the real deletion, so that only the refused one is measured.
  const int writes = f.local.documentWrites();
  deletePerson(*f.store, "self");
  EXPECT_EQ(f.state().people.size(), 1u);
  EXPECT_EQ(f.local.documentWrites(), writes) << "deleting self is not a change";
}

TEST(PeopleActions, UpdatePersonMergesAndUnknownIdChangesNothingButStillWrites) {
  StoreFixture f;
  updatePerson(*f.store, "self", [](Person& p) { p.heightCm = 172; });
  EXPECT_EQ(f.state().people[0].heightCm, 172);
  EXPECT_EQ(f.state().people[0].name, "Me");
  // Neither id below exists, yet each call still adds one document write. This differs from
  // deleting self, which adds none.
  const int writes = f.local.documentWrites();
  updatePerson(*f.store, "nobody", [](Person& p) { p.name = "x"; });
  deleteTag(*f.store, "nothing");
  EXPECT_EQ(f.local.documentWrites(), writes + 2);
}

TEST(PinActions, SetDisableAndLockOnMinimize) {
  StoreFixture f;
  setPin(*f.store, "stored-form");
  EXPECT_TRUE(f.state().pinEnabled);
  EXPECT_EQ(f.state().pinHash, "stored-form");
  // Disabling also clears the stored hash, so turning the PIN on again takes a new setPin.
  disablePin(*f.store);
  EXPECT_FALSE(f.state().pinEnabled);
  EXPECT_EQ(f.state().pinHash, "");
  toggleLockOnMinimize(*f.store);
  EXPECT_TRUE(f.state().lockOnMinimize);
}

// The encoded text shows the entries, their order in the layout and both of their fields in a
// single comparison.
std::string layoutText(const AppState& s) {
  return codec::toText(*s.featureLayout);
}

TEST(FeatureLayoutActions, OrderHideAndResetByModule) {
  StoreFixture f;
  setFeatureOrder(*f.store, {"health.sleep", "health.body"});
  EXPECT_EQ(
      layoutText(f.state()),
      R"({"health.sleep":{"hidden":false,"order":0},"health.body":{"hidden":false,"order":1}})");
  // Toggling keeps the order of an entry that exists, so health.body stays at 1 for now. For
  // money.loans, which has no entry, one is created as hidden with order 0.
  toggleFeatureHidden(*f.store, "health.body");
  toggleFeatureHidden(*f.store, "money.loans");
  // Only the ids passed are renumbered. The entry for health.body drops from 1 to 0 and stays
  // hidden, while health.sleep keeps its 0, so equal order values can occur side by side.
  setFeatureOrder(*f.store, {"health.body"});
  EXPECT_EQ(
      layoutText(f.state()),
      R"({"health.sleep":{"hidden":false,"order":0},"health.body":{"hidden":true,"order":0},"money.loans":{"hidden":true,"order":0}})");
  // No entry belongs to routine, so all three remain; the next reset removes the two health
  // entries.
  resetFeatureLayout(*f.store, "routine");
  EXPECT_EQ(f.state().featureLayout->entries.size(), 3u);
  resetFeatureLayout(*f.store, "health");
  EXPECT_EQ(layoutText(f.state()), R"({"money.loans":{"hidden":true,"order":0}})");
  // Without a module the whole layout is cleared.
  resetFeatureLayout(*f.store);
  EXPECT_EQ(layoutText(f.state()), "{}");
}

// The match is on "health." and not on "health", otherwise healthy.x would be lost with it.
TEST(FeatureLayoutActions, ResetWithAModulePrefixNeedsTheDot) {
  StoreFixture f;
  setFeatureOrder(*f.store, {"healthy.x", "health.y"});
  resetFeatureLayout(*f.store, "health");
  EXPECT_EQ(layoutText(f.state()), R"({"healthy.x":{"hidden":false,"order":0}})");
}

TEST(DayStreak, CountsConsecutiveUtcDaysAndKeepsTheStreakOverAGap) {
  StoreFixture f;
  // Monday 2026-03-09 … Friday 2026-03-13, at 23:30 UTC (already the next day east of UTC).
  const dates::Millis monday = *dates::utcMidnight("2026-03-09") + 23 * 3600000 + 1800000;
  // Monday and Tuesday build a streak of 2. Wednesday and Thursday pass without an action, and the
  // numbers stay as they were, because nothing recomputes them until the next touch. Friday's
  // touch finds a gap since Tuesday and restarts the streak at 1, while the best stays 2 and the
  // active days rise to 3.
  struct Step {
    int day;     // days after Monday
    bool active; // an active action happens
    std::int64_t streak, best, daysActive;
  } steps[] = {
      {0, true, 1, 1, 1},  {1, true, 2, 2, 2}, {2, false, 2, 2, 2},
      {3, false, 2, 2, 2}, {4, true, 1, 2, 3},
  };
  for (const Step& step : steps) {
    // Each step sets the clock from Monday and not from the previous step, so day is an absolute
    // offset.
    f.clock.set(monday + step.day * dates::kDayMs);
    if (step.active) {
      touchToday(*f.store);
      touchToday(*f.store); // a second active action the same day changes nothing
    }
    const Engagement& e = *f.state().engagement;
    EXPECT_EQ(e.dayStreak, step.streak) << "day " << step.day;
    EXPECT_EQ(e.bestDayStreak, step.best) << "day " << step.day;
    EXPECT_EQ(e.daysActive, step.daysActive) << "day " << step.day;
  }
  EXPECT_EQ(f.state().engagement->lastActiveYMD, "2026-03-13");
}

TEST(DayStreak, SecondTouchOnTheSameDayKeepsTheSameEngagementObject) {
  StoreFixture f;
  touchToday(*f.store);
  // The copy holds on to the engagement object of the first touch. An equal but newly built object
  // would fail the sameAs check.
  const AppState after = f.state();
  touchToday(*f.store);
  EXPECT_TRUE(f.state().engagement.sameAs(after.engagement));
}

TEST(DayStreak, TodayIsTheUtcDayEvenWhereItIsAlreadyTomorrow) {
  testing::ScopedTimeZone zone("Asia/Kolkata");
  StoreFixture f;
  // 01:00 on 11 March in India is still 10 March in UTC.
  f.clock.set(*dates::utcMidnight("2026-03-10") + 19 * 3600000 + 1800000);
  touchToday(*f.store);
  // The clock reads 19:30 UTC, and India's offset of 5:30 makes that 01:00 on the 11th. A key
  // taken from local time would give 2026-03-11.
  EXPECT_EQ(f.state().engagement->lastActiveYMD, "2026-03-10");
}

TEST(DailyQuest, RecordedOncePerDay) {
  StoreFixture f;
  completeDailyQuest(*f.store);
  completeDailyQuest(*f.store);
  EXPECT_EQ(f.state().engagement->questsCompleted, 1);
  EXPECT_EQ(f.state().engagement->questDoneYMD, "2026-03-10");
  // A day later the stored questDoneYMD no longer matches today, which lets the quest count again.
  f.clock.advance(dates::kDayMs);
  completeDailyQuest(*f.store);
  EXPECT_EQ(f.state().engagement->questsCompleted, 2);
}

TEST(Observe, ListenersGetNewAndPreviousStateInOrderAndCanLeave) {
  StoreFixture f;
  std::vector<std::string> calls;
  // The function returned by observe removes the listener, and offA uses it between the two
  // toggles.
  auto offA = f.store->observe([&](const AppState& next, const AppState& prev) {
    calls.push_back("a:" + prev.theme + "->" + next.theme);
  });
  auto offB = f.store->observe(
      [&](const AppState& next, const AppState&) { calls.push_back("b:" + next.theme); });
  toggleTheme(*f.store);
  offA();
  toggleTheme(*f.store);
  // Within the first change a runs before b, in the order they were added. The second change
  // reaches b alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:dark->light", "b:light", "b:dark"}));
}

TEST(Observe, AnIdenticalStateNotifiesNobodyAndOnlyTheFirstChangeWrites) {
  StoreFixture f;
  int calls = 0;
  auto off = f.store->observe([&](const AppState&, const AppState&) { ++calls; });
  // Returning the state unchanged still writes once here, because the local store is empty until a
  // first change.
  f.store->change([](const AppState& s) { return s; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.local.documentWrites(), 1) << "the first change writes the fresh document";
  f.store->change([](const AppState& s) { return s; });
  // A new page is a real change and reaches the listener, yet the number of document writes stays
  // at 1.
  setPage(*f.store, "notes");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.local.documentWrites(), 1) << "the rows already hold exactly this document";
  off();
}

// The store calls all three listeners and keeps the new state before it reports the trouble. It
// then throws a single ListenerFailure with the message of the first exception; the later
// logic_error does not replace it.
TEST(Observe, AFailingListenerStopsNeitherTheOthersNorTheWrite) {
  StoreFixture f;
  std::vector<std::string> seen;
  auto first = f.store->observe(
      [](const AppState&, const AppState&) { throw std::runtime_error("view failed"); });
  auto second = f.store->observe([&](const AppState& next, const AppState&) {
    seen.push_back(next.theme);
    throw std::logic_error("second view failed too");
  });
  auto third =
      f.store->observe([&](const AppState& next, const AppState&) { seen.push_back(next.theme); });
  try {
    setTheme(*f.store, "light");
    // Reached only if setTheme returns normally, which would mean that the failure was swallowed.
    ADD_FAILURE() << "the failure must be reported";
  } catch (const ListenerFailure& e) {
    EXPECT_STREQ(e.what(), "view failed") << "the first failure";
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"light", "light"}));
  EXPECT_EQ(f.state().theme, "light");
  first();
  second();
  third();
  // Reopening reads the state back from the local store, which proves that the write took place
  // despite the exceptions.
  EXPECT_EQ(f.reopen().state().theme, "light");
}

TEST(Observe, AnObservationThatOutlivesItsStoreIsHarmless) {
  StoreFixture f;
  int calls = 0;
  Observation watch(f.store->observe([&](const AppState&, const AppState&) { ++calls; }));
  toggleTheme(*f.store);
  // The toggle after this goes to the new store, where watch was never registered, so the count
  // stays at 1.
  f.reopen(); // the store that watch belongs to is gone
  toggleTheme(*f.store);
  EXPECT_EQ(calls, 1);
  watch.reset(); // must not touch the destroyed store
}

} // namespace
} // namespace tavelo
