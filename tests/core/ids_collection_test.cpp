#include "core/codec.h"
#include "core/collection.h"
#include "core/ids.h"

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
  const std::regex shape("^[0-9a-z]{1,14}mmkesq80$");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = ids.next(now);
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

struct Item {
  std::string id;
  std::string name;
  double weight = 7;
  bool active = true;
  std::optional<std::string> note;
  json::Object extra;
};

Item item(const char* id, const char* name) {
  Item i;
  i.id = id;
  i.name = name;
  return i;
}

} // namespace

namespace codec {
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

  const Collection<Item> nothing = base.updatedById("nope", [](Item& i) { i.name = "x"; });
  EXPECT_FALSE(nothing.sameAs(base)) << "an action that matched nothing is still a change";
  EXPECT_EQ(&nothing[0], &base[0]);
}

TEST(Collection, CachedTextIsTheRecordsOwnAndNewRecordsGetTheirs) {
  const Collection<Item> base{item("a", "A")};
  const std::string before = base.nodes()[0]->jsonText();
  const Collection<Item> updated = base.updatedById("a", [](Item& i) { i.name = "changed"; });
  EXPECT_EQ(base.nodes()[0]->jsonText(), before);
  EXPECT_EQ(updated.nodes()[0]->jsonText(), updated.nodes()[0]->freshJsonText());
  EXPECT_NE(updated.nodes()[0]->jsonText().find("changed"), std::string::npos);
}

} // namespace
} // namespace tavelo
