/*
 * Keeps savings goals with their contributions, and adds up a net worth from investments, income
 * logs, loans, goals and chit funds. The form functions turn typed text into numbers, refuse what
 * cannot be used and pass the rest to the store actions, which stamp ids and times and replace the
 * goals collection inside updateState. The net worth is computed from the state passed in and
 * written nowhere; netWorthInputsChanged compares two states so that a caller can tell whether to
 * compute it again.
 */
#include "wealth.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "transactions.h"

#include <cmath>

namespace tavelo {

SavingsGoal addSavingsGoal(AppStore& store, SavingsGoal fields) {
  fields.id = store.newId();
  // Contributions and status set by the caller are overwritten, as are id and createdAt; the other
  // fields are kept as given.
  fields.contributions.clear();
  fields.status = "active";
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.savingsGoals = s.savingsGoals.prepended(fields); });
  return fields;
}

void addSavingsContribution(AppStore& store, const std::string& goalId, double amount,
                            const std::string& note) {
  // Checked before anything else, so an unknown goal uses up no id and causes no store update.
  if (!store.state().savingsGoals.findById(goalId))
    return;
  SavingsContribution c;
  c.id = store.newId();
  c.date = dates::utcDateKey(store.clock().now());
  c.amount = amount;
  c.note = note;
  updateState(store, [&](AppState& s) {
    s.savingsGoals = s.savingsGoals.updatedById(goalId, [&](SavingsGoal& g) {
      // The contribution goes in before the sum is taken, because savedSoFar must include it: with
      // 800 saved of 1,000, adding 200 gives 1,000 >= 1,000 and the goal is reached. A goal in
      // another status than "active" takes the money but keeps its status.
      g.contributions.insert(g.contributions.begin(), c);
      if (g.status == "active" && savedSoFar(g) >= g.targetAmount)
        g.status = "reached";
    });
  });
}

void deleteSavingsGoal(AppStore& store, const std::string& id) {
  // The contributions live inside the goal, so they go with it and no longer count in the net
  // worth.
  updateState(store, [&](AppState& s) { s.savingsGoals = s.savingsGoals.removedById(id); });
}

double savedSoFar(const SavingsGoal& goal) {
  double sum = 0;
  for (const SavingsContribution& c : goal.contributions)
    sum += c.amount;
  return sum;
}

bool isDeposit(const Investment& investment) {
  return investment.type == "fd" || investment.type == "rd";
}

namespace {

// `maturityValue` is written by no page; it counts only when stored as a number.
std::optional<double> maturityValue(const Investment& investment) {
  for (const json::Member& m : investment.extra)
    if (m.first == "maturityValue" && m.second.isNumber())
      return m.second.asNumber();
  return std::nullopt;
}

} // namespace

double netWorthValue(const Investment& investment) {
  // A stored maturity value of 0 still counts as 0, since value_or steps in only when there is
  // none. For other holdings 0 means no current value: 5,000 invested with a current value of 0
  // counts as 5,000.
  if (isDeposit(investment))
    return maturityValue(investment).value_or(investment.currentValue);
  return investment.currentValue != 0 ? investment.currentValue : investment.investedAmount;
}

NetWorth netWorth(const AppState& state, dates::Millis now) {
  NetWorth w;
  for (const Investment& i : state.investments) {
    if (i.status != "active")
      continue;
    if (isDeposit(i)) {
      w.deposits += netWorthValue(i);
      ++w.depositCount;
    } else {
      w.equity += netWorthValue(i);
      ++w.equityCount;
    }
  }
  // Logs are placed at their date's UTC midnight. At noon the cutoff is noon 90 days ago, so a log
  // of that day is already out and one of the next day is in. Dates that do not parse are skipped;
  // future dates count.
  const dates::Millis since = now - 90 * dates::kDayMs;
  for (const IncomeLog& log : state.incomeLogs)
    if (const auto midnight = dates::utcMidnight(log.date); midnight && *midnight >= since)
      w.income90 += log.amount;
  for (const Loan& loan : state.loans)
    if (loan.status == "active") {
      w.debt += loan.outstanding;
      ++w.activeLoans;
    }
  for (const SavingsGoal& goal : state.savingsGoals) {
    w.savings += savedSoFar(goal);
    w.activeGoals += goal.status == "active" ? 1 : 0;
  }
  for (const ChitFund& chit : state.chitFunds)
    if (chit.status == "active") {
      // An active chit fund without a won amount adds 0 but is still counted.
      w.chits += chit.wonAmount.value_or(0);
      ++w.activeChits;
    }
  return w;
}

bool netWorthInputsChanged(const AppState& n, const AppState& p) {
  // Must name each collection netWorth reads, or a change there would go unnoticed. The clock is
  // not covered: income90 can change with `now` alone.
  return !n.investments.sameAs(p.investments) || !n.incomeLogs.sameAs(p.incomeLogs) ||
         !n.loans.sameAs(p.loans) || !n.savingsGoals.sameAs(p.savingsGoals) ||
         !n.chitFunds.sameAs(p.chitFunds) || n.profile.get().currency != p.profile.get().currency;
}

namespace {

std::string compact(double value, std::string_view symbol, bool crore) {
  // The unit is picked by absolute size while the signed value is divided, so -250,000 gives
  // "-2.50L". 25,000,000 gives "2.50Cr" with crores and "250.00L" without.
  const double size = std::fabs(value);
  std::string number;
  if (crore && size >= 10'000'000)
    number = money::fixed(value / 10'000'000, 2) + "Cr";
  else if (size >= 100'000)
    number = money::fixed(value / 100'000, 2) + "L";
  else if (size >= 1'000)
    number = money::fixed(value / 1'000, 1) + "K";
  else
    number = money::fixed(value, 0);
  return std::string(symbol) + number;
}

} // namespace

std::string compactAmount(double value, std::string_view symbol) {
  return compact(value, symbol, false);
}

std::string compactAmountCr(double value, std::string_view symbol) {
  return compact(value, symbol, true);
}

std::string itemCount(int count) {
  return std::to_string(count) + (count == 1 ? " item" : " items");
}

bool canSave(const SavingsGoalForm& form) {
  return !text::trimmed(form.name).empty() && !text::trimmed(form.targetAmount).empty();
}

bool saveSavingsGoalForm(AppStore& store, const SavingsGoalForm& form) {
  // canSave only asks for some text, so a target such as "abc" passes it and is stopped by this
  // number check.
  const std::optional<double> target = positiveAmount(form.targetAmount);
  if (!canSave(form) || !target)
    return false;
  SavingsGoal goal;
  goal.name = text::trimmed(form.name);
  goal.targetAmount = *target;
  // A target date that does not parse is left out; the goal is saved all the same.
  if (dates::parseDateKey(form.targetDate))
    goal.targetDate = form.targetDate;
  addSavingsGoal(store, std::move(goal));
  return true;
}

bool saveContributionForm(AppStore& store, const std::string& goalId,
                          const ContributionForm& form) {
  const std::optional<double> amount = positiveAmount(form.amount);
  if (!amount)
    return false;
  addSavingsContribution(store, goalId, *amount, text::trimmed(form.note));
  return true;
}

} // namespace tavelo
