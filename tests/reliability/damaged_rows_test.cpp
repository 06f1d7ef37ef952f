// Stored rows that our writes never produce but a damaged store can hold. Each loads, takes a
// change, and leaves rows that are exactly the state's document and read back the same. These are
// the inputs the store loader fuzz target found faults with.
#include "change_stream.h"
#include "store/actions.h"
#include "store/document_persister.h"
#include "store/state_fields.h"
#include "support/store_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace tavelo::reliability {
namespace {

using tavelo::testing::StoreFixture;

// Removes by position, not by id, because the two records loaded from one chunk share an id.
// `index` must be below the list's size: erasing at the end iterator is undefined.
AppState withoutNote(const AppState& s, std::size_t index) {
  AppState next = s;
  Collection<JsonRecord>::List nodes = s.templates.nodes();
  nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(index));
  next.templates = Collection<JsonRecord>(std::move(nodes));
  return next;
}

// The record holds nothing but its id. `first` picks the end of the list it joins, so a case can
// put new data before or after the stored chunks.
void addNote(AppStore& store, const char* id, bool first) {
  store.change([&](const AppState& st) {
    AppState next = st;
    const JsonRecord note{json::Object{{"id", id}}};
    next.templates = first ? st.templates.prepended(note) : st.templates.appended(note);
    return next;
  });
}

// Each case edits the rows of a fresh store by hand, reopens it, makes one change and then
// compares three texts with the state after that change: the rows as they lie in storage, the
// reloaded state, and the reloaded state's cached texts. `expect` then checks what the comparison
// cannot, that the damaged rows were read as the intended records.
TEST(DamagedRows, LoadTakeAChangeAndReadBackTheSameDocument) {
  // The largest signed 64-bit value: adding one to it to get a fresh chunk id would overflow.
  constexpr std::int64_t kTopId = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* what;
    std::function<void(DocumentRows&)> rows;
    std::function<void(AppStore&)> change;
    std::function<void(const AppState&)> expect; // on the reloaded state
  } cases[] = {
      {"a list kept as one JSON text (its records' texts must outlive the parse)",
       [](DocumentRows& r) { r.fields["templates"].json = R"([{"id":"a","n":1.5} , {"id":"b"}])"; },
       [](AppStore& s) { setPage(s, "notes"); },
       [](const AppState& s) {
         ASSERT_EQ(s.templates.size(), 2u);
         EXPECT_EQ(json::stringify(s.templates[0]), R"({"id":"a","n":1.5})");
       }},
      {"one chunk named by two lists; one of them is rewritten",
       [](DocumentRows& r) {
         // Both lists point at chunk 5, so deleting or reusing it on behalf of one list would take
         // the record from the other. Hence `expect` looks at both sizes.
         r.fields["tags"].chunks = "5";
         r.fields["templates"].chunks = "5";
         r.chunks[5] = R"({"id":"x"})";
       },
       [](AppStore& s) { setTheme(s, "light"); },
       [](const AppState& s) {
         EXPECT_EQ(s.templates.size(), 1u);
         EXPECT_EQ(s.tags.size(), 1u);
       }},
      {"one chunk named twice by a list; a record is removed",
       [](DocumentRows& r) {
         // This loads as two records with the same id "x"; dropping the one at index 1 must leave
         // the other in place.
         r.fields["templates"].chunks = "5,5";
         r.chunks[5] = R"({"id":"x"})";
       },
       [](AppStore& s) { s.change([](const AppState& st) { return withoutNote(st, 1); }); },
       [](const AppState& s) { EXPECT_EQ(s.templates.size(), 1u); }},
      {"a chunk id at the top of the range; a record is added",
       [=](DocumentRows& r) {
         r.fields["templates"].chunks = std::to_string(kTopId);
         r.chunks[kTopId] = R"({"id":"x"})";
       },
       [](AppStore& s) { addNote(s, "y", true); },
       [](const AppState& s) { EXPECT_EQ(s.templates.size(), 2u); }},
      {"a run of chunk ids ending at the top of the range; a record is added",
       [=](DocumentRows& r) {
         // The run is written low-high and names two chunks. A loop that counts up to and
         // including the high end must stop before it steps past the largest value.
         r.fields["templates"].chunks = std::to_string(kTopId - 1) + "-" + std::to_string(kTopId);
         r.chunks[kTopId - 1] = R"({"id":"x"})";
         r.chunks[kTopId] = R"({"id":"y"})";
       },
       [](AppStore& s) { addNote(s, "z", false); },
       [](const AppState& s) {
         ASSERT_EQ(s.templates.size(), 3u);
         // Order matters as well as count: x and y come from the run in id order, and z was
         // appended behind them.
         EXPECT_EQ(recordId(s.templates[1]), "y");
       }},
      {"a list row that holds chunk ids and a text as well (the chunks are the list)",
       [](DocumentRows& r) {
         // The field's members are given in order: the JSON text, then the chunk ids. The two hold
         // different ids, so the last check shows which one was read.
         r.fields["templates"] = DocumentRows::Field{R"([{"id":"text"}])", "1"};
         r.chunks[1] = R"({"id":"chunk"})";
       },
       [](AppStore& s) { setPage(s, "notes"); },
       [](const AppState& s) {
         ASSERT_EQ(s.templates.size(), 1u);
         EXPECT_EQ(recordId(s.templates[0]), "chunk");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFixture f;
    f.local.rows().version = "0";
    c.rows(f.local.rows());
    AppStore& store = f.reopen();
    ASSERT_EQ(store.loadKind(), LoadOutcome::Kind::Loaded) << store.loadProblem();
    c.change(store);
    // Taken before the next reopen, so that it describes the state that was saved and not the one
    // loaded from it.
    const std::string expected = serializeDocument(store.state(), true);
    // `firstDifference` gives an empty text when both documents agree, so a failure prints the
    // place where they part.
    EXPECT_EQ(firstDifference(assembleDocumentText(f.local.rows()), expected), "");
    const AppState& back = f.reopen().state();
    ASSERT_EQ(f.store->loadKind(), LoadOutcome::Kind::Loaded) << f.store->loadProblem();
    EXPECT_EQ(firstDifference(serializeDocument(back, true), expected), "");
    // With `false` the records' cached texts may be used, as the message says; the line above
    // passed `true`. Both must give the same document.
    EXPECT_EQ(serializeDocument(back, false), expected) << "a record's cached text is stale";
    c.expect(back);
  }
}

// Every field stored exactly, but the version row in another spelling: a change that alters
// nothing persisted still leaves the rows spelling the document as it is written.
TEST(DamagedRows, AVersionRowInAnotherSpellingIsRewrittenAtTheFirstChange) {
  for (const char* version : {"0.0", " 0", "\"0\"", "-0"}) {
    SCOPED_TRACE(version);
    StoreFixture f;
    // A real change first, so that the rows are written in full before the version alone is
    // respelled.
    setTheme(*f.store, "light");
    f.local.rows().version = version;
    AppStore& store = f.reopen();
    ASSERT_EQ(store.loadKind(), LoadOutcome::Kind::Loaded);
    setPage(store, "notes");
    EXPECT_EQ(f.local.rows().version, "0");
    EXPECT_EQ(assembleDocumentText(f.local.rows()), serializeDocument(store.state(), true));
  }
}

} // namespace
} // namespace tavelo::reliability
