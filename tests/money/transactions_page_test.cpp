/*
 * Drives the transactions page with simulated clicks and keys, then checks both what the widgets
 * show and what the store's state holds. A fixture supplies the store, a settable clock and a
 * platform stub that answers confirmation questions and records them. Records enter through the
 * page's dialogs or through store actions called before or after the page opens, so the tests also
 * cover how an open page follows outside changes. The clock has to be set before a record is added
 * or the page opened, because creation stamps, default dates and the This Month range depend on
 * it.
 */
#include "money/RecurringPanel.h"
#include "money/TransactionsPage.h"
#include "money/recurring_expenses.h"
#include "money/transactions.h"
#include "money_page_fixture.h"
#include "shell/theme.h"
#include "shell/ui/card_list.h"
#include "shell/ui/fields.h"
#include "shell/ui/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using MoneyPage = testing::MoneyPageFixture;

// Builds a record without id or createdAt, which addTransaction fills in from the store. Passing
// "income" as type makes it an income despite the function's name.
Transaction expense(double amount, std::string category, std::string date,
                    std::string type = "expense", std::string note = {}) {
  Transaction t;
  t.type = std::move(type);
  t.amount = amount;
  t.category = std::move(category);
  t.date = std::move(date);
  t.note = std::move(note);
  return t;
}

// Finds the card by its accessible name, then its first label styled as a value. A missing card or
// label gives an empty string, so the caller's comparison fails instead of crashing.
QString statValue(TransactionsPage& page, const QString& card) {
  for (QFrame* f : page.findChildren<QFrame*>())
    if (f->accessibleName() == card)
      for (QLabel* l : f->findChildren<QLabel*>())
        if (hasStyleClass(l, "stat-value"))
          return l->text();
  return {};
}

// The list paints its actions inside the row instead of using child buttons, so the click is aimed
// at the action's rectangle, and at the viewport, where item views receive mouse events.
void clickDelete(ui::CardList* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->actionRect(row, "delete").center());
}

// The record a ledger row shows.
const Transaction& shownAt(const AppState& state, const ui::CardList* list, int row) {
  // Static, so the returned reference stays valid when the lookup fails. ADD_FAILURE records the
  // miss and lets the caller go on, which an ASSERT cannot do in a function that returns a value.
  static const Transaction none;
  const Transaction* t = state.transactions.findById(list->cards()->idAt(row));
  if (!t)
    ADD_FAILURE() << "row " << row << " shows no transaction";
  return t ? *t : none;
}

TEST_F(MoneyPage, AddThroughTheDialogThenDeleteWithConfirmation) {
  TransactionsPage& page = open();
  EXPECT_TRUE(shows(&page, "No transactions in this range"));
  EXPECT_TRUE(shows(&page, "This Month")) << "the header names the range";

  press(&page, "+ Add Transaction");
  TransactionDialog* dialog = page.transactionDialog();
  ASSERT_NE(dialog, nullptr);
  QPushButton* primary = dialog->primaryButton();
  // Two checks guard the amount: the button stays off while the field is empty, and saving refuses
  // a value that is not above zero. "0" passes the first and fails the second.
  EXPECT_FALSE(primary->isEnabled()) << "no amount yet";
  auto* amount = field<QLineEdit>(dialog, "Amount (₹) *");
  ASSERT_NE(amount, nullptr);
  QTest::keyClicks(amount, "0");
  EXPECT_TRUE(primary->isEnabled());
  QTest::mouseClick(primary, Qt::LeftButton);
  EXPECT_TRUE(dialog->isOpen()) << "0 is refused without a word";
  EXPECT_TRUE(f.state().transactions.empty());

  // setText replaces the "0" typed earlier, while keyClicks would have added to it.
  amount->setText("1500");
  QTest::keyClicks(field<QLineEdit>(dialog, "Note (optional)"), "  Weekly groceries ");
  QTest::mouseClick(primary, Qt::LeftButton);
  EXPECT_FALSE(dialog->isOpen());
  // An ASSERT, because the next line indexes the collection and must not run on an empty one.
  ASSERT_EQ(f.state().transactions.size(), 1u);
  const Transaction& t = f.state().transactions[0];
  EXPECT_EQ(t.note, "Weekly groceries");
  EXPECT_EQ(t.category, "Food & Dining");
  EXPECT_EQ(t.date, "2026-03-10");
  EXPECT_DOUBLE_EQ(t.amount, 1500);

  EXPECT_EQ(page.list()->model()->rowCount(), 1);
  // The text a screen reader gets: note, category, date, signed amount and the row's actions. The
  // minus is the typographic sign, not a hyphen, so a retyped string would not match.
  EXPECT_EQ(page.list()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
            "Weekly groceries, Food & Dining · 10 Mar 2026, −₹1,500. Actions: Delete transaction");
  EXPECT_EQ(statValue(page, "Total Expenses"), "₹1,500");
  // The net is 0 − 1,500, but the card shows the bare amount; the word "Deficit" carries the sign.
  EXPECT_EQ(statValue(page, "Net Balance"), "₹1,500");
  EXPECT_TRUE(shows(&page, "Deficit"));

  // The reply is loaded before the click that raises the question. The recorded questions add up
  // over the test, hence two of them after the second attempt.
  platform.answers = {false};
  clickDelete(page.list(), 0);
  EXPECT_EQ(platform.questions, (std::vector<std::string>{"Delete this transaction?"}));
  EXPECT_EQ(f.state().transactions.size(), 1u) << "answered no";

  // By keyboard: the row selected, Delete asks the same.
  platform.answers = {true};
  page.list()->setCurrentIndex(page.list()->model()->index(0, 0));
  QTest::keyClick(page.list(), Qt::Key_Delete);
  EXPECT_EQ(platform.questions.size(), 2u);
  EXPECT_TRUE(f.state().transactions.empty());
  EXPECT_TRUE(shows(&page, "No transactions in this range"));
}

// A draft outlives its dialog: Cancel or Escape keeps it for the next opening, and a successful
// save resets it.
TEST_F(MoneyPage, DialogsKeepWhatWasTypedUntilSaved) {
  TransactionsPage& page = open();
  page.openTransactionDialog();
  TransactionDialog* first = page.transactionDialog();
  // The type is switched first because the switch also moves the category to one that fits, here
  // Salary.
  QTest::mouseClick(buttonIn(first, "Income"), Qt::LeftButton);
  EXPECT_EQ(field<QComboBox>(first, "Category")->currentData().toString(), "Salary");
  QTest::keyClicks(field<QLineEdit>(first, "Amount (₹) *"), "42");
  QTest::keyClicks(field<QLineEdit>(first, "Note (optional)"), "bonus");
  QTest::mouseClick(buttonIn(first, "Cancel"), Qt::LeftButton);
  EXPECT_TRUE(f.state().transactions.empty());

  page.openTransactionDialog();
  TransactionDialog* second = page.transactionDialog();
  // A copy of the form, in which the amount is still the typed text and not a number.
  TransactionForm kept = second->form();
  EXPECT_EQ(kept.type, "income");
  EXPECT_EQ(kept.category, "Salary");
  EXPECT_EQ(kept.amount, "42");
  EXPECT_EQ(kept.note, "bonus");
  // Saved without another keystroke, which shows that the restored draft is complete and not just
  // displayed.
  QTest::mouseClick(second->primaryButton(), Qt::LeftButton);
  ASSERT_EQ(f.state().transactions.size(), 1u);
  EXPECT_EQ(f.state().transactions[0].type, "income");

  page.openTransactionDialog();
  const TransactionForm fresh = page.transactionDialog()->form();
  EXPECT_EQ(fresh.type, "expense");
  EXPECT_EQ(fresh.category, "Food & Dining");
  EXPECT_EQ(fresh.amount, "");
  EXPECT_EQ(fresh.date, "2026-03-10");
  page.transactionDialog()->close();

  // The budget dialog keeps its limit when cancelled and empties it once saved.
  press(&page, "Set Budget");
  BudgetDialog* budget = page.budgetDialog();
  ASSERT_NE(budget, nullptr);
  EXPECT_FALSE(budget->primaryButton()->isEnabled());
  auto* category = field<QComboBox>(budget, "Category");
  // Chosen by the item's data instead of its position, so the test does not depend on the order of
  // the list.
  category->setCurrentIndex(category->findData("Transport"));
  QTest::keyClicks(field<QLineEdit>(budget, "Monthly Limit (₹)"), "3000");
  QTest::keyClick(budget, Qt::Key_Escape);
  EXPECT_FALSE(budget->isOpen());
  press(&page, "Set Budget");
  EXPECT_EQ(page.budgetDialog()->form().category, "Transport");
  EXPECT_EQ(page.budgetDialog()->form().limit, "3000");
  QTest::mouseClick(page.budgetDialog()->primaryButton(), Qt::LeftButton);
  ASSERT_EQ(f.state().budgets.size(), 1u);
  EXPECT_DOUBLE_EQ(f.state().budgets[0].limit, 3000);
  press(&page, "Set Budget");
  // Saving clears the limit but leaves the category, unlike the transaction form, which returns to
  // all its defaults.
  EXPECT_EQ(page.budgetDialog()->form().limit, "");
  EXPECT_EQ(page.budgetDialog()->form().category, "Transport");
}

// The clock moves between the adds so that creation order differs from date order: Salary is
// created on 1 March, Transport on 5 March, and Shoes last although it bears the earliest date.
TEST_F(MoneyPage, RangeTypeAndCategoryFiltersWithReset) {
  f.clock.set(dates::parseIsoTimestamp("2026-03-01T08:00:00Z").value());
  addTransaction(*f.store, expense(1000, "Salary", "2026-03-01", "income"));
  f.clock.set(dates::parseIsoTimestamp("2026-03-05T08:00:00Z").value());
  addTransaction(*f.store, expense(300, "Transport", "2026-03-04"));
  f.clock.set(testing::kTuesdayMorning);
  // Made today, dated in February.
  addTransaction(*f.store, expense(700, "Shopping", "2026-02-20", "expense", "Shoes"));
  TransactionsPage& page = open();
  ui::CardList* list = page.list();
  EXPECT_EQ(list->model()->rowCount(), 2) << "February's entry is outside This Month";
  EXPECT_FALSE(visibleButton(&page, "Reset filters"));

  press(page.rangeFilter(), "All");
  EXPECT_TRUE(shows(&page, "All Time"));
  ASSERT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(shownAt(f.state(), list, 0).note, "Shoes") << "newest created first";
  // 300 for Transport plus 700 for Shoes; the 1,000 of income is not part of it.
  EXPECT_EQ(statValue(page, "Total Expenses"), "₹1,000");
  EXPECT_TRUE(visibleButton(&page, "Reset filters"));

  press(&page, "Income");
  ASSERT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(shownAt(f.state(), list, 0).category, "Salary");
  EXPECT_EQ(statValue(page, "Total Expenses"), "₹1,000") << "stats ignore type and category";

  auto* categories = field<QComboBox>(&page, "Category");
  ASSERT_NE(categories, nullptr);
  QStringList offered;
  for (int i = 0; i < categories->count(); ++i)
    offered << categories->itemText(i);
  // The Income filter is on, yet the expense categories are offered too: the choice comes from the
  // records, not from the rows left by the type filter.
  EXPECT_EQ(offered, (QStringList{"All categories", "Salary", "Shopping", "Transport"}));
  categories->setCurrentIndex(categories->findData("Transport"));
  // Type and category must both match, and the one Transport record is an expense.
  EXPECT_EQ(list->model()->rowCount(), 0) << "income of Transport";
  EXPECT_TRUE(shows(&page, "No transactions in this range"));

  press(&page, "Reset filters");
  EXPECT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(categories->currentData().toString(), "all");
  EXPECT_TRUE(shows(&page, "This Month"));
  EXPECT_FALSE(visibleButton(&page, "Reset filters"));

  // Custom: the chip takes the fields at once (this month's), Apply only with both filled.
  press(&page, "Custom");
  EXPECT_EQ(page.rangeFilter()->fieldFrom(), "2026-03-01");
  EXPECT_EQ(list->model()->rowCount(), 2);
  // Filling the fields does not filter by itself. Had Apply accepted the open end, all three
  // records would show, so two rows prove that the old range stayed.
  page.rangeFilter()->setFields("2026-02-01", "");
  press(&page, "Apply");
  EXPECT_EQ(list->model()->rowCount(), 2) << "one empty field: Apply does nothing";
  // Both ends count: Salary on 1 March is in, Transport on 4 March is out. The row count is 2 as
  // before, so the rows themselves are checked as well.
  page.rangeFilter()->setFields("2026-02-01", "2026-03-01");
  press(&page, "Apply");
  EXPECT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(shownAt(f.state(), list, 0).note, "Shoes");
  EXPECT_EQ(shownAt(f.state(), list, 1).category, "Salary");
}

// The list may rebuild its model only when records or filter change, since a needless reset would
// cost the user the selected row.
TEST_F(MoneyPage, TheLedgerKeepsItsRowsUntilTheyChange) {
  addTransaction(*f.store, expense(100, "Transport", "2026-03-02"));
  addTransaction(*f.store, expense(200, "Groceries", "2026-03-03"));
  TransactionsPage& page = open();
  ui::CardList* list = page.list();
  ASSERT_EQ(list->model()->rowCount(), 2);
  // Row 1 and not row 0, so that a selection falling back to the top would be noticed.
  list->setCurrentIndex(list->model()->index(1, 0));
  const std::string chosen = list->cards()->idAt(1);
  // Created after the page has opened, so the first filling of the list is not counted.
  QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);

  press(&page, "Budget Tracker");
  press(&page, "Transactions");
  setBudget(*f.store, "Transport", 500);
  EXPECT_EQ(resets.count(), 0) << "the same records under the same filter";
  EXPECT_EQ(list->currentIndex().row(), 1);

  // Both records are expenses, so the rows stay the same, but the filter is new and the model
  // resets once. Qt drops the current index on a reset, so the list has to find its row again by
  // id.
  press(&page, "Expense");
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(list->cards()->idAt(list->currentIndex().row()), chosen);
  EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
}

TEST_F(MoneyPage, BudgetTrackerRowsAndRecurringCount) {
  addTransaction(*f.store, expense(4100, "Food & Dining", "2026-03-02"));
  addTransaction(*f.store, expense(900, "Groceries", "2026-03-03"));
  setBudget(*f.store, "Food & Dining", 5000);
  TransactionsPage& page = open();
  EXPECT_EQ(recurringTab(&page), "Recurring");
  press(&page, "Budget Tracker");
  EXPECT_TRUE(shows(&page, "₹4,100 spent / ₹5,000 budget"));
  EXPECT_TRUE(shows(&page, "₹900 spent"));
  EXPECT_FALSE(shows(&page, "Over budget!"));
  // The bar's fill warns: amber above 80 % of the limit, red over it.
  const auto budgetFill = [&page](const QString& category) {
    // Hidden bars are skipped, so a bar left on another tab cannot answer for the visible one. The
    // fallback text tells a missing bar apart from one with a fill.
    for (auto* bar : page.findChildren<ui::ProgressBar*>())
      if (bar->isVisible() && bar->accessibleName() == "Budget used: " + category)
        return bar->fillName();
    return QStringLiteral("no bar");
  };
  // 4,100 of 5,000 is 82 %. Groceries has spending but no budget, so it has no bar.
  EXPECT_EQ(budgetFill("Food & Dining"), "amber");
  EXPECT_EQ(budgetFill("Groceries"), "no bar");

  // Added while the tracker is showing: 4,100 + 901 = 5,001, one above the limit, and the page has
  // to follow the store without being reopened.
  addTransaction(*f.store, expense(901, "Food & Dining", "2026-03-04"));
  EXPECT_TRUE(shows(&page, "Over budget!")) << "5,001 of 5,000";
  EXPECT_EQ(budgetFill("Food & Dining"), "red");

  // A row without a budget opens the dialog on its category.
  QPushButton* set = nullptr;
  // The accessible name includes the category, which tells one row's button from another's.
  for (QPushButton* b : page.findChildren<QPushButton*>())
    if (b->isVisible() && b->accessibleName() == "Set Budget: Groceries")
      set = b;
  ASSERT_NE(set, nullptr);
  QTest::mouseClick(set, Qt::LeftButton);
  ASSERT_NE(page.budgetDialog(), nullptr);
  EXPECT_EQ(page.budgetDialog()->form().category, "Groceries");
  page.budgetDialog()->close();

  press(&page, "Recurring");
  EXPECT_TRUE(shows(&page, "No recurring expenses"));
  RecurringExpense rent;
  rent.title = "Rent";
  rent.amount = 15000;
  rent.dayOfMonth = 5;
  // The panel is already open, so the tab's count, the empty message and the list must all follow
  // this one store change. With nothing recorded the tab shows no count at all.
  addRecurringExpense(*f.store, rent);
  EXPECT_EQ(recurringTab(&page), "Recurring (1)");
  EXPECT_FALSE(shows(&page, "No recurring expenses"));
  EXPECT_EQ(page.findChild<RecurringPanel*>()->list()->model()->rowCount(), 1);
}

} // namespace
} // namespace tavelo
