/*
 * Drives the day page through its widgets: a test seeds the store and the clock, opens the page,
 * then reads labels, presses buttons or sends events and looks at the store again. The helpers sit
 * on the shared page fixture, which supplies the store, the clock and a platform object that
 * records played sounds. State that shapes the first view, such as the date, is put in place
 * before open(). Effects that may arrive after the triggering call are awaited with qWaitFor
 * before being checked.
 */
#include "card_rows.h"
#include "routine/MyDayPage.h"
#include "routine/habits.h"
#include "routine/reminders.h"
#include "shell/sound_synth.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

// value() takes a successful parse for granted, so the argument must be a valid ISO timestamp.
dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

class MyDayPageTest : public testing::PageFixture {
protected:
  MyDayPage& open() { return openPage<MyDayPage>("routine", "my-day"); }
  // Appends, so the order of calls is the order in the store. Leaving out the time makes the
  // reminder unscheduled.
  void addReminder(const std::string& id, const std::string& title, const std::string& date,
                   std::optional<std::string> time = std::nullopt, bool done = false) {
    Reminder r;
    r.id = id;
    r.title = title;
    r.date = date;
    r.time = std::move(time);
    r.isCompleted = done;
    updateState(*f.store, [&](AppState& s) { s.reminders = s.reminders.appended(r); });
  }
  // Returns an empty string when no header label holds the fragment, so a missing subtitle fails
  // the comparison in the test.
  QString sub(MyDayPage& page) {
    for (QLabel* l : page.header()->findChildren<QLabel*>())
      if (l->text().contains(" today · "))
        return l->text();
    return {};
  }
  // A recorded sound counts as an unlock when it has as many samples as a freshly rendered Unlock
  // cue. The count therefore relies on no other played cue having that length.
  std::size_t unlocks() const {
    const std::size_t unlock = renderEffect(EffectCue::Unlock).size();
    return static_cast<std::size_t>(std::count_if(platform.sounds.begin(), platform.sounds.end(),
                                                  [&](auto& s) { return s.samples == unlock; }));
  }
  // The quadrant card titled `title`.
  static QFrame* quadrant(QWidget* root, const QString& title) {
    // The title alone could match another frame, so the card must also be visible and accept
    // drops.
    for (QFrame* card : root->findChildren<QFrame*>())
      if (card->isVisible() && card->accessibleName() == title && card->acceptDrops())
        return card;
    return nullptr;
  }
};

TEST_F(MyDayPageTest, HourGridHeaderAndAReminderBeforeSixShowsNowhereButCounts) {
  // Today's count is a, b and c, which makes 3. The open count adds the old unfinished d and
  // leaves out the completed e, which makes 4.
  addReminder("a", "Standup", "2026-03-10", "09:15");
  addReminder("b", "Early run", "2026-03-10", "05:30");
  addReminder("c", "Buy milk", "2026-03-10");
  addReminder("d", "Old task", "2026-03-01", std::nullopt, false);
  addReminder("e", "Done task", "2026-03-01", std::nullopt, true);
  MyDayPage& page = open();
  EXPECT_EQ(sub(page), "3 today · 4 open · today is 2026-03-10");
  EXPECT_TRUE(shows(&page, "09:00"));
  EXPECT_TRUE(shows(&page, "Standup"));
  EXPECT_TRUE(shows(&page, "Unscheduled (1)"));
  EXPECT_TRUE(shows(&page, "Buy milk"));
  EXPECT_FALSE(shows(&page, "Early run"));
  EXPECT_FALSE(shows(&page, "05:00"));

  // The list takes in the 05:30 reminder that the grid leaves out. Standup at 09:15 comes before
  // it, so the rows follow the order of adding here, not the time.
  press(&page, "📋 List");
  auto* list = require(page.findChild<ui::ListCard*>(), "the list").list();
  EXPECT_EQ(testing::rowTitles(list), (QStringList{"Standup", "Early run", "Buy milk"}));
  EXPECT_EQ(list->cards()->card(0).sub, "09:15");
}

TEST_F(MyDayPageTest, TheQuestIsRecordedOnlyOnATurnSeenWhileOpenAndUnlockPlaysEachTurn) {
  f.clock.set(at("2026-01-01T10:00:00.000Z")); // quest: tick one habit
  Habit h;
  h.name = "Read";
  const std::string id = addHabit(*f.store, h).id;
  MyDayPage& page = open();
  EXPECT_TRUE(shows(&page, "✅ Today’s nudge: tick one habit today."));

  // The change goes straight to the store, so the open page has to notice it without any input of
  // its own.
  toggleHabitToday(*f.store, id); // as quick add would
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.state().engagement->questsCompleted == 1; }));
  EXPECT_EQ(f.state().engagement->questsCompleted, 1);
  EXPECT_EQ(f.state().engagement->questDoneYMD, "2026-01-01");
  EXPECT_EQ(unlocks(), 1u);
  EXPECT_TRUE(shows(&page, "✓ Quest done · Tick one habit today"));
  EXPECT_TRUE(shows(&page, "🔥 1 day streak"));

  // Off and on again: the quest turns undone and then done a second time. That earns a second
  // sound, but the day is already recorded, so the completed count stays at 1.
  toggleHabitToday(*f.store, id);
  toggleHabitToday(*f.store, id);
  EXPECT_TRUE(QTest::qWaitFor([&] { return unlocks() == 2u; }));
  EXPECT_EQ(unlocks(), 2u);
  EXPECT_EQ(f.state().engagement->questsCompleted, 1) << "once a day";
}

TEST_F(MyDayPageTest, AQuestDoneBeforeOpeningShowsDoneSilentlyAndRecordsNothing) {
  f.clock.set(at("2026-01-01T10:00:00.000Z"));
  Habit h;
  h.name = "Read";
  toggleHabitToday(*f.store, addHabit(*f.store, h).id);
  MyDayPage& page = open();
  EXPECT_TRUE(shows(&page, "✓ Quest done · Tick one habit today"));
  // Lets queued work run first, so that the zeros below are not just read too early.
  QApplication::processEvents();
  EXPECT_EQ(f.state().engagement->questsCompleted, 0);
  EXPECT_EQ(unlocks(), 0u);
}

TEST_F(MyDayPageTest, TheWeeklyReviewShowsOnSundayUntilDismissed) {
  Habit every, never;
  every.name = "Walk";
  never.name = "Stretch";
  addHabit(*f.store, every);
  addHabit(*f.store, never);
  // One habit gets all seven days from 2 to 8 March and the other none, so the mean is (100 + 0) /
  // 2 = 50%. Which of the two sits at index 1 makes no difference to that.
  updateState(*f.store, [](AppState& s) {
    s.habits = s.habits.updatedById(s.habits[1].id, [](Habit& x) {
      for (int d = 2; d <= 8; ++d)
        x.completedDates.push_back(dates::formatDateKey({2026, 3, d}));
    });
  });
  f.clock.set(at("2026-03-08T10:00:00.000Z")); // a Sunday
  MyDayPage& page = open();
  EXPECT_TRUE(shows(&page, "🗓 Weekly review"));
  EXPECT_TRUE(shows(&page, "50%"));
  EXPECT_TRUE(shows(&page, "2 habits tracked"));
  EXPECT_TRUE(shows(&page, "no scheduled doses"));
  EXPECT_TRUE(shows(&page, "Per-habit this week"));
  press(&page, "Dismiss");
  EXPECT_FALSE(shows(&page, "🗓 Weekly review"));

  f.clock.set(at("2026-03-09T10:00:00.000Z"));
  MyDayPage& monday = open();
  EXPECT_FALSE(shows(&monday, "🗓 Weekly review"));
}

TEST_F(MyDayPageTest, MatrixListsUnsetUnderEliminateAndMovesByMenuOrDrop) {
  addReminder("a", "Pay tax", "2026-03-20");
  addReminder("b", "Tidy desk", "2026-03-10");
  addReminder("c", "Finished", "2026-03-10", std::nullopt, true);
  MyDayPage& page = open();
  press(&page, "🧩 Matrix");
  QFrame* eliminate = &require(quadrant(&page, "Eliminate"), "Eliminate");
  EXPECT_TRUE(shows(eliminate, "2 open"));
  EXPECT_TRUE(shows(&require(quadrant(&page, "Do first"), "Do first"), "Empty"));
  EXPECT_FALSE(button(&page, "Move Finished")) << "completed reminders are not in the matrix";

  QPushButton* entry = &require(button(&page, "Move Pay tax"), "Pay tax's button");
  QMenu* menu = &require(entry->menu(), "its menu");
  QAction* toDoFirst = nullptr;
  // The pointer stays null if no action has this text, and require receives it before trigger() is
  // called.
  for (QAction* a : menu->actions())
    if (a->text() == "Move to Do first")
      toDoFirst = a;
  require(toDoFirst, "Move to Do first").trigger();
  EXPECT_EQ(f.state().reminders.findById("a")->quadrant, "both");
  EXPECT_TRUE(shows(&require(quadrant(&page, "Do first"), "Do first"), "1 open"));

  // Cards are looked up again after the move, so the test does not depend on earlier ones
  // surviving it.
  QFrame* schedule = &require(quadrant(&page, "Schedule"), "Schedule");
  QMimeData data;
  // The payload is the reminder's id, which is how the card knows what was dropped.
  data.setData("application/x-tavelo-reminder", "b");
  // Entering makes the card the drag's target, as a real drag does before the drop.
  QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(schedule, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(schedule, &drop);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return f.state().reminders.findById("b")->quadrant == std::optional<std::string>("important");
  }));
  EXPECT_EQ(f.state().reminders.findById("b")->quadrant, std::optional<std::string>("important"));
}

TEST_F(MyDayPageTest, FooterButtonsLeadToTheirPages) {
  MyDayPage& page = open();
  EXPECT_TRUE(shows(&page, "Nothing on today's calendar"));
  press(&page, "🗓 Calendar");
  EXPECT_EQ(f.state().page, "calendar");
}

} // namespace
} // namespace tavelo
