/*
 * Runs AppShell with its sidebar on a store fixture and a fake platform, covering navigation, page
 * building, theme, shortcuts, locking and badges, and then tests ui::Dialog by itself. Clicks on
 * the sidebar change the store, store changes update the shell, and the tests look at both ends.
 * Page views, start-of-day tasks and the lock view come from registries outside the fixture, so
 * each shell test begins and ends with them empty, and what a test needs must be registered before
 * the shell uses it. main() creates the application object that all the test files' widgets need.
 */
#include "core/json.h"
#include "host/crash_hooks.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "shell/sidebar.h"
#include "shell/theme.h"
#include "shell/ui/dialog.h"
#include "store/actions.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::FakePlatform;
using testing::StoreFixture;

// A missing widget counts as not highlighted, so callers need no null check.
bool highlighted(QWidget* w) {
  return w && w->property("active").toBool();
}

class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    clearPageViews();
    clearStartOfDayTasks();
  }
  // The shell goes first, while the views and tasks it was started with are still registered; left
  // to the member's destructor, it would outlive them.
  void TearDown() override {
    shell.reset();
    clearPageViews();
    clearStartOfDayTasks();
    setLockViewFactory(nullptr);
  }
  // Builds the shell at call time, so a PIN, module or lock view that should apply at start has to
  // be set before. The reference is valid until TearDown.
  AppShell& start() {
    shell = std::make_unique<AppShell>(*f.store, platform);
    shell->resize(1200, 760);
    shell->show();
    return *shell;
  }
  // Handling one event may post another, so three passes let a short chain finish. It does not
  // wait for a timer that is still running.
  void settle() {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
  }
  // Counts page entries only: a module button can be active at the same time but is not of the
  // nav-item class.
  int highlightedEntries() {
    int n = 0;
    for (QPushButton* b : shell->sidebar()->findChildren<QPushButton*>())
      if (hasStyleClass(b, "nav-item") && highlighted(b))
        ++n;
    return n;
  }

  StoreFixture f;
  FakePlatform platform;
  std::unique_ptr<AppShell> shell;
};

TEST_F(ShellTest, ModuleButtonShowsItsHomeWithOverviewHighlighted) {
  AppShell& s = start();
  QTest::mouseClick(s.sidebar()->moduleButton("money"), Qt::LeftButton);
  EXPECT_EQ(f.state().module, "money");
  EXPECT_EQ(f.state().page, "money-home");
  EXPECT_TRUE(highlighted(s.sidebar()->moduleButton("money")));
  EXPECT_FALSE(highlighted(s.sidebar()->moduleButton("routine")));
  ASSERT_NE(s.sidebar()->pageEntry("money-home"), nullptr);
  EXPECT_TRUE(highlighted(s.sidebar()->pageEntry("money-home")));
  EXPECT_EQ(highlightedEntries(), 1);
  QTest::mouseClick(s.sidebar()->pageEntry("reports"), Qt::LeftButton);
  EXPECT_EQ(f.state().page, "reports");
  EXPECT_TRUE(highlighted(s.sidebar()->pageEntry("reports")));
  // The logo leads to the home of the current module, here Money, not to a fixed page.
  QTest::mouseClick(s.sidebar()->logoButton(), Qt::LeftButton);
  EXPECT_EQ(f.state().page, "money-home");
}

TEST_F(ShellTest, RestartWithHealthListsHealthPagesWithNothingHighlighted) {
  // The module survives reopening the store but the page does not: it returns to routine-home,
  // which the Health list does not contain, so no entry can be highlighted.
  setModule(*f.store, "health");
  f.reopen();
  AppShell& s = start();
  EXPECT_EQ(f.state().page, "routine-home");
  EXPECT_NE(s.sidebar()->pageEntry("medications"), nullptr);
  EXPECT_EQ(s.sidebar()->pageEntry("reminders"), nullptr);
  EXPECT_EQ(highlightedEntries(), 0);
}

TEST_F(ShellTest, PagesOfOtherModulesAndAliasesKeepTheListAndHighlightNothing) {
  registerPageView("owed", [](PageContext&) { return new QLabel("owed view"); });
  setModule(*f.store, "health");
  AppShell& s = start();
  // setPage changes the page alone; the module, and with it the list in the sidebar, stays Health.
  setPage(*f.store, "money");
  EXPECT_NE(s.sidebar()->pageEntry("medications"), nullptr) << "the Health list stays";
  EXPECT_EQ(highlightedEntries(), 0);

  setPage(*f.store, "lend-borrow");
  // The alias lend-borrow is resolved to owed at once, before the view itself has been built.
  EXPECT_EQ(s.pageViewId(), "owed");
  settle();
  auto* view = qobject_cast<QLabel*>(s.pageView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->text(), "owed view");
  EXPECT_EQ(highlightedEntries(), 0);
}

TEST_F(ShellTest, PagesAreBuiltOnFirstUseWithLoadingAndPagesWithoutAViewStayEmpty) {
  // The factory counts its calls through this reference, so the test can tell when the view is
  // built as well as how often.
  int built = 0;
  registerPageView("notes", [&](PageContext&) {
    ++built;
    return new QLabel("notes view");
  });
  AppShell& s = start();
  setPage(*f.store, "notes");
  // Building waits for a later turn of the event loop, so that the loading text can show first.
  EXPECT_EQ(built, 0);
  bool sawLoading = false;
  for (QLabel* l : s.findChildren<QLabel*>())
    sawLoading = sawLoading || (l->text() == "Loading…" && l->isVisible());
  EXPECT_TRUE(sawLoading);
  QSignalSpy shown(&s, &AppShell::pageShown);
  ASSERT_TRUE(shown.wait(1000));
  EXPECT_EQ(built, 1);
  EXPECT_NE(s.pageView(), nullptr);

  setPage(*f.store, "journal");
  settle();
  // A page without a registered view has no widget, but its id is still reported as the current
  // one.
  EXPECT_EQ(s.pageView(), nullptr);
  EXPECT_EQ(s.pageViewId(), "journal");
}

TEST_F(ShellTest, ThemeButtonCyclesModesWithIconsAndTooltips) {
  AppShell& s = start();
  QPushButton* button = s.sidebar()->themeButton();
  // The button starts at dark, so the first click gives light, the second auto and the third dark
  // again. Each tooltip names the current mode and the one the next click brings.
  struct Step {
    const char* mode;
    const char* icon;
    const char* tooltip;
  } steps[] = {{"light", "☀️", "Theme: Light (click for Auto)"},
               {"auto", "🌗", "Theme: Auto (click for Dark)"},
               {"dark", "🌙", "Theme: Dark (click for Light)"}};
  EXPECT_EQ(button->toolTip(), "Theme: Dark (click for Light)");
  for (const Step& step : steps) {
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(f.state().settings->themeMode, step.mode);
    EXPECT_EQ(button->text(), QString::fromUtf8(step.icon));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(step.tooltip));
  }
  // A mode outside the cycle is not an error: the next click goes to dark.
  updateSettings(*f.store, [](Settings& st) { st.themeMode = "sepia"; });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(f.state().settings->themeMode, "dark");
}

TEST_F(ShellTest, AutoFollowsTheSystemPreferenceAtOnce) {
  AppShell& s = start();
  updateSettings(*f.store, [](Settings& st) { st.themeMode = "light"; });
  EXPECT_EQ(f.state().theme, "light");
  EXPECT_TRUE(currentTokens().light);
  updateSettings(*f.store, [](Settings& st) { st.themeMode = "auto"; });
  // The fake platform prefers dark until setLight(true), so auto resolves to dark here.
  EXPECT_EQ(f.state().theme, "dark");
  EXPECT_FALSE(currentTokens().light);
  platform.setLight(true);
  EXPECT_EQ(f.state().theme, "light");
  EXPECT_TRUE(currentTokens().light);
  // The style sheet of the whole application is rebuilt too, not just the tokens.
  EXPECT_TRUE(qApp->styleSheet().contains(cssColor(lightTokens().bgCard)));
  updateSettings(*f.store, [](Settings& st) { st.themeMode = "dark"; });
  // The platform is already light, so it is switched to dark and back to make sure there is a
  // change to ignore.
  platform.setLight(false);
  platform.setLight(true);
  EXPECT_EQ(f.state().theme, "dark") << "outside auto the system does not matter";
  (void)s;
}

TEST_F(ShellTest, ShortcutsToggleTheOverlaysEvenWhileLocked) {
  setPin(*f.store, "stored");
  AppShell& s = start();
  ASSERT_TRUE(s.locked());
  // No widget may have the focus, and then the shell gets the keys directly.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &s;
  QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(s.searchOpen());
  QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(s.quickAddOpen());
  // Search is already open, so a toggle would close it; staying open is the proof that the keys
  // were ignored.
  QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(s.searchOpen()) << "Ctrl+Shift+K is not a lower-case k";
  s.unlock();
  EXPECT_FALSE(s.locked());
  EXPECT_TRUE(s.searchOpen()) << "the open state carries over";
  // Meta works in place of Ctrl, and this toggle closes the search opened while locked.
  QTest::keyClick(&s, Qt::Key_K, Qt::MetaModifier);
  EXPECT_FALSE(s.searchOpen());
}

TEST_F(ShellTest, LockFollowsThePinAndEachUnlockRunsTheStartOfDayTasksInOrder) {
  std::vector<std::string> ran;
  // Registered in the opposite order to their numbers, to show that the number decides: 1 runs
  // before 2.
  registerStartOfDayTask(2, [&](AppStore&) { ran.push_back("recurring"); });
  registerStartOfDayTask(1, [&](AppStore&) { ran.push_back("doses"); });
  AppShell& s = start();
  EXPECT_FALSE(s.locked());
  // Without a PIN the shell starts unlocked, and that counts as an unlock, so the tasks have run
  // once.
  EXPECT_EQ(ran, (std::vector<std::string>{"doses", "recurring"}));
  setPin(*f.store, "stored");
  EXPECT_TRUE(s.locked());
  EXPECT_EQ(ran.size(), 2u);
  s.unlock();
  // Every unlock runs both tasks again, so two entries become four. Disabling the PIN of an
  // unlocked shell is no unlock and adds none.
  EXPECT_EQ(ran.size(), 4u);
  disablePin(*f.store);
  EXPECT_FALSE(s.locked());
  EXPECT_EQ(ran.size(), 4u) << "already unlocked";
}

TEST_F(ShellTest, LockedAtStartExactlyWhenAPinIsSet) {
  setPin(*f.store, "stored");
  int unlocks = 0;
  registerStartOfDayTask(1, [&](AppStore&) { ++unlocks; });
  // The lock view receives the shell's unlock callback and has to call it itself; here a plain
  // button does.
  setLockViewFactory([](PageContext&, std::function<void()> unlock) {
    auto* b = new QPushButton("unlock");
    QObject::connect(b, &QPushButton::clicked, [unlock] { unlock(); });
    return b;
  });
  AppShell& s = start();
  EXPECT_TRUE(s.locked());
  EXPECT_EQ(unlocks, 0);
  QPushButton* unlock = nullptr;
  // The shell creates the lock view, so the test finds the button by its text.
  for (QPushButton* b : s.findChildren<QPushButton*>())
    if (b->text() == "unlock")
      unlock = b;
  ASSERT_NE(unlock, nullptr);
  QTest::mouseClick(unlock, Qt::LeftButton);
  EXPECT_FALSE(s.locked());
  EXPECT_EQ(unlocks, 1);
}

TEST_F(ShellTest, MinimisingLocksOnlyWithAPinAndTheOptionOn) {
  setPin(*f.store, "stored");
  setLockViewFactory([](PageContext&, std::function<void()>) { return new QWidget(); });
  AppShell& s = start();
  s.unlock();
  s.window()->setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(s.locked()) << "the option is off";
  // Restored first, so that minimising again is a real change of state.
  s.window()->setWindowState(Qt::WindowNoState);

  // The option starts off, so one toggle turns it on.
  toggleLockOnMinimize(*f.store);
  s.window()->setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(s.locked());
  s.window()->setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(s.locked()) << "coming back shows the lock screen";
  s.unlock();

  disablePin(*f.store);
  s.window()->setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(s.locked()) << "no PIN, nothing to lock with";
}

TEST_F(ShellTest, BadgesCountOpenRemindersTodaysPendingDosesAndHabits) {
  // Taken from the fixture's clock in UTC, so the counts do not depend on the day the test runs.
  const std::string today = dates::utcDateKey(f.clock.now());
  // The change function returns the whole next state, so it edits a copy and leaves the current
  // one alone.
  f.store->change([&](const AppState& st) {
    AppState n = st;
    auto reminder = [](const char* id, const std::string& date, bool done) {
      Reminder r;
      r.id = id;
      r.date = date;
      r.isCompleted = done;
      return r;
    };
    // Any reminder not completed counts, whatever its date: r1 in the past and r3 in the future
    // give 2, and r2 is done.
    n.reminders =
        Collection<Reminder>{reminder("r1", "2025-01-02", false), reminder("r2", today, true),
                             reminder("r3", "2027-01-01", false)};
    auto log = [](const char* id, const std::string& date, const char* status) {
      MedicationLog l;
      l.id = id;
      l.date = date;
      l.status = status;
      return l;
    };
    // Only l1 is both pending and dated today: l2 is taken and l3 is old, so the badge reads 1.
    n.medicationLogs = Collection<MedicationLog>{
        log("l1", today, "pending"), log("l2", today, "taken"), log("l3", "2020-01-01", "pending")};
    auto habit = [](const char* id, std::vector<std::string> done) {
      Habit h;
      h.id = id;
      h.completedDates = std::move(done);
      return h;
    };
    // h1 lists today twice but counts as one habit done, and h2 was not done today, which gives
    // 1/2.
    n.habits =
        Collection<Habit>{habit("h1", {"2020-01-01", today, today}), habit("h2", {"2020-01-01"})};
    return n;
  });
  AppShell& s = start();
  EXPECT_EQ(s.sidebar()->badgeText("reminders"), "2");
  EXPECT_EQ(s.sidebar()->habitsLine(), "1/2 habits");
  EXPECT_FALSE(s.sidebar()->pinMarkShown());
  // The medications entry belongs to the Health list, so its badge is read after the module
  // changes.
  setModule(*f.store, "health");
  EXPECT_EQ(s.sidebar()->badgeText("medications"), "1");
  // An entry with nothing to count has an empty badge, not a zero.
  EXPECT_EQ(s.sidebar()->badgeText("sleep"), "");
  setPin(*f.store, "x");
  disablePin(*f.store);
  setPin(*f.store, "x");
  EXPECT_TRUE(s.sidebar()->pinMarkShown());
}

TEST_F(ShellTest, EveryControlOfTheSidebarHasAnAccessibleName) {
  AppShell& s = start();
  // Covers every push button in the sidebar, so a new one without a name or keyboard focus fails
  // here.
  for (QPushButton* b : s.sidebar()->findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->accessibleName().isEmpty()) << b->text().toStdString();
    EXPECT_NE(b->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_EQ(s.sidebar()->searchButton()->toolTip(), "Search (Ctrl+K)");
  EXPECT_EQ(s.sidebar()->captureButton()->toolTip(), "Quick capture (Ctrl+Shift+Space)");
  QTest::mouseClick(s.sidebar()->searchButton(), Qt::LeftButton);
  EXPECT_TRUE(s.searchOpen());
  QTest::mouseClick(s.sidebar()->settingsEntry(), Qt::LeftButton);
  EXPECT_EQ(f.state().page, "settings");
}

TEST(Dialog, ClosesOnOutsideClickAndEscapeButNotOnClicksInside) {
  QWidget window;
  window.resize(900, 600);
  auto* row = new QHBoxLayout(&window);
  // Standing ahead of Open, this button would catch focus that merely fell to the first widget
  // when a dialog closes.
  row->addWidget(new QPushButton("Before", &window));
  auto* opener = new QPushButton("Open", &window);
  row->addWidget(opener);
  window.show();
  QApplication::setActiveWindow(&window);
  // Focus is reported only for the active window, so the focus checks below need this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Case {
    const char* what;
    std::function<void(ui::Dialog&)> act;
    bool closes;
  } cases[] = {
      {"outside", [](ui::Dialog& d) { QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(5, 5)); },
       true},
      {"inside",
       [](ui::Dialog& d) {
         // The click is sent to the dialog and not to the card, so the dialog has to tell inside
         // from outside by position.
         QTest::mouseClick(&d, Qt::LeftButton, {}, d.card()->geometry().center());
       },
       false},
      {"escape in a field",
       [](ui::Dialog& d) {
         // Escape is pressed in the text field, which has the keyboard first, and must still close
         // the dialog.
         auto* field = d.findChild<QLineEdit*>();
         QTest::keyClick(field, Qt::Key_Escape);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dialog returns the focus to whatever had it before, so each round puts it on the opener
    // again.
    opener->setFocus();
    auto* dialog = new ui::Dialog(&window, "Title");
    dialog->body()->addWidget(new QLineEdit());
    QSignalSpy closed(dialog, &ui::Dialog::closed);
    dialog->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_LE(dialog->card()->width(), 480);
    c.act(*dialog);
    EXPECT_EQ(closed.count(), c.closes ? 1 : 0);
    // The dialog that stayed open must hold the keyboard; it is then closed by hand so that the
    // return of focus is checked in this case too.
    if (!c.closes) {
      EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
      dialog->close();
    }
    EXPECT_EQ(QApplication::focusWidget(), opener) << "the keyboard goes back to the opener";
  }
}

} // namespace
} // namespace tavelo

int main(int argc, char** argv) {
  // Qt reads this when the application object is constructed, so it has to be set first. The
  // offscreen platform lets the tests run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Widgets can be created only while an application object exists, so it is made before the tests
  // run and lives until main() returns.
  tavelo::TaveloApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
