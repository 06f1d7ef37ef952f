/*
 * Drives the calendar page as a user would and checks what its heading and day cells show. Each
 * test prepares the clock or the store where it needs to, opens the page through the fixture,
 * presses buttons by their captions and reads the visible cells back through the two static
 * helpers. Tests that leave the clock alone rely on the fixture's own time, which falls on 10
 * March 2026.
 */
#include "routine/CalendarPage.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

class CalendarPageTest : public testing::PageFixture {
protected:
  CalendarPage& open() { return openPage<CalendarPage>("routine", "calendar"); }
  // The day cells outlined as today, by key.
  static QStringList todays(QWidget* root) {
    // findChildren returns hidden cells too, so visibility is checked first. A month that doesn't
    // contain today gives an empty list.
    QStringList out;
    for (DayCell* cell : root->findChildren<DayCell*>())
      if (cell->isVisible() && cell->isToday())
        out << cell->dateKey();
    return out;
  }
  // What a day's cell shows, top to bottom, after its day number.
  static QStringList cellTexts(QWidget* root, const QString& key) {
    for (DayCell* cell : root->findChildren<DayCell*>())
      if (cell->isVisible() && cell->dateKey() == key)
        return cell->lines();
    // A key with no visible cell gives the same answer as a day with no items.
    return {};
  }
};

// 10:30 UTC on 10 March is already the 11th at UTC+14 and still the 9th at UTC−11.
TEST_F(CalendarPageTest, TodayIsTheLocalDateInEachZone) {
  struct Case {
    const char* zone;
    const char* today;
  };
  for (const Case& c : {Case{"Pacific/Kiritimati", "2026-03-11"}, Case{"UTC", "2026-03-10"},
                        Case{"Pacific/Pago_Pago", "2026-03-09"}}) {
    // Zone and clock are both set before the page is opened, so it is built under them. 10:30 UTC
    // plus 14 hours is 00:30 on the 11th; minus 11 hours it is 23:30 on the 9th.
    testing::ScopedTimeZone zone(c.zone);
    f.clock.set(at("2026-03-10T10:30:00.000Z"));
    CalendarPage& page = open();
    EXPECT_EQ(todays(&page), QStringList{c.today}) << c.zone;
    EXPECT_TRUE(shows(&page, "March 2026")) << c.zone;
  }
}

TEST_F(CalendarPageTest, ACellShowsFourItemsInSourceOrderAndCountsTheRest) {
  const std::string d = "2026-03-14";
  updateState(*f.store, [&](AppState& s) {
    Reminder r;
    r.title = "Call";
    r.date = d;
    s.reminders = s.reminders.prepended(r);
    Medication m;
    m.id = "m";
    m.name = "Metformin";
    s.medications = s.medications.prepended(m);
    // Two logs of one medication make two items. With the reminder, the subscription and the event
    // that is five, one more than a cell shows.
    for (const char* id : {"a", "b"}) {
      MedicationLog l;
      l.id = id;
      l.medicationId = "m";
      l.date = d;
      s.medicationLogs = s.medicationLogs.appended(l);
    }
    Subscription sub;
    sub.name = "Netflix";
    sub.amount = 649;
    sub.nextBillingDate = d;
    s.subscriptions = s.subscriptions.prepended(sub);
    Event e;
    e.title = "Moi";
    e.eventDate = d;
    s.events = s.events.prepended(e);
  });
  CalendarPage& page = open();
  EXPECT_EQ(cellTexts(&page, "2026-03-14"),
            (QStringList{"🔔 Call", "💊 Metformin", "💊 Metformin", "🔄 Netflix ₹649", "+1 more"}));
  EXPECT_TRUE(cellTexts(&page, "2026-03-13").isEmpty());
  for (DayCell* cell : page.findChildren<DayCell*>())
    if (cell->dateKey() == "2026-03-14") {
      // Only the end of the name is compared, so what comes before the items is left open. The
      // name gives each item's module where the cell shows an icon.
      EXPECT_TRUE(
          cell->accessibleName().endsWith("Reminders: Call, Meds: Metformin, Meds: "
                                          "Metformin, Subscriptions: Netflix ₹649, +1 more"))
          << cell->accessibleName().toStdString();
    }
}

TEST_F(CalendarPageTest, PrevNextAndTodayMoveTheMonth) {
  CalendarPage& page = open();
  // Three steps back from March 2026 pass January and land in December 2025, so the year has to
  // change with the month; the step forward changes it back.
  press(&page, "← Prev");
  press(&page, "← Prev");
  press(&page, "← Prev");
  EXPECT_EQ(page.year(), 2025);
  EXPECT_EQ(page.month(), 12);
  EXPECT_TRUE(shows(&page, "December 2025"));
  EXPECT_TRUE(todays(&page).isEmpty());
  press(&page, "Next →");
  EXPECT_TRUE(shows(&page, "January 2026"));
  press(&page, "Today");
  EXPECT_TRUE(shows(&page, "March 2026"));
  EXPECT_EQ(todays(&page), QStringList{"2026-03-10"});
}

} // namespace
} // namespace tavelo
