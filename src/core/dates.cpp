/*
 * Converts between millisecond instants, ISO text and calendar days, in UTC and in the process
 * time zone. Text is checked and split into a CivilDate, daysFromCivil turns that into a day
 * number, and the day number is scaled to an instant; the way back floors an instant to a day
 * number and hands it to civilFromDays. Local results add an offset measured through localtime_r,
 * so they change with the process time zone while the UTC ones do not. Text that fails to parse is
 * reported through nullopt, false or an empty string, except in displayDate, which echoes it.
 */
#include "core/dates.h"

#include <ctime>
#include <limits>

namespace tavelo::dates {

namespace {

// The range of a JS Date; beyond it the browser has no time value at all.
constexpr Millis kMaxTimeValue = 8'640'000'000'000'000;
constexpr std::int64_t kDaySeconds = 86'400;

// C++ division truncates toward zero, so a negative inexact quotient needs one step down. With b =
// 86,400,000, a = -1 gives -1, not 0, which puts the last millisecond before 1970 on the previous
// day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) {
    --q;
  }
  return q;
}

// The mirror of floorDiv: only a positive inexact quotient is raised, since truncation has already
// rounded a negative one up. Against a day of milliseconds, 1 gives 1 and -1 gives 0.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if (a % b != 0 && ((a < 0) == (b < 0))) {
    ++q;
  }
  return q;
}

// b − a, saturated, so a wild "now" cannot overflow.
Millis spanFrom(Millis a, Millis b) {
  constexpr Millis kMax = std::numeric_limits<Millis>::max();
  constexpr Millis kMin = std::numeric_limits<Millis>::min();
  // Tests for overflow before subtracting, because signed overflow is undefined. As a is negative
  // here, kMax + a itself stays in range.
  if (a < 0 && b > kMax + a) {
    return kMax;
  }
  if (a > 0 && b < kMin + a) {
    return kMin;
  }
  return b - a;
}

bool isLeapYear(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Month must already be 1 to 12, as it indexes the table. Callers test the month earlier in the
// same || chain, so short-circuiting keeps a bad one out.
int daysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) {
    return 29;
  }
  return kDays[month - 1];
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads exactly `width` digits at `pos`; -1 when any is not a digit.
int readDigits(std::string_view s, std::size_t pos, std::size_t width) {
  // Running past the end also yields -1, so callers may read a field without checking the length
  // first. No sign is accepted, so -1 can't be mistaken for a value.
  if (pos + width > s.size()) {
    return -1;
  }
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (!isDigit(s[i])) {
      return -1;
    }
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

// The width is a minimum and leaves out the sign: 5 at width 2 gives "05", -5 at width 4 gives
// "-0005", and a longer number is written whole.
void appendPadded(std::string& out, std::int64_t value, int width) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  char digits[24];
  int n = 0;
  // Digits come out lowest first and are copied back in reverse. The do-while makes zero produce
  // one digit.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < width; ++i) {
    out += '0';
  }
  while (n > 0) {
    out += digits[--n];
  }
}

// UTC offset in seconds of the process time zone at instant `t` (seconds).
std::int64_t utcOffsetAt(std::int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  if (localtime_r(&tt, &tm) == nullptr) {
    return 0;
  }
  // Derived from the broken-down fields rather than tm_gmtoff to stay within POSIX.
  const std::int64_t localAsUtc =
      daysFromCivil({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}) * kDaySeconds +
      tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  // Reading the local fields as if they were UTC leaves exactly the offset. At t = 0 in a zone
  // 5:30 ahead, the fields say 05:30, so the result is 19,800; zones behind UTC give a negative
  // number.
  return localAsUtc - t;
}

// The instant of a local wall-clock time, as ECMAScript resolves it: an ambiguous time takes the
// earlier instant, a skipped time is read with the offset in force before the gap (so it moves
// forward). glibc's mktime picks the later instant for ambiguous times, hence this by hand.
Millis localWallClockToUtc(const CivilDate& date, int secondsOfDay) {
  const std::int64_t wall = daysFromCivil(date) * kDaySeconds + secondsOfDay;
  // Real offsets stay well within a day, so the offsets a day either side bracket any transition.
  const std::int64_t before = utcOffsetAt(wall - kDaySeconds);
  const std::int64_t after = utcOffsetAt(wall + kDaySeconds);
  const std::int64_t withBefore = wall - before;
  const std::int64_t withAfter = wall - after;
  // A candidate is real only if the zone has the assumed offset at that very instant. Take clocks
  // going from UTC-5 to UTC-4 at 02:00: 02:30 gives candidates 07:30Z and 06:30Z, and neither
  // fits, so withBefore stands and reads as 03:30 local. When clocks go back, 01:30 fits both
  // 05:30Z and 06:30Z, and the earlier wins.
  const bool beforeFits = utcOffsetAt(withBefore) == before;
  const bool afterFits = utcOffsetAt(withAfter) == after;
  std::int64_t seconds = withBefore;
  if (beforeFits && afterFits) {
    seconds = withBefore < withAfter ? withBefore : withAfter;
  } else if (afterFits) {
    seconds = withAfter;
  }
  return seconds * 1000;
}

// isTimeOfDay has vetted both fields, so readDigits can't return -1 into the sum. "01:30" gives
// 5400.
std::optional<int> secondsOfTimeOfDay(std::string_view hhmm) {
  if (!isTimeOfDay(hhmm)) {
    return std::nullopt;
  }
  return readDigits(hhmm, 0, 2) * 3600 + readDigits(hhmm, 3, 2) * 60;
}

CivilDate utcCivil(Millis t) {
  return civilFromDays(floorDiv(t, kDayMs));
}

} // namespace

std::string isoTimestamp(Millis t) {
  if (t > kMaxTimeValue || t < -kMaxTimeValue) {
    return {}; // JS throws "Invalid time value" here
  }
  // Flooring keeps msOfDay between 0 and 86,399,999 even before 1970: t = -1 gives day -1 and
  // 23:59:59.999.
  const std::int64_t days = floorDiv(t, kDayMs);
  const std::int64_t msOfDay = t - days * kDayMs;
  const CivilDate d = civilFromDays(days);
  std::string out;
  // 27 characters is the longest form, with a signed six-digit year.
  out.reserve(27);
  if (d.year >= 0 && d.year <= 9999) {
    appendPadded(out, d.year, 4);
  } else {
    // JS's expanded years: sign and six digits.
    out += d.year < 0 ? '-' : '+';
    // The sign is already written, so the magnitude is passed; a negative value would get a second
    // minus.
    appendPadded(out, d.year < 0 ? -static_cast<std::int64_t>(d.year) : d.year, 6);
  }
  out += '-';
  appendPadded(out, d.month, 2);
  out += '-';
  appendPadded(out, d.day, 2);
  out += 'T';
  appendPadded(out, msOfDay / 3'600'000, 2);
  out += ':';
  appendPadded(out, msOfDay / 60'000 % 60, 2);
  out += ':';
  appendPadded(out, msOfDay / 1000 % 60, 2);
  out += '.';
  appendPadded(out, msOfDay % 1000, 3);
  out += 'Z';
  return out;
}

// Walks the text with pos, accepting either a bare date or a date, time and zone. Seconds are
// optional, and a fraction needs seconds before it and exactly three digits.
std::optional<Millis> parseIsoTimestamp(std::string_view text) {
  std::int64_t year = 0;
  std::size_t pos = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    const int digits = readDigits(text, 1, 6);
    if (digits < 0 || (text[0] == '-' && digits == 0)) {
      return std::nullopt; // "-000000" is not a year in JS either
    }
    year = text[0] == '-' ? -digits : digits;
    pos = 7;
  } else {
    year = readDigits(text, 0, 4);
    if (year < 0) {
      return std::nullopt;
    }
    pos = 4;
  }
  // The length test comes first so that both separator lookups stay inside the text.
  if (text.size() < pos + 6 || text[pos] != '-' || text[pos + 3] != '-') {
    return std::nullopt;
  }
  const int month = readDigits(text, pos + 1, 2);
  const int day = readDigits(text, pos + 4, 2);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
    return std::nullopt;
  }
  pos += 6;
  const std::int64_t days = daysFromCivil({static_cast<int>(year), month, day});

  Millis msOfDay = 0;
  std::int64_t offsetMinutes = 0;
  // A bare date skips this block and keeps zero time and offset, meaning UTC midnight.
  if (pos != text.size()) {
    if (text[pos] != 'T' || text.size() < pos + 6 || text[pos + 3] != ':') {
      return std::nullopt;
    }
    const int hour = readDigits(text, pos + 1, 2);
    const int minute = readDigits(text, pos + 4, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
      return std::nullopt;
    }
    pos += 6;
    int second = 0;
    int millis = 0;
    if (pos < text.size() && text[pos] == ':') {
      second = readDigits(text, pos + 1, 2);
      if (second < 0 || second > 59) {
        return std::nullopt;
      }
      pos += 3;
      if (pos < text.size() && text[pos] == '.') {
        millis = readDigits(text, pos + 1, 3);
        if (millis < 0) {
          return std::nullopt;
        }
        pos += 4;
      }
    }
    msOfDay = ((hour * 60 + minute) * 60 + second) * 1000LL + millis;

    // A date-time needs an explicit zone; without one JS would read it as local time.
    if (pos == text.size()) {
      return std::nullopt;
    }
    if (text[pos] == 'Z') {
      pos += 1;
    } else if (text[pos] == '+' || text[pos] == '-') {
      if (text.size() < pos + 6 || text[pos + 3] != ':') {
        return std::nullopt;
      }
      const int offHour = readDigits(text, pos + 1, 2);
      const int offMinute = readDigits(text, pos + 4, 2);
      if (offHour < 0 || offHour > 23 || offMinute < 0 || offMinute > 59) {
        return std::nullopt;
      }
      offsetMinutes = (text[pos] == '-' ? -1 : 1) * (offHour * 60 + offMinute);
      pos += 6;
    } else {
      return std::nullopt;
    }
    // Anything left after the zone rejects the whole text.
    if (pos != text.size()) {
      return std::nullopt;
    }
  }

  // The offset is subtracted because local time equals UTC plus offset: midnight at +05:30 is
  // 18:30Z on the day before.
  const Millis t = days * kDayMs + msOfDay - offsetMinutes * 60'000;
  // Six-digit years can pass the field checks yet exceed the limit. Year 999999 is about 3.2e16
  // ms, which still fits Millis, so the sum is valid to compare.
  if (t > kMaxTimeValue || t < -kMaxTimeValue) {
    return std::nullopt;
  }
  return t;
}

std::string utcDateKey(Millis t) {
  return formatDateKey(utcCivil(t));
}

std::string monthKey(Millis t) {
  return formatDateKey(utcCivil(t)).substr(0, 7);
}

std::string localDateKey(Millis t) {
  return formatDateKey(localDate(t));
}

CivilDate localDate(Millis t) {
  // Flooring puts -1 ms in second -1; truncation would move it to second 0, and so possibly to the
  // next day.
  const std::time_t seconds = static_cast<std::time_t>(floorDiv(t, 1000));
  std::tm tm{};
  if (localtime_r(&seconds, &tm) == nullptr) {
    return utcCivil(t);
  }
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::optional<CivilDate> parseDateKey(std::string_view key) {
  if (key.size() != 10 || key[4] != '-' || key[7] != '-') {
    return std::nullopt;
  }
  const int year = readDigits(key, 0, 4);
  const int month = readDigits(key, 5, 2);
  const int day = readDigits(key, 8, 2);
  // A field that isn't numeric arrives as -1 and fails these same range tests.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
    return std::nullopt;
  }
  return CivilDate{year, month, day};
}

std::string displayDate(std::string_view dateKey) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar",  "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"};
  const auto d = parseDateKey(dateKey);
  if (!d)
    return std::string(dateKey);
  return std::to_string(d->day) + " " + kMonths[d->month - 1] + " " + std::to_string(d->year);
}

std::string formatDateKey(const CivilDate& d) {
  std::string out;
  out.reserve(10);
  appendPadded(out, d.year, 4);
  out += '-';
  appendPadded(out, d.month, 2);
  out += '-';
  appendPadded(out, d.day, 2);
  return out;
}

bool isTimeOfDay(std::string_view hhmm) {
  if (hhmm.size() != 5 || hhmm[2] != ':') {
    return false;
  }
  const int hour = readDigits(hhmm, 0, 2);
  const int minute = readDigits(hhmm, 3, 2);
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

std::optional<Millis> utcMidnight(std::string_view dateKey) {
  const auto d = parseDateKey(dateKey);
  if (!d) {
    return std::nullopt;
  }
  return daysFromCivil(*d) * kDayMs;
}

std::optional<Millis> localMidnight(std::string_view dateKey) {
  const auto d = parseDateKey(dateKey);
  if (!d) {
    return std::nullopt;
  }
  return localWallClockToUtc(*d, 0);
}

std::optional<Millis> localDateTime(std::string_view dateKey, std::string_view hhmm) {
  const auto d = parseDateKey(dateKey);
  const auto seconds = secondsOfTimeOfDay(hhmm);
  if (!d || !seconds) {
    return std::nullopt;
  }
  return localWallClockToUtc(*d, *seconds);
}

// Steps back on the local calendar rather than subtracting 24-hour blocks, so the clock time
// survives a day of 23 or 25 hours. A negative count moves forward.
Millis localDaysBefore(Millis t, int days) {
  const std::int64_t seconds = floorDiv(t, 1000);
  // The wall-clock conversion works in whole seconds, so the milliseconds are set aside and added
  // back at the end. Flooring keeps them at 0 to 999.
  const Millis millis = t - seconds * 1000;
  const std::int64_t wall = seconds + utcOffsetAt(seconds);
  const std::int64_t day = floorDiv(wall, kDaySeconds);
  const int secondsOfDay = static_cast<int>(wall - day * kDaySeconds);
  return localWallClockToUtc(civilFromDays(day - days), secondsOfDay) + millis;
}

std::int64_t floorDays(Millis span) {
  return floorDiv(span, kDayMs);
}

std::int64_t ceilDays(Millis span) {
  return ceilDiv(span, kDayMs);
}

// Floor turns negative as soon as midnight has passed. For "2024-01-10", noon UTC the day before
// gives 0, and 01:00 UTC on the day itself gives -1.
std::optional<std::int64_t> daysUntilUtcMidnightFloor(std::string_view dateKey, Millis now) {
  const auto at = utcMidnight(dateKey);
  if (!at) {
    return std::nullopt;
  }
  return floorDays(spanFrom(now, *at));
}

// For the same two moments the ceiling gives 1 and 0, so the count stays at 0 throughout the UTC
// day itself.
std::optional<std::int64_t> daysUntilUtcMidnightCeil(std::string_view dateKey, Millis now) {
  const auto at = utcMidnight(dateKey);
  if (!at) {
    return std::nullopt;
  }
  return ceilDays(spanFrom(now, *at));
}

std::optional<std::int64_t> daysUntilLocalMidnightFloor(std::string_view dateKey, Millis now) {
  const auto at = localMidnight(dateKey);
  if (!at) {
    return std::nullopt;
  }
  return floorDays(spanFrom(now, *at));
}

// Gives 0 at the exact local time and -1 one millisecond later. Days here are 24-hour spans, not
// calendar days.
std::optional<std::int64_t> daysUntilLocalDateTimeFloor(std::string_view dateKey,
                                                        std::string_view hhmm, Millis now) {
  const auto at = localDateTime(dateKey, hhmm);
  if (!at) {
    return std::nullopt;
  }
  return floorDays(spanFrom(now, *at));
}

std::string addDays(std::string_view dateKey, int days) {
  const auto d = parseDateKey(dateKey);
  if (!d) {
    return {};
  }
  // Going through the day number takes care of month ends and leap years: "2024-02-28" plus 1 is
  // "2024-02-29".
  const CivilDate result = civilFromDays(daysFromCivil(*d) + days);
  if (result.year < 0 || result.year > 9999) {
    return {}; // not expressible as a date key
  }
  return formatDateKey(result);
}

std::optional<std::int64_t> daysBetween(std::string_view a, std::string_view b) {
  const auto da = parseDateKey(a);
  const auto db = parseDateKey(b);
  if (!da || !db) {
    return std::nullopt;
  }
  return daysFromCivil(*db) - daysFromCivil(*da);
}

// The remainder keeps the sign of a negative day number, hence the second +7 and % 7. Day -5 gives
// -1, then 6, a Saturday.
std::optional<int> weekday(std::string_view dateKey) {
  const auto d = parseDateKey(dateKey);
  if (!d) {
    return std::nullopt;
  }
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((daysFromCivil(*d) + 4) % 7 + 7) % 7);
}

// Howard Hinnant's days_from_civil / civil_from_days, on eras of 400 years.
std::int64_t daysFromCivil(const CivilDate& d) {
  const std::int64_t month = d.month;
  // Years are counted from March, so a leap day falls at the very end and doesn't shift the months
  // before it.
  const std::int64_t y = static_cast<std::int64_t>(d.year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + d.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146,097 days, and 719,468 moves day zero from 0000-03-01 to 1970-01-01. That date
  // has era 4, yoe 369 and doy 306, so doe is 135,080 and the sum is 0.
  return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
  // Keeps the arithmetic below defined for any input; real dates are nowhere near.
  constexpr std::int64_t kLimit = std::int64_t{1} << 50;
  const std::int64_t z = (days > kLimit ? kLimit : days < -kLimit ? -kLimit : days) + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. On the last day of an era, doe 146,096 becomes
  // 145,999 and gives year 399; without the final term it would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next civil year.
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, day};
}

} // namespace tavelo::dates
