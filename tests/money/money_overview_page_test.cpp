/*
 * Drives the money overview page as a user would: each test opens it in the shell, reads the tiles
 * and lists by their accessible names, and presses keys to follow links. State is put into the
 * store before the page opens, and one test changes it again while the page is open to see that
 * the page follows. Because the net tile changes its label with the sign of the result, tiles are
 * looked up by label whenever they are needed.
 */
#include "money/MoneyOverviewPage.h"
#include "shell/theme.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"
#include "support/page_fixture.h"
#include "support/vehicle_fixtures.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// Today is 2026-03-10 (the fixture's clock, 09:30 UTC).
class MoneyOverviewTest : public testing::PageFixture {
protected:
  MoneyOverviewPage& open() { return openPage<MoneyOverviewPage>("money", "money-home"); }
  // The blank after the label keeps a longer word from matching. The result is null when no tile
  // has the label, so a test can tell "Net saved" from "Net deficit" by which one exists.
  static ui::StatTile* tile(QWidget* root, const QString& label) {
    for (ui::StatTile* t : root->findChildren<ui::StatTile*>())
      if (t->accessibleName().startsWith(label + " "))
        return t;
    return nullptr;
  }
  // Takes the rows in the list's own order, so one comparison checks content, order and length.
  static QStringList rowNames(const ui::ShortList* list) {
    QStringList out;
    for (const ui::ListRow* r : list->rowWidgets())
      out << r->accessibleName();
    return out;
  }
};

Transaction tx(const char* type, double amount, const char* date) {
  Transaction t;
  t.type = type;
  t.amount = amount;
  t.date = date;
  return t;
}

TEST_F(MoneyOverviewTest, NothingThisMonthIsNetSavedOfNothing) {
  // The only transaction is from February, so both of March's sums stay 0 although the ledger is
  // not empty. A net of exactly 0 counts as saved, not as a deficit.
  updateState(*f.store, [](AppState& s) {
    s.transactions = Collection<Transaction>{tx("income", 9, "2026-02-27")};
  });
  MoneyOverviewPage& page = open();
  ASSERT_NE(tile(&page, "Income this month"), nullptr);
  EXPECT_EQ(tile(&page, "Income this month")->valueLabel()->text(), "₹0");
  EXPECT_EQ(tile(&page, "Expense this month")->valueLabel()->text(), "₹0");
  // One for the income tile and one for the expense tile.
  EXPECT_EQ(count(&page, "0 entries"), 2);
  ASSERT_NE(tile(&page, "Net saved"), nullptr);
  EXPECT_EQ(tile(&page, "Net saved")->valueLabel()->text(), "₹0");
  EXPECT_TRUE(shows(&page, "Nothing due in the next 7 days."));
  EXPECT_FALSE(page.vehicleList()->isVisible()) << "no vehicle, no card";
  EXPECT_TRUE(shows(&page, "All caught up today"));
}

// March holds 1,000 in and 2,000 + 500.5 out, so the net is -1,500.5. The tile drops the minus and
// says it with the label and the red class instead.
TEST_F(MoneyOverviewTest, MonthRenewalsAndVehiclesFollowTheStoreAndOpenTheirPages) {
  updateState(*f.store, [](AppState& s) {
    s.transactions =
        Collection<Transaction>{tx("income", 1000, "2026-03-01"), tx("expense", 2000, "2026-03-09"),
                                tx("expense", 500.5, "2026-03-10")};
    // Seven days on from the 10th is the 17th, so "Music" is just inside and "Cloud" just outside.
    // "Gym" is listed although it is paused and its date has passed.
    Subscription paused, soon, far;
    paused.name = "Gym";
    paused.active = false;
    paused.nextBillingDate = "2026-02-10";
    paused.amount = 1500;
    soon.name = "Music";
    soon.nextBillingDate = "2026-03-17";
    soon.amount = 119.5;
    far.name = "Cloud";
    far.nextBillingDate = "2026-03-18";
    s.subscriptions = Collection<Subscription>{paused, soon, far};
    // Prepending puts Car 5 first. It is the one without a number.
    for (int i = 0; i < 6; ++i)
      s.vehicles = s.vehicles.prepended(testing::vehicleOf(
          "v" + std::to_string(i), "Car " + std::to_string(i),
          i == 5 ? "" : "KA0" + std::to_string(i), "", "", "", "Model " + std::to_string(i)));
  });
  MoneyOverviewPage& page = open();
  EXPECT_EQ(tile(&page, "Income this month")->valueLabel()->text(), "₹1,000");
  EXPECT_TRUE(shows(&page, "1 entries"));
  EXPECT_EQ(tile(&page, "Expense this month")->valueLabel()->text(), "₹2,500.5");
  EXPECT_TRUE(shows(&page, "2 entries"));
  ui::StatTile* net = tile(&page, "Net deficit");
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->valueLabel()->text(), "₹1,500.5");
  EXPECT_TRUE(hasStyleClass(net->valueLabel(), "text-red"));
  EXPECT_TRUE(shows(&page, "Reports →"));

  EXPECT_EQ(rowNames(page.renewalList()),
            (QStringList{"Gym, 2026-02-10 · ₹1500", "Music, 2026-03-17 · ₹119.5"}));
  // The four added last come first; the model stands in for a missing number.
  EXPECT_EQ(rowNames(page.vehicleList()),
            (QStringList{"Car 5, Model 5", "Car 4, KA04", "Car 3, KA03", "Car 2, KA02"}));

  updateState(*f.store, [](AppState& s) {
    // Another 5,000 turns the net into 6,000 - 2,500.5 = 3,499.5, so the tile's label and colour
    // must both switch on the open page.
    s.transactions = s.transactions.prepended(tx("income", 5000, "2026-03-10"));
  });
  ASSERT_NE(tile(&page, "Net saved"), nullptr);
  EXPECT_EQ(tile(&page, "Net saved")->valueLabel()->text(), "₹3,499.5");
  EXPECT_TRUE(hasStyleClass(tile(&page, "Net saved")->valueLabel(), "text-green"));

  QTest::keyClick(page.vehicleList()->rowWidgets()[2], Qt::Key_Return);
  EXPECT_EQ(f.state().page, "vehicle");
}

TEST_F(MoneyOverviewTest, EachTileOpensItsPage) {
  const std::pair<const char*, const char*> tiles[] = {
      {"Income this month", "money"}, {"Expense this month", "money"}, {"Net saved", "reports"}};
  for (const auto& [label, target] : tiles) {
    // Opened afresh for each tile, because the key press before it has moved the shell to another
    // page.
    MoneyOverviewPage& page = open();
    QTest::keyClick(tile(&page, label), Qt::Key_Space);
    EXPECT_EQ(f.state().page, target) << label;
  }
}

} // namespace
} // namespace tavelo
