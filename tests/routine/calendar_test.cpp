/*
 * Checks how records in the store become calendar items and how a month is laid out as a grid of
 * cells. The fixture tests write records straight into the state, ask for one day at a time and
 * compare icon and label texts in order, so a change of order or wording fails them. The grid test
 * needs no store and works from year, month and first weekday alone.
 */
#include "routine/calendar.h"
#include "routine/reminders.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Joins icon and label with a space, so that one comparison covers both texts and their order.
// Module and colour are left out and have to be checked on the items themselves.
std::vector<std::string> labels(const std::vector<CalendarItem>& items) {
  std::vector<std::string> out;
  for (const CalendarItem& i : items)
    out.push_back(i.icon + " " + i.label);
  return out;
}

class CalendarTest : public ::testing::Test {
protected:
  void put(const std::function<void(AppState&)>& edit) { updateState(*f.store, edit); }
  // Asks for a range that starts and ends on the same key, so both ends have to be included for
  // anything to be found. A key missing from the map gives an empty list.
  std::vector<std::string> day(const std::string& key) {
    const auto items = calendarItems(f.state(), key, key);
    auto it = items.find(key);
    return it == items.end() ? std::vector<std::string>{} : labels(it->second);
  }

  StoreFixture f;
};

// Every source, added in the reverse of its place, on one day: they come back in source order.
TEST_F(CalendarTest, ItemsOfADayComeInSourceOrderWithEveryDoseLogItsOwn) {
  const std::string d = "2026-03-14";
  put([&](AppState& s) {
    TravelTrip t;
    t.id = "t";
    t.title = "Goa";
    t.startDate = d;
    t.endDate = d;
    s.travelTrips = s.travelTrips.prepended(t);
    InsurancePolicy policy;
    policy.name = "Health cover";
    policy.renewalDate = d;
    s.insurance = s.insurance.prepended(std::move(policy));
    Vehicle v;
    v.name = "Swift";
    // One vehicle carries three dates, and each gives an item of its own even when they fall on
    // the same day.
    v.pucExpiry = d;
    v.insuranceExpiry = d;
    v.serviceDueDate = d;
    s.vehicles = s.vehicles.prepended(v);
    Event e;
    e.title = "Moi";
    e.eventDate = d;
    s.events = s.events.prepended(e);
    Subscription sub;
    sub.name = "Netflix";
    sub.amount = 649.5;
    sub.nextBillingDate = d;
    s.subscriptions = s.subscriptions.prepended(sub);
    Medication m;
    m.id = "m";
    m.name = "Metformin";
    s.medications = s.medications.prepended(m);
    for (const char* id : {"l1", "l2"}) {
      MedicationLog l;
      l.id = id;
      l.medicationId = "m";
      l.date = d;
      s.medicationLogs = s.medicationLogs.appended(l);
    }
    // Its medication id matches no record in the store, so three logs on this day give only two
    // items.
    MedicationLog orphan;
    orphan.id = "l3";
    orphan.medicationId = "deleted";
    orphan.date = d;
    s.medicationLogs = s.medicationLogs.appended(orphan);
    Reminder r;
    r.title = "Call";
    r.date = d;
    // A completed reminder is still expected in the list below: completion doesn't take it off the
    // calendar.
    r.isCompleted = true;
    s.reminders = s.reminders.prepended(r);
  });
  // The event has no person name, so its label ends with the separator and a space.
  EXPECT_EQ(day(d),
            (std::vector<std::string>{"🔔 Call", "💊 Metformin", "💊 Metformin", "🔄 Netflix ₹649.5",
                                      "🎊 Moi · ", "🚗 Swift PUC", "🚗 Swift insurance",
                                      "🔧 Swift service", "🛡 Health cover", "✈️ Goa start"}))
      << "no end item when it is the start day; no item for a deleted medication's log";
  // auto without a reference copies the day's list, so the items don't depend on a map that may be
  // gone when the statement ends.
  const auto items = calendarItems(f.state(), d, d).at(d);
  EXPECT_EQ(items[0].module, "Reminders");
  EXPECT_EQ(items[0].colour, "#F59E0B");
  EXPECT_EQ(items[1].module, "Meds");
}

TEST_F(CalendarTest, SubscriptionsShowRupeesWhateverTheCurrencyAndTripsEndOnTheirOwnDay) {
  updateProfile(*f.store, [](Profile& p) { p.currency = "$"; });
  put([](AppState& s) {
    Subscription sub;
    sub.name = "Spotify";
    sub.amount = 119;
    sub.nextBillingDate = "2026-03-02";
    s.subscriptions = s.subscriptions.prepended(sub);
    TravelTrip t;
    t.title = "Ooty";
    t.startDate = "2026-03-03";
    t.endDate = "2026-03-06";
    s.travelTrips = s.travelTrips.prepended(t);
    Event e;
    e.title = "Wedding";
    e.personName = "Priya";
    e.eventDate = "2026-04-01";
    s.events = s.events.prepended(e);
  });
  EXPECT_EQ(day("2026-03-02"), (std::vector<std::string>{"🔄 Spotify ₹119"}));
  EXPECT_EQ(day("2026-03-03"), (std::vector<std::string>{"✈️ Ooty start"}));
  EXPECT_EQ(day("2026-03-06"), (std::vector<std::string>{"🏁 Ooty end"}));
  EXPECT_EQ(day("2026-04-01"), (std::vector<std::string>{"🎊 Wedding · Priya"}));
  // The range begins on the 4th, after the trip has started, and still holds the trip's end on the
  // 6th: start and end are picked by their own dates.
  EXPECT_TRUE(calendarItems(f.state(), "2026-03-04", "2026-03-31").count("2026-03-06"));
  EXPECT_FALSE(calendarItems(f.state(), "2026-03-04", "2026-03-31").count("2026-04-01"))
      << "outside the range";
}

TEST(CalendarGridTest, SundayFirstWeeksLeadWithTheWeekdayOfTheFirst) {
  struct Case {
    int year, month;
    // lead counts the blank cells before the 1st; cells is the total with blanks, filled up to
    // whole weeks. August 2026 has 6 blanks and 31 days, 37 in all, which takes six weeks or 42
    // cells.
    std::size_t lead, cells;
  };
  // March 2026 starts on a Sunday; February 2026 too, with exactly four weeks; August 2026 on a
  // Saturday; February 2024 (leap) on a Thursday.
  for (const Case& c :
       {Case{2026, 3, 0, 35}, Case{2026, 2, 0, 28}, Case{2026, 8, 6, 42}, Case{2024, 2, 4, 35}}) {
    const auto cells = monthGrid(c.year, c.month, 0);
    EXPECT_EQ(cells.size(), c.cells) << c.year << "-" << c.month;
    // Blank cells have an empty dateKey, so the first one with a key is the 1st. The size check
    // stops the loop at the end if every cell is blank.
    std::size_t lead = 0;
    while (lead < cells.size() && cells[lead].dateKey.empty())
      ++lead;
    EXPECT_EQ(lead, c.lead) << c.year << "-" << c.month;
    EXPECT_EQ(cells[lead].day, 1);
  }
  // Four blanks put the 1st at index 4, so the 29th sits at 4 + 28 = 32.
  EXPECT_EQ(monthGrid(2024, 2, 0)[4 + 28].dateKey, "2024-02-29");
}

} // namespace
} // namespace tavelo
