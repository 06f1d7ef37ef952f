/*
 * Turns saved monthly costs into expense transactions and keeps the list of those costs in the
 * store. The form path checks and converts the typed text, then adds a record. The monthly run
 * picks the due records and, in one store update, adds their transactions and marks each record
 * with the month. That mark stops a second run in the same month from charging again, so both
 * changes have to stay in one update.
 */
#include "recurring_expenses.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "transactions.h"

#include <algorithm>

namespace tavelo {

// Overwrites id, lastLogged and createdAt, so whatever the caller put there is lost; the returned
// copy carries the new id.
RecurringExpense addRecurringExpense(AppStore& store, RecurringExpense fields) {
  fields.id = store.newId();
  fields.lastLogged.reset();
  fields.createdAt = store.nowTimestamp();
  updateState(store,
              [&](AppState& s) { s.recurringExpenses = s.recurringExpenses.prepended(fields); });
  return fields;
}

void updateRecurringExpense(AppStore& store, const std::string& id,
                            const std::function<void(RecurringExpense&)>& edit) {
  updateState(
      store, [&](AppState& s) { s.recurringExpenses = s.recurringExpenses.updatedById(id, edit); });
}

void deleteRecurringExpense(AppStore& store, const std::string& id) {
  updateState(store,
              [&](AppState& s) { s.recurringExpenses = s.recurringExpenses.removedById(id); });
}

// The pointers refer to records held by `state` and are good only as long as those records live.
std::vector<const RecurringExpense*> dueRecurringExpenses(const AppState& state,
                                                          dates::Millis now) {
  const std::string month = dates::monthKey(now);
  const int localDay = dates::localDate(now).day;
  std::vector<const RecurringExpense*> due;
  for (const RecurringExpense& r : state.recurringExpenses) {
    // The negated comparison also turns away a NaN day, which `> localDay` would let through.
    if (!r.isActive || !r.dayOfMonth || !(*r.dayOfMonth <= localDay))
      continue;
    // Month keys compare as text: with `month` at "2026-04", a lastLogged of "2026-03" is due,
    // while "2026-04" or later is skipped.
    if (r.lastLogged && !(*r.lastLogged < month))
      continue;
    due.push_back(&r);
  }
  return due;
}

int processRecurringExpenses(AppStore& store) {
  // One reading of the clock for the whole run.
  const dates::Millis now = store.clock().now();
  const std::string today = dates::utcDateKey(now);
  const std::string month = dates::monthKey(now);
  const std::string stamp = dates::isoTimestamp(now);
  const AppState& before = store.state();
  const std::vector<const RecurringExpense*> due = dueRecurringExpenses(before, now);
  if (due.empty())
    return 0;
  Collection<Transaction>::List made;
  std::vector<std::string> ids;
  for (const RecurringExpense* r : due) {
    Transaction t;
    t.id = store.newId();
    t.type = "expense";
    t.amount = r->amount;
    t.category = r->category;
    t.date = today;
    t.note = r->title + " (auto)";
    t.createdAt = stamp;
    made.push_back(std::make_shared<const Node<Transaction>>(std::move(t)));
    // The ids are copied so that the update below does not have to follow the pointers in `due`.
    ids.push_back(r->id);
  }
  updateState(store, [&](AppState& s) {
    s.transactions = s.transactions.prependedNodes(made);
    s.recurringExpenses = s.recurringExpenses.mapped([&](const RecurringExpense& r) {
      if (std::find(ids.begin(), ids.end(), r.id) == ids.end())
        return std::optional<RecurringExpense>();
      RecurringExpense logged = r;
      logged.lastLogged = month;
      return std::optional<RecurringExpense>(std::move(logged));
    });
  });
  return static_cast<int>(due.size());
}

bool canSave(const RecurringForm& form) {
  return !text::trimmed(form.title).empty() && !form.amount.empty();
}

bool saveRecurringForm(AppStore& store, const RecurringForm& form) {
  if (!canSave(form))
    return false;
  // Amounts are positive magnitudes, as in every money form.
  const std::optional<double> amount = positiveAmount(form.amount);
  const std::optional<std::int64_t> day = text::leadingInteger(form.day);
  if (!amount || !day || *day == 0)
    return false;
  RecurringExpense r;
  r.title = text::trimmed(form.title);
  r.amount = *amount;
  r.category = form.category;
  // A day of 45 is stored as 31 and one of -3 as 1; 0 was turned away above.
  r.dayOfMonth = static_cast<double>(std::clamp<std::int64_t>(*day, 1, 31));
  r.isActive = true;
  addRecurringExpense(store, std::move(r));
  return true;
}

// A record without a day reads "Day ?", and one never logged has no "last added" part.
std::string recurringScheduleLine(const RecurringExpense& r) {
  std::string line = r.category + " · Day " +
                     (r.dayOfMonth ? money::grouped(*r.dayOfMonth) : std::string("?")) +
                     " of every month";
  if (r.lastLogged)
    line += " · last added " + *r.lastLogged;
  return line;
}

} // namespace tavelo
