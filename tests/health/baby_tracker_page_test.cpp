#include "health/BabyTrackerPage.h"
#include "health/baby.h"
#include "shell/ui/card_list.h"
#include "support/page_fixture.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::require;

class BabyTrackerPageTest : public testing::PageFixture {
protected:
  BabyTrackerPage& open() { return openPage<BabyTrackerPage>("health", "baby"); }
  // The default birth date lies 100 days before the fixture's today, which the page shows as 3
  // months.
  std::string addProfile(const std::string& name, const std::string& dob = "2025-11-30") {
    BabyProfile p;
    p.name = name;
    p.dob = dob;
    return addBabyProfile(*f.store, p).id;
  }
  std::string addVaccine(const std::string& babyId, const std::string& name,
                         const std::string& status = "upcoming") {
    BabyVaccine v;
    v.babyId = babyId;
    v.name = name;
    v.status = status;
    v.scheduledDate = "2026-01-01";
    return addBabyVaccine(*f.store, v).id;
  }
  // Finds the card list of the open tab by taking the first visible one, since a list on a hidden
  // tab is not visible in Qt. Gives null when none is visible, so callers wrap the result in
  // require.
  static ui::CardList* list(QWidget* page) {
    for (ui::CardList* l : page->findChildren<ui::CardList*>())
      if (l->isVisible())
        return l;
    return nullptr;
  }
};

TEST_F(BabyTrackerPageTest, TheFirstProfileShowsAtOnceAndItsDialogsSaveToIt) {
  BabyTrackerPage& page = open();
  EXPECT_TRUE(shows(&page, "No baby profiles yet"));
  // Without a profile the page offers a button under another label, the one pressed next.
  EXPECT_EQ(button(&page, "+ Add Profile"), nullptr);

  press(&page, "Add Baby Profile");
  ui::FormDialog* dialog = &require(page.dialog(), "the profile dialog");
  EXPECT_FALSE(dialog->primaryButton()->isEnabled()) << "no name yet";
  fill(dialog, "Name *", "Mia");
  fill(dialog, "Blood Group", "O+");
  press(dialog, "Save");
  ASSERT_EQ(f.state().babyProfiles.size(), 1u);
  // Kept to show below that the measurement and the milestone are saved to the profile on show.
  const std::string mia = f.state().babyProfiles.begin()->id;

  EXPECT_TRUE(shows(&page, "Mia"));
  EXPECT_TRUE(shows(&page, "boy · Age: ")) << "no date of birth, no age";
  EXPECT_TRUE(shows(&page, "DOB:  · Blood: O+"));
  EXPECT_FALSE(page.selector()->isVisible()) << "one profile needs no selector";

  press(&page, "Growth");
  press(&page, "+ Measurement");
  // The pointer is fetched anew after each press that opens a dialog, since the earlier one has
  // been saved and is done with.
  dialog = &require(page.dialog(), "the measurement dialog");
  EXPECT_TRUE(dialog->primaryButton()->isEnabled()) << "every field may stay empty";
  fill(dialog, "Head Circumference (cm)", "41.5");
  press(dialog, "Save");
  ASSERT_EQ(f.state().babyMeasurements.size(), 1u);
  const BabyMeasurement& m = *f.state().babyMeasurements.begin();
  EXPECT_EQ(m.babyId, mia);
  // The date was not typed: the dialog starts with the fixture's today.
  EXPECT_EQ(m.date, "2026-03-10");
  EXPECT_FALSE(m.weight.has_value());
  ui::CardList* rows = &require(list(&page), "the growth list");
  EXPECT_EQ(rows->cards()->card(0).subLead, "Head: 41.5 cm");

  press(&page, "Milestones");
  EXPECT_TRUE(shows(&page, "No milestones yet"));
  press(&page, "+ Add Milestone");
  dialog = &require(page.dialog(), "the milestone dialog");
  fill(dialog, "Title *", "First smile");
  press(dialog, "Save");
  EXPECT_TRUE(shows(&page, "First smile"));
  EXPECT_EQ(f.state().babyMilestones.begin()->babyId, mia);
}

TEST_F(BabyTrackerPageTest, VaccinesFilterMarkGivenAndEditInPlace) {
  const std::string mia = addProfile("Mia");
  addVaccine(mia, "BCG", "given");
  const std::string polio = addVaccine(mia, "Polio");
  BabyTrackerPage& page = open();
  press(&page, "Vaccines");
  EXPECT_TRUE(shows(&page, "BCG"));
  EXPECT_TRUE(shows(&page, "Polio"));

  press(&page, "Missed");
  EXPECT_TRUE(shows(&page, "No vaccines in this filter"));
  press(&page, "Upcoming");
  EXPECT_FALSE(shows(&page, "BCG"));
  // BCG is already given and filtered out, so Polio's button is the only one and the press below
  // cannot hit another record.
  ASSERT_EQ(buttons(&page, "Mark Given").size(), 1u) << "upcoming vaccinations only";
  press(&page, "Mark Given");
  EXPECT_EQ(f.state().babyVaccines.findById(polio)->givenDate, "2026-03-10");
  EXPECT_TRUE(shows(&page, "No vaccines in this filter")) << "it left the upcoming filter";

  press(&page, "All");
  EXPECT_TRUE(shows(&page, "Scheduled: 2026-01-01 · Given: 2026-03-10"));
  press(&page, "Edit Polio");
  ui::FormDialog* dialog = &require(page.dialog(), "the vaccine dialog");
  EXPECT_EQ(named<QLineEdit>(dialog, "Vaccine Name *")->text(), "Polio");
  fill(dialog, "Hospital", "City Clinic");
  press(dialog, "Save");
  // Still two records: saving the dialog changed Polio under its own id and added nothing.
  EXPECT_EQ(f.state().babyVaccines.size(), 2u);
  EXPECT_EQ(f.state().babyVaccines.findById(polio)->hospital, "City Clinic");
  EXPECT_TRUE(shows(&page, " · City Clinic"));

  press(&page, "Delete Polio");
  EXPECT_EQ(f.state().babyVaccines.findById(polio), nullptr) << "deleted without a question";
  // Deleting a single vaccination puts no question to the user, unlike deleting a profile, which
  // takes its records along.
  EXPECT_TRUE(platform.questions.empty());
}

TEST_F(BabyTrackerPageTest, DeletingTheShownProfileAsksThenShowsTheOtherThenTheEmptyState) {
  const std::string mia = addProfile("Mia");
  const std::string leo = addProfile("Leo");
  addVaccine(mia, "BCG");
  BabyTrackerPage& page = open();
  EXPECT_EQ(page.selectedId(), leo) << "the newest first";
  QComboBox* selector = page.selector();
  ASSERT_TRUE(selector->isVisible());
  // Setting the index in code does not emit activated, which Qt sends only for a choice by the
  // user. The test therefore emits it itself; without that the page would not learn of the choice.
  selector->setCurrentIndex(selector->findData(QString::fromStdString(mia)));
  emit selector->activated(selector->currentIndex());
  EXPECT_EQ(page.selectedId(), mia);
  EXPECT_TRUE(shows(&page, "Mia"));
  EXPECT_TRUE(shows(&page, "boy · Age: 3 months")) << "born 100 days ago";

  // The answer must be in place before the press, because the question is asked while the press is
  // handled. A refusal leaves both profiles.
  platform.answers = {false};
  press(&page, "Delete baby profile");
  ASSERT_EQ(platform.questions.size(), 1u);
  EXPECT_EQ(platform.questions[0], "Delete baby profile and all data?");
  EXPECT_EQ(f.state().babyProfiles.size(), 2u);

  platform.answers = {true};
  press(&page, "Delete baby profile");
  EXPECT_EQ(f.state().babyProfiles.size(), 1u);
  // The one vaccination belonged to Mia, so none may be left.
  EXPECT_TRUE(f.state().babyVaccines.empty());
  // The chosen id no longer exists, and the page falls back to the remaining profile. With one
  // left, the selector hides again.
  EXPECT_EQ(page.selectedId(), leo);
  EXPECT_TRUE(shows(&page, "Leo"));
  EXPECT_FALSE(selector->isVisible());

  platform.answers = {true};
  press(&page, "Delete baby profile");
  EXPECT_TRUE(shows(&page, "No baby profiles yet"));
}

TEST_F(BabyTrackerPageTest, MilestonesAreGroupedUnderTheirCategories) {
  const std::string mia = addProfile("Mia");
  // Language is added before motor and both have the same date, so the order shown can come only
  // from the categories.
  for (auto [title, category] : {std::pair{"Babbled", "language"}, std::pair{"Sat up", "motor"}}) {
    BabyMilestone m;
    m.babyId = mia;
    m.title = title;
    m.category = category;
    m.date = "2026-02-01";
    addBabyMilestone(*f.store, m);
  }
  BabyTrackerPage& page = open();
  press(&page, "Milestones");
  const QStringList texts = shownTexts(&page);
  // Either spelling of the heading is accepted. indexOf gives -1 for a text that is not shown.
  const auto motor = texts.indexOf("MOTOR") >= 0 ? texts.indexOf("MOTOR") : texts.indexOf("Motor");
  const auto language =
      texts.indexOf("LANGUAGE") >= 0 ? texts.indexOf("LANGUAGE") : texts.indexOf("Language");
  // These two must stop the test: a missing heading at -1 would count as standing before its
  // milestone and pass the comparisons below.
  ASSERT_GE(motor, 0) << texts.join("|").toStdString();
  ASSERT_GE(language, 0);
  EXPECT_LT(motor, texts.indexOf("Sat up"));
  EXPECT_LT(texts.indexOf("Sat up"), language);
  EXPECT_LT(language, texts.indexOf("Babbled"));
}

} // namespace
} // namespace tavelo
