/*
 * Checks the money, routine and health reports, the vehicle watch line and the HTML export, each
 * computed from an AppState or a record, often with a period name, and a moment in time. A test
 * fills the collections it needs through small builders such as entry, habit and dose, calls the
 * report and compares counts, sums, labels and chart values. Apart from the period and baby tests,
 * which pass moments of their own, the expected figures hang on kNow: moving it shifts every day
 * key built with dayKeyBack and the start of each period.
 */
#include "money/reports.h"
#include "records_fixture.h"
#include "store/app_state.h"
#include "support/store_fixture.h"
#include "support/vehicle_fixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::at;
using testing::collectionOf;
using testing::ScopedTimeZone;

// Tuesday 10 March 2026, 09:30 UTC.
const dates::Millis kNow = at("2026-03-10T09:30:00Z");

// Category and note have defaults because most sums don't depend on them. Two entries with the
// same date and category get the same id, so don't look a record up by it.
Transaction entry(std::string type, double amount, std::string date, std::string category = "Food",
                  std::string note = {}) {
  Transaction t;
  // Joined first, while date and category still hold their text; both are moved from below.
  t.id = date + category;
  t.type = std::move(type);
  t.amount = amount;
  t.date = std::move(date);
  t.category = std::move(category);
  t.note = std::move(note);
  return t;
}

// Drops the day keys so a whole chart can be compared in one check. The order is kept, and the
// charts run from the oldest day to today.
std::vector<double> values(const std::vector<ReportDay>& days) {
  std::vector<double> out;
  for (const ReportDay& d : days)
    out.push_back(d.value);
  return out;
}

// Today is one of the days counted, so "7d" goes back only six: 10 − 6 = 4 March. In the same way
// "30d" goes back 29 days to 9 February and "90d" goes back 89 to 11 December.
TEST(ReportPeriod, StartsSoManyUtcDaysBackAndHasNoEnd) {
  struct Case {
    const char* period;
    const char* now;
    std::optional<std::string> start;
  } cases[] = {
      {"7d", "2026-03-10T09:30:00Z", "2026-03-04"},
      {"30d", "2026-03-10T09:30:00Z", "2026-02-09"},
      {"90d", "2026-03-10T09:30:00Z", "2025-12-11"},
      {"all", "2026-03-10T09:30:00Z", std::nullopt},
      // Just before UTC midnight the UTC day is still the 10th, whatever the local day.
      {"7d", "2026-03-10T23:59:59Z", "2026-03-04"},
      {"7d", "2026-03-11T00:00:00Z", "2026-03-05"},
  };
  // Kolkata is 5:30 ahead, so 23:59:59Z on the 10th is already the 11th there. A start taken from
  // the local day would be 5 March in that case, and the check for 4 March would fail.
  const ScopedTimeZone kolkata("Asia/Kolkata");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period) + " at " + c.now);
    EXPECT_EQ(reportPeriodStart(c.period, at(c.now)), c.start);
  }
  // The start day itself is inside and the day before is outside. Without a start, even a date in
  // 1999 is inside.
  EXPECT_TRUE(inReportPeriod("2026-03-04", "2026-03-04"));
  EXPECT_FALSE(inReportPeriod("2026-03-04", "2026-03-03"));
  EXPECT_TRUE(inReportPeriod("2026-03-04", "2027-01-01")) << "the future is in every period";
  EXPECT_TRUE(inReportPeriod(std::nullopt, "1999-01-01"));
}

TEST(MoneyReport, TotalsCountThePeriodAndEveryFutureRecord) {
  AppState s;
  s.transactions = collectionOf<Transaction>({
      entry("income", 5000, "2026-03-10"), entry("expense", 120.5, "2026-03-09"),
      entry("expense", 80, "2026-03-01"),   // in the month, not the week
      entry("income", 900, "2025-11-01"),   // only in "all"
      entry("expense", 40, "2026-03-17"),   // next week: in every period
      entry("transfer", 999, "2026-03-10"), // neither income nor expense
  });
  // The week holds 120.5 + 40 = 160.5 of expense, and the month adds the 80 of 1 March to make
  // 240.5. "90d" starts on 11 December, so the 900 earned on 1 November is still out, and only
  // "all" reaches 5000 + 900 = 5900. The counts catch a transfer that slips in.
  struct Case {
    const char* period;
    double income, expense;
    int incomes, expenses;
  } cases[] = {
      {"7d", 5000, 160.5, 1, 2},
      {"30d", 5000, 240.5, 1, 3},
      {"90d", 5000, 240.5, 1, 3},
      {"all", 5900, 240.5, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    const MoneyReport r = moneyReport(s, c.period, kNow);
    EXPECT_DOUBLE_EQ(r.income, c.income);
    EXPECT_DOUBLE_EQ(r.expense, c.expense);
    EXPECT_EQ(r.incomeCount, c.incomes);
    EXPECT_EQ(r.expenseCount, c.expenses);
    // For the week this is 5000 − 160.5 = 4839.5.
    EXPECT_DOUBLE_EQ(r.net(), c.income - c.expense);
  }
}

// The chart's length doesn't follow the period: it is 14 days ending today, and days before the
// period's start stay in place with the value 0.
TEST(MoneyReport, SpendingChartHasFourteenDaysAndZerosBeforeThePeriod) {
  AppState s;
  std::vector<Transaction> list;
  // One expense for each chart day: 10.5 today, 20.5 yesterday, up to 140.5 on 25 February. The
  // amounts all differ, so a value in the wrong slot shows, and the half shows which way rounding
  // goes.
  for (int k = 0; k < 14; ++k)
    list.push_back(entry("expense", 10.0 * (k + 1) + 0.5, dayKeyBack(kNow, k)));
  list.push_back(entry("expense", 1000, "2026-03-17")); // in the period, not on the chart
  list.push_back(entry("income", 1000, "2026-03-10"));  // not spending
  s.transactions = collectionOf(std::move(list));

  // The week starts on 4 March, which is k = 6, so the first value that isn't zero is 70.5 → 71.
  const MoneyReport week = moneyReport(s, "7d", kNow);
  ASSERT_EQ(week.spending.size(), 14u);
  EXPECT_EQ(week.spending.front().key, "2026-02-25");
  EXPECT_EQ(week.spending.back().key, "2026-03-10");
  // k = 13 … 7 lie before the week; the values round half up.
  EXPECT_EQ(values(week.spending),
            (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 71, 61, 51, 41, 31, 21, 11}));
  // Without a start nothing is blanked, yet the 1000 spent on 17 March still has no slot, because
  // the chart ends today.
  const MoneyReport all = moneyReport(s, "all", kNow);
  EXPECT_EQ(values(all.spending),
            (std::vector<double>{141, 131, 121, 111, 101, 91, 81, 71, 61, 51, 41, 31, 21, 11}));
}

// The slices are sorted by value, largest first, and cut to eight.
TEST(MoneyReport, CategoryRingKeepsTheEightLargestWithPaletteColours) {
  AppState s;
  std::vector<Transaction> list;
  const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  // The amounts rise with the names, from A at 10 to J at 100, so the ring has to turn the
  // collection order round. A and B are the two smallest and drop out, which leaves C as the last
  // slice.
  for (int i = 0; i < 10; ++i)
    list.push_back(entry("expense", 10.0 * (i + 1), "2026-03-09", names[i]));
  list.push_back(entry("expense", 0.4, "2026-03-09", "A")); // A: 10.4 → 10
  s.transactions = collectionOf(std::move(list));
  const MoneyReport r = moneyReport(s, "30d", kNow);
  ASSERT_EQ(r.byCategory.size(), 8u);
  EXPECT_EQ(r.byCategory[0].label, "J");
  EXPECT_EQ(r.byCategory[0].value, 100);
  EXPECT_EQ(r.byCategory[0].colour, "#06B6D4");
  EXPECT_EQ(r.byCategory[7].label, "C");
  EXPECT_EQ(r.byCategory[7].colour, "#F97316");
  // Percent of the ring's own total (100 + 90 + … + 30 = 520).
  EXPECT_EQ(r.byCategory[0].percent, 19);
  // 30 / 520 = 5.77 → 6, and for J 100 / 520 = 19.2 → 19. Dividing by all spending, 550.4 with A
  // and B, would give 5 and 18 instead.
  EXPECT_EQ(r.byCategory[7].percent, 6);

  s.transactions = collectionOf<Transaction>({entry("income", 10, "2026-03-09")});
  EXPECT_TRUE(moneyReport(s, "30d", kNow).byCategory.empty()) << "no expense, no ring";
  // The tenth colour starts the palette again.
  EXPECT_EQ(reportPaletteColour(9), "#06B6D4");
}

// The monthly figure adds active subscriptions, each brought to a month, to the EMIs of active
// loans. Records in recurringExpenses are left out on purpose, which the rent below proves.
TEST(MoneyReport, RecurringIsSubscriptionsPerMonthAndActiveEmisOnly) {
  auto sub = [](double amount, std::string cycle, std::string category, bool active = true) {
    Subscription x;
    // The id and the name take their copies before cycle and category are moved from.
    x.id = cycle + category;
    x.name = category;
    x.amount = amount;
    x.cycle = std::move(cycle);
    x.category = std::move(category);
    x.active = active;
    return x;
  };
  auto loan = [](std::string name, double principal, double outstanding, double emi,
                 std::string status = "active") {
    Loan l;
    l.id = name;
    l.name = std::move(name);
    l.principal = principal;
    l.outstanding = outstanding;
    l.emi = emi;
    l.status = std::move(status);
    return l;
  };
  AppState s;
  // Weekly counts 4.33 times a month and yearly one twelfth, so the active ones come to 433 + 100
  // + 50 + 10 = 593.
  s.subscriptions = collectionOf<Subscription>({
      sub(100, "weekly", "Fitness"),       // 433
      sub(1200, "yearly", "Streaming"),    // 100
      sub(50, "monthly", "Streaming"),     // 50
      sub(10, "daily", ""),                // any other cycle as is, under "Other"
      sub(999, "monthly", "Music", false), // paused: left out
  });
  // Old is closed, so neither a row nor its 700 may appear. Gift would divide by a principal of 0.
  // Half tests a loan without an EMI: it adds nothing to the total but keeps its row.
  s.loans = collectionOf<Loan>({
      loan("Car", 1000, 250, 1000.4),
      loan("Old", 5000, 0, 700, "closed"),
      loan("Gift", 0, 0, 0),
      loan("Half", 3, 1.5, 0),
  });
  RecurringExpense rent;
  rent.id = "rent";
  rent.amount = 20000;
  s.recurringExpenses = collectionOf<RecurringExpense>({rent});

  const MoneyReport r = moneyReport(s, "30d", kNow);
  EXPECT_TRUE(r.hasActiveSubscription);
  // 4.33 has no exact binary form, so the sum is compared with a small tolerance.
  EXPECT_NEAR(r.subsMonthly, 593, 1e-9);
  EXPECT_DOUBLE_EQ(r.emiTotal, 1000.4);
  // 593 + 1000.4 = 1593.4 → 1593.
  EXPECT_EQ(r.recurring(), 1593) << "rent is not counted";

  ASSERT_EQ(r.subscriptionsByCategory.size(), 3u);
  EXPECT_EQ(r.subscriptionsByCategory[0].label, "Fitness");
  EXPECT_EQ(r.subscriptionsByCategory[0].value, 433);
  EXPECT_EQ(r.subscriptionsByCategory[1].label, "Streaming");
  // The two Streaming subscriptions merge into one slice: 1200 / 12 + 50 = 150.
  EXPECT_EQ(r.subscriptionsByCategory[1].value, 150);
  EXPECT_EQ(r.subscriptionsByCategory[2].label, "Other");

  ASSERT_EQ(r.loans.size(), 3u) << "active loans only";
  // The percent is the share already paid back: (1000 − 250) / 1000 = 75%.
  EXPECT_EQ(r.loans[0].percent, 75);
  EXPECT_EQ(r.loans[1].percent, 0) << "no principal";
  EXPECT_EQ(r.loans[2].percent, 50);
}

// The line names only dates that are past or near, joined by a middle dot. They keep the fixed
// order insurance, PUC, service: in the third case the PUC date is the older one but comes second.
// An empty line means there is nothing to watch.
TEST(MoneyReport, VehicleWatchListsRenewalsWithinThirtyDaysAndThosePast) {
  struct Case {
    const char* what;
    const char* insurance;
    const char* puc;
    const char* service;
    std::string line;
  } cases[] = {
      {"nothing set", "", "", "", ""},
      {"all far off", "2026-06-01", "2026-05-01", "2026-04-30", ""},
      {"one soon, one past", "2026-03-20", "2025-12-01", "2026-06-01",
       "Insurance 2026-03-20 · PUC 2025-12-01"},
      // UTC midnight of the 9th of April is within 30 days of 09:30 on the 10th of March; the
      // 10th of April is not.
      {"the last day in", "", "", "2026-04-09", "Service 2026-04-09"},
      {"the first day out", "", "", "2026-04-10", ""},
      {"not a date", "soon", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vehicle v = testing::vehicleOf("v1", "Swift", "", c.insurance, c.puc, c.service);
    const VehicleWatch w = vehicleWatch(v, kNow);
    EXPECT_EQ(w.name, "Swift");
    EXPECT_EQ(w.line, c.line);
  }
}

// The name is copied into the id before it is moved. The default is "daily" because streaks and
// daily counts skip other frequencies.
Habit habit(std::string name, std::vector<std::string> days, std::string frequency = "daily") {
  Habit h;
  h.id = name;
  h.name = std::move(name);
  h.frequency = std::move(frequency);
  h.completedDates = std::move(days);
  return h;
}

// Turns offsets into day keys, 0 being today, and keeps the order given, so a test can list a
// habit's days forwards or backwards.
std::vector<std::string> daysBack(std::initializer_list<int> ks) {
  std::vector<std::string> out;
  for (int k : ks)
    out.push_back(dayKeyBack(kNow, k));
  return out;
}

// A streak needs a tick today and ends at the first gap. "Not today" has six days in a row but
// none today, so it can't win with 6. "Five" stops at the gap five days back, and "Also five" ties
// with it but comes later in the collection. "Weekly" would reach 8 if it were counted.
TEST(RoutineReport, StreaksCountBackFromTodayAndTheBestIsTheFirstLongest) {
  AppState s;
  s.habits = collectionOf<Habit>({
      habit("Not today", daysBack({1, 2, 3, 4, 5, 6})),
      habit("Five", daysBack({0, 1, 2, 3, 4, 6})),
      habit("Also five", daysBack({4, 3, 2, 1, 0})),
      habit("Weekly", daysBack({0, 1, 2, 3, 4, 5, 6, 7}), "weekly"),
  });
  // The chart values follow from the offsets: six days back "Not today" and "Five" are ticked (2),
  // five days back only "Not today" (1), four to one days back all three daily habits (3), and
  // today the two with a streak (2).
  const RoutineReport r = routineReport(s, "30d", kNow);
  EXPECT_EQ(r.dailyHabits, 3);
  EXPECT_EQ(r.habitsToday, 2);
  EXPECT_EQ(r.bestStreak, 5);
  EXPECT_EQ(r.bestStreakHabit, "Five");
  // Daily habits ticked on each of the last 14 days, oldest first.
  EXPECT_EQ(values(r.habitDays), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 2, 1, 3, 3, 3, 3, 2}));

  std::vector<std::string> year;
  // 400 days without a gap still give a best streak of 365, because the count back stops there.
  for (int k = 0; k < 400; ++k)
    year.push_back(dayKeyBack(kNow, k));
  s.habits = collectionOf<Habit>({habit("Always", year)});
  EXPECT_EQ(routineReport(s, "all", kNow).bestStreak, 365);

  // With no daily habit at all, the counts are 0 and the best habit's name is empty.
  s.habits = collectionOf<Habit>({habit("Weekly", daysBack({0}), "weekly")});
  const RoutineReport none = routineReport(s, "30d", kNow);
  EXPECT_EQ(none.dailyHabits, 0);
  EXPECT_EQ(none.habitsToday, 0);
  EXPECT_EQ(none.bestStreak, 0);
  EXPECT_EQ(none.bestStreakHabit, "");
}

// The period limits completed goals and events here, but not reminders. Blank categories and types
// are grouped under "Other".
TEST(RoutineReport, RemindersGoalsEventsAndTimers) {
  auto reminder = [](std::string date, bool done, std::string category) {
    Reminder m;
    // Built before date and category are moved from.
    m.id = date + category;
    m.date = std::move(date);
    m.isCompleted = done;
    m.category = std::move(category);
    return m;
  };
  auto goal = [](std::string title, double current, double target,
                 std::optional<std::string> completedAt) {
    Goal g;
    g.id = title;
    g.title = std::move(title);
    g.currentValue = current;
    g.targetValue = target;
    g.unit = "km";
    g.completedAt = std::move(completedAt);
    return g;
  };
  auto event = [](std::string date, std::string type) {
    Event e;
    e.id = date + type;
    e.eventDate = std::move(date);
    e.eventType = std::move(type);
    return e;
  };
  AppState s;
  s.reminders = collectionOf<Reminder>({
      reminder("2026-03-09", false, "family"), // overdue
      reminder("2026-03-10", false, "work"),   // today: not overdue
      reminder("2026-01-01", true, "family"),  // done: not overdue
      reminder("", false, ""),                 // no date: not overdue; "Other"
  });
  // A goal without a completion time is active. Week was completed at the first instant of the
  // period, 4 March, and Older one millisecond before it.
  s.goals = collectionOf<Goal>({
      goal("Run", 12.5, 50, std::nullopt),
      goal("Zero", 3, 0, std::nullopt),
      goal("Week", 10, 10, "2026-03-04T00:00:00.000Z"),
      goal("Older", 10, 10, "2026-03-03T23:59:59.999Z"),
  });
  s.events = collectionOf<Event>({event("2026-03-05", "wedding"), event("2026-04-01", ""),
                                  event("2026-03-06", "wedding"), event("2026-02-01", "moi")});
  Timer t;
  t.id = "t";
  t.label = "Tea";
  t.totalSeconds = 270;
  t.mode = "timer";
  s.activeTimers = collectionOf<Timer>({t});

  const RoutineReport r = routineReport(s, "7d", kNow);
  // The reminder of 1 January lies before the week and is counted all the same, so one of four is
  // done: 25%.
  EXPECT_EQ(r.reminders, 4);
  EXPECT_EQ(r.remindersDone, 1);
  EXPECT_EQ(r.overdue, 1);
  EXPECT_EQ(r.donePercent, 25);
  ASSERT_EQ(r.remindersByCategory.size(), 3u);
  EXPECT_EQ(r.remindersByCategory[0].label, "family");
  EXPECT_EQ(r.remindersByCategory[0].value, 2);
  EXPECT_EQ(r.remindersByCategory[2].label, "Other");

  EXPECT_EQ(r.activeGoals, 2);
  EXPECT_EQ(r.completedInPeriod, 1);
  ASSERT_EQ(r.goals.size(), 2u);
  // 12.5 / 50 = 25%. Zero has progress but a target of 0, where a division would have no useful
  // result.
  EXPECT_EQ(r.goals[0].percent, 25);
  EXPECT_EQ(r.goals[1].percent, 0) << "no target";
  // "all" has no start, so Older is counted as well.
  EXPECT_EQ(routineReport(s, "all", kNow).completedInPeriod, 2);

  // The two weddings and the event of 1 April count; the one of 1 February is before the week, so
  // its type gets no slice either.
  EXPECT_EQ(r.events, 3) << "a future event is in the period";
  ASSERT_EQ(r.eventsByType.size(), 2u);
  EXPECT_EQ(r.eventsByType[0].label, "wedding");
  EXPECT_EQ(r.eventsByType[0].value, 2);
  EXPECT_EQ(r.eventsByType[1].label, "Other");

  ASSERT_EQ(r.timers.size(), 1u);
  EXPECT_EQ(r.timers[0].minutes, 5) << "4.5 minutes round up";

  // With no reminders the percent is 0, not the result of 0 / 0.
  const RoutineReport empty = routineReport(AppState{}, "7d", kNow);
  EXPECT_EQ(empty.donePercent, 0);
  EXPECT_TRUE(empty.remindersByCategory.empty());
}

// The id joins all three strings, so it is made before they are moved from.
MedicationLog dose(std::string medication, std::string date, std::string status) {
  MedicationLog l;
  l.id = medication + date + status;
  l.medicationId = std::move(medication);
  l.date = std::move(date);
  l.status = std::move(status);
  return l;
}

// Adherence is taken / (taken + missed), rounded to a whole percent: 2 / 3 gives 67. A dose counts
// as missed when it is marked so, or when it is still pending on a day before today. Pending doses
// of today or later count on neither side, and if both sides are 0 the result is 0.
TEST(HealthReport, AdherenceCountsPastPendingDosesAsMissed) {
  struct Case {
    const char* what;
    std::vector<MedicationLog> logs;
    int taken, missed, adherence;
  } cases[] = {
      {"only taken",
       {dose("m", "2026-03-09", "taken"), dose("m", "2026-03-10", "taken")},
       2,
       0,
       100},
      {"nothing taken or missed", {dose("m", "2026-03-10", "pending")}, 0, 0, 0},
      {"yesterday still pending is missed",
       {dose("m", "2026-03-09", "pending"), dose("m", "2026-03-09", "taken"),
        dose("m", "2026-03-10", "pending")},
       1,
       1,
       50},
      {"a dose marked missed",
       {dose("m", "2026-03-10", "missed"), dose("m", "2026-03-10", "taken"),
        dose("m", "2026-03-10", "taken")},
       2,
       1,
       67},
      {"before the period",
       {dose("m", "2026-02-01", "pending"), dose("m", "2026-03-10", "taken")},
       1,
       0,
       100},
      {"a future pending dose is not missed", {dose("m", "2026-03-12", "pending")}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState s;
    s.medicationLogs = collectionOf(c.logs);
    const HealthReport r = healthReport(s, "7d", kNow);
    EXPECT_EQ(r.taken, c.taken);
    EXPECT_EQ(r.missed, c.missed);
    EXPECT_EQ(r.adherence, c.adherence);
  }
}

// Each medication gets a row, even without logs. Logs are matched by medication id, so the dose
// for "z" joins no row and shows only in the overall count.
TEST(HealthReport, AdherencePerMedicationInCollectionOrder) {
  Medication a;
  a.id = "a";
  a.name = "Aspirin";
  a.color = "#EF4444";
  Medication b;
  b.id = "b";
  b.name = "Iron";
  AppState s;
  s.medications = collectionOf<Medication>({a, b});
  s.medicationLogs = collectionOf<MedicationLog>(
      {dose("a", "2026-03-10", "taken"), dose("a", "2026-03-08", "pending"),
       dose("a", "2026-03-07", "taken"), dose("z", "2026-03-07", "taken")});
  const HealthReport r = healthReport(s, "7d", kNow);
  ASSERT_EQ(r.medications.size(), 2u);
  EXPECT_EQ(r.medications[0].name, "Aspirin");
  EXPECT_EQ(r.medications[0].colour, "#EF4444");
  EXPECT_EQ(r.medications[0].taken, 2);
  // The dose of 8 March is still pending on the 10th, so it is missed: 2 / (2 + 1) → 67%.
  EXPECT_EQ(r.medications[0].missed, 1);
  EXPECT_EQ(r.medications[0].percent, 67);
  EXPECT_EQ(r.medications[1].taken + r.medications[1].missed, 0);
  EXPECT_EQ(r.medications[1].percent, 0);
  EXPECT_EQ(r.taken, 3) << "a log of a removed medication still counts overall";
}

// Averages and totals use the period's logs, while the 14-day charts read days before it too.
// Several figures below hold only because of that difference.
TEST(HealthReport, SleepWeightAndDiet) {
  auto night = [](std::string date, double hours, double quality) {
    SleepLog l;
    l.id = date + std::to_string(hours);
    l.date = std::move(date);
    l.durationHours = hours;
    l.quality = quality;
    return l;
  };
  // A body log may lack a weight. The one of 10 March does, and must not become the last weight.
  auto weighing = [](std::string date, std::optional<double> kg) {
    BodyLog b;
    b.id = date;
    b.date = std::move(date);
    b.weight = kg;
    return b;
  };
  AppState s;
  s.sleepLogs = collectionOf<SleepLog>({
      night("2026-03-10", 7.25, 4),
      night("2026-03-10", 3, 1), // a second log that day: not on the chart
      night("2026-03-09", 8, 5), night("2026-02-01", 6, 2), // before the week
  });
  // Out of order on purpose: the change is latest − earliest by date.
  s.bodyLogs =
      collectionOf<BodyLog>({weighing("2026-03-09", 71.26), weighing("2026-03-05", 72),
                             weighing("2026-03-10", std::nullopt), weighing("2026-01-01", 90)});
  DietMeal m1;
  m1.date = "2026-03-10";
  m1.mealType = "lunch";
  m1.calories = 600.4;
  // Copies the date of m1, so both meals fall on today and their calories add up.
  DietMeal m2 = m1;
  m2.mealType = "";
  m2.calories = 200;
  DietMeal old = m1;
  old.date = "2026-03-01";
  s.dietMeals = collectionOf<DietMeal>({m1, m2, old});
  DietExercise e;
  e.date = "2026-03-09";
  e.type = "yoga";
  e.durationMinutes = 30;
  e.caloriesBurned = 120;
  s.dietExercises = collectionOf<DietExercise>({e});

  const HealthReport r = healthReport(s, "7d", kNow);
  // Both logs of 10 March count as nights, although the chart shows just the first of them.
  EXPECT_EQ(r.nights, 3);
  EXPECT_DOUBLE_EQ(r.averageSleep, 6.1);   // 18.25 / 3 = 6.083…
  EXPECT_DOUBLE_EQ(r.averageQuality, 3.3); // 10 / 3
  ASSERT_TRUE(r.lastWeight);
  // The latest log that has a weight is that of 9 March. The value itself isn't rounded; only the
  // change is.
  EXPECT_DOUBLE_EQ(*r.lastWeight, 71.26);
  EXPECT_DOUBLE_EQ(r.weightChange, -0.7); // 71.26 − 72 = −0.74
  // Without a start the earliest weight is the 90 of 1 January: 71.26 − 90 = −18.74 → −18.7.
  EXPECT_EQ(healthReport(s, "all", kNow).weightChange, -18.7);
  // 600.4 + 200; the meal of 1 March is before the week.
  EXPECT_NEAR(r.caloriesIn, 800.4, 1e-9);
  EXPECT_EQ(r.caloriesOut, 120);
  EXPECT_EQ(r.activeMinutes, 30);
  ASSERT_EQ(r.caloriesByMeal.size(), 2u);
  EXPECT_EQ(r.caloriesByMeal[0].label, "lunch");
  EXPECT_EQ(r.caloriesByMeal[0].value, 600);
  EXPECT_EQ(r.caloriesByMeal[1].label, "Other");
  ASSERT_EQ(r.minutesByExercise.size(), 1u);
  EXPECT_EQ(r.minutesByExercise[0].value, 30);

  // The charts read every log, not only the period's.
  ASSERT_EQ(r.sleepDays.size(), 14u);
  EXPECT_EQ(r.sleepDays[13].value, 7.25);
  EXPECT_EQ(r.sleepDays[12].value, 8);
  EXPECT_EQ(r.calorieDays[13].value, 800);
  // Slot 13 is 10 March, so slot 4 is nine days earlier. Its 600.4 calories are shown as 600.
  EXPECT_EQ(r.calorieDays[4].value, 600) << "1 March is on the chart though not in the week";

  // With no logs the averages are 0, not a division by zero, and the last weight is absent instead
  // of 0.
  const HealthReport empty = healthReport(AppState{}, "7d", kNow);
  EXPECT_EQ(empty.averageSleep, 0);
  EXPECT_FALSE(empty.lastWeight);
  EXPECT_EQ(empty.weightChange, 0);
}

// The age is the difference of calendar months and ignores the day of the month, so a child born
// on 31 December is already three months old on 1 March.
TEST(HealthReport, BabyAgeInCalendarMonthsWithLatestMeasurementAndNextVaccine) {
  // Needed for the age: the moment used below is in February by UTC and in March here, which
  // decides between 2 and 3 months.
  const ScopedTimeZone kolkata("Asia/Kolkata");
  BabyProfile baby;
  baby.id = "b";
  baby.name = "Asha";
  baby.dob = "2025-12-31";
  baby.avatarEmoji = "";
  // Has no birth date, measurement or vaccine, so its row checks what is shown when everything is
  // missing.
  BabyProfile unborn;
  unborn.id = "u";
  unborn.name = "Bean";
  BabyMeasurement early;
  early.babyId = "b";
  early.date = "2026-02-01";
  early.weight = 4;
  BabyMeasurement latest;
  latest.babyId = "b";
  latest.date = "2026-03-01";
  latest.weight = 4.5;
  latest.headCircumference = 38;
  auto vaccine = [](std::string name, std::string date, std::string status) {
    BabyVaccine v;
    v.babyId = "b";
    v.name = std::move(name);
    v.scheduledDate = std::move(date);
    v.status = std::move(status);
    return v;
  };
  AppState s;
  s.babyProfiles = collectionOf<BabyProfile>({baby, unborn});
  s.babyMeasurements = collectionOf<BabyMeasurement>({early, latest});
  // The next vaccine is the earliest upcoming one by date, not the first in the list: OPV on 20
  // March comes before DTP on 10 April, and BCG is skipped because it has been given.
  s.babyVaccines = collectionOf<BabyVaccine>({vaccine("DTP", "2026-04-10", "upcoming"),
                                              vaccine("BCG", "2026-01-01", "given"),
                                              vaccine("OPV", "2026-03-20", "upcoming")});
  // 00:30 on 1 March in Kolkata is still February in UTC: the local month counts.
  const HealthReport r = healthReport(s, "30d", at("2026-02-28T19:00:00Z"));
  ASSERT_EQ(r.babies.size(), 2u);
  // An empty emoji falls back to the baby face.
  EXPECT_EQ(r.babies[0].avatar, "👶");
  EXPECT_EQ(r.babies[0].ageMonths, 3) << "Dec → Mar, whatever the days";
  EXPECT_EQ(r.babies[0].latest, "Latest: 4.5kg · head 38cm (2026-03-01)");
  EXPECT_EQ(r.babies[0].nextVaccine, "Next vaccine: OPV on 2026-03-20");
  EXPECT_EQ(r.babies[1].ageMonths, 0) << "no birth date";
  EXPECT_EQ(r.babies[1].latest, "");
  EXPECT_EQ(r.babies[1].nextVaccine, "");
}

// The section and period passed in appear only in the heading here: with "health" and "90d" the
// page still has the same four sections, and its transactions are those of March alone.
TEST(ReportHtml, FourSectionsOfThisMonthWithEveryTextEscaped) {
  AppState s;
  s.transactions = collectionOf<Transaction>({
      entry("expense", 1234.5, "2026-03-02", "Food", "<b>Dosa</b> & chai"),
      entry("income", 50000, "2026-02-28", "Salary", "last month"),
      entry("income", 700, "2026-03-09", "Gift", ""),
  });
  Goal done;
  done.title = "Read";
  done.currentValue = 12;
  done.targetValue = 12;
  done.unit = "books";
  // Differs from done only in title and current value, so the status column must come from the
  // amounts: 12 of 12 is "Done", 3.5 of 12 is not.
  Goal open = done;
  open.title = "Run";
  open.currentValue = 3.5;
  s.goals = collectionOf<Goal>({done, open});

  const std::string html = reportHtml(s, "health", "90d", kNow, "10/03/2026", "10/03/2026, 15:00");
  EXPECT_NE(html.find("<title>Tavelo Report</title>"), std::string::npos);
  EXPECT_NE(html.find("health · 90d · Generated 10/03/2026"), std::string::npos);
  for (const char* section : {"Transactions this month", "Subscriptions", "Habits", "Goals"})
    EXPECT_NE(html.find(std::string("<h2>") + section + "</h2>"), std::string::npos) << section;
  EXPECT_NE(html.find("&lt;b&gt;Dosa&lt;/b&gt; &amp; chai"), std::string::npos);
  // The escaped text being present isn't enough; the raw tag must be gone too.
  EXPECT_EQ(html.find("<b>Dosa"), std::string::npos);
  EXPECT_NE(html.find("<td>₹1234.5</td>"), std::string::npos) << "a plain amount, no grouping";
  EXPECT_EQ(html.find("last month"), std::string::npos) << "February is not this month";
  EXPECT_LT(html.find("Dosa"), html.find("Gift")) << "collection order";
  EXPECT_NE(html.find("<td>12/12 books</td><td>Done</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>3.5/12 books</td><td>In progress</td>"), std::string::npos);
  // Subscriptions and habits have none.
  std::size_t none = 0;
  // Each search starts one character after the last hit, or it would find the same one for ever.
  for (auto at = html.find("No data."); at != std::string::npos; at = html.find("No data.", at + 1))
    ++none;
  EXPECT_EQ(none, 2u);
  EXPECT_NE(html.find("Generated by Tavelo · 10/03/2026, 15:00"), std::string::npos);
}

} // namespace
} // namespace tavelo
