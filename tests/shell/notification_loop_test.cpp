/*
 * Drives NotificationLoop against a store fixture and a fake platform that records what is shown,
 * so the tests read platform.notifications instead of a real desktop. Store edits reach the loop
 * during the updating call itself, so expectations follow an edit without waiting; only the
 * repeating check has to run the event loop. Each fixture test starts with permission granted and
 * one due reminder, r1, while notifications stay off until enable() is called. The button tests
 * add a due dose and the application's own actions, then press buttons by key.
 */
#include "app/application_views.h"
#include "shell/app_shell.h"
#include "shell/notification_loop.h"
#include "shell/page_registry.h"
#include "store/actions.h"
#include "support/due_notices.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"
#include "support/waits.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace tavelo {
namespace {

using testing::FakePlatform;
using testing::StoreFixture;

// 10:00 on 2026-03-09 is almost a day before the fixture's clock, 09:30 UTC on 2026-03-10, so the
// reminder is due in whatever time zone the test runs.
Reminder dueReminder(const char* id, const char* title) {
  Reminder r;
  r.id = id;
  r.title = title;
  r.description = "Bring the invoice";
  r.date = "2026-03-09";
  r.time = "10:00";
  return r;
}

// Prepends, so a later reminder stands ahead of r1 in the store although its notice comes after
// r1's. The lambda moves r out and must therefore run only once.
void addReminderRecord(AppStore& store, Reminder r) {
  updateState(store, [&](AppState& s) { s.reminders = s.reminders.prepended(std::move(r)); });
}

// Keeps the order of platform.notifications, so a comparison checks sequence as well as content.
std::vector<std::string> titles(const FakePlatform& platform) {
  std::vector<std::string> out;
  for (const auto& n : platform.notifications)
    out.push_back(n.title);
  return out;
}

class NotificationLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform.permission = "granted";
    addReminderRecord(*f.store, dueReminder("r1", "Call the plumber"));
  }
  void enable(bool on = true) {
    updateSettings(*f.store, [&](Settings& s) { s.notificationsEnabled = on; });
  }

  // The tests hold the loop as a local, so it is gone before the store and platform it was given.
  StoreFixture f;
  FakePlatform platform;
};

TEST_F(NotificationLoopTest, RunsOnlyWhileUnlockedWithNotificationsOn) {
  NotificationLoop loop(*f.store, platform, /*locked=*/false);
  EXPECT_FALSE(loop.running());
  EXPECT_TRUE(platform.notifications.empty()) << "notifications are off by default";

  enable();
  EXPECT_TRUE(loop.running());
  EXPECT_EQ(loop.intervalMs(), 60'000);
  EXPECT_EQ(titles(platform), std::vector<std::string>{"🔔 Call the plumber"})
      << "turning notifications on checks at once";
  EXPECT_EQ(platform.notifications[0].body, "Bring the invoice");
  EXPECT_GE(platform.permissionRequests, 1);

  loop.setLocked(true);
  EXPECT_FALSE(loop.running());
  // r2 stays in the store unchecked; the unlock below is what brings it up.
  addReminderRecord(*f.store, dueReminder("r2", "Renew passport"));
  EXPECT_EQ(platform.notifications.size(), 1u) << "nothing is checked while locked";

  loop.setLocked(false);
  EXPECT_TRUE(loop.running());
  EXPECT_EQ(titles(platform), (std::vector<std::string>{"🔔 Call the plumber", "🔔 Renew passport"}))
      << "unlocking checks at once, and what fired before is not shown again";

  enable(false);
  EXPECT_FALSE(loop.running());
}

TEST_F(NotificationLoopTest, AnEditChecksAtOnceNotAtTheNextMinute) {
  enable();
  // Notifications are already on, so construction itself checks and shows r1.
  NotificationLoop loop(*f.store, platform, false);
  ASSERT_EQ(platform.notifications.size(), 1u);

  // A reminder moved back into the past is due now; the edit alone brings it up.
  Reminder later = dueReminder("r2", "Water the plants");
  // A day after the fixture's clock, so adding it shows nothing.
  later.date = "2026-03-11";
  addReminderRecord(*f.store, later);
  EXPECT_EQ(platform.notifications.size(), 1u);
  updateState(*f.store, [](AppState& s) {
    s.reminders = s.reminders.updatedById("r2", [](Reminder& r) { r.date = "2026-03-09"; });
  });
  EXPECT_EQ(titles(platform),
            (std::vector<std::string>{"🔔 Call the plumber", "🔔 Water the plants"}));

  // Changes elsewhere do not restart it.
  const int asked = platform.permissionRequests;
  // The permission count stands for checks made: if a page change restarted the loop, it would
  // rise.
  setPage(*f.store, "money");
  EXPECT_EQ(platform.permissionRequests, asked);
}

TEST_F(NotificationLoopTest, ItemsCheckedWithoutPermissionAreNotShownLaterInTheRun) {
  platform.permission = "denied";
  enable();
  // r1 is handled here with permission denied, and that is enough to keep it from being shown
  // later.
  NotificationLoop loop(*f.store, platform, false);
  EXPECT_TRUE(platform.notifications.empty());

  platform.permission = "granted";
  addReminderRecord(*f.store, dueReminder("r2", "Pay rent"));
  EXPECT_EQ(titles(platform), std::vector<std::string>{"🔔 Pay rent"})
      << "the first reminder was handled unseen while permission was withdrawn";
}

TEST_F(NotificationLoopTest, TheRepeatingCheckFindsWhatHasBecomeDue) {
  Reminder soon = dueReminder("r2", "Stand-up");
  soon.date = "2026-03-10";
  soon.time = "09:31"; // the fixture's clock reads 09:30 UTC
  addReminderRecord(*f.store, soon);
  enable();
  // Reminder times are local, so the zone is fixed before the loop exists; otherwise 09:31 could
  // lie hours away from the clock.
  testing::ScopedTimeZone utc("UTC");
  // Ten milliseconds replace the usual 60,000 so that the timer fires many times within the test.
  NotificationLoop loop(*f.store, platform, false, nullptr, /*intervalMs=*/10);
  ASSERT_EQ(platform.notifications.size(), 1u);
  // Moves the clock from 09:30 to 09:31 without touching the store, so only the timer can find r2.
  f.clock.advance(60'000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return platform.notifications.size() == 2; }, 2000));
  EXPECT_EQ(platform.notifications[1].title, "🔔 Stand-up");
  // Several more checks have run by the time a timer of five intervals is due.
  std::size_t shown = 0;
  ASSERT_TRUE(testing::probeWhenDue(50, [&] { shown = platform.notifications.size(); }));
  EXPECT_EQ(shown, 2u) << "each notice once per run";
}

TEST_F(NotificationLoopTest, TheShellRunsTheLoopWhileUnlocked) {
  clearPageViews();
  clearStartOfDayTasks();
  enable();
  setPin(*f.store, "hash");
  auto shell = std::make_unique<AppShell>(*f.store, platform);
  EXPECT_FALSE(shell->notificationLoop()->running());
  EXPECT_TRUE(platform.notifications.empty());
  shell->unlock();
  EXPECT_TRUE(shell->notificationLoop()->running());
  EXPECT_EQ(platform.notifications.size(), 1u);
  shell.reset();
}

// The buttons of the notices, with the application's own actions behind them.
class NoticeButtonsTest : public NotificationLoopTest {
protected:
  // The old actions are cleared before the application registers its own; the other order would
  // leave the notices without any.
  void SetUp() override {
    NotificationLoopTest::SetUp();
    clearNotificationActions();
    registerApplicationViews();
    testing::addDueDose(*f.store);
  }
  // The registries are not part of the fixture, so they are emptied to keep one test's entries out
  // of the next.
  void TearDown() override {
    clearNotificationActions();
    clearPageViews();
    clearStartOfDayTasks();
    setLockViewFactory(nullptr);
  }
  // Needs l1 to be in the store, as the search result is dereferenced directly; reminderDone()
  // needs r1 likewise.
  const MedicationLog& dose() const { return *f.store->state().medicationLogs.findById("l1"); }
  bool reminderDone() const { return f.store->state().reminders.findById("r1")->isCompleted; }
};

TEST_F(NoticeButtonsTest, DoseAndReminderNoticesCarryButtonsThatActAtOnceOrAfterUnlock) {
  enable();
  NotificationLoop loop(*f.store, platform, /*locked=*/false);
  std::map<std::string, std::string> buttons; // key → label
  for (const auto& n : platform.notifications)
    buttons[n.actionKey] = n.actionLabel;
  // A key is a kind prefix plus the record id, such as med- and l1. The map sorts by key, so the
  // order of the notices does not matter.
  EXPECT_EQ(buttons,
            (std::map<std::string, std::string>{{"med-l1", "✓ Taken"}, {"rem-r1", "✓ Done"}}));

  platform.pressNotificationAction("rem-r1");
  EXPECT_TRUE(reminderDone());
  platform.pressNotificationAction("rem-r1"); // again: a done reminder is not reopened
  EXPECT_TRUE(reminderDone());

  loop.setLocked(true);
  // The press is kept rather than dropped, and the unlock below carries it out.
  platform.pressNotificationAction("med-l1");
  EXPECT_EQ(dose().status, "pending") << "nothing changes while locked";
  loop.setLocked(false);
  EXPECT_EQ(dose().status, "taken");
  EXPECT_TRUE(dose().takenAt.has_value());
}

TEST_F(NoticeButtonsTest, APressForARecordGoneByUnlockOrForAnotherNoticeChangesNothing) {
  NotificationLoop loop(*f.store, platform, /*locked=*/true);
  platform.pressNotificationAction("med-l1");
  platform.pressNotificationAction("veh-ins-v1-7d"); // a notice with no button
  platform.pressNotificationAction("med-missing");
  // The press for l1 is still waiting here, so unlocking must cope with a record that no longer
  // exists.
  updateState(*f.store, [](AppState& s) { s.medicationLogs = s.medicationLogs.removedById("l1"); });
  const AppState before = f.store->state();
  loop.setLocked(false);
  EXPECT_TRUE(f.store->state().medicationLogs.sameAs(before.medicationLogs));
  EXPECT_TRUE(f.store->state().reminders.sameAs(before.reminders));
}

} // namespace
} // namespace tavelo
