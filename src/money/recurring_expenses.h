#pragma once

#include "core/dates.h"
#include "recurring_expense_records.h"

#include <functional>
#include <string>

namespace tavelo {

class AppStore;
struct AppState;

// --- Store actions ------------------------------------------------------------------------------

// Stamps a new id, createdAt and a null lastLogged and puts the record first. Makes no
// transaction by itself: the next monthly run does.
RecurringExpense addRecurringExpense(AppStore& store, RecurringExpense fields);
void updateRecurringExpense(AppStore& store, const std::string& id,
                            const std::function<void(RecurringExpense&)>& edit);
// Transactions made from it earlier stay in the ledger.
void deleteRecurringExpense(AppStore& store, const std::string& id);

// The monthly run, at every unlock: each active record whose day of the local month has come and
// that has no transaction under the current month key yet gets one expense transaction dated
// today, "{title} (auto)". The month is the UTC one, the day the local one. Missed months are not
// made up. One change for all of them, no "active today" count; returns how many it made.
int processRecurringExpenses(AppStore& store);

// The records the run at `now` would take, in collection order.
std::vector<const RecurringExpense*> dueRecurringExpenses(const AppState& state, dates::Millis now);

// --- Form ---------------------------------------------------------------------------------------

struct RecurringForm {
  std::string title;
  std::string amount; // as typed
  std::string category = "Utilities";
  std::string day = "1"; // as typed
};

// Save is offered once the trimmed title and the amount are not empty.
bool canSave(const RecurringForm& form);
// Adds an active record when the amount reads above 0 and the day's leading whole number is not 0
// (it is held to 1..31); false, with nothing saved, otherwise.
bool saveRecurringForm(AppStore& store, const RecurringForm& form);

// The row's second line: "Rent · Day 5 of every month · last added 2026-03".
std::string recurringScheduleLine(const RecurringExpense& expense);

} // namespace tavelo
