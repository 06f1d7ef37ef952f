/*
 * Records income, expenses and monthly budgets in the store, and turns them into the ledger's
 * totals, rows and budget bars. Forms hold amounts as typed text: the save functions read them
 * through positiveAmount, stop before any write if that fails, and then call addTransaction or
 * setBudget. For the ledger, dateRangeFor turns a chip's key into a DateRange, whose contains()
 * then decides which records ledgerTotals and ledgerRows take. Dates are compared as text keys
 * throughout. Rows hold pointers to records of the state they were built from, so they must not
 * outlive it.
 */
#include "transactions.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace tavelo {

namespace {

std::string firstOfMonth(int year, int month) {
  return dates::formatDateKey(dates::CivilDate{year, month, 1});
}

// Steps back one day from the first of the next month, so month lengths and leap years are left to
// the date functions. December 2026 goes to 2027-01-01 and back to 2026-12-31.
std::string lastOfMonth(int year, int month) {
  const int nextYear = month == 12 ? year + 1 : year;
  const int nextMonth = month == 12 ? 1 : month + 1;
  return dates::addDays(firstOfMonth(nextYear, nextMonth), -1);
}

// The Monday of the week (Monday to Sunday) that holds the day.
std::string mondayOf(const std::string& day) {
  // With Sunday as 0, (w + 6) % 7 is the number of days since Monday: Monday 1 gives 0, Wednesday
  // 3 gives 2, Sunday 0 gives 6, so a Sunday closes its week.
  const int w = dates::weekday(day).value_or(1); // 0 = Sunday
  return dates::addDays(day, -((w + 6) % 7));
}

std::string_view labelOf(std::string_view key) {
  for (const RangeChip& c : kRangeChips)
    if (c.key == key)
      return c.label;
  return "All Time";
}

} // namespace

// Expense categories are searched first, so a name in both lists gets its expense icon.
std::optional<std::string_view> categoryIcon(std::string_view category) {
  for (const CategoryInfo& c : kExpenseCategories)
    if (c.name == category)
      return c.icon;
  for (const CategoryInfo& c : kIncomeCategories)
    if (c.name == category)
      return c.icon;
  return std::nullopt;
}

std::string_view ledgerIcon(const Transaction& t) {
  return categoryIcon(t.category).value_or(t.type == "income" ? "💰" : "💸");
}

std::string_view defaultCategory(std::string_view type) {
  return type == "income" ? kIncomeCategories.front().name : kExpenseCategories.front().name;
}

std::string currencyOf(const AppState& state) {
  return std::string(money::currencySymbol(state.profile->currency));
}

// Checking the characters first keeps out forms that from_chars would take, such as "-3", "1e5" or
// "inf". "1,500" fails too, because the comma is neither a digit nor a point.
std::optional<double> plainDecimal(std::string_view text) {
  const std::string t = text::trimmed(text);
  // Digits with at most one point, and at least one digit.
  const auto digits =
      std::count_if(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto points = std::count(t.begin(), t.end(), '.');
  if (digits == 0 || points > 1 || digits + points != static_cast<long>(t.size()))
    return std::nullopt;
  double value = 0;
  // front() is valid here because at least one digit was found. ".5" is read as "0.5".
  const std::string padded = t.front() == '.' ? "0" + t : t;
  const auto [end, error] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
  // A number too large for a double comes back as an error, so it is refused and never becomes
  // infinity.
  if (error != std::errc() || end != padded.data() + padded.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> positiveAmount(std::string_view text) {
  const std::optional<double> value = plainDecimal(text);
  return value && *value > 0 ? value : std::nullopt;
}

// The id and the creation time are always replaced here, and the record goes to the front, which
// keeps the collection newest first. touchToday runs once the record is in the state.
Transaction addTransaction(AppStore& store, Transaction fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.transactions = s.transactions.prepended(fields); });
  touchToday(store);
  return fields;
}

void deleteTransaction(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.transactions = s.transactions.removedById(id); });
}

void setBudget(AppStore& store, const std::string& category, double limit) {
  // The month is read once, so the search and the write agree even if the month turns in between.
  const std::string month = dates::monthKey(store.clock().now());
  const auto same = [&](const Budget& b) { return b.category == category && b.month == month; };
  const auto& budgets = store.state().budgets;
  // Only tells whether a budget for this category and month exists. The iterator is not used after
  // updateState, which replaces the collection it points into.
  const auto existing = std::find_if(budgets.begin(), budgets.end(), same);
  if (existing != budgets.end()) {
    updateState(store, [&](AppState& s) {
      s.budgets = s.budgets.mapped([&](const Budget& b) -> std::optional<Budget> {
        if (!same(b))
          return std::nullopt;
        // Starting from a copy keeps the budget's id and extra members; only the limit changes.
        Budget copy = b;
        copy.limit = limit;
        return copy;
      });
    });
    return;
  }
  Budget budget;
  budget.id = store.newId();
  budget.category = category;
  budget.limit = limit;
  budget.month = month;
  updateState(store, [&](AppState& s) { s.budgets = s.budgets.appended(budget); });
}

// The grouping commas have to go because plainDecimal refuses them: a value grouped as "1,500"
// becomes "1500", which can be saved again.
std::string amountFieldText(double value) {
  std::string text = money::grouped(value);
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

TransactionForm newTransactionForm(std::string todayKey) {
  TransactionForm form;
  form.date = std::move(todayKey);
  return form;
}

// The category is reset with the type, since one picked for an expense may not exist among the
// income categories.
void chooseType(TransactionForm& form, std::string_view type) {
  form.type = std::string(type);
  form.category = std::string(defaultCategory(type));
}

bool saveTransactionForm(AppStore& store, const TransactionForm& form) {
  const std::optional<double> amount = positiveAmount(form.amount);
  if (!amount)
    return false;
  Transaction t;
  t.type = form.type;
  t.amount = *amount;
  t.category = form.category;
  t.date = form.date;
  t.note = text::trimmed(form.note);
  addTransaction(store, std::move(t));
  return true;
}

bool saveBudgetForm(AppStore& store, const BudgetForm& form) {
  const std::optional<double> limit = positiveAmount(form.limit);
  if (!limit)
    return false;
  setBudget(store, form.category, *limit);
  return true;
}

// An empty merchant, or one of spaces only, gives the note "Receipt", and an empty date falls back
// to `todayKey`. The amount must pass positiveAmount, as in the typed form.
bool saveReceiptExpense(AppStore& store, std::string_view amount, std::string_view date,
                        std::string_view merchant, const std::string& todayKey) {
  const std::optional<double> value = positiveAmount(amount);
  if (!value)
    return false;
  Transaction t;
  t.type = "expense";
  t.amount = *value;
  t.category = "Other";
  const std::string note = text::trimmed(merchant);
  t.note = note.empty() ? "Receipt" : note;
  t.date = date.empty() ? todayKey : std::string(date);
  addTransaction(store, std::move(t));
  return true;
}

bool DateRange::contains(std::string_view date) const {
  if (key == "all")
    return true;
  // Only the first ten characters count, so a date followed by a time still belongs to its day;
  // compared whole, it would sort after `to` on the last day. Both ends are included, and an empty
  // end leaves that side open.
  const std::string_view day = date.substr(0, 10);
  return (from.empty() || day >= from) && (to.empty() || day <= to);
}

DateRange dateRangeFor(std::string_view key, dates::Millis now, std::string_view customFrom,
                       std::string_view customTo) {
  const dates::CivilDate local = dates::localDate(now);
  const std::string today = dates::formatDateKey(local);
  DateRange r;
  r.key = std::string(key);
  r.label = std::string(labelOf(key));
  if (key == "today") {
    r.from = r.to = today;
  } else if (key == "yesterday") {
    r.from = r.to = dates::addDays(today, -1);
  } else if (key == "this_week") {
    r.from = mondayOf(today);
    r.to = dates::addDays(r.from, 6);
  } else if (key == "last_week") {
    // Any day moved back seven days lands in the previous week, and mondayOf then finds its start.
    r.from = mondayOf(dates::addDays(today, -7));
    r.to = dates::addDays(r.from, 6);
  } else if (key == "this_month") {
    r.from = firstOfMonth(local.year, local.month);
    r.to = lastOfMonth(local.year, local.month);
  } else if (key == "last_month") {
    // In January the previous month is December of the year before: 2027-01 gives 2026-12.
    const int year = local.month == 1 ? local.year - 1 : local.year;
    const int month = local.month == 1 ? 12 : local.month - 1;
    r.from = firstOfMonth(year, month);
    r.to = lastOfMonth(year, month);
  } else if (key == "this_year") {
    r.from = firstOfMonth(local.year, 1);
    r.to = dates::formatDateKey(dates::CivilDate{local.year, 12, 31});
  } else if (key == "custom") {
    r.from = std::string(customFrom);
    r.to = std::string(customTo);
  } else {
    // An unknown key is stored as "all", so contains() accepts every date, in line with the "All
    // Time" label from labelOf.
    r.key = "all";
  }
  return r;
}

// A record whose type is neither "income" nor "expense" enters neither sum nor count.
LedgerTotals ledgerTotals(const Collection<Transaction>& transactions, const DateRange& range) {
  LedgerTotals totals;
  for (const Transaction& t : transactions) {
    if (!range.contains(t.date))
      continue;
    if (t.type == "income") {
      totals.income += t.amount;
      ++totals.incomeCount;
    } else if (t.type == "expense") {
      totals.expenses += t.amount;
      ++totals.expenseCount;
    }
  }
  return totals;
}

std::vector<const Transaction*> ledgerRows(const Collection<Transaction>& transactions,
                                           const LedgerFilter& filter) {
  std::vector<const Transaction*> rows;
  const bool anyType = filter.type == "all";
  const bool anyCategory = filter.category == "all";
  for (const Transaction& t : transactions)
    if (filter.range.contains(t.date) && (anyType || t.type == filter.type) &&
        (anyCategory || t.category == filter.category))
      rows.push_back(&t);
  const auto newer = [](const Transaction* a, const Transaction* b) {
    return a->createdAt > b->createdAt;
  };
  // The collection is newest-created first already unless an import or the recurring run put a
  // record out of place; checking first spares the sort on a long ledger.
  if (!std::is_sorted(rows.begin(), rows.end(), newer))
    std::stable_sort(rows.begin(), rows.end(), newer);
  return rows;
}

// The set holds views into the transactions' own strings, which avoids a copy per record; only the
// distinct names are copied into the result.
std::vector<std::string> ledgerCategories(const Collection<Transaction>& transactions) {
  std::unordered_set<std::string_view> seen;
  for (const Transaction& t : transactions)
    seen.insert(t.category);
  std::vector<std::string> out(seen.begin(), seen.end());
  std::sort(out.begin(), out.end());
  return out;
}

std::string_view BudgetRow::barColour() const {
  if (over)
    return "red";
  return percent > 80 ? "amber" : "accent";
}

std::vector<BudgetRow> budgetRows(const AppState& state, std::string_view monthKey) {
  std::vector<BudgetRow> rows;
  // Maps a category to its position in `rows`. The keys view the transactions' strings, not the
  // rows', because `rows` may move its elements as it grows.
  std::unordered_map<std::string_view, std::size_t> index;
  for (const Transaction& t : state.transactions) {
    if (t.type != "expense" || !std::string_view(t.date).starts_with(monthKey))
      continue;
    auto [it, added] = index.try_emplace(t.category, rows.size());
    if (added)
      rows.push_back(BudgetRow{t.category});
    rows[it->second].spent += t.amount;
  }
  // Sorting comes after the summing because it makes the positions in `index` stale. Equal amounts
  // keep the order in which their categories first appeared.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const BudgetRow& a, const BudgetRow& b) { return a.spent > b.spent; });
  for (BudgetRow& row : rows) {
    for (const Budget& b : state.budgets)
      if (b.category == row.category && b.month == monthKey) {
        row.budget = &b;
        break;
      }
    if (!row.budget)
      continue;
    const double share = row.spent / row.budget->limit * 100;
    // The nearest integer, halves upwards.
    row.percent = share >= 100 ? 100 : static_cast<int>(std::floor(share + 0.5));
    row.over = row.spent > row.budget->limit;
  }
  return rows;
}

} // namespace tavelo
