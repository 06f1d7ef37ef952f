#include "store/notification_candidates.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;

// Local time of a date key and "HH:MM[:SS]" in the zone set by the test.
dates::Millis at(const char* date, const char* hhmm, int seconds = 0) {
  return *dates::localDateTime(date, hhmm) + seconds * 1000;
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
  const auto candidates = notificationCandidates(s, at("2026-03-10", "12:00"));
  ASSERT_EQ(keysOf(candidates), (std::vector<std::string>{"rem-a", "rem-g"}));
  EXPECT_EQ(candidates[0].title, "🔔 Title a");
  EXPECT_EQ(candidates[0].body, "Notes a");
  EXPECT_EQ(candidates[0].due, at("2026-03-09", "10:00"));
  EXPECT_EQ(candidates[1].due, at("2026-03-11", "07:15"));
}

TEST(NotificationCandidates, YesterdaysReminderFiresOncePerRunAndAgainAfterARestart) {
  ScopedTimeZone zone("America/New_York");
  AppState s;
  s.reminders = Collection<Reminder>{reminder("a", "2026-03-09", "10:00"),
                                     reminder("later", "2026-03-10", "18:00")};
  Checker run;
  run.check(s, at("2026-03-10", "09:00"));
  run.check(s, at("2026-03-10", "09:01"));
  ASSERT_EQ(run.shown.size(), 1u);
  EXPECT_EQ(run.shown[0].key, "rem-a");

  run.check(s, at("2026-03-10", "18:00"));
  ASSERT_EQ(run.shown.size(), 2u) << "due exactly now counts";
  EXPECT_EQ(run.shown[1].key, "rem-later");

  Checker restarted; // a new run of the application starts with nothing fired
  restarted.check(s, at("2026-03-10", "18:05"));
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
  run.check(s, at("2026-03-10", "07:59", 59));
  EXPECT_TRUE(run.shown.empty());
  run.check(s, at("2026-03-10", "08:00", 40));
  ASSERT_EQ(run.shown.size(), 1u);
  EXPECT_EQ(run.shown[0], (NotificationCandidate{"med-morning", at("2026-03-10", "08:00"),
                                                 "💊 Metformin", "500mg tablet"}));

  // Taken before its time: never notified.
  AppState takenEarly = s;
  takenEarly.medicationLogs = s.medicationLogs.mapped([](const MedicationLog& l) {
    MedicationLog n = l;
    n.status = "taken";
    return n;
  });
  Checker other;
  other.check(takenEarly, at("2026-03-10", "08:00", 40));
  EXPECT_TRUE(other.shown.empty());
}

// The insurance of one vehicle expires on 2025-07-31; notices 30, 7 and 1 days ahead, each due at
// 09:00 local on its day, and only on that day.
TEST(NotificationCandidates, RenewalsAtThirtySevenAndOneDays) {
  ScopedTimeZone zone("Asia/Kolkata");
  AppState s;
  s.vehicles = Collection<JsonRecord>{
      json::Object{{"id", "v1"}, {"name", "Swift"}, {"insuranceExpiry", "2025-07-31"}}};
  struct Case {
    const char* date;
    const char* time;
    std::vector<std::string> candidates;
    bool due;
  };
  const Case cases[] = {
      {"2025-06-30", "08:59", {}, false},
      {"2025-06-30", "09:01", {"veh-ins-v1-30d"}, true},
      {"2025-06-30", "23:59", {"veh-ins-v1-30d"}, true},
      {"2025-07-01", "08:59", {"veh-ins-v1-30d"}, false},
      {"2025-07-01", "09:01", {}, false},
      {"2025-07-23", "09:01", {"veh-ins-v1-7d"}, true},
      {"2025-07-29", "09:01", {"veh-ins-v1-1d"}, true},
      {"2025-07-30", "09:01", {}, false},
  };
  for (const Case& c : cases) {
    const dates::Millis now = at(c.date, c.time);
    const auto candidates = notificationCandidates(s, now);
    EXPECT_EQ(keysOf(candidates), c.candidates) << c.date << " " << c.time;
    if (!candidates.empty()) {
      EXPECT_EQ(candidates[0].due, at(c.date, "09:00")) << c.date;
      EXPECT_EQ(candidates[0].due <= now, c.due) << c.date << " " << c.time;
      EXPECT_EQ(candidates[0].title, "🚗 Swift insurance");
    }
  }
  const auto seven = notificationCandidates(s, at("2025-07-23", "10:00"));
  ASSERT_EQ(seven.size(), 1u);
  EXPECT_EQ(seven[0].body, "Expires on 2025-07-31 (7 days left)");
  const auto one = notificationCandidates(s, at("2025-07-29", "10:00"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].body, "Expires on 2025-07-31 (1 day left)");
}

TEST(NotificationCandidates, VehicleTitlesAndDocuments) {
  ScopedTimeZone zone("UTC");
  AppState s;
  s.vehicles = Collection<JsonRecord>{
      json::Object{{"id", "named"},
                   {"name", "Activa"},
                   {"regNumber", "KA01"},
                   {"pucExpiry", "2026-04-09"},
                   {"serviceDueDate", "2026-04-09"}},
      json::Object{
          {"id", "plate"}, {"name", ""}, {"regNumber", "MH12"}, {"insuranceExpiry", "2026-04-09"}},
      json::Object{{"id", "bare"}, {"insuranceExpiry", "2026-04-09"}},
      json::Object{{"id", "bad"}, {"name", "Old"}, {"insuranceExpiry", "someday"}}};
  s.vehicleDocuments = Collection<JsonRecord>{
      json::Object{
          {"id", "d1"}, {"vehicleId", "plate"}, {"title", "RC Book"}, {"expiryDate", "2026-04-09"}},
      json::Object{{"id", "d2"},
                   {"vehicleId", "missing"},
                   {"title", "Permit"},
                   {"expiryDate", "2026-04-09"}},
      json::Object{{"id", "d3"},
                   {"vehicleId", "named"},
                   {"title", "Pollution"},
                   {"expiryDate", "2026-04-09"}},
      json::Object{{"id", "d4"}, {"vehicleId", "named"}, {"title", "No expiry"}}};
  // 2026-04-09 09:00 is 30 days and an hour away.
  const auto candidates = notificationCandidates(s, at("2026-03-10", "08:00"));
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
