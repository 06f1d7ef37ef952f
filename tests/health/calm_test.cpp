/*
 * Checks the calm rules without a page: totals, the custom length, the countdown, the breathing
 * phases, the recording of a sitting, the reminder schedule and the card lines. The totals and the
 * countdown take the time as an argument, so their cases are plain tables of input and result. The
 * nudge schedule remembers between polls when a reminder is next due, so its tests poll with
 * rising offsets from one start.
 */
#include "health/calm.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

constexpr dates::Millis kMinute = 60'000;

dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// Builds the state directly, without a store. Each session is given only a date and a length, so
// the totals have nothing else to go by.
AppState withSessions(const std::vector<std::pair<std::string, std::int64_t>>& sessions) {
  AppState s;
  Collection<MeditationSession>::List nodes;
  for (const auto& [date, seconds] : sessions) {
    MeditationSession m;
    m.date = date;
    m.durationSeconds = seconds;
    nodes.push_back(std::make_shared<const Node<MeditationSession>>(m));
  }
  s.meditationSessions = Collection<MeditationSession>(std::move(nodes));
  return s;
}

// Half a minute rounds up: 90 seconds are 1.5 minutes and give 2, while 89 give 1.
TEST(CalmFigures, TodaysMinutesRoundHalvesUp) {
  struct Case {
    std::vector<std::pair<std::string, std::int64_t>> sessions;
    std::int64_t minutes;
  } cases[] = {
      {{}, 0},
      {{{"2026-03-10", 300}, {"2026-03-10", 420}}, 12},
      {{{"2026-03-10", 90}}, 2},
      {{{"2026-03-10", 89}}, 1},
      {{{"2026-03-10", 29}}, 0},
      {{{"2026-03-10", 30}}, 1},
      {{{"2026-03-10", 600}, {"2026-03-09", 600}, {"2026-03-11", 600}}, 10}, // today's only
  };
  for (const Case& c : cases)
    EXPECT_EQ(calmFigures(withSessions(c.sessions), testing::kTuesdayMorning).todayMinutes,
              c.minutes)
        << c.sessions.size();
}

// A session counts from midnight of its date, so 4 March is in and 3 March misses the cut by nine
// and a half hours. At 23:59 the cut is 3 March 23:59, one minute before the 4th begins. A date
// that cannot be read is not counted.
TEST(CalmFigures, SevenDaysAreTodayTheSixBeforeAndAnyLater) {
  // Now is 2026-03-10T09:30Z; seven days back is 2026-03-03T09:30Z.
  struct Case {
    const char* date;
    std::int64_t counted;
  } cases[] = {
      {"2026-03-10", 1}, {"2026-03-04", 1}, {"2026-03-03", 0}, // its midnight is before the cut
      {"2026-03-25", 1},                                       // a later date counts too
      {"", 0},           {"someday", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(calmFigures(withSessions({{c.date, 60}}), testing::kTuesdayMorning).weekSessions,
              c.counted)
        << c.date;
  // The cut moves with the time of day: at 23:59 the 4th still counts, the 3rd never does.
  EXPECT_EQ(calmFigures(withSessions({{"2026-03-04", 60}, {"2026-03-03", 60}}),
                        at("2026-03-10T23:59:00.000Z"))
                .weekSessions,
            1);
}

// Spaces around the number are ignored and 180 is still allowed. The refused inputs give no value,
// rather than the nearest allowed one.
TEST(MeditationTimer, CustomLengthIsAWholeNumberOfMinutesUpToThreeHours) {
  struct Case {
    const char* typed;
    std::optional<std::int64_t> minutes;
  } cases[] = {{"7", 7},
               {" 45 ", 45},
               {"180", 180},
               {"181", std::nullopt},
               {"0", std::nullopt},
               {"", std::nullopt},
               {"2.5", std::nullopt},
               {"-5", std::nullopt},
               {"ten", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(meditationMinutes(c.typed), c.minutes) << c.typed;
}

TEST(MeditationTimer, CountsDownOnTheClockAndShowsZeroOnlyAtTheEnd) {
  const MeditationRun run{1'000'000, 600};
  struct Case {
    dates::Millis after;
    std::int64_t left;
    const char* shown;
  } cases[] = {
      {0, 600, "10:00"},     {1, 600, "10:00"},    {999, 600, "10:00"},  {1000, 599, "9:59"},
      {535'000, 65, "1:05"}, {599'001, 1, "0:01"}, {600'000, 0, "0:00"}, {900'000, 0, "0:00"},
  };
  // Seconds left are rounded up: after 999 ms, 599.001 remain and show as 10:00, and after 599,001
  // ms the last 0.999 shows as 0:01. Past the end the count stays at 0.
  for (const Case& c : cases) {
    EXPECT_EQ(run.remainingSeconds(run.startedAt + c.after), c.left) << c.after;
    EXPECT_EQ(clockText(run.remainingSeconds(run.startedAt + c.after)), c.shown) << c.after;
  }
  EXPECT_FALSE(run.finished(run.startedAt + 599'999));
  EXPECT_TRUE(run.finished(run.startedAt + 600'000));
}

// One breath is 4 + 7 + 8 = 19 seconds and then starts again: second 42 is 42 − 38 = 4 into the
// third breath, where Hold begins.
TEST(MeditationTimer, BreathingGuideRunsFourSevenEight) {
  struct Case {
    std::int64_t second;
    const char* phase;
  } cases[] = {{0, "Breathe in"},   {3, "Breathe in"},   {4, "Hold"},        {10, "Hold"},
               {11, "Breathe out"}, {18, "Breathe out"}, {19, "Breathe in"}, {42, "Hold"}};
  for (const Case& c : cases)
    EXPECT_EQ(breathingPhase(c.second), c.phase) << c.second;
}

TEST(MeditationTimer, AFinishedSittingIsRecordedFirstAsTodaysSession) {
  StoreFixture f;
  MeditationSession older;
  older.date = "2026-03-01";
  older.durationSeconds = 300;
  addMeditationSession(*f.store, older);

  f.clock.set(at("2026-03-10T23:55:00.000Z"));
  const MeditationRun run{f.clock.now(), 10 * 60};
  f.clock.advance(10 * kMinute); // the sitting ends after midnight UTC
  recordMeditation(*f.store, run);

  // The new sitting is at the front although the older one was added before it. Its date and
  // createdAt come from the clock at recording, 00:05 on the 11th, not from the start at 23:55 on
  // the 10th.
  const MeditationSession& s = *f.state().meditationSessions.begin();
  EXPECT_EQ(s.date, "2026-03-11") << "the day it was recorded";
  EXPECT_EQ(s.durationSeconds, 600);
  EXPECT_EQ(s.createdAt, "2026-03-11T00:05:00.000Z");
  EXPECT_EQ(f.state().meditationSessions.size(), 2u);
  EXPECT_EQ(calmFigures(f.state(), f.clock.now()).todayMinutes, 10);

  deleteMeditationSession(*f.store, s.id);
  EXPECT_EQ(f.state().meditationSessions.size(), 1u);
}

class NudgeTest : public ::testing::Test {
protected:
  // The time is passed in and the store's clock stays still. The schedule keeps its due times
  // between calls, so a test must poll in order of time.
  std::vector<std::string> pollAt(dates::Millis offset) {
    std::vector<std::string> titles;
    for (const Nudge& n : schedule.poll(f.state(), start + offset))
      titles.push_back(n.title);
    return titles;
  }
  using Titles = std::vector<std::string>;

  StoreFixture f;
  NudgeSchedule schedule;
  dates::Millis start = testing::kTuesdayMorning;
};

TEST_F(NudgeTest, EyeRestEveryIntervalFromTheMomentItIsSwitchedOn) {
  EXPECT_TRUE(pollAt(0).empty());
  EXPECT_FALSE(schedule.nextDue().has_value()) << "both off";
  setEyeRestEnabled(*f.store, true);
  // The schedule learns of a switch only when polled, so this poll starts the count and sets the
  // first due time.
  EXPECT_TRUE(pollAt(0).empty()) << "switching on starts the count";
  EXPECT_EQ(schedule.nextDue(), start + 20 * kMinute);
  EXPECT_TRUE(pollAt(20 * kMinute - 1).empty());
  EXPECT_EQ(pollAt(20 * kMinute), Titles{"👀 Eye rest"});
  EXPECT_TRUE(pollAt(20 * kMinute + 1).empty()) << "shown once";
  EXPECT_EQ(pollAt(40 * kMinute + 5000), Titles{"👀 Eye rest"}) << "a late tick still fires";
  EXPECT_EQ(schedule.nextDue(), start + 60 * kMinute) << "and keeps the beat";
}

TEST_F(NudgeTest, ALongGapGivesOneNoticeNotOnePerMissedInterval) {
  setEyeRestEnabled(*f.store, true);
  pollAt(0);
  // Six due times, 20 to 120, have passed by minute 125. They give one notice, and the next due
  // time is the first multiple of 20 still ahead, 140.
  EXPECT_EQ(pollAt(125 * kMinute), Titles{"👀 Eye rest"});
  EXPECT_EQ(schedule.nextDue(), start + 140 * kMinute);
  EXPECT_TRUE(pollAt(139 * kMinute).empty());
}

TEST_F(NudgeTest, BothRunOnTheirOwnIntervalsAndStopWhenSwitchedOff) {
  setEyeRestEnabled(*f.store, true);
  setPostureEnabled(*f.store, true);
  setEyeRestIntervalMin(*f.store, 15);
  setPostureIntervalMin(*f.store, 45);
  pollAt(0);
  EXPECT_EQ(pollAt(15 * kMinute), Titles{"👀 Eye rest"});
  EXPECT_EQ(pollAt(30 * kMinute), Titles{"👀 Eye rest"});
  EXPECT_EQ(pollAt(45 * kMinute), (Titles{"👀 Eye rest", "🧍 Posture check"}));
  setEyeRestEnabled(*f.store, false);
  EXPECT_TRUE(pollAt(60 * kMinute).empty());
  EXPECT_EQ(pollAt(90 * kMinute), Titles{"🧍 Posture check"});
  setPostureEnabled(*f.store, false);
  EXPECT_TRUE(pollAt(135 * kMinute).empty());
  EXPECT_FALSE(schedule.nextDue().has_value());
}

TEST_F(NudgeTest, ANewIntervalCountsFromWhenItWasSet) {
  setEyeRestEnabled(*f.store, true);
  pollAt(0);
  // The change is first seen by the poll at minute 10, and the count restarts there: 10 + 30 = 40.
  setEyeRestIntervalMin(*f.store, 30);
  EXPECT_TRUE(pollAt(10 * kMinute).empty());
  EXPECT_TRUE(pollAt(39 * kMinute).empty()) << "not at 20, and not 30 after the start";
  EXPECT_EQ(pollAt(40 * kMinute), Titles{"👀 Eye rest"});
}

TEST(CalmCards, LinesShowTheSwitchAndTheRealInterval) {
  // A default state has both reminders off but already holds their intervals, 20 and 45 minutes.
  AppState s;
  EXPECT_EQ(eyeRestLine(s), "Off — 20-20-20 rule");
  EXPECT_EQ(postureLine(s), "Off — gentle desk nudges");
  s.eyeRestEnabled = true;
  s.postureEnabled = true;
  EXPECT_EQ(eyeRestLine(s), "Running every 20 min");
  EXPECT_EQ(postureLine(s), "Running every 45 min");
  s.eyeRestIntervalMin = 35;
  EXPECT_EQ(eyeRestLine(s), "Running every 35 min");
}

} // namespace
} // namespace tavelo
