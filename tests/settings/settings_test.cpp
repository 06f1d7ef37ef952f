/*
 * Drives the settings logic without any widgets: option texts, form rules, saves, the notification
 * switch, sync, tags and the crash log. The pure helpers are checked with tables of input and
 * expected text. The rest run against a store from StoreFixture, and checks read the result back
 * through f.state(). FakePlatform stands in for the outside world: a test sets its answers before
 * the call, then counts the questions, messages and saved documents it recorded. Tests that print
 * local times pin the zone first, because the expected strings are in India time.
 */
#include "settings/settings.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/crash_log.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace tavelo {
namespace {

using testing::FakePlatform;
using testing::StoreFixture;

TEST(SettingsChoices, OptionTextsAndTablesAreWhole) {
  // The front, fifth and last entries are pinned by position, so reordering either table shows up
  // here. The text is built as symbol, code and name, giving "₹ — INR · Indian Rupee" for the
  // first currency.
  EXPECT_EQ(currencyOptionText(kCurrencies.front()), "₹ — INR · Indian Rupee");
  EXPECT_EQ(currencyOptionText(kCurrencies[4]), "¥ — JPY · Japanese Yen / Chinese Yuan");
  EXPECT_EQ(currencyOptionText(kCurrencies.back()), "RM — MYR · Malaysian Ringgit");
  EXPECT_EQ(languageOptionText(kLanguages[1]), "🇮🇳  हिन्दी — Hindi");
  EXPECT_EQ(languageOptionText(kLanguages.back()), "🇺🇦  Українська — Ukrainian");
  EXPECT_EQ(languageCountLine(),
            "37 languages available. Tab labels, tile names and dashboard text switch "
            "immediately. Untranslated strings fall back to English.");

  // A duplicated code or symbol would make two options store the same value.
  std::set<std::string_view> codes, symbols;
  for (const Language& l : kLanguages)
    codes.insert(l.code);
  for (const Currency& c : kCurrencies)
    symbols.insert(c.symbol);
  // A set drops repeats, so its size equals the table's only when each code or symbol occurs once.
  // Currencies are compared by symbol and not by code because the symbol is what the profile
  // stores, as the "€" saved further down shows.
  EXPECT_EQ(codes.size(), kLanguages.size());
  EXPECT_EQ(symbols.size(), kCurrencies.size());
}

TEST(SettingsProfile, NameIsTrimmedOrUser) {
  // Trimming takes tabs and newlines as well as spaces, but only at the two ends: "Ravi Kumar"
  // keeps its inner space. When nothing is left, the fallback name is stored.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"   ", "User"},
               {"", "User"},
               {"\t\n", "User"},
               {"  Asha ", "Asha"},
               {"Ravi Kumar", "Ravi Kumar"}};
  for (const auto& c : cases)
    EXPECT_EQ(profileNameToSave(c.typed), c.stored) << '"' << c.typed << '"';
}

TEST(SettingsProfile, SavingStoresTheFormAndConfirmsForTwoSeconds) {
  StoreFixture f;
  // The blank name goes through the same fallback as profileNameToSave, so a save with three
  // spaces still succeeds. The returned line carries the text and how long to show it, in
  // milliseconds.
  const ConfirmationLine line = saveProfileForm(*f.store, ProfileForm{"   ", "🚀", "€"});
  EXPECT_EQ(f.state().profile->name, "User");
  EXPECT_EQ(f.state().profile->avatar, "🚀");
  EXPECT_EQ(f.state().profile->currency, "€");
  EXPECT_EQ(line.text, "Profile saved!");
  EXPECT_EQ(line.durationMs, 2000);
  EXPECT_EQ(profileFormOf(*f.state().profile).currency, "€");
}

TEST(SettingsPeople, FormRulesForNewSelfAndOthers) {
  const PersonForm fresh = newPersonForm();
  EXPECT_EQ(fresh.name, "");
  EXPECT_EQ(fresh.avatar, "👤");
  EXPECT_EQ(fresh.color, "#8B5CF6");
  EXPECT_EQ(fresh.relationship, "Family");
  EXPECT_EQ(fresh.height, "");

  // An empty editId means a new person, and "self" is the user's own record. A name that is blank
  // after trimming blocks saving, except for "self", where the save puts in "Me" instead.
  const struct {
    const char* editId;
    const char* name;
    bool canSave;
    const char* title;
  } cases[] = {
      {"", "", false, "Add Person"},      {"", "   ", false, "Add Person"},
      {"", " Sam ", true, "Add Person"},  {"self", "", true, "Edit Me"},
      {"p1", "  ", false, "Edit Person"}, {"p1", "Mom", true, "Edit Person"},
  };
  for (const auto& c : cases) {
    PersonForm form;
    form.name = c.name;
    EXPECT_EQ(canSave(c.editId, form), c.canSave) << c.editId << " / " << c.name;
    EXPECT_EQ(personDialogTitle(c.editId), c.title);
  }
}

TEST(SettingsPeople, HeightIsTheLeadingPositiveNumber) {
  // Parsing skips leading spaces and stops at the first character that can't belong to the number,
  // so "12abc" gives 12. Zero and negative numbers count as no height, just like text without a
  // number.
  const struct {
    const char* typed;
    std::optional<double> height;
  } cases[] = {{"170", 170.0},        {" 128.5 ", 128.5},  {"12abc", 12.0},     {"", std::nullopt},
               {"abc", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(heightOf(c.typed), c.height) << '"' << c.typed << '"';
}

TEST(SettingsPeople, FormOfARecordLeavesNoHeightEmpty) {
  Person p;
  p.name = "Ravi";
  p.relationship = "Child";
  // A stored height of 0.0 is shown like a missing one: the field is empty and the detail line is
  // only the relationship. Whole numbers lose their decimals, so 170.0 becomes "170", while 128.5
  // keeps its fraction.
  const struct {
    std::optional<double> height;
    const char* field;
    const char* detail;
  } cases[] = {{std::nullopt, "", "Child"},
               {0.0, "", "Child"},
               {128.5, "128.5", "Child · 128.5 cm"},
               {170.0, "170", "Child · 170 cm"}};
  for (const auto& c : cases) {
    p.heightCm = c.height;
    EXPECT_EQ(formOf(p).height, c.field);
    EXPECT_EQ(personDetailLine(p), c.detail);
  }
}

TEST(SettingsPeople, SavingAddsEditsAndKeepsMeNamed) {
  StoreFixture f;
  PersonForm form = newPersonForm();
  form.name = "   ";
  savePersonForm(*f.store, "", form);
  // A fresh store already holds one person, the user at index 0, so a size of 1 means nothing was
  // added. The save itself refuses the blank name and does not rely on the caller having asked
  // canSave.
  EXPECT_EQ(f.state().people.size(), 1u) << "a blank name adds nobody";

  form.name = "  Sarah ";
  form.height = "162.5";
  savePersonForm(*f.store, "", form);
  ASSERT_EQ(f.state().people.size(), 2u);
  const Person& sarah = f.state().people[1];
  EXPECT_FALSE(sarah.id.empty());
  EXPECT_EQ(sarah.name, "Sarah");
  EXPECT_EQ(sarah.avatar, "👤");
  EXPECT_EQ(sarah.color, "#8B5CF6");
  EXPECT_EQ(sarah.relationship, "Family");
  EXPECT_EQ(sarah.heightCm, 162.5);

  // The edit starts from the stored record, so fields the test leaves alone go back with their old
  // values. Emptying the height must store nullopt and not 0 or the old 162.5.
  PersonForm edit = formOf(sarah);
  edit.height = "";
  edit.relationship = "Spouse";
  savePersonForm(*f.store, sarah.id, edit);
  EXPECT_EQ(f.state().people[1].heightCm, std::nullopt) << "an emptied height is cleared";
  EXPECT_EQ(f.state().people[1].relationship, "Spouse");

  // The same blank name that adds nobody for a new person is accepted here and becomes "Me". The
  // other edits in the form must still be stored along with it.
  PersonForm me = formOf(f.state().people[0]);
  me.name = "";
  me.avatar = "🐱";
  me.height = "180";
  savePersonForm(*f.store, "self", me);
  const Person& self = f.state().people[0];
  EXPECT_EQ(self.name, "Me");
  EXPECT_EQ(self.relationship, "Self");
  EXPECT_EQ(self.avatar, "🐱");
  EXPECT_EQ(self.heightCm, 180.0);
}

TEST(SettingsNotifications, TurningOnNeedsAGrantedPermission) {
  // Turning on asks once even when permission is already "granted", and once more when it is
  // "denied", where the prepared "granted" answer has no effect and the switch stays off. Turning
  // off asks nothing and shows no message. Each case gets its own store and platform, so the
  // counts start at zero.
  const struct {
    bool on;
    const char* permission;
    const char* answer;
    bool onAfter;
    bool message;
  } cases[] = {
      {false, "default", "granted", true, false}, {false, "granted", "granted", true, false},
      {false, "default", "denied", false, true},  {false, "denied", "granted", false, true},
      {true, "granted", "granted", false, false},
  };
  for (const auto& c : cases) {
    StoreFixture f;
    FakePlatform platform;
    platform.permission = c.permission;
    platform.permissionAnswer = c.answer;
    updateSettings(*f.store, [&](Settings& s) { s.notificationsEnabled = c.on; });
    toggleNotifications(*f.store, platform);
    EXPECT_EQ(f.state().settings->notificationsEnabled, c.onAfter) << c.permission << c.answer;
    EXPECT_EQ(platform.permissionRequests, c.on ? 0 : 1) << "only turning on asks";
    if (c.message)
      EXPECT_EQ(platform.messages, std::vector<std::string>{std::string(kNotificationsDenied)});
    else
      EXPECT_TRUE(platform.messages.empty());
  }
}

TEST(SettingsNotifications, OneQuestionAtATimeAndALateAnswerAfterAReloadIsDropped) {
  StoreFixture f;
  FakePlatform platform;
  platform.permissionAnswer = "granted";
  // Held answers keep the first question open until the test releases it, which is the only way to
  // get a second click in between.
  platform.holdPermissionAnswers = true;
  toggleNotifications(*f.store, platform);
  toggleNotifications(*f.store, platform);
  EXPECT_EQ(platform.permissionRequests, 1) << "the second click while asking";
  platform.answerHeldPermissionQuestions();
  EXPECT_TRUE(f.state().settings->notificationsEnabled);

  // Asked, then the store is rebuilt before the answer comes.
  updateSettings(*f.store, [](Settings& s) { s.notificationsEnabled = false; });
  // Back to undecided, so the next toggle has an open question to hold while the store is
  // replaced.
  platform.permission = "default";
  toggleNotifications(*f.store, platform);
  EXPECT_EQ(platform.permissionRequests, 2);
  AppStore& reloaded = f.reopen();
  platform.answerHeldPermissionQuestions(); // must not touch the store that is gone
  EXPECT_FALSE(reloaded.state().settings->notificationsEnabled);
  // The question left open by the old store must not block the new one: the count rises from 2 to
  // 3.
  toggleNotifications(reloaded, platform);
  EXPECT_EQ(platform.permissionRequests, 3) << "the new store may ask";
}

TEST(SettingsTags, BlankNamesAreNotAdded) {
  StoreFixture f;
  // The return value tells whether a tag was added, and a blank name leaves the list untouched. An
  // accepted name is stored trimmed and without the "#", which tagChipText adds for display.
  EXPECT_FALSE(addTypedTag(*f.store, "   "));
  EXPECT_TRUE(f.state().tags.empty());
  EXPECT_TRUE(addTypedTag(*f.store, "  work "));
  ASSERT_EQ(f.state().tags.size(), 1u);
  EXPECT_EQ(f.state().tags[0].name, "work");
  EXPECT_EQ(f.state().tags[0].color, "#06B6D4");
  EXPECT_EQ(tagChipText(f.state().tags[0]), "#work");
}

TEST(SettingsTemplates, IconFollowsTheKind) {
  // A record with no "kind" gets the medication icon, so templates lacking that field still show
  // something.
  const struct {
    json::Value record;
    const char* icon;
  } cases[] = {{json::Object{{"kind", "reminder"}}, "🔔"},
               {json::Object{{"kind", "transaction"}}, "💳"},
               {json::Object{{"kind", "medication"}}, "💊"},
               {json::Object{}, "💊"}};
  for (const auto& c : cases)
    EXPECT_EQ(templateIcon(c.record), c.icon);
}

TEST(SettingsSync, SyncRecordsTheTimeAndSaysItIsAStub) {
  testing::ScopedTimeZone india("Asia/Kolkata");
  StoreFixture f;
  // Before the first sync the two texts differ: one line is absent altogether, while the dialog
  // says "Never".
  EXPECT_EQ(lastSyncLine(*f.state().settings), std::nullopt);
  EXPECT_EQ(lastSyncDialogLine(*f.state().settings), "Last sync: Never");

  EXPECT_EQ(syncWithPeer(*f.store, kDemoPeers[1]),
            "(stub) Would sync with \"User's Android\" over LAN using TOLVA encryption. Real "
            "protocol ships in v1.5.");
  EXPECT_EQ(f.state().settings->lastSyncAt, "2026-03-10T09:30:00.000Z");
  // The fixture's clock reads 09:30 UTC; India is 5:30 ahead, which gives 15:00, shown as 3:00:00
  // pm. The stored value stays in UTC and only the text is local.
  EXPECT_EQ(lastSyncLine(*f.state().settings), "Last sync: 10/3/2026, 3:00:00 pm");
  EXPECT_EQ(lastSyncDialogLine(*f.state().settings), "Last sync: 10/3/2026, 3:00:00 pm");
}

TEST(SettingsSync, LocalDateAndTimeText) {
  testing::ScopedTimeZone india("Asia/Kolkata");
  // The first case crosses midnight: 18:30 UTC plus 5:30 is 00:00 on the 11th, written as 12 am.
  // The second lands just after noon, which must read 12 pm and not 0. The third drops its 999
  // milliseconds without rounding up to 11:00:00.
  const struct {
    const char* iso;
    const char* text;
  } cases[] = {{"2026-03-10T18:30:00.000Z", "11/3/2026, 12:00:00 am"},
               {"2026-03-10T06:30:05.000Z", "10/3/2026, 12:00:05 pm"},
               {"2026-12-31T17:29:59.999Z", "31/12/2026, 10:59:59 pm"}};
  for (const auto& c : cases)
    EXPECT_EQ(localDateTimeText(*dates::parseIsoTimestamp(c.iso)), c.text) << c.iso;
}

class SettingsCrashLog : public ::testing::Test {
protected:
  // Entries go straight into the fixture's local storage, the same storage the store-based
  // functions read. One entry lacks the optional details and the other has them, so both shapes
  // pass through the report.
  void SetUp() override {
    recordCrash(f.local, f.clock, CrashEntry{"sync", "boom", std::nullopt, std::nullopt, {}});
    recordCrash(f.local, f.clock, CrashEntry{"render", "bad", "at x", "Page", {}});
  }
  StoreFixture f;
  FakePlatform platform;
};

TEST_F(SettingsCrashLog, ExportOffersTheReportAsPlainText) {
  EXPECT_EQ(crashLogCount(*f.store), 2u);
  EXPECT_EQ(exportCrashLogLabel(2), "⬇ Export crash log (2)");
  exportCrashLog(*f.store, platform);
  ASSERT_EQ(platform.saved.size(), 1u);
  EXPECT_EQ(platform.saved[0].name, "tavelo-crashlog-2026-03-10.txt");
  EXPECT_EQ(platform.saved[0].mediaType, "text/plain");
  // The saved text must equal the report built directly from the log, and the date in the name
  // comes from the fixture's clock. A successful export shows no message.
  EXPECT_EQ(platform.saved[0].text, crashReportText(readCrashLog(f.local), f.clock));
  EXPECT_NE(platform.saved[0].text.find("Entries: 2 (most recent 50 retained)"), std::string::npos);
  EXPECT_TRUE(platform.messages.empty());

  // A failed save has to reach the user with its reason, so the message is searched for the
  // platform's own text.
  platform.saveResult = SaveResult{SaveResult::Outcome::Failed, "disk full"};
  exportCrashLog(*f.store, platform);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].find("disk full"), std::string::npos);
}

TEST_F(SettingsCrashLog, ClearAsksFirst) {
  // Answers are used up in order: the first call is declined and returns nullopt with both entries
  // kept, the second is accepted and returns the confirmation to show.
  platform.answers = {false, true};
  EXPECT_EQ(clearCrashLogAsked(*f.store, platform), std::nullopt);
  EXPECT_EQ(crashLogCount(*f.store), 2u);
  const std::optional<ConfirmationLine> line = clearCrashLogAsked(*f.store, platform);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "Crash log cleared");
  EXPECT_EQ(line->durationMs, 2000);
  EXPECT_EQ(crashLogCount(*f.store), 0u);
  EXPECT_EQ(platform.questions,
            (std::vector<std::string>{"Clear all crash entries?", "Clear all crash entries?"}));
  EXPECT_EQ(crashReportText(readCrashLog(f.local), f.clock),
            "# Tavelo crash log\n\nNo crashes recorded.\n");
}

} // namespace
} // namespace tavelo
