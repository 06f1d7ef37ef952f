/*
 * Tests the calm page, its meditation timer and the reminders against a fake clock and a fake
 * platform that records sounds, notifications and permission requests. After moving the clock a
 * test calls tick() or check() itself, and these compare the new time with what was started
 * earlier. Settings and finished sittings go into the store, and the cards and the header are read
 * back from the page to show that it follows.
 */
#include "health/CalmPage.h"
#include "health/calm.h"
#include "shell/theme.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QSpinBox>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

constexpr dates::Millis kMinute = 60'000;

QString headerSub(ui::Page& page) {
  for (QLabel* l : page.header()->findChildren<QLabel*>())
    if (hasStyleClass(l, "page-sub"))
      return l->text();
  return {};
}

class CalmPageTest : public testing::PageFixture {
protected:
  // The ids passed here are names for the same page; "meditation" also opens the timer once the
  // page is in place.
  CalmPage& open(const std::string& pageId = "calm") {
    return openPage<CalmPage>("health", pageId);
  }
  void session(const std::string& date, std::int64_t seconds) {
    MeditationSession s;
    s.date = date;
    s.durationSeconds = seconds;
    addMeditationSession(*f.store, s);
  }
};

TEST_F(CalmPageTest, HeaderSumsTodayAndTheWeek) {
  CalmPage& page = open();
  EXPECT_EQ(headerSub(page), "Today: 0 min calm · 7d: 0 sessions");
  session("2026-03-10", 300);
  session("2026-03-10", 420);
  session("2026-03-05", 600);
  session("2026-03-01", 600); // more than a week ago
  // 300 + 420 seconds make today's 12 minutes, and the week adds the session of 5 March to those
  // two. All were added with the page open, so the header has to update itself.
  EXPECT_EQ(headerSub(page), "Today: 12 min calm · 7d: 3 sessions");
  EXPECT_TRUE(shows(&page, "Silent timer or 4-7-8 breathing"));
}

TEST_F(CalmPageTest, EveryAliasShowsTheHub) {
  for (const char* id : {"meditation", "eye-rest"}) {
    CalmPage& page = open(id);
    EXPECT_TRUE(shows(&page, "Off — 20-20-20 rule")) << id;
    EXPECT_TRUE(shows(&page, "Off — gentle desk nudges")) << id;
  }
}

TEST_F(CalmPageTest, SwitchesAndIntervalsAreStoredAndShownOnTheCards) {
  CalmPage& page = open();
  auto* eyeSwitch = &require(named<ui::CheckBox>(&page, "Eye-rest reminder"), "eye-rest switch");
  QTest::mouseClick(eyeSwitch, Qt::LeftButton);
  EXPECT_TRUE(f.state().eyeRestEnabled);
  EXPECT_TRUE(shows(&page, "Running every 20 min"));

  auto* eyeEvery = &require(named<QSpinBox>(&page, "Eye-rest reminder interval"), "interval");
  EXPECT_EQ(eyeEvery->minimum(), 5);
  EXPECT_EQ(eyeEvery->maximum(), 120);
  // A change in the box is stored at once, with no save step. setValue would clamp a number
  // outside 5 to 120.
  eyeEvery->setValue(35);
  EXPECT_EQ(f.state().eyeRestIntervalMin, 35);
  EXPECT_TRUE(shows(&page, "Running every 35 min"));

  auto* postureEvery = &require(named<QSpinBox>(&page, "Posture check interval"), "interval");
  EXPECT_EQ(postureEvery->maximum(), 180);
  setPostureEnabled(*f.store, true); // from elsewhere: the switch follows
  EXPECT_TRUE(require(named<ui::CheckBox>(&page, "Posture check"), "switch").isChecked());
  EXPECT_TRUE(shows(&page, "Running every 45 min"));
}

TEST_F(CalmPageTest, TheMeditateCardOpensATimerThatRecordsTheSittingWithTheDoneCue) {
  CalmPage& page = open();
  press(&page, "Meditate");
  // The card changes the store's page to the alias, and the CalmPage already open is the one that
  // holds the timer.
  EXPECT_EQ(f.state().page, "meditation");
  MeditationTimer* timer = &require(page.timer(), "the meditation timer");
  EXPECT_TRUE(timer->isOpen());

  press(timer, "5 min");
  EXPECT_EQ(timer->display()->text(), "5:00");
  press(timer, "Start");
  ASSERT_TRUE(timer->running());
  f.clock.advance(2 * kMinute);
  timer->tick();
  EXPECT_EQ(timer->display()->text(), "3:00");
  EXPECT_TRUE(f.state().meditationSessions.empty());

  // Three more minutes complete the five exactly, and the tick at that point ends the run and
  // records its full 300 seconds.
  f.clock.advance(3 * kMinute);
  timer->tick();
  EXPECT_FALSE(timer->running());
  ASSERT_EQ(f.state().meditationSessions.size(), 1u);
  EXPECT_EQ(f.state().meditationSessions.begin()->durationSeconds, 300);
  EXPECT_FALSE(platform.sounds.empty()) << "the done cue";
  EXPECT_EQ(headerSub(page), "Today: 5 min calm · 7d: 1 sessions");
}

TEST_F(CalmPageTest, AStoppedOrInvalidSittingRecordsNothing) {
  CalmPage& page = open("meditation");
  QApplication::processEvents(); // the timer opens once the page is in place
  MeditationTimer* timer = &require(page.timer(), "the timer opened with its page");
  press(timer, "Custom");
  fill(timer, "Custom minutes", "500");
  EXPECT_FALSE(require(button(timer, "Start"), "Start").isEnabled()) << "over three hours";
  fill(timer, "Custom minutes", "12");
  EXPECT_EQ(timer->display()->text(), "12:00");
  press(timer, "Start");
  f.clock.advance(5 * kMinute);
  timer->tick();
  press(timer, "Stop");
  // Fifteen minutes after the start is past the chosen twelve, so a run that had survived Stop
  // would finish here and be recorded.
  f.clock.advance(10 * kMinute);
  timer->tick();
  EXPECT_TRUE(f.state().meditationSessions.empty());
}

TEST_F(CalmPageTest, RemindersNotifyEveryIntervalWhileSwitchedOn) {
  platform.permission = "granted";
  CalmReminders reminders(*f.store, platform);
  EXPECT_FALSE(reminders.running());
  setEyeRestEnabled(*f.store, true);
  setPostureEnabled(*f.store, true);
  EXPECT_TRUE(reminders.running());

  f.clock.advance(20 * kMinute);
  reminders.check();
  ASSERT_EQ(platform.notifications.size(), 1u);
  EXPECT_EQ(platform.notifications[0].title, "👀 Eye rest");
  EXPECT_EQ(platform.notifications[0].body, "Look 20 feet away for 20 seconds");

  // At 45 minutes the eye rest and the posture check fall into one check, eye rest first, which
  // puts posture at index 2.
  f.clock.advance(25 * kMinute);
  reminders.check();
  ASSERT_EQ(platform.notifications.size(), 3u) << "eye rest at 40, posture at 45";
  EXPECT_EQ(platform.notifications[2].title, "🧍 Posture check");
  EXPECT_EQ(platform.notifications[2].body, "Sit up straight and relax your shoulders");

  setEyeRestEnabled(*f.store, false);
  setPostureEnabled(*f.store, false);
  EXPECT_FALSE(reminders.running());
  // An hour covers both intervals, so a reminder still counting would add to the three.
  f.clock.advance(60 * kMinute);
  reminders.check();
  EXPECT_EQ(platform.notifications.size(), 3u);
}

TEST_F(CalmPageTest, SwitchingAReminderOnAsksForNotifications) {
  CalmReminders reminders(*f.store, platform);
  // Creating the reminders asks for nothing; the request comes with the switch.
  EXPECT_EQ(platform.permissionRequests, 0);
  setEyeRestEnabled(*f.store, true);
  EXPECT_EQ(platform.permissionRequests, 1);
}

} // namespace
} // namespace tavelo
