/*
 * Drives the travel page as a user would: it presses named buttons, fills dialog fields, and
 * checks both what the page shows and what the store holds. One test builds a trip through its
 * dialogs and follows the budget bar; the other starts from records put into the store and covers
 * editing and deletion. Questions the page asks are answered from platform.answers and recorded in
 * platform.questions.
 */
#include "routine/TravelPage.h"
#include "routine/travel.h"
#include "support/page_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

class TravelPageTest : public testing::PageFixture {
protected:
  TravelPage& open() { return openPage<TravelPage>("routine", "travel"); }
  // Finds the bar by the start of its accessible name and returns null when no visible bar has it.
  // The tests look it up again after expenses change instead of keeping an older pointer.
  static ui::ProgressBar* budgetBar(QWidget* root) {
    for (auto* bar : root->findChildren<ui::ProgressBar*>())
      if (bar->isVisible() && bar->accessibleName().startsWith("Budget used"))
        return bar;
    return nullptr;
  }
  void addExpense(TravelPage& page, const QString& amount, const QString& description) {
    press(&page, "+ Add Expense");
    ui::FormDialog* d = &require(page.dialog(), "the expense dialog");
    EXPECT_FALSE(d->primaryButton()->isEnabled()) << "no amount yet";
    fill(d, "Amount (₹) *", amount);
    fill(d, "Description", description);
    press(d, "Save");
  }
};

// The budget is 10000. Spending 6000 + 3000 gives 0.9 and amber, 1000 more reaches 10000 and red,
// and another 5000 leaves the value at 1.0 although 15000 is spent. Deleting the 3000 dinner
// brings the total to 12000.
TEST_F(TravelPageTest, ATripIsPlannedOpenedAndItsBudgetBarTurnsAmberThenRed) {
  TravelPage& page = open();
  EXPECT_TRUE(shows(&page, "No trips yet"));
  EXPECT_TRUE(shows(&page, "Plan your first adventure"));

  press(&page, "+ Add Trip");
  ui::FormDialog* d = &require(page.dialog(), "the trip dialog");
  EXPECT_EQ(d->accessibleName(), "Add Trip");
  EXPECT_FALSE(d->primaryButton()->isEnabled());
  fill(d, "Trip Title *", "Goa");
  fill(d, "Destination", "Panaji");
  fill(d, "Budget (₹)", "10000");
  fill(d, "With Whom", "Asha");
  EXPECT_TRUE(d->primaryButton()->isEnabled());
  press(d, "Save");
  ASSERT_EQ(f.state().travelTrips.size(), 1u);
  const std::string id = f.state().travelTrips[0].id;
  EXPECT_EQ(f.state().travelTrips[0].budget, 10000);
  EXPECT_TRUE(shows(&page, "Goa"));
  EXPECT_TRUE(shows(&page, "With: Asha"));
  EXPECT_TRUE(shows(&page, "of ₹10,000"));
  EXPECT_FALSE(shows(&page, "No expenses logged")) << "closed";

  // The row's accessible name carries its state, so finding "Goa, closed" also shows that the trip
  // starts closed.
  QFrame* head = &require(named<QFrame>(&page, "Goa, closed"), "the trip's head row");
  QTest::mouseClick(head, Qt::LeftButton);
  EXPECT_EQ(page.openTrip(), id);
  EXPECT_TRUE(shows(&page, "No expenses logged"));
  EXPECT_TRUE(shows(&page, "▲"));

  addExpense(page, "6000", "Hotel");
  addExpense(page, "3000", "Dinner");
  EXPECT_TRUE(shows(&page, "₹9,000"));
  ui::ProgressBar* bar = &require(budgetBar(&page), "the budget bar");
  EXPECT_EQ(bar->fillName(), "amber");
  EXPECT_DOUBLE_EQ(bar->value(), 0.9);
  addExpense(page, "1000", "Taxi");
  EXPECT_EQ(require(budgetBar(&page), "the budget bar").fillName(), "red");
  addExpense(page, "5000", "Gifts");
  EXPECT_DOUBLE_EQ(require(budgetBar(&page), "the budget bar").value(), 1.0);
  EXPECT_EQ(page.openTrip(), id) << "the trip stays open while its expenses change";

  press(&page, "Delete expense Dinner");
  EXPECT_TRUE(platform.questions.empty()) << "an expense goes without asking";
  EXPECT_TRUE(shows(&page, "₹12,000"));
  EXPECT_EQ(f.state().travelTrips[0].totalSpent, 12000);
}

TEST_F(TravelPageTest, EditKeepsTheSpentAmountAndDeleteAsksThenTakesTheExpenses) {
  TravelTrip t;
  t.title = "Ooty";
  t.budget = 5000;
  // The id comes from the returned trip, since the expense has to carry it as tripId to belong to
  // the trip.
  const std::string id = addTravelTrip(*f.store, t).id;
  TravelExpense e;
  e.tripId = id;
  e.amount = 1200;
  e.category = "hotel";
  e.paidBy = "Ravi";
  e.date = "2026-03-09";
  addTravelExpense(*f.store, e);
  TravelPage& page = open();
  page.toggleTrip(id);
  EXPECT_TRUE(shows(&page, "2026-03-09 · by Ravi"));
  EXPECT_TRUE(shows(&page, "BY CATEGORY") || shows(&page, "By category"));

  press(&page, "Edit Trip");
  ui::FormDialog* d = &require(page.dialog(), "the trip dialog");
  EXPECT_EQ(d->accessibleName(), "Edit Trip");
  EXPECT_EQ(field<QLineEdit>(d, "Budget (₹)")->text(), "5000");
  fill(d, "Budget (₹)", "8000");
  press(d, "Save");
  EXPECT_EQ(f.state().travelTrips[0].budget, 8000);
  EXPECT_EQ(f.state().travelTrips[0].totalSpent, 1200);

  // One answer is queued for the one question expected. Refusing keeps the trip; after agreeing,
  // the trip and its expense are both gone.
  platform.answers = {false};
  press(&page, "Delete Trip");
  EXPECT_EQ(platform.questions, (std::vector<std::string>{"Delete trip?"}));
  EXPECT_EQ(f.state().travelTrips.size(), 1u);
  platform.answers = {true};
  press(&page, "Delete Trip");
  EXPECT_TRUE(f.state().travelTrips.empty());
  EXPECT_TRUE(f.state().travelExpenses.empty());
  EXPECT_TRUE(shows(&page, "No trips yet"));
}

} // namespace
} // namespace tavelo
