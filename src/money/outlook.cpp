/*
 * Works out budget use, a 90-day cash forecast and the spending lists from the state, without
 * changing it. budgetShares builds on monthExpenses, and its shares can be passed on to shareLevel
 * and sharePercent. cashFlow first finds a starting balance from the past 90 days, then lists the
 * coming events day by day, and last runs the balance through them to read the low point and three
 * horizons. The functions that return pointers refer to records in the collections they were
 * given, so those must stay alive.
 */
#include "outlook.h"

#include "core/json.h"
#include "store/app_state.h"
#include "subscriptions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tavelo {

std::vector<BudgetShare> budgetShares(const AppState& state, dates::Millis now) {
  // Spending is added up once per category, so several budgets for one category each get the full
  // sum.
  std::map<std::string, double, std::less<>> spentBy;
  for (const Transaction* t : monthExpenses(state.transactions, dates::monthKey(now)))
    spentBy[t->category] += t->amount;
  std::vector<BudgetShare> out;
  for (const Budget& b : state.budgets) {
    BudgetShare row{&b, 0, 0};
    if (const auto it = spentBy.find(b.category); it != spentBy.end())
      row.spent = it->second;
    // The floor of 1 avoids dividing by zero: a limit of 0 with 50 spent gives a share of 50,
    // which ranks high and reads as Over.
    row.share = row.spent / std::max(1.0, b.limit);
    out.push_back(row);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const BudgetShare& a, const BudgetShare& b) { return a.share > b.share; });
  return out;
}

ShareLevel shareLevel(double share) {
  if (share >= 1)
    return ShareLevel::Over;
  if (share >= 0.8)
    return ShareLevel::Near;
  return ShareLevel::Fine;
}

long long sharePercent(double share) {
  // Only for display. A share of 0.796 shows as 80 while shareLevel, which uses the unrounded
  // share, still says Fine.
  return static_cast<long long>(std::floor(share * 100 + 0.5));
}

CashFlow cashFlow(const AppState& state, dates::Millis now) {
  CashFlow flow;
  const dates::Millis midnight =
      dates::localMidnight(dates::localDateKey(now)).value_or(now - now % dates::kDayMs);
  const dates::Millis windowStart = midnight - 90 * dates::kDayMs;
  auto inWindow = [&](const std::string& date) {
    // A date that cannot be read counts as outside the window, so its amount is left out of the
    // starting balance.
    const auto at = dates::utcMidnight(date);
    return at && *at >= windowStart;
  };
  for (const IncomeLog& log : state.incomeLogs)
    if (inWindow(log.date))
      flow.start += log.amount;
  for (const Transaction& t : state.transactions)
    if (t.type == "expense" && inWindow(t.date))
      flow.start -= t.amount;

  // Counting starts at 1, so today's payments are not forecast. The outer loop must stay the one
  // over days, because the running balance below relies on events in date order.
  for (int i = 1; i <= 90; ++i) {
    const dates::CivilDate day = dates::localDate(dates::shiftLocalDays(midnight, i));
    const std::string key = dates::formatDateKey(day);
    for (const RecurringExpense& r : state.recurringExpenses)
      if (r.isActive && r.dayOfMonth && *r.dayOfMonth == day.day)
        flow.events.push_back({key, "− " + r.title, -r.amount, 0});
    for (const Subscription& s : state.subscriptions)
      if (s.active && s.nextBillingDate == key)
        flow.events.push_back({key, "− " + s.name, -s.amount, 0});
    for (const IncomeSource& source : state.incomeSources)
      if (source.isActive && source.frequency == "monthly" && source.paymentDay == day.day)
        flow.events.push_back({key, "+ " + source.name, source.amount, 0});
  }
  // Made day by day, so they are already in date order.
  double running = flow.start;
  // Starting from the opening balance means the low point is right even with no events, and is
  // never above `start`.
  flow.lowest = flow.start;
  for (CashEvent& e : flow.events) {
    running += e.amount;
    e.running = running;
    flow.lowest = std::min(flow.lowest, running);
  }
  // Takes the balance after the last event on or before the horizon, or `start` when there is
  // none. With a start of 1000, -200 on day 5 and +500 on day 40, in30 is 800, in60 and in90 are
  // 1300, and `lowest` is 800.
  auto balanceAt = [&](int days) {
    const std::string horizon = dates::localDateKey(midnight + days * dates::kDayMs);
    double balance = flow.start;
    for (const CashEvent& e : flow.events)
      if (e.date <= horizon)
        balance = e.running;
    return balance;
  };
  flow.in30 = balanceAt(30);
  flow.in60 = balanceAt(60);
  flow.in90 = balanceAt(90);
  return flow;
}

std::vector<const Transaction*> monthExpenses(const Collection<Transaction>& transactions,
                                              std::string_view monthKey) {
  std::vector<const Transaction*> out;
  for (const Transaction& t : transactions)
    if (t.type == "expense" && t.date.starts_with(monthKey))
      out.push_back(&t);
  return out;
}

double totalOf(const std::vector<const Transaction*>& transactions) {
  double sum = 0;
  for (const Transaction* t : transactions)
    sum += t->amount;
  return sum;
}

double annualSubscriptionSpend(const Collection<Subscription>& subscriptions) {
  double total = 0;
  for (const Subscription& s : subscriptions) {
    if (!s.active)
      continue;
    // An amount of 10 counts as 520 when weekly and 120 when monthly; any other cycle counts as
    // 10.
    if (s.cycle == "weekly")
      total += 52 * s.amount;
    else if (s.cycle == "monthly")
      total += 12 * s.amount;
    else
      total += s.amount;
  }
  return total;
}

std::vector<const Subscription*> idleSubscriptions(const Collection<Subscription>& subscriptions,
                                                   dates::Millis now) {
  std::vector<const Subscription*> out;
  for (const Subscription& s : subscriptions) {
    if (!s.active)
      continue;
    // A subscription with no last use, or with a date that cannot be read, is not listed: there is
    // nothing to measure idleness from.
    const std::optional<std::string> used = lastUsedDate(s);
    const auto at = used ? dates::utcMidnight(*used) : std::nullopt;
    if (at && *at < now - 60 * dates::kDayMs)
      out.push_back(&s);
  }
  return out;
}

std::vector<const Subscription*>
repricedSubscriptions(const Collection<Subscription>& subscriptions) {
  std::vector<const Subscription*> out;
  for (const Subscription& s : subscriptions)
    if (!priceHistory(s).empty())
      out.push_back(&s);
  return out;
}

} // namespace tavelo
