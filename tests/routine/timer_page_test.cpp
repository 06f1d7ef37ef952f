/*
 * Exercises countdown and pomodoro timers through the Timer page, checking the store, the visible
 * text and the sounds played. A timer lives in the store and loses one second per tick; the page
 * supplies the ticks while it is open and something runs, and rings an alarm when a timer reaches
 * zero in front of it. Two tests let real time pass, to show that the page's clock runs while the
 * page is open and stays still after leaving.
 */
#include "routine/TimerPage.h"
#include "routine/timers.h"
#include "shell/app_shell.h"
#include "shell/sound_synth.h"
#include "shell/ui/charts.h"
#include "store/actions.h"
#include "support/page_fixture.h"
#include "support/waits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// The Timer page in the shell. Most tests tick by hand, as the page's clock would.
class TimerPageTest : public testing::PageFixture {
protected:
  TimerPage& open() { return openPage<TimerPage>("routine", "timer"); }
  QString sub(TimerPage& page) {
    for (QLabel* l : page.header()->findChildren<QLabel*>())
      if (l->text().contains(" active · "))
        return l->text();
    return {};
  }
  // Timer cues each get an output of their own; effect cues share one.
  std::vector<std::size_t> timerCues() const {
    std::vector<std::size_t> out;
    for (const auto& s : platform.sounds)
      if (!s.shared)
        out.push_back(s.samples);
    return out;
  }
  // A cue is recognised by its number of samples, so these two must differ in length for the
  // comparisons to tell them apart.
  static std::size_t done() { return renderTimerCue(TimerCue::Done).size(); }
  static std::size_t phase() { return renderTimerCue(TimerCue::Phase).size(); }
  // Edits the stored timer directly, so a 25-minute phase can be brought to one tick from its end.
  void setRemaining(const std::string& id, std::int64_t seconds) {
    updateState(*f.store, [&](AppState& s) {
      s.activeTimers =
          s.activeTimers.updatedById(id, [&](Timer& t) { t.remainingSeconds = seconds; });
    });
  }
};

TEST_F(TimerPageTest, PresetsAndTheCustomFormStartCountdowns) {
  TimerPage& page = open();
  EXPECT_EQ(page.tab(), "countdown");
  EXPECT_EQ(sub(page), "0 active · 0 finished");
  EXPECT_TRUE(shows(&page, "No active timers"));
  EXPECT_TRUE(shows(&page, "Active (0)"));

  press(&page, "5 min");
  ASSERT_EQ(f.state().activeTimers.size(), 1u);
  EXPECT_EQ(f.state().activeTimers[0].label, "5 min");
  EXPECT_EQ(f.state().activeTimers[0].totalSeconds, 300);
  EXPECT_EQ(sub(page), "1 active · 0 finished");
  EXPECT_TRUE(shows(&page, "Active (1)"));
  EXPECT_TRUE(shows(&page, "05:00"));
  EXPECT_TRUE(shows(&page, "05:00 total"));

  QPushButton* start = button(&page, "Start");
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->isEnabled()) << "no minutes yet";
  // The letter is dropped, and further down the length stops at four digits.
  fill(&page, "Minutes", "12a");
  EXPECT_EQ(field<QLineEdit>(&page, "Minutes")->text(), "12");
  fill(&page, "Minutes", "123456");
  EXPECT_EQ(field<QLineEdit>(&page, "Minutes")->text(), "1234");
  // Zero still enables Start, so the refusal comes when the button is pressed.
  fill(&page, "Minutes", "0");
  EXPECT_TRUE(start->isEnabled());
  press(&page, "Start");
  EXPECT_EQ(f.state().activeTimers.size(), 1u) << "0 minutes start nothing";

  fill(&page, "Label (optional)", "  Tea ");
  fill(&page, "Minutes", "3");
  // Return in the field submits like the button: 3 minutes become 180 seconds, the label is
  // trimmed and both fields are cleared.
  QTest::keyClick(field<QLineEdit>(&page, "Minutes"), Qt::Key_Return);
  ASSERT_EQ(f.state().activeTimers.size(), 2u);
  EXPECT_EQ(f.state().activeTimers[1].label, "Tea");
  EXPECT_EQ(f.state().activeTimers[1].totalSeconds, 180);
  EXPECT_EQ(field<QLineEdit>(&page, "Minutes")->text(), "");
  EXPECT_EQ(field<QLineEdit>(&page, "Label (optional)")->text(), "");

  // With no label given, the name is made from the minutes.
  fill(&page, "Minutes", "2");
  press(&page, "Start");
  EXPECT_EQ(f.state().activeTimers[2].label, "2m timer");
}

// A tick changes only what is not stored, so a running timer never writes to the disk.
TEST_F(TimerPageTest, ARunningTimerTicksEverySecondWithoutWritingToDisk) {
  TimerPage& page = open();
  press(&page, "1 min");
  EXPECT_TRUE(page.ticking());
  // Counted after the start, so only writes made while ticking would show up.
  const int writes = f.local.documentWrites();
  // Real time: from 60 to 58 takes two ticks. The next check also accepts 00:57, as another tick
  // may land in between.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return f.state().activeTimers[0].remainingSeconds <= 58; }, 5000));
  EXPECT_TRUE(shows(&page, "00:58") || shows(&page, "00:57"));
  EXPECT_EQ(f.local.documentWrites(), writes);

  press(&page, "⏸ Pause");
  EXPECT_FALSE(f.state().activeTimers[0].isRunning);
  EXPECT_FALSE(page.ticking()) << "nothing runs, nothing ticks";
  EXPECT_TRUE(shows(&page, "Paused"));
  press(&page, "▶ Resume");
  EXPECT_TRUE(page.ticking());
}

TEST_F(TimerPageTest, AFinishedCountdownAlarmsAtOnceAndDismissRemovesIt) {
  TimerPage& page = open();
  // Two seconds: the first tick leaves 1 and stays silent, the second reaches 0 and rings, and the
  // third clears isRunning without ringing again. Between the last two the timer counts as both
  // active and finished.
  const std::string id = tavelo::startTimer(*f.store, "Eggs", 2, "#10B981").id;
  tickTimers(*f.store);
  EXPECT_TRUE(timerCues().empty());
  tickTimers(*f.store);
  EXPECT_EQ(timerCues(), std::vector<std::size_t>{done()}) << "the done cue, at once";
  EXPECT_TRUE(page.alarms().ringing(id));
  EXPECT_TRUE(f.state().activeTimers[0].isRunning) << "still running until the next tick";
  EXPECT_EQ(sub(page), "1 active · 1 finished");
  EXPECT_TRUE(shows(&page, "Done!"));
  EXPECT_TRUE(shows(&page, "00:00"));
  ASSERT_EQ(page.cards().size(), 1u);
  TimerCard* card = page.cards()[0];
  EXPECT_TRUE(card->blinking());
  EXPECT_EQ(card->findChild<ui::ProgressRing*>()->centreText(), "✓");
  EXPECT_FALSE(button(&page, "⏸ Pause"));

  tickTimers(*f.store);
  EXPECT_FALSE(f.state().activeTimers[0].isRunning);
  EXPECT_FALSE(page.ticking());
  EXPECT_EQ(timerCues().size(), 1u) << "a tick does not start the alarm again";

  press(&page, "Dismiss");
  EXPECT_TRUE(f.state().activeTimers.empty());
  EXPECT_FALSE(page.alarms().ringing(id));
  EXPECT_TRUE(shows(&page, "No active timers"));
}

TEST_F(TimerPageTest, ATimerFinishedWhileThePageWasAwayShowsFinishedWithoutAnAlarm) {
  const std::string id = tavelo::startTimer(*f.store, "Eggs", 1, "#10B981").id;
  tickTimers(*f.store); // the last second passed on another page
  TimerPage& page = open();
  EXPECT_TRUE(shows(&page, "Done!"));
  // The alarm answers the moment of reaching zero, and this page opened only after it.
  EXPECT_FALSE(page.alarms().ringing(id));
  EXPECT_TRUE(timerCues().empty());
}

TEST_F(TimerPageTest, LeavingThePageStopsTheClockAndTheTimersWaitWhereTheyAre) {
  const std::string running = tavelo::startTimer(*f.store, "Run", 600, "#06B6D4").id;
  const std::string paused = tavelo::startTimer(*f.store, "Paused", 42, "#06B6D4").id;
  pauseTimer(*f.store, paused);
  const std::string finishing = tavelo::startTimer(*f.store, "Eggs", 1, "#10B981").id;
  // Becomes null if the view is destroyed, so the assertion after setPage guards the calls that
  // follow it.
  QPointer<TimerPage> page = &open();
  EXPECT_TRUE(page->ticking());
  tickTimers(*f.store);
  ASSERT_TRUE(page->alarms().ringing(finishing));

  setPage(*f.store, "habits");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->ticking());
  EXPECT_FALSE(page->alarms().ringing(finishing)) << "leaving stops every alarm";
  // Taken after leaving, so sounds already played do not count.
  const std::size_t sounds = platform.sounds.size();
  // Long enough for three one-second ticks, had the clock kept running.
  EXPECT_TRUE(testing::probeWhenDue(3500, [&] {
    EXPECT_EQ(f.state().activeTimers[0].remainingSeconds, 599) << "nothing ticks elsewhere";
    EXPECT_EQ(platform.sounds.size(), sounds) << "and nothing sounds";
  }));

  TimerPage& back = open();
  // The paused timer kept its 42 seconds through the tick, while Run went from 600 to 599, shown
  // as 09:59.
  EXPECT_TRUE(shows(&back, "00:42"));
  EXPECT_TRUE(shows(&back, "Paused"));
  EXPECT_TRUE(shows(&back, "09:59"));
  EXPECT_TRUE(back.ticking());
  (void)running;
}

TEST_F(TimerPageTest, PomodoroStartsOnceAndNextPhaseMovesOnWithThePhaseCue) {
  TimerPage& page = open();
  press(&page, "🍅 Pomodoro");
  EXPECT_EQ(page.tab(), "pomodoro");
  EXPECT_TRUE(shows(&page, "Work 25m → Break 5m → Long break every 4 sessions"));
  press(&page, "🍅 Start Pomodoro");
  ASSERT_EQ(f.state().activeTimers.size(), 1u);
  EXPECT_FALSE(button(&page, "🍅 Start Pomodoro")) << "one pomodoro at a time";
  EXPECT_TRUE(shows(&page, "Session running below ↓"));
  EXPECT_TRUE(shows(&page, "🍅 Focus"));
  EXPECT_TRUE(shows(&page, "🎯 Focus"));
  EXPECT_TRUE(shows(&page, "Session #1"));
  EXPECT_TRUE(shows(&page, "25:00"));

  const std::string id = f.state().activeTimers[0].id;
  // One second left, so the single tick below ends the work phase and rings.
  setRemaining(id, 1);
  tickTimers(*f.store);
  EXPECT_EQ(timerCues(), std::vector<std::size_t>{done()});
  press(&page, "→ Next Phase");
  EXPECT_EQ(timerCues(), (std::vector<std::size_t>{done(), phase()}));
  // Moving on also silences the alarm of the finished phase; the timer itself stays in the list
  // and is given the new phase.
  EXPECT_FALSE(page.alarms().ringing(id));
  const Timer& t = f.state().activeTimers[0];
  EXPECT_EQ(t.pomodoroPhase, "short_break");
  EXPECT_TRUE(t.isRunning) << "the next phase runs at once";
  EXPECT_TRUE(shows(&page, "☕ Short break"));
  EXPECT_TRUE(shows(&page, "☕ Break"));
  EXPECT_TRUE(shows(&page, "05:00"));

  press(&page, "Countdown Timer");
  EXPECT_TRUE(shows(&page, "No active timers")) << "the countdown tab lists countdowns only";
  // The header still counts the pomodoro, although the tab below it lists no card.
  EXPECT_EQ(sub(page), "1 active · 0 finished");
}

} // namespace
} // namespace tavelo
