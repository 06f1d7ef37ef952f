/*
 * Follows a backup out of the store and back: the state becomes indented JSON, may be sealed with
 * a passphrase, and is later opened, checked and put into a store as one change. A typical test
 * seeds a store, notes its state and the number of document writes, runs an export or import, and
 * compares field by field; a refused file must leave the state as it was. Two tables of collection
 * names drive the seeding and the comparisons, so they define here what a backup covers. A fake
 * platform stands in for file choosers and questions, and a file sealed by Web Crypto fixes the
 * envelope's format.
 */
#include "core/json.h"
#include "store/actions.h"
#include "store/backup.h"
#include "store/envelope.h"
#include "store/state_fields.h"
#include "support/fake_platform.h"
#include "support/store_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavelo {
namespace {

using testing::FakePlatform;
using testing::StoreFixture;

// Collections kept apart from the later ones because import treats them differently: if the file
// lacks one, it ends up empty, as the test of missing members shows for notes and sleepLogs, while
// a missing later list keeps its records. The export test spells out the order of these names
// again, so a name added here has to be added there too.
const std::vector<std::string_view> kRecordLists = {
    "reminders", "medications",   "medicationLogs", "transactions", "budgets",  "habits",
    "notes",     "subscriptions", "goals",          "bodyLogs",     "sleepLogs"};
// Every other collection of the store, after tags and templates in the file.
const std::vector<std::string_view> kLaterLists = {"loans",
                                                   "insurance",
                                                   "chitFunds",
                                                   "incomeSources",
                                                   "incomeLogs",
                                                   "investments",
                                                   "investmentValueLogs",
                                                   "recurringExpenses",
                                                   "babyProfiles",
                                                   "babyMeasurements",
                                                   "babyVaccines",
                                                   "babyMilestones",
                                                   "dietMeals",
                                                   "dietExercises",
                                                   "vehicles",
                                                   "vehicleLogs",
                                                   "vehicleDocuments",
                                                   "mealPlans",
                                                   "travelTrips",
                                                   "travelExpenses",
                                                   "events",
                                                   "journalEntries",
                                                   "chores",
                                                   "savingsGoals",
                                                   "lendBorrow",
                                                   "billSplits",
                                                   "workouts",
                                                   "customFoods",
                                                   "meditationSessions",
                                                   "pregnancies"};
// The 11 and 30 lists above plus six other fields, 47 names. It must stay below both vectors,
// since globals in one source file are initialised from top to bottom. A persisted field not named
// here is one that an import must leave alone.
const std::set<std::string_view> kBackedUp = [] {
  std::set<std::string_view> names(kRecordLists.begin(), kRecordLists.end());
  names.insert(kLaterLists.begin(), kLaterLists.end());
  names.insert({"profile", "people", "tags", "templates", "pomodoroConfig", "emergencyInfo"});
  return names;
}();

// A field's stored text, records one per line, freshly serialised.
std::string fieldText(const AppState& s, std::string_view name) {
  // The name has to be that of a persisted field, as the result of the lookup is used at once.
  const PersistedField* f = findPersistedField(name);
  std::string out;
  // A plain field is written whole as one JSON value; the others are written record by record, and
  // an empty list gives an empty text.
  if (f->kind == PersistedField::Kind::Plain) {
    f->writePlain(s, out);
    return out;
  }
  for (std::size_t i = 0; i < f->count(s); ++i)
    out += f->nodeAt(s, i).freshJsonText() + "\n";
  return out;
}

// The texts are copies, so a snapshot stays as it was while the store moves on. That lets a test
// hold one from before its edits and compare it after the import.
std::map<std::string_view, std::string> backedUpTexts(const AppState& s) {
  std::map<std::string_view, std::string> texts;
  for (std::string_view name : kBackedUp)
    texts[name] = fieldText(s, name);
  return texts;
}

// Every persisted field outside the backup is the identical value in both states.
void expectOnlyBackedUpFieldsChanged(const AppState& before, const AppState& after) {
  // Goes through the store's own table of fields, so a newly persisted field is checked here
  // without being listed, until its name is added to kBackedUp.
  for (const PersistedField& f : persistedFields()) {
    if (!kBackedUp.contains(f.name)) {
      EXPECT_TRUE(f.same(before, after)) << f.name << " was touched";
    }
  }
  EXPECT_EQ(before.page, after.page);
  EXPECT_TRUE(before.activeTimers.sameAs(after.activeTimers));
}

// Replaces the whole list through the field's own reader instead of the actions, so records can
// carry members that no action would write. An empty vector clears the list.
void setList(AppStore& store, std::string_view name, const std::vector<std::string>& records) {
  store.change([&](const AppState& s) {
    AppState next = s;
    std::vector<json::Element> elements;
    for (const std::string& r : records)
      elements.push_back(json::Element{json::parse(r), {}, false});
    findPersistedField(name)->readList(next, elements);
    return next;
  });
}

// Records in every backed-up field, with member orders and numbers that a careless re-encoding
// would change.
void seedEveryBackedUpField(AppStore& store) {
  updateProfile(store, [](Profile& p) {
    p.name = "Asha";
    p.avatar = "🌻";
    p.height = 162.5;
  });
  Person ravi;
  ravi.name = "Ravi";
  ravi.relationship = "Spouse";
  ravi.heightCm = 180;
  addPerson(store, ravi);
  addTag(store, "groceries", "#10B981");
  addTemplate(store, json::Object{{"name", "Rent"}, {"kind", "transaction"}});
  std::vector<std::string_view> lists = kRecordLists;
  lists.insert(lists.end(), kLaterLists.begin(), kLaterLists.end());
  for (std::string_view name : lists) {
    const std::string id(name);
    // The first record puts zeta before id and b before a, and holds 0.1, 1e21, an escaped quote
    // and a null inside an array; the second has an id alone. Every list thus has two records, a
    // count that later tests rely on.
    setList(
        store, name,
        {R"({"zeta":1,"id":")" + id +
             R"(-1","amount":0.1,"big":1e21,"note":"₹ \"q\"\n","tags":[null,true],"nested":{"b":2,"a":1}})",
         R"({"id":")" + id + R"(-2"})"});
  }
  store.change([](const AppState& s) {
    AppState next = s;
    next.pomodoroConfig = next.pomodoroConfig.with([](PomodoroConfig& c) {
      c.workMinutes = 50;
      // A member the config has no field of its own for; it has to survive export and import as
      // well.
      c.extra.emplace_back("x", json::Array{1});
    });
    next.emergencyInfo = codec::fromJson<EmergencyInfo>(
        json::parse(R"({"bloodGroup":"O+","allergies":"penicillin"})"));
    return next;
  });
}

TEST(BackupExport, MembersInOrderTwoSpaceIndentAndNothingOutsideTheBackup) {
  StoreFixture f;
  seedEveryBackedUpField(*f.store);
  setPin(*f.store, "secret-hash");
  const AppState before = f.state();
  // Counted after seeding, so a later difference comes from the tested call alone.
  const int writes = f.local.documentWrites();

  const std::string text = exportBackup(f.state(), f.clock);

  EXPECT_TRUE(sameState(before, f.state()));
  EXPECT_EQ(f.local.documentWrites(), writes) << "an export writes nothing";
  // Parsing the text and printing it again with two spaces must give the same bytes, which pins
  // indentation, number format and escapes at once.
  EXPECT_EQ(text, json::stringifyPretty(json::parse(text), 2));
  EXPECT_TRUE(
      text.starts_with("{\n  \"version\": 3,\n  \"exportedAt\": \"2026-03-10T09:30:00.000Z\","));

  const json::Value doc = json::parse(text);
  std::vector<std::string> names;
  // Walks the members in file order, so the comparison below also fails when the right members
  // stand in the wrong places.
  for (const auto& [name, value] : doc.asObject())
    names.push_back(name);
  const std::vector<std::string> expected = {
      "version",        "exportedAt",   "profile",   "people", "reminders", "medications",
      "medicationLogs", "transactions", "budgets",   "habits", "notes",     "subscriptions",
      "goals",          "bodyLogs",     "sleepLogs", "tags",   "templates"};
  std::vector<std::string> expectedAll = expected;
  // The later lists follow templates in table order, and the two single objects close the
  // document.
  expectedAll.insert(expectedAll.end(), kLaterLists.begin(), kLaterLists.end());
  expectedAll.insert(expectedAll.end(), {"pomodoroConfig", "emergencyInfo"});
  EXPECT_EQ(names, expectedAll);
  EXPECT_EQ(text.find("secret-hash"), std::string::npos) << "the PIN stays out";

  // Records exactly as the store holds them.
  for (std::string_view name : kBackedUp) {
    // Rebuilds the shape that fieldText() gives, one line for each record of an array and one text
    // for an object, so the two can be compared directly.
    std::string exported;
    const json::Value* member = doc.find(name);
    ASSERT_NE(member, nullptr) << name;
    if (member->isArray()) {
      for (const json::Value& r : member->asArray())
        exported += json::stringify(r) + "\n";
    } else {
      exported = json::stringify(*member);
    }
    EXPECT_EQ(exported, fieldText(f.state(), name)) << name;
  }
}

// Records read at start keep no text; an export writes theirs without keeping it, or a backup of a
// large store would leave as much memory taken as the whole document.
TEST(BackupExport, WritesLoadedRecordsWithoutKeepingTheirTexts) {
  StoreFixture f;
  seedEveryBackedUpField(*f.store);
  // Reopening makes the store read its records back from storage; the seeded ones were made in
  // memory and would not show how loaded records behave.
  const AppState& loaded = f.reopen().state();
  const std::string text = exportBackup(loaded, f.clock);
  EXPECT_EQ(json::parse(text).find("transactions")->asArray().size(), loaded.transactions.size());
  std::size_t records = 0;
  for (std::string_view name : kBackedUp) {
    const PersistedField& field = *findPersistedField(name);
    if (field.kind != PersistedField::Kind::List)
      continue;
    for (std::size_t i = 0; i < field.count(loaded); ++i, ++records)
      EXPECT_FALSE(field.nodeAt(loaded, i).keepsJsonText()) << name << " " << i;
  }
  // Guards against a loop that looked at nothing: the 41 seeded lists hold two records each, 82 in
  // all, against 47 names.
  EXPECT_GT(records, kBackedUp.size());
}

TEST(BackupImport, RoundTripRestoresEveryBackedUpFieldAndLeavesTheRestAlone) {
  StoreFixture f;
  seedEveryBackedUpField(*f.store);
  const std::string text = exportBackup(f.state(), f.clock);
  // Taken before the edits below, as the state the import has to bring back.
  const auto exported = backedUpTexts(f.state());

  // After the export: a loan and a vehicle, a PIN, settings, and edits to backed-up data.
  setList(*f.store, "loans", {R"({"id":"loan-1"})"});
  setList(*f.store, "vehicles", {});
  // The new value has another blood group and no allergies, so the import must replace the object
  // whole to bring both back.
  f.store->change([](const AppState& s) {
    AppState next = s;
    next.emergencyInfo = codec::fromJson<EmergencyInfo>(json::parse(R"({"bloodGroup":"B-"})"));
    return next;
  });
  setPin(*f.store, "pin-hash");
  updateSettings(*f.store, [](Settings& s) { s.soundEnabled = false; });
  touchToday(*f.store);
  addTag(*f.store, "work");
  setList(*f.store, "notes", {});
  updateProfile(*f.store, [](Profile& p) { p.name = "Changed"; });

  // Taken after the edits, so the PIN and the sound setting count among the things the import must
  // keep, although both are newer than the file.
  const AppState before = f.state();
  const int writes = f.local.documentWrites();
  int notifications = 0;
  const Observation watch(
      f.store->observe([&](const AppState&, const AppState&) { ++notifications; }));

  const ImportResult result = importBackup(*f.store, text);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(backedUpTexts(f.state()), exported);
  expectOnlyBackedUpFieldsChanged(before, f.state());
  // Two and not three: loan-1 was set after the export, and the import replaces the list instead
  // of merging into it. The emptied vehicles come back in the same way.
  EXPECT_EQ(f.state().loans.size(), 2u);
  EXPECT_EQ(f.state().vehicles.size(), 2u);
  EXPECT_EQ(f.state().pinHash, "pin-hash");
  // All fields land in a single change, so an observer gets no half-restored state, and storage is
  // written once.
  EXPECT_EQ(notifications, 1) << "one change";
  EXPECT_EQ(f.local.documentWrites(), writes + 1) << "one write";
  EXPECT_EQ(backedUpTexts(f.reopen().state()), exported) << "written through";

  // The same file restores the same data into a fresh application.
  StoreFixture fresh;
  ASSERT_TRUE(importBackup(*fresh.store, text).ok);
  EXPECT_EQ(backedUpTexts(fresh.state()), exported);
}

TEST(BackupImport, MissingMembersTakeDefaultsAndMissingTagsAndTemplatesStay) {
  // The first file leaves the members out and the second gives most of them as null, which has to
  // mean the same. Its empty people list still yields the default self person.
  struct Case {
    std::string file;
  } cases[] = {
      {R"({"version":3})"},
      {R"({"version":3,"profile":null,"people":[],"notes":null,"tags":null,"templates":null,)"
       R"("loans":null,"emergencyInfo":null})"},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    seedEveryBackedUpField(*f.store);
    const AppState before = f.state();

    ASSERT_TRUE(importBackup(*f.store, c.file).ok) << c.file;
    const AppState& s = f.state();
    EXPECT_EQ(fieldText(s, "profile"),
              R"({"name":"User","avatar":"😊","currency":"₹","height":null})");
    // A default-built state supplies the expected people, so this follows the defaults without
    // spelling them out.
    EXPECT_EQ(fieldText(s, "people"), fieldText(AppState{}, "people")) << "the self person only";
    EXPECT_TRUE(s.notes.empty());
    EXPECT_TRUE(s.sleepLogs.empty());
    EXPECT_TRUE(s.tags.sameAs(before.tags)) << c.file;
    EXPECT_TRUE(s.templates.sameAs(before.templates)) << c.file;
    // Files made before the other collections were backed up leave them alone.
    for (std::string_view name : kLaterLists)
      EXPECT_TRUE(findPersistedField(name)->same(before, s)) << name << " in " << c.file;
    EXPECT_TRUE(s.pomodoroConfig.sameAs(before.pomodoroConfig)) << c.file;
    EXPECT_TRUE(s.emergencyInfo.sameAs(before.emergencyInfo)) << c.file;
  }
}

TEST(BackupImport, EveryCollectionComesBackFromASealedFileToo) {
  StoreFixture f;
  seedEveryBackedUpField(*f.store);
  const auto exported = backedUpTexts(f.state());
  // The export text is sealed before it is written to a file, so opening it must give the same
  // JSON that a plain backup holds.
  const BackupFileResult sealed =
      makeBackupFile(exportBackup(f.state(), f.clock), f.clock.now(), true, "family-secret");
  ASSERT_TRUE(sealed.ok) << sealed.error;

  StoreFixture fresh;
  // Takes the text as it would come from a file, opens the envelope with the passphrase and then
  // imports the JSON inside into a store that has none of the data.
  const ImportResult result = restoreBackupFile(*fresh.store, sealed.file.text, "family-secret");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(backedUpTexts(fresh.state()), exported);
  EXPECT_EQ(fresh.state().pregnancies.size(), 2u);
}

TEST(BackupImport, VersionMustBePresentAndNotAFalseValue) {
  // The version is tested for being a true value, not for being 3: 99, -1 and the text "3" pass,
  // while 0, -0, null, false, an empty text and a missing member are refused.
  struct Case {
    std::string version; // JSON text; empty for no member
    bool accepted;
  } cases[] = {
      {"3", true}, {"1", true},     {"99", true},     {R"("3")", true}, {"-1", true},  {"0", false},
      {"", false}, {"null", false}, {"false", false}, {R"("")", false}, {"-0", false},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    // One old loan makes both outcomes visible: an accepted file leaves just "new", a refused one
    // leaves "old".
    setList(*f.store, "loans", {R"({"id":"old"})"});
    const AppState before = f.state();
    const int writes = f.local.documentWrites();
    // An empty version text builds a file without the member, which is a different case from a
    // version that is null or an empty string.
    const std::string file = c.version.empty()
                                 ? R"({"loans":[{"id":"new"}]})"
                                 : R"({"version":)" + c.version + R"(,"loans":[{"id":"new"}]})";

    const ImportResult result = importBackup(*f.store, file);
    EXPECT_EQ(result.ok, c.accepted) << file;
    if (c.accepted) {
      ASSERT_EQ(f.state().loans.size(), 1u) << file;
      EXPECT_EQ(f.state().loans[0].id, "new") << file;
    } else {
      EXPECT_EQ(result.error, "Invalid backup file") << file;
      EXPECT_TRUE(sameState(before, f.state())) << file;
      EXPECT_EQ(f.local.documentWrites(), writes) << file;
    }
  }
}

TEST(BackupImport, BadFilesAreRefusedAndChangeNothing) {
  // First come members of the wrong shape, such as an object for a list or a number among records;
  // then a wrong top level, and a sealed envelope, which has no version. The last four fail in the
  // JSON reader: a cut-off text, an empty one, a byte that is not valid UTF-8, and arrays nested
  // 600 deep.
  struct Case {
    std::string file;
    std::string error; // empty: the JSON reader's own message
  } cases[] = {
      {R"({"version":3,"transactions":{}})", "Invalid backup file"},
      {R"({"version":3,"transactions":"none"})", "Invalid backup file"},
      {R"({"version":3,"notes":[{"id":"a"},5]})", "Invalid backup file"},
      {R"({"version":3,"sleepLogs":[[]]})", "Invalid backup file"},
      {R"({"version":3,"profile":"Asha"})", "Invalid backup file"},
      {R"({"version":3,"profile":[]})", "Invalid backup file"},
      {R"({"version":3,"people":{"id":"self"}})", "Invalid backup file"},
      {R"({"version":3,"people":[null]})", "Invalid backup file"},
      {R"({"version":3,"tags":[["x"]]})", "Invalid backup file"},
      {R"({"version":3,"templates":true})", "Invalid backup file"},
      {R"({"version":3,"loans":{}})", "Invalid backup file"},
      {R"({"version":3,"pregnancies":[1]})", "Invalid backup file"},
      {R"({"version":3,"emergencyInfo":[]})", "Invalid backup file"},
      {R"({"version":3,"pomodoroConfig":25})", "Invalid backup file"},
      // A good list before a bad one must not be applied on its own.
      {R"({"version":3,"reminders":[{"id":"r"}],"goals":7})", "Invalid backup file"},
      {R"([{"version":3}])", "Invalid backup file"},
      {R"("version")", "Invalid backup file"},
      {"null", "Invalid backup file"},
      {R"({"v":1,"salt":"AAAA","iv":"AAAA","ct":"AAAA"})", "Invalid backup file"},
      {R"({"version":3,)", ""},
      {"", ""},
      {"{\"version\":3,\"notes\":[{\"id\":\"\xff\"}]}", ""},
      {std::string(600, '[') + std::string(600, ']'), ""},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    // The store is full, so a file applied in part, such as good reminders before bad goals, would
    // show up in the comparison below.
    seedEveryBackedUpField(*f.store);
    const AppState before = f.state();
    const int writes = f.local.documentWrites();

    const ImportResult result = importBackup(*f.store, c.file);
    EXPECT_FALSE(result.ok) << c.file;
    if (c.error.empty()) {
      EXPECT_FALSE(result.error.empty()) << c.file;
      // The reader's own message has to come through, not the general one for a file that parses
      // but has the wrong shape.
      EXPECT_NE(result.error, "Invalid backup file") << c.file;
    } else {
      EXPECT_EQ(result.error, c.error) << c.file;
    }
    EXPECT_TRUE(sameState(before, f.state())) << c.file;
    EXPECT_EQ(f.local.documentWrites(), writes) << c.file;
  }
}

TEST(BackupFileNames, StampIsUtcTimeAndThePlainExportUsesTheUtcDateKey) {
  // India is five and a half hours ahead of UTC, so at this moment the local date is already the
  // 11th; a name built from local time would differ.
  const testing::ScopedTimeZone zone("Asia/Kolkata");
  // 01:30:05.123 on 11 March in India, still 10 March in UTC.
  const dates::Millis t = *dates::utcMidnight("2026-03-10") + 20 * 3600000 + 5123;
  // The stamp drops the milliseconds and has hyphens for colons: 20:00:05.123 becomes 20-00-05.
  EXPECT_EQ(backupFileStamp(t), "2026-03-10T20-00-05");
  EXPECT_EQ(dialogBackupFileName(t, true), "tavelo-backup-2026-03-10T20-00-05.enc.json");
  EXPECT_EQ(dialogBackupFileName(t, false), "tavelo-backup-2026-03-10T20-00-05.json");
  EXPECT_EQ(plainExportFileName(t), "tavelo-backup-2026-03-10.json");
}

// ---------------------------------------------------------------------------------------------
// Settings card buttons

TEST(PlainExportButton, SavesTheDocumentUnderTodaysNameAndConfirms) {
  // A saved file gives a line for 3 seconds, a failure one for 4 with the platform's reason, and a
  // cancelled save gives no line at all.
  struct Case {
    SaveResult save;
    std::optional<std::string> line;
    int durationMs;
  } cases[] = {
      {{SaveResult::Outcome::Saved, {}}, "Backup downloaded!", 3000},
      {{SaveResult::Outcome::Cancelled, {}}, std::nullopt, 0},
      {{SaveResult::Outcome::Failed, "Disk full"}, "Error: Disk full", 4000},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    seedEveryBackedUpField(*f.store);
    FakePlatform platform;
    platform.saveResult = c.save;

    const std::optional<ConfirmationLine> line = exportPlainBackup(f.state(), f.clock, platform);
    ASSERT_EQ(platform.saved.size(), 1u);
    EXPECT_EQ(platform.saved[0].name, "tavelo-backup-2026-03-10.json");
    EXPECT_EQ(platform.saved[0].mediaType, "application/json");
    // Exporting again gives the same text, exportedAt included, as long as the fixture's clock
    // stands still.
    EXPECT_EQ(platform.saved[0].text, exportBackup(f.state(), f.clock));
    ASSERT_EQ(line.has_value(), c.line.has_value());
    if (line) {
      EXPECT_EQ(line->text, *c.line);
      EXPECT_EQ(line->durationMs, c.durationMs);
    }
    EXPECT_TRUE(platform.messages.empty());
  }
}

TEST(RestoreJsonButton, AsksFirstThenRestoresOrExplains) {
  const std::string good = R"({"version":3,"loans":[{"id":"restored"}]})";
  const std::string envelope = R"({"v":1,"salt":"AAAA","iv":"AAAA","ct":"AAAA"})";
  // The steps are choose, ask, then read. A cancelled chooser ends before the question, but a bad
  // file is found out after the answer, so the envelope and version 0 are asked about too.
  struct Case {
    std::optional<std::string> file; // nullopt: chooser cancelled
    bool answer;
    std::optional<std::string> line;
    bool asked;
    bool restored;
  } cases[] = {
      {std::nullopt, true, std::nullopt, false, false},
      {good, false, std::nullopt, true, false},
      {good, true, "✓ Backup restored successfully!", true, true},
      {envelope, true, "Error: Invalid backup file", true, false},
      {R"({"version":0})", true, "Error: Invalid backup file", true, false},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    setList(*f.store, "loans", {R"({"id":"kept"})"});
    const AppState before = f.state();
    FakePlatform platform;
    platform.fileToOpen = c.file;
    // One answer is laid ready even where no question is expected; the list of questions shows
    // whether it was used.
    platform.answers = {c.answer};

    const std::optional<ConfirmationLine> line = restorePlainBackup(*f.store, platform);
    const std::string label = c.file.value_or("(cancelled)");
    EXPECT_EQ(platform.openedExtensions, std::vector<std::string>{".json"}) << label;
    const std::vector<std::string> question = {
        "This will replace ALL your current data. Continue?"};
    EXPECT_EQ(platform.questions, c.asked ? question : std::vector<std::string>{}) << label;
    ASSERT_EQ(line.has_value(), c.line.has_value()) << label;
    if (line) {
      EXPECT_EQ(line->text, *c.line) << label;
      // Success and failure both stay for 4 seconds here, unlike the plain export, where success
      // stays for 3.
      EXPECT_EQ(line->durationMs, 4000) << label;
    }
    if (c.restored) {
      ASSERT_EQ(f.state().loans.size(), 1u) << label;
      EXPECT_EQ(f.state().loans[0].id, "restored") << label;
    } else {
      EXPECT_TRUE(sameState(before, f.state())) << label;
    }
    // The restored data shows through the store's change itself, without a reload of the
    // application.
    EXPECT_EQ(platform.reloads, 0) << label;
  }
}

TEST(RestoreJsonButton, AFailedWriteIsReportedNotCalledASuccess) {
  StoreFixture f;
  FakePlatform platform;
  platform.fileToOpen = R"({"version":3})";
  platform.answers = {true};
  // The file is valid and the user agrees, so the refused write is what has to turn the success
  // line into an error.
  f.local.failNextWrites(1);
  const std::optional<ConfirmationLine> line = restorePlainBackup(*f.store, platform);
  ASSERT_TRUE(line);
  // Checks the prefix alone, since the rest of the line tells why the write failed.
  EXPECT_TRUE(line->text.starts_with("Error: ")) << line->text;
}

// ---------------------------------------------------------------------------------------------
// Encrypted envelope

struct WebCryptoFixture {
  // The envelope is kept as text and not as parsed JSON, so that sealing can be compared with it
  // byte for byte.
  std::string passphrase;
  std::string plaintext;
  std::string envelope;
};

// Made by fixtures/make_envelope.mjs with Node's Web Crypto, as the browser version seals a file.
const WebCryptoFixture& webCryptoFixture() {
  // Read once, at the first call, and kept until the program ends, so references to it stay valid.
  // If the file is missing the exception fails the calling test, and the next call tries again, as
  // a static whose initialiser throws counts as not initialised.
  static const WebCryptoFixture fixture = [] {
    const auto path = std::filesystem::path(TAVELO_STORE_FIXTURES) / "webcrypto_envelope.json";
    std::ifstream in(path, std::ios::binary);
    if (!in)
      throw std::runtime_error("missing fixture " + path.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const json::Value v = json::parse(text);
    return WebCryptoFixture{v.find("passphrase")->asString(), v.find("plaintext")->asString(),
                            v.find("envelope")->asString()};
  }();
  return fixture;
}

// For envelopes known to be well formed: the member must be there as text, and value() throws when
// it is not base64.
envelope::Bytes decoded(const json::Value& env, const char* member) {
  return envelope::base64Decode(env.find(member)->asString()).value();
}

TEST(Envelope, WebCryptoEnvelopeOpensAndOurSealingMatchesItByteForByte) {
  const WebCryptoFixture& fx = webCryptoFixture();
  const envelope::Result opened = envelope::open(fx.envelope, fx.passphrase);
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.text, fx.plaintext);

  const json::Value env = json::parse(fx.envelope);
  // Salt and iv are taken from the fixture, since fresh ones would give another text each time.
  // With them equal, any difference in key derivation, cipher, member order or base64 shows up
  // here.
  const envelope::Result sealed =
      envelope::sealWith(fx.plaintext, fx.passphrase, decoded(env, "salt"), decoded(env, "iv"));
  ASSERT_TRUE(sealed.ok) << sealed.error;
  EXPECT_EQ(sealed.text, fx.envelope);
}

TEST(Envelope, FreshSaltAndIvForEverySealAndItOpensAgain) {
  const std::string plain = "{\n  \"version\": 3\n}";
  const envelope::Result a = envelope::seal(plain, "correct horse");
  // The same text and passphrase as above, so the two results can differ through salt and iv
  // alone.
  const envelope::Result b = envelope::seal(plain, "correct horse");
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_NE(a.text, b.text);
  const json::Value env = json::parse(a.text);
  std::vector<std::string> names;
  for (const auto& [name, value] : env.asObject())
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"v", "salt", "iv", "ct"}));
  // The salt has 16 bytes and the iv 12. The ciphertext is as long as the text plus a 16-byte tag:
  // the 18 bytes of this plain text give 34.
  EXPECT_EQ(decoded(env, "salt").size(), 16u);
  EXPECT_EQ(decoded(env, "iv").size(), 12u);
  EXPECT_EQ(decoded(env, "ct").size(), plain.size() + 16);
  // Opening needs nothing beyond the text and the passphrase, because salt and iv travel in the
  // envelope.
  const envelope::Result opened = envelope::open(b.text, "correct horse");
  ASSERT_TRUE(opened.ok) << opened.error;
  EXPECT_EQ(opened.text, plain);
}

TEST(Envelope, DamagedOrWronglyOpenedEnvelopesFailWithTheirMessage) {
  const WebCryptoFixture& fx = webCryptoFixture();
  // Starts from the good envelope each time and swaps one member, so a case fails for the reason
  // its label gives.
  const auto withMember = [&](const char* name, json::Value value) {
    json::Value env = json::parse(fx.envelope);
    env.set(name, std::move(value));
    return json::stringify(env);
  };
  const auto flipFirstChar = [&](const char* name) {
    std::string text = json::parse(fx.envelope).find(name)->asString();
    // Puts another valid base64 letter in place, so the text still decodes to the same length and
    // the failure comes from the decryption check, not from the decoder.
    text[0] = text[0] == 'A' ? 'B' : 'A';
    return withMember(name, text);
  };
  // A wrong passphrase and a damaged file share one message. The version has its own and must be
  // the number 1, so the text "1" is refused as well. "AAAA" decodes to three bytes, fewer than
  // the tag needs.
  struct Case {
    std::string label, envelope, passphrase, error;
  } cases[] = {
      {"wrong passphrase", fx.envelope, fx.passphrase + "!", "Import failed"},
      {"tampered ct", flipFirstChar("ct"), fx.passphrase, "Import failed"},
      {"tampered iv", flipFirstChar("iv"), fx.passphrase, "Import failed"},
      {"ct shorter than a tag", withMember("ct", "AAAA"), fx.passphrase, "Import failed"},
      {"ct not base64", withMember("ct", "!!!!"), fx.passphrase, "Import failed"},
      {"salt not text", withMember("salt", 5), fx.passphrase, "Import failed"},
      {"no iv",
       [&] {
         json::Value env = json::parse(fx.envelope);
         env.erase("iv");
         return json::stringify(env);
       }(),
       fx.passphrase, "Import failed"},
      {"v 2", withMember("v", 2), fx.passphrase, "Unsupported backup version"},
      {"v \"1\"", withMember("v", "1"), fx.passphrase, "Unsupported backup version"},
      {"empty passphrase", fx.envelope, "", "Enter the passphrase used at export."},
  };
  for (const Case& c : cases) {
    const envelope::Result r = envelope::open(c.envelope, c.passphrase);
    EXPECT_FALSE(r.ok) << c.label;
    EXPECT_EQ(r.error, c.error) << c.label;
    // A failure hands out no text, not even a part of it.
    EXPECT_TRUE(r.text.empty()) << c.label;
  }
}

TEST(Envelope, PassphraseNeedsSixCharactersSpacesIncluded) {
  // "åäöüé" is five characters but ten bytes in UTF-8, so counting bytes would let it through.
  struct Case {
    std::string passphrase;
    bool accepted;
  } cases[] = {
      {"", false},      {"12345", false}, {"123456", true},
      {"      ", true}, {"åäöüé", false}, {"åäöüéø", true}, // counted in characters, not bytes
  };
  for (const Case& c : cases)
    EXPECT_EQ(envelope::passphraseLongEnough(c.passphrase), c.accepted) << c.passphrase;

  // Sealing applies the length rule itself and does not rely on the caller having asked first.
  const envelope::Result refused = envelope::seal("{}", "12345");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "Passphrase must be at least 6 characters.");
  // Spaces are neither trimmed nor ignored: six of them seal a file, and the same six open it.
  const envelope::Result spaces = envelope::seal("{}", "      ");
  ASSERT_TRUE(spaces.ok) << spaces.error;
  EXPECT_EQ(envelope::open(spaces.text, "      ").text, "{}");
}

TEST(Envelope, Base64AsBrowsersWriteAndReadIt) {
  // The last pair needs the standard alphabet: the bytes FF FE split into the six-bit values 63,
  // 63 and 56, written as "//4" and padded with one "=".
  struct Case {
    std::string bytes, encoded;
  } vectors[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
  for (const Case& c : vectors) {
    const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(envelope::base64Encode(data, c.bytes.size()), c.encoded);
    const auto back = envelope::base64Decode(c.encoded);
    // Tests that there is a result, not that it has content: an empty text decodes to zero bytes
    // and is no failure.
    ASSERT_TRUE(back) << c.encoded;
    EXPECT_EQ(std::string(back->begin(), back->end()), c.bytes);
  }
  // Reading is more lenient than writing: white space is skipped and padding may be left out
  // altogether, but padding that is there must be exact, so "Zg" reads while "Zg=" does not. A
  // single letter holds six bits, too few for a byte, and "-" belongs to another alphabet.
  struct Read {
    std::string text;
    std::optional<std::string> bytes;
  } reads[] = {
      {"Zm8", "fo"},          {" Zm\n9v ", "foo"},     {"Zg", "f"},
      {"Z", std::nullopt},    {"Zm8==", std::nullopt}, {"Zg=", std::nullopt},
      {"Zm-v", std::nullopt}, {"=Zm8", std::nullopt},
  };
  for (const Read& r : reads) {
    const auto got = envelope::base64Decode(r.text);
    ASSERT_EQ(got.has_value(), r.bytes.has_value()) << r.text;
    if (got) {
      EXPECT_EQ(std::string(got->begin(), got->end()), *r.bytes) << r.text;
    }
  }
}

TEST(Envelope, AFileIsAnEnvelopeWhenItHasVSaltAndCt) {
  // Presence alone counts: a null salt, a ct of 0 and version 2 still make an envelope. A version
  // 2 file is thus recognised as sealed and refused later with the message about its version,
  // instead of being read as a plain backup. An array or a text that is not JSON simply gives
  // false.
  struct Case {
    std::string text;
    bool envelope;
  } cases[] = {
      {R"({"v":1,"salt":"","ct":""})", true},    {R"({"v":2,"salt":null,"ct":0,"iv":""})", true},
      {R"({"v":1,"salt":""})", false},           {R"({"version":3,"notes":[]})", false},
      {R"([{"v":1,"salt":"","ct":""}])", false}, {"not json", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(envelope::isEnvelope(c.text), c.envelope) << c.text;
}

// ---------------------------------------------------------------------------------------------
// Backup dialog

TEST(BackupDialog, ExportOffersThePlainOrSealedDocumentUnderItsStampedName) {
  const std::string plain = "{\n  \"version\": 3\n}";
  const dates::Millis now = testing::kTuesdayMorning;

  // With sealing off, the passphrase is not looked at, so an empty one is accepted and the
  // document goes out unchanged.
  const BackupFileResult clear = makeBackupFile(plain, now, false, "");
  ASSERT_TRUE(clear.ok);
  EXPECT_EQ(clear.file.name, "tavelo-backup-2026-03-10T09-30-00.json");
  EXPECT_EQ(clear.file.mediaType, "application/json");
  EXPECT_EQ(clear.file.text, plain);

  const BackupFileResult sealed = makeBackupFile(plain, now, true, "secret passphrase");
  ASSERT_TRUE(sealed.ok) << sealed.error;
  EXPECT_EQ(sealed.file.name, "tavelo-backup-2026-03-10T09-30-00.enc.json");
  EXPECT_EQ(sealed.file.mediaType, "application/json");
  EXPECT_EQ(envelope::open(sealed.file.text, "secret passphrase").text, plain);

  // The length rule comes back as a result with its message, which the dialog can show.
  const BackupFileResult tooShort = makeBackupFile(plain, now, true, "four");
  EXPECT_FALSE(tooShort.ok);
  EXPECT_EQ(tooShort.error, "Passphrase must be at least 6 characters.");
}

TEST(BackupDialog, RestoreOpensWebCryptoFilesAndRefusesWithoutChangingAnything) {
  const WebCryptoFixture& fx = webCryptoFixture();
  struct Case {
    // The content of the file decides how it is read: an envelope needs the passphrase, a plain
    // document is restored without one.
    std::string label, file, passphrase, error; // error empty: restored
  } cases[] = {
      {"web crypto file", fx.envelope, fx.passphrase, ""},
      {"plain file, passphrase ignored", fx.plaintext, "", ""},
      {"wrong passphrase", fx.envelope, "not the passphrase", "Import failed"},
      {"no passphrase", fx.envelope, "", "Enter the passphrase used at export."},
      {"version 2 envelope", R"({"v":2,"salt":"","iv":"","ct":""})", fx.passphrase,
       "Unsupported backup version"},
      {"invalid plain file", R"({"notes":[]})", "", "Invalid backup file"},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    // Set before the state is noted, so the comparison of fields outside the backup also covers a
    // PIN that is really there.
    setPin(*f.store, "pin-hash");
    seedEveryBackedUpField(*f.store);
    const AppState before = f.state();

    const ImportResult result = restoreBackupFile(*f.store, c.file, c.passphrase);
    if (c.error.empty()) {
      ASSERT_TRUE(result.ok) << c.label << ": " << result.error;
      EXPECT_EQ(f.state().profile->name, "Asha") << c.label;
      EXPECT_EQ(f.state().profile->avatar, "🌻") << c.label;
      // The seeded profile already has this name and picture, so these lines are what show that
      // the file was applied: two seeded transactions have become one, and the seeded reminders
      // are gone.
      ASSERT_EQ(f.state().transactions.size(), 1u) << c.label;
      EXPECT_EQ(f.state().transactions[0].note, "Café au lait") << c.label;
      EXPECT_TRUE(f.state().reminders.empty()) << c.label;
      EXPECT_TRUE(f.state().tags.sameAs(before.tags)) << c.label;
      expectOnlyBackedUpFieldsChanged(before, f.state());
    } else {
      EXPECT_FALSE(result.ok) << c.label;
      EXPECT_EQ(result.error, c.error) << c.label;
      // Whether the envelope fails to open or the JSON inside is refused, the seeded data has to
      // stay as it was.
      EXPECT_TRUE(sameState(before, f.state())) << c.label;
    }
  }
}

} // namespace
} // namespace tavelo
