/*
 * Checks case-insensitive substring search, over texts grouped by owner and on a single text, with
 * each needle passed through lowered first.
 */
#include "core/text_case.h"

#include <gtest/gtest.h>
#include <vector>

namespace tavelo::text {
namespace {

// Texts of owners 0..3, two each, some empty; found owners come once each, in order, capped.
TEST(LoweredTexts, FindsEachOwnerOnceInOrderWithinTheCap) {
  LoweredTexts texts;
  texts.add(0, "Tea");
  texts.add(0, "TEA time");
  texts.add(1, "");
  texts.add(1, "coffee");
  // Owner 2 has only empty texts, so just the empty needle finds it: with cap 3 that gives 0, 1,
  // 2.
  texts.add(2, "");
  texts.add(2, "");
  texts.add(3, "Green TEA");
  texts.add(3, "Ёлка");
  const struct {
    const char* needle;
    std::size_t cap;
    std::vector<std::size_t> owners;
  } cases[] = {
      {"tea", 5, {0, 3}},     {"tea", 1, {0}}, {"eeg", 5, {}}, // "coffee"+"green" is no text
      {"ea time", 5, {0}},    {"ёл", 5, {3}},  {"", 3, {0, 1, 2}},
      {"coffeegreen", 5, {}}, {"a", 0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(texts.find(lowered(c.needle), c.cap), c.owners) << c.needle << " cap " << c.cap;
}

TEST(ContainsLowered, AsciiAndOtherNeedlesFoldAlike) {
  EXPECT_TRUE(containsLowered("Grocery RUN", lowered("run")));
  EXPECT_TRUE(containsLowered("ÉTUDE", lowered("étu")));
  // Folding changes case but keeps accents, so a plain E does not match é.
  EXPECT_FALSE(containsLowered("ETUDE", lowered("étu")));
  // A needle longer than the text cannot match, even though "ab" begins it.
  EXPECT_FALSE(containsLowered("ab", lowered("abc")));
}

} // namespace
} // namespace tavelo::text
