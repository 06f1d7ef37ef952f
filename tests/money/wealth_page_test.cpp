/*
 * Drives the money pages for wealth, owed sums, net worth, forecast and outflows through their
 * widgets and checks both the text on screen and the state in the store. Each test puts records in
 * the store or types them into a page's dialog, opens the page, and then expects later store
 * changes to show without opening it again. Prepared answers in the platform stub decide the
 * confirmation questions, so they must be set before the press that asks. New records land at
 * index 0, which the checks on the state rely on.
 */
#include "money/ForecastPage.h"
#include "money/NetWorthPage.h"
#include "money/OutflowsPage.h"
#include "money/OwedPage.h"
#include "money/WealthPage.h"
#include "money/finance.h"
#include "money/investments.h"
#include "money/owed.h"
#include "money/subscriptions.h"
#include "money/transactions.h"
#include "money/wealth.h"
#include "routine/card_rows.h"
#include "shell/ui/line_list.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::clickRowAction;
using testing::PageFixture;
using testing::rowTitles;

// Reads the accessible text of the rows in model order, so one comparison covers the title, the
// figures and the names of the row's actions together.
QStringList rowTexts(const ui::CardList* list) {
  QStringList out;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    out << list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
  return out;
}

// Matches by prefix, as the accessible name may go on after the label, and skips hidden cards. The
// result is nullptr when nothing matches, and the callers dereference it at once, so the label
// must belong to a card that is showing.
ui::StatCard* stat(QWidget* root, const QString& label) {
  for (auto* card : root->findChildren<ui::StatCard*>())
    if (card->isVisible() && card->accessibleName().startsWith(label))
      return card;
  return nullptr;
}

class WealthPagesTest : public PageFixture {};

TEST_F(WealthPagesTest, WealthFromNothingToAGoalReachedAndDeleted) {
  WealthPage& page = openPage<WealthPage>("money", "wealth");
  EXPECT_TRUE(shows(&page, "₹0"));
  EXPECT_TRUE(shows(&page, "You own more than you owe"));
  EXPECT_EQ(count(&page, "0 items"), 5);
  EXPECT_TRUE(shows(&page, "No savings goals"));

  press(&page, "+ Savings goal");
  ui::FormDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->primaryButton()->isEnabled());
  fill(dialog, "Name *", "Emergency fund");
  fill(dialog, "Target (₹) *", "1000");
  press(dialog, "Add Goal");
  ASSERT_EQ(f.state().savingsGoals.size(), 1u);
  EXPECT_EQ(rowTexts(page.goals()),
            QStringList{"Emergency fund, ₹0 of ₹1,000, 0%. Actions: + Add money, Delete goal"});
  // Counts are of exact text: five tiles read "0 items" before, and the new goal turns one of them
  // into "1 item".
  EXPECT_EQ(count(&page, "1 item"), 1); // the active goal

  clickRowAction(page.goals(), "Emergency fund", "add");
  dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  // Exactly the target: 0 + 1,000 meets 1,000, so equality is enough to mark the goal reached.
  fill(dialog, "Amount (₹) *", "1000");
  press(dialog, "Add");
  EXPECT_EQ(f.state().savingsGoals[0].status, "reached");
  EXPECT_TRUE(rowTexts(page.goals())[0].startsWith("Emergency fund, Reached, ₹1,000 of ₹1,000"));
  EXPECT_TRUE(shows(&page, "₹1.0K"));    // the net worth and the savings tile
  EXPECT_EQ(count(&page, "0 items"), 5); // a reached goal is no longer active

  // A loan turns the total red with the other verdict.
  Loan loan;
  loan.name = "Home";
  loan.outstanding = 250'000;
  // The goal's 1,000 less 250,000 is -249,000, shown as ₹-2.49L (a lakh is 100,000); the loan
  // alone is ₹-2.50L.
  addLoan(*f.store, loan);
  EXPECT_TRUE(shows(&page, "₹-2.49L"));
  EXPECT_TRUE(shows(&page, "₹-2.50L"));
  EXPECT_TRUE(shows(&page, "Liabilities exceed assets"));

  // The answers are used in order: the first delete is declined and must leave the goal, the
  // second is confirmed. Both presses have to ask, hence two questions.
  platform.answers = {false, true};
  clickRowAction(page.goals(), "Emergency fund", "delete");
  EXPECT_EQ(f.state().savingsGoals.size(), 1u);
  clickRowAction(page.goals(), "Emergency fund", "delete");
  EXPECT_TRUE(f.state().savingsGoals.empty());
  EXPECT_EQ(platform.questions.size(), 2u);

  for (auto* tile : page.findChildren<ui::StatTile*>())
    if (tile->accessibleName().startsWith("Loans")) {
      tile->activate();
      break;
    }
  EXPECT_EQ(f.state().page, "finance");
}

TEST_F(WealthPagesTest, OwedTotalsListsSettleAndTheNewForms) {
  auto lend = [&](std::string person, std::string direction, double amount) {
    LendBorrowEntry e;
    e.personName = std::move(person);
    e.direction = std::move(direction);
    e.amount = amount;
    e.date = "2026-03-01";
    return addLendBorrow(*f.store, e).id;
  };
  // Nine entries of zero raise the number of open entries without moving either total. With
  // Kumar's and Ravi's that makes eleven open.
  for (int i = 0; i < 9; ++i)
    lend("Extra " + std::to_string(i), "lent", 0);
  const std::string settled = lend("Old", "lent", 300);
  settleLendBorrow(*f.store, settled);
  lend("Kumar", "borrowed", 200);
  lend("Ravi", "lent", 500);
  BillSplit split;
  split.title = "Dinner";
  split.date = "2026-03-08";
  split.payerName = "Anu";
  split.totalAmount = 300;
  split.participants = {{"Me", 150, false, {}}, {"Ravi", 150, false, {}}};
  addBillSplit(*f.store, split);

  OwedPage& page = openPage<OwedPage>("money", "lend-borrow");
  EXPECT_EQ(stat(&page, "You'll receive")->valueLabel()->text(), "₹800");
  EXPECT_EQ(stat(&page, "You owe")->valueLabel()->text(), "₹200");
  EXPECT_TRUE(shows(&page, "2 unsettled"));
  EXPECT_TRUE(shows(&page, "2026-03-08 · Anu paid · 2 people"));
  EXPECT_TRUE(shows(&page, "Individual entries (11 open)"));
  // Eleven entries are open but the page offers ten, so the list is cut at ten while its heading
  // counts them all.
  EXPECT_EQ(buttons(&page, "✓ Settle").size(), 10u);
  EXPECT_TRUE(shows(&page, "+₹500"));
  EXPECT_TRUE(shows(&page, "−₹200"));
  EXPECT_TRUE(shows(&page, "You borrowed on 2026-03-01"));

  press(&page, "✓ Settle"); // Ravi's, first in the list
  EXPECT_TRUE(f.state().lendBorrow[0].settled);
  EXPECT_EQ(f.state().lendBorrow[0].settledAt, "2026-03-10T09:30:00.000Z");
  // Settling is done at once; unlike deleting, it asks nothing.
  EXPECT_TRUE(platform.questions.empty());
  // Ravi's 500 leaves the total: 800 - 500 = 300.
  EXPECT_EQ(stat(&page, "You'll receive")->valueLabel()->text(), "₹300");
  EXPECT_TRUE(shows(&page, "Individual entries (10 open)"));
  EXPECT_FALSE(shows(&page, "+₹500"));

  press(&page, "🧾 Bills");
  EXPECT_FALSE(shows(&page, "Individual entries (10 open)"));
  platform.answers = {true};
  press(&page, "Delete split");
  EXPECT_TRUE(f.state().billSplits.empty());
  EXPECT_TRUE(shows(&page, "No bill splits"));
  press(&page, "All");
  EXPECT_FALSE(shows(&page, "No bill splits"));
  EXPECT_TRUE(shows(&page, "Bill splits (0)"));

  press(&page, "+ Lent / Borrowed");
  ui::FormDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  fill(dialog, "Person *", "Priya");
  press(dialog, "I borrowed");
  fill(dialog, "Amount (₹) *", "750");
  fill(dialog, "Note", "train tickets");
  press(dialog, "Save Entry");
  EXPECT_EQ(f.state().lendBorrow[0].personName, "Priya");
  EXPECT_EQ(f.state().lendBorrow[0].direction, "borrowed");
  // The date was never filled in, so the form supplies today's by the fixture's clock.
  EXPECT_EQ(f.state().lendBorrow[0].date, "2026-03-10");
  EXPECT_TRUE(shows(&page, "train tickets"));
  // Kumar's 200 and Priya's 750.
  EXPECT_EQ(stat(&page, "You owe")->valueLabel()->text(), "₹950");

  press(&page, "+ Bill split");
  // The participant fields belong to the split dialog alone, so the page's general dialog pointer
  // is cast and checked first.
  auto* splitDialog = dynamic_cast<BillSplitDialog*>(page.dialog());
  ASSERT_NE(splitDialog, nullptr);
  fill(splitDialog, "Title *", "Groceries");
  fill(splitDialog, "Total (₹) *", "100");
  fill(splitDialog, "Person 2", "Ravi");
  press(splitDialog, "+ Person");
  ASSERT_EQ(splitDialog->participantFields().size(), 3u);
  fill(splitDialog, "Person 3", "Anu");
  press(splitDialog, "Split equally");
  // 100 / 3 rounds to 33.33; the last person takes the remainder, 100 - 2 × 33.33 = 33.34, so the
  // shares add up to the total.
  EXPECT_EQ(splitDialog->participantFields()[2].second->text(), "33.34");
  press(splitDialog, "Save Split");
  ASSERT_EQ(f.state().billSplits.size(), 1u);
  const BillSplit& made = f.state().billSplits[0];
  ASSERT_EQ(made.participants.size(), 3u);
  EXPECT_TRUE(made.participants[0].settled); // "Me" paid
  EXPECT_DOUBLE_EQ(made.participants[1].share, 33.33);
  EXPECT_TRUE(shows(&page, "2 unsettled"));
}

TEST_F(WealthPagesTest, NetWorthBreaksTheTotalDown) {
  Investment fund;
  fund.name = "Index fund";
  fund.type = "mutual_fund";
  // No current value is given, so the amount invested stands in for it in the tile and in the
  // total: 50,000 + 100,000 = ₹1.50L.
  fund.investedAmount = 50'000;
  addInvestment(*f.store, fund);
  Investment fd;
  fd.name = "Bank FD";
  fd.type = "fd";
  fd.currentValue = 100'000;
  addInvestment(*f.store, fd);
  NetWorthPage& page = openPage<NetWorthPage>("money", "net-worth");
  EXPECT_EQ(stat(&page, "Equity / MF / Stocks / Gold")->valueLabel()->text(), "₹50.0K");
  EXPECT_EQ(stat(&page, "FD / RD (maturity)")->valueLabel()->text(), "₹1.00L");
  EXPECT_EQ(stat(&page, "Active loans")->valueLabel()->text(), "₹0");
  EXPECT_TRUE(shows(&page, "₹1.50L"));
  // The deposit counts in the total but has no row in this list.
  EXPECT_EQ(rowTexts(page.investments()),
            QStringList{"Index fund, mutual_fund · — · invested ₹50.0K, ₹50.0K"});
  // Return acts on the current row, so one has to be chosen before the key is sent.
  page.investments()->setCurrentIndex(page.investments()->model()->index(0, 0));
  QTest::keyClick(page.investments(), Qt::Key_Return);
  EXPECT_EQ(f.state().page, "finance");
}

TEST_F(WealthPagesTest, ForecastBudgetsAndCashFlow) {
  updateState(*f.store, [](AppState& s) {
    // The February budget is measured against the same March expense as the March one: 6,000 /
    // 5,000 is 120% and 6,000 / 8,000 is 75%.
    s.budgets = Collection<Budget>{{"b1", "Food & Dining", 5'000, "2026-02", {}},
                                   {"b2", "Food & Dining", 8'000, "2026-03", {}}};
  });
  Transaction t;
  t.type = "expense";
  t.category = "Food & Dining";
  t.amount = 6'000;
  t.date = "2026-03-02";
  addTransaction(*f.store, t);
  ForecastPage& page = openPage<ForecastPage>("money", "forecast");
  auto* budgets = page.findChild<ui::LineList*>();
  ASSERT_NE(budgets, nullptr);
  EXPECT_EQ(budgets->look(), ui::LineList::Look::Cards);
  // Both months' records, the larger share first.
  const std::vector<ui::Line>& lines = budgets->lines();
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].name, "Food & Dining");
  EXPECT_EQ(lines[0].figure, "₹6.0K / ₹5.0K");
  EXPECT_EQ(lines[0].figurePaint.name(), "red");
  EXPECT_EQ(lines[0].note, "120% used");
  // A missing bar becomes -1, which no expected share equals, so the check fails instead of
  // reading an empty optional.
  EXPECT_DOUBLE_EQ(lines[0].bar.value_or(-1), 1.0); // at most full
  EXPECT_EQ(lines[0].barPaint.name(), "red");
  EXPECT_EQ(lines[1].figure, "₹6.0K / ₹8.0K");
  EXPECT_EQ(lines[1].figurePaint.name(), "muted");
  EXPECT_EQ(lines[1].note, "75% used");
  EXPECT_DOUBLE_EQ(lines[1].bar.value_or(-1), 0.75);
  EXPECT_EQ(lines[1].barPaint.name(), "green");
  EXPECT_TRUE(budgets->accessibleDescription().contains("Food & Dining: ₹6.0K / ₹5.0K, 120% used"));

  press(&page, "📈 Cash flow");
  // The lone expense with no income puts the balance at -6,000, and with no scheduled events the
  // lowest projected point is the same figure.
  EXPECT_TRUE(shows(&page, "₹-6.0K"));
  EXPECT_TRUE(shows(&page, "⚠ Balance projected to go negative"));
  EXPECT_TRUE(shows(&page, "Lowest projected: ₹-6.0K. Reschedule a large expense."));
  EXPECT_TRUE(shows(&page, "No scheduled events"));
}

TEST_F(WealthPagesTest, OutflowsListsTheTenLatestAndAuditsSubscriptions) {
  for (int i = 1; i <= 12; ++i) {
    Transaction t;
    t.type = "expense";
    t.category = "Food & Dining";
    t.note = "Meal " + std::to_string(i);
    t.amount = 100;
    // The days run from 1 to 9, so one leading zero is enough, and they don't follow the order of
    // adding: Meal 8 falls on the 9th, Meal 12 on the 4th. The titles expected below, Meal 12 down
    // to Meal 3, therefore show that the latest added come first, not the latest dated.
    t.date = "2026-03-0" + std::to_string(1 + i % 9);
    addTransaction(*f.store, t);
  }
  Subscription netflix;
  netflix.name = "Netflix";
  netflix.amount = 649;
  netflix.nextBillingDate = "2026-03-20";
  addSubscription(*f.store, netflix);
  OutflowsPage& page = openPage<OutflowsPage>("money", "outflows");
  EXPECT_TRUE(shows(&page, "₹1.2K this month · 1 recurring"));
  EXPECT_TRUE(shows(&page, "12 expenses logged"));
  auto lists = page.findChildren<ui::CardList*>();
  ASSERT_FALSE(lists.empty());
  const QStringList titles = rowTitles(lists[0]);
  ASSERT_EQ(titles.size(), 10);
  EXPECT_EQ(titles.front(), "Meal 12");
  EXPECT_EQ(titles.back(), "Meal 3");
  // 649 × 12 = 7,788, shown as ₹7.8K.
  EXPECT_TRUE(shows(&page, "Subscriptions (1) · ~₹7.8K/yr"));

  press(&page, "Audit");
  EXPECT_TRUE(shows(&page, "₹7.8K"));
  EXPECT_TRUE(shows(&page, "Nothing flagged"));
  // A subscription without a last use is not flagged. This date lies 99 days before the fixture's
  // 2026-03-10, and the open audit has to pick up the change by itself.
  updateSubscription(*f.store, f.state().subscriptions[0].id,
                     [](Subscription& s) { s.extra.emplace_back("lastUsedDate", "2025-12-01"); });
  EXPECT_FALSE(shows(&page, "Nothing flagged"));
  EXPECT_TRUE(shows(&page, "Last used: 2025-12-01"));
}

} // namespace
} // namespace tavelo
