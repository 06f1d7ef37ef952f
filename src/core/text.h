#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::text {

// Without leading and trailing ASCII white space, as the forms store names and notes.
inline std::string trimmed(std::string_view s) {
  constexpr std::string_view space = " \t\n\r\f\v";
  const auto first = s.find_first_not_of(space);
  if (first == std::string_view::npos)
    return {};
  const auto last = s.find_last_not_of(space);
  return std::string(s.substr(first, last - first + 1));
}

// The whole number a text starts with, as a form reads "12 days" or " 5.9" (12, 5): leading white
// space, an optional sign, then digits; nullopt when no digit follows. Far too large values are
// held at the int range.
inline std::optional<std::int64_t> leadingInteger(std::string_view s) {
  std::size_t i = s.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string_view::npos)
    return std::nullopt;
  bool negative = false;
  if (s[i] == '-' || s[i] == '+')
    negative = s[i++] == '-';
  std::int64_t value = 0;
  const std::size_t first = i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (s[i] - '0'), std::int64_t{1} << 31);
  if (i == first)
    return std::nullopt;
  return negative ? -value : value;
}

// A typed number as the forms read it: a decimal number (white space around it allowed), else 0.
// from_chars, not strtod: the process locale must not change what a decimal point is.
inline double numberOrZero(std::string_view s) {
  const std::string t = trimmed(s);
  double v = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || error != std::errc() || !std::isfinite(v))
    return 0;
  return v;
}

// The key with its first letter upper-cased, as lists show stored keys ("overview" → "Overview").
inline std::string capitalised(std::string_view key) {
  std::string out(key);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// `text` with &, <, >, " and ' escaped and line breaks kept as <br>: a typed text put into an
// HTML document shows as itself and never as markup.
inline std::string htmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    case '\n':
      out += "<br>";
      break;
    case '\r':
      break;
    default:
      out += c;
    }
  }
  return out;
}

} // namespace tavelo::text
