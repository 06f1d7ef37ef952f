/*
 * Feeds small hand-built collections to the functions behind the health overview and checks what
 * they derive: dose tallies, latest and same-day logs, a week's sleep average, active medications
 * and upcoming vaccines. No store or clock takes part: the day arrives as a date text or as
 * milliseconds from utc(), so the results do not depend on when the tests run. List order is part
 * of the input, because it settles ties between equal dates.
 */
#include "health/health_overview.h"

#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using namespace std::chrono;

// sys_days reads the calendar day as UTC, so no local time zone enters the result. Without a time
// it is midnight, which the exact seven-day case below depends on.
dates::Millis utc(year_month_day day, minutes time = {}) {
  return duration_cast<milliseconds>((sys_days(day) + time).time_since_epoch()).count();
}

SleepLog night(const char* id, const char* date, double hours) {
  SleepLog l;
  l.id = id;
  l.date = date;
  l.durationHours = hours;
  return l;
}

BodyLog weighing(const char* id, const char* date, std::optional<double> weight) {
  BodyLog l;
  l.id = id;
  l.date = date;
  l.weight = weight;
  return l;
}

TEST(HealthOverview, TodaysDosesByStatus) {
  // pending keeps the status a new log starts with, and the tally has to count that as pending.
  MedicationLog taken, pending, old;
  taken.date = pending.date = "2026-03-10";
  taken.status = "taken";
  old.date = "2026-03-09";
  const Collection<MedicationLog> logs{taken, taken, pending, old};
  const DoseTally t = doseTally(logs, "2026-03-10");
  EXPECT_EQ(t.taken, 2u);
  EXPECT_EQ(t.all, 3u);
  EXPECT_EQ(t.pending, 1u);
  const DoseTally none = doseTally(logs, "2026-03-11");
  EXPECT_EQ(none.all, 0u);
  EXPECT_EQ(doseCount(1), "1 dose");
  EXPECT_EQ(doseCount(2), "2 doses");
}

TEST(HealthOverview, LatestIsTheGreatestDateThenTheMostRecentlyAdded) {
  // New logs are put first: of two of one date, the earlier in the list was added later.
  const Collection<SleepLog> nights{night("a", "2026-03-08", 7), night("b", "2026-03-09", 6),
                                    night("c", "2026-03-09", 8), night("d", "2026-03-01", 9)};
  EXPECT_EQ(latestSleepLog(nights)->id, "b");
  EXPECT_EQ(todaySleepLog(nights, "2026-03-09")->id, "b");
  // A day without a log gives null; the latest earlier night is not used in its place.
  EXPECT_EQ(todaySleepLog(nights, "2026-03-10"), nullptr);
  EXPECT_EQ(latestSleepLog(Collection<SleepLog>{}), nullptr);

  // A body-fat-only log dated last is still the latest: the page shows its date and no weight.
  const Collection<BodyLog> body{weighing("w", "2026-03-08", 70), weighing("f", "2026-03-09", {})};
  EXPECT_EQ(latestBodyLog(body)->id, "f");
}

TEST(HealthOverview, WeekSleepAverageTakesTodayAndTheSixDaysBefore) {
  // The window has no upper limit: the future night counts too, while the unreadable date is
  // skipped. At 09:30 that gives (9 + 8 + 7) / 3 = 8.0; at midnight the 3rd joins in and 25 / 4 =
  // 6.25 becomes 6.3.
  const Collection<SleepLog> nights{night("future", "2026-03-12", 9),
                                    night("today", "2026-03-10", 8), night("edge", "2026-03-04", 7),
                                    night("out", "2026-03-03", 1), night("bad", "someday", 1)};
  // 09:30 on the 10th: the 4th's UTC midnight is less than seven days back, the 3rd's more.
  EXPECT_EQ(weekSleepAverage(nights, utc(2026y / 3 / 10, 9h + 30min)), 8.0);
  // At midnight exactly the 3rd is seven days back to the millisecond, and counts.
  EXPECT_EQ(weekSleepAverage(nights, utc(2026y / 3 / 10)), 6.3);
  const Collection<SleepLog> halves{night("a", "2026-03-10", 7.25), night("b", "2026-03-10", 7.2)};
  EXPECT_EQ(weekSleepAverage(halves, utc(2026y / 3 / 10, 9h)), 7.2) << "7.225 to one decimal";
  // With no night in the window there is no average at all, rather than zero.
  EXPECT_EQ(
      weekSleepAverage(Collection<SleepLog>{night("old", "2026-01-01", 8)}, utc(2026y / 3 / 10)),
      std::nullopt);
}

TEST(HealthOverview, ActiveMedicationsInCollectionOrder) {
  std::vector<Medication> list;
  for (int i = 0; i < 12; ++i) {
    Medication m;
    m.id = std::to_string(i);
    m.isActive = i != 1;
    list.push_back(m);
  }
  // Prepending from the back of the list leaves "0" in front, so the collection runs from 0 to 11.
  Collection<Medication> meds;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    meds = meds.prepended(*it);
  // The limit counts active entries only: "1" is skipped and "5" fills the fifth place.
  const auto five = activeMedications(meds, 5);
  std::vector<std::string> ids;
  for (const Medication* m : five)
    ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"0", "2", "3", "4", "5"}));
  EXPECT_EQ(activeMedications(meds, 10).size(), 10u);
  EXPECT_EQ(activeMedicationCount(meds), 11u);
}

TEST(HealthOverview, UpcomingVaccinesFromTodayByDate) {
  auto vaccine = [](const char* name, const char* date, const char* status = "upcoming") {
    BabyVaccine v;
    v.name = name;
    v.scheduledDate = date;
    v.status = status;
    return v;
  };
  const std::array<std::array<const char*, 3>, 9> table{{{"later", "2026-05-01", "upcoming"},
                                                         {"yesterday", "2026-03-09", "upcoming"},
                                                         {"today", "2026-03-10", "upcoming"},
                                                         {"given", "2026-03-12", "given"},
                                                         {"undated", "", "upcoming"},
                                                         {"soon", "2026-03-11", "upcoming"},
                                                         {"soon too", "2026-03-11", "upcoming"},
                                                         {"far", "2026-12-01", "upcoming"},
                                                         {"farther", "2027-01-01", "upcoming"}}};
  Collection<BabyVaccine> vaccines;
  for (const auto& [name, date, status] : table)
    vaccines = vaccines.appended(vaccine(name, date, status));
  std::vector<std::string> names;
  // At 18:00 today's vaccine is still listed, so the day decides and not the hour. The given and
  // undated entries drop out, equal dates keep their collection order, and the list ends at five:
  // "farther" would be the sixth.
  for (const BabyVaccine* v : upcomingVaccines(vaccines, utc(2026y / 3 / 10, 18h)))
    names.push_back(v->name);
  EXPECT_EQ(names, (std::vector<std::string>{"today", "soon", "soon too", "later", "far"}));
}

} // namespace
} // namespace tavelo
