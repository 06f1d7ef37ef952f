/*
 * Checks the two calculations behind the overview, the month's totals and the renewals due, on
 * hand-made collections with no page or store. Both take the month or the time as an argument, so
 * the results do not depend on the day the tests run.
 */
#include "money/money_overview.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using namespace std::chrono;

TEST(MoneyOverview, ThisMonthIsTheTransactionsWhoseDateStartsWithTheMonthKey) {
  auto tx = [](const char* type, double amount, const char* date) {
    Transaction t;
    t.type = type;
    t.amount = amount;
    t.date = date;
    return t;
  };
  const Collection<Transaction> ledger{
      tx("income", 50000, "2026-03-01"), tx("expense", 1200.5, "2026-03-31"),
      tx("expense", 300, "2026-03"),     tx("expense", 999, "2026-02-28"),
      tx("income", 10, "2026-04-01"),    tx("transfer", 77, "2026-03-05")};
  // The bare "2026-03" matches the prefix too, so expenses are 1,200.5 + 300 = 1,500.5. The
  // transfer is in the month but is neither income nor expense, so it adds to no sum or count.
  const MonthTotals t = monthTotals(ledger, "2026-03");
  EXPECT_EQ(t.income, 50000);
  EXPECT_EQ(t.expense, 1500.5);
  EXPECT_EQ(t.incomeCount, 1);
  EXPECT_EQ(t.expenseCount, 2);
  EXPECT_EQ(t.net(), 48499.5);
  const MonthTotals none = monthTotals(ledger, "2026-05");
  EXPECT_EQ(none.income + none.expense, 0);
  EXPECT_EQ(none.incomeCount + none.expenseCount, 0);
}

TEST(MoneyOverview, RenewingThisWeekIsEveryBillingDateUpToSevenDaysOnPastIncluded) {
  auto sub = [](const char* name, const char* date, bool active = true) {
    Subscription s;
    s.name = name;
    s.nextBillingDate = date;
    s.active = active;
    return s;
  };
  const Collection<Subscription> subs{
      sub("in 8 days", "2026-03-18"), sub("paused, last month", "2026-02-14", false),
      sub("in 7 days", "2026-03-17"), sub("cleared", ""), sub("today", "2026-03-10")};
  // 23:30 UTC: seven days on is the 17th.
  const dates::Millis now =
      duration_cast<milliseconds>((sys_days(2026y / 3 / 10) + 23h + 30min).time_since_epoch())
          .count();
  std::vector<std::string> names;
  for (const Subscription* s : renewingThisWeek(subs, now))
    names.push_back(s->name);
  // The window has no lower end, yet an empty date is left out. The result keeps collection order,
  // not date order.
  EXPECT_EQ(names, (std::vector<std::string>{"paused, last month", "in 7 days", "today"}));
}

} // namespace
} // namespace tavelo
