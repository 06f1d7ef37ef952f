/*
 * Drives a store through edits and restarts, and checks that the rows left on disk join up to the
 * same text as serialising the whole state. Most tests work through a fixture whose fake local
 * store exposes its rows, its last set of changes and its write count, so they can measure how
 * little a change writes, seed rows by hand, damage them or make writes fail. The typical path is
 * to edit the state, inspect the changes, compare assembled rows with the full document, then
 * reopen and compare again. The last two tests repeat the central checks against a real SQLite
 * file in a temporary folder.
 */
#include "core/json.h"
#include "host/sqlite_local_store.h"
#include "store/actions.h"
#include "store/document_persister.h"
#include "store/state_fields.h"
#include "support/store_fixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sqlite3.h>
#include <unistd.h>

namespace tavelo {
namespace {

using testing::StoreFixture;

// The number n fixes everything but the title: note(3) has id "n3", pinned false and amount 3.75.
// Other tests find records again by this id form.
JsonRecord note(int n, const std::string& text = "hello") {
  return json::Object{{"id", "n" + std::to_string(n)},
                      {"title", text},
                      {"pinned", n % 2 == 0},
                      {"amount", n * 1.25}};
}

// Replaces the whole list rather than extending it, leaving ids n0 to n(count-1). A count of 0
// gives an empty list.
void addTemplates(AppStore& store, int count) {
  store.change([&](const AppState& s) {
    AppState next = s;
    Collection<JsonRecord>::List nodes;
    for (int i = 0; i < count; ++i)
      nodes.push_back(std::make_shared<const Node<JsonRecord>>(note(i)));
    next.templates = Collection<JsonRecord>(std::move(nodes));
    return next;
  });
}

// Sums chunk texts, plain field texts and the id strings of list fields. Field names, chunk ids
// and dropped chunks are left out, so the result measures content rather than exact disk traffic.
std::size_t bytesWritten(const DocumentChanges& c) {
  std::size_t n = 0;
  for (const auto& [id, text] : c.newChunks)
    n += text.size();
  for (const auto& [name, text] : c.plainFields)
    n += text.size();
  for (const auto& [name, ids] : c.listFields)
    n += ids.size();
  return n;
}

TEST(Persistence, FirstChangeWritesEverythingThenOnlyWhatChanged) {
  StoreFixture f;
  setTheme(*f.store, "light");
  // Plain and list fields together number 60, so adding or removing a persisted field means
  // changing this figure.
  EXPECT_EQ(f.local.lastChanges().plainFields.size() + f.local.lastChanges().listFields.size(),
            60u);
  // Taken after the first write, so the comparison below sees just what setPage causes.
  const int writes = f.local.documentWrites();
  setPage(*f.store, "notes");
  EXPECT_EQ(f.local.documentWrites(), writes) << "page is not persisted";
  updateSettings(*f.store, [](Settings& s) { s.soundEnabled = false; });
  ASSERT_EQ(f.local.lastChanges().plainFields.size(), 1u);
  EXPECT_EQ(f.local.lastChanges().plainFields[0].first, "settings");
  EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(f.state(), true));
}

TEST(Persistence, OneRecordChangeInALongListRewritesOneSmallChunk) {
  StoreFixture f;
  addTemplates(*f.store, 5000);
  const std::size_t whole = serializeDocument(f.state()).size();
  // The steps build on one another: each edits the state the previous one left, so the removal
  // runs on a list that already holds n9000, n9001 and the edited n2500.
  struct Step {
    const char* what;
    std::function<void(AppState&)> edit;
  } steps[] = {
      {"prepend", [](AppState& s) { s.templates = s.templates.prepended(note(9000)); }},
      {"append", [](AppState& s) { s.templates = s.templates.appended(note(9001)); }},
      {"update middle",
       [](AppState& s) {
         s.templates =
             s.templates.updatedById("n2500", [](JsonRecord& r) { r.set("title", "edited"); });
       }},
      {"remove", [](AppState& s) { s.templates = s.templates.removedById("n100"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    f.store->change([&](const AppState& s) {
      AppState next = s;
      step.edit(next);
      return next;
    });
    const DocumentChanges& c = f.local.lastChanges();
    // Two are allowed because an edit may replace one chunk by two; the bound still rules out
    // rewriting the list.
    EXPECT_LE(c.newChunks.size(), 2u);
    // What is written must stay below a twentieth of the document as it was before the edits.
    EXPECT_LT(bytesWritten(c) * 20, whole);
    EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(f.state(), true));
  }
  // Growing one record at a time does not splinter the list.
  for (int i = 0; i < 300; ++i)
    f.store->change([&](const AppState& s) {
      AppState next = s;
      next.templates = next.templates.prepended(note(10000 + i));
      return next;
    });
  // The list now has 5000 + 2 - 1 + 300 = 5301 records. The integer bound is 165, so at most 164
  // chunks may exist, which is an average of more than 32 records in a chunk.
  EXPECT_LT(f.local.rows().chunks.size(), 5300u / 32);
  EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(f.state(), true));
}

// A random walk of actions; after every one the rows hold exactly the full document, and a restart
// reads back the same document. Run on a short list and on one of several groups of chunks, where
// changes of many records at once move chunks between groups.
void randomWalk(StoreFixture& f, int counter, int steps) {
  // A fixed seed, with a generator whose sequence the standard defines, makes a failing step
  // number repeatable. Adding or moving a pick call changes the rest of the walk.
  std::mt19937 rng(20261215);
  // Gives 0 to n-1. n must be above zero, since the remainder by zero is undefined; hence the
  // counter + 1 and the check for empty tags below.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < steps; ++step) {
    // Fetched anew on each step because case 11 reopens the store, and a reference kept across
    // that might no longer be the current one.
    AppStore& store = *f.store;
    // May name a record that was removed or never existed, so updates and removals of absent ids
    // are exercised too. With a start of 9000, for example, the first new record is n9001 and
    // n9000 is never made.
    const std::string noteId = "n" + std::to_string(pick(counter + 1));
    switch (pick(14)) {
    case 0:
      setModule(store, std::vector<std::string>{"health", "money", "routine"}[pick(3)]);
      break;
    case 1:
      addTag(store, "tag " + std::to_string(step));
      break;
    case 2:
      if (!store.state().tags.empty())
        deleteTag(store, store.state().tags[pick(int(store.state().tags.size()))].id);
      break;
    case 3:
    case 4:
      store.change([&](const AppState& s) {
        AppState n = s;
        // The line break, quotes and non-ASCII character make the writer's escaping part of the
        // comparison.
        n.templates = pick(2) ? n.templates.prepended(note(++counter, "line\n\"quoted\" ✓"))
                              : n.templates.appended(note(++counter));
        return n;
      });
      break;
    case 5:
      store.change([&](const AppState& s) {
        AppState n = s;
        // step is an int, so the title turns from a string into a number and the record has to
        // keep that type across restarts.
        n.templates = n.templates.updatedById(noteId, [&](JsonRecord& r) { r.set("title", step); });
        return n;
      });
      break;
    case 6:
      store.change([&](const AppState& s) {
        AppState n = s;
        n.templates = n.templates.removedById(noteId);
        return n;
      });
      break;
    case 7:
      touchToday(store);
      // Three such steps add up to a whole day, so later calls of touchToday meet a new date.
      f.clock.advance(dates::kDayMs / 3);
      break;
    case 8: {
      Person p;
      p.name = "P" + std::to_string(step);
      // The returned copy is used because its id links the medication to the person. Half of the
      // time that person is then deleted while the medication refers to them.
      const Person added = addPerson(store, p);
      store.change([&](const AppState& s) {
        AppState n = s;
        Medication m;
        m.id = "m" + std::to_string(step);
        m.personId = added.id;
        n.medications = n.medications.prepended(m);
        return n;
      });
      if (pick(2))
        deletePerson(store, added.id);
      break;
    }
    case 9:
      setEyeRestIntervalMin(store, pick(200));
      break;
    case 10:
      setFeatureOrder(store, {"money.x", "health.y"});
      break;
    case 11:
      f.reopen();
      break;
    case 12:
      store.change([&](const AppState& s) {
        AppState n = s;
        Collection<JsonRecord>::List many;
        // Counts down to 0 inclusive, so a batch has 1 to 300 records.
        for (int i = pick(300); i >= 0; --i)
          many.push_back(std::make_shared<const Node<JsonRecord>>(note(++counter)));
        n.templates = pick(2) ? n.templates.prependedNodes(std::move(many))
                              : n.templates.appendedNodes(std::move(many));
        return n;
      });
      break;
    case 13: {
      // A run of ids, which may span chunks and groups.
      const int from = pick(counter + 1);
      // The end is exclusive: from 10 and a pick of 5 remove n10 to n14. A pick of 0 gives an
      // empty run that matches nothing.
      const int to = from + pick(600);
      store.change([&](const AppState& s) {
        AppState n = s;
        n.templates = n.templates.removedIf([&](const JsonRecord& r) {
          // Drops the leading "n" and parses the rest; std::stoi throws if no number follows, so
          // records in this walk need ids in the form note() gives.
          const int id = std::stoi(std::string(recordId(r).substr(1)));
          return id >= from && id < to;
        });
        return n;
      });
      break;
    }
    }
    // A fatal assertion returns from this function, which must therefore stay void. It ends this
    // walk at the first mismatch, but the caller's loop goes on to the next start.
    ASSERT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(f.state(), true))
        << "step " << step;
  }
  const std::string before = serializeDocument(f.state(), true);
  EXPECT_EQ(serializeDocument(f.reopen().state(), true), before);
}

TEST(Persistence, AssembledTextEqualsFullSerialisationAfterRandomActions) {
  // A fresh fixture for each start: 400 steps from an empty list, 250 from 9000 records, where
  // each comparison costs more.
  for (const int start : {0, 9000}) {
    SCOPED_TRACE(start);
    StoreFixture f;
    addTemplates(*f.store, start);
    randomWalk(f, start, start ? 250 : 400);
  }
}

// After a restart the stored rows are the collection's chunks: a change writes only the chunk it
// touched, for a list large enough that it is read on several threads.
TEST(Persistence, AfterARestartAChangeToALargeListWritesOneChunk) {
  StoreFixture f;
  addTemplates(*f.store, 20000);
  const std::string saved = assembleDocumentText(f.local.rows());
  // Stops the test if the records become too short for the list to count as large.
  ASSERT_GT(saved.size(), 1000000u);
  f.reopen();
  EXPECT_EQ(f.store->loadKind(), LoadOutcome::Kind::Loaded);
  EXPECT_EQ(serializeDocument(f.state(), true), saved);
  const std::size_t rowsBefore = f.local.rows().chunks.size();
  struct Step {
    const char* what;
    std::function<void(AppState&)> edit;
    // How many stored chunks the step makes obsolete. Each step also writes one new chunk, so the
    // three together change the row count by +1, 0 and 0, which is the rowsBefore + 1 checked at
    // the end.
    std::size_t dropped;
  } steps[] = {
      // The first chunk is full: the record starts a chunk of its own.
      {"prepend", [](AppState& s) { s.templates = s.templates.prepended(note(90000)); }, 0},
      {"update",
       [](AppState& s) {
         s.templates =
             s.templates.updatedById("n12345", [](JsonRecord& r) { r.set("title", "x"); });
       },
       1},
      // The last chunk has room: it takes the record and is written again.
      {"append", [](AppState& s) { s.templates = s.templates.appended(note(90001)); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    f.store->change([&](const AppState& s) {
      AppState next = s;
      step.edit(next);
      return next;
    });
    const DocumentChanges& c = f.local.lastChanges();
    EXPECT_EQ(c.newChunks.size(), 1u);
    EXPECT_EQ(c.droppedChunks.size(), step.dropped);
    EXPECT_LT(bytesWritten(c), 20000u);
    // The list row names its hundreds of chunks as a few runs of consecutive ids.
    ASSERT_EQ(c.listFields.size(), 1u);
    EXPECT_LT(c.listFields[0].second.size(), 40u) << c.listFields[0].second;
    EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(f.state(), true));
  }
  EXPECT_EQ(f.local.rows().chunks.size(), rowsBefore + 1);
  EXPECT_EQ(serializeDocument(f.reopen().state(), true), assembleDocumentText(f.local.rows()));
}

TEST(Persistence, ADamagedChunkOfALargeListIsReportedAndKeptAside) {
  StoreFixture f;
  addTemplates(*f.store, 20000);
  auto middle = f.local.rows().chunks.begin();
  std::advance(middle, static_cast<std::ptrdiff_t>(f.local.rows().chunks.size() / 2));
  // Cut off after a key, so the chunk cannot parse. The row is changed behind the store's back and
  // is noticed when it is reopened.
  middle->second = "{\"id\":";
  f.reopen();
  EXPECT_EQ(f.store->loadKind(), LoadOutcome::Kind::Unreadable);
  // rfind from position 0 returns 0 exactly when the message starts with this text; whatever
  // follows it is left free.
  EXPECT_EQ(f.store->loadProblem().rfind("templates holds a chunk that is not JSON", 0), 0u)
      << f.store->loadProblem();
  // The whole list comes back empty, not just short of the records in the damaged chunk.
  EXPECT_TRUE(f.state().templates.empty());
}

TEST(Persistence, CollectionsNotYetTypedRoundTripByteForByte) {
  // Written the way a browser writes: odd numbers, escapes, nesting, nulls, member order.
  const std::string templates =
      R"([{"id":"v1","name":"Swift \"VXi\"","insuranceExpiry":"2026-04-01","odometer":45210.5,"tiny":1e-7,"big":1e+21,"docs":[{"t":"RC","d":null}],"note":"line\nbreak\t✓ \u0001"},{"z":1,"a":2}])";
  StoreFixture f;
  f.local.rows().version = "0";
  // A chunk holds its records separated by commas, without the array's brackets, so the first and
  // last characters are cut off here. Assembling puts them back.
  f.local.rows().chunks[7] = templates.substr(1, templates.size() - 2);
  // A list field has no text of its own and names its chunks by id, here 7. A plain field is the
  // reverse: text and no ids.
  f.local.rows().fields["templates"] = DocumentRows::Field{std::nullopt, "7"};
  AppStore& store = f.reopen();
  setTheme(store, "light");
  const std::string text = assembleDocumentText(f.local.rows());
  // Searching for the original text with its brackets shows that no byte changed, including 1e-7,
  // the escapes and the order of "z" before "a".
  EXPECT_NE(text.find("\"templates\":" + templates + ","), std::string::npos);
  EXPECT_EQ(text, serializeDocument(store.state(), true));
  EXPECT_EQ(f.local.rows().chunks.count(7), 1u) << "the unchanged chunk is not rewritten";
}

TEST(Persistence, NonCanonicalStoredTextIsRewrittenAtTheFirstChange) {
  StoreFixture f;
  f.local.rows().version = "0";
  // Valid JSON, but the spaces and 1.50 differ from what the writer produces, {"id":"a","n":1.5}.
  f.local.rows().chunks[1] = R"({ "id" : "a", "n" : 1.50 })";
  f.local.rows().fields["templates"] = DocumentRows::Field{std::nullopt, "1"};
  f.local.rows().fields["profile"] = DocumentRows::Field{R"({"currency":"$" , "name":"A"})", {}};
  AppStore& store = f.reopen();
  // Touches neither templates nor profile, so their new text below comes from the load having
  // marked them for rewriting.
  setTheme(store, "light");
  EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(store.state(), true));
  EXPECT_EQ(json::stringify(f.reopen().state().templates[0]), R"({"id":"a","n":1.5})");
}

// Loading keeps a stored row only when its records would write it again byte for byte, and tells
// so from the parsed text, without writing the records. For every list, texts made from its own
// record's text (reordered, missing, repeated, unknown and mistyped members, texts that are not
// canonical) are told apart exactly as writing the record again tells them.
TEST(Persistence, LoadingTellsWhichRecordTextsWouldBeWrittenAgainWithoutWritingThem) {
  auto record = [](const json::Object& members) { return json::stringify(json::Value(members)); };
  std::size_t same = 0, different = 0;
  for (const PersistedField& f : persistedFields()) {
    if (f.kind != PersistedField::Kind::List)
      continue;
    SCOPED_TRACE(f.name);
    std::vector<json::Element> empty = json::parseArrayElements(std::string_view("[{}]"));
    // A node made from an empty object writes out its defaults, which yields this list's own
    // members in their own order as the base for the variants.
    const std::string whole = f.makeNode(empty[0])->freshJsonText();
    const json::Object members = json::parse(whole).asObject();

    // The untouched text, the same text with one extra space, and an empty object.
    std::vector<std::string> texts = {whole, "{ " + whole.substr(1), record({})};
    json::Object reversed(members.rbegin(), members.rend());
    texts.push_back(record(reversed));
    for (std::size_t k = 0; k < members.size(); ++k) {
      json::Object without = members;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(k));
      texts.push_back(record(without));
      json::Object twice = members;
      twice.push_back(members[k]);
      texts.push_back(record(twice));
      // Covers each JSON type, with whole, fractional, negative and very large numbers, so that a
      // member meets values of the wrong type as well as fitting ones.
      const json::Value replacements[] = {"x",
                                          1.5,
                                          2,
                                          -3,
                                          true,
                                          nullptr,
                                          1e20,
                                          json::Array{},
                                          json::Array{"x", 1},
                                          json::Array{json::Object{}},
                                          json::Object{}};
      for (const json::Value& value : replacements) {
        json::Object changed = members;
        changed[k].second = value;
        texts.push_back(record(changed));
      }
      // The same value written otherwise: a whole number with a fraction, an escaped letter.
      const std::string member = record(json::Object{members[k]});
      // Strips the braces to leave the bare member: {"a":3} becomes "a":3, which can be found
      // inside the whole text.
      const std::string inner = member.substr(1, member.size() - 2);
      std::string respelled = whole;
      if (auto at = respelled.find(inner); at != std::string::npos) {
        std::string other = inner;
        if (members[k].second.isNumber())
          other += ".0";
        else if (members[k].second.isString())
          other.insert(other.find(':') + 2, "\\u0041");
        respelled.replace(at, inner.size(), other);
        texts.push_back(respelled);
      }
    }
    json::Object unknownLast = members;
    unknownLast.emplace_back("zzNotAField", json::Object{{"a", 1}});
    texts.push_back(record(unknownLast));
    json::Object unknownFirst = members;
    unknownFirst.insert(unknownFirst.begin(), json::Member{"zzNotAField", 1});
    texts.push_back(record(unknownFirst));

    for (const std::string& text : texts) {
      const std::string list = "[" + text + "]"; // the elements' texts point into it
      std::vector<json::Element> read = json::parseArrayElements(list);
      ASSERT_EQ(read.size(), 1u);
      // The prediction made from the parsed text, against the next line's actual rewriting. A text
      // that is not canonical is refused without asking writesBack.
      const bool told = read[0].canonical && f.writesBack(read[0].value);
      const bool written = f.makeNode(read[0])->freshJsonText() == read[0].text;
      EXPECT_EQ(told, written) << text;
      ++(written ? same : different);
    }
  }
  // Summed over all lists, these floors make sure that both answers really occurred, so the
  // agreement above is not reached on one kind of text alone.
  EXPECT_GT(same, 100u);
  EXPECT_GT(different, 1000u);
}

TEST(Persistence, AFailedWriteKeepsTheOldDocumentAndTheNextWriteCatchesUp) {
  StoreFixture f;
  addTemplates(*f.store, 100);
  const std::string saved = assembleDocumentText(f.local.rows());

  f.local.failNextWrites(1);
  EXPECT_THROW(setTheme(*f.store, "light"), StoreWriteError);
  EXPECT_EQ(f.state().theme, "light") << "the change stands in memory";
  EXPECT_EQ(assembleDocumentText(f.local.rows()), saved) << "the disk is untouched";

  f.local.failNextWrites(1);
  // A second failure in a row, so both the theme and the removal of n5 are now in memory but not
  // on disk.
  EXPECT_THROW(f.store->change([](const AppState& s) {
    AppState n = s;
    n.templates = n.templates.removedById("n5");
    return n;
  }),
               StoreWriteError);

  // This one successful write has to carry three changes: the theme, the removal and the module.
  // That leaves 100 - 1 = 99 records after the restart.
  setModule(*f.store, "money");
  EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(f.state(), true));
  const AppState& back = f.reopen().state();
  EXPECT_EQ(back.theme, "light");
  EXPECT_EQ(back.module, "money");
  EXPECT_EQ(back.templates.size(), 99u);
}

TEST(Persistence, WithoutALocalStoreEverythingStaysInMemory) {
  FixedClock clock(testing::kTuesdayMorning);
  SequentialIdGenerator ids;
  // A null local store is allowed: changes then succeed without throwing, and persistent() reports
  // false.
  AppStore store(clock, ids, nullptr);
  EXPECT_FALSE(store.persistent());
  setTheme(store, "light");
  EXPECT_EQ(store.state().theme, "light");
}

// Gives each test a folder named after the process id and the test, so parallel runs do not
// collide. The clock and id generator are members so that they outlive the stores a test creates
// and are shared between them.
class SqliteStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tavelo-sqlite-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers of an earlier process with the same id. The folder is not created here;
    // that is left to the store's first write.
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    // Owner rights are added first so that the removal can enter and empty the folder. This
    // overload throws if the folder does not exist, so a test has to have written something by
    // now.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  FixedClock clock{testing::kTuesdayMorning};
  SequentialIdGenerator ids;
};

TEST_F(SqliteStoreTest, TheFileAppearsAtTheFirstChangeAndHoldsTheDocument) {
  const auto file = folder / "data" / "tavelo.db";
  std::string written;
  {
    // The inner block closes the database before it is opened again below. The local store is
    // declared first because the AppStore points to it and must be destroyed before it.
    SqliteLocalStore local(file);
    AppStore store(clock, ids, &local);
    EXPECT_FALSE(std::filesystem::exists(file)) << "starting writes nothing";
    updateProfile(store, [](Profile& p) { p.name = "Asha"; });
    addTemplates(store, 300);
    EXPECT_TRUE(std::filesystem::exists(file));
    written = serializeDocument(store.state(), true);
    EXPECT_EQ(assembleDocumentText(local.readDocument()), written);
  }
  SqliteLocalStore local(file);
  AppStore store(clock, ids, &local);
  EXPECT_EQ(store.loadKind(), LoadOutcome::Kind::Loaded);
  EXPECT_EQ(store.state().profile->name, "Asha");
  EXPECT_EQ(serializeDocument(store.state(), true), written);
  // Separate texts stored by key work beside the document, and a removed key reads as no value
  // rather than as an empty string.
  local.writeText("k", "v");
  EXPECT_EQ(local.readText("k"), "v");
  local.removeText("k");
  EXPECT_EQ(local.readText("k"), std::nullopt);
}

TEST_F(SqliteStoreTest, AWriteThatCannotGetTheDatabaseFailsWholeAndTheNextOneCatchesUp) {
  const auto file = folder / "tavelo.db";
  SqliteLocalStore local(file);
  AppStore store(clock, ids, &local);
  addTemplates(store, 50);
  const std::string saved = assembleDocumentText(local.readDocument());

  // Another connection holds the database: the write times out and nothing of it lands.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // An exclusive transaction keeps other connections from writing until it ends.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_THROW(setTheme(store, "light"), StoreWriteError);
  EXPECT_EQ(store.state().theme, "light");
  // The lock has to be released before the document is read back and before the next change can be
  // written.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(assembleDocumentText(local.readDocument()), saved);

  setModule(store, "money");
  // A second connection reads what was committed to the file, independent of anything the first
  // one holds in memory. The light theme must be there although its own write failed.
  SqliteLocalStore again(file);
  const std::string text = assembleDocumentText(again.readDocument());
  EXPECT_EQ(text, serializeDocument(store.state(), true));
  EXPECT_NE(text.find(R"("theme":"light")"), std::string::npos);
}

} // namespace
} // namespace tavelo
