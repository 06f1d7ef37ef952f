/*
 * Checks the date functions with tables of fixed answers and with long sweeps over consecutive
 * days. The zone tests share one table: a row names a zone, an operation and its arguments,
 * evaluate() turns the outcome into text, and that text is compared with the row's expectation.
 * The time zone belongs to the whole process, so these tests set it through a scoped object that
 * puts the old one back, and they must not run on several threads of one process. The later tests
 * cover ISO timestamps, date keys, calendar arithmetic and the displayed date.
 */
#include "core/dates.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace tavelo::dates;

// Points the process time zone at `zone` for the lifetime of the object.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) {
      saved_ = old;
    }
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again; localtime_r is not required to notice a changed variable
    // by itself.
    tzset();
  }
  ~ScopedTimeZone() {
    // A variable that was not set before must be removed again, since a missing TZ means the
    // system's own zone and a left-over value would leak into later tests.
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would restore the zone a second time, perhaps after another object had set a different
  // one.
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
  // No value means that TZ was not set at construction.
  std::optional<std::string> saved_;
};

// glibc silently falls back to UTC for an unknown zone, which would make the failures cryptic.
bool zoneInstalled(const std::string& zone) {
  // UTC needs no zone file, so it passes even on a system without the zone database.
  return zone == "UTC" || std::filesystem::exists("/usr/share/zoneinfo/" + zone);
}

// ASSERT_TRUE cannot be used in a function that returns a value, so a bad instant is recorded as a
// failure and the test goes on with the epoch.
Millis at(const char* iso) {
  const auto t = parseIsoTimestamp(iso);
  EXPECT_TRUE(t.has_value()) << "bad instant in test table: " << iso;
  return t.value_or(0);
}

// Turns the outcome into text so that every operation can share one expected column; "none" cannot
// be mistaken for a timestamp.
std::string showInstant(const std::optional<Millis>& instant) {
  return instant ? isoTimestamp(*instant) : "none";
}

std::string showDays(const std::optional<std::int64_t>& days) {
  return days ? std::to_string(*days) : "none";
}

// ---------------------------------------------------------------------------------------------
// Local and UTC days in several zones.

enum class Op {
  // The key operations read `instant` and ignore `key` and `hhmm`.
  UtcDateKey,
  LocalDateKey,
  // Follows the UTC month even when the local one differs: 2025-12-31T20:00Z is already January in
  // Kolkata, yet the key is 2025-12.
  MonthKey,
  // This and LocalDateTime go from text to an instant and do not read the row's `instant`.
  LocalMidnight,
  // A skipped time is read with the offset from before the change: 02:30 EST on 2026-03-08 is
  // 07:30 UTC, which clocks show as 03:30 EDT. A repeated time means its first pass: 01:30 on
  // 2026-11-01 is EDT, 05:30 UTC, not 06:30.
  LocalDateTime,
  // Floor and Ceil differ when the target is not a whole number of days away. A midnight 4.5 hours
  // ahead gives 0 and 1; one 19.5 hours ago gives -1 and 0.
  UntilUtcFloor,
  UntilUtcCeil,
  // Counts spans of 24 hours, not calendar days. From midnight to midnight, the 23-hour day in
  // March gives 0 and the 25-hour day in November gives 1.
  UntilLocalMidnightFloor,
  // The target is resolved as in LocalDateTime before the subtraction. At 06:00 UTC on 2026-11-01
  // a New York clock shows 01:00 for the second time, while 01:30 means 05:30 UTC, half an hour
  // ago, hence -1.
  UntilLocalDateTimeFloor,
};

// One row of the zone table. A field its operation does not read is left as "", while a "" in a
// field that is read tests the empty input itself.
struct ZoneCase {
  const char* zone;
  Op op;
  const char* instant; // the instant for the key functions, "now" for the day counts
  const char* key;
  const char* hhmm;
  const char* expected; // a key, an ISO timestamp, a day count, or "none"
  const char* why;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ZoneCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ZoneCase& c, std::ostream* os) {
  *os << c.zone << ": " << c.why << " [" << c.instant << " " << c.key << " " << c.hhmm << "]";
}

// Reads the process time zone through the functions under test, so the row's zone must be set
// before the call.
std::string evaluate(const ZoneCase& c) {
  // There is no default case, which lets the compiler warn when an operation is added to Op but
  // not here.
  switch (c.op) {
  case Op::UtcDateKey:
    return utcDateKey(at(c.instant));
  case Op::LocalDateKey:
    return localDateKey(at(c.instant));
  case Op::MonthKey:
    return monthKey(at(c.instant));
  case Op::LocalMidnight:
    return showInstant(localMidnight(c.key));
  case Op::LocalDateTime:
    return showInstant(localDateTime(c.key, c.hhmm));
  case Op::UntilUtcFloor:
    return showDays(daysUntilUtcMidnightFloor(c.key, at(c.instant)));
  case Op::UntilUtcCeil:
    return showDays(daysUntilUtcMidnightCeil(c.key, at(c.instant)));
  case Op::UntilLocalMidnightFloor:
    return showDays(daysUntilLocalMidnightFloor(c.key, at(c.instant)));
  case Op::UntilLocalDateTimeFloor:
    return showDays(daysUntilLocalDateTimeFloor(c.key, c.hhmm, at(c.instant)));
  }
  // Reached only by a value outside the enumerators; the text equals no expected value, so such a
  // row fails.
  return "unknown op";
}

constexpr const char* kKolkata = "Asia/Kolkata";
constexpr const char* kUtc = "UTC";
constexpr const char* kNewYork = "America/New_York";
constexpr const char* kSaoPaulo = "America/Sao_Paulo";

// 2026-03-15 01:00 in Kolkata.
constexpr const char* kKolkataEarly = "2026-03-14T19:30:00.000Z";
// 2026-01-15 22:30 EST in New York; UTC is already on the 16th.
constexpr const char* kNewYorkWinterEvening = "2026-01-16T03:30:00.000Z";
// 2026-07-04 22:00 EDT in New York.
constexpr const char* kNewYorkSummerEvening = "2026-07-05T02:00:00.000Z";

// Each group covers one kind of zone: a half-hour offset, no offset, clock changes at two in the
// morning and clock changes at midnight. Day counts are target minus now. For example,
// kKolkataEarly is 19:30 UTC on the 14th: local midnight of the 15th was 18:30 UTC, one hour ago,
// so the floor is -1, and that of the 16th is 23 hours ahead, so the floor is 0. Invalid keys and
// times must give "none", not a nearby day.
const ZoneCase kZoneCases[] = {
    // UTC+05:30: just after local midnight the UTC day is still the previous one.
    {kKolkata, Op::UtcDateKey, kKolkataEarly, "", "", "2026-03-14", "UTC key at 01:00 local"},
    {kKolkata, Op::LocalDateKey, kKolkataEarly, "", "", "2026-03-15", "local key at 01:00 local"},
    {kKolkata, Op::LocalDateKey, "2026-03-14T18:29:59.999Z", "", "", "2026-03-14",
     "last ms before local midnight"},
    {kKolkata, Op::LocalDateKey, "2026-03-14T18:30:00.000Z", "", "", "2026-03-15",
     "local midnight exactly"},
    {kKolkata, Op::LocalMidnight, "", "2026-03-15", "", "2026-03-14T18:30:00.000Z",
     "half-hour offset"},
    {kKolkata, Op::LocalDateTime, "", "2026-03-15", "09:15", "2026-03-15T03:45:00.000Z",
     "morning time"},
    {kKolkata, Op::MonthKey, "2025-12-31T20:00:00.000Z", "", "", "2025-12",
     "month key stays UTC on local New Year"},
    {kKolkata, Op::LocalDateKey, "2025-12-31T20:00:00.000Z", "", "", "2026-01-01",
     "local New Year"},
    {kKolkata, Op::UntilUtcFloor, kKolkataEarly, "2026-03-15", "", "0", "UTC midnight in 4.5h"},
    {kKolkata, Op::UntilUtcCeil, kKolkataEarly, "2026-03-15", "", "1", "UTC midnight in 4.5h"},
    {kKolkata, Op::UntilUtcFloor, kKolkataEarly, "2026-03-14", "", "-1", "UTC midnight 19.5h ago"},
    {kKolkata, Op::UntilUtcCeil, kKolkataEarly, "2026-03-14", "", "0", "UTC midnight 19.5h ago"},
    {kKolkata, Op::UntilLocalMidnightFloor, kKolkataEarly, "2026-03-15", "", "-1",
     "today began an hour ago"},
    {kKolkata, Op::UntilLocalMidnightFloor, kKolkataEarly, "2026-03-16", "", "0",
     "tomorrow in 23h"},
    {kKolkata, Op::UntilLocalMidnightFloor, kKolkataEarly, "2026-03-14", "", "-2",
     "yesterday began 25h ago"},
    {kKolkata, Op::UntilLocalDateTimeFloor, kKolkataEarly, "2026-03-15", "09:00", "0",
     "later today"},
    {kKolkata, Op::UntilLocalDateTimeFloor, kKolkataEarly, "2026-03-15", "00:30", "-1",
     "earlier today"},
    {kKolkata, Op::LocalMidnight, "", "2026-02-30", "", "none", "no such day"},
    {kKolkata, Op::LocalDateTime, "", "2026-03-15", "24:00", "none", "no such time"},
    {kKolkata, Op::LocalDateTime, "", "2026-3-15", "09:00", "none", "unpadded key"},
    {kKolkata, Op::UntilLocalMidnightFloor, kKolkataEarly, "2026-3-15", "", "none", "unpadded key"},
    {kKolkata, Op::UntilUtcFloor, kKolkataEarly, "", "", "none", "empty key"},
    {kKolkata, Op::UntilLocalDateTimeFloor, kKolkataEarly, "2026-03-15", "9:00", "none",
     "unpadded time"},

    // UTC: local and UTC days agree.
    {kUtc, Op::UtcDateKey, "2026-03-14T23:59:59.999Z", "", "", "2026-03-14", "end of day"},
    {kUtc, Op::LocalDateKey, "2026-03-14T23:59:59.999Z", "", "", "2026-03-14", "end of day"},
    {kUtc, Op::LocalDateKey, "2026-03-15T00:00:00.000Z", "", "", "2026-03-15", "midnight"},
    {kUtc, Op::LocalDateKey, "1969-12-31T23:59:59.999Z", "", "", "1969-12-31",
     "instant before the epoch"},
    {kUtc, Op::LocalMidnight, "", "2024-02-29", "", "2024-02-29T00:00:00.000Z", "leap day"},
    {kUtc, Op::LocalDateTime, "", "2026-03-08", "02:30", "2026-03-08T02:30:00.000Z",
     "no daylight saving"},
    {kUtc, Op::MonthKey, "2026-12-31T23:59:59.999Z", "", "", "2026-12", "last ms of the year"},
    {kUtc, Op::MonthKey, "2027-01-01T00:00:00.000Z", "", "", "2027-01", "first ms of the year"},
    {kUtc, Op::MonthKey, "2024-02-29T23:59:59.999Z", "", "", "2024-02", "end of leap February"},
    {kUtc, Op::MonthKey, "2024-03-01T00:00:00.000Z", "", "", "2024-03", "start of March"},
    {kUtc, Op::UntilUtcFloor, "2026-03-15T00:00:00.000Z", "2026-03-15", "", "0", "at midnight"},
    {kUtc, Op::UntilUtcCeil, "2026-03-15T00:00:00.000Z", "2026-03-15", "", "0", "at midnight"},
    {kUtc, Op::UntilUtcFloor, "2026-03-15T12:00:00.000Z", "2026-03-15", "", "-1", "today, noon"},
    {kUtc, Op::UntilUtcCeil, "2026-03-15T12:00:00.000Z", "2026-03-15", "", "0", "today, noon"},
    {kUtc, Op::UntilUtcFloor, "2026-03-15T12:00:00.000Z", "2026-03-16", "", "0", "tomorrow"},
    {kUtc, Op::UntilUtcCeil, "2026-03-15T12:00:00.000Z", "2026-03-16", "", "1", "tomorrow"},
    {kUtc, Op::UntilUtcFloor, "2026-03-15T12:00:00.000Z", "2026-03-14", "", "-2", "yesterday"},
    {kUtc, Op::UntilUtcCeil, "2026-03-15T12:00:00.000Z", "2026-03-14", "", "-1", "yesterday"},
    {kUtc, Op::UntilLocalMidnightFloor, "2026-03-15T12:00:00.000Z", "2026-03-16", "", "0",
     "tomorrow"},
    {kUtc, Op::UntilLocalDateTimeFloor, "2026-03-15T12:00:00.000Z", "2026-03-15", "12:00", "0",
     "exactly now"},
    {kUtc, Op::UntilLocalDateTimeFloor, "2026-03-15T12:00:00.000Z", "2026-03-15", "11:59", "-1",
     "a minute ago"},
    {kUtc, Op::UntilUtcCeil, "2026-03-15T12:00:00.000Z", "2026-02-29", "", "none",
     "2026 is no leap year"},

    // New York, winter evening: the UTC day has already moved on.
    {kNewYork, Op::UtcDateKey, kNewYorkWinterEvening, "", "", "2026-01-16", "UTC key, 22:30 EST"},
    {kNewYork, Op::LocalDateKey, kNewYorkWinterEvening, "", "", "2026-01-15",
     "local key, 22:30 EST"},
    {kNewYork, Op::LocalMidnight, "", "2026-01-15", "", "2026-01-15T05:00:00.000Z", "EST"},
    {kNewYork, Op::UntilUtcFloor, kNewYorkWinterEvening, "2026-01-15", "", "-2", "local today"},
    {kNewYork, Op::UntilUtcCeil, kNewYorkWinterEvening, "2026-01-15", "", "-1", "local today"},
    {kNewYork, Op::UntilUtcFloor, kNewYorkWinterEvening, "2026-01-16", "", "-1", "local tomorrow"},
    {kNewYork, Op::UntilUtcCeil, kNewYorkWinterEvening, "2026-01-16", "", "0", "local tomorrow"},
    {kNewYork, Op::UntilLocalMidnightFloor, kNewYorkWinterEvening, "2026-01-15", "", "-1",
     "local today"},
    {kNewYork, Op::UntilLocalMidnightFloor, kNewYorkWinterEvening, "2026-01-16", "", "0",
     "local tomorrow"},
    {kNewYork, Op::UntilLocalMidnightFloor, kNewYorkWinterEvening, "2026-01-14", "", "-2",
     "local yesterday"},
    {kNewYork, Op::UntilLocalDateTimeFloor, kNewYorkWinterEvening, "2026-01-16", "09:00", "0",
     "tomorrow morning"},
    {kNewYork, Op::UntilLocalDateTimeFloor, kNewYorkWinterEvening, "2026-01-15", "23:00", "0",
     "in half an hour"},
    {kNewYork, Op::UntilLocalDateTimeFloor, kNewYorkWinterEvening, "2026-01-15", "22:00", "-1",
     "half an hour ago"},

    // New York, summer.
    {kNewYork, Op::LocalDateKey, "2026-07-05T03:59:59.999Z", "", "", "2026-07-04",
     "last ms of the local day"},
    {kNewYork, Op::UtcDateKey, "2026-07-05T03:59:59.999Z", "", "", "2026-07-05",
     "UTC already next day"},
    {kNewYork, Op::LocalDateKey, "2026-07-05T04:00:00.000Z", "", "", "2026-07-05",
     "local midnight, EDT"},
    {kNewYork, Op::LocalMidnight, "", "2026-07-04", "", "2026-07-04T04:00:00.000Z", "EDT"},
    {kNewYork, Op::LocalDateTime, "", "2026-07-04", "21:15", "2026-07-05T01:15:00.000Z",
     "evening lands on the next UTC day"},
    {kNewYork, Op::UntilLocalMidnightFloor, kNewYorkSummerEvening, "2026-07-05", "", "0",
     "local tomorrow in 2h"},
    {kNewYork, Op::UntilUtcFloor, kNewYorkSummerEvening, "2026-07-05", "", "-1",
     "UTC day began 2h ago"},
    {kNewYork, Op::UntilUtcCeil, kNewYorkSummerEvening, "2026-07-05", "", "0",
     "UTC day began 2h ago"},
    {kNewYork, Op::MonthKey, "2026-08-01T02:00:00.000Z", "", "", "2026-08", "UTC month moved on"},
    {kNewYork, Op::LocalDateKey, "2026-08-01T02:00:00.000Z", "", "", "2026-07-31",
     "local month has not"},
    {kNewYork, Op::MonthKey, "2027-01-01T03:00:00.000Z", "", "", "2027-01", "UTC year moved on"},
    {kNewYork, Op::LocalDateKey, "2027-01-01T03:00:00.000Z", "", "", "2026-12-31",
     "local year has not"},

    // New York, spring forward on 2026-03-08: 02:00-02:59 does not exist.
    {kNewYork, Op::LocalMidnight, "", "2026-03-08", "", "2026-03-08T05:00:00.000Z",
     "midnight before the change"},
    {kNewYork, Op::LocalMidnight, "", "2026-03-09", "", "2026-03-09T04:00:00.000Z",
     "midnight after the change"},
    {kNewYork, Op::LocalDateTime, "", "2026-03-08", "01:59", "2026-03-08T06:59:00.000Z",
     "last EST minute"},
    {kNewYork, Op::LocalDateTime, "", "2026-03-08", "02:00", "2026-03-08T07:00:00.000Z",
     "skipped 02:00 becomes 03:00 EDT"},
    {kNewYork, Op::LocalDateTime, "", "2026-03-08", "02:30", "2026-03-08T07:30:00.000Z",
     "skipped 02:30 becomes 03:30 EDT"},
    {kNewYork, Op::LocalDateTime, "", "2026-03-08", "03:30", "2026-03-08T07:30:00.000Z",
     "03:30 EDT"},
    {kNewYork, Op::UntilLocalMidnightFloor, "2026-03-08T05:00:00.000Z", "2026-03-09", "", "0",
     "the 23-hour day"},

    // New York, fall back on 2026-11-01: 01:00-01:59 happens twice.
    {kNewYork, Op::LocalMidnight, "", "2026-11-01", "", "2026-11-01T04:00:00.000Z",
     "midnight before the change"},
    {kNewYork, Op::LocalMidnight, "", "2026-11-02", "", "2026-11-02T05:00:00.000Z",
     "midnight after the change"},
    {kNewYork, Op::LocalDateTime, "", "2026-11-01", "00:59", "2026-11-01T04:59:00.000Z",
     "before the repeat"},
    {kNewYork, Op::LocalDateTime, "", "2026-11-01", "01:00", "2026-11-01T05:00:00.000Z",
     "ambiguous 01:00 is EDT"},
    {kNewYork, Op::LocalDateTime, "", "2026-11-01", "01:30", "2026-11-01T05:30:00.000Z",
     "ambiguous 01:30 is EDT"},
    {kNewYork, Op::LocalDateTime, "", "2026-11-01", "01:59", "2026-11-01T05:59:00.000Z",
     "ambiguous 01:59 is EDT"},
    {kNewYork, Op::LocalDateTime, "", "2026-11-01", "02:00", "2026-11-01T07:00:00.000Z",
     "02:00 EST"},
    {kNewYork, Op::LocalDateKey, "2026-11-01T06:30:00.000Z", "", "", "2026-11-01", "second 01:30"},
    {kNewYork, Op::UntilLocalMidnightFloor, "2026-11-01T04:00:00.000Z", "2026-11-02", "", "1",
     "the 25-hour day"},
    {kNewYork, Op::UntilLocalDateTimeFloor, "2026-11-01T06:00:00.000Z", "2026-11-01", "01:30", "-1",
     "01:00 EST is after the first 01:30"},

    // São Paulo in 2018 changed clocks at midnight, so some days had no midnight.
    {kSaoPaulo, Op::LocalMidnight, "", "2018-11-04", "", "2018-11-04T03:00:00.000Z",
     "skipped midnight becomes 01:00"},
    {kSaoPaulo, Op::LocalDateTime, "", "2018-11-04", "00:30", "2018-11-04T03:30:00.000Z",
     "skipped 00:30 becomes 01:30"},
    {kSaoPaulo, Op::LocalMidnight, "", "2018-11-03", "", "2018-11-03T03:00:00.000Z",
     "the day before"},
    {kSaoPaulo, Op::LocalMidnight, "", "2018-02-18", "", "2018-02-18T03:00:00.000Z",
     "midnight after fall back"},
    {kSaoPaulo, Op::LocalDateTime, "", "2018-02-17", "23:30", "2018-02-18T01:30:00.000Z",
     "ambiguous 23:30 takes the earlier instant"},
};

// Adds no state; it exists to give the parameterised test its name and row type.
class DateZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DateZoneTest, MatchesBrowser) {
  const ZoneCase& c = GetParam();
  // Checked before the zone is set, so that a missing zone stops the test with a clear message
  // instead of a wrong date.
  ASSERT_TRUE(zoneInstalled(c.zone)) << c.zone << " missing; install tzdata";
  // Must come before evaluate() and live until it returns. Its destructor restores the old zone
  // even when the comparison fails.
  const ScopedTimeZone tz(c.zone);
  // The left side is a std::string, so the two are compared by content and not by pointer.
  EXPECT_EQ(evaluate(c), c.expected);
}

// Makes one test of each row. A new row in the table needs no other change to be run.
INSTANTIATE_TEST_SUITE_P(Dates, DateZoneTest, ::testing::ValuesIn(kZoneCases));

// Every local midnight of several years belongs to its own day and follows the previous day.
TEST(DateZoneSweep, LocalMidnightStartsItsOwnDay) {
  // The three zones stand for no clock change, a change in the small hours and a change at
  // midnight; the years from 2017 on include São Paulo days that had no midnight.
  for (const char* zone : {kKolkata, kNewYork, kSaoPaulo}) {
    ASSERT_TRUE(zoneInstalled(zone)) << zone;
    // Built inside the loop, so each zone is undone before the next one is set.
    const ScopedTimeZone tz(zone);
    for (std::string key = "2017-01-01"; key != "2028-01-01"; key = addDays(key, 1)) {
      // addDays returns "" when it has no result, and "" never equals the end key; without this
      // stop a failure would loop for ever.
      ASSERT_FALSE(key.empty());
      const auto midnight = localMidnight(key);
      ASSERT_TRUE(midnight.has_value()) << zone << " " << key;
      // On a day without midnight the returned instant is 01:00, which must still carry that day's
      // key.
      EXPECT_EQ(localDateKey(*midnight), key) << zone;
      // One millisecond earlier must be the day before, which proves that the instant is the first
      // of its day. On 2018-02-18 in São Paulo that is the end of the repeated hour, still the
      // 17th.
      EXPECT_EQ(localDateKey(*midnight - 1), addDays(key, -1)) << zone << " " << key;
    }
  }
}

// Nests two zones: the inner object ends at once and must bring back the outer zone, not the one
// the process started with.
TEST(DateZoneSweep, RestoresTimeZone) {
  const ScopedTimeZone outer(kKolkata);
  { const ScopedTimeZone inner(kNewYork); }
  // In New York this instant is still the 14th, so the 15th shows that Kolkata is in force again.
  EXPECT_EQ(localDateKey(at(kKolkataEarly)), "2026-03-15");
}

// ---------------------------------------------------------------------------------------------
// ISO timestamps.

struct IsoRoundTrip {
  Millis t;
  const char* iso;
};

// Negative times must round towards the past: -1 is the last millisecond of 1969, not a time in
// 1970. Years outside 0 to 9999 take a sign and six digits. The last two rows are the ends of the
// JavaScript date range, 100 million days either side of the epoch.
const IsoRoundTrip kIsoRoundTrips[] = {
    {0, "1970-01-01T00:00:00.000Z"},
    {-1, "1969-12-31T23:59:59.999Z"},
    {-86'400'000, "1969-12-31T00:00:00.000Z"},
    {-86'400'001, "1969-12-30T23:59:59.999Z"},
    {1'709'164'800'000, "2024-02-29T00:00:00.000Z"},
    {1'709'251'199'999, "2024-02-29T23:59:59.999Z"},
    {1'773'531'296'789, "2026-03-14T23:34:56.789Z"},
    {951'782'400'000, "2000-02-29T00:00:00.000Z"},
    {-62'167'219'200'000, "0000-01-01T00:00:00.000Z"},
    {253'402'300'799'999, "9999-12-31T23:59:59.999Z"},
    {253'402'300'800'000, "+010000-01-01T00:00:00.000Z"},
    {-62'167'219'200'001, "-000001-12-31T23:59:59.999Z"},
    {8'640'000'000'000'000, "+275760-09-13T00:00:00.000Z"},
    {-8'640'000'000'000'000, "-271821-04-20T00:00:00.000Z"},
};

// Both directions use the same rows, so each text is the exact form the formatter writes as well
// as one the parser accepts.
TEST(DateIso, RoundTrips) {
  for (const auto& c : kIsoRoundTrips) {
    EXPECT_EQ(isoTimestamp(c.t), c.iso) << c.t;
    EXPECT_EQ(parseIsoTimestamp(c.iso), std::optional<Millis>(c.t)) << c.iso;
  }
}

TEST(DateIso, OutsideJsRange) {
  // One millisecond past the range. The formatter reports this with an empty string, the parser
  // with no value.
  EXPECT_EQ(isoTimestamp(8'640'000'000'000'001), "");
  // The most negative value would overflow if it were negated, so it is tried apart from the near
  // misses.
  EXPECT_EQ(isoTimestamp(std::numeric_limits<Millis>::min()), "");
  // This text and the next are well formed, so their refusal rests on the range check, not on the
  // syntax.
  EXPECT_EQ(parseIsoTimestamp("+275760-09-13T00:00:00.001Z"), std::nullopt);
  EXPECT_EQ(parseIsoTimestamp("-271821-04-19T23:59:59.999Z"), std::nullopt);
}

TEST(DateIso, ParsesOtherForms) {
  struct Case {
    const char* text;
    const char* expected; // nullptr: rejected
  };
  // Seconds may be missing, but a fraction must have exactly three digits. An offset is
  // subtracted: 01:30 at +05:30 is 20:00 UTC on the day before. A date alone means UTC midnight,
  // while a date with a time needs Z or an offset. The refused rows each break one rule, such as
  // hour 24, second 60, a missing colon in the offset or a year of minus zero.
  const Case cases[] = {
      {"2024-02-29T12:34Z", "2024-02-29T12:34:00.000Z"},
      {"2024-02-29T12:34:56Z", "2024-02-29T12:34:56.000Z"},
      {"2024-03-01T01:30:00.000+05:30", "2024-02-29T20:00:00.000Z"},
      {"2024-02-28T22:00-03:00", "2024-02-29T01:00:00.000Z"},
      {"2024-02-29T00:00:00+00:00", "2024-02-29T00:00:00.000Z"},
      {"2024-02-29", "2024-02-29T00:00:00.000Z"},
      {"2023-02-29", nullptr},
      {"2024-02-30T00:00Z", nullptr},
      {"2024-13-01", nullptr},
      {"2024-2-29", nullptr},
      {"2024-02-29T12:00:00", nullptr},
      {"2024-02-29T24:00Z", nullptr},
      {"2024-02-29T12:60Z", nullptr},
      {"2024-02-29T12:00:60Z", nullptr},
      {"2024-02-29T12:00:00.00Z", nullptr},
      {"2024-02-29T12:00:00.0000Z", nullptr},
      {"2024-02-29 12:00Z", nullptr},
      {"2024-02-29t12:00z", nullptr},
      {"2024-02-29T12:00+0530", nullptr},
      {"2024-02-29T12:00+24:00", nullptr},
      {"2024-02-29T12:00:00.000Zjunk", nullptr},
      {"2024-02-29Z", nullptr},
      {"2024-02", nullptr},
      {"", nullptr},
      {"-000000-01-01T00:00:00.000Z", nullptr},
      {"+02024-02-29T00:00Z", nullptr},
  };
  for (const auto& c : cases) {
    const auto t = parseIsoTimestamp(c.text);
    // Handled apart because comparing a std::string with a null pointer is undefined behaviour.
    if (c.expected == nullptr) {
      EXPECT_EQ(t, std::nullopt) << c.text;
    } else {
      // Compares the normalised form, so different spellings of one instant can be checked against
      // a full timestamp.
      EXPECT_EQ(showInstant(t), c.expected) << c.text;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Keys, times of day and whole days.

TEST(DateKeys, ParsesOnlyRealDays) {
  struct Case {
    const char* key;
    std::optional<CivilDate> expected;
  };
  // 2000 is a leap year because 400 divides it, 1900 is not. The shape is strict as well: padded
  // digits, hyphens and nothing before or after. A sign is refused here, though timestamps allow
  // it for long years.
  const Case cases[] = {
      {"2024-02-29", CivilDate{2024, 2, 29}},
      {"2000-02-29", CivilDate{2000, 2, 29}},
      {"2026-12-31", CivilDate{2026, 12, 31}},
      {"0000-01-01", CivilDate{0, 1, 1}},
      {"1900-02-29", std::nullopt},
      {"2026-02-29", std::nullopt},
      {"2026-02-30", std::nullopt},
      {"2026-04-31", std::nullopt},
      {"2026-02-00", std::nullopt},
      {"2026-00-10", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-2-3", std::nullopt},
      {"2026-02-03x", std::nullopt},
      {" 2026-02-03", std::nullopt},
      {"2026/02/03", std::nullopt},
      {"+2026-02-03", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDateKey(c.key), c.expected) << c.key;
    // An accepted key must also format back to the same text, so that each day has just one key
    // and keys can be compared as text.
    if (c.expected) {
      EXPECT_EQ(formatDateKey(*c.expected), c.key);
    }
  }
}

TEST(DateKeys, TimeOfDay) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Exactly two digits, a colon and two digits, from 00:00 to 23:59. Midnight at the end of a day
  // has no form of its own, so 24:00 is refused.
  const Case cases[] = {
      {"00:00", true}, {"23:59", true},     {"09:05", true},  {"24:00", false}, {"12:60", false},
      {"9:00", false}, {"09:00:00", false}, {"09-00", false}, {"0a:00", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isTimeOfDay(c.text), c.valid) << c.text;
  }
}

TEST(DateKeys, WholeDays) {
  constexpr Millis kMin = std::numeric_limits<Millis>::min();
  constexpr Millis kMax = std::numeric_limits<Millis>::max();
  struct Case {
    Millis span;
    std::int64_t floor;
    std::int64_t ceil;
  };
  // Integer division in C++ cuts towards zero, so -1 / kDayMs is 0 while the floor must be -1. The
  // two extreme rows catch rounding done by adding kDayMs - 1 first, which would overflow: the
  // largest span is about 106'751'991'167.3 days.
  const Case cases[] = {
      {0, 0, 0},
      {1, 0, 1},
      {-1, -1, 0},
      {kDayMs, 1, 1},
      {-kDayMs, -1, -1},
      {kDayMs + 1, 1, 2},
      {-kDayMs - 1, -2, -1},
      {kMax, 106'751'991'167, 106'751'991'168},
      {kMin, -106'751'991'168, -106'751'991'167},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(floorDays(c.span), c.floor) << c.span;
    EXPECT_EQ(ceilDays(c.span), c.ceil) << c.span;
  }
}

TEST(DateKeys, DaysUntilSurvivesExtremeNow) {
  constexpr Millis kMin = std::numeric_limits<Millis>::min();
  constexpr Millis kMax = std::numeric_limits<Millis>::max();
  // The span saturates at the largest Millis rather than wrapping round to the other sign.
  EXPECT_EQ(daysUntilUtcMidnightFloor("2026-01-01", kMin), 106'751'991'167);
  // The target must lie before the epoch here: only a negative instant minus kMax falls below the
  // smallest Millis. The span stops at the negative end, and rounding up drops the part day.
  EXPECT_EQ(daysUntilUtcMidnightCeil("1900-01-01", kMax), -106'751'991'167);
}

// ---------------------------------------------------------------------------------------------
// Calendar arithmetic.

TEST(DateCalendar, AddDaysAndDaysBetween) {
  struct Case {
    const char* from;
    int days;
    const char* to; // "" when there is no result
  };
  // The rows cross leap days, century years, year ends and the epoch. From 2026-01-31, 28 days
  // reach 28 February and 2 more reach 2 March. Years 0 to 9999 hold 3'652'425 days, so one less
  // leads from the first to the last, and a step past either end gives "".
  const Case cases[] = {
      {"2024-02-28", 1, "2024-02-29"},
      {"2024-02-29", 1, "2024-03-01"},
      {"2023-02-28", 1, "2023-03-01"},
      {"2000-02-28", 1, "2000-02-29"},
      {"1900-02-28", 1, "1900-03-01"},
      {"2024-12-31", 1, "2025-01-01"},
      {"2025-01-01", -1, "2024-12-31"},
      {"2025-03-01", -1, "2025-02-28"},
      {"2026-01-31", 30, "2026-03-02"},
      {"2024-01-01", 366, "2025-01-01"},
      {"2023-01-01", 365, "2024-01-01"},
      {"1970-01-01", -1, "1969-12-31"},
      {"2026-05-10", 0, "2026-05-10"},
      {"0000-01-01", 3'652'424, "9999-12-31"},
      {"9999-12-31", 1, ""},
      {"0000-01-01", -1, ""},
      {"2026-02-30", 1, ""},
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(addDays(c.from, c.days), c.to) << c.from << " + " << c.days;
    // A row without a result has no second date to measure against.
    if (*c.to != '\0') {
      // The distance is signed, so swapping the two dates must flip the sign.
      EXPECT_EQ(daysBetween(c.from, c.to), std::optional<std::int64_t>(c.days)) << c.from;
      EXPECT_EQ(daysBetween(c.to, c.from), std::optional<std::int64_t>(-c.days)) << c.from;
    }
  }
  // One bad date is enough to give no result, whichever side it stands on.
  EXPECT_EQ(daysBetween("2026-02-30", "2026-03-01"), std::nullopt);
  EXPECT_EQ(daysBetween("2026-03-01", "2026-3-1"), std::nullopt);
}

TEST(DateCalendar, Weekday) {
  struct Case {
    const char* key;
    std::optional<int> weekday;
  };
  // Sunday is 0 and Saturday is 6. Dates before 1970 have negative day numbers, where a plain
  // remainder would be negative too: 1969-12-31 is day -1 and must give 3, one less than the
  // Thursday of the epoch.
  const Case cases[] = {
      {"1970-01-01", 4},           {"1969-12-31", 3}, {"2000-01-01", 6},
      {"2024-02-29", 4},           {"2026-03-08", 0}, {"2026-03-14", 6},
      {"0000-01-01", 6},           {"9999-12-31", 5}, {"2026-02-29", std::nullopt},
      {"2026-03-8", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(weekday(c.key), c.weekday) << c.key;
  }
}

// Walks day by day from year -768 to 10183: each day is the successor of the previous one and
// converts back to the same number.
TEST(DateCalendar, CivilDaysRoundTrip) {
  // One day before the sweep starts, so that the first step already has a predecessor to compare
  // with.
  CivilDate previous = civilFromDays(-1'000'001);
  for (std::int64_t n = -1'000'000; n <= 3'000'000; ++n) {
    const CivilDate d = civilFromDays(n);
    // ASSERT rather than EXPECT: an error in the conversion would otherwise report up to four
    // million failures.
    ASSERT_EQ(daysFromCivil(d), n);
    // Exactly one of three steps is possible from one day to the next. This one sees only that the
    // day number grew by one and would let 30 February pass; the month lengths are checked further
    // down.
    const bool nextDayOfMonth =
        d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
    const bool nextMonth = d.day == 1 && d.year == previous.year && d.month == previous.month + 1;
    const bool nextYear =
        d.day == 1 && d.month == 1 && d.year == previous.year + 1 && previous.month == 12;
    ASSERT_TRUE(nextDayOfMonth || nextMonth || nextYear)
        << d.year << "-" << d.month << "-" << d.day << " after " << previous.year << "-"
        << previous.month << "-" << previous.day;
    // A month ends exactly where the key parser says its last day is.
    if ((nextMonth || nextYear) && previous.year >= 0 && previous.year <= 9999) {
      const std::string last = formatDateKey(previous);
      // Names a day that must not exist, for example 29 February 2023 after the 28th. With the
      // check of `last`, this ties the month lengths of the day-number conversion to those of the
      // key parser, for the years that fit a four-digit key.
      const std::string pastLast = formatDateKey({previous.year, previous.month, previous.day + 1});
      ASSERT_TRUE(parseDateKey(last).has_value()) << last;
      ASSERT_FALSE(parseDateKey(pastLast).has_value()) << pastLast;
    }
    previous = d;
  }
}

} // namespace

// Stands outside the unnamed namespace, but the using-directive in there still reaches
// displayDate, since the names of an unnamed namespace are visible in the scope around it.
TEST(DateDisplay, IndianEnglishDayMonthYear) {
  struct Case {
    const char* key;
    // Neither day nor year is padded, so year 0999 shows as 999, and September is shortened to
    // four letters. A key that is no real day comes back unchanged instead of as an error.
    const char* shown;
  };
  // Checked against a browser's "en-IN" day/short month/year formatting.
  const Case cases[] = {{"2024-01-05", "5 Jan 2024"},  {"2024-09-05", "5 Sept 2024"},
                        {"2024-12-31", "31 Dec 2024"}, {"0999-02-28", "28 Feb 999"},
                        {"2024-02-30", "2024-02-30"},  {"", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(displayDate(c.key), c.shown) << c.key;
}
