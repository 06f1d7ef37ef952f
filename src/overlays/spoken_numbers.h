#pragma once

#include <string>
#include <string_view>

namespace tavelo {

// A transcript with its spoken numbers written as digits, so that quick capture reads it as typed
// text: "two hundred fifty on lunch" → "250 on lunch", "weight seventy two point five" →
// "weight 72.5", "slept seven hours" → "slept 7 hours". Understands zero to nineteen, the tens,
// "hundred", "thousand", "lakh", "million", "and" inside a number ("two hundred and five") and
// "point" followed by digits; every other word is kept as it is.
std::string digitsForSpokenNumbers(std::string_view transcript);

} // namespace tavelo
