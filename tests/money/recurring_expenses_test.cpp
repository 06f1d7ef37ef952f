/*
 * Tests the monthly run that turns recurring expenses into transactions, then the saving of the
 * form and the schedule line, all on a store without a page. The run depends on the clock, the
 * time zone and the stored records, so a test sets the ones it relies on before calling
 * `processRecurringExpenses`. `expense()` builds a record and `put()` places records in the store
 * with the exact state a case needs. The run's effect is then read from two places: the new
 * transactions and each record's `lastLogged`.
 */
#include "money/recurring_expenses.h"
#include "money/transactions.h"
#include "store/actions.h"
#include "store/app_state.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// `lastLogged` is a month such as "2026-03"; left out, the record has never been written. The
// defaults give an active record that is due as soon as its day is reached.
RecurringExpense expense(std::string id, double day, std::optional<std::string> lastLogged = {},
                         bool active = true) {
  RecurringExpense r;
  r.id = std::move(id);
  r.title = "Rent";
  r.amount = 15000;
  r.category = "Housing";
  r.dayOfMonth = day;
  r.isActive = active;
  r.lastLogged = std::move(lastLogged);
  return r;
}

// Replaces the whole collection in one change and keeps ids, order and `lastLogged` as given. The
// records are moved out of the parameter, so the callback can fill the store only once.
void put(StoreFixture& f, std::vector<RecurringExpense> records) {
  updateState(*f.store, [&](AppState& s) {
    Collection<RecurringExpense>::List nodes;
    for (RecurringExpense& r : records)
      nodes.push_back(std::make_shared<const Node<RecurringExpense>>(std::move(r)));
    s.recurringExpenses = Collection<RecurringExpense>(std::move(nodes));
  });
}

// --- The monthly run
// ------------------------------------------------------------------------------

struct RunCase {
  const char* name;
  // Decides the local day that is compared with `day`. The month written to `lastLogged` and the
  // transaction's date follow UTC instead.
  const char* zone;
  const char* now; // UTC instant
  double day;
  // `{}` stands for a record never logged.
  std::optional<std::string> lastLogged;
  bool active;
  // 0 or 1, since each case stores a single record and a run makes up for no missed months.
  int made;               // transactions the run writes
  const char* monthAfter; // lastLogged afterwards ("" for null)
  const char* dateOfMade; // the transaction's date, when one is made
};

class MonthlyRun : public ::testing::TestWithParam<RunCase> {};

// A record is due when it is active, `lastLogged` is not the current UTC month and the local day
// has reached `dayOfMonth`. For "after the due day" the 12th is past day 5 and nothing was logged,
// so one transaction dated 2026-03-12 is written and `lastLogged` becomes "2026-03". That month is
// what makes the second run at the end return 0.
TEST_P(MonthlyRun, WritesOneTransactionPerDueRecordAndMonth) {
  const RunCase& c = GetParam();
  // Has to stay alive through both runs, since the local day is worked out anew in each.
  ScopedTimeZone zone(c.zone);
  StoreFixture f;
  f.clock.set(at(c.now));
  put(f, {expense("r1", c.day, c.lastLogged, c.active)});
  const std::size_t before = f.state().transactions.size();

  EXPECT_EQ(processRecurringExpenses(*f.store), c.made) << c.name;
  ASSERT_EQ(f.state().transactions.size(), before + static_cast<std::size_t>(c.made)) << c.name;
  const RecurringExpense& r = f.state().recurringExpenses[0];
  // A run that writes nothing must leave the month alone: the paused record keeps "2024-01", and
  // one never logged stays null, read here as "".
  EXPECT_EQ(r.lastLogged.value_or(""), c.monthAfter) << c.name;
  // With nothing made there may be no transaction at index 0 to look at.
  if (c.made == 1) {
    const Transaction& t = f.state().transactions[0];
    EXPECT_EQ(t.date, c.dateOfMade) << c.name;
    EXPECT_EQ(t.note, "Rent (auto)");
    EXPECT_EQ(t.type, "expense");
    EXPECT_EQ(t.amount, 15000);
    EXPECT_EQ(t.category, "Housing");
    EXPECT_EQ(t.createdAt, dates::isoTimestamp(at(c.now)));
  }
  // A second run at the same moment finds nothing left to do.
  EXPECT_EQ(processRecurringExpenses(*f.store), 0) << c.name;
}

// The day is not pulled back to the end of a short month: on 30 April day 31 is not reached (30 <
// 31), so that month gets no entry. A record last logged in 2025-12 gets a single entry in March
// 2026, dated the day of the run, and none for January or February. The last three cases are
// moments at which the local date and the UTC date lie in different months.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonthlyRun,
    ::testing::Values(
        RunCase{"after the due day",
                "UTC",
                "2026-03-12T10:00:00Z",
                5,
                {},
                true,
                1,
                "2026-03",
                "2026-03-12"},
        RunCase{"before the due day", "UTC", "2026-03-12T10:00:00Z", 20, {}, true, 0, "", ""},
        RunCase{"on the due day",
                "UTC",
                "2026-03-20T00:00:00Z",
                20,
                {},
                true,
                1,
                "2026-03",
                "2026-03-20"},
        RunCase{"months missed: one, dated today", "America/New_York", "2026-03-12T15:00:00Z", 5,
                "2025-12", true, 1, "2026-03", "2026-03-12"},
        RunCase{"this month already logged", "UTC", "2026-03-25T10:00:00Z", 5, "2026-03", true, 0,
                "2026-03", ""},
        RunCase{"paused", "UTC", "2026-03-25T10:00:00Z", 5, "2024-01", false, 0, "2024-01", ""},
        RunCase{"day 31 in a 30-day month", "UTC", "2026-04-30T22:00:00Z", 31, {}, true, 0, "", ""},
        RunCase{"day 29 in February", "UTC", "2026-02-28T23:00:00Z", 29, {}, true, 0, "", ""},
        RunCase{"day 31 on a 31st",
                "UTC",
                "2026-03-31T08:00:00Z",
                31,
                {},
                true,
                1,
                "2026-03",
                "2026-03-31"},
        // The 1st in India is still the last day of the previous UTC month: the run writes under
        // February, dated February.
        RunCase{"local day ahead of the UTC month", "Asia/Kolkata", "2026-02-28T20:00:00Z", 1,
                "2026-01", true, 1, "2026-02", "2026-02-28"},
        // The 31st evening in New York is already the next UTC month and day: day 31 is due.
        RunCase{"local day behind the UTC month", "America/New_York", "2026-04-01T02:00:00Z", 31,
                "2026-03", true, 1, "2026-04", "2026-04-01"},
        // Same instant, day 1: New York's day is the 31st, so the record is due in April.
        RunCase{"UTC month counts, local day decides", "America/New_York", "2026-04-01T02:00:00Z",
                1, "2026-03", true, 1, "2026-04", "2026-04-01"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "on the due
      // day" becomes "on_the_due_day". Two cases must not end up with the same name after the
      // replacement, because names have to be unique.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
          ch = '_';
      return n;
    });

// On 12 March days 3 and 10 are due and day 28 is not. The record that is not due stands between
// the other two, so the run has to pass over it and carry on.
TEST(MonthlyRunOrder, PutsEveryDueRecordFirstInCollectionOrderInOneChange) {
  ScopedTimeZone zone("UTC");
  StoreFixture f;
  f.clock.set(at("2026-03-12T10:00:00Z"));
  RecurringExpense gym = expense("g", 3);
  gym.title = "Gym";
  RecurringExpense later = expense("l", 28);
  put(f, {gym, later, expense("r", 10)});
  updateState(*f.store, [](AppState& s) {
    // An older transaction, there to show that the new ones go in front of it.
    s.transactions = s.transactions.prepended(
        Transaction{"t0", "expense", 50, "Other", "2026-03-11", "old", "", {}});
  });
  // Taken after the setup, which writes to the store as well. Two transactions and two changed
  // records must then add exactly one document write.
  const int writesBefore = f.local.documentWrites();
  const Shared<Engagement> engagement = f.state().engagement;

  EXPECT_EQ(processRecurringExpenses(*f.store), 2);
  EXPECT_EQ(f.local.documentWrites(), writesBefore + 1);
  const auto& t = f.state().transactions;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].note, "Gym (auto)");
  EXPECT_EQ(t[1].note, "Rent (auto)");
  EXPECT_EQ(t[2].note, "old");
  EXPECT_FALSE(f.state().recurringExpenses[1].lastLogged.has_value());
  // The run does not count the day as active: only a user's own action does.
  EXPECT_TRUE(f.state().engagement.sameAs(engagement));
}

TEST(MonthlyRunOrder, SkipsRecordsWithoutADay) {
  StoreFixture f;
  // Day 1 would be due on any date and the record is active and never logged, so the missing day
  // is the only thing that can keep the run from writing.
  RecurringExpense damaged = expense("d", 1);
  damaged.dayOfMonth.reset();
  put(f, {damaged});
  EXPECT_EQ(processRecurringExpenses(*f.store), 0);
  EXPECT_TRUE(f.state().transactions.empty());
}

// --- The dialog
// -------------------------------------------------------------------------------------

struct FormCase {
  const char* amount;
  const char* day;
  bool saved;
  // Compared only when `saved` is true; refused cases carry 0.
  double dayStored;
};

class RecurringDialogSave : public ::testing::TestWithParam<FormCase> {};

// The day is read as the whole number at the start of the text and capped at 31: "7.9" gives 7 and
// "45" gives 31. A day of 0 or one that does not read refuses the whole form, as does an amount
// that is not above zero.
TEST_P(RecurringDialogSave, ReadsTheAmountAndTheLeadingWholeDay) {
  const FormCase& c = GetParam();
  StoreFixture f;
  RecurringForm form{"  Netflix ", c.amount, "Entertainment", c.day};
  EXPECT_EQ(saveRecurringForm(*f.store, form), c.saved) << c.amount << " / " << c.day;
  ASSERT_EQ(f.state().recurringExpenses.size(), c.saved ? 1u : 0u);
  if (!c.saved)
    return;
  const RecurringExpense& r = f.state().recurringExpenses[0];
  EXPECT_EQ(r.title, "Netflix");
  EXPECT_EQ(r.dayOfMonth, c.dayStored);
  EXPECT_TRUE(r.isActive);
  // A new record counts as never logged, so the next run can write it in the same month if its day
  // has already been reached.
  EXPECT_FALSE(r.lastLogged.has_value());
  EXPECT_EQ(r.createdAt, dates::isoTimestamp(f.clock.now()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecurringDialogSave,
    ::testing::Values(FormCase{"649", "5", true, 5}, FormCase{"649", "45", true, 31},
                      FormCase{"649", "7.9", true, 7}, FormCase{"649", "0", false, 0},
                      FormCase{"649", "", false, 0}, FormCase{"649", "x", false, 0},
                      FormCase{"0", "5", false, 0},
                      // Amounts are positive magnitudes.
                      FormCase{"-649", "5", false, 0}, FormCase{"abc", "5", false, 0},
                      FormCase{"", "5", false, 0}));

TEST(RecurringDialog, CanSaveNeedsATitleAndAnAmount) {
  // The title is judged without its surrounding blanks, so three spaces are no title.
  EXPECT_FALSE(canSave(RecurringForm{"   ", "10", "Utilities", "1"}));
  EXPECT_FALSE(canSave(RecurringForm{"Rent", "", "Utilities", "1"}));
  EXPECT_TRUE(canSave(RecurringForm{"Rent", "10", "Utilities", "1"}));
}

TEST(RecurringRow, ScheduleLineNamesTheLastMonth) {
  RecurringExpense r = expense("r", 5);
  EXPECT_EQ(recurringScheduleLine(r), "Housing · Day 5 of every month");
  // The last part appears only once a month has been logged, and shows that month as stored.
  r.lastLogged = "2026-02";
  EXPECT_EQ(recurringScheduleLine(r), "Housing · Day 5 of every month · last added 2026-02");
}

} // namespace
} // namespace tavelo
