/*
 * Runs the health overview, the body hub and the care hub in a real shell over a seeded store, and
 * checks their figures and where their tiles and buttons lead. Tests either start from an empty
 * store or call seed() first, then open a page and read its tiles by label. Navigation goes
 * through the store: a press changes f.state().page and the shell shows the matching view. show()
 * brings a test back to a page after a press has left it.
 */
#include "health/BodyHubPage.h"
#include "health/CareHubPage.h"
#include "health/HealthOverviewPage.h"
#include "health/medications.h"
#include "shell/ui/tiles.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// Today is 2026-03-10 (the fixture's clock, 09:30 UTC).
class HealthPagesTest : public testing::PageFixture {
protected:
  // The logs are the test's own: no day's logs are made when the shell opens.
  void SetUp() override {
    // The base set-up comes first; the start-of-day tasks are then cleared before a test opens a
    // page, or generated logs would upset the dose counts.
    PageFixture::SetUp();
    clearStartOfDayTasks();
  }
  // A tile's accessible name goes on after its label, so the match is on the start. The added
  // space keeps a label from matching a longer word that begins the same way. A missing tile is
  // reported here and returned as null.
  static ui::StatTile* tile(QWidget* root, const QString& label) {
    for (ui::StatTile* t : root->findChildren<ui::StatTile*>())
      if (t->accessibleName().startsWith(label + " "))
        return t;
    ADD_FAILURE() << "no tile " << label.toStdString();
    return nullptr;
  }
  // Goes to page `id` and hands back its new view.
  template <class P> P& show(const std::string& id) {
    // The wait is skipped when the page is already current, since setting the same page would
    // bring no new view to wait for. The spy exists before setPage, so it is listening when the
    // change is made.
    if (f.state().page != id) {
      QSignalSpy shown(shell.get(), &AppShell::pageShown);
      setPage(*f.store, id);
      EXPECT_TRUE(shown.wait(2000)) << id;
    }
    // The cast gives null when the shell shows another kind of view, and require then reports the
    // page by its id.
    return testing::require(qobject_cast<P*>(shell->pageView()), "the view of page " + id);
  }
  // Gives an empty string for a missing tile, so the caller does not follow a null pointer after
  // the failure is recorded.
  static QString value(QWidget* root, const QString& label) {
    ui::StatTile* t = tile(root, label);
    return t ? t->valueLabel()->text() : QString();
  }

  // Twelve medications, the second paused; today's logs taken, taken, pending.
  void seed() {
    updateState(*f.store, [](AppState& s) {
      std::vector<Medication> meds;
      for (int i = 0; i < 12; ++i) {
        Medication m;
        m.id = "m" + std::to_string(i);
        m.name = "Med " + std::to_string(i);
        m.dosage = "500 mg";
        m.scheduledTimes = {"08:00", "20:00"};
        m.isActive = i != 1;
        meds.push_back(m);
      }
      Collection<Medication> list;
      // Prepending from the back leaves the list in the order m0 to m11, which the tests for the
      // first five and first ten rows rely on.
      for (auto it = meds.rbegin(); it != meds.rend(); ++it)
        list = list.prepended(*it);
      s.medications = list;
      MedicationLog taken, pending;
      taken.date = pending.date = "2026-03-10";
      taken.status = "taken";
      s.medicationLogs = Collection<MedicationLog>{taken, taken, pending};
      // The newer log is second in the collection and has no weight. A page that took the first
      // entry, or the last one with a weight, would show 72.5 and be caught.
      BodyLog fatOnly, weighed;
      fatOnly.date = "2026-03-09";
      fatOnly.bodyFat = 20;
      weighed.date = "2026-03-08";
      weighed.weight = 72.5;
      s.bodyLogs = Collection<BodyLog>{weighed, fatOnly};
      // Two logs share today's date, so the date alone cannot pick one; the 7.5 hours come first
      // in the collection. The February log lies outside the week used for the average.
      SleepLog latest, earlier, old;
      latest.date = earlier.date = "2026-03-10";
      latest.durationHours = 7.5;
      earlier.durationHours = 6;
      old.date = "2026-02-01";
      old.durationHours = 9;
      s.sleepLogs = Collection<SleepLog>{latest, earlier, old};
      // One vaccine is past its date but not given, one lies ahead and one is given, which
      // separates the date from the status.
      BabyVaccine yesterday, soon, given;
      yesterday.name = "BCG";
      yesterday.scheduledDate = "2026-03-09";
      soon.name = "Polio";
      soon.scheduledDate = "2026-03-20";
      given.name = "Hep B";
      given.scheduledDate = "2026-02-01";
      given.givenDate = "2026-02-02";
      given.status = "given";
      s.babyVaccines = Collection<BabyVaccine>().appended(yesterday).appended(soon).appended(given);
    });
  }
};

// With no logs the count is 0/0, and that reads as done and not as pending. The two "No entries
// yet" belong to weight and sleep.
TEST_F(HealthPagesTest, OverviewWithNothingRecorded) {
  HealthOverviewPage& page = openPage<HealthOverviewPage>("health", "health-home");
  EXPECT_TRUE(shows(&page, "All caught up today"));
  EXPECT_EQ(value(&page, "Medications today"), "0/0");
  EXPECT_TRUE(shows(&page, "All taken"));
  EXPECT_EQ(value(&page, "Latest weight"), "—");
  EXPECT_EQ(value(&page, "Last night sleep"), "—");
  EXPECT_EQ(count(&page, "No entries yet"), 2);
  EXPECT_TRUE(shows(&page, "No medications yet. "));
  press(&page, "Add one →");
  EXPECT_EQ(f.state().page, "medications");
}

TEST_F(HealthPagesTest, OverviewFiguresFollowTheStoreAndTilesOpenTheirPages) {
  seed();
  HealthOverviewPage& page = openPage<HealthOverviewPage>("health", "health-home");
  // Counts today's logs and not the medications: two of three are taken, although twelve
  // medications exist.
  EXPECT_EQ(value(&page, "Medications today"), "2/3");
  EXPECT_TRUE(shows(&page, "1 pending"));
  EXPECT_EQ(value(&page, "Latest weight"), "—") << "the latest log has body fat only";
  EXPECT_TRUE(shows(&page, "2026-03-09"));
  EXPECT_EQ(value(&page, "Last night sleep"), "7.5h");
  // The list stops at five of the eleven active ones. Med 1 is paused, so the second row is Med 2.
  EXPECT_EQ(page.medicationList()->shownCount(), 5);
  EXPECT_EQ(page.medicationList()->rowWidgets()[1]->accessibleName(),
            "Med 2, 500 mg · 08:00, 20:00")
      << "the paused one is left out";
  EXPECT_FALSE(page.medicationList()->action()->isVisible());

  const std::pair<const char*, const char*> tiles[] = {{"Medications today", "medications"},
                                                       {"Latest weight", "weight"},
                                                       {"Last night sleep", "sleep"}};
  for (const auto& [label, target] : tiles) {
    // Each key press leaves the overview, so the tile is looked up on a newly shown page and not
    // on a view from the pass before.
    QTest::keyClick(tile(&show<HealthOverviewPage>("health-home"), label), Qt::Key_Return);
    EXPECT_EQ(f.state().page, target) << label;
  }
}

TEST_F(HealthPagesTest, BodyHubTilesSummaryAndTheInsightsAlias) {
  seed();
  BodyHubPage& page = openPage<BodyHubPage>("health", "body");
  EXPECT_EQ(value(&page, "🌙 Sleep"), "7.5h") << "today's log added last";
  EXPECT_EQ(value(&page, "⚖ Weight"), "—");
  for (const char* label : {"💧 Water", "🙂 Mood", "🩺 Sympt.", "🌸 Period"})
    EXPECT_EQ(value(&page, label), "—") << label;
  // (7.5 + 6) / 2 = 6.75, shown with one decimal as 6.8. Including the 9 hours of February would
  // give 7.5.
  EXPECT_TRUE(shows(&page, "6.8h")) << "7.5 and 6 of this week; February's night is left out";
  EXPECT_TRUE(shows(&page, "2")) << "body logs";
  EXPECT_TRUE(shows(&page, "3")) << "sleep logs";

  press(&page, "Cross-domain insights →");
  EXPECT_EQ(f.state().page, "cross-insights");
  // The page id changes but the view is the same object, so the reference stays good for the next
  // key press.
  EXPECT_EQ(qobject_cast<BodyHubPage*>(shell->pageView()), &page) << "the alias shows this hub";
  QTest::keyClick(tile(&page, "💧 Water"), Qt::Key_Space);
  EXPECT_EQ(f.state().page, "health-home");
}

TEST_F(HealthPagesTest, CareHubNextMedsAndVaccines) {
  seed();
  CareHubPage& page = openPage<CareHubPage>("health", "care");
  // Twelve medications less the paused one make 11, while the vaccine count includes the one
  // already given.
  EXPECT_TRUE(shows(&page, "11 active meds · 3 vaccines"));
  EXPECT_TRUE(shows(&page, "💊 1 dose due today"));
  EXPECT_TRUE(shows(&page, "Polio"));
  EXPECT_FALSE(shows(&page, "BCG")) << "scheduled yesterday: not upcoming";

  // Adds a second pending log while the page is open. The button has to follow the store without a
  // new visit.
  updateState(*f.store, [](AppState& s) {
    MedicationLog pending;
    pending.date = "2026-03-10";
    s.medicationLogs = s.medicationLogs.prepended(pending);
  });
  EXPECT_TRUE(shows(&page, "💊 2 doses due today"));
  press(&page, "💊 2 doses due today");
  EXPECT_EQ(f.state().page, "medications");

  // The press above went to the medications page, so the hub is shown afresh before its tabs are
  // used.
  CareHubPage& hub = show<CareHubPage>("care");
  press(&hub, "💊 Meds");
  EXPECT_EQ(buttons(&hub, "Med 0 · 500 mg").size(), 1u);
  // The tab lists Med 0 and Med 2 to Med 10, ten in total once the paused Med 1 is skipped, so Med
  // 11 is the first to fall off.
  EXPECT_EQ(buttons(&hub, "Med 11 · 500 mg").size(), 0u) << "ten of eleven active";
  EXPECT_TRUE(shows(&hub, "Med 10 · 500 mg"));

  press(&hub, "💉 Vaccines");
  EXPECT_TRUE(shows(&hub, "BCG")) << "listed here whatever its date";
  EXPECT_TRUE(shows(&hub, "GIVEN"));
  // The label follows the status and not the date: BCG, due yesterday and not given, counts beside
  // Polio.
  EXPECT_EQ(count(&hub, "UPCOMING"), 2);
  EXPECT_TRUE(shows(&hub, "scheduled 2026-02-01 · given 2026-02-02"));
  EXPECT_TRUE(shows(&hub, "scheduled 2026-03-20"));
  press(&hub, "＋ Manage vaccines");
  EXPECT_EQ(f.state().page, "baby");
}

// An empty store must give zero counts and a text of its own on each tab.
TEST_F(HealthPagesTest, CareHubWithNothingScheduled) {
  CareHubPage& page = openPage<CareHubPage>("health", "care");
  EXPECT_TRUE(shows(&page, "0 active meds · 0 vaccines"));
  EXPECT_TRUE(shows(&page, "Nothing scheduled"));
  press(&page, "💊 Meds");
  EXPECT_TRUE(shows(&page, "No active meds"));
  press(&page, "💉 Vaccines");
  EXPECT_TRUE(shows(&page, "No vaccines tracked"));
}

} // namespace
} // namespace tavelo
