#pragma once

#include "core/dates.h"
#include "subscription_records.h"
#include "transaction_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

struct AppState;
template <class T> class Collection;

// What lies ahead: spending against the budgets, the next 90 days of money in and out, and where
// the money goes each month. Read-only.

// --- Budgets ------------------------------------------------------------------------------------

// Every budget record, past months' included, against this UTC month's spending in its category.
struct BudgetShare {
  const Budget* budget = nullptr;
  double spent = 0;
  double share = 0; // spent ÷ the limit (a limit below 1 divides by 1)
};
// Largest share first; equal shares keep collection order.
std::vector<BudgetShare> budgetShares(const AppState& state, dates::Millis now);

enum class ShareLevel { Fine, Near, Over }; // below 0.8, from 0.8, from 1
ShareLevel shareLevel(double share);
// The share in whole percent (half up), and the same held at 100 for a bar.
long long sharePercent(double share);

// --- Cash flow ----------------------------------------------------------------------------------

struct CashEvent {
  std::string date; // local date key
  std::string label;
  double amount = 0;  // negative for money going out
  double running = 0; // the balance after it
};

struct CashFlow {
  double start = 0; // income logs minus expenses of the last 90 days
  std::vector<CashEvent> events;
  double in30 = 0, in60 = 0, in90 = 0;
  double lowest = 0;
};
// The next 90 local days from tomorrow: each day the active recurring expenses on its day of the
// month, the active subscriptions billed on it (their next bill only) and the active monthly
// income sources paid on its day of the month, in that order.
CashFlow cashFlow(const AppState& state, dates::Millis now);

// --- Outflows -----------------------------------------------------------------------------------

// Expense transactions dated in the month key, in collection order.
std::vector<const Transaction*> monthExpenses(const Collection<Transaction>& transactions,
                                              std::string_view monthKey);
double totalOf(const std::vector<const Transaction*>& transactions);

// A year of the active subscriptions: 52 weeks, 12 months, else the amount once.
double annualSubscriptionSpend(const Collection<Subscription>& subscriptions);
// Active subscriptions last used more than 60 × 24 hours ago (by the UTC midnight of the date).
std::vector<const Subscription*> idleSubscriptions(const Collection<Subscription>& subscriptions,
                                                   dates::Millis now);
// Subscriptions, active or paused, with at least one earlier price.
std::vector<const Subscription*>
repricedSubscriptions(const Collection<Subscription>& subscriptions);

} // namespace tavelo
