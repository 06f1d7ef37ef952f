/*
 * Checks the sleep rules without a page: two clock times become hours, hours fall into bands, a
 * period name becomes a start date, and the logs from that date on feed the list, the averages and
 * the chart. The plain functions are run through tables of cases, while saving, deleting and
 * selecting use a real store with a fixed clock. Selections are lists of pointers to logs, newest
 * date first, and the chart turns that order round. Most expectations sit on a boundary, such as a
 * half that rounds up or the first day of a period.
 */
#include "health/log_period.h"
#include "health/sleep.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Minutes are counted forward from bedtime to wake time, past midnight if need be, and then
// rounded to tenths of an hour. Zero and no value are different answers: one minute is a sixth of
// a tenth and gives 0 hours, while a missing or malformed time gives no value.
TEST(SleepDuration, FromBedtimeAndWakeTime) {
  struct Case {
    const char* bedtime;
    const char* wakeTime;
    std::optional<double> hours;
  } cases[] = {
      {"23:00", "07:00", 8},       // across midnight
      {"01:00", "09:00", 8},       // after midnight
      {"22:00", "22:00", 24},      // equal times are a whole day
      {"00:00", "00:00", 24},      //
      {"23:30", "06:45", 7.3},     // 435 minutes: 72.5 tenths, the half goes up
      {"07:00", "07:03", 0.1},     // 3 minutes: half a tenth, up
      {"23:59", "00:00", 0},       // 1 minute rounds down
      {"23:00", "06:57", 8},       // 477 minutes: 79.5 tenths, up
      {"06:00", "06:01", 0},       //
      {"22:10", "05:58", 7.8},     // 468 minutes
      {"", "07:00", std::nullopt}, // an emptied field
      {"23:00", "", std::nullopt},
      {"7:00", "08:00", std::nullopt}, // not "HH:MM"
      {"24:00", "08:00", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> hours = sleepDurationHours(c.bedtime, c.wakeTime);
    // This has to stop the test on a mismatch, because the next step reads the value inside the
    // optional.
    ASSERT_EQ(hours.has_value(), c.hours.has_value()) << c.bedtime << " → " << c.wakeTime;
    if (c.hours) {
      EXPECT_DOUBLE_EQ(*hours, *c.hours) << c.bedtime << " → " << c.wakeTime;
    }
  }
}

// Each band includes its lower bound, so 7.0 is good and 6.9 already fair. Nothing caps the top:
// 24 hours still counts as good.
TEST(SleepBands, SevenIsGoodFiveIsFair) {
  struct Case {
    double hours;
    SleepBand band;
  } cases[] = {{7.0, SleepBand::Good}, {6.9, SleepBand::Fair}, {5.0, SleepBand::Fair},
               {4.9, SleepBand::Poor}, {0, SleepBand::Poor},   {24, SleepBand::Good}};
  for (const Case& c : cases)
    EXPECT_EQ(sleepBandOf(c.hours), c.band) << c.hours;
}

TEST(LogPeriod, StartKeyKeepsTheLocalTimeOfDayInEachZone) {
  // 23:30 UTC on 10 March 2026: New York has just moved to summer time (8 March), so seven local
  // days back is an hour later in UTC and falls on the next UTC day.
  const dates::Millis now = dates::parseIsoTimestamp("2026-03-10T23:30:00.000Z").value();
  // The start is found by going back whole days on the local clock and then writing that moment as
  // a UTC day. In New York 23:30 UTC is 19:30 summer time; seven days earlier, 19:30 winter time
  // is 00:30 UTC on 4 March. In Kolkata it is 05:00 on 11 March; 05:00 on 4 March is 23:30 UTC on
  // 3 March.
  struct Case {
    const char* zone;
    const char* period;
    const char* start;
  } cases[] = {
      {"UTC", "7d", "2026-03-03"},
      {"UTC", "30d", "2026-02-08"},
      {"UTC", "90d", "2025-12-10"},
      {"America/New_York", "7d", "2026-03-04"},
      {"America/New_York", "30d", "2026-02-09"},
      {"America/New_York", "90d", "2025-12-11"},
      {"Asia/Kolkata", "7d", "2026-03-03"}, // already 11 March there
      {"Asia/Kolkata", "30d", "2026-02-08"},
      {"Asia/Kolkata", "90d", "2025-12-10"},
      {"Asia/Kolkata", "all", "2000-01-01"},
  };
  for (const Case& c : cases) {
    // The zone must be in place before the start key is worked out, and the object lives for one
    // pass of the loop, so each case sets its own.
    testing::ScopedTimeZone zone(c.zone);
    EXPECT_EQ(periodStartKey(c.period, now), c.start) << c.zone << " " << c.period;
  }
}

// GoogleTest builds a new fixture object for each test, so each starts with its own store and ids
// from one test mean nothing in another.
class SleepLogsTest : public ::testing::Test {
protected:
  // Stored as quick add would store it: a typed number of hours, no times.
  std::string add(const std::string& date, double hours, double quality = 3,
                  const std::string& person = "") {
    SleepLog l;
    l.personId = person;
    l.date = date;
    l.durationHours = hours;
    l.quality = quality;
    return addSleepLog(*f.store, l).id;
  }
  // Comparing ids instead of pointers lets a test write down the expected order, and a failure
  // then prints readable names.
  std::vector<std::string> ids(const std::vector<const SleepLog*>& logs) const {
    std::vector<std::string> out;
    for (const SleepLog* l : logs)
      out.push_back(l->id);
    return out;
  }
  // The result points at logs instead of copying them, so the tests use it up before they change
  // the store again.
  std::vector<const SleepLog*> period(const std::string& person, const std::string& start) {
    return sleepPeriod(f.state(), person, start);
  }

  StoreFixture f;
};

TEST_F(SleepLogsTest, SavingTheFormStoresTheNightFirstOrRefusesWithoutBothTimes) {
  // An earlier night is stored first, so that finding the new one at index 0 proves it was put in
  // front.
  add("2026-03-01", 6);
  SleepForm form = newSleepForm("p1", "2026-03-10");
  EXPECT_EQ(form.bedtime, "23:00");
  EXPECT_EQ(form.wakeTime, "07:00");
  EXPECT_EQ(form.quality, "3");
  form.bedtime = "23:30";
  form.wakeTime = "06:45";
  // The form holds the quality as text, and saving turns "5" into the number 5.
  form.quality = "5";
  form.note = "  late coffee \n";
  // No value means the form was saved. A refusal returns the message to show.
  EXPECT_EQ(saveSleepForm(*f.store, form), std::nullopt);
  ASSERT_EQ(f.state().sleepLogs.size(), 2u);
  const SleepLog& saved = f.state().sleepLogs[0];
  EXPECT_FALSE(saved.id.empty());
  // The creation time comes from the fixture's clock, and so can be compared exactly.
  EXPECT_EQ(saved.createdAt, "2026-03-10T09:30:00.000Z");
  // No person "p1" was added to this store; the id from the form is kept as it is.
  EXPECT_EQ(saved.personId, "p1");
  EXPECT_EQ(saved.date, "2026-03-10");
  EXPECT_EQ(saved.bedtime, "23:30");
  EXPECT_EQ(saved.wakeTime, "06:45");
  EXPECT_DOUBLE_EQ(saved.durationHours, 7.3);
  EXPECT_EQ(saved.quality, 5);
  EXPECT_EQ(saved.note, "late coffee");

  // Counted after the successful save, so a single further write by a refused form would show.
  const int writes = f.local.documentWrites();
  // Each pass blanks one field in a new copy of the valid form, so the other time is still filled
  // in. Either one missing is enough for a refusal.
  for (auto empty : {&SleepForm::bedtime, &SleepForm::wakeTime}) {
    SleepForm missing = form;
    missing.*empty = "";
    EXPECT_EQ(saveSleepForm(*f.store, missing), std::string(kSleepTimesMissing));
  }
  EXPECT_EQ(f.state().sleepLogs.size(), 2u);
  EXPECT_EQ(f.local.documentWrites(), writes) << "a refused form writes nothing";

  deleteSleepLog(*f.store, saved.id);
  ASSERT_EQ(f.state().sleepLogs.size(), 1u);
  EXPECT_EQ(f.state().sleepLogs[0].date, "2026-03-01");
}

TEST_F(SleepLogsTest, PeriodFiltersByPersonAndStartNewestDateFirst) {
  const std::string a = add("2026-03-05", 7, 3, "self");
  const std::string b = add("2026-03-08", 8, 3, ""); // no person: "self"
  const std::string c = add("2026-03-05", 6, 3, "p1");
  const std::string d = add("2026-03-05", 5, 3, "self"); // same date as a, added later
  const std::string old = add("1999-12-31", 9);
  add("2026-02-01", 9);

  // The night of 8 March leads. The three of 5 March stay as the store holds them, last added
  // first, so the sort by date must be stable. The night of 1 February lies before the start.
  EXPECT_EQ(ids(period("all", "2026-03-03")), (std::vector<std::string>{b, d, c, a}))
      << "equal dates keep the collection's order, newest added first";
  // The night stored without a person is found under "self".
  EXPECT_EQ(ids(period("self", "2026-03-03")), (std::vector<std::string>{b, d, a}));
  // The only night of "p1" is one day before this start, and no match gives an empty list.
  EXPECT_EQ(ids(period("p1", "2026-03-06")), std::vector<std::string>{});

  const auto all = period("all", periodStartKey("all", f.clock.now()));
  // Six logs less the one of 1999, because "all" still has a start, 2000-01-01.
  EXPECT_EQ(all.size(), 5u);
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [&](auto* l) { return l->id == old; }))
      << "a night before 2000 is never in a period";
  EXPECT_EQ(sleepLogCount(f.state(), "all"), 6u) << "but the header counts it";
  // All but the one of "p1", with the nights that name no person included.
  EXPECT_EQ(sleepLogCount(f.state(), "self"), 5u);
  EXPECT_EQ(sleepLogCount(f.state(), "p1"), 1u);
}

TEST_F(SleepLogsTest, AveragesRoundHalvesUpAndTheRatingComesFromTheRoundedAverage) {
  struct Case {
    std::vector<double> hours;
    std::vector<double> qualities;
    double duration;
    double quality;
    const char* label;
  } cases[] = {
      {{8, 7.5, 6}, {3, 4, 4}, 7.2, 3.7, "😊 Good"},
      {{7.3, 7.4}, {3, 4}, 7.4, 3.5, "😊 Good"}, // 7.35 and 3.5: halves go up
      // 69 / 20 = 3.45, shown as 3.5, and so rated 4 rather than 3.
      {std::vector<double>(20, 7),
       {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       7,
       3.5,
       "😊 Good"},
      {{4}, {1}, 4, 1, "😴 Poor"},
  };
  for (const Case& c : cases) {
    // The vector gets its full size before any address is taken. Growing it inside the loop could
    // move the logs and leave the pointers in the period dangling.
    std::vector<SleepLog> logs(c.hours.size());
    std::vector<const SleepLog*> period;
    for (std::size_t i = 0; i < logs.size(); ++i) {
      logs[i].durationHours = c.hours[i];
      logs[i].quality = c.qualities[i];
      period.push_back(&logs[i]);
    }
    const SleepAverages avg = sleepAverages(period);
    EXPECT_EQ(avg.nights, logs.size());
    EXPECT_DOUBLE_EQ(avg.duration, c.duration);
    EXPECT_DOUBLE_EQ(avg.quality, c.quality);
    const SleepQuality* rating = sleepQualityOf(avg.quality);
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->label, c.label) << c.quality;
  }
  // An empty period is valid input and reports zero nights.
  const SleepAverages none = sleepAverages({});
  EXPECT_EQ(none.nights, 0u);
  EXPECT_EQ(sleepQualityOf(0), nullptr) << "a stored record without a quality has no rating";
}

// The chart takes the first fourteen of a period that runs newest first and reverses them. Of
// twenty nights, 1 to 6 February drop out and the bars run from the 7th to the 20th.
TEST_F(SleepLogsTest, ChartShowsTheFourteenLatestOldestFirstSixPixelsPerHour) {
  for (int day = 1; day <= 20; ++day) {
    // Days below 10 need the leading zero, since date keys are compared as text and "2026-02-9"
    // would sort after "2026-02-10".
    const std::string key = std::string("2026-02-") + (day < 10 ? "0" : "") + std::to_string(day);
    // Each goes first: the collection runs latest date first, the chart the other way.
    add(key, day % 2 ? 8 : 0.5);
  }
  const auto bars = sleepChartEntries(period("all", "2000-01-01"));
  ASSERT_EQ(bars.size(), 14u);
  EXPECT_EQ(bars.front()->date, "2026-02-07");
  EXPECT_EQ(bars.back()->date, "2026-02-20");
  EXPECT_TRUE(
      std::is_sorted(bars.begin(), bars.end(), [](auto* x, auto* y) { return x->date < y->date; }));

  // Height is six times the hours but at least 4, so that a very short night still has a visible
  // bar: 0.5 hours would be 3 and becomes 4, while 1 hour is 6. There is no upper cap, and 24
  // hours give 144.
  struct Case {
    double hours;
    double height;
  } heights[] = {{8, 48}, {7.5, 45}, {24, 144}, {0.5, 4}, {0, 4}, {1, 6}};
  for (const Case& c : heights)
    EXPECT_DOUBLE_EQ(sleepBarHeight(c.hours), c.height) << c.hours;
}

} // namespace
} // namespace tavelo
