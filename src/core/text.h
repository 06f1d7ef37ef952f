#pragma once

#include <algorithm>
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

} // namespace tavelo::text
