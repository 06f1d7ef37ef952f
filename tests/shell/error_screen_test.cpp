/*
 * Runs a whole Host in a temporary folder and makes its parts throw, to check which failures
 * replace the window and which are only written to the crash log. A page or shell that fails to
 * build, or a view that fails while following a store change, ends in an ErrorScreen as the
 * central widget and a "render" entry; a throwing timer leaves the shell in place and gives a
 * "sync" entry. Tests wait on the event loop for the outcome, then read the log and, in two of
 * them, press "Reload app". The last test turns a marker file into a log entry.
 */
#include "core/clock.h"
#include "core/ids.h"
#include "host/crash_hooks.h"
#include "host/error_screen.h"
#include "host/host.h"
#include "host/main_window.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "store/actions.h"
#include "store/crash_log.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

class ErrorScreenTest : public ::testing::Test {
protected:
  // The page registry and the root view factory are set through free functions and outlive a
  // single test, so both are put in a known state before the Host is built.
  void SetUp() override {
    clearPageViews();
    setRootViewFactory(
        [](AppStore& store, Platform& platform) { return new AppShell(store, platform); });
    // The data folder and the marker both lie in the temporary folder, so one test cannot read
    // another's log.
    host = std::make_unique<Host>(std::filesystem::path(dir.path().toStdString()) / "data",
                                  std::make_unique<FixedClock>(testing::kTuesdayMorning),
                                  std::make_unique<SequentialIdGenerator>(),
                                  std::filesystem::path(dir.path().toStdString()) / "marker");
    host->window().show();
  }
  void TearDown() override {
    // The host goes first, while the factory is still in place. Clearing the factory then matters
    // because one test installs a lambda that refers to a local variable of its own body.
    host.reset();
    setRootViewFactory(nullptr);
    clearPageViews();
  }
  LocalStore& local() { return *host->store().localStore(); }

  QTemporaryDir dir;
  std::unique_ptr<Host> host;
};

TEST_F(ErrorScreenTest, APageThatFailsToBuildReplacesTheWholeWindowAndReloadBringsDataBack) {
  registerPageView(
      "notes", [](PageContext&) -> QWidget* { throw std::runtime_error("notes list is broken"); });
  // Set before the failure, so the check after the reload shows that stored data survived it.
  updateProfile(host->store(), [](Profile& p) { p.name = "Asha"; });
  setPage(host->store(), "notes");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return qobject_cast<ErrorScreen*>(host->window().centralWidget()) != nullptr; }));

  const std::vector<CrashEntry> log = readCrashLog(local());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, "render");
  EXPECT_EQ(log[0].message, "notes list is broken");
  // Checked with ASSERT because the optional is dereferenced on the next line.
  ASSERT_TRUE(log[0].componentStack);
  EXPECT_NE(log[0].componentStack->find("notes"), std::string::npos);
  ASSERT_TRUE(log[0].stack) << "the throw site's call trace";

  auto* screen = qobject_cast<ErrorScreen*>(host->window().centralWidget());
  QPushButton* copy = nullptr;
  QPushButton* reload = nullptr;
  // The buttons are told apart by their visible text, so a new label on the screen needs the same
  // change here.
  for (QPushButton* b : screen->findChildren<QPushButton*>()) {
    if (b->text() == "Copy diagnostic")
      copy = b;
    if (b->text() == "Reload app")
      reload = b;
  }
  ASSERT_TRUE(copy && reload);
  QTest::mouseClick(copy, Qt::LeftButton);
  const QString diagnostic = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(diagnostic.startsWith(QString::fromUtf8("Tavelo crash report — ")));
  EXPECT_TRUE(diagnostic.contains("Message: notes list is broken"));

  QSignalSpy reloaded(host.get(), &Host::reloaded);
  QTest::mouseClick(reload, Qt::LeftButton);
  ASSERT_TRUE(reloaded.wait(2000));
  // The central widget is asked for again, since the reload has put a new one in place of the
  // error screen.
  ASSERT_NE(qobject_cast<AppShell*>(host->window().centralWidget()), nullptr);
  EXPECT_EQ(host->store().state().profile->name, "Asha");
  // The failing "notes" page is still registered. Starting on "routine-home" keeps the reload from
  // building it again and failing a second time.
  EXPECT_EQ(host->store().state().page, "routine-home");
}

TEST_F(ErrorScreenTest, AShellThatFailsToBuildAfterAReloadShowsTheErrorScreenNotAnEmptyWindow) {
  // Captured by reference, so flipping it later repairs the installed factory without setting a
  // new one.
  bool broken = true;
  setRootViewFactory([&](AppStore& store, Platform& platform) -> QWidget* {
    if (broken)
      throw std::runtime_error("sidebar cannot be built");
    return new AppShell(store, platform);
  });
  QSignalSpy reloaded(host.get(), &Host::reloaded);
  host->reload();
  // The signal comes even though the shell could not be built.
  ASSERT_TRUE(reloaded.wait(2000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return qobject_cast<ErrorScreen*>(host->window().centralWidget()) != nullptr; }));
  const std::vector<CrashEntry> log = readCrashLog(local());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, "render");
  EXPECT_EQ(log[0].message, "sidebar cannot be built");

  broken = false; // its "Reload app" builds the shell again
  QPushButton* reload = nullptr;
  for (QPushButton* b : host->window().centralWidget()->findChildren<QPushButton*>())
    if (b->text() == "Reload app")
      reload = b;
  ASSERT_NE(reload, nullptr);
  QTest::mouseClick(reload, Qt::LeftButton);
  // wait looks for a new signal, so the one from the first reload does not satisfy it.
  ASSERT_TRUE(reloaded.wait(2000));
  EXPECT_NE(qobject_cast<AppShell*>(host->window().centralWidget()), nullptr);
}

// A page whose redraw after a change fails.
class FailingRedraw : public QWidget {
public:
  // Builds without trouble and throws only when the profile name differs between the two states,
  // so opening the page passes and the later rename fails.
  explicit FailingRedraw(AppStore& store)
      : watch_(store.observe([](const AppState& next, const AppState& previous) {
          if (next.profile->name != previous.profile->name)
            throw std::runtime_error("profile card cannot redraw");
        })) {}

private:
  Observation watch_;
};

TEST_F(ErrorScreenTest, AViewThatFailsToFollowAChangeBringsUpTheErrorScreen) {
  registerPageView("notes", [](PageContext& c) -> QWidget* { return new FailingRedraw(c.store); });
  int laterListenerCalls = 0;
  setPage(host->store(), "notes");
  // The page must stand before the second observer is added below; that order is what puts the
  // counter after the failing listener.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    auto* shell = qobject_cast<AppShell*>(host->window().centralWidget());
    return shell && dynamic_cast<FailingRedraw*>(shell->pageView());
  }));
  Observation later(
      host->store().observe([&](const AppState&, const AppState&) { ++laterListenerCalls; }));
  // The change is made from a timer so that the exception surfaces in the event loop, as it would
  // from a user's action, and not in the test body.
  QTimer::singleShot(0, [&] { updateProfile(host->store(), [](Profile& p) { p.name = "Asha"; }); });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return qobject_cast<ErrorScreen*>(host->window().centralWidget()) != nullptr; }));
  EXPECT_EQ(laterListenerCalls, 1) << "the listeners after the failing one were told";
  const std::vector<CrashEntry> log = readCrashLog(local());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, "render");
  EXPECT_EQ(log[0].message, "profile card cannot redraw");
  EXPECT_EQ(host->store().state().profile->name, "Asha") << "the change stands";
}

TEST_F(ErrorScreenTest, AFailureInAnEventHandlerIsRecordedAndTheProgramGoesOn) {
  QTimer::singleShot(0, [] { throw std::logic_error("timer went wrong"); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return readCrashLog(local()).size() == 1; }));
  const CrashEntry entry = readCrashLog(local())[0];
  EXPECT_EQ(entry.kind, "sync");
  EXPECT_EQ(entry.message, "timer went wrong");
  EXPECT_FALSE(entry.componentStack);
  EXPECT_NE(qobject_cast<AppShell*>(host->window().centralWidget()), nullptr)
      << "only drawing failures replace the window";
}

TEST_F(ErrorScreenTest, ASignalMarkerLeftByTheLastRunBecomesAnEntry) {
  // A different file from the marker the host was given, so it holds just what this test writes.
  const auto marker = std::filesystem::path(dir.path().toStdString()) / "marker2";
  {
    // The inner block closes the stream, so the text is in the file before the hooks read it.
    std::ofstream out(marker);
    // The first line becomes the message and the rest the stack, where the mangled
    // _ZN6tavelo4mainEv is turned into tavelo::main().
    out << "Tavelo stopped on SIGSEGV\n./tavelo(_ZN6tavelo4mainEv+0x10) [0x1234]\n";
  }
  installCrashHooks(&local(), host->store().clock(), marker);
  const std::vector<CrashEntry> log = readCrashLog(local());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "Tavelo stopped on SIGSEGV");
  ASSERT_TRUE(log[0].stack);
  EXPECT_NE(log[0].stack->find("tavelo::main()"), std::string::npos) << *log[0].stack;
  // file_size throws for a missing file, so this also shows that the marker is kept and not
  // deleted.
  EXPECT_EQ(std::filesystem::file_size(marker), 0u) << "the marker is emptied for this run";
}

} // namespace
} // namespace tavelo
