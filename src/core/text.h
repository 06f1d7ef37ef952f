#pragma once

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

} // namespace tavelo::text
