#include "text_case.h"

#include <algorithm>

namespace tavelo::text {

namespace {

// The lower case of one code point, for the scripts records are usually written in (Latin, Greek,
// Cyrillic); other code points stay as they are.
char32_t lowerCase(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F)
    return c + 0x50;
  if (c == 0x178)
    return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178 &&
      c != 0x17F) {
    // Pairs upper/lower: even/odd before U+0138, odd/even from U+0139 to U+0148 and U+0179 on.
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || c >= 0x179;
    if ((c % 2 == 1) == oddUpper)
      return c + 1;
  }
  return c;
}

// Code points as UTF-8, the stand-ins for lone bytes (U+DC80…U+DCFF) included, so that one
// encoded text contains another exactly when the code points do.
void encode(std::string& out, std::u32string_view points) {
  for (const char32_t c : points) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

} // namespace

std::u32string lowered(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back(0xDC00 + b); // a lone byte, as a code point no text holds
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = ok && (n >> 6) == 2;
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xDC00 + b);
      ++i;
      continue;
    }
    out.push_back(lowerCase(c));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string firstCharacters(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < s.size() && n < count; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
      ++i;
  }
  return std::string(s.substr(0, i));
}

bool containsLowered(std::string_view haystack, std::u32string_view needle) {
  if (needle.empty())
    return true;
  const bool ascii = std::all_of(needle.begin(), needle.end(), [](char32_t c) { return c < 0x80; });
  if (!ascii) {
    const std::u32string h = lowered(haystack);
    return std::u32string_view(h).find(needle) != std::u32string_view::npos;
  }
  // Lowering never turns a code point outside ASCII into one inside it, so ASCII letters folded
  // byte by byte find exactly what the lowered text would.
  if (needle.size() > haystack.size())
    return false;
  const auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char32_t>(c - 'A' + 'a')
                                : static_cast<char32_t>(static_cast<unsigned char>(c));
  };
  const std::size_t last = haystack.size() - needle.size();
  for (std::size_t i = 0; i <= last; ++i) {
    std::size_t k = 0;
    while (k < needle.size() && fold(haystack[i + k]) == needle[k])
      ++k;
    if (k == needle.size())
      return true;
  }
  return false;
}

void LoweredTexts::add(std::size_t owner, std::string_view text) {
  starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
  owners_.push_back(static_cast<std::uint32_t>(owner));
  encode(buffer_, lowered(text));
}

std::vector<std::size_t> LoweredTexts::find(std::u32string_view needle, std::size_t cap) const {
  std::vector<std::size_t> found;
  const auto take = [&](std::size_t owner) {
    if (found.empty() || found.back() != owner)
      found.push_back(owner);
    return found.size() == cap;
  };
  if (cap == 0)
    return found;
  if (needle.empty()) { // every text holds it
    for (const std::uint32_t owner : owners_)
      if (take(owner))
        break;
    return found;
  }
  std::string encoded;
  encode(encoded, needle);
  const std::string_view all(buffer_);
  const auto endOf = [&](std::size_t text) {
    return text + 1 < starts_.size() ? std::size_t{starts_[text + 1]} : buffer_.size();
  };
  for (std::size_t from = 0;;) {
    const std::size_t at = all.find(encoded, from);
    if (at == std::string_view::npos)
      break;
    // The text the match starts in (the last of those starting there: the others are empty).
    const auto text = static_cast<std::size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint32_t>(at)) -
        starts_.begin() - 1);
    if (at + encoded.size() > endOf(text)) {
      from = at + 1; // runs on into the next text: no match
      continue;
    }
    if (take(owners_[text]))
      break;
    from = endOf(text);
  }
  return found;
}

} // namespace tavelo::text
