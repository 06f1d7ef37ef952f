/*
 * Checks the forward-looking figures: budget shares, the ninety-day cash flow, and the yearly cost
 * and state of subscriptions. Small builders make the records, which go into an AppState or a bare
 * collection and are passed to the calculation with a fixed time. The cash flow tests also fix the
 * time zone, since the window is counted from local midnight. Its starting balance comes from past
 * records and its events from recurring expenses, subscriptions and income sources, each event
 * moving the running balance on.
 */
#include "money/outlook.h"
#include "records_fixture.h"
#include "store/app_state.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::at;
using testing::collectionOf;
using testing::kTuesdayMorning;
using testing::ScopedTimeZone;

// The id is put together before date and category are moved away. Two expenses with the same date
// and category get the same id.
Transaction expense(std::string date, double amount, std::string category = "Food & Dining") {
  Transaction t;
  t.id = date + category;
  t.type = "expense";
  t.date = std::move(date);
  t.amount = amount;
  t.category = std::move(category);
  return t;
}

Budget budget(std::string category, double limit, std::string month) {
  Budget b;
  b.category = std::move(category);
  b.limit = limit;
  b.month = std::move(month);
  return b;
}

TEST(BudgetShares, EveryRecordOfAnyMonthAgainstThisMonthsSpending) {
  AppState s;
  // Starts as an expense in the budgeted category and has only its type changed, so it would swell
  // the spending on food to 15,999 if the type were ignored.
  Transaction income = expense("2026-03-02", 9'999);
  income.type = "income";
  s.transactions = collectionOf<Transaction>(
      {expense("2026-03-05", 4'000), expense("2026-03-01", 2'000), expense("2026-02-27", 700),
       income, expense("2026-03-03", 500, "Fun")});
  s.budgets =
      collectionOf<Budget>({budget("Food & Dining", 8'000, "2026-03"),
                            budget("Food & Dining", 5'000, "2026-02"), budget("Fun", 0, "2026-03"),
                            budget("Rent", 100, "2026-03"), budget("Travel", 100, "2026-03")});
  // Every budget is measured against March's spending, whatever its own month. Food comes to 4,000
  // + 2,000 = 6,000, which is 1.2 of February's 5,000 and 0.75 of March's 8,000. The largest share
  // comes first, so the budget of 0 leads with 500 / 1.
  const std::vector<BudgetShare> shares = budgetShares(s, kTuesdayMorning);
  ASSERT_EQ(shares.size(), 5u);
  EXPECT_EQ(shares[0].budget->category, "Fun"); // a limit of 0 divides by 1
  EXPECT_DOUBLE_EQ(shares[0].share, 500);
  EXPECT_EQ(sharePercent(shares[0].share), 50'000);
  EXPECT_EQ(shares[1].budget->month, "2026-02");
  EXPECT_DOUBLE_EQ(shares[1].spent, 6'000);
  EXPECT_EQ(sharePercent(shares[1].share), 120);
  EXPECT_EQ(shares[2].budget->month, "2026-03");
  EXPECT_EQ(sharePercent(shares[2].share), 75);
  // Equal shares keep collection order.
  EXPECT_EQ(shares[3].budget->category, "Rent");
  EXPECT_EQ(shares[4].budget->category, "Travel");

  // The lower bound of each level belongs to it: 0.8 is already Near and 1 is already Over.
  EXPECT_EQ(shareLevel(0.79), ShareLevel::Fine);
  EXPECT_EQ(shareLevel(0.8), ShareLevel::Near);
  EXPECT_EQ(shareLevel(0.999), ShareLevel::Near);
  EXPECT_EQ(shareLevel(1), ShareLevel::Over);
  // 12.5 is rounded up.
  EXPECT_EQ(sharePercent(0.125), 13);
}

RecurringExpense recurring(std::string title, double amount, double day, bool active = true) {
  RecurringExpense r;
  r.id = title;
  r.title = std::move(title);
  r.amount = amount;
  r.dayOfMonth = day;
  r.isActive = active;
  return r;
}

IncomeSource salary(double amount, double day, std::string frequency = "monthly") {
  IncomeSource s;
  s.name = "Salary";
  s.amount = amount;
  s.paymentDay = day;
  s.frequency = std::move(frequency);
  return s;
}

Subscription billedOn(std::string name, std::string date, double amount) {
  Subscription s;
  s.name = std::move(name);
  s.nextBillingDate = std::move(date);
  s.amount = amount;
  return s;
}

// Puts date, signed label and balance after the event on one line, so a single comparison checks
// the order and the arithmetic. The cast drops any fraction, which is why the test below uses
// whole amounts.
std::vector<std::string> eventLines(const CashFlow& flow) {
  std::vector<std::string> out;
  for (const CashEvent& e : flow.events)
    out.push_back(e.date + " " + e.label + " " + std::to_string(static_cast<long long>(e.running)));
  return out;
}

// From 2026-03-10: the window runs 2026-03-11 to 2026-06-08; April has no 31st.
TEST(CashFlow, EventsOfTheNextNinetyDaysInDateOrder) {
  // Fixed to UTC so that the local day of the given time is the 10th on any machine.
  const ScopedTimeZone zone("UTC");
  AppState s;
  s.transactions = collectionOf<Transaction>({expense("2026-03-01", 1'000)});
  // Day 31 is skipped in a month without one, not moved to the 30th: Insurance falls on 31 March
  // and 31 May only.
  s.recurringExpenses =
      collectionOf<RecurringExpense>({recurring("Rent", 800, 1), recurring("Insurance", 100, 31),
                                      recurring("Paused", 5, 20, false)});
  Subscription paused = billedOn("Paused sub", "2026-03-12", 9);
  paused.active = false;
  // "Today" is out because the window opens tomorrow, and "Far" because it lies past 8 June. A
  // subscription counts once, on its next billing date, so Netflix does not come back in April.
  s.subscriptions = collectionOf<Subscription>({billedOn("Netflix", "2026-03-20", 649),
                                                billedOn("Today", "2026-03-10", 1),
                                                billedOn("Far", "2026-06-13", 1), paused});
  // The yearly source produces no event; only the monthly one does.
  s.incomeSources = collectionOf<IncomeSource>({salary(500, 1), salary(7, 1, "yearly")});
  // The balance opens at -1,000 from the one past expense. Netflix takes it to -1,649, Insurance
  // to -1,749, Rent to -2,549, and Salary brings it back to -2,049. On a shared day the money
  // going out is booked first.
  const CashFlow flow = cashFlow(s, kTuesdayMorning);
  EXPECT_DOUBLE_EQ(flow.start, -1'000);
  EXPECT_EQ(eventLines(flow), (std::vector<std::string>{
                                  "2026-03-20 − Netflix -1649",
                                  "2026-03-31 − Insurance -1749",
                                  "2026-04-01 − Rent -2549",
                                  "2026-04-01 + Salary -2049",
                                  "2026-05-01 − Rent -2849",
                                  "2026-05-01 + Salary -2349",
                                  "2026-05-31 − Insurance -2449",
                                  "2026-06-01 − Rent -3249",
                                  "2026-06-01 + Salary -2749",
                              }));
  EXPECT_DOUBLE_EQ(flow.in30, -2'049); // 2026-04-09
  EXPECT_DOUBLE_EQ(flow.in60, -2'349); // 2026-05-09
  EXPECT_DOUBLE_EQ(flow.in90, -2'749); // 2026-06-08
  // The low point is inside a day: on 1 June after Rent and before Salary. Looking only at
  // balances at the end of a day would give -2,749.
  EXPECT_DOUBLE_EQ(flow.lowest, -3'249);
}

TEST(CashFlow, StartCountsNinetyDaysBackFromLocalMidnight) {
  const ScopedTimeZone zone("Asia/Kolkata"); // local midnight 2026-03-10 is 2026-03-09T18:30Z
  AppState s;
  // windowStart is 2025-12-09T18:30Z: the 9th's UTC midnight is before it, the 10th's is not.
  s.transactions = collectionOf<Transaction>(
      {expense("2025-12-09", 1), expense("2025-12-10", 500), expense("2026-05-01", 20)});
  IncomeLog future;
  future.date = "2026-04-01";
  future.amount = 100;
  s.incomeLogs = collectionOf<IncomeLog>({future});
  // The start has a lower limit but no upper one, so the expense of May and the income log of
  // April are counted although they lie ahead: 100 - 500 - 20 = -420. The expense of 1 is before
  // the window.
  const CashFlow flow = cashFlow(s, kTuesdayMorning);
  EXPECT_DOUBLE_EQ(flow.start, -420);
  EXPECT_TRUE(flow.events.empty());
  // With no events, the later balances and the lowest one all equal the start.
  EXPECT_DOUBLE_EQ(flow.in30, -420);
  EXPECT_DOUBLE_EQ(flow.lowest, -420);
}

TEST(CashFlow, ADayLateInTheEveningIsTheLocalDay) {
  // 2026-03-31T20:00Z is already 1 April in Kolkata: the salary of day 1 falls on the 2nd, the
  // first day after today.
  const ScopedTimeZone zone("Asia/Kolkata");
  AppState s;
  s.incomeSources = collectionOf<IncomeSource>({salary(500, 1), salary(300, 2)});
  const CashFlow flow = cashFlow(s, at("2026-03-31T20:00:00Z"));
  ASSERT_FALSE(flow.events.empty());
  EXPECT_EQ(flow.events[0].date, "2026-04-02");
  EXPECT_EQ(flow.events[0].label, "+ Salary");
  // The amount shows which source came first. Day 1 is today in Kolkata and so outside the window,
  // which leaves the 300 of day 2. Counting from the UTC day, 31 March, would have put the 500 on
  // 1 April first.
  EXPECT_DOUBLE_EQ(flow.events[0].amount, 300);
}

TEST(Outflows, AnnualSpendIdleAndRepricedSubscriptions) {
  auto sub = [](std::string cycle, double amount, bool active = true) {
    Subscription s;
    s.name = cycle;
    s.cycle = std::move(cycle);
    s.amount = amount;
    s.active = active;
    return s;
  };
  Subscription idle = sub("monthly", 100);
  // The date of last use has no typed member, so it is read from extra.
  idle.extra.emplace_back("lastUsedDate", "2026-01-09"); // more than 60 days before now
  Subscription justInside = sub("monthly", 1);
  justInside.extra.emplace_back("lastUsedDate", "2026-01-10"); // 59.4 days
  // Paused and long unused, with an earlier price. It is left out of the yearly spend and the idle
  // list but still appears among the repriced ones.
  Subscription pausedIdle = sub("weekly", 10, false);
  pausedIdle.extra.emplace_back("lastUsedDate", "2025-01-01");
  pausedIdle.extra.emplace_back(
      "priceHistory",
      json::Value(json::Array{json::Object{{"date", "2026-01-01"}, {"amount", 8.0}}}));
  const auto subs = collectionOf<Subscription>({idle, justInside, pausedIdle, sub("weekly", 10),
                                                sub("yearly", 1'000), sub("quarterly", 50)});
  // A monthly amount counts 12 times and a weekly one 52 times: 100 gives 1,200 and 10 gives 520.
  // The 520 appears once because the other weekly subscription is paused.
  EXPECT_DOUBLE_EQ(annualSubscriptionSpend(subs), 1'200 + 12 + 520 + 1'000 + 50);
  const auto idleOnes = idleSubscriptions(subs, kTuesdayMorning);
  // Subscriptions with no recorded last use are not taken for idle.
  ASSERT_EQ(idleOnes.size(), 1u);
  EXPECT_EQ(idleOnes[0]->amount, 100);
  const auto repriced = repricedSubscriptions(subs);
  ASSERT_EQ(repriced.size(), 1u);
  EXPECT_FALSE(repriced[0]->active);

  const auto ledger = collectionOf<Transaction>(
      {expense("2026-03-09", 5), expense("2026-02-28", 7), expense("2026-03", 9)});
  // The month is read from the start of the date, as written: a bare "2026-03" counts.
  EXPECT_EQ(monthExpenses(ledger, "2026-03").size(), 2u);
  EXPECT_DOUBLE_EQ(totalOf(monthExpenses(ledger, "2026-03")), 5 + 9);
}

} // namespace
} // namespace tavelo
