/*
 * Checks the countdown and Pomodoro timers in three steps. Tick, phase, text and field functions
 * get hand-built values, and their results are compared with tables. The start, pause, advance,
 * cancel and tick actions then run on the store in StoreFixture and are judged by its
 * activeTimers. TimerAlarms is driven by snapshots of timers passed in with a time in
 * milliseconds, so no test waits for a real second.
 */
#include "routine/timers.h"
#include "settings/settings.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Builds a timer from just the fields a case varies. The total defaults to 60 because the tick
// cases don't look at it; the percentage cases pass their own.
Timer timer(std::int64_t remaining, bool running, std::int64_t total = 60) {
  Timer t;
  t.id = "t";
  t.totalSeconds = total;
  t.remainingSeconds = remaining;
  t.isRunning = running;
  return t;
}

// Reaching zero and stopping are two separate ticks: 1 running becomes 0 still running, and the
// following tick turns that into 0 stopped. Code that takes "remaining is 0" to mean "not running"
// is wrong for one tick.
TEST(TimerTick, CountsDownRunningTimersAndClearsRunningOnlyAfterZero) {
  struct Case {
    const char* what;
    std::int64_t remaining;
    bool running;
    std::int64_t nextRemaining;
    bool nextRunning;
  } cases[] = {
      {"running counts down", 42, true, 41, true},
      {"the last second leaves it running at 0", 1, true, 0, true},
      {"the tick after that stops it", 0, true, 0, false},
      {"paused stays paused", 42, false, 42, false},
      {"finished and stopped stays so", 0, false, 0, false},
  };
  for (const Case& c : cases) {
    const Timer next = tickedTimer(timer(c.remaining, c.running));
    EXPECT_EQ(next.remainingSeconds, c.nextRemaining) << c.what;
    EXPECT_EQ(next.isRunning, c.nextRunning) << c.what;
  }
}

// Walks nine phases in a row. The session number goes up when a break ends, not when it starts, so
// session 4 earns the long break and is still 4 during it; focus #5 then begins a new round with a
// short break.
TEST(PomodoroPhase, FocusBreaksAndALongBreakEveryNSessions) {
  PomodoroConfig config; // 25 / 5 / 15, long break every 4
  Timer t;
  t.mode = "pomodoro";
  t.pomodoroPhase = "work";
  t.pomodoroSession = 1;
  struct Step {
    const char* phase;
    std::int64_t session;
    std::int64_t seconds;
    const char* label;
  } expected[] = {
      {"short_break", 1, 300, "☕ Short break"},  {"work", 2, 1500, "🍅 Focus #2"},
      {"short_break", 2, 300, "☕ Short break"},  {"work", 3, 1500, "🍅 Focus #3"},
      {"short_break", 3, 300, "☕ Short break"},  {"work", 4, 1500, "🍅 Focus #4"},
      {"long_break", 4, 900, "🛋 Long break"}, {"work", 5, 1500, "🍅 Focus #5"},
      {"short_break", 5, 300, "☕ Short break"},
  };
  for (const Step& e : expected) {
    const PomodoroStep next = nextPomodoroPhase(t, config);
    EXPECT_EQ(next.phase, e.phase) << "after session " << t.pomodoroSession;
    EXPECT_EQ(next.session, e.session);
    EXPECT_EQ(next.seconds, e.seconds);
    EXPECT_EQ(next.label, e.label);
    t.pomodoroPhase = next.phase;
    t.pomodoroSession = next.session;
  }
}

// The break is long when the finished session is a multiple of the configured count: with 2,
// session 2 is long and session 3 short. A count of 0 has to be handled apart, since an integer
// remainder by zero is undefined in C++; it gives a short break.
TEST(PomodoroPhase, OtherCountsAndAMissingSession) {
  struct Case {
    const char* what;
    std::int64_t sessionsBeforeLong;
    std::int64_t session;
    const char* next;
  } cases[] = {
      {"every 2: session 2 earns a long break", 2, 2, "long_break"},
      {"every 2: session 3 a short one", 2, 3, "short_break"},
      {"every 1: always long", 1, 7, "long_break"},
      {"a count of 0 never comes round", 0, 4, "short_break"},
      {"a missing session is session 1", 1, 0, "long_break"},
  };
  for (const Case& c : cases) {
    PomodoroConfig config;
    config.sessionsBeforeLong = c.sessionsBeforeLong;
    Timer t;
    t.mode = "pomodoro";
    t.pomodoroPhase = "work";
    t.pomodoroSession = c.session;
    EXPECT_EQ(nextPomodoroPhase(t, config).phase, c.next) << c.what;
  }
  // No session is set here. It counts as 1, so leaving the break makes it 1 + 1 = 2.
  Timer fromBreak;
  fromBreak.pomodoroPhase = "long_break";
  EXPECT_EQ(nextPomodoroPhase(fromBreak, PomodoroConfig{}).label, "🍅 Focus #2")
      << "a break without a session follows session 1";
}

TEST(TimerTexts, TimeAndShare) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  } times[] = {{0, "00:00"},      {42, "00:42"},     {60, "01:00"},      {3599, "59:59"},
               {3600, "1:00:00"}, {3661, "1:01:01"}, {36000, "10:00:00"}};
  for (const Case& c : times)
    EXPECT_EQ(timeText(c.seconds), c.text) << c.seconds;

  struct Share {
    std::int64_t remaining, total;
    int percent;
  } shares[] = {{60, 60, 100}, {30, 60, 50}, {1, 200, 1}, {1, 300, 0}, {0, 60, 0}, {5, 0, 0}};
  // The share is rounded to the nearest whole percent: 1 of 200 is 0.5 and gives 1, while 1 of 300
  // is about 0.33 and gives 0. A total of 0 gives 0 percent instead of dividing by zero.
  for (const Share& s : shares)
    EXPECT_EQ(remainingPercent(timer(s.remaining, true, s.total)), s.percent)
        << s.remaining << "/" << s.total;
}

class TimersTest : public ::testing::Test {
protected:
  StoreFixture f;
};

TEST_F(TimersTest, ActionsAppendAndChangeOnlyTheirTimer) {
  const Timer a = startTimer(*f.store, "Tea", 300, "#06B6D4");
  const Timer p = startPomodoro(*f.store);
  const auto& timers = f.state().activeTimers;
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].id, a.id) << "oldest first";
  EXPECT_EQ(timers[0].mode, "timer");
  EXPECT_TRUE(timers[0].isRunning);
  EXPECT_EQ(timers[1].label, "🍅 Focus");
  EXPECT_EQ(timers[1].totalSeconds, 1500);
  EXPECT_EQ(timers[1].color, "#EF4444");
  EXPECT_EQ(timers[1].pomodoroPhase, "work");
  EXPECT_EQ(timers[1].pomodoroSession, 1);

  pauseTimer(*f.store, a.id);
  tickTimers(*f.store);
  EXPECT_FALSE(f.state().activeTimers[0].isRunning);
  EXPECT_EQ(f.state().activeTimers[0].remainingSeconds, 300);
  EXPECT_EQ(f.state().activeTimers[1].remainingSeconds, 1499);
  resumeTimer(*f.store, a.id);
  EXPECT_TRUE(f.state().activeTimers[0].isRunning);

  advancePomodoroPhase(*f.store, a.id);
  EXPECT_EQ(f.state().activeTimers[0].remainingSeconds, 300) << "a countdown has no phases";
  // A phase change replaces both lengths, so the 1499 seconds left of the focus session are
  // dropped and the break starts at 300 of 300.
  advancePomodoroPhase(*f.store, p.id);
  EXPECT_EQ(f.state().activeTimers[1].label, "☕ Short break");
  EXPECT_EQ(f.state().activeTimers[1].remainingSeconds, 300);
  EXPECT_EQ(f.state().activeTimers[1].totalSeconds, 300);

  cancelTimer(*f.store, a.id);
  ASSERT_EQ(f.state().activeTimers.size(), 1u);
  EXPECT_EQ(f.state().activeTimers[0].id, p.id);
}

// The work length is read when a focus phase begins. The session under way keeps 25 * 60 = 1500
// seconds; the one after the break gets 50 * 60 = 3000.
TEST_F(TimersTest, ANewWorkLengthWaitsForTheNextFocusSession) {
  const Timer p = startPomodoro(*f.store);
  setPomodoroField(*f.store, &PomodoroConfig::workMinutes, "50");
  EXPECT_EQ(f.state().activeTimers[0].totalSeconds, 1500);
  EXPECT_EQ(f.state().activeTimers[0].remainingSeconds, 1500);
  advancePomodoroPhase(*f.store, p.id); // to the break
  advancePomodoroPhase(*f.store, p.id); // focus #2
  EXPECT_EQ(f.state().activeTimers[0].totalSeconds, 3000);
}

// Reading skips a leading space and stops where the whole number ends, so "2.5" gives 2 and "7min"
// gives 7. Results below 1 and text without a number become 1, so a stored field is at least 1.
TEST(PomodoroField, LeadingWholeNumberOrOne) {
  struct Case {
    const char* typed;
    std::int64_t value;
  } cases[] = {{"25", 25}, {"2.5", 2},  {"0", 1},  {"", 1},
               {"abc", 1}, {"7min", 7}, {" 3", 3}, {"-5", 1}};
  for (const Case& c : cases)
    EXPECT_EQ(pomodoroFieldValue(c.typed), c.value) << c.typed;
}

TEST_F(TimersTest, CustomTimerTakesDigitsAndStartsNothingForZero) {
  EXPECT_EQ(customMinutesText("12a"), "12");
  EXPECT_EQ(customMinutesText("1a2b345"), "1234") << "at most four digits";
  EXPECT_FALSE(startCustomTimer(*f.store, "Tea", "0"));
  EXPECT_FALSE(startCustomTimer(*f.store, "Tea", ""));
  EXPECT_TRUE(f.state().activeTimers.empty());

  // A blank label is replaced by one made from the minutes, and " Tea " is trimmed. Leading zeros
  // do not matter: "007" is 7 minutes, 7 * 60 = 420 seconds.
  EXPECT_TRUE(startCustomTimer(*f.store, "  ", "12"));
  EXPECT_TRUE(startCustomTimer(*f.store, " Tea ", "007"));
  ASSERT_EQ(f.state().activeTimers.size(), 2u);
  EXPECT_EQ(f.state().activeTimers[0].label, "12m timer");
  EXPECT_EQ(f.state().activeTimers[0].totalSeconds, 720);
  EXPECT_EQ(f.state().activeTimers[0].color, "#06B6D4");
  EXPECT_EQ(f.state().activeTimers[1].label, "Tea");
  EXPECT_EQ(f.state().activeTimers[1].totalSeconds, 420);
}

// Timers are not stored: ticking them must not touch the disk, and a restart has none.
TEST_F(TimersTest, TicksWriteNothingAndARestartForgetsTimersButNotTheConfig) {
  setPomodoroField(*f.store, &PomodoroConfig::sessionsBeforeLong, "3");
  // Taken after the config change, which is itself stored, so that the comparison below covers
  // just the timer actions and the ticks.
  const int writes = f.local.documentWrites();
  startTimer(*f.store, "Tea", 300, "#06B6D4");
  startPomodoro(*f.store);
  for (int i = 0; i < 5; ++i)
    tickTimers(*f.store);
  EXPECT_EQ(f.state().activeTimers[0].remainingSeconds, 295);
  EXPECT_EQ(f.local.documentWrites(), writes);

  AppStore& reopened = f.reopen();
  EXPECT_TRUE(reopened.state().activeTimers.empty());
  EXPECT_EQ(reopened.state().pomodoroConfig->sessionsBeforeLong, 3);
  EXPECT_EQ(timerCountsLine(reopened.state().activeTimers), "0 active · 0 finished");
}

// --- Alarms, on a clock the test moves ---------------------------------------------------------

Collection<Timer> timers(std::vector<std::pair<const char*, std::int64_t>> remaining) {
  Collection<Timer> out;
  for (const auto& [id, seconds] : remaining) {
    Timer t;
    t.id = id;
    t.remainingSeconds = seconds;
    t.isRunning = true;
    out = out.appended(t);
  }
  return out;
}

using Ids = std::vector<std::string>;

// An alarm starts on the step from above 0 to 0 between two observations. From then on due repeats
// it at 3000 ms intervals: it sounds at 2000, then falls due at 5000 and 8000. Observing 0 again,
// as at 3000, neither sounds nor moves the next time.
TEST(TimerAlarms, SoundsAtOnceThenEveryThreeSecondsUntilDismissed) {
  TimerAlarms alarms;
  EXPECT_EQ(alarms.observe(timers({{"a", 2}, {"b", 10}}), 0), Ids{});
  EXPECT_EQ(alarms.observe(timers({{"a", 1}, {"b", 9}}), 1000), Ids{});
  EXPECT_EQ(alarms.observe(timers({{"a", 0}, {"b", 8}}), 2000), Ids{"a"}) << "at once";
  EXPECT_EQ(alarms.observe(timers({{"a", 0}, {"b", 7}}), 3000), Ids{}) << "not again per tick";
  EXPECT_EQ(alarms.nextDue(), 5000);
  EXPECT_EQ(alarms.due(4999), Ids{});
  EXPECT_EQ(alarms.due(5000), Ids{"a"});
  EXPECT_EQ(alarms.nextDue(), 8000);
  EXPECT_EQ(alarms.due(8100), Ids{"a"});
  alarms.dismiss("a");
  EXPECT_EQ(alarms.due(20000), Ids{});
  EXPECT_EQ(alarms.nextDue(), std::nullopt);
  EXPECT_EQ(alarms.observe(timers({{"a", 0}, {"b", 6}}), 21000), Ids{})
      << "a dismissed timer still at 0 stays quiet";
}

// Three ways for a ringing timer to go quiet without dismiss: it is absent from the observed list,
// its remaining time is above 0 again, or clear is called.
TEST(TimerAlarms, StopsWhenTheTimerGoesRisesOrThePageIsLeft) {
  struct Case {
    const char* what;
    std::function<void(TimerAlarms&)> then;
  } cases[] = {
      {"cancelled", [](TimerAlarms& a) { a.observe(timers({}), 2500); }},
      {"next phase",
       [](TimerAlarms& a) {
         a.observe(timers({{"a", 300}}), 2500);
       }},
      {"page left", [](TimerAlarms& a) { a.clear(); }},
  };
  for (const Case& c : cases) {
    TimerAlarms alarms;
    // The sighting at 1 has to come first, because a timer first seen at 0 does not ring.
    alarms.observe(timers({{"a", 1}}), 0);
    ASSERT_EQ(alarms.observe(timers({{"a", 0}}), 1000), Ids{"a"}) << c.what;
    c.then(alarms);
    EXPECT_FALSE(alarms.ringing("a")) << c.what;
    EXPECT_EQ(alarms.due(60000), Ids{}) << c.what;
  }
}

// In the first observation a is already at 0, so there is no step down to see and it stays silent.
// b was seen at 1 before and rings from the same list, so the rule is applied per timer.
TEST(TimerAlarms, ATimerFirstSeenAtZeroIsFinishedWithoutAnAlarm) {
  TimerAlarms alarms;
  EXPECT_EQ(alarms.observe(timers({{"a", 0}, {"b", 1}}), 0), Ids{});
  EXPECT_EQ(alarms.observe(timers({{"a", 0}, {"b", 0}}), 1000), Ids{"b"});
  EXPECT_FALSE(alarms.ringing("a"));
  // A timer added already finished is first seen at 0 as well.
  EXPECT_EQ(alarms.observe(timers({{"a", 0}, {"b", 0}, {"c", 0}}), 2000), Ids{});
}

} // namespace
} // namespace tavelo
