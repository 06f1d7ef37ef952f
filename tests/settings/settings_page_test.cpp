/*
 * Drives the settings page as a user would and checks what comes of it. Each page test opens the
 * page through the shared fixture, finds buttons and fields by their labels, presses or types, and
 * then reads the result from the store's state, the page's confirmation line and the fake
 * platform's records of sounds, questions, messages and saved files. Answers, permissions and
 * files to open are set on the platform before the press that needs them, because the page asks
 * for them while the press is handled. The last test leaves the page out and checks the
 * confirmation banner's timing in a bare window.
 */
#include "routine/timers.h"
#include "settings/PeopleCardPage.h"
#include "settings/SettingsPage.h"
#include "settings/SyncPreviewPage.h"
#include "shell/app_shell.h"
#include "shell/backup_dialog.h"
#include "shell/page_registry.h"
#include "shell/sound_synth.h"
#include "shell/ui/tiles.h"
#include "shell/ui/widgets.h"
#include "store/actions.h"
#include "store/crash_log.h"
#include "store/pin.h"
#include "support/page_fixture.h"
#include "support/waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

// Samples of one effect cue: its tones plus the 20 ms tail.
std::size_t cueSamples(int lengthMs) {
  // The product is taken before the division, since 110 / 1000 in whole numbers would already be
  // 0. A 90 ms cue gives 110 * kSampleRate / 1000 samples.
  return static_cast<std::size_t>((lengthMs + 20) * kSampleRate / 1000);
}

// The settings page in the shell.
class SettingsPageTest : public testing::PageFixture {
protected:
  SettingsPage& open() { return openPage<SettingsPage>({}, "settings"); }
};

TEST_F(SettingsPageTest, ProfileOfSpacesIsSavedAsUserWithTheSaveCue) {
  SettingsPage& page = open();
  QLineEdit* name = field<QLineEdit>(&page, "Your Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "User");
  // The field starts with "User", so without this the spaces would be typed after that name and
  // the blank-name rule would not be tested.
  name->clear();
  QTest::keyClicks(name, "   ");
  press(&page, "🚀");
  QComboBox* currency = field<QComboBox>(&page, "Currency");
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->count(), 23);
  // The choice is made by the item's data, which is what the profile stores, and not by its
  // visible text or its place in the list.
  currency->setCurrentIndex(currency->findData("€"));
  press(&page, "Save Profile");

  EXPECT_EQ(f.state().profile->name, "User");
  EXPECT_EQ(f.state().profile->avatar, "🚀");
  EXPECT_EQ(f.state().profile->currency, "€");
  EXPECT_EQ(page.confirmation()->text(), "Profile saved!");
  EXPECT_TRUE(page.confirmation()->isVisible());
  // Exactly one sound also shows that choosing the avatar and the currency made none of their own.
  ASSERT_EQ(platform.sounds.size(), 1u);
  EXPECT_EQ(platform.sounds[0].samples, cueSamples(90)) << "the save cue";
}

TEST_F(SettingsPageTest, EditingMeChangesOnlyAvatarColourAndHeight) {
  SettingsPage& page = open();
  press(page.peopleCard(), "Edit Me");
  PersonDialog* dialog = page.peopleCard()->dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleName(), "Edit Me");
  EXPECT_TRUE(shows(dialog, "Your own name is set in the Profile section above."));
  // Name and relationship are locked for this person, which is why they are still "Me" and "Self"
  // after the save. Height stays open for editing.
  EXPECT_FALSE(dialog->nameField()->isEnabled());
  EXPECT_FALSE(dialog->relationshipField()->isEnabled());
  EXPECT_TRUE(dialog->heightField()->isEnabled());
  EXPECT_EQ(dialog->primaryButton()->text(), "Save");
  EXPECT_TRUE(dialog->primaryButton()->isEnabled());

  press(dialog, "🐶");
  QTest::mouseClick(field<QWidget>(dialog, "#10B981"), Qt::LeftButton);
  QTest::keyClicks(dialog->heightField(), "175.5");
  QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);

  EXPECT_FALSE(dialog->isOpen());
  // Read after the dialog has saved, so the reference is into the updated list and not into one
  // the save replaced.
  const Person& me = f.state().people[0];
  EXPECT_EQ(me.name, "Me");
  EXPECT_EQ(me.relationship, "Self");
  EXPECT_EQ(me.avatar, "🐶");
  EXPECT_EQ(me.color, "#10B981");
  // 175.5 has an exact binary form, so a plain comparison is enough and no tolerance is needed.
  EXPECT_EQ(me.heightCm, 175.5);
  EXPECT_TRUE(shows(page.peopleCard(), "Self · 175.5 cm"));
}

TEST_F(SettingsPageTest, AddingAPersonNeedsANameAndStartsFromTheDefaults) {
  SettingsPage& page = open();
  press(page.peopleCard(), "+ Add Person");
  PersonDialog* dialog = page.peopleCard()->dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleName(), "Add Person");
  QPushButton* primary = dialog->primaryButton();
  EXPECT_EQ(primary->text(), "Add Person");
  EXPECT_FALSE(primary->isEnabled());
  QLineEdit* name = field<QLineEdit>(dialog, "Name *");
  ASSERT_EQ(name, dialog->nameField());
  EXPECT_TRUE(dialog->relationshipField()->isEnabled());
  // Blank text does not count as a name. The next keys are typed after these three spaces, so the
  // field then holds "   Sarah", and the stored "Sarah" further down shows that the name is
  // trimmed.
  QTest::keyClicks(name, "   ");
  EXPECT_FALSE(primary->isEnabled());
  QTest::keyClicks(name, "Sarah");
  EXPECT_TRUE(primary->isEnabled());
  // Return in the name field does the work of the primary button: it adds the person and closes
  // the dialog.
  QTest::keyClick(name, Qt::Key_Return);

  EXPECT_FALSE(dialog->isOpen());
  // A fatal check, because the next line indexes the second person. The first is "Me", who is
  // there from the start.
  ASSERT_EQ(f.state().people.size(), 2u);
  const Person& sarah = f.state().people[1];
  EXPECT_EQ(sarah.name, "Sarah");
  EXPECT_EQ(sarah.avatar, "👤");
  EXPECT_EQ(sarah.color, "#8B5CF6");
  EXPECT_EQ(sarah.relationship, "Family");
  // A height left blank is stored as no value, not as 0.
  EXPECT_EQ(sarah.heightCm, std::nullopt);
  EXPECT_TRUE(shows(page.peopleCard(), "Sarah"));
  EXPECT_NE(button(page.peopleCard(), "Delete Sarah"), nullptr);
  EXPECT_EQ(button(page.peopleCard(), "Delete Me"), nullptr) << "\"self\" cannot be deleted";

  press(page.peopleCard(), "+ Add Person");
  // The page is asked for its dialog again, so the check holds whether the form is reused or built
  // anew. "Sarah" must not be left over in it.
  EXPECT_EQ(page.peopleCard()->dialog()->nameField()->text(), "") << "a new form starts empty";
}

TEST_F(SettingsPageTest, DeletingAPersonAsksThenReassignsTheirRecordsToMe) {
  Person ravi;
  ravi.name = "Ravi";
  // The id is copied into a string of its own because it is needed after later changes to the
  // state: first for the two records, then for the check that they moved to "self".
  const std::string raviId = addPerson(*f.store, ravi).id;
  Medication m;
  m.name = "Iron";
  m.personId = raviId;
  // Both records are put at the front of their lists, so the checks at the end find them at index
  // 0. One record of each kind shows that the reassignment covers medications as well as habits.
  updateState(*f.store, [&](AppState& s) {
    s.medications = s.medications.prepended(m);
    Habit h;
    h.id = "h1";
    h.personId = raviId;
    s.habits = s.habits.prepended(h);
  });
  SettingsPage& page = open();

  // Refusing comes first, while there is still a person to keep. The same button is then pressed
  // again with a yes.
  platform.answers = {false};
  press(page.peopleCard(), "Delete Ravi");
  EXPECT_EQ(platform.questions.back(),
            "Delete this person? Their data will be reassigned to \"Me\".");
  EXPECT_EQ(f.state().people.size(), 2u) << "Cancel keeps the person";

  platform.answers = {true};
  press(page.peopleCard(), "Delete Ravi");
  EXPECT_EQ(f.state().people.size(), 1u);
  EXPECT_EQ(f.state().medications[0].personId, "self");
  EXPECT_EQ(f.state().habits[0].personId, "self");
  EXPECT_FALSE(shows(page.peopleCard(), "Ravi"));
}

TEST_F(SettingsPageTest, NotificationsTurnOnOnlyWithPermission) {
  SettingsPage& page = open();
  // The refused case runs first, so the setting must still be off and the button must keep its
  // label for the second press to find it.
  platform.permission = "denied";
  press(&page, "🔕 Disabled — Enable");
  EXPECT_EQ(platform.messages,
            std::vector<std::string>{
                "Browser denied notification permission. Enable it in site settings."});
  EXPECT_FALSE(f.state().settings->notificationsEnabled);
  EXPECT_NE(button(&page, "🔕 Disabled — Enable"), nullptr) << "the button is unchanged";

  platform.permission = "granted";
  press(&page, "🔕 Disabled — Enable");
  EXPECT_TRUE(f.state().settings->notificationsEnabled);
  press(&page, "✓ Enabled");
  EXPECT_FALSE(f.state().settings->notificationsEnabled);
  EXPECT_NE(button(&page, "🔕 Disabled — Enable"), nullptr);
  // Still the one message from the refusal: neither turning notifications on nor turning them off
  // adds another.
  EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(SettingsPageTest, SoundSwitchedOnPlaysUnlock50MsLaterAndTriesPlayTheirCues) {
  SettingsPage& page = open();
  press(&page, "✓ Sound on");
  EXPECT_FALSE(f.state().settings->soundEnabled);
  EXPECT_EQ(button(&page, "Try save"), nullptr) << "no tries while muted";
  // Well after the moment the unlock cue would have come.
  bool silent = false;
  // The reading is taken inside the probe at four times the cue's delay and judged afterwards. The
  // flag starts as false, so a probe that never ran could not pass for silence.
  ASSERT_TRUE(
      testing::probeWhenDue(4 * kUnlockCueDelayMs, [&] { silent = platform.sounds.empty(); }));
  EXPECT_TRUE(silent) << "switching off plays nothing";

  press(&page, "🔇 Muted");
  EXPECT_TRUE(f.state().settings->soundEnabled);
  EXPECT_TRUE(platform.sounds.empty()) << "not at once";
  // The wait ends as soon as the cue arrives. The second allowed is room for a slow machine, not
  // the expected delay.
  ASSERT_TRUE(QTest::qWaitFor([&] { return platform.sounds.size() == 1; }, 1000));
  EXPECT_EQ(platform.sounds[0].samples, cueSamples(320)) << "the unlock cue";

  press(&page, "Try save");
  press(&page, "Try tick");
  press(&page, "Try error");
  // The unlock cue and the three tries make four. No wait is needed before this check, because the
  // tries play during the press itself.
  ASSERT_EQ(platform.sounds.size(), 4u);
  // The cues are told apart by length alone: 90, 60, 230 and 320 ms all give different sample
  // counts, so a button wired to the wrong cue would fail here.
  EXPECT_EQ(platform.sounds[1].samples, cueSamples(90));
  EXPECT_EQ(platform.sounds[2].samples, cueSamples(60));
  EXPECT_EQ(platform.sounds[3].samples, cueSamples(230));
}

TEST_F(SettingsPageTest, TagsOfSpacesAreNotAddedAndChipsDelete) {
  SettingsPage& page = open();
  EXPECT_TRUE(shows(&page, "No tags yet."));
  QLineEdit* name = field<QLineEdit>(&page, "New tag name");
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "   ");
  press(&page, "+ Add");
  EXPECT_TRUE(f.state().tags.empty());
  EXPECT_TRUE(shows(&page, "No tags yet."));

  // Cleared by hand, so the next step does not depend on whether a refused name is left in the
  // field.
  name->clear();
  // The spaces around the word are typed on purpose: the stored tag must be "work" without them.
  QTest::keyClicks(name, " work ");
  press(&page, "+ Add");
  ASSERT_EQ(f.state().tags.size(), 1u);
  EXPECT_EQ(f.state().tags[0].name, "work");
  EXPECT_EQ(name->text(), "") << "the field is emptied";
  QPushButton* chip = button(&page, "Delete tag #work");
  ASSERT_NE(chip, nullptr) << "the chip shows the tag and deletes it";
  EXPECT_EQ(chip->accessibleDescription(), "#work");
  EXPECT_FALSE(shows(&page, "No tags yet."));
  // Only the "×" at the chip's right end deletes: a click on the name does nothing.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The point is 12 pixels from the left edge, over the name. The chip's real height is used,
  // which is why the pending layout was delivered first.
  QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(12, chip->height() / 2));
  EXPECT_EQ(f.state().tags.size(), 1u);

  QTest::keyClicks(name, "home");
  press(&page, "+ Add");
  QPushButton* home = button(&page, "Delete tag #home");
  ASSERT_NE(home, nullptr);
  // A key press has no position, so the rule about the right end cannot apply to it: the focused
  // chip as a whole answers to Space.
  home->setFocus();
  QTest::keyClick(home, Qt::Key_Space);
  ASSERT_EQ(f.state().tags.size(), 1u) << "Space on a focused chip deletes it";
  EXPECT_EQ(f.state().tags[0].name, "work");

  // A widget given up with deleteLater() lives until its deferred delete event is handled, so
  // those events are delivered before the search. The chip is then looked up again, because the
  // tag list has changed twice since the old pointer was taken.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  chip = button(&page, "Delete tag #work");
  ASSERT_NE(chip, nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(chip->width() - 10, chip->height() / 2));
  EXPECT_TRUE(f.state().tags.empty());
  // The state is empty at once, but the page's text is given up to a second to follow.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows(&page, "No tags yet."); }, 1000));
}

TEST_F(SettingsPageTest, TemplatesCardOnlyWhileThereAreTemplates) {
  SettingsPage& page = open();
  EXPECT_FALSE(page.templatesCard()->isVisible());
  // The page is already open here, so the card has to appear by following the store and not just
  // by being built with the right content.
  addTemplate(*f.store, json::Object{{"kind", "transaction"}, {"name", "Coffee"}});
  EXPECT_TRUE(page.templatesCard()->isVisible());
  const auto rows = page.templatesCard()->findChildren<ui::ShortRow*>();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]->content().text, "Coffee");
  EXPECT_EQ(rows[0]->content().icon, "💳");
  EXPECT_EQ(rows[0]->accessibleName(), "Coffee");
  // Removing the last template hides the card again. It stays an object of the page, so
  // templatesCard() can still be asked whether it is visible.
  press(page.templatesCard(), "Delete template Coffee");
  EXPECT_TRUE(f.state().templates.empty());
  EXPECT_FALSE(page.templatesCard()->isVisible());
}

TEST_F(SettingsPageTest, SyncDialogFindsTheTwoPeersAfterTheScanAndRecordsASync) {
  // Set before the page is opened and held to the end of the test, since the times shown are
  // local. 09:30 UTC is 15:00 in India (UTC+5:30), hence "3:00:00 pm", with the day written before
  // the month.
  testing::ScopedTimeZone india("Asia/Kolkata");
  SettingsPage& page = open();
  // Checked before the sync, so that finding the same text at the end proves the sync put it
  // there.
  EXPECT_FALSE(shows(page.syncCard(), "Last sync: 10/3/2026, 3:00:00 pm"));
  press(page.syncCard(), "Open Sync");
  SyncDialog* dialog = page.syncCard()->dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleName(), "🔗 LAN Sync");
  EXPECT_TRUE(dialog->scanning());
  EXPECT_TRUE(shows(dialog, "🔎 Scanning for Tavelo devices on your network…"));
  EXPECT_FALSE(shows(dialog, "User's iPhone"));
  EXPECT_TRUE(shows(dialog, "Last sync: Never"));

  // With a scan of 1.5 s this waits 1.2 s, which leaves 300 ms of slack on a busy machine. The
  // wait below then covers the rest of the scan.
  QTest::qWait(kSyncScanMs - 300);
  EXPECT_TRUE(dialog->scanning()) << "still scanning before 1.5 s";
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows(dialog, "User's iPhone"); }, 1000));
  EXPECT_TRUE(shows(dialog, "iOS"));
  EXPECT_TRUE(shows(dialog, "User's Android"));
  EXPECT_TRUE(shows(dialog, "Android"));
  EXPECT_FALSE(shows(dialog, "🔎 Scanning for Tavelo devices on your network…"));

  press(dialog, "Sync with User's iPhone");
  // The stored time comes from the fixture's clock, which did not move during the real wait above,
  // so it can be compared to the millisecond.
  EXPECT_EQ(f.state().settings->lastSyncAt, "2026-03-10T09:30:00.000Z");
  EXPECT_EQ(platform.messages,
            std::vector<std::string>{"(stub) Would sync with \"User's iPhone\" over LAN using "
                                     "TOLVA encryption. Real protocol ships in v1.5."});
  EXPECT_TRUE(shows(dialog, "Last sync: 10/3/2026, 3:00:00 pm"));
  EXPECT_TRUE(shows(page.syncCard(), "Last sync: 10/3/2026, 3:00:00 pm"));
}

TEST_F(SettingsPageTest, CrashLogExportsAndClearsAfterAsking) {
  // Recorded before the page opens, so the export button is built with a count of 1 in its label,
  // and the label is what the next press looks for.
  recordCrash(f.local, f.clock, CrashEntry{"sync", "boom", std::nullopt, std::nullopt, {}});
  SettingsPage& page = open();
  press(&page, "⬇ Export crash log (1)");
  ASSERT_EQ(platform.saved.size(), 1u);
  EXPECT_EQ(platform.saved[0].name, "tavelo-crashlog-2026-03-10.txt");
  EXPECT_EQ(platform.saved[0].mediaType, "text/plain");
  EXPECT_NE(platform.saved[0].text.find("Message: boom"), std::string::npos);

  platform.answers = {false};
  press(&page, "Clear");
  EXPECT_EQ(platform.questions.back(), "Clear all crash entries?");
  EXPECT_EQ(readCrashLog(f.local).size(), 1u);
  // Neither the export nor the refused clearing has put anything on the confirmation line.
  EXPECT_FALSE(page.confirmation()->isVisible());

  platform.answers = {true};
  press(&page, "Clear");
  EXPECT_TRUE(readCrashLog(f.local).empty());
  EXPECT_EQ(page.confirmation()->text(), "Crash log cleared");
  EXPECT_NE(button(&page, "⬇ Export crash log (0)"), nullptr);
  EXPECT_EQ(button(&page, "Clear"), nullptr) << "nothing left to clear";
}

TEST_F(SettingsPageTest, BackupButtonsReachTheDialogAndThePlainFunctions) {
  SettingsPage& page = open();
  press(&page, "🔐 Encrypted backup…");
  ASSERT_NE(page.backupDialog(), nullptr);
  EXPECT_TRUE(page.backupDialog()->isOpen());
  // Closed again because the remaining steps work on the page itself.
  page.backupDialog()->close();

  press(&page, "⬇ Plain export (legacy)");
  ASSERT_EQ(platform.saved.size(), 1u);
  EXPECT_EQ(platform.saved[0].name, "tavelo-backup-2026-03-10.json");
  EXPECT_EQ(page.confirmation()->text(), "Backup downloaded!");

  // A restore replaces the profile; the profile form shows the restored one.
  platform.fileToOpen = R"({"version":3,"profile":{"name":"Asha","avatar":"🌟","currency":"$"}})";
  platform.answers = {true};
  press(&page, "⬆ Restore .json");
  EXPECT_EQ(platform.questions.back(), "This will replace ALL your current data. Continue?");
  EXPECT_EQ(page.confirmation()->text(), "✓ Backup restored successfully!");
  EXPECT_EQ(f.state().profile->name, "Asha");
  // The open form must follow the store: the name and currency come from the restored file without
  // the page being opened again.
  EXPECT_EQ(field<QLineEdit>(&page, "Your Name")->text(), "Asha");
  EXPECT_EQ(field<QComboBox>(&page, "Currency")->currentData().toString(), "$");

  platform.fileToOpen = R"({"version":0})";
  // The user agrees here as well, so the refusal comes from the file's content and not from the
  // answer.
  platform.answers = {true};
  press(&page, "⬆ Restore .json");
  EXPECT_EQ(page.confirmation()->text(), "Error: Invalid backup file");
  EXPECT_EQ(f.state().profile->name, "Asha") << "a refused file changes nothing";
}

TEST_F(SettingsPageTest, PinCardConfirmsOnThePageLine) {
  SettingsPage& page = open();
  // Set while the page is open, so the PIN card has to switch to offering "Disable PIN". The store
  // is given the hash, while the user types the digits themselves below.
  setPin(*f.store, pin::hash("1234"));
  shell->unlock(); // a first PIN locks the shell
  press(&page, "Disable PIN");
  QLineEdit* current = field<QLineEdit>(&page, "Enter current PIN to confirm");
  ASSERT_NE(current, nullptr);
  QTest::keyClicks(current, "1234");
  QTest::keyClick(current, Qt::Key_Return);
  EXPECT_FALSE(f.state().pinEnabled);
  EXPECT_EQ(page.confirmation()->text(), "PIN disabled");
}

TEST_F(SettingsPageTest, PomodoroFieldsStoreTheirLeadingWholeNumberAtOnce) {
  // Started before any field is changed, with the default 25 minutes, so its length is 25 * 60 =
  // 1500 seconds. The id is kept to find this timer again at the end.
  const std::string focus = startPomodoro(*f.store).id;
  SettingsPage& page = open();

  // The card stands after the PIN card and before the language card.
  QStringList cards;
  // findChildren() walks the object tree, so the names come out in the order in which the cards
  // were added to their parents.
  for (QFrame* card : page.findChildren<QFrame*>())
    if (card->accessibleName() == "🔒 PIN Protection" ||
        card->accessibleName() == "🍅 Pomodoro Settings" ||
        card->accessibleName() == "🌐 App language")
      cards << card->accessibleName();
  EXPECT_EQ(cards, (QStringList{"🔒 PIN Protection", "🍅 Pomodoro Settings", "🌐 App language"}));

  QLineEdit* work = field<QLineEdit>(&page, "Work (min)");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->text(), "25");
  // The pointer to member lets one loop check different fields of the config. "0" and an empty box
  // both store the minimum of 1, and "2.5" stores its leading 2.
  struct Case {
    const char* label;
    const char* typed;
    std::int64_t PomodoroConfig::*member;
    std::int64_t stored;
  } cases[] = {{"Work (min)", "0", &PomodoroConfig::workMinutes, 1},
               {"Work (min)", "2.5", &PomodoroConfig::workMinutes, 2},
               {"Work (min)", "", &PomodoroConfig::workMinutes, 1},
               {"Work (min)", "50", &PomodoroConfig::workMinutes, 50},
               {"Short break (min)", "7", &PomodoroConfig::shortBreakMinutes, 7},
               {"Long break (min)", "20", &PomodoroConfig::longBreakMinutes, 20},
               {"Sessions before long break", "3", &PomodoroConfig::sessionsBeforeLong, 3}};
  for (const Case& c : cases) {
    QLineEdit* box = field<QLineEdit>(&page, c.label);
    ASSERT_NE(box, nullptr) << c.label;
    box->setFocus();
    // With the old text selected, the first key replaces it. Otherwise "50" would be added to what
    // the previous case left in the box.
    box->selectAll();
    // Typing an empty string sends no key and would leave the old text standing, so the empty case
    // deletes the selection instead.
    if (*c.typed)
      QTest::keyClicks(box, c.typed);
    else
      QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ((*f.state().pomodoroConfig).*(c.member), c.stored) << c.label << " " << c.typed;
    // The limit applies to the stored value and not to the box: after typing "0" the config holds
    // 1 while the box still shows "0". Rewriting the box would get in the way of someone still
    // typing.
    EXPECT_EQ(box->text(), c.typed) << "what is typed stays as typed";
  }
  const Timer* running = f.state().activeTimers.findById(focus);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->totalSeconds, 1500) << "the focus session under way keeps its length";
}

TEST_F(SettingsPageTest, LanguageAndAppearanceAreStoredAtOnce) {
  SettingsPage& page = open();
  QComboBox* language = field<QComboBox>(&page, "App language");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->count(), 37);
  EXPECT_EQ(language->currentText(), "🇬🇧  English — English");
  // The key press is meant for a closed list that has the focus, where Down moves the choice by
  // one entry without opening it.
  language->setFocus();
  QTest::keyClick(language, Qt::Key_Down); // the next language, chosen by keyboard
  EXPECT_EQ(f.state().appLocale, "hi");

  press(&page, "☀️ Light");
  EXPECT_EQ(f.state().settings->themeMode, "light");
  press(&page, "🌗 Auto");
  EXPECT_EQ(f.state().settings->themeMode, "auto");
  EXPECT_LE(page.confirmation()->parentWidget()->width(), 640);
}

TEST_F(SettingsPageTest, EveryControlIsNamedAndReachableByKeyboard) {
  // A tag, a template and a second person bring out controls that an empty state does not show,
  // such as the delete buttons, so the loop covers those too.
  addTag(*f.store, "work");
  addTemplate(*f.store, json::Object{{"kind", "reminder"}, {"name", "Water"}});
  Person ravi;
  ravi.name = "Ravi";
  addPerson(*f.store, ravi);
  SettingsPage& page = open();
  int checked = 0;
  for (QWidget* w : page.findChildren<QWidget*>()) {
    // isVisibleTo() leaves out what is hidden within the page but does not depend on the window
    // being on screen.
    if (!w->isVisibleTo(&page) || !(qobject_cast<QAbstractButton*>(w) ||
                                    qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
      continue;
    ++checked;
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    // The tab bit is tested on its own because the strong and wheel policies contain it too, while
    // click-only focus does not.
    EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->accessibleName().toStdString();
  }
  // Guards the loop itself: if the search found nothing, every check above would pass without
  // having looked at a single control.
  EXPECT_GT(checked, 40) << "the cards' controls were found";
}

// A later message keeps the line for its own time, whatever the earlier one's timer does.
TEST(ConfirmationBanner, EachMessageEndsOnItsOwnTimer) {
  QWidget window;
  // The window owns the banner and deletes it at the end of the test, so there is no delete here.
  auto* banner = new ConfirmationBanner(&window);
  // A child counts as visible only while its window is shown, so without this every isVisible()
  // below would be false.
  window.show();
  banner->showLine({"Profile saved!", 60});
  EXPECT_TRUE(banner->isVisible());
  // Shown while the first message's 60 ms are still running. If that first timer were left to act,
  // it would blank this line long before its own 250 ms.
  banner->showLine({"Backup downloaded!", 250});
  // Read between the two messages' times: after the first one's timer, before the second one's.
  QString text;
  bool visible = false;
  // 150 ms lies after the first timer's end at 60 and before the second one's at 250. Text and
  // visibility are copied inside the probe so that both belong to that moment.
  ASSERT_TRUE(testing::probeWhenDue(150, [&] {
    text = banner->text();
    visible = banner->isVisible();
  }));
  EXPECT_EQ(text, "Backup downloaded!");
  EXPECT_TRUE(visible);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->isVisible(); }, 1000));
  EXPECT_EQ(banner->text(), "");

  // The banner can be used again after it has emptied itself.
  banner->showLine({"Crash log cleared", 40});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->isVisible(); }, 1000));
}

} // namespace
} // namespace tavelo
