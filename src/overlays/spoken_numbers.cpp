/*
 * Walks a transcript word by word and replaces each run of number words with digits.
 * digitsForSpokenNumbers offers every position to numberFrom, which either consumes a run and
 * moves the index past it or leaves the index alone, in which case the word is copied unchanged.
 * Numbers are built in groups: small words and "hundred" fill the current group, and a scale word
 * multiplies it into the total.
 */
#include "spoken_numbers.h"

#include "core/json.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavelo {

namespace {

struct Word {
  std::string_view text;
  std::int64_t value;
};
constexpr Word kSmall[] = {
    {"zero", 0},      {"oh", 0},       {"one", 1},      {"two", 2},        {"three", 3},
    {"four", 4},      {"five", 5},     {"six", 6},      {"seven", 7},      {"eight", 8},
    {"nine", 9},      {"ten", 10},     {"eleven", 11},  {"twelve", 12},    {"thirteen", 13},
    {"fourteen", 14}, {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18},
    {"nineteen", 19}, {"twenty", 20},  {"thirty", 30},  {"forty", 40},     {"fifty", 50},
    {"sixty", 60},    {"seventy", 70}, {"eighty", 80},  {"ninety", 90},
};
constexpr Word kScales[] = {
    {"thousand", 1000}, {"lakh", 100000}, {"lakhs", 100000}, {"million", 1000000}};

// An optional keeps "zero", whose value is 0, apart from a word that is not in the table.
std::optional<std::int64_t> lookup(std::string_view w, const auto& table) {
  for (const Word& entry : table)
    if (entry.text == w)
      return entry.value;
  return std::nullopt;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The views point into `s`, so the text must outlive them. Runs of spaces yield no empty words.
std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ')
      ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ')
      ++i;
    if (i > start)
      out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Reads a number starting at word `at`; on success returns its text and moves `at` past it.
std::optional<std::string> numberFrom(const std::vector<std::string_view>& words, std::size_t& at) {
  std::int64_t total = 0;   // finished groups (thousands, lakhs, …)
  std::int64_t current = 0; // the group being read
  bool any = false;
  bool lastWasUnit = false; // "two three" is two numbers, not 23
  bool lastWasTen = false;  // "seventy two" is 72
  std::size_t i = at;
  // One past the last word accepted as part of the number; `i` may run ahead of it over an "and".
  std::size_t end = at;
  while (i < words.size()) {
    const std::string w = lowerAscii(words[i]);
    // Leaves `end` where it was. In "two and three" the "three" is then refused, so the "and" is
    // handed back and the output is "2 and 3".
    if (w == "and" && any && i + 1 < words.size() &&
        lookup(lowerAscii(words[i + 1]), kSmall).has_value()) {
      ++i;
      continue;
    }
    if (const auto small = lookup(w, kSmall)) {
      const bool isTen = *small >= 20;
      // A small word may follow a ten if it is below ten, or a group ending in two zeros: "two
      // hundred fifty" goes 2, 200, 250.
      if (any && (lastWasUnit || (lastWasTen && (isTen || *small >= 10)) ||
                  (current % 100 != 0 && !lastWasTen)))
        break;
      if (w == "oh" && !any)
        break; // "oh" is a number only inside one
      current += *small;
      any = true;
      lastWasTen = isTen;
      lastWasUnit = !isTen;
      end = ++i;
      continue;
    }
    if (w == "hundred" && any && current % 100 != 0 && current < 100) {
      current *= 100;
      lastWasUnit = lastWasTen = false;
      end = ++i;
      continue;
    }
    // Closes the group: "one lakh twenty thousand" adds 100000, then 20 × 1000, giving 120000. A
    // scale word with no group before it ends the number.
    if (const auto scale = lookup(w, kScales); scale && any && current > 0) {
      total += current * *scale;
      current = 0;
      lastWasUnit = lastWasTen = false;
      end = ++i;
      continue;
    }
    break;
  }
  if (!any)
    return std::nullopt;
  std::string out = json::numberText(static_cast<double>(total + current));
  // "point" and single digits: the decimals.
  if (end + 1 < words.size() && lowerAscii(words[end]) == "point") {
    std::string decimals;
    std::size_t j = end + 1;
    while (j < words.size()) {
      const auto d = lookup(lowerAscii(words[j]), kSmall);
      if (!d || *d > 9)
        break;
      decimals += static_cast<char>('0' + *d);
      ++j;
    }
    // Without a digit after it, "point" stays an ordinary word.
    if (!decimals.empty()) {
      out += "." + decimals;
      end = j;
    }
  }
  at = end;
  return out;
}

} // namespace

std::string digitsForSpokenNumbers(std::string_view transcript) {
  const std::vector<std::string_view> words = splitWords(transcript);
  std::string out;
  // Progress is certain, as numberFrom moves `i` by at least one word whenever it succeeds.
  for (std::size_t i = 0; i < words.size();) {
    if (!out.empty())
      out += ' ';
    if (std::optional<std::string> number = numberFrom(words, i)) {
      out += *number;
      continue;
    }
    out += words[i];
    ++i;
  }
  return out;
}

} // namespace tavelo
