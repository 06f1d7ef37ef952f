/*
 * Drives the events page through its dialog, filter buttons and row actions, and checks the store
 * as well as what is shown. Events are typed into the dialog or saved through the form functions
 * before the page is opened. Row actions are mouse clicks on the list, and the questions they
 * raise are answered from a list that the test sets beforehand.
 */
#include "card_rows.h"
#include "routine/EventsPage.h"
#include "routine/events.h"
#include "shell/ui/card_list.h"
#include "support/page_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

class EventsPageTest : public testing::PageFixture {
protected:
  EventsPage& open() { return openPage<EventsPage>("routine", "events"); }
  // Saves with an empty id, which adds an event rather than editing one. Amounts are passed as
  // text, as they would be typed, and an empty one counts as zero. The person is fixed, and the
  // edit test reads that name back.
  void add(const std::string& title, const std::string& type, const std::string& given,
           const std::string& received, const std::string& date = "2026-03-01") {
    EventForm form = newEventForm(date);
    form.title = title;
    form.eventType = type;
    form.myContribution = given;
    form.theirContribution = received;
    form.personName = "Priya";
    saveEventForm(*f.store, "", form);
  }
  static ui::CardList* list(EventsPage& page) { return page.findChild<ui::ListCard*>()->list(); }
  // Looks up a visible card by its accessible name and gives null when there is none, so callers
  // pass the result through require before using it.
  static QLabel* statValue(QWidget* root, const QString& name) {
    for (auto* card : root->findChildren<ui::StatCard*>())
      if (card->isVisible() && card->accessibleName() == name)
        return card->valueLabel();
    return nullptr;
  }
};

TEST_F(EventsPageTest, AddingThroughTheDialogStoresAmountsAndShowsTheRow) {
  EventsPage& page = open();
  EXPECT_TRUE(shows(&page, "No events"));
  press(&page, "+ Add Event");
  auto* d = &require(page.dialog(), "the event dialog");
  EXPECT_EQ(d->accessibleName(), "Add Event");
  // No title has been typed yet, so the form can't be saved.
  EXPECT_FALSE(d->primaryButton()->isEnabled());
  fill(d, "Title *", "Ravi's wedding");
  // Chosen by position: index 2 has to stay the wedding entry, or the stored type checked below
  // changes.
  field<QComboBox>(d, "Type")->setCurrentIndex(2);
  fill(d, "Person Name", "Ravi");
  fill(d, "My Contribution (₹)", "1001");
  fill(d, "Total Spent (₹)", "250");
  press(d, "Save");
  ASSERT_EQ(f.state().events.size(), 1u);
  const Event& e = f.state().events[0];
  EXPECT_EQ(e.eventType, "wedding");
  EXPECT_EQ(e.eventDate, "2026-03-10") << "dated today by default";
  EXPECT_EQ(e.myContribution, 1001);
  EXPECT_EQ(e.theirContribution, 0);
  ASSERT_EQ(testing::rowTitles(list(page)), QStringList{"Ravi's wedding"});
  const QString row = list(page)->model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
  // The stored 1001 is shown with digit grouping. Nothing was received, and a zero amount leaves
  // no entry in the row at all.
  EXPECT_TRUE(row.contains("Given: ₹1,001")) << row.toStdString();
  EXPECT_TRUE(row.contains("Spent: ₹250")) << row.toStdString();
  EXPECT_FALSE(row.contains("Received")) << row.toStdString();
  // The relation was never chosen, so friend comes from the form's default.
  EXPECT_TRUE(row.contains("Ravi (friend) · 2026-03-10")) << row.toStdString();
}

TEST_F(EventsPageTest, MoiRegistryTotalsAndBackToAllEventsResetsTheType) {
  // Saved out of date order, so the order of the rows below can only come from the dates. The
  // birthday's 300 must stay out of the registry's totals: 500 + 1000 = 1500 given.
  add("Moi A", "moi", "500", "2000", "2026-02-01");
  add("Moi B", "moi", "1000", "", "2026-03-01");
  add("Birthday", "birthday", "300", "", "2026-01-01");
  EventsPage& page = open();
  press(&page, "birthday");
  EXPECT_EQ(testing::rowTitles(list(page)), QStringList{"Birthday"});
  press(&page, "wedding");
  EXPECT_TRUE(shows(&page, "No events of type \"wedding\""));

  // wedding is still the chosen type here, yet the registry lists the moi events. Going back to
  // All Events then has to clear that choice, or the list would be empty.
  press(&page, "Moi Registry");
  EXPECT_EQ(testing::rowTitles(list(page)), (QStringList{"Moi B", "Moi A"}));
  EXPECT_EQ(require(statValue(&page, "Total Given"), "Total Given").text(), "₹1,500");
  EXPECT_EQ(require(statValue(&page, "Total Received"), "Total Received").text(), "₹2,000");
  // 2000 received less 1500 given leaves 500; a positive balance gets the plus sign and the green
  // style.
  QLabel* balance = &require(statValue(&page, "Balance"), "Balance");
  EXPECT_EQ(balance->text(), "+₹500");
  EXPECT_TRUE(balance->property("styleClass").toString().contains("text-green"));

  press(&page, "All Events");
  EXPECT_EQ(page.type(), "all");
  EXPECT_EQ(testing::rowTitles(list(page)), (QStringList{"Moi B", "Moi A", "Birthday"}));
}

TEST_F(EventsPageTest, DeleteAsksFirstAndEditOpensTheFilledForm) {
  add("Housewarming", "housewarming", "", "");
  EventsPage& page = open();
  // The answer has to be in place before the click that raises the question.
  platform.answers = {false};
  testing::clickRowAction(list(page), "Housewarming", "delete");
  EXPECT_EQ(platform.questions, (std::vector<std::string>{"Delete event?"}));
  EXPECT_EQ(f.state().events.size(), 1u);

  testing::clickRowAction(list(page), "Housewarming", "edit");
  auto* d = &require(page.dialog(), "the event dialog");
  EXPECT_EQ(d->accessibleName(), "Edit Event");
  EXPECT_EQ(field<QLineEdit>(d, "Person Name")->text(), "Priya");
  // Only the notes change. The title has to stay, because the last click finds its row by it.
  fill(d, "Notes", "new flat");
  press(d, "Save");
  EXPECT_EQ(f.state().events[0].notes, "new flat");
  EXPECT_EQ(f.state().events.size(), 1u);

  platform.answers = {true};
  testing::clickRowAction(list(page), "Housewarming", "delete");
  EXPECT_TRUE(f.state().events.empty());
}

} // namespace
} // namespace tavelo
