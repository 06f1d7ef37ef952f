/*
 * Checks how ids are written in base 36, how records are read from and written to JSON, and how a
 * list behaves when each change returns a new list. A small record type, Item, gets a field list
 * for the codec and then serves as the element of the collection tests. Sharing is checked by
 * comparing addresses, because a copy with equal contents would pass a comparison of values. The
 * chunked test makes the same change on a Collection and on a plain vector, then counts the chunks
 * and groups that the original list does not have.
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
  // The first digit is the whole part of f times 36: 0.5 gives 18, written "i", and 0.25 gives 9.
  // Zero yields no digits at all, not "0".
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
  // The fixed ending is `now` in base 36, the same pair as in the table above, so only the 1 to 14
  // characters before it can vary.
  const std::regex shape("^[0-9a-z]{1,14}mmkesq80$");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = ids.next(now);
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  // All 2000 ids share one time, so the part before it alone has to keep them apart.
  EXPECT_EQ(seen.size(), 2000u);
}

// The defaults 7 and true are deliberately not zero values: a member that the codec reset to zero
// can then be told from one it never touched.
struct Item {
  std::string id;
  std::string name;
  double weight = 7;
  bool active = true;
  std::optional<std::string> note;
  json::SparseObject extra;
};

Item item(const std::string& id, const std::string& name) {
  Item i;
  i.id = id;
  i.name = name;
  return i;
}

} // namespace

namespace codec {
// The order of this list is the order of the keys in the written text. `extra` is not listed, as
// it holds the members that match no field. The specialization has to stand in the codec's own
// namespace, so the unnamed namespace is closed before it and opened again after it.
template <> struct Fields<Item> {
  static constexpr auto list =
      std::tuple{field("id", &Item::id), field("name", &Item::name), field("weight", &Item::weight),
                 field("active", &Item::active), field("note", &Item::note)};
};
} // namespace codec

namespace {

TEST(Codec, ReadsMissingAndMistypedMembersAsZeroAndKeepsUnknownOnes) {
  // Here name and active are missing, weight has the wrong type and note is null. The two unknown
  // members come back after the listed fields, in their order of arrival, even though extraFirst
  // stood before id in the input.
  const Item item = codec::fromJson<Item>(
      json::parse(R"({"extraFirst":1,"id":"a","weight":"heavy","note":null,"more":{"x":[1]}})"));
  EXPECT_EQ(item.id, "a");
  EXPECT_EQ(item.name, "");
  EXPECT_EQ(item.weight, 0) << "not the default of 7";
  EXPECT_FALSE(item.active);
  EXPECT_EQ(item.note, std::nullopt);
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
  EXPECT_EQ(&removed[0], &base[1]);
  EXPECT_EQ(base.findById("c"), &base[2]);
  EXPECT_EQ(base.findById("nope"), nullptr);

  // sameAs tells whether two lists are the same list, not whether their contents match: this
  // result still shares its record with base.
  const Collection<Item> nothing = base.updatedById("nope", [](Item& i) { i.name = "x"; });
  EXPECT_FALSE(nothing.sameAs(base)) << "an action that matched nothing is still a change";
  EXPECT_EQ(&nothing[0], &base[0]);
}

TEST(Collection, CachedTextIsTheRecordsOwnAndNewRecordsGetTheirs) {
  const Collection<Item> base{item("a", "A")};
  // The text is requested before the update, so a new record that wrongly took over the old one's
  // cached text would fail the comparison with freshJsonText below.
  const std::string before = base.nodes()[0]->jsonText();
  const Collection<Item> updated = base.updatedById("a", [](Item& i) { i.name = "changed"; });
  EXPECT_EQ(base.nodes()[0]->jsonText(), before);
  EXPECT_EQ(updated.nodes()[0]->jsonText(), updated.nodes()[0]->freshJsonText());
  EXPECT_NE(updated.nodes()[0]->jsonText().find("changed"), std::string::npos);
}

// Expects one letter and then digits, as in "i500". An id such as "new" would make stoi throw, so
// the predicates using this run only on the unchanged base and its ids.
int number(const std::string& id) {
  return std::stoi(id.substr(1));
}
bool inThirdChunk(const std::string& id) {
  return number(id) >= 128 && number(id) < 192;
}

// Every change on a chunked list, checked against a plain vector: the records and their order, the
// iterators (sequential and random access), and that the change copied at most the chunks and the
// group at the place it touched, so that its cost does not grow with the list. On a list of one
// group and on one of five.
TEST(Collection, ChunkedChangesKeepOrderAndShareEveryOtherChunk) {
  using Coll = Collection<Item>;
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
  auto identities = [](const Coll& c, bool groups) {
    std::set<const void*> all;
    for (std::size_t k = 0; k < (groups ? c.groupCount() : c.chunkCount()); ++k)
      all.insert(groups ? c.groupIdentity(k) : c.chunkIdentity(k));
    return all;
  };

  // Chunks are built with 64 records: 1000 is 15 × 64 + 40, hence 16 chunks, and 20000 is 312 × 64
  // + 32, hence 313.
  struct Base {
    int records;
    std::size_t chunks, groups;
  } bases[] = {{1000, 16, 1}, {20000, 313, 5}}; // the last chunk of each holds 40 and 32
  for (const Base& b : bases) {
    SCOPED_TRACE(b.records);
    const int n = b.records;
    const Coll base(many(0, n));
    ASSERT_EQ(base.chunkCount(), b.chunks);
    ASSERT_EQ(base.groupCount(), b.groups);
    const std::vector<std::string> ids = model(base);
    const std::string last = "i" + std::to_string(n - 1);

    // The last two members are upper bounds, since a change may match nothing on the smaller list.
    struct Case {
      const char* what;
      std::function<Coll(const Coll&)> change;
      std::function<void(std::vector<std::string>&)> expected;
      std::size_t newChunksAtMost, newGroupsAtMost;
    } cases[] = {
        {"prepend", [](const Coll& c) { return c.prepended(item("new", "")); },
         [](auto& v) { v.insert(v.begin(), "new"); }, 1, 1},
        {"append into the last chunk's room",
         [](const Coll& c) { return c.appended(item("new", "")); },
         [](auto& v) { v.push_back("new"); }, 1, 1},
        {"update the 500th",
         [](const Coll& c) { return c.updatedById("i500", [](Item& i) { i.name = "y"; }); },
         [](auto&) {}, 1, 1},
        {"remove a whole chunk",
         [](const Coll& c) {
           // Records 128 to 191 are exactly the third run of 64, so the chunk is dropped without
           // building another, and only its group is replaced.
           return c.removedIf([](const Item& i) { return inThirdChunk(i.id); });
         },
         [](auto& v) { std::erase_if(v, inThirdChunk); }, 0, 1},
        {"remove the last", [&](const Coll& c) { return c.removedById(last); },
         [](auto& v) { v.pop_back(); }, 1, 1},
        {"remove across the first two groups",
         [](const Coll& c) {
           // Record 4000 lies in chunk 62 (3968 to 4031) and 4199 in chunk 65 (4160 to 4223).
           // Those two are cut and rebuilt, while 63 and 64 vanish whole. The smaller list has no
           // such records.
           return c.removedIf(
               [](const Item& i) { return number(i.id) >= 4000 && number(i.id) < 4200; });
         },
         [](auto& v) {
           std::erase_if(
               v, [](const std::string& id) { return number(id) >= 4000 && number(id) < 4200; });
         },
         2, 2},
        {"prepend 100 nodes", [&](const Coll& c) { return c.prependedNodes(many(50000, 100)); },
         [](auto& v) {
           // Counts down because each insert goes to the front, which leaves 50000 first, the
           // order in which the nodes were passed.
           for (int i = 50099; i >= 50000; --i)
             v.insert(v.begin(), "i" + std::to_string(i));
         },
         2, 1},
        {"append 30 nodes", [&](const Coll& c) { return c.appendedNodes(many(60000, 30)); },
         [](auto& v) {
           for (int i = 60000; i < 60030; ++i)
             v.push_back("i" + std::to_string(i));
         },
         1, 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const Coll changed = c.change(base);
      std::vector<std::string> expected = ids;
      c.expected(expected);
      ASSERT_EQ(model(changed), expected);
      ASSERT_EQ(changed.size(), expected.size());
      // 37 shares no factor with 64, so the probes fall at varying offsets within the chunks.
      for (std::size_t i = 0; i < expected.size(); i += 37) {
        EXPECT_EQ(changed[i].id, expected[i]);
        EXPECT_EQ((changed.begin() + static_cast<std::ptrdiff_t>(i))->id, expected[i]);
      }
      EXPECT_EQ(changed.end() - changed.begin(), static_cast<std::ptrdiff_t>(expected.size()));
      EXPECT_EQ(model(base), ids) << "the old list is untouched";

      for (const bool groups : {false, true}) {
        const std::set<const void*> old = identities(base, groups);
        // base stays alive during the comparison, so a new chunk cannot reuse an old one's address
        // and be counted as shared.
        std::size_t fresh = 0;
        for (const void* identity : identities(changed, groups))
          fresh += old.count(identity) == 0;
        EXPECT_LE(fresh, groups ? c.newGroupsAtMost : c.newChunksAtMost) << groups;
      }
      // groupEnd gives the index just past a group's last chunk, so the ends must rise strictly
      // and finish at the chunk count.
      std::size_t chunk = 0;
      for (std::size_t g = 0; g < changed.groupCount(); ++g) {
        EXPECT_GT(changed.groupEnd(g), chunk) << "no group is empty";
        chunk = changed.groupEnd(g);
      }
      EXPECT_EQ(chunk, changed.chunkCount());
      for (std::size_t k = 0; k < changed.chunkCount(); ++k)
        EXPECT_FALSE(changed.chunk(k).empty());
    }

    // Searching the chunked list as a sorted range, and walking it backwards.
    const auto found = std::lower_bound(base.begin(), base.end(), 500,
                                        [](const Item& i, int k) { return number(i.id) < k; });
    ASSERT_NE(found, base.end());
    EXPECT_EQ(found->id, "i500");
    auto end = base.end();
    --end;
    EXPECT_EQ(end->id, last);
    // Only the larger list holds this id; the condition also keeps base[19999] from being
    // evaluated on the smaller one.
    EXPECT_EQ(base.findById("i19999"), n > 19999 ? &base[19999] : nullptr);
  }
  EXPECT_TRUE(Coll().begin() == Coll().end());
}

// A list grown one record at a time, at either end, fills its chunks and groups instead of making
// a group for each new chunk: the list of groups stays short.
TEST(Collection, GrowingOneRecordAtATimeFillsItsGroups) {
  using Coll = Collection<Item>;
  for (const bool front : {true, false}) {
    SCOPED_TRACE(front ? "prepend" : "append");
    Coll c;
    for (int i = 0; i < 20000; ++i) {
      Item next = item("i" + std::to_string(i), "");
      c = front ? c.prepended(std::move(next)) : c.appended(std::move(next));
    }
    ASSERT_EQ(c.size(), 20000u);
    EXPECT_EQ(c[0].id, front ? "i19999" : "i0");
    EXPECT_EQ(c[19999].id, front ? "i0" : "i19999");
    // At least 32 records per chunk on average, so at most 625 chunks. For 625 the next bound
    // allows 625 / 32 + 1 = 20 groups.
    EXPECT_LE(c.chunkCount(), 20000u / 32);
    EXPECT_LE(c.groupCount(), c.chunkCount() / 32 + 1);
  }
}

} // namespace
} // namespace tavelo
