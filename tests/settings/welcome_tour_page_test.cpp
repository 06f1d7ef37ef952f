/*
 * Runs the real shell and settings page with a fake platform, presses buttons by their label and
 * checks both what is visible and what the store holds. The tour tests follow the overlay from its
 * first appearance to each way of ending it, with tourCompleted in the settings as the lasting
 * record. The sample data tests follow one button that swaps its label according to the records in
 * the store. Anything that depends on the event loop is polled or given a short wait.
 */
#include "routine/habit_records.h"
#include "settings/SettingsPage.h"
#include "settings/sample_data.h"
#include "shell/app_shell.h"
#include "shell/welcome_tour.h"
#include "store/actions.h"
#include "store/pin.h"
#include "support/page_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// A first start: the settings page under the welcome tour.
class WelcomeTourTest : public testing::PageFixture {
protected:
  // showTour has to be set before openPage, which brings up the shell. A failed wait is only
  // recorded and the result may then be null, so callers assert on it before use. The pointer is
  // good only until the tour ends.
  WelcomeTour* start() {
    showTour = true;
    openPage<SettingsPage>({}, "settings");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell->tour() && shell->tour()->isVisible(); }, 2000));
    return shell->tour();
  }
  // Keeps the event loop running for up to two seconds, so it passes whether the tour is removed
  // at once or a little later.
  bool tourGone() {
    return QTest::qWaitFor([&] { return shell->tour() == nullptr; }, 2000);
  }
};

TEST_F(WelcomeTourTest, FirstStartShowsStepOneAndSkipEndsItForGood) {
  WelcomeTour* tour = start();
  ASSERT_NE(tour, nullptr);
  EXPECT_EQ(tour->step(), 1);
  EXPECT_TRUE(shows(tour, "📅"));
  EXPECT_TRUE(shows(tour, "My Day"));
  EXPECT_TRUE(shows(tour, "1 / 5"));
  EXPECT_EQ(button(tour, "Back"), nullptr) << "no Back on the first step";
  // Focus arrives only after the window system has activated the window, hence the wait instead of
  // a direct comparison.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == button(tour, "Next"); }))
      << "focus starts on the main button";

  press(tour, "Skip tour");
  EXPECT_TRUE(f.state().settings->tourCompleted);
  EXPECT_TRUE(tourGone());

  // A restart does not bring it back.
  shell.reset();
  // The old shell was built on the current store, so it is destroyed before reopen replaces that
  // store. The new shell gets the reopened one, and the completed flag must have survived in
  // between.
  f.reopen();
  shell = std::make_unique<AppShell>(*f.store, platform);
  shell->show();
  // Gives a tour that starts late the time to appear; checking at once could pass too early.
  QTest::qWait(50);
  EXPECT_EQ(shell->tour(), nullptr);
}

TEST_F(WelcomeTourTest, NextAndBackWalkTheStepsAndTheLastOpensTheVaultKeepingTheModule) {
  setModule(*f.store, "health");
  WelcomeTour* tour = start();
  ASSERT_NE(tour, nullptr);
  const char* titles[] = {"My Day", "Repeats", "Outflows", "Body", "Vault"};
  // Four presses lead from step 1 to step 5. There "Next" gives way to "Open Vault", and Back
  // returns to step 4, titled titles[3], "Body".
  for (int i = 1; i < 5; ++i)
    press(tour, "Next");
  EXPECT_EQ(tour->step(), 5);
  EXPECT_TRUE(shows(tour, titles[4]));
  EXPECT_TRUE(shows(tour, "5 / 5"));
  EXPECT_EQ(button(tour, "Next"), nullptr);
  press(tour, "Back");
  EXPECT_EQ(tour->step(), 4);
  EXPECT_TRUE(shows(tour, titles[3]));
  press(tour, "Next");
  EXPECT_FALSE(f.state().settings->tourCompleted) << "walking the steps completes nothing";

  press(tour, "Open Vault");
  // Opening the vault changes the page but not the module, so "health" set before the start must
  // still be there. It also completes the tour, just as skipping does.
  EXPECT_EQ(f.state().page, "vault");
  EXPECT_EQ(f.state().module, "health") << "the sidebar stays on its module";
  EXPECT_TRUE(f.state().settings->tourCompleted);
  EXPECT_TRUE(tourGone());
}

TEST_F(WelcomeTourTest, BackdropEndsItButTheCardAndEscapeDoNot) {
  WelcomeTour* tour = start();
  ASSERT_NE(tour, nullptr);
  // Clicks on the card must not pass through to the backdrop's handler. Escape is sent both to a
  // button and to the tour itself, since either may hold the focus.
  QTest::mouseClick(tour->card(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::keyClick(button(tour, "Next"), Qt::Key_Escape);
  QTest::keyClick(tour, Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_FALSE(f.state().settings->tourCompleted);
  EXPECT_TRUE(tour->isVisible());

  // Tab moves among the tour's own buttons and never to the page beneath.
  press(tour, "Next"); // Back shows from step 2
  button(tour, "Next")->setFocus();
  for (int i = 0; i < 4; ++i) {
    // The focused widget is looked up anew for each key, so each Tab continues from where the last
    // one landed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(tour->isAncestorOf(QApplication::focusWidget())) << "tab " << i;
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(tour->isAncestorOf(QApplication::focusWidget()));

  // A point near the corner lies outside the card and so hits the backdrop, which counts as
  // completing the tour.
  QTest::mouseClick(tour, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(f.state().settings->tourCompleted);
  EXPECT_TRUE(tourGone());
}

TEST_F(WelcomeTourTest, WithAPinTheTourWaitsForTheUnlock) {
  setPin(*f.store, "stored");
  // start() can't be used here because it waits for a visible tour, and a locked shell shows none.
  // The PIN is stored before the page opens so that the shell comes up locked.
  showTour = true;
  openPage<SettingsPage>({}, "settings");
  QTest::qWait(50);
  ASSERT_TRUE(shell->locked());
  EXPECT_EQ(shell->tour(), nullptr);
  shell->unlock();
  EXPECT_NE(shell->tour(), nullptr);
  // Opening the search palette keeps the tour on top.
  shell->setSearchOpen(true);
  ASSERT_NE(shell->tour(), nullptr);
  // Qt stacks sibling widgets in child order, so the last child is the one on top.
  EXPECT_EQ(shell->tour()->parentWidget()->children().last(), shell->tour());
}

TEST_F(WelcomeTourTest, ReplayFromSettingsShowsItAgainAtStepOne) {
  // The flag is set first to stand for a user who has finished the tour. Replay clears it and
  // brings the tour up during the click, without a restart.
  updateSettings(*f.store, [](Settings& s) { s.tourCompleted = true; });
  SettingsPage& page = openPage<SettingsPage>({}, "settings");
  QTest::qWait(20);
  EXPECT_EQ(shell->tour(), nullptr);
  press(&page, "👋 Replay first-launch tour");
  EXPECT_FALSE(f.state().settings->tourCompleted);
  ASSERT_NE(shell->tour(), nullptr);
  EXPECT_EQ(shell->tour()->step(), 1);
}

// The "Get started" card's sample data button.
class SampleDataCardTest : public testing::PageFixture {};

TEST_F(SampleDataCardTest, LoadsThenRemovesAfterAskingWithTheirCues) {
  SettingsPage& page = openPage<SettingsPage>({}, "settings");
  EXPECT_TRUE(shows(&page, "Tools for exploring Tavelo before you commit your real data."));
  press(&page, "🎲 Load sample data");
  EXPECT_TRUE(sampleDataPresent(f.state()));
  EXPECT_EQ(f.state().transactions.size(), 10u);
  ASSERT_EQ(platform.sounds.size(), 1u) << "the unlock cue";
  ASSERT_NE(button(&page, "🗑 Remove sample data"), nullptr);

  // Each press that asks needs its answer queued beforehand. Cancelling leaves the records and
  // plays no sound, so the count stays at 1 until the confirmed removal makes it 2.
  platform.answers = {false};
  press(&page, "🗑 Remove sample data");
  EXPECT_EQ(platform.questions.back(), std::string(kRemoveSampleQuestion));
  EXPECT_TRUE(sampleDataPresent(f.state())) << "Cancel keeps them";
  EXPECT_EQ(platform.sounds.size(), 1u);

  platform.answers = {true};
  press(&page, "🗑 Remove sample data");
  EXPECT_FALSE(sampleDataPresent(f.state()));
  EXPECT_TRUE(f.state().transactions.empty());
  EXPECT_EQ(platform.sounds.size(), 2u) << "the save cue";
  EXPECT_NE(button(&page, "🎲 Load sample data"), nullptr);
}

TEST_F(SampleDataCardTest, TheButtonReadsRemoveWhenTheStoreAlreadyHoldsSampleRecords) {
  Habit h;
  h.name = "SAMPLE: Yoga";
  // The record is added before the page opens and without the load button. The label therefore has
  // to come from what the store holds, and a single habit named like this is enough.
  updateState(*f.store, [&](AppState& s) { s.habits = s.habits.prepended(h); });
  SettingsPage& page = openPage<SettingsPage>({}, "settings");
  EXPECT_NE(button(&page, "🗑 Remove sample data"), nullptr);
  EXPECT_EQ(button(&page, "🎲 Load sample data"), nullptr);
}

} // namespace
} // namespace tavelo
