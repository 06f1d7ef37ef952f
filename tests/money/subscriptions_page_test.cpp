/*
 * Drives the subscriptions page as a user would, with button presses, clicks on row actions and a
 * key press, then checks both the text on screen and the records in the store. The fixture
 * supplies the store, the clock and the scripted answers to questions. The first test is one long
 * story about a single record, so each step relies on the state, and the chosen filter, that the
 * step before left behind.
 */
#include "money/SubscriptionsPage.h"
#include "money/subscriptions.h"
#include "support/page_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::PageFixture;

// Finds rows by title and reads them by their accessible text, so the checks cover what a screen
// reader is given.
class SubscriptionsPageTest : public PageFixture {
protected:
  SubscriptionsPage& open() { return openPage<SubscriptionsPage>("money", "subscriptions"); }
  // Clicks the action `key` of the row showing `name`.
  static void act(SubscriptionsPage& page, const QString& name, const QString& key) {
    // Looks only at rows the current filter shows. The click goes to the viewport, since that is
    // where an item view receives mouse events. A failed ASSERT here leaves this helper, not the
    // test that called it.
    ui::CardList* list = page.list();
    for (int row = 0; row < list->model()->rowCount(); ++row)
      if (list->cards()->card(row).title == name) {
        const QRect at = list->actionRect(row, key);
        ASSERT_FALSE(at.isEmpty()) << key.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        return;
      }
    ADD_FAILURE() << "no row " << name.toStdString();
  }
  static QString rowText(SubscriptionsPage& page, int row) {
    return page.list()->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
  }
  // Gives an empty string when no card has that name, so a missing card fails the comparison.
  QString statValue(QWidget* root, const QString& name) {
    for (auto* card : root->findChildren<ui::StatCard*>())
      if (card->accessibleName() == name)
        return card->valueLabel()->text();
    return {};
  }
};

TEST_F(SubscriptionsPageTest, QuickPickAddPauseEditAndDelete) {
  SubscriptionsPage& page = open();
  EXPECT_TRUE(shows(&page, "No subscriptions yet"));
  EXPECT_TRUE(shows(&page, "0 active · ₹0/mo"));

  press(&page, "+ Add Subscription");
  SubscriptionDialog* dialog = page.dialog();
  ASSERT_NE(dialog, nullptr);
  // A blank form can't be submitted; the quick pick below supplies the name and amount.
  EXPECT_FALSE(dialog->primaryButton()->isEnabled());
  EXPECT_EQ(dialog->form().nextBillingDate, "2026-03-10");
  press(dialog, "📦 Amazon Prime");
  EXPECT_EQ(field<QLineEdit>(dialog, "Name *")->text(), "Amazon Prime");
  EXPECT_EQ(field<QLineEdit>(dialog, "Amount (₹) *")->text(), "1499");
  // Choosing a category also chooses its icon.
  auto* category = field<QComboBox>(dialog, "Category");
  // Selected by the stored data, not the visible label. It replaces the 📦 that came with the quick
  // pick.
  category->setCurrentIndex(category->findData("Cloud"));
  EXPECT_EQ(dialog->form().icon, "☁️");
  QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isOpen());
  ASSERT_EQ(f.state().subscriptions.size(), 1u);
  const Subscription added = f.state().subscriptions[0];
  EXPECT_EQ(added.cycle, "yearly");
  EXPECT_EQ(added.icon, "☁️");

  // 1499 a year is ₹125 a month, ₹1499 a year.
  EXPECT_TRUE(shows(&page, "1 active · ₹125/mo"));
  // 1499 / 12 = 124.92 → 125. The yearly figure isn't 12 × 125 = 1500, so it must not be built
  // from the rounded month.
  EXPECT_EQ(statValue(&page, "Monthly Cost"), "₹125");
  EXPECT_EQ(statValue(&page, "Yearly Cost"), "₹1499");
  EXPECT_EQ(rowText(page, 0), "Amazon Prime, Due soon, Cloud · ₹1,499/yearly · Due today, "
                              "₹1,499/yr. Actions: Used today, Pause, Edit, Delete");

  act(page, "Amazon Prime", "used");
  EXPECT_EQ(lastUsedDate(f.state().subscriptions[0]), "2026-03-10");
  EXPECT_TRUE(rowText(page, 0).contains("Due today · used 10 Mar 2026"));

  // Pausing takes the cost out of the totals but leaves the due date alone, so the row shows
  // "Paused" and "Due soon" together.
  act(page, "Amazon Prime", "toggle");
  EXPECT_FALSE(f.state().subscriptions[0].active);
  EXPECT_TRUE(rowText(page, 0).startsWith("Amazon Prime, Paused, Due soon,"));
  EXPECT_TRUE(rowText(page, 0).contains("Actions: Used today, Resume,"));
  EXPECT_TRUE(shows(&page, "0 active · ₹0/mo"));
  press(&page, "Active");
  EXPECT_TRUE(shows(&page, "No subscriptions yet"));
  press(&page, "Paused");
  EXPECT_EQ(page.list()->model()->rowCount(), 1);

  // Updating a paused one makes it active again; no quick picks when editing.
  act(page, "Amazon Prime", "edit");
  dialog = page.dialog();
  EXPECT_TRUE(shows(dialog, "Edit Subscription"));
  EXPECT_EQ(button(dialog, "📦 Amazon Prime"), nullptr);
  fill(dialog, "Amount (₹) *", "1799");
  press(dialog, "Update");
  const Subscription& edited = f.state().subscriptions[0];
  EXPECT_TRUE(edited.active);
  EXPECT_EQ(edited.amount, 1799);
  EXPECT_EQ(lastUsedDate(edited), "2026-03-10");
  // One change of price, from 1499 to 1799, leaves one entry, and it holds the old price.
  ASSERT_EQ(priceHistory(edited).size(), 1u);
  EXPECT_EQ(priceHistory(edited)[0].amount, 1499);

  // The list still shows paused records only, and the update has just made this one active.
  // Without this press the next action would find no row.
  press(&page, "All");
  // The first question is answered no and the second yes, so the record survives the click and
  // goes with the key press.
  platform.answers = {false, true};
  act(page, "Amazon Prime", "delete");
  EXPECT_EQ(f.state().subscriptions.size(), 1u);
  // By keyboard: Delete on the current row asks the same.
  page.list()->setCurrentIndex(page.list()->model()->index(0, 0));
  QTest::keyClick(page.list(), Qt::Key_Delete);
  // The round brackets matter: this is the same question twice, once for each way of deleting.
  EXPECT_EQ(platform.questions, (std::vector<std::string>(2, "Delete Amazon Prime?")));
  EXPECT_TRUE(f.state().subscriptions.empty());
}

TEST_F(SubscriptionsPageTest, OverdueStaysUntilTheDateIsChanged) {
  // No category is set, so the row shows the default one, Streaming. The date is two days before
  // the fixture's today.
  Subscription s;
  s.name = "Gym";
  s.amount = 10;
  s.cycle = "weekly";
  s.nextBillingDate = "2026-03-08";
  addSubscription(*f.store, s);
  SubscriptionsPage& page = open();
  EXPECT_TRUE(rowText(page, 0).startsWith("Gym, Overdue, Streaming · ₹10/weekly · 2 days overdue, "
                                          "₹10/wk."));
  // 10 × 4.33 = 43.3 → ₹43; being overdue doesn't take it out of the total.
  EXPECT_TRUE(shows(&page, "1 active · ₹43/mo"));
  // A change elsewhere on a later day shows the later count; nothing moves the date on.
  f.clock.advance(3 * dates::kDayMs);
  // Called after the clock has moved, so the row is counted from 13 March: 13 − 8 = 5 days.
  touchToday(*f.store);
  EXPECT_TRUE(rowText(page, 0).contains("5 days overdue"));
  EXPECT_EQ(f.state().subscriptions[0].nextBillingDate, "2026-03-08");
}

} // namespace
} // namespace tavelo
