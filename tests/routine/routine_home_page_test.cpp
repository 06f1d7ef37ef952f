/*
 * Checks the routine home page as a summary of the store: tiles with counts, short lists of events
 * and reminders, and an attention strip, with links that lead to other pages. Most tests fill the
 * state first, open the page in the shell, compare the visible text, and follow a click or key
 * press to the page now named in the state. Following a link leaves the home page, so the test
 * that tries several links comes back through reopen and uses the view it returns.
 */
#include "routine/RoutineHomePage.h"
#include "routine/reminders.h"
#include "shell/attention_strip.h"
#include "shell/theme.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// Today is 2026-03-10 (the fixture's clock, 09:30 UTC).
class RoutineHomeTest : public testing::PageFixture {
protected:
  RoutineHomePage& open() { return openPage<RoutineHomePage>("routine", "routine-home"); }

  // Matches the start of the accessible name, with a space after the label so that a longer word
  // cannot match; a missing tile is reported by its label.
  static ui::StatTile* tile(QWidget* root, const QString& label) {
    for (ui::StatTile* t : root->findChildren<ui::StatTile*>())
      if (t->accessibleName().startsWith(label + " "))
        return t;
    ADD_FAILURE() << "no tile " << label.toStdString();
    return nullptr;
  }
  // Goes to page `id` and hands back its new view.
  RoutineHomePage& reopen() {
    // When the home page is already current no switch is made, as waiting for pageShown would then
    // time out. The spy is connected before setPage so that the signal cannot be missed, and the
    // view is fetched only after it.
    if (f.state().page != "routine-home") {
      QSignalSpy shown(shell.get(), &AppShell::pageShown);
      setPage(*f.store, "routine-home");
      EXPECT_TRUE(shown.wait(2000));
    }
    return testing::require(qobject_cast<RoutineHomePage*>(shell->pageView()), "the home page");
  }
  static QStringList rowNames(const ui::ShortList* list) {
    QStringList out;
    for (const ui::ListRow* r : list->rowWidgets())
      out << r->accessibleName();
    return out;
  }
};

// The title doubles as the id, which lets a test toggle a reminder by its title; titles must
// therefore differ within a test.
Reminder reminder(const std::string& title, const std::string& date,
                  std::optional<std::string> time = std::nullopt) {
  Reminder r;
  r.id = title;
  r.title = title;
  r.date = date;
  r.time = std::move(time);
  return r;
}

TEST_F(RoutineHomeTest, TheApplicationOpensOnIt) {
  // Built here rather than through open, so the test asks for no page and the shell arrives at its
  // first one by itself.
  shell = std::make_unique<AppShell>(*f.store, platform);
  shell->show();
  QSignalSpy shown(shell.get(), &AppShell::pageShown);
  ASSERT_TRUE(shown.wait(2000));
  EXPECT_EQ(shown.back().front().toString(), "routine-home");
  EXPECT_NE(qobject_cast<RoutineHomePage*>(shell->pageView()), nullptr);
}

TEST_F(RoutineHomeTest, AnEmptyStoreShowsZerosAndTheEmptyTexts) {
  RoutineHomePage& page = open();
  EXPECT_TRUE(shows(&page, "All caught up today"));
  EXPECT_EQ(tile(&page, "Due today")->valueLabel()->text(), "0");
  EXPECT_TRUE(shows(&page, "On track"));
  EXPECT_EQ(tile(&page, "Habits today")->valueLabel()->text(), "0/0");
  EXPECT_EQ(tile(&page, "Active goals")->valueLabel()->text(), "0");
  EXPECT_TRUE(shows(&page, "No upcoming events. "));
  EXPECT_TRUE(shows(&page, "🎉 Nothing pending."));
  press(&page, "Add one →");
  EXPECT_EQ(f.state().page, "events");
}

TEST_F(RoutineHomeTest, FiguresAndListsFollowTheStoreAndLeadToTheirPages) {
  updateState(*f.store, [](AppState& s) {
    std::vector<Reminder> list{reminder("Call bank", "2026-03-10", "18:00"),
                               reminder("Pay rent", "2026-03-09")};
    for (int i = 0; i < 6; ++i)
      list.push_back(reminder("Later " + std::to_string(i), "2026-04-0" + std::to_string(i + 1)));
    Reminder done = reminder("Done", "2026-03-10");
    done.isCompleted = true;
    // Completed and due today, placed second: it must be missing from the due count and from the
    // up-next rows.
    list.insert(list.begin() + 1, done);
    Collection<Reminder> reminders;
    // Prepending puts the last one added in front, so walking the list backwards keeps its order:
    // Call bank first, then Done and Pay rent.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      reminders = reminders.prepended(*it);
    s.reminders = reminders;
    Habit ticked, open;
    ticked.id = "h1";
    ticked.completedDates = {"2026-03-10"};
    open.id = "h2";
    s.habits = Collection<Habit>{ticked, open};
    Goal active, reached;
    active.currentValue = 2;
    active.targetValue = 5;
    reached.currentValue = 5;
    reached.targetValue = 5;
    s.goals = Collection<Goal>{active, reached, active};
    Event today, yesterday;
    today.title = "Wedding";
    today.personName = "Anu";
    today.eventDate = "2026-03-10";
    yesterday.title = "Party";
    yesterday.eventDate = "2026-03-09";
    s.events = Collection<Event>{yesterday, today};
  });
  RoutineHomePage& page = open();
  EXPECT_EQ(tile(&page, "Due today")->valueLabel()->text(), "1");
  EXPECT_TRUE(shows(&page, "1 overdue"));
  EXPECT_EQ(tile(&page, "Habits today")->valueLabel()->text(), "1/2");
  EXPECT_EQ(tile(&page, "Active goals")->valueLabel()->text(), "2");
  EXPECT_EQ(rowNames(page.eventList()), QStringList{"Wedding · Anu, 2026-03-10"});
  EXPECT_FALSE(page.eventList()->action()->isVisible());

  // The six newest open reminders, whatever their dates; the overdue one is tinted red.
  ASSERT_EQ(page.upNextList()->shownCount(), 6);
  EXPECT_EQ(page.upNextList()->rowCount(), 6);
  EXPECT_EQ(rowNames(page.upNextList()).mid(0, 3),
            (QStringList{"Call bank, 2026-03-10 18:00", "Pay rent, 2026-03-09, overdue",
                         "Later 0, 2026-04-01"}));
  EXPECT_TRUE(hasStyleClass(page.upNextList()->rowWidgets()[1], "list-item-alert"));
  EXPECT_FALSE(hasStyleClass(page.upNextList()->rowWidgets()[0], "list-item-alert"));
  EXPECT_EQ(page.strip()->items().size(), 2u) << "the reminder due today and the unticked habit";

  // Ticking off the only overdue reminder must change the open page in place, without a reopen.
  toggleReminder(*f.store, "Pay rent");
  EXPECT_TRUE(shows(&page, "On track"));
  EXPECT_FALSE(rowNames(page.upNextList()).join("|").contains("overdue"));

  // Delivers pending layout work, so the rows have their final geometry before a click is aimed at
  // one.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QTest::mouseClick(page.upNextList()->rowWidgets()[0], Qt::LeftButton);
  EXPECT_EQ(f.state().page, "reminders");
}

TEST_F(RoutineHomeTest, TilesAndRowsOpenTheirPagesByKeyboardToo) {
  updateState(*f.store, [](AppState& s) {
    Event e;
    e.title = "Moi";
    e.eventDate = "2026-03-12";
    s.events = Collection<Event>{e};
  });
  // Creates the shell that reopen relies on; the first pass of the loop then finds the home page
  // already current.
  open();
  const std::pair<const char*, const char*> tiles[] = {
      {"Due today", "reminders"}, {"Habits today", "habits"}, {"Active goals", "goals"}};
  for (const auto& [label, target] : tiles) {
    QTest::keyClick(tile(&reopen(), label), Qt::Key_Return);
    EXPECT_EQ(f.state().page, target) << label;
  }
  QTest::keyClick(reopen().eventList()->rowWidgets()[0], Qt::Key_Space);
  EXPECT_EQ(f.state().page, "events");
}

TEST_F(RoutineHomeTest, TheStripListsWhatNeedsAttentionAndOpensItsPage) {
  updateState(*f.store, [](AppState& s) {
    MedicationLog late;
    late.id = "l1";
    late.date = "2026-03-10";
    late.scheduledTime = "10:00";
    s.medicationLogs = Collection<MedicationLog>{late};
    s.reminders = Collection<Reminder>{reminder("Today", "2026-03-10")};
  });
  RoutineHomePage& page = open();
  EXPECT_EQ(page.strip()->items().size(), 1u) << "the 10:00 dose is not yet due at 09:30";
  EXPECT_FALSE(shows(&page, "All caught up today"));

  f.clock.advance(60 * 60'000); // 10:30: what the strip's minute tick would see
  page.strip()->refresh();
  // Completes pending deleteLater calls, so a line discarded by the refresh is gone before the
  // search by text.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QPushButton* line = button(page.strip(), "1 overdue medication");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->property("urgency").toString(), "critical");
  EXPECT_NE(button(page.strip(), "1 reminder due today"), nullptr);
  press(page.strip(), "1 overdue medication");
  EXPECT_EQ(f.state().page, "medications");
}

} // namespace
} // namespace tavelo
