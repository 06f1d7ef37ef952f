#pragma once

#include "core/dates.h"
#include "transaction_records.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;
template <class T> class Collection;

struct CategoryInfo {
  std::string_view name;
  std::string_view icon;
};

// The categories the forms offer, in their order.
inline constexpr std::array<CategoryInfo, 10> kExpenseCategories{{
    {"Food & Dining", "🍽"},
    {"Transport", "🚗"},
    {"Shopping", "🛒"},
    {"Entertainment", "🎮"},
    {"Healthcare", "🏥"},
    {"Education", "📚"},
    {"Utilities", "💡"},
    {"Housing", "🏠"},
    {"Travel", "✈️"},
    {"Other", "💸"},
}};
inline constexpr std::array<CategoryInfo, 6> kIncomeCategories{{
    {"Salary", "💼"},
    {"Freelance", "💻"},
    {"Business", "🏢"},
    {"Investment", "📈"},
    {"Gift", "🎁"},
    {"Other", "💸"},
}};

// The icon of a category of either list; nullopt for a category of neither (each list shows its
// own fallback).
std::optional<std::string_view> categoryIcon(std::string_view category);
// A ledger row's icon: the category's, else "💰" for income and "💸" for an expense.
std::string_view ledgerIcon(const Transaction& transaction);
// The category a form starts with for a type.
std::string_view defaultCategory(std::string_view type);

// The currency symbol of the state's profile ("₹" when it has none).
std::string currencyOf(const AppState& state);

// A plain decimal as typed ("12", "12.5", ".5", "0"); nullopt for anything else (signs, letters,
// exponents).
std::optional<double> plainDecimal(std::string_view text);
// What the forms read from an amount field: a plain decimal above 0 ("12", "12.5", ".5"); nullopt
// for anything else.
std::optional<double> positiveAmount(std::string_view text);

// --- Store actions ------------------------------------------------------------------------------

// Stamps a new id and createdAt, puts the record first, then counts today as active.
Transaction addTransaction(AppStore& store, Transaction fields);
void deleteTransaction(AppStore& store, const std::string& id);
// One budget per category and current month key: replaces that one's limit or appends a new one.
void setBudget(AppStore& store, const std::string& category, double limit);

// --- Forms --------------------------------------------------------------------------------------

// The transaction dialog as typed.
struct TransactionForm {
  std::string type = "expense";
  std::string amount; // as typed
  std::string category{kExpenseCategories.front().name};
  std::string date; // date key
  std::string note;
};
// A fresh form dated `todayKey`.
TransactionForm newTransactionForm(std::string todayKey);

// An amount as a form field holds it: "1234.5" (two decimals at most, no grouping).
std::string amountFieldText(double value);
// Choosing a type also chooses that type's first category.
void chooseType(TransactionForm& form, std::string_view type);
// Adds the transaction (note trimmed) when the amount reads above 0; false otherwise.
bool saveTransactionForm(AppStore& store, const TransactionForm& form);

// The budget dialog as typed.
struct BudgetForm {
  std::string category{kExpenseCategories.front().name};
  std::string limit; // as typed
};
// Sets the budget when the limit reads above 0; false otherwise.
bool saveBudgetForm(AppStore& store, const BudgetForm& form);

// The scanned receipt as an expense of "Other": note = the merchant or "Receipt", date = the
// field's or `todayKey` when it is empty. False, with nothing saved, when the amount does not read
// above 0.
bool saveReceiptExpense(AppStore& store, std::string_view amount, std::string_view date,
                        std::string_view merchant, const std::string& todayKey);

// --- Date ranges --------------------------------------------------------------------------------

struct RangeChip {
  std::string_view key;
  std::string_view chip;  // the chip's text
  std::string_view label; // the page's subtitle
};
inline constexpr std::array<RangeChip, 9> kRangeChips{{
    {"all", "All", "All Time"},
    {"today", "Today", "Today"},
    {"yesterday", "Yesterday", "Yesterday"},
    {"this_week", "This Week", "This Week"},
    {"last_week", "Last Week", "Last Week"},
    {"this_month", "This Month", "This Month"},
    {"last_month", "Last Month", "Last Month"},
    {"this_year", "This Year", "This Year"},
    {"custom", "Custom", "Custom"},
}};
inline constexpr std::string_view kDefaultRange = "this_month";

// A span of local date keys, both ends inclusive; an empty end is open.
struct DateRange {
  std::string key = "all";
  std::string from;
  std::string to;
  std::string label = "All Time";

  // "all" takes everything; otherwise the first ten characters of `date` are compared as text.
  bool contains(std::string_view date) const;
  friend bool operator==(const DateRange&, const DateRange&) = default;
};

// The range of a chip key at the instant `now`, on the local calendar. "custom" takes the two
// custom dates as they are ("" leaves that end open). An unknown key is "all".
DateRange dateRangeFor(std::string_view key, dates::Millis now, std::string_view customFrom = {},
                       std::string_view customTo = {});

// --- The ledger ---------------------------------------------------------------------------------

struct LedgerTotals {
  double income = 0;
  double expenses = 0;
  int incomeCount = 0;
  int expenseCount = 0;
  double net() const { return income - expenses; }
};
// The sums of the transactions in the range, whatever the type and category filters.
LedgerTotals ledgerTotals(const Collection<Transaction>& transactions, const DateRange& range);

struct LedgerFilter {
  DateRange range;
  std::string type = "all";     // "all", "income" or "expense"
  std::string category = "all"; // "all" or a category
};

// The list of the page: the records in range, of the type, of the category, newest createdAt
// first (equal stamps keep the collection's order). Pointers into the collection.
std::vector<const Transaction*> ledgerRows(const Collection<Transaction>& transactions,
                                           const LedgerFilter& filter);

// Every distinct category of all transactions, in plain character order.
std::vector<std::string> ledgerCategories(const Collection<Transaction>& transactions);

// --- Budget tracker -----------------------------------------------------------------------------

struct BudgetRow {
  std::string category;
  double spent = 0;
  const Budget* budget = nullptr; // this month's budget of the category, if any
  int percent = 0;                // of the limit, at most 100
  bool over = false;              // spent beyond the limit
  // "red" when over, "amber" above 80 percent, else "accent".
  std::string_view barColour() const;
};

// This month's expenses per category against this month's budgets, largest spending first; equal
// sums keep the order in which the categories first occur. `monthKey` is the UTC month.
std::vector<BudgetRow> budgetRows(const AppState& state, std::string_view monthKey);

} // namespace tavelo
