#include "store/notification_candidates.h"
#include "support/store_fixture.h"

#include <chrono>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using namespace std::chrono;
using testing::ScopedTimeZone;

// A record read from its stored members, as the store reads it.
template <class T> T recordOf(json::Object members) {
  return codec::fromJson<T>(json::Value(std::move(members)));
}

// An instant as a UTC day and time of day; each use gives the local time of the test's zone beside.
dates::Millis utc(year_month_day day, seconds time = {}) {
  return duration_cast<milliseconds>((sys_days(day) + time).time_since_epoch()).count();
}

Reminder reminder(const char* id, const char* date, std::optional<std::string> time,
                  bool done = false) {
  Reminder r;
  r.id = id;
  r.title = std::string("Title ") + id;
  r.description = std::string("Notes ") + id;
  r.date = date;
  r.time = std::move(time);
  r.isCompleted = done;
  return r;
}

std::vector<std::string> keysOf(const std::vector<NotificationCandidate>& candidates) {
  std::vector<std::string> keys;
  for (const auto& c : candidates)
    keys.push_back(c.key);
  return keys;
}

// Runs checks and collects what was shown.
struct Checker {
  FiredSet fired;
  std::vector<NotificationCandidate> shown;
  void check(const AppState& s, dates::Millis now) {
    runNotificationCheck(s, now, fired,
                         [&](const NotificationCandidate& c) { shown.push_back(c); });
  }
};

TEST(NotificationCandidates, RemindersNeedADateAndAValidTimeAndMustBeOpen) {
  ScopedTimeZone zone("Asia/Kolkata");
  AppState s;
  s.reminders = Collection<Reminder>{
      reminder("a", "2026-03-09", "10:00"),       reminder("b", "2026-03-09", std::nullopt),
      reminder("c", "2026-03-09", "10:00", true), reminder("d", "2026-03-09", "25:00"),
      reminder("e", "2026-02-30", "10:00"),       reminder("f", "", "10:00"),
      reminder("g", "2026-03-11", "07:15")};
  const auto candidates = notificationCandidates(s, utc(2026y / 3 / 10, 6h + 30min)); // 12:00
  ASSERT_EQ(keysOf(candidates), (std::vector<std::string>{"rem-a", "rem-g"}));
  EXPECT_EQ(candidates[0].title, "🔔 Title a");
  EXPECT_EQ(candidates[0].body, "Notes a");
  EXPECT_EQ(candidates[0].due, utc(2026y / 3 / 9, 4h + 30min));  // 10:00
  EXPECT_EQ(candidates[1].due, utc(2026y / 3 / 11, 1h + 45min)); // 07:15
}

TEST(NotificationCandidates, YesterdaysReminderFiresOncePerRunAndAgainAfterARestart) {
  ScopedTimeZone zone("America/New_York");
  AppState s;
  s.reminders = Collection<Reminder>{reminder("a", "2026-03-09", "10:00"),
                                     reminder("later", "2026-03-10", "18:00")};
  // New York keeps summer time from 2026-03-08: UTC-4.
  Checker run;
  run.check(s, utc(2026y / 3 / 10, 13h));        // 09:00
  run.check(s, utc(2026y / 3 / 10, 13h + 1min)); // 09:01
  ASSERT_EQ(run.shown.size(), 1u);
  EXPECT_EQ(run.shown[0].key, "rem-a");

  run.check(s, utc(2026y / 3 / 10, 22h)); // 18:00
  ASSERT_EQ(run.shown.size(), 2u) << "due exactly now counts";
  EXPECT_EQ(run.shown[1].key, "rem-later");

  Checker restarted; // a new run of the application starts with nothing fired
  restarted.check(s, utc(2026y / 3 / 10, 22h + 5min)); // 18:05
  EXPECT_EQ(keysOf(restarted.shown), (std::vector<std::string>{"rem-a", "rem-later"}));
}

TEST(NotificationCandidates, TodaysPendingDosesOnceTheirTimeHasCome) {
  ScopedTimeZone zone("UTC");
  Medication med;
  med.id = "m1";
  med.name = "Metformin";
  med.dosage = "500mg";
  med.form = "tablet";
  auto log = [](const char* id, const char* medId, const char* date, const char* time,
                const char* status) {
    MedicationLog l;
    l.id = id;
    l.medicationId = medId;
    l.date = date;
    l.scheduledTime = time;
    l.status = status;
    return l;
  };
  AppState s;
  s.medications = Collection<Medication>{med};
  s.medicationLogs =
      Collection<MedicationLog>{log("morning", "m1", "2026-03-10", "08:00", "pending"),
                                log("taken", "m1", "2026-03-10", "07:00", "taken"),
                                log("orphan", "gone", "2026-03-10", "07:00", "pending"),
                                log("yesterday", "m1", "2026-03-09", "08:00", "pending"),
                                log("bad-time", "m1", "2026-03-10", "8am", "pending"),
                                log("evening", "m1", "2026-03-10", "20:00", "pending")};

  Checker run;
  run.check(s, utc(2026y / 3 / 10, 7h + 59min + 59s));
  EXPECT_TRUE(run.shown.empty());
  run.check(s, utc(2026y / 3 / 10, 8h + 40s));
  ASSERT_EQ(run.shown.size(), 1u);
  EXPECT_EQ(run.shown[0], (NotificationCandidate{"med-morning", utc(2026y / 3 / 10, 8h),
                                                 "💊 Metformin", "500mg tablet"}));

  // Taken before its time: never notified.
  AppState takenEarly = s;
  takenEarly.medicationLogs = s.medicationLogs.mapped([](const MedicationLog& l) {
    MedicationLog n = l;
    n.status = "taken";
    return n;
  });
  Checker other;
  other.check(takenEarly, utc(2026y / 3 / 10, 8h + 40s));
  EXPECT_TRUE(other.shown.empty());
}

// A dose log is dated by the UTC day it was made for and due at its local time. Checked every
// quarter of an hour over four days, each pending dose is shown once, as its time comes, in every
// zone; a run started a day later does not bring it up again.
TEST(NotificationCandidates, EachPendingDoseIsShownOnceAtItsLocalTimeInEveryZone) {
  struct Case {
    const char* zone;
    const char* date;
    const char* time;
    dates::Millis shownAt;
  };
  const Case cases[] = {
      // UTC-5 in December, UTC-4 in July: evening doses are due on the next UTC day.
      {"America/New_York", "2025-12-15", "08:00", utc(2025y / 12 / 15, 13h)},
      {"America/New_York", "2025-12-15", "18:45", utc(2025y / 12 / 15, 23h + 45min)},
      {"America/New_York", "2025-12-15", "20:00", utc(2025y / 12 / 16, 1h)},
      {"America/New_York", "2025-12-15", "23:45", utc(2025y / 12 / 16, 4h + 45min)},
      {"America/New_York", "2025-07-15", "20:00", utc(2025y / 7 / 16, 0h)},
      // UTC+5:30: a dose before 05:30 is due before its log's UTC day, and its log is made when
      // that day begins; it is shown then.
      {"Asia/Kolkata", "2025-12-15", "05:00", utc(2025y / 12 / 15, 0h)},
      {"Asia/Kolkata", "2025-12-15", "06:00", utc(2025y / 12 / 15, 0h + 30min)},
      {"Asia/Kolkata", "2025-12-15", "22:00", utc(2025y / 12 / 15, 16h + 30min)},
      {"UTC", "2025-12-15", "00:00", utc(2025y / 12 / 15, 0h)},
      {"UTC", "2025-12-15", "20:00", utc(2025y / 12 / 15, 20h)},
      {"UTC", "2025-12-15", "23:45", utc(2025y / 12 / 15, 23h + 45min)},
  };
  Medication med;
  med.id = "m1";
  med.name = "Metformin";
  med.dosage = "500mg";
  med.form = "tablet";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.date + " " + c.time);
    ScopedTimeZone zone(c.zone);
    MedicationLog log;
    log.id = "dose";
    log.medicationId = "m1";
    log.date = c.date;
    log.scheduledTime = c.time;
    log.status = "pending";
    AppState s;
    s.medications = Collection<Medication>{med};
    s.medicationLogs = Collection<MedicationLog>{log};

    Checker run;
    std::vector<dates::Millis> shownAt;
    const dates::Millis quarter = 15 * 60'000;
    for (dates::Millis now = c.shownAt - 2 * dates::kDayMs; now <= c.shownAt + 2 * dates::kDayMs;
         now += quarter) {
      const std::size_t before = run.shown.size();
      run.check(s, now);
      if (run.shown.size() > before)
        shownAt.push_back(now);
    }
    EXPECT_EQ(shownAt, std::vector<dates::Millis>{c.shownAt});
    EXPECT_EQ(keysOf(run.shown), std::vector<std::string>{"med-dose"});

    Checker nextDay;
    nextDay.check(s, c.shownAt + dates::kDayMs);
    EXPECT_TRUE(nextDay.shown.empty());
  }
}

// Each renewal notice is due at 09:00 local today and is a candidate while the whole days left,
// floor((expiry at 09:00 local - now) / day), are 30, 7 or 1. So "30 days left" comes up at 09:00
// on 2025-06-30 for an expiry on 2025-07-31: from just after 09:00 the span is under 31 days. Each
// row gives the span left at its time.
TEST(NotificationCandidates, RenewalsAtThirtySevenAndOneWholeDaysLeft) {
  ScopedTimeZone zone("Asia/Kolkata"); // UTC+5:30; the expiry is at 2025-07-31 03:30 UTC
  AppState s;
  s.vehicles = Collection<Vehicle>{
      recordOf<Vehicle>({{"id", "v1"}, {"name", "Swift"}, {"insuranceExpiry", "2025-07-31"}})};
  struct Case {
    const char* local; // the time of the row in Kolkata, and the span left until the expiry
    dates::Millis now;
    std::vector<std::string> candidates;
    dates::Millis due; // of the candidate
  };
  const dates::Millis none = 0;
  const Case cases[] = {
      {"06-30 08:59, 31 d 0 h 1 m", utc(2025y / 6 / 30, 3h + 29min), {}, none},
      {"06-30 09:00, 31 d", utc(2025y / 6 / 30, 3h + 30min), {}, none},
      {"06-30 09:00:01, 30 d 23 h 59 m 59 s",
       utc(2025y / 6 / 30, 3h + 30min + 1s),
       {"veh-ins-v1-30d"},
       utc(2025y / 6 / 30, 3h + 30min)},
      {"06-30 23:59, 30 d 9 h 1 m",
       utc(2025y / 6 / 30, 18h + 29min),
       {"veh-ins-v1-30d"},
       utc(2025y / 6 / 30, 3h + 30min)},
      {"07-01 08:59, 30 d 0 h 1 m, due later today",
       utc(2025y / 7 / 1, 3h + 29min),
       {"veh-ins-v1-30d"},
       utc(2025y / 7 / 1, 3h + 30min)},
      {"07-01 09:00, 30 d",
       utc(2025y / 7 / 1, 3h + 30min),
       {"veh-ins-v1-30d"},
       utc(2025y / 7 / 1, 3h + 30min)},
      {"07-01 09:01, 29 d 23 h 59 m", utc(2025y / 7 / 1, 3h + 31min), {}, none},
      {"07-08 09:01, 22 d 23 h 59 m", utc(2025y / 7 / 8, 3h + 31min), {}, none},
      {"07-23 09:01, 7 d 23 h 59 m",
       utc(2025y / 7 / 23, 3h + 31min),
       {"veh-ins-v1-7d"},
       utc(2025y / 7 / 23, 3h + 30min)},
      {"07-24 09:01, 6 d 23 h 59 m", utc(2025y / 7 / 24, 3h + 31min), {}, none},
      {"07-29 09:01, 1 d 23 h 59 m",
       utc(2025y / 7 / 29, 3h + 31min),
       {"veh-ins-v1-1d"},
       utc(2025y / 7 / 29, 3h + 30min)},
      {"07-30 09:00, 1 d",
       utc(2025y / 7 / 30, 3h + 30min),
       {"veh-ins-v1-1d"},
       utc(2025y / 7 / 30, 3h + 30min)},
      {"07-30 09:01, 0 d 23 h 59 m", utc(2025y / 7 / 30, 3h + 31min), {}, none},
      {"07-31 10:00, an hour past", utc(2025y / 7 / 31, 4h + 30min), {}, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    const auto candidates = notificationCandidates(s, c.now);
    EXPECT_EQ(keysOf(candidates), c.candidates);
    if (!candidates.empty()) {
      EXPECT_EQ(candidates[0].due, c.due);
      EXPECT_EQ(candidates[0].title, "🚗 Swift insurance");
    }
  }
  const auto seven = notificationCandidates(s, utc(2025y / 7 / 23, 4h + 30min)); // 10:00
  ASSERT_EQ(seven.size(), 1u);
  EXPECT_EQ(seven[0].body, "Expires on 2025-07-31 (7 days left)");
  const auto one = notificationCandidates(s, utc(2025y / 7 / 29, 4h + 30min));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].body, "Expires on 2025-07-31 (1 day left)");
}

TEST(NotificationCandidates, VehicleTitlesAndDocuments) {
  ScopedTimeZone zone("UTC");
  AppState s;
  s.vehicles = Collection<Vehicle>{
      recordOf<Vehicle>({{"id", "named"},
                         {"name", "Activa"},
                         {"regNumber", "KA01"},
                         {"pucExpiry", "2026-04-09"},
                         {"serviceDueDate", "2026-04-09"}}),
      recordOf<Vehicle>({{"id", "plate"},
                         {"name", ""},
                         {"regNumber", "MH12"},
                         {"insuranceExpiry", "2026-04-09"}}),
      recordOf<Vehicle>({{"id", "bare"}, {"insuranceExpiry", "2026-04-09"}}),
      recordOf<Vehicle>({{"id", "bad"}, {"name", "Old"}, {"insuranceExpiry", "someday"}})};
  s.vehicleDocuments = Collection<VehicleDocument>{
      recordOf<VehicleDocument>({{"id", "d1"},
                                 {"vehicleId", "plate"},
                                 {"title", "RC Book"},
                                 {"expiryDate", "2026-04-09"}}),
      recordOf<VehicleDocument>({{"id", "d2"},
                                 {"vehicleId", "missing"},
                                 {"title", "Permit"},
                                 {"expiryDate", "2026-04-09"}}),
      recordOf<VehicleDocument>({{"id", "d3"},
                                 {"vehicleId", "named"},
                                 {"title", "Pollution"},
                                 {"expiryDate", "2026-04-09"}}),
      recordOf<VehicleDocument>({{"id", "d4"}, {"vehicleId", "named"}, {"title", "No expiry"}})};
  // 2026-04-09 09:00 is 30 days and an hour away.
  const auto candidates = notificationCandidates(s, utc(2026y / 3 / 10, 8h));
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& c : candidates)
    got.emplace_back(c.key, c.title);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"veh-puc-named-30d", "🌿 Activa PUC"},     {"veh-svc-named-30d", "🔧 Activa service"},
      {"veh-ins-plate-30d", "🚗 MH12 insurance"}, {"veh-ins-bare-30d", "🚗 Vehicle insurance"},
      {"veh-doc-d1-30d", "📎 Vehicle — RC Book"}, {"veh-doc-d2-30d", "📎 Vehicle — Permit"},
      {"veh-doc-d3-30d", "📎 Activa — Pollution"}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(candidates[1].body, "Due on 2026-04-09 (30 days left)");
  EXPECT_EQ(candidates[4].body, "Document expires on 2026-04-09 (30 days left)");
}

TEST(NotificationCandidates, EmptyStoreHasNone) {
  EXPECT_TRUE(notificationCandidates(AppState{}, testing::kTuesdayMorning).empty());
}

} // namespace
} // namespace tavelo
