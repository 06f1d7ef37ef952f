/*
 * Drives the Habits page inside the shell as a user would: it presses buttons by their accessible
 * names, fills the dialog, then checks both the stored state and the texts on screen. Habits are
 * put in the store through the ordinary store actions, before or after the page is opened, and the
 * page has to follow. The store `f`, the `shell`, and the `platform` that records sounds and
 * questions and hands out prepared answers come from the page fixture. Expected dates rest on the
 * fixture's clock, which stands at 2026-03-10.
 */
#include "routine/HabitsPage.h"
#include "routine/habits.h"
#include "shell/app_shell.h"
#include "shell/person_filter.h"
#include "shell/sidebar.h"
#include "shell/sound_synth.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"
#include "support/page_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// The Habits page in the shell.
class HabitsPageTest : public testing::PageFixture {
protected:
  HabitsPage& open() { return openPage<HabitsPage>("routine", "habits"); }
  // Saving with an empty id creates a habit. A new habit goes to the front of the list, so its id
  // is read from index 0 straight after the save: after adding Read and then Nap, Nap is at 0 and
  // Read at 1.
  std::string add(const std::string& name, const std::string& person = "self") {
    HabitForm form;
    form.name = name;
    form.personId = person;
    saveHabitForm(*f.store, "", form);
    return f.state().habits[0].id;
  }
  // A second person is what makes the person filter and the "For" field appear, so tests that need
  // either one call this first or while the page is open.
  std::string addRavi() {
    Person ravi;
    ravi.name = "Ravi";
    ravi.avatar = "👦";
    ravi.color = "#EC4899";
    ravi.relationship = "Child";
    return addPerson(*f.store, ravi).id;
  }
  // Replaces the whole tick list and keeps the given order. The lambda moves the list out of
  // `days`, so it has to run once per call.
  void tickOn(const std::string& id, std::vector<std::string> days) {
    updateHabit(*f.store, id, [&](Habit& h) { h.completedDates = std::move(days); });
  }
  // The header's label is found by the end of its text, since the figures in front of it change.
  // Without a match the result is an empty string, so a comparison fails instead of crashing.
  QString sub(HabitsPage& page) {
    for (QLabel* l : page.header()->findChildren<QLabel*>())
      if (l->text().endsWith("completed today"))
        return l->text();
    return {};
  }
  // A cue is recognised by the number of samples it renders to, which is compared with the count
  // the platform recorded.
  static std::size_t samplesOf(EffectCue cue) { return renderEffect(cue).size(); }
};

TEST_F(HabitsPageTest, AddingThroughTheDialogWithDefaultsAndABlankNameRefused) {
  HabitsPage& page = open();
  EXPECT_TRUE(shows(&page, "No habits yet"));
  EXPECT_TRUE(shows(&page, "Build positive daily routines, one habit at a time"));
  EXPECT_EQ(sub(page), "0/0 completed today");
  EXPECT_FALSE(shows(&page, "Today's Progress")) << "no progress card without habits";

  press(&page, "Add Your First Habit");
  HabitDialog* dialog = &testing::require(page.dialog(), "the new-habit dialog");
  EXPECT_EQ(dialog->accessibleName(), "New Habit");
  EXPECT_EQ(field<QComboBox>(dialog, "For"), nullptr) << "one person: no \"For\"";
  QPushButton* save = dialog->primaryButton();
  EXPECT_EQ(save->text(), "Add Habit");
  // Three spaces are blank once trimmed, so the button stays disabled; the next name has spaces
  // around it to show that the stored one is trimmed.
  fill(dialog, "Name *", "   ");
  EXPECT_FALSE(save->isEnabled());
  fill(dialog, "Name *", "  Morning run ");
  press(dialog, "🏃");
  press(dialog, "Weekly");
  QTest::mouseClick(save, Qt::LeftButton);

  ASSERT_EQ(f.state().habits.size(), 1u);
  const Habit& h = f.state().habits[0];
  EXPECT_EQ(h.name, "Morning run");
  EXPECT_EQ(h.icon, "🏃");
  // No color was picked in the dialog, so this is the default one.
  EXPECT_EQ(h.color, "#06B6D4");
  EXPECT_EQ(h.frequency, "weekly");
  EXPECT_EQ(h.personId, "self");
  EXPECT_TRUE(shows(&page, "Morning run"));
  EXPECT_TRUE(shows(&page, "weekly · 0 total completions"));
  EXPECT_TRUE(shows(&page, "1 habits remaining for today"));
  EXPECT_EQ(sub(page), "0/1 completed today");

  press(&page, "+ Add Habit");
  HabitDialog* again = &testing::require(page.dialog(), "the dialog opened again");
  // The save before picked another icon and "weekly"; none of that may leak into the next new
  // habit.
  EXPECT_EQ(again->form().name, "") << "the dialog starts from its defaults after a save";
  EXPECT_EQ(again->form().icon, "🎯");
  EXPECT_EQ(again->form().frequency, "daily");
}

TEST_F(HabitsPageTest, MarkDoneAndUndoToggleTodayWithTheirCuesAndTheStreakShowsFromTwo) {
  const std::string id = add("Read");
  // The ticks are stored newest first on purpose: a new tick is appended, so today's key ends up
  // last, and the undo below has to leave these two in their order.
  tickOn(id, {"2026-03-09", "2026-03-08"});
  HabitsPage& page = open();
  EXPECT_FALSE(shows(&page, "🔥 2 day streak")) << "today not ticked: streak 0";

  press(&page, "Mark Done: Read");
  EXPECT_EQ(f.state().habits[0].completedDates.back(), "2026-03-10");
  EXPECT_EQ(f.state().engagement->lastActiveYMD, "2026-03-10");
  // With the 10th ticked, the run is the 10th, 9th and 8th, hence 3. Before that the count stopped
  // at the unticked 10th and gave 0.
  EXPECT_TRUE(shows(&page, "🔥 3 day streak"));
  EXPECT_TRUE(shows(&page, "✓ Done"));
  EXPECT_TRUE(shows(&page, "🎉 All habits completed! Great job!"));
  EXPECT_EQ(sub(page), "1/1 completed today");
  EXPECT_EQ(shell->sidebar()->habitsLine(), "1/1 habits");
  // One toggle makes exactly one sound; the size is asserted because the element is read next.
  ASSERT_EQ(platform.sounds.size(), 1u);
  EXPECT_EQ(platform.sounds[0].samples, samplesOf(EffectCue::Tick));

  press(&page, "Undo Read");
  EXPECT_EQ(f.state().habits[0].completedDates,
            (std::vector<std::string>{"2026-03-09", "2026-03-08"}));
  EXPECT_FALSE(shows(&page, "✓ Done"));
  ASSERT_EQ(platform.sounds.size(), 2u);
  EXPECT_EQ(platform.sounds[1].samples, samplesOf(EffectCue::Save));

  press(&page, "Tick Read for today"); // the icon button toggles too
  EXPECT_TRUE(shows(&page, "✓ Done"));
  std::vector<HabitStrip*> strips;
  for (HabitStrip* s : page.findChildren<HabitStrip*>())
    if (s->isVisible()) // cards of earlier contents wait to be deleted
      strips.push_back(s);
  ASSERT_EQ(strips.size(), 1u);
  // The 21 squares end today, so index 20 is the 10th, 19 the 9th, 18 the 8th and 17 the 7th,
  // which was not ticked.
  ASSERT_EQ(strips[0]->days().size(), 21u);
  EXPECT_EQ(strips[0]->days().back().key, "2026-03-10");
  EXPECT_TRUE(strips[0]->days().back().done);
  EXPECT_EQ(strips[0]->days()[18].key, "2026-03-08");
  EXPECT_TRUE(strips[0]->days()[18].done);
  EXPECT_FALSE(strips[0]->days()[17].done);
}

// A long list is built a screenful at a time; the keyboard stays on a card far down the list.
TEST_F(HabitsPageTest, ALongListComesInFullAndSpaceOnAFarCardKeepsTheKeyboardThere) {
  // Each new habit goes in front, so after the loop "Habit 19" is at index 0 and "Habit 0" at
  // index 19, on the last card.
  for (int i = 0; i < 20; ++i)
    add("Habit " + std::to_string(i));
  HabitsPage& page = open();
  // The wait keeps the event loop running, which lets the remaining cards be built. Looking for
  // the last card at once could miss it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows(&page, "Habit 0"); }, 5000))
      << "the oldest habit, last in the list";
  EXPECT_EQ(sub(page), "0/20 completed today");

  // Qt reports a focus widget only for the active window, so the shell is activated before the
  // focus is set and read.
  QApplication::setActiveWindow(shell.get());
  QPushButton* mark = &testing::require(button(&page, "Mark Done: Habit 0"), "its Mark Done");
  mark->setFocus();
  QTest::keyClick(mark, Qt::Key_Space);
  EXPECT_EQ(f.state().habits[19].completedDates, std::vector<std::string>{"2026-03-10"});
  // The toggle rebuilds the card, so the focus is asked from the application and not from `mark`,
  // which belonged to the card before.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->accessibleName(), "Undo Habit 0") << "the same place on the rebuilt card";
}

TEST_F(HabitsPageTest, DeleteAsksWithTheNameInQuotes) {
  add("Read");
  HabitsPage& page = open();
  // The answer is prepared before the press because the question is asked and answered while the
  // click is handled.
  platform.answers = {false};
  press(&page, "Delete Read");
  EXPECT_EQ(platform.questions.back(), "Delete \"Read\"?");
  EXPECT_EQ(f.state().habits.size(), 1u) << "cancel keeps it";
  platform.answers = {true};
  press(&page, "Delete Read");
  EXPECT_TRUE(f.state().habits.empty());
  EXPECT_TRUE(shows(&page, "No habits yet"));
}

TEST_F(HabitsPageTest, EditOpensTheFilledDialogAndKeepsTicksAndCreation) {
  const std::string ravi = addRavi();
  const std::string id = add("Read");
  toggleHabitToday(*f.store, id);
  // A copy, not a reference: the edit below changes the stored habit, and the ticks and creation
  // time are compared with what they were.
  const Habit before = f.state().habits[0];
  HabitsPage& page = open();

  press(&page, "Edit Read");
  HabitDialog* dialog = &testing::require(page.dialog(), "the edit dialog");
  EXPECT_EQ(dialog->accessibleName(), "Edit Habit");
  EXPECT_EQ(dialog->primaryButton()->text(), "Save");
  QLineEdit* name = &testing::require(field<QLineEdit>(dialog, "Name *"), "the name field");
  EXPECT_EQ(name->text(), "Read");
  QComboBox* person = &testing::require(field<QComboBox>(dialog, "For"), "the person field");
  EXPECT_EQ(person->currentText(), "😊 Me (Self)");
  // The entry is chosen by its data, the person's id, because the visible text also carries the
  // avatar.
  person->setCurrentIndex(person->findData(QString::fromStdString(ravi)));
  fill(dialog, "Name *", "Read 30 min");
  press(dialog, "💧");
  press(dialog, "Weekly");
  QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

  ASSERT_EQ(f.state().habits.size(), 1u);
  const Habit& after = f.state().habits[0];
  EXPECT_EQ(after.id, before.id);
  EXPECT_EQ(after.name, "Read 30 min");
  EXPECT_EQ(after.icon, "💧");
  EXPECT_EQ(after.frequency, "weekly");
  EXPECT_EQ(after.personId, ravi);
  EXPECT_EQ(after.completedDates, before.completedDates);
  EXPECT_EQ(after.createdAt, before.createdAt);
  EXPECT_TRUE(shows(&page, "Read 30 min"));
  EXPECT_TRUE(shows(&page, "👦 Ravi")) << "the person badge follows";
}

TEST_F(HabitsPageTest, ThePersonFilterNarrowsHeaderProgressAndCards) {
  HabitsPage& single = open();
  PersonFilter* filter = &testing::require(single.findChild<PersonFilter*>(), "the person filter");
  EXPECT_FALSE(filter->isVisible()) << "one person: no filter";

  // The people and habits are added while the page is already open, so the filter and header must
  // update from the store without being reopened.
  const std::string ravi = addRavi();
  const std::string mine = add("Read");
  add("Nap", ravi);
  const std::string legacy = add("Stretch");
  updateHabit(*f.store, legacy, [](Habit& h) { h.personId.clear(); });
  toggleHabitToday(*f.store, mine);
  EXPECT_TRUE(filter->isVisible());
  // Three habits, of which only Read is ticked. Ravi's filter leaves Nap alone, 0 of 1; mine
  // leaves Read and Stretch, 1 of 2.
  EXPECT_EQ(sub(single), "1/3 completed today");

  QTest::mouseClick(&testing::require(filter->chipFor(QString::fromStdString(ravi)), "Ravi's chip"),
                    Qt::LeftButton);
  EXPECT_EQ(sub(single), "0/1 completed today");
  EXPECT_TRUE(shows(&single, "Nap"));
  EXPECT_FALSE(shows(&single, "Read"));
  EXPECT_TRUE(shows(&single, "1 habits remaining for today"));

  QTest::mouseClick(&testing::require(filter->chipFor("self"), "my chip"), Qt::LeftButton);
  EXPECT_EQ(sub(single), "1/2 completed today") << "a habit without a person is mine";
  EXPECT_TRUE(shows(&single, "Stretch"));
  EXPECT_TRUE(shows(&single, "😊 Me"));
}

} // namespace
} // namespace tavelo
