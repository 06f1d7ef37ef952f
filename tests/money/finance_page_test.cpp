/*
 * Drives the finance page as a user would: it presses tabs and buttons, fills in dialogs and
 * clicks row actions, then compares the accessible row texts, the stat cards and the stored state.
 * Each test opens the page on the fixture's store and walks one tab through adding, changing and
 * deleting. Answers to confirmation questions are queued in platform.answers before the click that
 * asks. Expected dates and badges rest on today being 10 March 2026.
 */
#include "money/FinancePage.h"
#include "money/IncomePanel.h"
#include "money/InvestmentsPanel.h"
#include "money/income.h"
#include "money/investments.h"
#include "support/page_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::PageFixture;

// A failed ASSERT inside a void helper leaves only that helper, so the calling test carries on
// after it.
class FinancePageTest : public PageFixture {
protected:
  FinancePage& open() { return openPage<FinancePage>("money", "finance"); }

  // Clicks the action `key` of the row whose title is `title`.
  static void act(ui::CardList* list, const QString& title, const QString& key) {
    for (int row = 0; row < list->model()->rowCount(); ++row)
      if (list->cards()->card(row).title == title) {
        // A change to the list may leave its layout still queued. Delivering those events first
        // means actionRect answers for rows in their present place.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect at = list->actionRect(row, key);
        ASSERT_FALSE(at.isEmpty()) << key.toStdString();
        // The click goes to the viewport because that is the widget a scroll area receives mouse
        // events on. The loop ends right after it, as the action may have changed the rows.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        return;
      }
    // Without this a mistyped title would click nothing, and the test would fail later in a less
    // clear place.
    ADD_FAILURE() << "no row " << title.toStdString();
  }
  static QString rowText(ui::CardList* list, int row) {
    return list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
  }
  static QString statValue(QWidget* root, const QString& name) {
    // Hidden cards are passed over, so only what the user sees on the current tab counts. When no
    // card matches, the empty string fails against the expected amount.
    for (auto* card : root->findChildren<ui::StatCard*>())
      if (card->isVisible() && card->accessibleName() == name)
        return card->valueLabel()->text();
    return {};
  }
  static void choose(QWidget* dialog, const QString& label, const QString& key) {
    auto* combo = named<QComboBox>(dialog, label);
    ASSERT_NE(combo, nullptr) << label.toStdString();
    // Looks the entry up by its stored key, not by the label shown. An unknown key gives -1, which
    // clears the selection.
    combo->setCurrentIndex(combo->findData(key));
  }
  void save(ui::FormDialog* dialog) {
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->primaryButton()->isEnabled());
    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    // A form that refused the input would stay open, so a closed dialog is the sign that saving
    // went through.
    EXPECT_FALSE(dialog->isOpen());
  }
};

TEST_F(FinancePageTest, LoansAddEditDeleteWithOnlyActiveOnesInTheStats) {
  FinancePage& page = open();
  EXPECT_EQ(page.addButton()->text(), "+ Add Loan");
  EXPECT_TRUE(shows(&page, "No loans added"));

  struct Typed {
    QString name, outstanding, emi, status;
  } typed[] = {{"Home", "120000", "4000", "active"},
               {"Car", "30000", "1500", "active"},
               {"Old", "50000", "900", "closed"}};
  // The loans go in as Home, Car, Old, and a new one is placed first, so Old ends at row 0 and Car
  // at row 1. The totals take in Home and Car only: 120000 + 30000 and 4000 + 1500.
  for (const Typed& t : typed) {
    press(&page, "+ Add Loan");
    ui::FormDialog* d = page.dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(shows(d, "Add Loan"));
    EXPECT_FALSE(d->primaryButton()->isEnabled()) << "no name yet";
    EXPECT_EQ(named<QLineEdit>(d, "EMI Day (1-31)")->text(), "1");
    fill(d, "Loan Name *", t.name);
    fill(d, "Outstanding (₹)", t.outstanding);
    fill(d, "EMI Amount (₹)", t.emi);
    fill(d, "Lender", "SBI");
    choose(d, "Status", t.status);
    save(d);
  }
  EXPECT_EQ(statValue(&page, "Total Outstanding"), "₹1,50,000");
  EXPECT_EQ(statValue(&page, "Monthly EMI"), "₹5,500");
  EXPECT_EQ(statValue(&page, "Active Loans"), "2");
  // Principal and interest rate were never filled in and show as zero. The day's ending is "th"
  // for any number, hence "1th".
  EXPECT_EQ(rowText(page.loanList(), 0), "Old, closed, personal, SBI · EMI ₹900 on 1th · 0% p.a., "
                                         "Outstanding: ₹50,000 / ₹0. Actions: Edit, Delete loan");

  act(page.loanList(), "Car", "edit");
  ui::FormDialog* d = page.dialog();
  EXPECT_TRUE(shows(d, "Edit Loan"));
  EXPECT_EQ(named<QLineEdit>(d, "Outstanding (₹)")->text(), "30000");
  fill(d, "EMI Day (1-31)", "2");
  // An emptied amount must not block the save.
  fill(d, "Principal (₹)", "");
  save(d);
  EXPECT_EQ(f.state().loans.size(), 3u);
  EXPECT_TRUE(rowText(page.loanList(), 1).contains("EMI ₹1,500 on 2th"));

  // One answer is used for each question, in order: the first delete is refused and leaves three
  // loans, the second goes through.
  platform.answers = {false, true};
  act(page.loanList(), "Car", "delete");
  EXPECT_EQ(f.state().loans.size(), 3u) << "answered no";
  act(page.loanList(), "Car", "delete");
  EXPECT_EQ(platform.questions, (std::vector<std::string>(2, "Delete loan?")));
  EXPECT_EQ(f.state().loans.size(), 2u);
  // Car's 1500 has left the sum of 5500.
  EXPECT_EQ(statValue(&page, "Monthly EMI"), "₹4,000");
}

TEST_F(FinancePageTest, InsuranceListsHouseholdPoliciesWithTheirRenewalBadge) {
  InsurancePolicy car;
  car.name = "Swift cover";
  car.type = "car";
  // Stored before the page opens and never shown on it. The same record is looked for at the end,
  // to prove that the delete touched only the household policy.
  addInsurance(*f.store, car);
  FinancePage& page = open();
  press(&page, "Insurance");
  EXPECT_EQ(page.addButton()->text(), "+ Add Policy");
  EXPECT_TRUE(shows(&page, "No policies added")) << "a vehicle's policy is not listed here";

  press(&page, "+ Add Policy");
  ui::FormDialog* d = page.dialog();
  fill(d, "Policy Name *", "Family floater");
  fill(d, "Provider", "Star");
  fill(d, "Policy Number", "P-77");
  fill(d, "Premium (₹)", "24000");
  choose(d, "Frequency", "yearly");
  fill(d, "Coverage (₹)", "1000000");
  choose(d, "Type", "health");
  // The two calls together stand for a user's pick: the first sets the date shown, the second
  // sends the signal that announces it.
  named<ui::DateField>(d, "Renewal Date")->setDateKey("2026-04-09");
  emit named<ui::DateField>(d, "Renewal Date")->changed("2026-04-09");
  save(d);
  ASSERT_EQ(page.policyList()->model()->rowCount(), 1);
  // From 10 March to 9 April is 21 + 9 = 30 days, the longest span that still earns a badge.
  EXPECT_EQ(rowText(page.policyList(), 0),
            "Family floater, active, health, Renews in 30d, Star · P-77 · "
            "Premium: ₹24,000 yearly · Coverage: ₹10,00,000, Renewal: 2026-04-09. "
            "Actions: Edit, Delete policy");

  act(page.policyList(), "Family floater", "edit");
  d = page.dialog();
  EXPECT_TRUE(shows(d, "Edit Policy"));
  choose(d, "Status", "lapsed");
  save(d);
  EXPECT_TRUE(rowText(page.policyList(), 0).startsWith("Family floater, lapsed, health,"));

  platform.answers = {true};
  act(page.policyList(), "Family floater", "delete");
  EXPECT_EQ(platform.questions, std::vector<std::string>{"Delete policy?"});
  ASSERT_EQ(f.state().insurance.size(), 1u);
  EXPECT_EQ(f.state().insurance[0].name, "Swift cover");
}

TEST_F(FinancePageTest, ChitFundsStoreNoneForAnEmptyWonMonthAndShowItOnceSet) {
  FinancePage& page = open();
  press(&page, "Chit Funds");
  EXPECT_EQ(page.addButton()->text(), "+ Add Chit");
  EXPECT_TRUE(shows(&page, "No chit funds added"));

  press(&page, "+ Add Chit");
  ui::FormDialog* d = page.dialog();
  EXPECT_TRUE(shows(d, "Add Chit Fund"));
  fill(d, "Name *", "Office chit");
  fill(d, "Organizer", "Ramesh");
  fill(d, "Total Amount (₹)", "200000");
  fill(d, "Monthly Installment (₹)", "10000");
  fill(d, "Duration (months)", "20");
  fill(d, "Members Count", "20");
  save(d);
  // Won Month and Won Amount were left alone, so both stay without a value instead of becoming 0,
  // and the row text has no "Won" part.
  const ChitFund chit = f.state().chitFunds[0];
  EXPECT_FALSE(chit.wonMonth.has_value());
  EXPECT_FALSE(chit.wonAmount.has_value());
  EXPECT_EQ(rowText(page.chitList(), 0),
            "Office chit, active, Ramesh · 20 members · 20 months · Monthly: ₹10,000 · "
            "Total: ₹2,00,000. Actions: Edit, Delete chit fund");

  act(page.chitList(), "Office chit", "edit");
  d = page.dialog();
  // A missing month has to open as an empty field, or saving the edit untouched would store a
  // month nobody entered.
  EXPECT_EQ(named<QLineEdit>(d, "Won Month")->text(), "");
  fill(d, "Won Month", "4");
  fill(d, "Won Amount (₹)", "185000");
  choose(d, "Status", "completed");
  save(d);
  EXPECT_EQ(rowText(page.chitList(), 0),
            "Office chit, completed, Won month 4, Ramesh · 20 members · 20 months · "
            "Monthly: ₹10,000 · Total: ₹2,00,000, Won: ₹1,85,000. "
            "Actions: Edit, Delete chit fund");

  platform.answers = {true};
  act(page.chitList(), "Office chit", "delete");
  EXPECT_EQ(platform.questions, std::vector<std::string>{"Delete chit fund?"});
  EXPECT_TRUE(f.state().chitFunds.empty());
}

TEST_F(FinancePageTest, IncomeSourcesAndTheLogsOfTheChosenMonth) {
  FinancePage& page = open();
  press(&page, "Income");
  IncomePanel* income = page.income();
  EXPECT_EQ(page.addButton()->text(), "+ Add Source");
  EXPECT_TRUE(shows(&page, "No income sources"));

  press(&page, "+ Add Source");
  // Income dialogs belong to the panel, so they are fetched from it and not from the page.
  ui::FormDialog* d = income->dialog();
  EXPECT_TRUE(shows(d, "Add Income Source"));
  fill(d, "Name *", "Salary");
  fill(d, "Amount (₹)", "85000");
  fill(d, "Account", "HDFC");
  save(d);
  EXPECT_EQ(rowText(income->sourceList(), 0),
            "Salary, salary, ₹85,000 monthly · Day 1 · HDFC. Actions: Delete source");
  // Copied out because the log form's Source list is chosen by this id, and the log must still
  // carry it later.
  const std::string sourceId = f.state().incomeSources[0].id;

  press(&page, "Logs");
  EXPECT_EQ(page.addButton()->text(), "+ Log Income");
  EXPECT_EQ(income->month(), "2026-03") << "the current UTC month";
  EXPECT_TRUE(shows(&page, "0 entries · ₹0"));
  EXPECT_TRUE(shows(&page, "No logs for this month"));

  press(&page, "+ Log Income");
  d = income->dialog();
  EXPECT_FALSE(d->primaryButton()->isEnabled()) << "no amount yet";
  fill(d, "Amount (₹) *", "85000");
  choose(d, "Source", QString::fromStdString(sourceId));
  save(d);
  press(&page, "+ Log Income");
  d = income->dialog();
  EXPECT_EQ(named<QComboBox>(d, "Source")->currentText(), "None") << "the form starts afresh";
  fill(d, "Amount (₹) *", "1500.5");
  fill(d, "Description", "Interest");
  named<ui::DateField>(d, "Date")->setDateKey("2026-02-28");
  emit named<ui::DateField>(d, "Date")->changed("2026-02-28");
  save(d);
  // The newest log comes first, so index 0 is the second one entered. Its month is taken from its
  // own date, 2026-02-28, although March was on show when it was logged.
  EXPECT_EQ(f.state().incomeLogs[0].month, "2026-02");
  EXPECT_EQ(f.state().incomeLogs[1].sourceId, sourceId);
  // Only the 85,000 counts here, since the other log belongs to February.
  EXPECT_TRUE(shows(&page, "1 entries · ₹85,000"));
  // This log has no description and is titled with the lower-case "salary", while the source is
  // called "Salary". The two delete steps below depend on that difference in case.
  EXPECT_EQ(rowText(income->logList(), 0),
            "salary, 2026-03-10 · salary, ₹85,000. Actions: Delete log");

  // A complete month takes effect as it is typed, without leaving the field.
  fill(&page, "Month", "2026-02");
  EXPECT_EQ(income->month(), "2026-02");
  EXPECT_TRUE(shows(&page, "1 entries · ₹1,500.5"));
  EXPECT_TRUE(rowText(income->logList(), 0).startsWith("Interest, 2026-02-28 · salary"));
  press(&page, "Next month");
  EXPECT_EQ(income->month(), "2026-03");
  // A month half typed lists nothing new, and leaving the field shows the listed month again.
  fill(&page, "Month", "2026-1");
  EXPECT_EQ(income->month(), "2026-03");
  // Sent by hand in place of moving the focus away.
  emit income->monthField()->editingFinished();
  EXPECT_EQ(income->monthField()->text(), "2026-03");

  // A log goes at once; a source asks first, and its logs stay.
  act(income->logList(), "salary", "delete");
  EXPECT_TRUE(platform.questions.empty());
  // The log left over is the one of February, which the March list did not show.
  EXPECT_EQ(f.state().incomeLogs.size(), 1u);
  press(&page, "Sources");
  platform.answers = {true};
  act(income->sourceList(), "Salary", "delete");
  EXPECT_EQ(platform.questions, std::vector<std::string>{"Delete source?"});
  EXPECT_TRUE(f.state().incomeSources.empty());
  EXPECT_EQ(f.state().incomeLogs.size(), 1u);
}

TEST_F(FinancePageTest, InvestmentsAddEditUpdateValueAndDelete) {
  FinancePage& page = open();
  press(&page, "Investments");
  InvestmentsPanel* panel = page.investments();
  EXPECT_EQ(page.addButton()->text(), "+ Add Investment");
  EXPECT_TRUE(shows(&page, "No investments added"));
  EXPECT_FALSE(panel->allocationCard()->isVisible());
  // With nothing invested there is no base for a percentage, and the card has to show 0% instead
  // of the result of a division by zero.
  EXPECT_EQ(statValue(&page, "Gain / Loss"), "+₹0 (0%)");

  press(&page, "+ Add Investment");
  ui::FormDialog* d = panel->dialog();
  EXPECT_TRUE(shows(d, "Add Investment"));
  // The helper finds no field while it is hidden, so a null pointer is the expected answer until
  // the box is ticked.
  EXPECT_EQ(named<QLineEdit>(d, "SIP Amount (₹)"), nullptr) << "hidden until SIP is ticked";
  fill(d, "Name *", "Index fund");
  fill(d, "Invested (₹)", "10000");
  fill(d, "Current Value (₹)", "8750");
  fill(d, "Platform", "Zerodha");
  QTest::mouseClick(named<ui::CheckBox>(d, "SIP Investment"), Qt::LeftButton);
  ASSERT_NE(named<QLineEdit>(d, "SIP Amount (₹)"), nullptr);
  fill(d, "SIP Amount (₹)", "2000");
  save(d);
  const Investment added = f.state().investments[0];
  EXPECT_TRUE(added.isSip);
  EXPECT_EQ(added.sipAmount, 2000);
  EXPECT_EQ(statValue(&page, "Total Invested"), "₹10,000");
  // 8750 - 10000 is -1250, or -12.5% of the invested sum. The amount is shown without its sign, so
  // the minus stands only in the percentage.
  EXPECT_EQ(statValue(&page, "Gain / Loss"), "₹1,250 (-12.5%)");
  EXPECT_TRUE(panel->allocationCard()->isVisible());
  // The single investment makes up the whole allocation, and its share is reckoned from the
  // current value, not from the 10,000 invested.
  EXPECT_EQ(panel->allocationCard()->accessibleDescription(), "mutual fund ₹8,750 (100%)");
  EXPECT_EQ(rowText(panel->list(), 0),
            "Index fund, mutual fund, SIP, active, Zerodha · Invested: ₹10,000 · "
            "Current: ₹8,750, ₹1,250. Actions: Update value, Edit, Delete investment");

  act(panel->list(), "Index fund", "edit");
  d = panel->dialog();
  EXPECT_TRUE(shows(d, "Edit Investment"));
  EXPECT_EQ(named<QLineEdit>(d, "SIP Amount (₹)")->text(), "2000");
  choose(d, "Status", "redeemed");
  save(d);
  EXPECT_EQ(f.state().investments[0].status, "redeemed");
  EXPECT_EQ(statValue(&page, "Current Value"), "₹8,750") << "a redeemed one still counts";

  // Today's value, twice: the second replaces the first.
  for (const char* value : {"11000", "11250"}) {
    // The "value" action both logs today's value and moves the investment's current value, so the
    // gain becomes 11250 - 10000 = 1250.
    act(panel->list(), "Index fund", "value");
    d = panel->dialog();
    fill(d, "Today's value (₹) *", value);
    save(d);
  }
  ASSERT_EQ(f.state().investmentValueLogs.size(), 1u);
  EXPECT_EQ(f.state().investmentValueLogs[0].value, 11250);
  EXPECT_EQ(statValue(&page, "Gain / Loss"), "+₹1,250 (12.5%)");
  EXPECT_TRUE(
      rowText(panel->list(), 0).contains("Current: ₹11,250 · Values: 10 Mar ₹11,250, +₹1,250."));

  platform.answers = {true};
  act(panel->list(), "Index fund", "delete");
  EXPECT_EQ(platform.questions, std::vector<std::string>{"Delete investment?"});
  EXPECT_TRUE(f.state().investments.empty());
  // Value logs go with their investment, unlike income logs, which outlive their source.
  EXPECT_TRUE(f.state().investmentValueLogs.empty());
}

} // namespace
} // namespace tavelo
