#include "receipt_text.h"

#include "core/dates.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tavelo {

namespace {

// The text as code points, so that "at most five characters" counts characters, not bytes.
// A byte that does not start a well-formed sequence stands for itself (as Latin-1 would read it):
// overlong forms, surrogates and code points beyond U+10FFFF are not characters, and writing one
// back would give text that is not UTF-8.
std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : b & 0x1Fu;
    bool valid = extra > 0 && b <= 0xF4 && i + extra < s.size();
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      valid = (next & 0xC0u) == 0x80u;
      c = (c << 6) | (next & 0x3Fu);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    valid = valid && c >= kLeast[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    out += valid ? c : char32_t(b);
    i += valid ? extra + 1 : 1;
  }
  return out;
}

void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

// White space as a browser's regular expressions know it.
bool isSpace(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

char32_t lower(char32_t c) {
  return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// Length of `word` at `at` (letters in any case; a blank in `word` takes any run of white space,
// or none); 0 when it does not match.
std::size_t matchWord(const std::u32string& text, std::size_t at, std::u32string_view word) {
  std::size_t i = at;
  for (char32_t w : word) {
    if (w == U' ') {
      while (i < text.size() && isSpace(text[i]))
        ++i;
      continue;
    }
    if (i >= text.size() || lower(text[i]) != w)
      return 0;
    ++i;
  }
  return i - at;
}

// A number at `at`: digits and commas, an optional point and at most two more digits. Returns its
// length (0 when there is none) and its value when it reads.
std::size_t matchNumber(const std::u32string& text, std::size_t at, std::optional<double>& value) {
  std::size_t i = at;
  std::string plain;
  while (i < text.size() && (isDigit(text[i]) || text[i] == U',')) {
    if (text[i] != U',')
      plain += static_cast<char>(text[i]);
    ++i;
  }
  if (i == at)
    return 0;
  if (i < text.size() && text[i] == U'.') {
    ++i;
    plain += '.';
    for (int k = 0; k < 2 && i < text.size() && isDigit(text[i]); ++k, ++i)
      plain += static_cast<char>(text[i]);
  }
  value.reset();
  double v = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (error == std::errc() && end != plain.data() && std::isfinite(v))
    value = v;
  return i - at;
}

// The number that follows a keyword ending at `at`: after at most five non-digit characters, the
// latest place where digits or commas begin (as a greedy pattern would settle).
std::size_t numberAfterKeyword(const std::u32string& text, std::size_t at,
                               std::optional<double>& value) {
  std::size_t run = 0;
  while (run < 5 && at + run < text.size() && !isDigit(text[at + run]))
    ++run;
  for (std::size_t skip = run + 1; skip-- > 0;) {
    const std::size_t start = at + skip;
    if (start < text.size() && (isDigit(text[start]) || text[start] == U',')) {
      const std::size_t length = matchNumber(text, start, value);
      return skip + length;
    }
  }
  return 0;
}

std::optional<double> amountAfterKeywords(const std::u32string& text) {
  static constexpr std::u32string_view kWords[] = {U"total", U"amount", U"grand total", U"to pay"};
  std::optional<double> best;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t matched = 0;
    for (std::u32string_view word : kWords) {
      const std::size_t length = matchWord(text, i, word);
      if (!length)
        continue;
      std::optional<double> value;
      if (const std::size_t tail = numberAfterKeyword(text, i + length, value)) {
        matched = length + tail;
        if (value && *value > 0 && (!best || *value > *best))
          best = value;
        break;
      }
    }
    i += matched ? matched : 1;
  }
  return best;
}

std::optional<double> amountAfterSymbol(const std::u32string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c != U'₹' && c != U'$' && c != U'€' && c != U'£')
      continue;
    std::size_t j = i + 1;
    while (j < text.size() && isSpace(text[j]))
      ++j;
    std::optional<double> value;
    if (matchNumber(text, j, value))
      return value && *value > 0 ? value : std::nullopt;
  }
  return std::nullopt;
}

std::size_t digitsAt(const std::u32string& text, std::size_t at, std::size_t most) {
  std::size_t n = 0;
  while (n < most && at + n < text.size() && isDigit(text[at + n]))
    ++n;
  return n;
}

int numberOf(const std::u32string& text, std::size_t at, std::size_t length) {
  int v = 0;
  for (std::size_t k = 0; k < length; ++k)
    v = v * 10 + static_cast<int>(text[at + k] - U'0');
  return v;
}

bool isSeparator(char32_t c) {
  return c == U'/' || c == U'-' || c == U'.';
}

// "DD/MM/YY(YY)" with "/", "-" or "." between the parts, not inside a longer run of digits (so
// "2024-03-07" is not read as the 24th of March 2007).
std::optional<std::string> dayMonthYear(const std::u32string& text) {
  for (std::size_t i = 0; i + 7 < text.size() + 1; ++i) {
    if (i > 0 && isDigit(text[i - 1]))
      continue;
    if (digitsAt(text, i, 3) != 2 || i + 2 >= text.size() || !isSeparator(text[i + 2]))
      continue;
    if (digitsAt(text, i + 3, 3) != 2 || i + 5 >= text.size() || !isSeparator(text[i + 5]))
      continue;
    const std::size_t yearDigits = digitsAt(text, i + 6, 5);
    if (yearDigits < 2 || yearDigits > 4)
      continue;
    const int day = numberOf(text, i, 2);
    const int month = numberOf(text, i + 3, 2);
    const int year = numberOf(text, i + 6, yearDigits) + (yearDigits == 2 ? 2000 : 0);
    const dates::CivilDate d{year, month, day};
    // A group that names no real day (a bill number, say) is passed over.
    if (dates::parseDateKey(dates::formatDateKey(d)))
      return dates::formatDateKey(d);
  }
  return std::nullopt;
}

std::optional<std::string> isoDate(const std::u32string& text) {
  for (std::size_t i = 0; i + 10 <= text.size(); ++i) {
    if (digitsAt(text, i, 4) != 4 || text[i + 4] != U'-' || digitsAt(text, i + 5, 2) != 2 ||
        text[i + 7] != U'-' || digitsAt(text, i + 8, 2) != 2)
      continue;
    std::string key;
    for (std::size_t k = 0; k < 10; ++k)
      key += static_cast<char>(text[i + k]);
    if (dates::parseDateKey(key))
      return key;
  }
  return std::nullopt;
}

std::optional<std::string> firstLongLine(const std::u32string& text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos)
      end = text.size();
    std::size_t a = start, b = end;
    while (a < b && isSpace(text[a]))
      ++a;
    while (b > a && isSpace(text[b - 1]))
      --b;
    if (b - a >= 3) {
      std::string line;
      for (std::size_t k = a; k < b; ++k)
        encode(text[k], line);
      return line;
    }
    start = end + 1;
  }
  return std::nullopt;
}

} // namespace

ReceiptFields parseReceiptText(std::string_view utf8) {
  const std::u32string text = decode(utf8);
  ReceiptFields out;
  out.amount = amountAfterKeywords(text);
  if (!out.amount)
    out.amount = amountAfterSymbol(text);
  out.date = dayMonthYear(text);
  if (!out.date)
    out.date = isoDate(text);
  out.merchant = firstLongLine(text);
  return out;
}

} // namespace tavelo
