/*
 * Builds small application states by hand and checks the list that attentionItems derives from
 * them for a given instant: doses, reminders, habits, loan instalments, vehicle dates and
 * documents. The instant is passed in as UTC milliseconds while the time zone is set per test,
 * because some rules go by the UTC date and others by local time. Many cases therefore run at the
 * same local hour in three zones. Exact labels, urgencies and order are compared, so a change of
 * wording or sorting shows up here.
 */
#include "store/attention.h"
#include "support/store_fixture.h"
#include "support/vehicle_fixtures.h"

#include <chrono>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using namespace std::chrono;
using testing::ScopedTimeZone;

// Without a time the result is midnight UTC of that day. Local hours have to be converted by the
// caller.
dates::Millis utc(year_month_day day, minutes time = {}) {
  return duration_cast<milliseconds>((sys_days(day) + time).time_since_epoch()).count();
}

MedicationLog dose(const char* date, const char* time, const char* status = "pending") {
  MedicationLog l;
  // Joining date, time and status gives doses that differ in any of them different ids.
  l.id = std::string(date) + time + status;
  l.date = date;
  l.scheduledTime = time;
  l.status = status;
  return l;
}

// A time of nullopt stands for a reminder set for the day as a whole.
Reminder reminder(const char* date, std::optional<std::string> time, bool done = false) {
  Reminder r;
  r.date = date;
  r.time = std::move(time);
  r.isCompleted = done;
  return r;
}

Habit habit(std::vector<std::string> done) {
  Habit h;
  h.completedDates = std::move(done);
  return h;
}

// The defaults describe a loan that is listed whenever its day is near, so a test need only pass
// what it varies.
Loan loan(const char* id, double emiDay, double emi = 12500, const char* status = "active") {
  Loan l;
  l.id = id;
  l.name = std::string("Loan ") + id;
  l.emiDay = emiDay;
  l.emi = emi;
  l.status = status;
  return l;
}

// An empty date leaves that item out of the list, which lets a test give a vehicle insurance
// alone.
Vehicle vehicle(const char* id, const char* name, const char* reg, const char* insurance,
                const char* puc = "", const char* service = "") {
  return testing::vehicleOf(id, name, reg, insurance, puc, service);
}

VehicleDocument document(const char* id, const char* vehicleId, const char* title,
                         const char* expiry) {
  return testing::vehicleDocumentOf(id, vehicleId, title, expiry);
}

// Keeps the order of the items, so comparing labels checks the sorting as well.
std::vector<std::string> labels(const std::vector<AttentionItem>& items) {
  std::vector<std::string> out;
  for (const AttentionItem& i : items)
    out.push_back(i.label);
  return out;
}

// Noon of 10 March 2026 (today's UTC key "2026-03-10") in each zone; New York is on summer time
// from 8 March.
struct Noon {
  const char* zone;
  dates::Millis now;
};
// Noon in Kolkata is 12:00 less 5:30, thus 06:30 UTC; noon in New York on summer time is 12:00
// plus 4:00, thus 16:00 UTC. All three instants fall on the same UTC date.
const Noon kNoons[] = {
    {"UTC", utc(2026y / 3 / 10, 12h)},
    {"Asia/Kolkata", utc(2026y / 3 / 10, 6h + 30min)},
    {"America/New_York", utc(2026y / 3 / 10, 16h)},
};

TEST(AttentionItems, OverdueDosesAreTodaysPendingOnesWhoseLocalTimeHasCome) {
  AppState s;
  // Only the pending doses of 10:00 and 12:00 count at noon. The others each fail one condition: a
  // minute too early, already taken, yesterday's, an hour of 25, or tomorrow's.
  s.medicationLogs = Collection<MedicationLog>{
      dose("2026-03-10", "10:00"), dose("2026-03-10", "12:00"), // due this very minute
      dose("2026-03-10", "12:01"), dose("2026-03-10", "09:00", "taken"),
      dose("2026-03-09", "23:00"), dose("2026-03-10", "25:00"),
      dose("2026-03-11", "08:00")};
  for (const Noon& n : kNoons) {
    ScopedTimeZone zone(n.zone);
    const auto items = attentionItems(s, n.now);
    ASSERT_EQ(items.size(), 1u) << n.zone;
    EXPECT_EQ(items[0], (AttentionItem{"overdue-meds", "💊", "2 overdue medications", "critical",
                                       "medications"}))
        << n.zone;
  }

  ScopedTimeZone zone("America/New_York");
  // 21:00 on the 10th in New York is already the 11th in UTC: the 11th's doses are not yet due
  // and the 10th's are no longer today's.
  EXPECT_TRUE(attentionItems(s, utc(2026y / 3 / 11, 1h)).empty());
  // This instant is 08:00 on the 11th in New York, so the dose of 08:00 has just come due. The
  // single item also checks the singular label.
  EXPECT_EQ(labels(attentionItems(s, utc(2026y / 3 / 11, 12h))),
            std::vector<std::string>{"1 overdue medication"});
}

TEST(AttentionItems, RemindersDueTodayAndHabitsNotTickedToday) {
  AppState s;
  // Three reminders count, because the date alone decides: 08:00 has passed, 23:00 is still ahead
  // and one has no time. The completed one and those of the days before and after are left out.
  s.reminders = Collection<Reminder>{
      reminder("2026-03-10", "08:00"),      reminder("2026-03-10", std::nullopt),
      reminder("2026-03-10", "23:00"),      reminder("2026-03-10", std::nullopt, true),
      reminder("2026-03-09", std::nullopt), reminder("2026-03-11", std::nullopt)};
  s.habits =
      Collection<Habit>{habit({"2026-03-09", "2026-03-10"}), habit({"2026-03-09"}), habit({})};
  for (const Noon& n : kNoons) {
    ScopedTimeZone zone(n.zone);
    const auto items = attentionItems(s, n.now);
    ASSERT_EQ(items.size(), 2u) << n.zone;
    EXPECT_EQ(items[0], (AttentionItem{"today-reminders", "🔔", "3 reminders due today", "warning",
                                       "reminders"}));
    EXPECT_EQ(items[1],
              (AttentionItem{"unchecked-habits", "✅", "2 habits to check in", "info", "habits"}));
  }

  // The tick "2026-03-10T00:00" does not count as today's, since a completed date must equal the
  // plain day key. One reminder and one habit also check the singular labels.
  s.reminders = Collection<Reminder>{reminder("2026-03-10", std::nullopt)};
  s.habits = Collection<Habit>{habit({"2026-03-10"}), habit({"2026-03-10T00:00"})};
  EXPECT_EQ(labels(attentionItems(s, kNoons[0].now)),
            (std::vector<std::string>{"1 reminder due today", "1 habit to check in"}));
}

TEST(AttentionItems, InstalmentDaysWrapAtThirtyOneOnTheLocalDayOfTheMonth) {
  struct Case {
    const char* what;
    double emiDay;
    year_month_day localDay; // shown at 10:00 local
    const char* label;       // "" when the loan is not listed
    const char* urgency;
  };
  // The distance is the instalment day less today's day of the month, with 31 added when negative,
  // whatever the length of the month. Distances of 0 to 3 are listed. On the 30th, day 2 gives -28
  // + 31 = 3, and day 0 on the 28th gives 3 as well; day 14 on the 15th gives 30 and is left out.
  const Case cases[] = {
      {"due today", 15, 2026y / 3 / 15, "EMI: Loan a — ₹12,500 TODAY", "critical"},
      {"tomorrow", 16, 2026y / 3 / 15, "EMI: Loan a — ₹12,500 in 1d", "warning"},
      {"three days on", 18, 2026y / 3 / 15, "EMI: Loan a — ₹12,500 in 3d", "warning"},
      {"four days on", 19, 2026y / 3 / 15, "", ""},
      {"yesterday", 14, 2026y / 3 / 15, "", ""},
      {"the 2nd seen on the 30th of April counts 3 days", 2, 2026y / 4 / 30,
       "EMI: Loan a — ₹12,500 in 3d", "warning"},
      {"the 1st seen on the 31st", 1, 2026y / 3 / 31, "EMI: Loan a — ₹12,500 in 1d", "warning"},
      {"the 31st seen on the 1st", 31, 2026y / 3 / 1, "", ""},
      {"a day past the month, as typed", 40, 2026y / 3 / 31, "", ""},
      {"day 0 seen on the 28th", 0, 2026y / 2 / 28, "EMI: Loan a — ₹12,500 in 3d", "warning"},
  };
  // The UTC times at which it is 10:00 in each zone, with New York taken on summer time.
  const std::pair<const char*, minutes> zones[] = {
      {"UTC", 10h}, {"Asia/Kolkata", 4h + 30min}, {"America/New_York", 14h}};
  for (const auto& [zoneName, utcTime] : zones) {
    ScopedTimeZone zone(zoneName);
    for (const Case& c : cases) {
      AppState s;
      s.loans = Collection<Loan>{loan("a", c.emiDay)};
      // New York is five hours behind UTC in winter, four in summer.
      minutes at = utcTime;
      // Applies to the cases of 28 February and 1 March, where 10:00 in New York is 15:00 UTC.
      if (std::string(zoneName) == "America/New_York" &&
          sys_days(c.localDay) < sys_days(2026y / 3 / 8))
        at += 1h;
      const auto items = attentionItems(s, utc(c.localDay, at));
      // An empty label starts with its terminator, so this tests for a case that expects no item.
      if (!*c.label) {
        EXPECT_TRUE(items.empty()) << zoneName << ": " << c.what;
        continue;
      }
      ASSERT_EQ(items.size(), 1u) << zoneName << ": " << c.what;
      EXPECT_EQ(items[0], (AttentionItem{"emi-a", "🏦", c.label, c.urgency, "finance"}))
          << zoneName << ": " << c.what;
    }
  }

  // The local day decides, not the UTC one: 01:30 on the 30th in Kolkata is the 29th in UTC.
  ScopedTimeZone zone("Asia/Kolkata");
  // The local day gives 2 - 30 + 31 = 3 and the loan is listed. Counting from the UTC day would
  // give 2 - 29 + 31 = 4, one too many, and an empty list.
  AppState s;
  s.loans = Collection<Loan>{loan("a", 2)};
  EXPECT_EQ(labels(attentionItems(s, utc(2026y / 4 / 29, 20h))),
            std::vector<std::string>{"EMI: Loan a — ₹12,500 in 3d"});
}

TEST(AttentionItems, OnlyActiveLoansWithAnInstalmentAreListedWithTheAmountGrouped) {
  ScopedTimeZone zone("UTC");
  AppState s;
  // The closed loan and the one with a zero instalment drop out. Amounts are grouped the Indian
  // way, three digits and then pairs, so 1234567.5 reads 12,34,567.5 and keeps its fraction.
  s.loans = Collection<Loan>{loan("closed", 15, 500, "closed"), loan("zero", 15, 0),
                             loan("big", 15, 1234567.5), loan("small", 16, 999)};
  EXPECT_EQ(labels(attentionItems(s, utc(2026y / 3 / 15, 10h))),
            (std::vector<std::string>{"EMI: Loan big — ₹12,34,567.5 TODAY",
                                      "EMI: Loan small — ₹999 in 1d"}));
}

TEST(AttentionItems, VehicleDatesWithinThirtyDaysCountedToLocalMidnight) {
  // Days are whole days from now to local midnight of the date, rounded down. From noon on the
  // 10th, the 11th is half a day off and gives 0, the 18th gives 7 and is the last critical one,
  // and 10 April gives 30, the last one listed. The 11th of April is 31 days off and falls out.
  struct Case {
    const char* date;
    const char* label; // "" when not listed
    const char* urgency;
  };
  // Seen at noon local on 10 March.
  const Case cases[] = {
      {"2026-03-10", "", ""}, // today: already −1 days
      {"2026-03-11", "Swift Insurance expires in 0d", "critical"},
      {"2026-03-18", "Swift Insurance expires in 7d", "critical"},
      {"2026-03-19", "Swift Insurance expires in 8d", "warning"},
      {"2026-04-10", "Swift Insurance expires in 30d", "warning"},
      {"2026-04-11", "", ""},
      {"2026-02-30", "", ""},
      {"soon", "", ""},
      {"", "", ""},
  };
  for (const Noon& n : kNoons) {
    ScopedTimeZone zone(n.zone);
    for (const Case& c : cases) {
      AppState s;
      s.vehicles = Collection<Vehicle>{vehicle("v1", "Swift", "KA01", c.date)};
      const auto items = attentionItems(s, n.now);
      // Covers dates out of range as well as text that names no real day, such as 30 February or
      // "soon"; both yield no item.
      if (!*c.label) {
        EXPECT_TRUE(items.empty()) << n.zone << " " << c.date;
        continue;
      }
      ASSERT_EQ(items.size(), 1u) << n.zone << " " << c.date;
      EXPECT_EQ(items[0], (AttentionItem{"veh-v1-Insurance", "🚗", c.label, c.urgency, "vehicle"}))
          << n.zone << " " << c.date;
    }
  }
}

TEST(AttentionItems, VehicleLabelsAndDocumentsNameTheirVehicle) {
  ScopedTimeZone zone("Asia/Kolkata");
  AppState s;
  // The three vehicles step through the fallback for the label: the name, then the registration
  // when the name is empty, then the word "Vehicle" when both are.
  s.vehicles = Collection<Vehicle>{
      vehicle("v1", "Swift", "KA01", "2026-03-20", "2026-03-12", "2026-03-15"),
      vehicle("v2", "", "KA02", "2026-03-20"), vehicle("v3", "", "", "2026-03-20")};
  // A document label does not fall back to the registration: d2 belongs to v2, which has KA02 but
  // no name, and still reads "Vehicle". A document whose vehicle no longer exists, d3, is listed
  // the same way. The expired d4 and the undated d5 are left out.
  s.vehicleDocuments = Collection<VehicleDocument>{
      document("d1", "v1", "RC copy", "2026-03-25"), document("d2", "v2", "Permit", "2026-03-13"),
      document("d3", "gone", "Tax", "2026-03-13"), document("d4", "v1", "Old", "2026-03-10"),
      document("d5", "v1", "Undated", "")};
  const auto items = attentionItems(s, kNoons[1].now);
  std::vector<std::string> ids;
  for (const AttentionItem& i : items)
    ids.push_back(i.id);
  // Critical items precede warnings, but within one urgency the days do not sort: the service due
  // in 4 days stands before the permit due in 2, as vehicles are gathered before documents.
  EXPECT_EQ(ids, (std::vector<std::string>{"veh-v1-PUC", "veh-v1-Service due", "doc-d2", "doc-d3",
                                           "veh-v1-Insurance", "veh-v2-Insurance",
                                           "veh-v3-Insurance", "doc-d1"}));
  EXPECT_EQ(labels(items),
            (std::vector<std::string>{
                "Swift PUC expires in 1d", "Swift Service due expires in 4d",
                "Vehicle — Permit expires in 2d", "Vehicle — Tax expires in 2d",
                "Swift Insurance expires in 9d", "KA02 Insurance expires in 9d",
                "Vehicle Insurance expires in 9d", "Swift — RC copy expires in 14d"}));
  EXPECT_EQ(items[2].emoji, "📎");
  EXPECT_EQ(items[2].target, "vehicle");
}

// Items are gathered as doses, reminders, habits, loans and vehicles, then ordered by urgency with
// ties left in place. The loan "now" thus overtakes "soon", given first, because it is due today
// and critical, while the habit, gathered third, ends up last as the only info item.
TEST(AttentionItems, MostUrgentFirstKeepingTheOrderOfGathering) {
  ScopedTimeZone zone("UTC");
  AppState s;
  s.medicationLogs = Collection<MedicationLog>{dose("2026-03-10", "08:00")};
  s.reminders = Collection<Reminder>{reminder("2026-03-10", std::nullopt)};
  s.habits = Collection<Habit>{habit({})};
  s.loans = Collection<Loan>{loan("soon", 12), loan("now", 10)};
  s.vehicles = Collection<Vehicle>{vehicle("v", "Car", "", "2026-03-12", "2026-04-01")};
  std::vector<std::pair<std::string, std::string>> order;
  for (const AttentionItem& i : attentionItems(s, utc(2026y / 3 / 10, 12h)))
    order.emplace_back(i.id, i.urgency);
  EXPECT_EQ(order,
            (std::vector<std::pair<std::string, std::string>>{{"overdue-meds", "critical"},
                                                              {"emi-now", "critical"},
                                                              {"veh-v-Insurance", "critical"},
                                                              {"today-reminders", "warning"},
                                                              {"emi-soon", "warning"},
                                                              {"veh-v-PUC", "warning"},
                                                              {"unchecked-habits", "info"}}));
  // A state without records gives an empty list.
  EXPECT_TRUE(attentionItems(AppState{}, utc(2026y / 3 / 10, 12h)).empty());
}

} // namespace
} // namespace tavelo
