/*
 * Checks how a stored document becomes application state, and what happens to it when it can't be
 * used. The helper splits a JSON document into the rows of the fixture's local store, a test may
 * then damage those rows, and reopening the fixture loads them into a fresh state. Loading itself
 * writes nothing; the first change afterwards saves the document and, after a failed load, also
 * keeps the old text aside and logs where. Rows must therefore be in place before the reopen, and
 * any old text captured before the first change.
 */
#include "core/json.h"
#include "store/actions.h"
#include "store/crash_log.h"
#include "store/document_persister.h"
#include "store/state_fields.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Puts a document into the local store as rows, one chunk per list.
void storeDocument(MemoryLocalStore& local, const std::string& documentText) {
  // The text must parse and contain a "state" object, because the lookup below is used without a
  // check.
  const json::Value doc = json::parse(documentText);
  DocumentRows& rows = local.rows();
  rows = DocumentRows{};
  // The version is kept as JSON text, so a string version retains its quotes and differs from a
  // number.
  if (const json::Value* v = doc.find("version"))
    rows.version = json::stringify(*v);
  std::int64_t chunk = 1;
  for (const auto& [name, value] : doc.find("state")->asObject()) {
    const PersistedField* f = findPersistedField(name);
    if (f && f->kind == PersistedField::Kind::List) {
      std::string body = json::stringify(value);
      // A chunk holds the list's elements without the outer brackets: [{"id":"n1"}] is stored as
      // {"id":"n1"}, and an empty list as an empty chunk.
      rows.chunks[chunk] = body.substr(1, body.size() - 2);
      // The field refers to its chunk by id in text form. The increment must come after the chunk
      // was stored under the same id.
      rows.fields[name] = DocumentRows::Field{std::nullopt, std::to_string(chunk++)};
    } else {
      rows.fields[name] = DocumentRows::Field{json::stringify(value), std::nullopt};
    }
  }
}

TEST(Loading, EmptyStoreGivesDefaultsAndWritesNothing) {
  StoreFixture f;
  EXPECT_EQ(f.store->loadKind(), LoadOutcome::Kind::Empty);
  EXPECT_EQ(f.state().module, "routine");
  EXPECT_TRUE(f.local.rows().empty());
  EXPECT_TRUE(f.local.texts().empty());
}

TEST(Loading, StoredFieldsReplaceDefaultsWholeAndPageAlwaysStartsAtRoutineHome) {
  StoreFixture f;
  storeDocument(
      f.local,
      R"({"state":{"module":"health","settings":{"themeMode":"light","notificationsEnabled":true},"profile":{"name":"Asha"},"eyeRestIntervalMin":30,"templates":[{"id":"r1","title":"Call","images":[]}]},"version":0})");
  const AppState& s = f.reopen().state();
  EXPECT_EQ(f.store->loadKind(), LoadOutcome::Kind::Loaded);
  EXPECT_EQ(s.module, "health");
  EXPECT_EQ(s.page, "routine-home");
  EXPECT_EQ(s.settings->themeMode, "light");
  EXPECT_TRUE(s.settings->notificationsEnabled);
  EXPECT_FALSE(s.settings->soundEnabled) << "a stored settings without soundEnabled leaves it off";
  EXPECT_EQ(s.profile->name, "Asha");
  EXPECT_EQ(s.profile->currency, "") << "objects are not merged member by member";
  EXPECT_EQ(s.eyeRestIntervalMin, 30);
  EXPECT_EQ(s.postureIntervalMin, 45) << "fields the document lacks keep their defaults";
  // The document has no people, so this one comes from the defaults.
  ASSERT_EQ(s.people.size(), 1u);
  ASSERT_EQ(s.templates.size(), 1u);
  EXPECT_EQ(json::stringify(s.templates[0]), R"({"id":"r1","title":"Call","images":[]})");
  // The helper edits the rows directly, so its own work isn't counted here.
  EXPECT_EQ(f.local.documentWrites(), 0) << "loading writes nothing";
}

TEST(Loading, UnreadableOrOtherVersionGivesDefaultsAndKeepsTheOldTextAside) {
  struct Case {
    const char* what;
    // Applied to the stored rows before loading. The only list here is templates, so its run
    // starts as "1", and the last three cases turn it into "1-0", "1-9000000000000000000" and
    // "1-".
    std::function<void(DocumentRows&)> damage;
    LoadOutcome::Kind kind;
  } cases[] = {
      {"not JSON", [](DocumentRows& r) { r.fields["profile"].json = "{\"name\":\"Asha\""; },
       LoadOutcome::Kind::Unreadable},
      {"version 1", [](DocumentRows& r) { r.version = "1"; }, LoadOutcome::Kind::OtherVersion},
      {"broken chunk", [](DocumentRows& r) { r.chunks.begin()->second = "{\"id\":"; },
       LoadOutcome::Kind::Unreadable},
      {"missing chunk", [](DocumentRows& r) { r.chunks.clear(); }, LoadOutcome::Kind::Unreadable},
      {"a run of chunk ids running backwards",
       [](DocumentRows& r) { *r.fields["templates"].chunks += "-0"; },
       LoadOutcome::Kind::Unreadable},
      {"a run naming more chunks than the store holds",
       [](DocumentRows& r) { *r.fields["templates"].chunks += "-9000000000000000000"; },
       LoadOutcome::Kind::Unreadable},
      {"a run without its end", [](DocumentRows& r) { *r.fields["templates"].chunks += "-"; },
       LoadOutcome::Kind::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    storeDocument(
        f.local,
        R"({"state":{"module":"money","profile":{"name":"Asha"},"templates":[{"id":"n1"}]},"version":0})");
    c.damage(f.local.rows());
    // Must be taken before the first change below replaces the rows; it is what the copy kept
    // aside is compared with.
    const std::string damagedText = assembleDocumentText(f.local.rows());
    AppStore& store = f.reopen();
    EXPECT_EQ(store.loadKind(), c.kind);
    EXPECT_EQ(store.state().module, "routine");
    EXPECT_EQ(store.state().profile->name, "User");
    EXPECT_TRUE(f.local.texts().empty()) << "nothing is written before the first change";

    // The first change triggers both the saving of the new document and the keeping of the old
    // text.
    setTheme(store, "light");
    // The document now holds the defaults plus that change …
    EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(store.state(), true));
    // A second load shows that the change was really stored and that the name Asha from the
    // damaged document did not return.
    EXPECT_EQ(f.reopen().state().theme, "light");
    EXPECT_EQ(f.store->state().profile->name, "User");
    // … and the old text was kept aside, with a crash-log entry saying where.
    std::string asideKey;
    for (const auto& [key, text] : f.local.texts())
      if (key.starts_with("tavelo-store-v3.unreadable.")) {
        asideKey = key;
        EXPECT_EQ(text, damagedText);
      }
    ASSERT_FALSE(asideKey.empty());
    // The suffix is the fixture clock's time, which tells one kept copy from another made at a
    // different time.
    EXPECT_EQ(asideKey, "tavelo-store-v3.unreadable.2026-03-10T09:30:00.000Z");
    const std::vector<CrashEntry> log = readCrashLog(f.local);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "sync");
    EXPECT_NE(log[0].message.find(asideKey), std::string::npos);
  }
}

TEST(Loading, VersionThatIsNotANumberIsReadAsZero) {
  StoreFixture f;
  // The quoted "2" counts as version 0 and loads, whereas the number 1 in the test above is
  // refused as another version.
  storeDocument(f.local, R"({"state":{"module":"money"},"version":"2"})");
  EXPECT_EQ(f.reopen().state().module, "money");
}

TEST(Loading, MistypedFieldsReadAsZeroInsteadOfFailing) {
  StoreFixture f;
  storeDocument(
      f.local,
      R"({"state":{"settings":null,"people":[{"id":"self","name":5}],"pinEnabled":"yes","eyeRestIntervalMin":"x"},"version":0})");
  const AppState& s = f.reopen().state();
  EXPECT_EQ(f.store->loadKind(), LoadOutcome::Kind::Loaded);
  // A null settings value still yields a settings object, with its members empty, so it can be
  // dereferenced.
  EXPECT_EQ(s.settings->themeMode, "");
  EXPECT_EQ(s.people[0].name, "");
  EXPECT_FALSE(s.pinEnabled);
  EXPECT_EQ(s.eyeRestIntervalMin, 0);
}

TEST(Loading, UnknownMembersOfTypedRecordsSurviveARoundTrip) {
  StoreFixture f;
  storeDocument(
      f.local,
      R"({"state":{"people":[{"id":"self","name":"Me","nickname":"boss","avatar":"😊","color":"#06B6D4","relationship":"Self","heightCm":null}]},"version":0})");
  AppStore& store = f.reopen();
  // Only the height changes, yet the save rewrites the record, so the unknown nickname must be
  // carried through the typed Person to survive.
  updatePerson(store, "self", [](Person& p) { p.heightCm = 180.5; });
  // Reading after another reopen proves the value went through storage. Known members come first
  // in their fixed order, so nickname moves from third place to the end.
  EXPECT_EQ(
      codec::toText(f.reopen().state().people[0]),
      R"({"id":"self","name":"Me","avatar":"😊","color":"#06B6D4","relationship":"Self","heightCm":180.5,"nickname":"boss"})");
}

} // namespace
} // namespace tavelo
