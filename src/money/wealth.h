#pragma once

#include "core/dates.h"
#include "finance_records.h"
#include "savings_goal_records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;
template <class T> class Collection;

// What the household owns minus what it owes, derived from the other money records, and the
// savings goals that feed it.

// --- Store actions ------------------------------------------------------------------------------

// Stamps a new id and createdAt, starts with no contributions and "active", and puts it first.
SavingsGoal addSavingsGoal(AppStore& store, SavingsGoal fields);
// Puts a contribution dated today (UTC date key) first in the goal's list; the goal becomes
// "reached" when the contributions now add up to its target. Nothing happens without that goal.
void addSavingsContribution(AppStore& store, const std::string& goalId, double amount,
                            const std::string& note);
void deleteSavingsGoal(AppStore& store, const std::string& id);

// The sum of a goal's contributions.
double savedSoFar(const SavingsGoal& goal);

// --- Net worth ----------------------------------------------------------------------------------

// "fd" and "rd" investments are deposits; the rest is equity.
bool isDeposit(const Investment& investment);
// What an investment counts in the net worth: a deposit its maturity value (when stored), else
// its current value; any other holding its current value, or what went in while that is 0.
double netWorthValue(const Investment& investment);

struct NetWorth {
  double equity = 0;
  double deposits = 0;
  double income90 = 0; // income logs of the last 90 × 24 hours, stand-in for the bank balance
  double savings = 0;  // every contribution of every goal, reached or not
  double chits = 0;
  double debt = 0;
  int equityCount = 0;
  int depositCount = 0;
  int activeGoals = 0;
  int activeChits = 0;
  int activeLoans = 0;
  double total() const { return equity + deposits + income90 + savings + chits - debt; }
};
NetWorth netWorth(const AppState& state, dates::Millis now);
// Whether anything the net worth reads (or the currency it is shown in) differs.
bool netWorthInputsChanged(const AppState& next, const AppState& previous);

// --- Amounts ------------------------------------------------------------------------------------

// "₹2.50L", "₹12.3K", "₹-500": lakhs with two decimals, thousands with one, else whole units;
// the minus comes after the symbol.
std::string compactAmount(double value, std::string_view symbol);
// The same with crores ("₹1.25Cr") above lakhs.
std::string compactAmountCr(double value, std::string_view symbol);
// "1 item", "0 items".
std::string itemCount(int count);

// --- Forms --------------------------------------------------------------------------------------

struct SavingsGoalForm {
  std::string name;
  std::string targetAmount;
  std::string targetDate; // optional
};
// A name and a target are needed.
bool canSave(const SavingsGoalForm& form);
// False, with nothing saved, unless the target reads above 0.
bool saveSavingsGoalForm(AppStore& store, const SavingsGoalForm& form);

struct ContributionForm {
  std::string amount;
  std::string note;
};
// False, with nothing saved, unless the amount reads above 0.
bool saveContributionForm(AppStore& store, const std::string& goalId, const ContributionForm& form);

} // namespace tavelo
