/*
 * Pins down which records become alerts or vault items, and with what day counts, texts and order.
 * Time and zone are passed in or set for the test's scope, so most results do not hang on the
 * machine's clock. `boundsState` puts records just inside and just outside each source's range and
 * names them by their distance in days, so an id such as "sub-31" tells which bound it tests.
 * Except in headings, the day count is one below the calendar distance: today is −1 and tomorrow
 * 0.
 */
#include "routine/alerts.h"
#include "store/app_state.h"
#include "support/store_fixture.h"
#include "support/vehicle_fixtures.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;

// `value()` throws on a text that does not parse, so a mistyped time fails the test at once.
dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// Takes the vector by value, so a caller's own copy stays intact while the records here are moved
// into the shared, constant nodes a collection is made of.
template <class T> Collection<T> listOf(std::vector<T> records) {
  typename Collection<T>::List nodes;
  for (T& r : records)
    nodes.push_back(std::make_shared<const Node<T>>(std::move(r)));
  return Collection<T>(std::move(nodes));
}

// 2026-03-10T20:00Z: the UTC day is the 10th everywhere, the local day the 10th in UTC and Los
// Angeles but already the 11th in Kolkata.
constexpr const char* kEvening = "2026-03-10T20:00:00Z";

// Counts from the UTC day of `kEvening`; a negative number goes back, so -7 is 2026-03-03 and 31
// is 2026-04-10.
std::string ahead(int days) {
  return dates::addDays("2026-03-10", days);
}

// In each loop the inner values are expected as alerts and the outer ones lie one day too far.
// Records that are dropped for another reason than their date get a date well inside the range, so
// that nothing but that reason can exclude them.
AppState boundsState() {
  AppState s;
  std::vector<Reminder> reminders;
  for (int d : {-1, 0, 1, 8, 9}) {
    Reminder r;
    r.id = std::to_string(d);
    r.title = "R" + r.id;
    r.date = ahead(d);
    reminders.push_back(r);
  }
  // Due today, and left out solely because it is completed.
  Reminder done;
  done.id = "done";
  done.date = ahead(0);
  done.isCompleted = true;
  reminders.push_back(done);
  s.reminders = listOf(reminders);

  std::vector<Subscription> subs;
  // 0 and 32 are the ones outside: a subscription billed today is no longer announced, unlike a
  // reminder due today.
  for (int d : {0, 1, 31, 32}) {
    Subscription x;
    x.id = std::to_string(d);
    x.name = "S";
    x.nextBillingDate = ahead(d);
    subs.push_back(x);
  }
  s.subscriptions = listOf(subs);

  std::vector<InsurancePolicy> policies;
  for (int d : {-7, -6, 31, 32}) {
    InsurancePolicy p;
    p.id = std::to_string(d);
    p.renewalDate = ahead(d);
    policies.push_back(p);
  }
  // Three days ahead would be in range; the status alone keeps it out.
  InsurancePolicy lapsed;
  lapsed.id = "lapsed";
  lapsed.renewalDate = ahead(3);
  lapsed.status = "lapsed";
  policies.push_back(lapsed);
  s.insurance = listOf(policies);

  std::vector<Investment> deposits;
  for (int d : {0, 1, 61, 62}) {
    Investment i;
    i.id = std::to_string(d);
    i.type = "rd";
    i.maturityDate = ahead(d);
    deposits.push_back(i);
  }
  // Its date is in range, but a mutual fund is not among the deposits that alert on maturity.
  Investment fund;
  fund.id = "fund";
  fund.type = "mutual_fund";
  fund.maturityDate = ahead(5);
  deposits.push_back(fund);
  s.investments = listOf(deposits);

  // The first date, seven days back, is one day too old. The PUC at six days back and the service
  // at 31 days ahead are the last ones inside.
  s.vehicles =
      Collection<Vehicle>{testing::vehicleOf("car", "Swift", "", ahead(-7), ahead(-6), ahead(31))};

  // These carry a day of the month, not a date. The window runs from the local day to seven days
  // later: 10 to 17 on the 10th, 11 to 18 on the 11th.
  std::vector<RecurringExpense> recurring;
  for (int day : {9, 10, 11, 17, 18, 19}) {
    RecurringExpense r;
    r.id = std::to_string(day);
    r.title = "E";
    r.dayOfMonth = day;
    recurring.push_back(r);
  }
  s.recurringExpenses = listOf(recurring);
  return s;
}

TEST(Alerts, EachSourceAtTheBoundsOfItsRangeInThreeZones) {
  struct Case {
    const char* zone;
    std::set<std::string> recurring; // the local day moves the recurring window
  };
  const Case cases[] = {
      {"UTC", {"rec-10", "rec-11", "rec-17"}},
      {"America/Los_Angeles", {"rec-10", "rec-11", "rec-17"}},
      {"Asia/Kolkata", {"rec-11", "rec-17", "rec-18"}},
  };
  // Expected in all three zones alike, since these sources go by the UTC day. An alert's id is a
  // prefix plus the record's id, so "ins--6" is the policy named "-6".
  const std::set<std::string> common = {
      "rem-0",       "rem-1",          "rem-8", // today (−1) … eight days ahead (7)
      "sub-1",       "sub-31",                  // tomorrow (0) … 31 days ahead (30)
      "ins--6",      "ins-31",                  // six days back (−7) … 31 days ahead (30)
      "fd-1",        "fd-61",                   // tomorrow (0) … 61 days ahead (60)
      "veh-car-PUC", "veh-car-Service"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Has to stay in scope while `alertItems` runs, which works out the local day.
    const ScopedTimeZone zone(c.zone);
    std::set<std::string> ids;
    for (const AlertItem& item : alertItems(boundsState(), at(kEvening)))
      ids.insert(item.id);
    std::set<std::string> expected = common;
    expected.insert(c.recurring.begin(), c.recurring.end());
    EXPECT_EQ(ids, expected);
  }
}

TEST(Alerts, UrgencyTextsAndOrder) {
  const ScopedTimeZone zone("UTC");
  AppState s = boundsState();
  // Three doses that differ in one field each from the pending one; the taken one must be missing
  // from today's list below.
  MedicationLog pending;
  pending.id = "dose";
  pending.date = "2026-03-10";
  pending.scheduledTime = "08:00";
  MedicationLog yesterday = pending;
  yesterday.id = "old";
  yesterday.date = "2026-03-09";
  MedicationLog taken = pending;
  taken.id = "taken";
  taken.status = "taken";
  s.medicationLogs = listOf<MedicationLog>({pending, yesterday, taken});
  const std::vector<AlertItem> items = alertItems(s, at(kEvening));
  // For an unknown id it records a failure and returns a blank static item, so the reference stays
  // valid and the remaining checks still run.
  auto find = [&](const std::string& id) -> const AlertItem& {
    for (const AlertItem& i : items)
      if (i.id == id)
        return i;
    ADD_FAILURE() << "no " << id;
    static const AlertItem none;
    return none;
  };
  EXPECT_EQ(find("rem-0").urgency, 3);
  EXPECT_EQ(find("rem-0").sub, "—");
  EXPECT_EQ(find("rem-1").urgency, 2);
  EXPECT_EQ(find("rem-8").urgency, 1);
  EXPECT_EQ(find("med-dose").urgency, 3);
  EXPECT_EQ(find("med-dose").sub, "08:00");
  EXPECT_EQ(find("veh-car-PUC").title, "Swift · PUC");
  // Six days back as well, yet urgency 3, where the policy of the same date has 2.
  EXPECT_EQ(find("veh-car-PUC").sub, "expired");
  EXPECT_EQ(find("veh-car-PUC").urgency, 3);
  EXPECT_EQ(find("veh-car-Service").sub, "in 30d");
  EXPECT_EQ(find("veh-car-Service").urgency, 1);
  EXPECT_EQ(find("sub-1").urgency, 2);
  EXPECT_EQ(find("sub-31").urgency, 1);
  // The policies here have no name, so the title is just the part added after it, leading space
  // included.
  EXPECT_EQ(find("ins--6").title, " renews");
  EXPECT_EQ(find("ins--6").urgency, 2);
  EXPECT_EQ(find("fd-1").title, " matures");
  EXPECT_EQ(find("fd-1").target, "fixed-deposit");
  EXPECT_EQ(find("rec-10").date, "2026-03-10");
  EXPECT_EQ(find("rec-10").target, "money");

  // By date key; on one date, reminders before doses before recurring expenses.
  std::vector<std::string> today;
  // Today's items keep the order in which `alertItems` returned them, which is what the comparison
  // checks for equal dates.
  for (const AlertItem& i : items)
    if (i.date == "2026-03-10")
      today.push_back(i.id);
  EXPECT_EQ(today, (std::vector<std::string>{"rem-0", "med-dose", "rec-10"}));
  for (std::size_t i = 1; i < items.size(); ++i)
    EXPECT_LE(items[i - 1].date, items[i].date);
  const auto groups = groupByDate(items);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups[0].date, "2026-03-04");
  EXPECT_EQ(groups[0].items.size(), 2u); // the policy and the PUC, six days back
}

TEST(Alerts, RecurringDaysStayInThisMonth) {
  // On 28 April (30 days), day 31 keeps an impossible key of this month; day 2 never shows.
  const ScopedTimeZone zone("UTC");
  AppState s;
  RecurringExpense late;
  late.id = "31";
  late.dayOfMonth = 31;
  RecurringExpense early;
  early.id = "2";
  early.dayOfMonth = 2;
  RecurringExpense none;
  // Has no day of the month set, and so gives no alert.
  none.id = "none";
  s.recurringExpenses = listOf<RecurringExpense>({late, early, none});
  const auto items = alertItems(s, at("2026-04-28T10:00:00Z"));
  // The 2nd of May would be four days away, but days are not carried into the next month. The 31st
  // passes because 31 lies within 28 to 35, without a check that April has such a day.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].date, "2026-04-31");
  // No distance can be worked out for a date that does not exist, so the heading falls back to the
  // bare key instead of "IN 3 DAYS".
  EXPECT_EQ(alertHeading(items[0].date, "2026-04-28").text, "2026-04-31");
}

// Headings use the plain calendar distance, so the 12th is "IN 2 DAYS". Past seven days the bare
// date is shown.
TEST(Alerts, HeadingsByDaysFromToday) {
  struct Case {
    const char* date;
    const char* text;
    HeadingTone tone;
  };
  const Case cases[] = {
      {"2026-03-10", "TODAY", HeadingTone::Today},
      {"2026-03-09", "OVERDUE · 2026-03-09", HeadingTone::Overdue},
      {"2026-03-11", "TOMORROW", HeadingTone::Plain},
      {"2026-03-12", "IN 2 DAYS · 2026-03-12", HeadingTone::Plain},
      {"2026-03-17", "IN 7 DAYS · 2026-03-17", HeadingTone::Plain},
      {"2026-03-18", "2026-03-18", HeadingTone::Plain},
  };
  for (const Case& c : cases) {
    const AlertHeading h = alertHeading(c.date, "2026-03-10");
    EXPECT_EQ(h.text, c.text);
    EXPECT_EQ(h.tone, c.tone) << c.date;
  }
}

TEST(Vault, ItemsBySectionWithTheirTexts) {
  AppState s;
  InsurancePolicy dated;
  dated.id = "p1";
  dated.name = "Health cover";
  dated.provider = "Star";
  dated.policyNumber = "H-9";
  dated.renewalDate = "2026-05-01";
  InsurancePolicy undated = dated;
  undated.id = "p2";
  undated.renewalDate = "";
  // Dropped for its status, as "d3" is for having no expiry. An undated policy is kept where an
  // undated document is not, so 5 items remain: two policies, two documents and the vehicle's PUC.
  InsurancePolicy lapsed = dated;
  lapsed.id = "p3";
  lapsed.status = "lapsed";
  s.insurance = listOf<InsurancePolicy>({dated, undated, lapsed});
  s.vehicles = Collection<Vehicle>{testing::vehicleOf("v", "Swift", "TN 01", "", "2026-03-11")};
  s.vehicleDocuments =
      Collection<VehicleDocument>{testing::vehicleDocumentOf("d1", "v", "RC", "2026-03-10"),
                                  testing::vehicleDocumentOf("d2", "gone", "Old", "2026-04-09"),
                                  testing::vehicleDocumentOf("d3", "v", "No expiry")};
  const std::vector<VaultItem> items = vaultItems(s);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].id, "ins-p2"); // no date sorts first, and counts
  EXPECT_EQ(items[1].title, "RC");
  EXPECT_EQ(items[1].sub, "Swift");
  EXPECT_EQ(items[2].title, "Swift PUC");
  EXPECT_EQ(items[2].sub, "TN 01");
  // Its vehicle "gone" is not in the state, so a general text takes the place of the vehicle's
  // name.
  EXPECT_EQ(items[3].sub, "Vehicle doc");
  EXPECT_EQ(items[4].sub, "Star · H-9");

  // The sections hold 1, 2 and 1 items, four of the five: the undated policy is in none of them.
  const VaultSections sections = vaultSections(items, at("2026-03-10T09:30:00Z"));
  ASSERT_EQ(sections.expired.size(), 1u);
  EXPECT_EQ(sections.expired[0]->title, "RC");
  // The last day itself counts as −1, so a document that runs out today is already in the expired
  // section.
  EXPECT_EQ(expiryText(*alertDaysUntil("2026-03-10", at("2026-03-10T09:30:00Z"))),
            "expired 1d ago");
  ASSERT_EQ(sections.soon.size(), 2u); // tomorrow (0) and 30 days ahead (29)
  EXPECT_EQ(expiryText(*alertDaysUntil("2026-03-11", at("2026-03-10T09:30:00Z"))), "in 0d");
  ASSERT_EQ(sections.later.size(), 1u);
  EXPECT_EQ(sections.later[0]->id, "ins-p1");
}

} // namespace
} // namespace tavelo
