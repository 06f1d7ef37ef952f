/*
 * Tests short ids, a struct read and written as JSON, and a list whose changes return a new list.
 * A small record type serves the later tests, and its field list has to be specialised before the
 * first test that reads a record. The list tests compare addresses rather than values to prove
 * that untouched records are shared. The last test does the same for chunks: it applies a table of
 * changes to 1000 records and to a plain vector of ids, then compares order, iterators and the
 * number of chunks the old list did not have.
 */
#include "core/codec.h"
#include "core/collection.h"
#include "core/ids.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace tavelo {
namespace {

TEST(Base36, WholeNumbersAndFractions) {
  struct Case {
    std::uint64_t n;
    const char* text;
  } whole[] = {{0, "0"}, {35, "z"}, {36, "10"}, {1773135000000, "mmkesq80"}};
  for (const Case& c : whole)
    EXPECT_EQ(toBase36(c.n), c.text);
  // Digits come from multiplying by 36 again and again: 0.5 * 36 = 18 is "i". 0.1 gives 3.6, so
  // "3", then 0.6 * 36 = 21.6 gives "l" repeatedly until the last digit is rounded up to "m". Zero
  // has no digits, so its text is empty.
  struct Fraction {
    double f;
    const char* text;
  } fractions[] = {{0.5, "i"},
                   {0.25, "9"},
                   {1.0 / 36, "1"},
                   {0.0, ""},
                   // As a browser writes (0.8424601234567).toString(36), last digit rounded.
                   {0.8424601234567, "ubtti3iwaub"},
                   {0.1, "3lllllllllm"}};
  for (const Fraction& c : fractions)
    EXPECT_EQ(fractionToBase36(c.f), c.text) << c.f;
}

TEST(IdGenerator, RandomPartThenTheTimeInBase36) {
  RandomIdGenerator ids;
  const dates::Millis now = 1773135000000; // 2026
  // The time part is fixed because now is fixed. The random part may be shorter than 14 digits but
  // not empty.
  const std::regex shape("^[0-9a-z]{1,14}mmkesq80$");
  std::set<std::string> seen;
  // All ids share one time, so the random part alone keeps them apart; a repeat would leave the
  // set below 2000.
  for (int i = 0; i < 2000; ++i) {
    const std::string id = ids.next(now);
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

// weight and active start at values other than zero and false, so a test can tell a member the
// reader reset from one it left alone.
struct Item {
  std::string id;
  std::string name;
  double weight = 7;
  bool active = true;
  std::optional<std::string> note;
  // Takes the members that the field list does not name, and so is not in that list itself.
  json::Object extra;
};

Item item(const std::string& id, const std::string& name) {
  Item i;
  i.id = id;
  i.name = name;
  return i;
}

} // namespace

namespace codec {
// A specialisation has to stand in the template's own namespace, so the unnamed namespace is
// closed before it and opened again after. The order of the list is the order of the members in
// the written text.
template <> struct Fields<Item> {
  static constexpr auto list =
      std::tuple{field("id", &Item::id), field("name", &Item::name), field("weight", &Item::weight),
                 field("active", &Item::active), field("note", &Item::note)};
};
} // namespace codec

namespace {

TEST(Codec, ReadsMissingAndMistypedMembersAsZeroAndKeepsUnknownOnes) {
  const Item item = codec::fromJson<Item>(
      json::parse(R"({"extraFirst":1,"id":"a","weight":"heavy","note":null,"more":{"x":[1]}})"));
  EXPECT_EQ(item.id, "a");
  EXPECT_EQ(item.name, "");
  EXPECT_EQ(item.weight, 0) << "not the default of 7";
  EXPECT_FALSE(item.active);
  EXPECT_EQ(item.note, std::nullopt);
  // extraFirst led the input but is written after the listed members; the unknown ones keep their
  // order among themselves.
  EXPECT_EQ(
      codec::toText(item),
      R"({"id":"a","name":"","weight":0,"active":false,"note":null,"extraFirst":1,"more":{"x":[1]}})");
}

TEST(Collection, ChangesShareUntouchedRecordsAndNeverEditInPlace) {
  const Collection<Item> base{item("a", "A"), item("b", "B"), item("c", "C")};
  const Collection<Item> updated = base.updatedById("b", [](Item& i) { i.name = "B2"; });
  EXPECT_FALSE(updated.sameAs(base));
  EXPECT_EQ(base[1].name, "B");
  EXPECT_EQ(updated[1].name, "B2");
  EXPECT_EQ(&updated[0], &base[0]);
  EXPECT_EQ(&updated[2], &base[2]);

  const Collection<Item> front = base.prepended(item("z", "Z"));
  const Collection<Item> back = base.appended(item("y", "Y"));
  EXPECT_EQ(front[0].id, "z");
  EXPECT_EQ(&front[1], &base[0]);
  EXPECT_EQ(back[3].id, "y");
  EXPECT_EQ(base.size(), 3u);

  const Collection<Item> removed = base.removedById("a");
  ASSERT_EQ(removed.size(), 2u);
  // Removal moves positions, not records: old index 1 is now index 0 at the same address.
  EXPECT_EQ(&removed[0], &base[1]);
  EXPECT_EQ(base.findById("c"), &base[2]);
  EXPECT_EQ(base.findById("nope"), nullptr);

  const Collection<Item> nothing = base.updatedById("nope", [](Item& i) { i.name = "x"; });
  EXPECT_FALSE(nothing.sameAs(base)) << "an action that matched nothing is still a change";
  EXPECT_EQ(&nothing[0], &base[0]);
}

TEST(Collection, CachedTextIsTheRecordsOwnAndNewRecordsGetTheirs) {
  const Collection<Item> base{item("a", "A")};
  // Asked for before the change, so that a cached text exists when the record is copied. A copy
  // that took the old text along would fail the checks below.
  const std::string before = base.nodes()[0]->jsonText();
  const Collection<Item> updated = base.updatedById("a", [](Item& i) { i.name = "changed"; });
  EXPECT_EQ(base.nodes()[0]->jsonText(), before);
  EXPECT_EQ(updated.nodes()[0]->jsonText(), updated.nodes()[0]->freshJsonText());
  EXPECT_NE(updated.nodes()[0]->jsonText().find("changed"), std::string::npos);
}

// Drops the first letter, so "i500" gives 500. An id such as "new" makes stoi throw, so use this
// only on lists of numbered ids.
int number(const std::string& id) {
  return std::stoi(id.substr(1));
}
// With 64 records to a chunk, numbers 128 to 191 fill exactly the chunk at index 2 of the base
// list.
bool inThirdChunk(const std::string& id) {
  return number(id) >= 128 && number(id) < 192;
}

// Every change on a chunked list, checked against a plain vector: the records and their order, the
// iterators (sequential and random access), and that the change copied at most the chunks at the
// place it touched, so that its cost does not grow with the list.
TEST(Collection, ChunkedChangesKeepOrderAndShareEveryOtherChunk) {
  using Coll = Collection<Item>;
  // Steps through the iterators from front to end, so comparing its result also tests the crossing
  // from chunk to chunk.
  auto model = [](const Coll& c) {
    std::vector<std::string> ids;
    for (const Item& i : c)
      ids.push_back(i.id);
    return ids;
  };
  auto many = [](int from, int count) {
    Coll::List nodes;
    for (int i = from; i < from + count; ++i)
      nodes.push_back(std::make_shared<const Node<Item>>(item("i" + std::to_string(i), "x")));
    return nodes;
  };
  const Coll base(many(0, 1000)); // 15 full chunks and a last one of 40
  ASSERT_EQ(base.chunkCount(), 16u);
  const std::vector<std::string> ids = model(base);

  struct Case {
    const char* what;
    std::function<Coll(const Coll&)> change;
    std::function<void(std::vector<std::string>&)> expected;
    // Upper bound on chunks in the result that the base list lacks. Dropping a whole chunk needs
    // none; 100 prepended nodes need two, as 100 = 64 + 36.
    std::size_t newChunksAtMost;
  } cases[] = {
      {"prepend", [](const Coll& c) { return c.prepended(item("new", "")); },
       [](auto& v) { v.insert(v.begin(), "new"); }, 1},
      {"append into the last chunk's room",
       [](const Coll& c) { return c.appended(item("new", "")); },
       [](auto& v) { v.push_back("new"); }, 1},
      {"update the 500th",
       [](const Coll& c) { return c.updatedById("i500", [](Item& i) { i.name = "y"; }); },
       [](auto&) {}, 1},
      {"remove a whole chunk",
       [](const Coll& c) { return c.removedIf([](const Item& i) { return inThirdChunk(i.id); }); },
       [](auto& v) { std::erase_if(v, inThirdChunk); }, 0},
      {"remove one", [](const Coll& c) { return c.removedById("i999"); },
       [](auto& v) { v.pop_back(); }, 1},
      {"prepend 100 nodes", [&](const Coll& c) { return c.prependedNodes(many(5000, 100)); },
       [](auto& v) {
         // Inserting at the front from the highest number down leaves i5000 first.
         for (int i = 5099; i >= 5000; --i)
           v.insert(v.begin(), "i" + std::to_string(i));
       },
       2},
      {"append 30 nodes", [&](const Coll& c) { return c.appendedNodes(many(6000, 30)); },
       [](auto& v) {
         // The last chunk holds 40 and 40 + 30 exceeds 64, so one new chunk is enough only if the
         // old last chunk stays as it is.
         for (int i = 6000; i < 6030; ++i)
           v.push_back("i" + std::to_string(i));
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Coll changed = c.change(base);
    std::vector<std::string> expected = ids;
    c.expected(expected);
    ASSERT_EQ(model(changed), expected);
    ASSERT_EQ(changed.size(), expected.size());
    // 37 and 64 share no factor, so the probes land at varying offsets inside the chunks.
    for (std::size_t i = 0; i < expected.size(); i += 37) {
      EXPECT_EQ(changed[i].id, expected[i]);
      EXPECT_EQ((changed.begin() + static_cast<std::ptrdiff_t>(i))->id, expected[i]);
    }
    EXPECT_EQ(changed.end() - changed.begin(), static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(model(base), ids) << "the old list is untouched";

    std::set<const void*> old;
    // base outlives the comparison, so a new chunk cannot reuse one of these addresses and pass
    // for an old one.
    for (std::size_t k = 0; k < base.chunkCount(); ++k)
      old.insert(base.chunkIdentity(k));
    std::size_t fresh = 0;
    for (std::size_t k = 0; k < changed.chunkCount(); ++k) {
      EXPECT_FALSE(changed.chunk(k).empty());
      fresh += old.count(changed.chunkIdentity(k)) == 0;
    }
    EXPECT_LE(fresh, c.newChunksAtMost);
  }

  // Searching the chunked list as a sorted range, and walking it backwards.
  const auto found = std::lower_bound(base.begin(), base.end(), 500,
                                      [](const Item& i, int n) { return number(i.id) < n; });
  // The numbers in base ascend, as lower_bound requires. The assertion ends the test here because
  // end must not be dereferenced.
  ASSERT_NE(found, base.end());
  EXPECT_EQ(found->id, "i500");
  auto last = base.end();
  --last;
  EXPECT_EQ(last->id, "i999");
  // These are two separate empty lists, and their iterators still have to compare equal.
  EXPECT_TRUE(Coll().begin() == Coll().end());
}

} // namespace
} // namespace tavelo
