/*
 * Checks the sums and texts behind the money pages, without any widgets. Pure calculations get an
 * AppState put together by small builders, and the net worth also takes the time to count from, so
 * the results do not depend on the real clock. The other tests send actions and forms to a store
 * from StoreFixture and read the state again after each write. Some of them reopen the store to
 * prove that the records survive being saved and loaded.
 */
#include "money/owed.h"
#include "money/wealth.h"
#include "records_fixture.h"
#include "store/actions.h"
#include "store/app_state.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::collectionOf;
using testing::kTuesdayMorning;
using testing::StoreFixture;

// The id is built before type is moved away, and that order matters. Holdings with the same type
// and invested amount get the same id, as the two fd records of 50,000 in depositsOnly do, and
// both are still counted.
Investment holding(std::string type, double invested, double current,
                   std::string status = "active") {
  Investment i;
  i.id = type + std::to_string(invested);
  i.type = std::move(type);
  i.investedAmount = invested;
  i.currentValue = current;
  i.status = std::move(status);
  return i;
}

IncomeLog income(std::string date, double amount) {
  IncomeLog l;
  l.date = std::move(date);
  l.amount = amount;
  return l;
}

// Sets the status directly instead of going through the action that works it out, so a goal can be
// marked reached whatever its contributions add up to. The contributions share one id, which is
// enough where just their sum is read.
SavingsGoal goalWith(std::vector<double> contributions, std::string status) {
  SavingsGoal g;
  g.status = std::move(status);
  for (double a : contributions)
    g.contributions.push_back({"c", "2026-03-01", a, "", {}});
  return g;
}

// One state per component, then all of them together; the net worth of 2026-03-10T09:30Z.
AppState equityOnly() {
  // The first holding has no current value and counts its invested 50,000. The second counts its
  // current 12,000 rather than the 10,000 put in. The redeemed gold is left out, so the result is
  // 62,000 from two holdings.
  AppState s;
  s.investments = collectionOf<Investment>({holding("mutual_fund", 50'000, 0),
                                            holding("stocks", 10'000, 12'000),
                                            holding("gold", 9'000, 9'500, "redeemed")});
  return s;
}
AppState depositsOnly() {
  AppState s;
  // A maturity value wins over the current one, so this deposit counts 60,000. A null maturity
  // value falls back to the current 21,000, giving 81,000 in all. The deposit worth 0 adds nothing
  // but is still one of the three counted.
  Investment matured = holding("fd", 50'000, 51'000);
  matured.extra.emplace_back("maturityValue", 60'000.0);
  Investment nullMaturity = holding("rd", 20'000, 21'000);
  nullMaturity.extra.emplace_back("maturityValue", json::Value());
  s.investments = collectionOf<Investment>({matured, nullMaturity,
                                            holding("fd", 50'000, 0), // counts 0, not invested
                                            holding("rd", 5'000, 7'000, "redeemed")});
  return s;
}
AppState incomeOnly() {
  // The logs that count are 100, 1,000 and 10,000, together 11,100. The amounts are different
  // powers of ten, so a wrong sum shows which log was let in or left out.
  AppState s;
  // Exactly 90 × 24 h before now is 2025-12-10T09:30Z: the 10th's midnight is earlier, the 11th's
  // is not. A future log counts; an unreadable date does not.
  s.incomeLogs = collectionOf<IncomeLog>({income("2025-12-10", 1), income("2025-12-11", 100),
                                          income("2026-03-10", 1'000), income("2026-04-01", 10'000),
                                          income("soon", 5)});
  return s;
}
AppState savingsOnly() {
  AppState s;
  // The sum takes in reached goals as well: 1,500 + 2,000 + 0 = 3,500. The count of active goals
  // is 2, because the reached one is left out of it.
  s.savingsGoals = collectionOf<SavingsGoal>(
      {goalWith({1'000, 500}, "active"), goalWith({2'000}, "reached"), goalWith({}, "active")});
  return s;
}
AppState chitsOnly() {
  AppState s;
  // A fund without a win is active and counted, but adds 0. A completed fund is left out even
  // though it has a won amount, so the result is 80,000 from two active funds.
  ChitFund won;
  won.wonAmount = 80'000;
  ChitFund waiting; // no win yet: 0
  ChitFund done;
  done.status = "completed";
  done.wonAmount = 99'000;
  s.chitFunds = collectionOf<ChitFund>({won, waiting, done});
  return s;
}
AppState debtOnly() {
  AppState s;
  // The closed loan still has 7 outstanding, so a total of 250,007 would show that the status was
  // ignored.
  Loan open;
  open.outstanding = 250'000;
  Loan closed;
  closed.outstanding = 7;
  closed.status = "closed";
  s.loans = collectionOf<Loan>({open, closed});
  return s;
}

// The rows with a single component prove that a record affects its own figure and no other. The
// total is the five assets added up minus the debt.
TEST(NetWorth, EachComponentAloneAndAllTogether) {
  struct Case {
    const char* name;
    AppState state;
    double equity, deposits, income90, savings, chits, debt, total;
    int equityCount, depositCount, activeGoals, activeChits, activeLoans;
  };
  // The investments are replaced by a mix of equity and deposits, and the other collections are
  // taken over from the builders. The expected total is 50,000 + 3,000 + 11,100 + 3,500 + 80,000 -
  // 250,000 = -102,400.
  AppState all = equityOnly();
  all.investments = collectionOf<Investment>(
      {holding("mutual_fund", 50'000, 0), holding("fd", 50'000, 0), holding("rd", 0, 3'000)});
  all.incomeLogs = incomeOnly().incomeLogs;
  all.savingsGoals = savingsOnly().savingsGoals;
  all.chitFunds = chitsOnly().chitFunds;
  all.loans = debtOnly().loans;
  const std::vector<Case> cases = {
      {"nothing", AppState{}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"equity", equityOnly(), 62'000, 0, 0, 0, 0, 0, 62'000, 2, 0, 0, 0, 0},
      {"deposits", depositsOnly(), 0, 81'000, 0, 0, 0, 0, 81'000, 0, 3, 0, 0, 0},
      {"income", incomeOnly(), 0, 0, 11'100, 0, 0, 0, 11'100, 0, 0, 0, 0, 0},
      {"savings", savingsOnly(), 0, 0, 0, 3'500, 0, 0, 3'500, 0, 0, 2, 0, 0},
      {"chits", chitsOnly(), 0, 0, 0, 0, 80'000, 0, 80'000, 0, 0, 0, 2, 0},
      {"debt", debtOnly(), 0, 0, 0, 0, 0, 250'000, -250'000, 0, 0, 0, 0, 1},
      {"all", all, 50'000, 3'000, 11'100, 3'500, 80'000, 250'000, -102'400, 1, 2, 2, 2, 1},
  };
  for (const Case& c : cases) {
    // Adds the row's name to any failure inside the loop, as the checks themselves do not say
    // which case they belong to.
    SCOPED_TRACE(c.name);
    const NetWorth w = netWorth(c.state, kTuesdayMorning);
    EXPECT_DOUBLE_EQ(w.equity, c.equity);
    EXPECT_DOUBLE_EQ(w.deposits, c.deposits);
    EXPECT_DOUBLE_EQ(w.income90, c.income90);
    EXPECT_DOUBLE_EQ(w.savings, c.savings);
    EXPECT_DOUBLE_EQ(w.chits, c.chits);
    EXPECT_DOUBLE_EQ(w.debt, c.debt);
    EXPECT_DOUBLE_EQ(w.total(), c.total);
    EXPECT_EQ(w.equityCount, c.equityCount);
    EXPECT_EQ(w.depositCount, c.depositCount);
    EXPECT_EQ(w.activeGoals, c.activeGoals);
    EXPECT_EQ(w.activeChits, c.activeChits);
    EXPECT_EQ(w.activeLoans, c.activeLoans);
  }
}

// The unit is chosen from the size of the value before rounding. That is why 99,999 stays in
// thousands and reads 100.0K, and 9,999,999 reads 100.00L. The sign plays no part in the choice
// and is written after the currency symbol. The two functions differ from 10,000,000 upwards,
// where one moves on to crores and the other stays with lakhs: 125,000,000 is 12.50Cr or 1250.00L.
TEST(CompactAmount, EachThresholdWithAndWithoutCrore) {
  struct Case {
    double value;
    const char* lakhs;
    const char* crores;
  };
  const Case cases[] = {
      {0, "₹0", "₹0"},
      {999.4, "₹999", "₹999"},
      {999.5, "₹1000", "₹1000"}, // rounds up but stays below the thousands step
      {1'000, "₹1.0K", "₹1.0K"},
      {1'250, "₹1.3K", "₹1.3K"}, // 1.25 exactly: a tie goes up
      {99'999, "₹100.0K", "₹100.0K"},
      {100'000, "₹1.00L", "₹1.00L"},
      {112'500, "₹1.13L", "₹1.13L"},
      {9'999'999, "₹100.00L", "₹100.00L"},
      {10'000'000, "₹100.00L", "₹1.00Cr"},
      {125'000'000, "₹1250.00L", "₹12.50Cr"},
      {-500, "₹-500", "₹-500"},
      {-5'000, "₹-5.0K", "₹-5.0K"},
      {-250'000, "₹-2.50L", "₹-2.50L"},
      {-30'000'000, "₹-300.00L", "₹-3.00Cr"},
      {-0.4, "₹-0", "₹-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(compactAmount(c.value, "₹"), c.lakhs);
    EXPECT_EQ(compactAmountCr(c.value, "₹"), c.crores);
  }
  // The currency symbol comes from the caller and does not change the steps.
  EXPECT_EQ(compactAmountCr(1'500, "$"), "$1.5K");
  EXPECT_EQ(itemCount(0), "0 items");
  EXPECT_EQ(itemCount(1), "1 item");
  EXPECT_EQ(itemCount(2), "2 items");
}

// The status is worked out when a contribution is added and moves in one direction, from active to
// reached.
TEST(SavingsGoals, ReachedWhenTheSumMeetsTheTargetAndNeverBack) {
  StoreFixture f;
  SavingsGoal fields;
  fields.name = "Trip";
  fields.targetAmount = 1'000;
  fields.status = "reached"; // the action decides
  // This contribution and the status above are passed in to prove that adding a goal ignores them:
  // it starts active and empty.
  fields.contributions.push_back({"x", "2020-01-01", 5, "", {}});
  const SavingsGoal goal = addSavingsGoal(*f.store, fields);
  const SavingsGoal& stored = f.state().savingsGoals[0];
  EXPECT_EQ(stored.status, "active");
  EXPECT_TRUE(stored.contributions.empty());
  EXPECT_EQ(stored.createdAt, "2026-03-10T09:30:00.000Z");

  addSavingsContribution(*f.store, goal.id, 400, "first");
  EXPECT_EQ(f.state().savingsGoals[0].status, "active");
  // 400 + 600 equals the target of 1,000 exactly, which is enough to reach it.
  addSavingsContribution(*f.store, goal.id, 600, "exactly there");
  const SavingsGoal& reached = f.state().savingsGoals[0];
  EXPECT_EQ(reached.status, "reached");
  ASSERT_EQ(reached.contributions.size(), 2u);
  EXPECT_EQ(reached.contributions[0].note, "exactly there"); // newest first
  EXPECT_EQ(reached.contributions[0].date, "2026-03-10");
  EXPECT_NE(reached.contributions[0].id, reached.contributions[1].id);

  // A negative correction takes the sum below the target; the goal stays reached and counts.
  addSavingsContribution(*f.store, goal.id, -300, "oops");
  EXPECT_EQ(f.state().savingsGoals[0].status, "reached");
  // 1,000 less the correction of 300 leaves 700, so net worth follows the real sum while the
  // status stays as it was.
  EXPECT_DOUBLE_EQ(netWorth(f.state(), kTuesdayMorning).savings, 700);

  // Keeps a copy from before the call, so that a contribution to an unknown goal can be shown to
  // change nothing.
  const AppState before = f.state();
  addSavingsContribution(*f.store, "missing", 10, "");
  EXPECT_TRUE(f.state().savingsGoals.sameAs(before.savingsGoals));

  // Stored and read back with what no field names.
  f.reopen();
  // The contributions of 400, 600 and -300 are back after loading. The one sent to the unknown
  // goal was not kept anywhere.
  EXPECT_EQ(f.state().savingsGoals[0].contributions.size(), 3u);
  EXPECT_EQ(f.state().savingsGoals[0].name, "Trip");
  EXPECT_FALSE(f.state().savingsGoals[0].targetDate.has_value());
  deleteSavingsGoal(*f.store, goal.id);
  EXPECT_TRUE(f.state().savingsGoals.empty());
}

// The form holds plain text, so saving has to trim and parse it. A name of blanks counts as
// missing, and an amount that is empty, zero, negative or not a number is refused, with false
// returned and nothing stored.
TEST(SavingsGoals, FormsNeedANameAndAnAmountAboveZero) {
  StoreFixture f;
  EXPECT_FALSE(canSave(SavingsGoalForm{"  ", "100", ""}));
  EXPECT_FALSE(canSave(SavingsGoalForm{"Car", "", ""}));
  EXPECT_FALSE(saveSavingsGoalForm(*f.store, {"Car", "0", ""}));
  EXPECT_FALSE(saveSavingsGoalForm(*f.store, {"Car", "-5", ""}));
  EXPECT_TRUE(f.state().savingsGoals.empty());
  EXPECT_TRUE(saveSavingsGoalForm(*f.store, {" Car ", "250000", "2027-01-31"}));
  const SavingsGoal g = f.state().savingsGoals[0];
  EXPECT_EQ(g.name, "Car");
  EXPECT_EQ(g.targetAmount, 250'000);
  EXPECT_EQ(g.targetDate, "2027-01-31");
  EXPECT_FALSE(saveContributionForm(*f.store, g.id, {"abc", ""}));
  EXPECT_TRUE(saveContributionForm(*f.store, g.id, {"2500", " bonus "}));
  EXPECT_EQ(f.state().savingsGoals[0].contributions[0].note, "bonus");
}

// --- Owed -------------------------------------------------------------------------------------

LendBorrowEntry entry(std::string direction, double amount, bool settled = false) {
  LendBorrowEntry e;
  e.personName = "Ravi";
  e.direction = std::move(direction);
  e.amount = amount;
  e.settled = settled;
  return e;
}

// To receive are the open 500 and the two unsettled shares of 150, together 800. The settled loan
// of 300 and Anu's settled share of 99 are left out. To pay back is the borrowed 200.
TEST(Owed, TotalsCountOpenEntriesAndEveryUnsettledShare) {
  AppState s;
  s.lendBorrow = collectionOf<LendBorrowEntry>(
      {entry("lent", 500), entry("lent", 300, true), entry("borrowed", 200)});
  BillSplit dinner;
  dinner.payerName = "Anu"; // paid by someone else: the shares still read as money to receive
  dinner.participants = {{"Me", 150, false, {}}, {"Ravi", 150, false, {}}, {"Anu", 99, true, {}}};
  s.billSplits = collectionOf<BillSplit>({dinner});
  const OwedTotals t = owedTotals(s);
  EXPECT_DOUBLE_EQ(t.receive(), 800);
  EXPECT_DOUBLE_EQ(t.owe(), 200);
  EXPECT_EQ(unsettledCount(s.billSplits[0]), 2);
  EXPECT_EQ(wholeAmount(t.receive(), "₹"), "₹800");
  // A half is rounded up to the next whole unit.
  EXPECT_EQ(wholeAmount(1234.5, "₹"), "₹1235");
  // Counts both directions: one entry lent and one borrowed are open.
  EXPECT_EQ(openEntries(s.lendBorrow).size(), 2u);
}

TEST(Owed, SettlingStampsTheTimeAndDropsTheEntryFromTheTotals) {
  StoreFixture f;
  LendBorrowEntry fields = entry("lent", 500, true);
  fields.settledAt = "earlier";
  const LendBorrowEntry e = addLendBorrow(*f.store, fields);
  EXPECT_FALSE(f.state().lendBorrow[0].settled); // added open, whatever was passed
  EXPECT_FALSE(f.state().lendBorrow[0].settledAt.has_value());
  EXPECT_DOUBLE_EQ(owedTotals(f.state()).lent, 500);
  // The clock moves on by 60,000 ms, one minute, so the stamp of 09:31 must come from the moment
  // of settling and not from when the entry was added.
  f.clock.set(kTuesdayMorning + 60'000);
  settleLendBorrow(*f.store, e.id);
  EXPECT_TRUE(f.state().lendBorrow[0].settled);
  EXPECT_EQ(f.state().lendBorrow[0].settledAt, "2026-03-10T09:31:00.000Z");
  EXPECT_DOUBLE_EQ(owedTotals(f.state()).lent, 0);
  deleteLendBorrow(*f.store, e.id);
  EXPECT_TRUE(f.state().lendBorrow.empty());
}

TEST(Owed, LendBorrowFormNeedsAPersonAndAnAmountAboveZero) {
  StoreFixture f;
  LendBorrowForm form = newLendBorrowForm("2026-03-10");
  form.amount = "500";
  // The amount is already valid, so the missing person alone makes this fail.
  EXPECT_FALSE(canSave(form));
  form.personName = " Ravi ";
  form.direction = "borrowed";
  form.note = " for the bus ";
  EXPECT_TRUE(canSave(form));
  LendBorrowForm zero = form;
  zero.amount = "0";
  EXPECT_FALSE(saveLendBorrowForm(*f.store, zero));
  ASSERT_TRUE(saveLendBorrowForm(*f.store, form));
  const LendBorrowEntry& e = f.state().lendBorrow[0];
  EXPECT_EQ(e.personName, "Ravi");
  EXPECT_EQ(e.direction, "borrowed");
  EXPECT_EQ(e.amount, 500);
  EXPECT_EQ(e.date, "2026-03-10");
  EXPECT_EQ(e.note, "for the bus");
}

// Each named person gets an equal share cut to two decimals, and the last one takes what is left:
// 100 - 33.33 - 33.33 = 33.34.
TEST(Owed, SplitEquallyAddsUpToTheTotal) {
  struct Case {
    const char* total;
    std::vector<std::string> names;
    std::vector<std::string> shares;
  };
  const Case cases[] = {
      {"900", {"Me", "Ravi", "Anu"}, {"300", "300", "300"}},
      {"100", {"Me", "", "Ravi", "Anu"}, {"33.33", "", "33.33", "33.34"}}, // unnamed rows skipped
      {"", {"Me", "Ravi"}, {"7", ""}},                                     // no total: unchanged
      {"10", {"", ""}, {"7", ""}},                                         // nobody: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    BillSplitForm form;
    form.totalAmount = c.total;
    // Drops whatever rows a new form starts with, so that the rows match the case exactly.
    form.participants.clear();
    for (const std::string& n : c.names)
      form.participants.push_back({n, ""});
    // The mark in the first row shows whether the shares were rewritten: it is still there when
    // there is no total or nobody to split between.
    form.participants[0].share = "7";
    splitEqually(form);
    std::vector<std::string> shares;
    for (const ParticipantDraft& p : form.participants)
      shares.push_back(p.share);
    EXPECT_EQ(shares, c.shares);
  }
}

// The row without a name is dropped together with its 5, and Anu's blank share is stored as 0. The
// shares add up to 400 of 600 and the split is still accepted.
TEST(Owed, BillSplitFormKeepsNamedPeopleAndSettlesThePayer) {
  StoreFixture f;
  BillSplitForm form = newBillSplitForm("2026-03-09");
  form.title = "Dinner";
  form.totalAmount = "600";
  form.participants = {{"Me", "200"}, {"Ravi", "200"}, {"", "5"}, {"Anu", ""}};
  ASSERT_TRUE(canSave(form));
  BillSplitForm bad = form;
  // One share that cannot be read as a number refuses the whole split, so nothing is half saved.
  bad.participants[1].share = "two hundred";
  EXPECT_FALSE(saveBillSplitForm(*f.store, bad));
  EXPECT_TRUE(f.state().billSplits.empty());

  ASSERT_TRUE(saveBillSplitForm(*f.store, form));
  const BillSplit& s = f.state().billSplits[0];
  EXPECT_EQ(s.payerName, "Me");
  EXPECT_EQ(s.date, "2026-03-09");
  ASSERT_EQ(s.participants.size(), 3u);
  EXPECT_TRUE(s.participants[0].settled); // the payer's own share
  EXPECT_FALSE(s.participants[1].settled);
  EXPECT_EQ(s.participants[2].name, "Anu");
  EXPECT_EQ(s.participants[2].share, 0);
  // Ravi's 200 and Anu's 0 are open. The payer's own 200 is settled and not counted.
  EXPECT_DOUBLE_EQ(owedTotals(f.state()).billShares, 200);
  f.reopen();
  EXPECT_EQ(f.state().billSplits[0].participants.size(), 3u);
  deleteBillSplit(*f.store, f.state().billSplits[0].id);
  EXPECT_TRUE(f.state().billSplits.empty());
}

} // namespace
} // namespace tavelo
