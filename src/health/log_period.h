#pragma once

#include "core/dates.h"

#include <string>
#include <string_view>

namespace tavelo {

// The first date key a log page's period holds: for "7d", "30d" and "90d" the UTC date of the
// same local time that many local days ago; for "all" (and anything else) "2000-01-01", so older
// entries are left out of the period even then.
std::string periodStartKey(std::string_view period, dates::Millis now);

// `value` rounded to `decimals` places, halves up. A hair of slack absorbs the binary error of
// sums of tenths (7.3 + 7.4 is not quite 14.7), so a true half always goes up.
double roundHalfUp(double value, int decimals);

} // namespace tavelo
