/*
 * Works the Recurring tab as a user would, with typed fields, clicks and keys, and checks the
 * store, the row's accessible text and the questions asked after each step. The first test takes
 * one expense through its life, from a refused form to deletion. The second fills the store before
 * the page is opened, because opening it is what starts the shell and with it the tasks under
 * test.
 */
#include "health/medications.h"
#include "money/RecurringPanel.h"
#include "money/recurring_expenses.h"
#include "money_page_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::MoneyPageFixture;

class RecurringPage : public MoneyPageFixture {
protected:
  // The row's actions are found by their rectangle in the list, so the click goes to the viewport
  // at that point. A failed ASSERT here leaves only this helper; the calling test goes on.
  static void act(RecurringPanel* panel, int row, const QString& key) {
    const QRect at = panel->list()->actionRect(row, key);
    ASSERT_FALSE(at.isEmpty()) << key.toStdString();
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, at.center());
  }
  static QString rowText(RecurringPanel* panel, int row) {
    return panel->list()->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
  }
};

TEST_F(RecurringPage, AddPauseResumeAndDeleteFromTheTab) {
  TransactionsPage& page = open();
  press(&page, "Recurring");
  EXPECT_TRUE(shows(&page, "No recurring expenses"));
  EXPECT_TRUE(shows(&page, "Add rent, subscriptions, utilities — they'll auto-add each month"));

  auto* panel = page.findChild<RecurringPanel*>();
  ASSERT_NE(panel, nullptr);
  press(&page, "+ Add Recurring");
  auto* dialog = panel->dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->primaryButton()->isEnabled());
  fill(dialog, "Title *", "  Rent ");
  // Both values are out of range but are treated differently: the amount 0 is refused, while day
  // 45 is capped at 31 on saving.
  fill(dialog, "Amount (₹) *", "0");
  fill(dialog, "Day of month", "45");
  QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog->isOpen()) << "an amount of 0 is refused";
  EXPECT_FALSE(dialog->message().isEmpty());
  EXPECT_TRUE(f.state().recurringExpenses.empty());

  // Closed without saving, the dialog comes back with what was typed.
  dialog->close();
  press(&page, "+ Add Recurring");
  // Asked for again after the reopening instead of relying on the pointer from before the close.
  dialog = panel->dialog();
  EXPECT_EQ(dialog->form().title, "  Rent ");
  // Only the amount is typed anew. Title and day come from the kept draft, so the 31 checked below
  // is the 45 typed before the dialog was closed.
  fill(dialog, "Amount (₹) *", "15000");
  auto* category = field<QComboBox>(dialog, "Category");
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->currentData().toString(), "Utilities");
  category->setCurrentIndex(category->findData("Housing"));
  QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isOpen());
  ASSERT_EQ(f.state().recurringExpenses.size(), 1u);
  // A copy, as the changes below replace the records in the store.
  const RecurringExpense r = f.state().recurringExpenses[0];
  EXPECT_EQ(r.title, "Rent");
  EXPECT_EQ(r.dayOfMonth, 31);
  EXPECT_EQ(r.category, "Housing");

  EXPECT_EQ(recurringTab(&page), "Recurring (1)");
  EXPECT_EQ(rowText(panel, 0),
            "Rent, Housing · Day 31 of every month, −₹15,000. Actions: Pause, Delete");

  act(panel, 0, "toggle");
  EXPECT_FALSE(f.state().recurringExpenses[0].isActive);
  EXPECT_EQ(rowText(panel, 0),
            "Rent, Paused, Housing · Day 31 of every month, −₹15,000. Actions: Resume, Delete");
  EXPECT_EQ(panel->list()->cards()->card(0).action("toggle")->text, "▶");
  act(panel, 0, "toggle");
  EXPECT_TRUE(f.state().recurringExpenses[0].isActive);

  // One answer for each question in turn: the click on the action is answered no, the Delete key
  // yes.
  platform.answers = {false, true};
  act(panel, 0, "delete");
  EXPECT_EQ(f.state().recurringExpenses.size(), 1u) << "answered no";
  // The key acts on the current row, so one has to be chosen first. Both ways of deleting must ask
  // the same question.
  panel->list()->setCurrentIndex(panel->list()->model()->index(0, 0));
  QTest::keyClick(panel->list(), Qt::Key_Delete);
  EXPECT_EQ(platform.questions, (std::vector<std::string>(2, "Delete this recurring expense?")));
  EXPECT_TRUE(f.state().recurringExpenses.empty());
  EXPECT_TRUE(shows(&page, "No recurring expenses"));
  // The empty list offers its own button with a longer label, which opens the same dialog.
  press(&page, "Add Recurring Expense");
  EXPECT_TRUE(panel->dialog()->isOpen());
  EXPECT_EQ(panel->dialog()->form().title, "") << "a saved dialog starts afresh";
}

// At start without a PIN the shell runs the start-of-day tasks: today's dose logs, then the
// month's recurring expenses.
TEST_F(RecurringPage, StartWritesTheDueExpensesAfterTodaysDoseLogs) {
  Medication m;
  m.name = "Metformin";
  m.scheduledTimes = {"08:00"};
  addMedication(*f.store, m);
  RecurringExpense rent;
  rent.title = "Rent";
  rent.amount = 15000;
  rent.dayOfMonth = 5; // the fixture's day is the 10th
  addRecurringExpense(*f.store, rent);

  std::vector<std::string> changed;
  // Registered after the setup, so that the added medication and expense are not recorded, and
  // before `open()`, which triggers the tasks. Comparing both parts of each change gives the order
  // in which they were written.
  Observation watch(f.store->observe([&](const AppState& next, const AppState& previous) {
    if (!next.medicationLogs.sameAs(previous.medicationLogs))
      changed.push_back("doses");
    if (!next.transactions.sameAs(previous.transactions))
      changed.push_back("transactions");
  }));
  open();
  EXPECT_EQ(changed, (std::vector<std::string>{"doses", "transactions"}));
  ASSERT_EQ(f.state().transactions.size(), 1u);
  EXPECT_EQ(f.state().transactions[0].note, "Rent (auto)");
  // The 10th is past day 5, so the month is marked as logged and a later start in March adds
  // nothing.
  EXPECT_EQ(f.state().recurringExpenses[0].lastLogged, "2026-03");
}

} // namespace
} // namespace tavelo
