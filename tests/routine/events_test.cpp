/*
 * Checks the event functions against a store, without a page: adding through a form, updating,
 * deleting, filtering, totals and balance texts. A save with an empty id puts the event at the
 * front of the collection. The add helper relies on this when it returns the id at index 0, and it
 * is also why events with equal dates are listed with the one saved last first.
 */
#include "routine/events.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

class EventsTest : public ::testing::Test {
protected:
  std::string add(const std::string& title, const std::string& type, const std::string& date,
                  const std::string& given = "", const std::string& received = "") {
    EventForm form = newEventForm(date);
    form.title = title;
    form.eventType = type;
    form.myContribution = given;
    form.theirContribution = received;
    saveEventForm(*f.store, "", form);
    return f.state().events[0].id;
  }
  // shownEvents hands back pointers to the events; copying the titles out leaves nothing that
  // depends on the state staying as it is.
  std::vector<std::string> titles(std::string_view mode, std::string_view type) const {
    std::vector<std::string> out;
    for (const Event* e : shownEvents(f.state(), mode, type))
      out.push_back(e->title);
    return out;
  }

  StoreFixture f;
};

TEST_F(EventsTest, AddPutsFirstAndUpdateAndDeleteTouchOnlyThatEvent) {
  const std::string a = add("A", "moi", "2026-01-01");
  const std::string b = add("B", "wedding", "2026-01-02");
  EXPECT_EQ(f.state().events[0].id, b);
  // The stamp is the time of the fixture's clock, which no test in this file moves.
  EXPECT_EQ(f.state().events[0].createdAt, "2026-03-10T09:30:00.000Z");
  // Keeps the address of A, not a copy. Finding the same address after B is updated shows that the
  // untouched event was not replaced.
  const Event* before = f.state().events.findById(a);
  updateEvent(*f.store, b, [](Event& e) { e.notes = "hall"; });
  EXPECT_EQ(f.state().events.findById(b)->notes, "hall");
  EXPECT_EQ(f.state().events.findById(a), before);
  deleteEvent(*f.store, b);
  ASSERT_EQ(f.state().events.size(), 1u);
  EXPECT_EQ(f.state().events[0].id, a);
}

TEST_F(EventsTest, ListFiltersByModeAndTypeLatestFirstWithTiesInCollectionOrder) {
  add("Moi old", "moi", "2026-01-05");
  add("Birthday", "birthday", "2026-02-01");
  add("Moi tie 1", "moi", "2026-03-01");
  add("Moi tie 2", "moi", "2026-03-01");
  EXPECT_EQ(titles("all", "all"),
            (std::vector<std::string>{"Moi tie 2", "Moi tie 1", "Birthday", "Moi old"}));
  EXPECT_EQ(titles("all", "birthday"), (std::vector<std::string>{"Birthday"}));
  EXPECT_EQ(titles("all", "wedding"), (std::vector<std::string>{}));
  EXPECT_EQ(titles("moi", "birthday"),
            (std::vector<std::string>{"Moi tie 2", "Moi tie 1", "Moi old"}))
      << "the registry shows moi whatever type was chosen";
}

TEST_F(EventsTest, MoiTotalsCountOnlyMoiAndTheBalanceSignFollowsItsSide) {
  add("One", "moi", "2026-01-01", "500", "2000");
  add("Two", "moi", "2026-01-02", "1000");
  // Both amounts are large enough to upset the totals if the wedding were counted.
  add("Wedding", "wedding", "2026-01-03", "9999", "9999");
  const MoiTotals totals = moiTotals(f.state());
  EXPECT_EQ(totals.given, 1500);
  EXPECT_EQ(totals.received, 2000);
  struct Case {
    double balance;
    const char* text;
  };
  // Zero takes the plus side. A negative balance is shown as a bare amount without a sign, so
  // -1250.5 reads ₹1,250.5.
  for (const Case& c : {Case{500, "+₹500"}, Case{0, "+₹0"}, Case{-1250.5, "₹1,250.5"}})
    EXPECT_EQ(balanceText("₹", c.balance), c.text) << c.balance;
}

TEST_F(EventsTest, FormNeedsATitleKeepsItAsTypedAndReadsBadAmountsAsZero) {
  EventForm form = newEventForm("2026-03-10");
  EXPECT_EQ(form.eventDate, "2026-03-10");
  EXPECT_EQ(form.eventType, "moi");
  EXPECT_EQ(form.relation, "friend");
  EXPECT_FALSE(canSave(form));
  // Saving checks the form by itself, so an empty title adds nothing even where no disabled button
  // stands in the way.
  saveEventForm(*f.store, "", form);
  EXPECT_TRUE(f.state().events.empty());
  // Two spaces are enough for a title here: nothing is trimmed, either for the check or for
  // storing.
  form.title = "  ";
  form.totalSpent = "abc";
  form.myContribution = "250.5";
  saveEventForm(*f.store, "", form);
  const Event& e = f.state().events[0];
  EXPECT_EQ(e.title, "  ");
  EXPECT_EQ(e.totalSpent, 0);
  EXPECT_EQ(e.myContribution, 250.5);
  // Turned back into a form, 250.5 gives the text that was typed, while a zero amount becomes an
  // empty field rather than "0".
  EXPECT_EQ(formOf(e).myContribution, "250.5");
  EXPECT_EQ(formOf(e).totalSpent, "");
}

} // namespace
} // namespace tavelo
