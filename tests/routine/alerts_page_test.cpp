/*
 * Drives the alerts and vault pages as a user would: open a page, change the store, read the
 * visible texts and rows, press Return on a row. A page stays open while the store changes, so the
 * checks also show that it follows the store. Lists are found by the heading they belong to and
 * compared by their accessible texts. The expected days count from 2026-03-10, the fixture's
 * today.
 */
#include "money/finance.h"
#include "routine/AlertsPage.h"
#include "routine/card_rows.h"
#include "routine/reminders.h"
#include "store/actions.h"
#include "support/page_fixture.h"
#include "support/vehicle_fixtures.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::PageFixture;
using testing::require;

// Reads the model and not the painted card, in row order; the text is the one a screen reader is
// given.
QStringList rowTexts(const ui::CardList* list) {
  QStringList out;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    out << list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
  return out;
}

// The list that follows the visible heading `heading`.
ui::CardList* listUnder(QWidget* page, const QString& heading) {
  // Matches on the accessible name, which the page sets to the heading's text. Returns null if no
  // visible list has it, so callers wrap the call in `require`.
  for (auto* list : page->findChildren<ui::CardList*>())
    if (list->isVisible() && list->accessibleName() == heading)
      return list;
  return nullptr;
}

class AlertsPageTest : public PageFixture {
protected:
  void remind(const std::string& title, const std::string& date) {
    Reminder r;
    r.title = title;
    r.date = date;
    addReminder(*f.store, r);
  }
};

TEST_F(AlertsPageTest, AlertsGroupTodayAndTomorrowAndLeadToTheirPage) {
  AlertsPage& page = openPage<AlertsPage>("routine", "alerts");
  EXPECT_TRUE(shows(&page, "Nothing pressing"));
  EXPECT_TRUE(shows(&page, "0 items needing attention across all sources"));

  // Of these six, yesterday and nine days ahead fall outside the range; the 10th, 11th, 17th and
  // 18th make the 4 items.
  remind("Yesterday", "2026-03-09");
  remind("Call the bank", "2026-03-10");
  remind("Buy milk", "2026-03-11");
  remind("Week out", "2026-03-17");
  remind("Eight days", "2026-03-18");
  remind("Nine days", "2026-03-19");
  EXPECT_FALSE(shows(&page, "Nothing pressing"));
  EXPECT_TRUE(shows(&page, "4 items needing attention across all sources"));
  EXPECT_TRUE(shows(&page, "TODAY"));
  EXPECT_TRUE(shows(&page, "TOMORROW"));
  EXPECT_TRUE(shows(&page, "IN 7 DAYS · 2026-03-17"));
  EXPECT_TRUE(shows(&page, "2026-03-18"));
  ui::CardList* today = &require(listUnder(&page, "TODAY"), "the list of today");
  // A row reads as title, then "Urgent" for today's item, then the detail, which is a dash for a
  // reminder without one.
  EXPECT_EQ(rowTexts(today), QStringList{"Call the bank, Urgent, —"});
  ui::CardList* tomorrow = &require(listUnder(&page, "TOMORROW"), "the list of tomorrow");
  EXPECT_EQ(rowTexts(tomorrow), QStringList{"Buy milk, —"});

  // Return acts on the current row, so one has to be chosen first.
  tomorrow->setCurrentIndex(tomorrow->model()->index(0, 0));
  QTest::keyClick(tomorrow, Qt::Key_Return);
  EXPECT_EQ(f.state().page, "reminders");
}

TEST_F(AlertsPageTest, VaultSectionsCountsAndEmptyState) {
  // "insurance" shows the vault too.
  VaultPage& page = openPage<VaultPage>("routine", "insurance");
  EXPECT_TRUE(shows(&page, "Nothing in the vault"));

  updateState(*f.store, [](AppState& s) {
    s.vehicles = Collection<Vehicle>{testing::vehicleOf("v", "Swift")};
    s.vehicleDocuments =
        Collection<VehicleDocument>{testing::vehicleDocumentOf("d1", "v", "PUC slip", "2026-03-10"),
                                    testing::vehicleDocumentOf("d2", "v", "RC", "2026-03-11")};
  });
  // Without a renewal date it belongs to no section but still counts: 1 expired, 1 soon and 16
  // later make 18 of the 19 items.
  InsurancePolicy undated;
  undated.name = "Term plan";
  addInsurance(*f.store, undated);
  for (int i = 0; i < 16; ++i) {
    InsurancePolicy p;
    p.name = "Policy " + std::to_string(i);
    // Pads the day to two digits, giving 2027-01-01 to 2027-01-16, all far beyond the next 30
    // days.
    p.renewalDate = "2027-01-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
    addInsurance(*f.store, p);
  }
  EXPECT_TRUE(shows(&page, "19 items · 1 expired · 1 expiring soon"));
  ui::CardList* expired = &require(listUnder(&page, "Expired (1)"), "the expired list");
  EXPECT_EQ(rowTexts(expired), QStringList{"PUC slip, expired 1d ago, Swift, 2026-03-10"});
  ui::CardList* soon = &require(listUnder(&page, "Next 30 days (1)"), "the soon list");
  EXPECT_EQ(rowTexts(soon), QStringList{"RC, in 0d, Swift, 2026-03-11"});
  ui::CardList* later = &require(listUnder(&page, "Later (16)"), "the later list");
  // The heading counts all 16, while the list stops at 15 rows.
  EXPECT_EQ(later->model()->rowCount(), 15);
  EXPECT_TRUE(shows(&page, "Later (16)"));

  expired->setCurrentIndex(expired->model()->index(0, 0));
  QTest::keyClick(expired, Qt::Key_Return);
  EXPECT_EQ(f.state().page, "vehicle");
}

} // namespace
} // namespace tavelo
