/*
 * Checks the rules behind the ledger and the budget tracker without any widgets: date ranges,
 * filtering and order, totals, amount parsing, store actions, form saving and budget rows. The
 * calculations get handmade records and explicit instants or months, so their results do not
 * depend on the machine's clock. The actions run against a store fixture whose clock supplies ids'
 * companion stamps and the current month. Rules with many edge cases are written as tables, one
 * row per case.
 */
#include "money/transactions.h"
#include "store/app_state.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

// value() throws on text that does not parse, so a mistyped instant fails the test instead of
// passing as some other time.
dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// Sets id and createdAt by hand, which the sorting tests need. When such a record goes through
// addTransaction, the store replaces both.
Transaction record(std::string id, std::string type, double amount, std::string category,
                   std::string date, std::string createdAt, std::string note = {}) {
  Transaction t;
  t.id = std::move(id);
  t.type = std::move(type);
  t.amount = amount;
  t.category = std::move(category);
  t.date = std::move(date);
  t.createdAt = std::move(createdAt);
  t.note = std::move(note);
  return t;
}

// Copies the ids out of the rows, so the result stays usable after the collection the pointers
// refer to is gone.
std::vector<std::string> idsOf(const std::vector<const Transaction*>& rows) {
  std::vector<std::string> ids;
  for (const Transaction* t : rows)
    ids.push_back(t->id);
  return ids;
}

// --- Date ranges ---------------------------------------------------------------------------------

struct RangeCase {
  // Decides which local day the instant falls on, and with it the week, month and year.
  const char* zone;
  const char* now; // UTC instant
  const char* key;
  // Both ends are inclusive dates; an empty string leaves that end open.
  const char* from;
  const char* to;
  const char* label;
};

class DateRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DateRanges, FollowTheLocalCalendar) {
  const RangeCase& c = GetParam();
  // The zone must be in force before the range is worked out, as one instant can belong to
  // different days, even different years, in two zones.
  ScopedTimeZone zone(c.zone);
  const DateRange r = dateRangeFor(c.key, at(c.now));
  EXPECT_EQ(r.from, c.from) << c.key << " at " << c.now << " in " << c.zone;
  EXPECT_EQ(r.to, c.to) << c.key << " at " << c.now << " in " << c.zone;
  EXPECT_EQ(r.label, c.label);
}

// Most rows sit on a boundary. India is five and a half hours ahead of UTC, so 20:00 UTC on Sunday
// 15 March is 01:30 on Monday 16 March there, and 23:30 UTC on 31 December is already 05:00 in
// 2027, while New York is still at 18:30 in 2026. 4 January 2026 is a Sunday whose week began on
// 29 December, so last week is 22 to 28 December. February 2024 has 29 days. An unknown key falls
// back to the unlimited range.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateRanges,
    ::testing::Values(RangeCase{"UTC", "2026-03-15T10:00:00Z", "all", "", "", "All Time"},
                      RangeCase{"UTC", "2026-03-01T06:00:00Z", "today", "2026-03-01", "2026-03-01",
                                "Today"},
                      RangeCase{"UTC", "2026-03-01T06:00:00Z", "yesterday", "2026-02-28",
                                "2026-02-28", "Yesterday"},
                      // A Sunday belongs to the week that began six days earlier.
                      RangeCase{"UTC", "2026-03-15T10:00:00Z", "this_week", "2026-03-09",
                                "2026-03-15", "This Week"},
                      RangeCase{"UTC", "2026-03-15T10:00:00Z", "last_week", "2026-03-02",
                                "2026-03-08", "Last Week"},
                      // The same instant is already Monday in India: a new week.
                      RangeCase{"Asia/Kolkata", "2026-03-15T20:00:00Z", "this_week", "2026-03-16",
                                "2026-03-22", "This Week"},
                      RangeCase{"UTC", "2026-01-04T12:00:00Z", "last_week", "2025-12-22",
                                "2025-12-28", "Last Week"},
                      RangeCase{"UTC", "2024-02-10T12:00:00Z", "this_month", "2024-02-01",
                                "2024-02-29", "This Month"},
                      RangeCase{"Asia/Kolkata", "2026-03-31T20:00:00Z", "this_month", "2026-04-01",
                                "2026-04-30", "This Month"},
                      RangeCase{"UTC", "2026-01-15T12:00:00Z", "last_month", "2025-12-01",
                                "2025-12-31", "Last Month"},
                      RangeCase{"UTC", "2026-03-15T12:00:00Z", "last_month", "2026-02-01",
                                "2026-02-28", "Last Month"},
                      RangeCase{"America/New_York", "2026-12-31T23:30:00Z", "this_year",
                                "2026-01-01", "2026-12-31", "This Year"},
                      RangeCase{"Asia/Kolkata", "2026-12-31T23:30:00Z", "this_year", "2027-01-01",
                                "2027-12-31", "This Year"},
                      RangeCase{"UTC", "2026-03-15T10:00:00Z", "nonsense", "", "", "All Time"}));

// An empty or omitted end puts no limit on its side, so with neither end given even 1999 is
// inside. With both given, the end dates themselves still belong to the range.
TEST(DateRange, CustomEndsMayBeOpen) {
  const dates::Millis now = at("2026-03-15T10:00:00Z");
  const DateRange both = dateRangeFor("custom", now, "2026-01-01", "2026-01-31");
  EXPECT_EQ(both.label, "Custom");
  EXPECT_TRUE(both.contains("2026-01-01"));
  EXPECT_TRUE(both.contains("2026-01-31"));
  EXPECT_FALSE(both.contains("2025-12-31"));
  EXPECT_FALSE(both.contains("2026-02-01"));
  const DateRange fromOnly = dateRangeFor("custom", now, "2026-01-01", "");
  EXPECT_TRUE(fromOnly.contains("2099-01-01"));
  EXPECT_FALSE(fromOnly.contains("2025-12-31"));
  const DateRange none = dateRangeFor("custom", now);
  EXPECT_TRUE(none.contains("1999-01-01"));
}

// A date may carry a time. "2026-03-10T23:59:00" is cut to "2026-03-10" before the comparison;
// compared whole, it would sort after the end date and drop out. The instant can be 0 here because
// custom ends do not depend on it.
TEST(DateRange, ComparesTheFirstTenCharactersOnly) {
  const DateRange day = dateRangeFor("custom", 0, "2026-03-10", "2026-03-10");
  EXPECT_TRUE(day.contains("2026-03-10T23:59:00"));
  EXPECT_FALSE(day.contains("2026-03-11T00:00:00"));
  // With no ends there is nothing to compare, so even text that is not a date passes.
  EXPECT_TRUE(dateRangeFor("all", 0).contains("not a date"));
}

// --- The ledger ----------------------------------------------------------------------------------

// Two months of a household, out of createdAt order where imports put them.
Collection<Transaction> household() {
  // t5 stands before t4 although t4 was created half an hour later, so a result that merely kept
  // this order would fail the sorting cases.
  return {
      record("t5", "expense", 300, "Transport", "2026-03-02", "2026-03-10T09:00:00.000Z"),
      // Made today but dated last month: first in a range that holds its date.
      record("t4", "expense", 1200, "Shopping", "2026-02-20", "2026-03-10T09:30:00.000Z"),
      record("t3", "income", 1000, "Salary", "2026-03-01", "2026-03-01T08:00:00.000Z"),
      record("t2", "expense", 1500, "Food & Dining", "2026-03-05", "2026-03-05T08:00:00.000Z"),
      record("t1", "income", 50, "Gift", "2026-02-14", "2026-02-14T08:00:00.000Z"),
  };
}

struct LedgerCase {
  const char* name;
  // Empty in cases that cover all time; otherwise the first day of a custom range.
  const char* from;
  const char* to;
  // "all" switches this filter off, and the same word does so for the category.
  const char* type;
  const char* category;
  // The expected ids in display order, not just as a set.
  std::vector<std::string> ids;
};

class LedgerRows : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(LedgerRows, FilterThenNewestCreatedFirst) {
  const LedgerCase& c = GetParam();
  LedgerFilter filter;
  // For an empty string the first character is the terminator, which is zero, so the case uses the
  // "all" key; any other text makes a custom range.
  filter.range = dateRangeFor(c.from[0] ? "custom" : "all", 0, c.from, c.to);
  filter.type = c.type;
  filter.category = c.category;
  // The rows point into the collection, and household() returns a temporary that lives until the
  // end of this statement. The ids are therefore taken within the same expression; keeping the
  // rows in a variable could leave them pointing at destroyed records.
  EXPECT_EQ(idsOf(ledgerRows(household(), filter)), c.ids) << c.name;
}

// The range tests the record's date, while the order follows createdAt. So t4, created on 10 March
// but dated 20 February, is missing from March and leads February. In the last case Shopping
// exists only as an expense, so asking for it as income gives no rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerRows,
    ::testing::Values(
        LedgerCase{"everything", "", "", "all", "all", {"t4", "t5", "t2", "t3", "t1"}},
        LedgerCase{"march", "2026-03-01", "2026-03-31", "all", "all", {"t5", "t2", "t3"}},
        LedgerCase{"february", "2026-02-01", "2026-02-28", "all", "all", {"t4", "t1"}},
        LedgerCase{"expenses", "", "", "expense", "all", {"t4", "t5", "t2"}},
        LedgerCase{"income in march", "2026-03-01", "2026-03-31", "income", "all", {"t3"}},
        LedgerCase{"one category", "", "", "all", "Shopping", {"t4"}},
        LedgerCase{"category of the other type", "", "", "income", "Shopping", {}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "income in
      // march" becomes "income_in_march". Names must also stay distinct after this change. The
      // cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
          ch = '_';
      return n;
    });

// The sort has to be stable: b is a day newer and comes first, while a and c share a stamp and
// stay in the order they had. Otherwise equal rows could swap places between refreshes.
TEST(LedgerRows, EqualStampsKeepTheCollectionOrder) {
  const Collection<Transaction> same{
      record("a", "expense", 1, "X", "2026-03-01", "2026-03-01T08:00:00.000Z"),
      record("b", "expense", 1, "X", "2026-03-01", "2026-03-02T08:00:00.000Z"),
      record("c", "expense", 1, "X", "2026-03-01", "2026-03-01T08:00:00.000Z"),
  };
  EXPECT_EQ(idsOf(ledgerRows(same, LedgerFilter{})), (std::vector<std::string>{"b", "a", "c"}));
}

// March holds the income t3 with 1,000 and the expenses t5 and t2 with 300 + 1,500 = 1,800, so the
// net is 1,000 − 1,800 = −800. The net keeps its sign here; it is not cut off at zero.
TEST(LedgerTotals, CountOnlyTheRangeAndShowADeficit) {
  const DateRange march = dateRangeFor("custom", 0, "2026-03-01", "2026-03-31");
  const LedgerTotals totals = ledgerTotals(household(), march);
  EXPECT_DOUBLE_EQ(totals.income, 1000);
  EXPECT_DOUBLE_EQ(totals.expenses, 1800);
  EXPECT_EQ(totals.incomeCount, 1);
  EXPECT_EQ(totals.expenseCount, 2);
  EXPECT_DOUBLE_EQ(totals.net(), -800);

  // The stamps are not real times, which does no harm because the totals go by date, type and
  // amount. The default range used below has no ends and takes in both records.
  const Collection<Transaction> deficit{
      record("a", "income", 1000, "Salary", "2026-03-01", "x"),
      record("b", "expense", 1500, "Housing", "2026-03-02", "y"),
  };
  EXPECT_DOUBLE_EQ(ledgerTotals(deficit, DateRange{}).net(), -500);
}

// Repeated categories appear once, and the order is by character code, not alphabetical: capitals
// come before small letters, so "bakery" follows "Transport".
TEST(LedgerCategories, DistinctInCharacterOrder) {
  Collection<Transaction> c = household();
  // prepended returns the new collection, so the result has to be assigned back.
  c = c.prepended(record("t6", "expense", 1, "Shopping", "2026-03-03", "z"));
  c = c.prepended(record("t7", "expense", 1, "bakery", "2026-03-03", "z"));
  EXPECT_EQ(ledgerCategories(c), (std::vector<std::string>{"Food & Dining", "Gift", "Salary",
                                                           "Shopping", "Transport", "bakery"}));
}

// The lookup goes by category first and by type second. Groceries has no icon of its own, so its
// ledger icon depends on whether the record is income or expense. Other does have one, and it wins
// even for income, as the last check shows.
TEST(CategoryIcons, FallBackByListAndType) {
  EXPECT_EQ(categoryIcon("Travel"), "✈️");
  EXPECT_EQ(categoryIcon("Salary"), "💼");
  EXPECT_EQ(categoryIcon("Other"), "💸");
  EXPECT_FALSE(categoryIcon("Groceries"));
  EXPECT_EQ(ledgerIcon(record("a", "income", 1, "Groceries", "", "")), "💰");
  EXPECT_EQ(ledgerIcon(record("a", "expense", 1, "Groceries", "", "")), "💸");
  EXPECT_EQ(ledgerIcon(record("a", "income", 1, "Other", "", "")), "💸");
}

// --- Amount fields -------------------------------------------------------------------------------

TEST(PositiveAmount, ReadsPlainDecimalsAboveZero) {
  // The whole text must be a plain decimal once outer spaces are removed. At least one digit is
  // needed, on either side of the point, and signs, exponents and thousands separators are
  // refused. "12abc" gives nothing instead of 12, so a typing slip cannot be saved as a different
  // amount.
  struct Case {
    const char* text;
    // Empty means the text is refused; zero counts as refused too, however it is written.
    std::optional<double> value;
  };
  const Case cases[] = {{"12", 12},  {"12.5", 12.5}, {" 7 ", 7},    {".5", 0.5},  {"5.", 5},
                        {"0", {}},   {"0.00", {}},   {"", {}},      {".", {}},    {"-3", {}},
                        {"1e3", {}}, {"12abc", {}},  {"1.2.3", {}}, {"1,000", {}}};
  for (const Case& c : cases)
    EXPECT_EQ(positiveAmount(c.text), c.value) << '"' << c.text << '"';
}

// --- Store actions -------------------------------------------------------------------------------

TEST(TransactionActions, AddStampsPutsFirstAndCountsTheDay) {
  StoreFixture f;
  addTransaction(*f.store, record("", "expense", 10, "Transport", "2026-03-01", ""));
  // The id and stamp passed in are there to be overwritten: the store assigns its own id and takes
  // createdAt from its clock. The stored record is returned, which is how a caller learns the id.
  const Transaction added =
      addTransaction(*f.store, record("ignored", "income", 20, "Salary", "2026-03-09", "old"));
  const AppState& s = f.state();
  ASSERT_EQ(s.transactions.size(), 2u);
  // The newer record is at index 0, so additions go to the front.
  EXPECT_EQ(s.transactions[0].id, added.id);
  EXPECT_NE(added.id, "ignored");
  EXPECT_NE(s.transactions[0].id, s.transactions[1].id);
  EXPECT_EQ(s.transactions[0].createdAt, "2026-03-10T09:30:00.000Z");
  EXPECT_EQ(s.transactions[0].type, "income");
  // The active day comes from the clock, not from the records, which are dated 1 and 9 March. Two
  // additions on one day still count as one.
  EXPECT_EQ(s.engagement->lastActiveYMD, "2026-03-10");
  EXPECT_EQ(s.engagement->daysActive, 1); // counted once a day

  // Written through: a restart reads it back.
  EXPECT_EQ(f.reopen().state().transactions.size(), 2u);
}

// Both records share type, category and date, so nothing but the id may decide which one goes. The
// budget for that category must survive as well.
TEST(TransactionActions, DeleteRemovesOnlyThatRecord) {
  StoreFixture f;
  const std::string keep =
      addTransaction(*f.store, record("", "expense", 10, "Transport", "2026-03-01", "")).id;
  const std::string drop =
      addTransaction(*f.store, record("", "expense", 20, "Transport", "2026-03-01", "")).id;
  setBudget(*f.store, "Transport", 100);
  deleteTransaction(*f.store, drop);
  ASSERT_EQ(f.state().transactions.size(), 1u);
  EXPECT_EQ(f.state().transactions[0].id, keep);
  EXPECT_EQ(f.state().budgets.size(), 1u);
}

// Category and month together identify a budget. The third call finds Transport for March again
// and changes its limit from 3,000 to 4,000 in place, so there are still two records and Transport
// keeps its position.
TEST(SetBudget, OnePerCategoryAndMonth) {
  StoreFixture f;
  setBudget(*f.store, "Transport", 3000);
  setBudget(*f.store, "Food & Dining", 8000);
  setBudget(*f.store, "Transport", 4000);
  {
    // The inner block ends this reference before the next change to the state; the later checks
    // take a new one.
    const auto& b = f.state().budgets;
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].category, "Transport");
    EXPECT_DOUBLE_EQ(b[0].limit, 4000);
    EXPECT_EQ(b[0].month, "2026-03");
  }
  // Next month: a new record at the end; the old month's stays.
  f.clock.set(at("2026-04-01T00:00:00Z"));
  setBudget(*f.store, "Transport", 5000);
  const auto& b = f.state().budgets;
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[2].month, "2026-04");
  EXPECT_DOUBLE_EQ(b[2].limit, 5000);
  EXPECT_DOUBLE_EQ(b[0].limit, 4000);

  // The tracker uses the new month's budget only.
  addTransaction(*f.store, record("", "expense", 1000, "Transport", "2026-04-01", ""));
  const std::vector<BudgetRow> rows = budgetRows(f.state(), "2026-04");
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_NE(rows[0].budget, nullptr);
  EXPECT_EQ(rows[0].budget->month, "2026-04");
  // 1,000 of April's 5,000 is 20 %. Measured against March's 4,000 it would be 25, so the figure
  // also shows which budget was used.
  EXPECT_EQ(rows[0].percent, 20);
}

TEST(Forms, TransactionFormTrimsAndRefusesBadAmounts) {
  StoreFixture f;
  TransactionForm form = newTransactionForm("2026-03-10");
  EXPECT_EQ(form.type, "expense");
  EXPECT_EQ(form.category, "Food & Dining");
  // Changing the type also replaces the category, since Food & Dining would not suit an income.
  chooseType(form, "income");
  EXPECT_EQ(form.category, "Salary");
  form.note = "  March pay  ";
  // A refused form returns false and leaves the store untouched. The same form is saved afterwards
  // with just the amount corrected, so a refusal does not spoil it.
  for (const char* bad : {"", "0", "abc"}) {
    form.amount = bad;
    EXPECT_FALSE(saveTransactionForm(*f.store, form)) << bad;
  }
  EXPECT_TRUE(f.state().transactions.empty());
  form.amount = "52000.5";
  EXPECT_TRUE(saveTransactionForm(*f.store, form));
  const Transaction& t = f.state().transactions[0];
  EXPECT_EQ(t.note, "March pay");
  EXPECT_DOUBLE_EQ(t.amount, 52000.5);
  EXPECT_EQ(t.date, "2026-03-10");
  EXPECT_EQ(t.category, "Salary");
}

// The texts passed are amount, date and note, followed by today's date as the fallback. An empty
// date becomes today, and a note of spaces alone counts as missing and becomes "Receipt". A bad
// amount is refused even when the rest is filled in.
TEST(Forms, ReceiptExpenseDefaultsNoteAndDate) {
  StoreFixture f;
  EXPECT_FALSE(saveReceiptExpense(*f.store, "0", "2026-03-07", "Shop", "2026-03-10"));
  EXPECT_TRUE(saveReceiptExpense(*f.store, "925", "", "   ", "2026-03-10"));
  const Transaction& t = f.state().transactions[0];
  EXPECT_EQ(t.note, "Receipt");
  EXPECT_EQ(t.date, "2026-03-10");
  EXPECT_EQ(t.category, "Other");
  EXPECT_EQ(t.type, "expense");
}

// --- Budget tracker ------------------------------------------------------------------------------

struct BudgetCase {
  double spent;
  double limit;
  // Rounded to a whole number and capped at 100, so it cannot show by itself that the limit was
  // passed.
  int percent;
  // True only above the limit; spending exactly the limit is not over.
  bool over;
  const char* colour;
};

class BudgetShare : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetShare, PercentAndColour) {
  const BudgetCase& c = GetParam();
  // A bare state is enough, because budgetRows reads its collections and needs no store.
  AppState s;
  s.transactions = {record("a", "expense", c.spent, "Food & Dining", "2026-03-04", "x")};
  Budget b;
  b.id = "b";
  b.category = "Food & Dining";
  b.limit = c.limit;
  b.month = "2026-03";
  s.budgets = {b};
  const std::vector<BudgetRow> rows = budgetRows(s, "2026-03");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].percent, c.percent) << c.spent << " of " << c.limit;
  EXPECT_EQ(rows[0].over, c.over);
  EXPECT_EQ(rows[0].barColour(), c.colour);
}

// The cases sit around the two thresholds. 4,000 of 5,000 is exactly 80 % and keeps the accent
// colour; 4,025 is 80.5 %, rounds to 81 and turns amber. 5,000 is 100 % and still amber, while
// 5,001 also reads 100 but is over and red. 12,000 would be 240 % and is held at 100.
INSTANTIATE_TEST_SUITE_P(Cases, BudgetShare,
                         ::testing::Values(BudgetCase{2000, 5000, 40, false, "accent"},
                                           BudgetCase{4000, 5000, 80, false, "accent"},
                                           BudgetCase{4025, 5000, 81, false, "amber"},
                                           BudgetCase{4100, 5000, 82, false, "amber"},
                                           BudgetCase{5000, 5000, 100, false, "amber"},
                                           BudgetCase{5001, 5000, 100, true, "red"},
                                           BudgetCase{12000, 5000, 100, true, "red"}));

// Rows come from the month's expenses grouped by category; budgets are only attached to them.
// Salary is left out as income and the 7,000 for Housing as February's. Transport adds up 200 +
// 300, which makes a three-way tie at 500.
TEST(BudgetRows, ThisUtcMonthsExpensesLargestFirst) {
  AppState s;
  s.transactions = {
      record("1", "expense", 200, "Transport", "2026-03-09", "x"),
      record("2", "expense", 500, "Shopping", "2026-03-08", "x"),
      record("3", "expense", 300, "Transport", "2026-03-07", "x"),
      record("4", "expense", 500, "Groceries", "2026-03-06", "x"),
      record("5", "income", 9000, "Salary", "2026-03-05", "x"),
      record("6", "expense", 7000, "Housing", "2026-02-28", "x"),
  };
  Budget housing;
  housing.category = "Housing";
  housing.limit = 100;
  housing.month = "2026-03";
  // Same category as a March row but an earlier month, to show that matching on category alone is
  // not enough.
  Budget old;
  old.category = "Shopping";
  old.limit = 100;
  old.month = "2026-02";
  s.budgets = {housing, old};
  const std::vector<BudgetRow> rows = budgetRows(s, "2026-03");
  // Equal sums (500) keep first-occurrence order: Transport was first seen before Shopping.
  ASSERT_EQ(rows.size(), 3u);
  // Transport reaches 500 only with the third record, after Shopping already has it, yet it stays
  // first: what counts in a tie is where a category first appears.
  EXPECT_EQ(rows[0].category, "Transport");
  EXPECT_DOUBLE_EQ(rows[0].spent, 500);
  EXPECT_EQ(rows[1].category, "Shopping");
  EXPECT_EQ(rows[1].budget, nullptr); // February's budget is not March's
  EXPECT_EQ(rows[2].category, "Groceries");
  // Housing has a budget but no expense this month: no row.
}

} // namespace
} // namespace tavelo
