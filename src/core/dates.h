#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every day and time rule of the application in one place. Two kinds of day are in use:
// the UTC day ("date key", what an ISO timestamp says before its "T") and the local calendar day
// ("local date key"). Local time follows the process time zone (TZ).
namespace tavelo::dates {

using Millis = std::int64_t; // milliseconds since 1970-01-01T00:00:00Z
inline constexpr Millis kDayMs = 86'400'000;

struct CivilDate {
  int year = 1970;
  int month = 1; // 1..12
  int day = 1;   // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// "YYYY-MM-DDTHH:MM:SS.sssZ" in UTC, as JS toISOString (years beyond 0000-9999 as "±YYYYYY");
// "" outside the range of a JS Date (±8.64e15 ms), where JS would throw.
std::string isoTimestamp(Millis t);
// Reads the timestamps this application writes (and plain date keys as UTC midnight), as JS
// Date.parse.
std::optional<Millis> parseIsoTimestamp(std::string_view text);

// Today's date key: the UTC date part of the instant.
std::string utcDateKey(Millis t);
// Month key "YYYY-MM" of the instant in UTC.
std::string monthKey(Millis t);
// The local calendar day of the instant.
std::string localDateKey(Millis t);
CivilDate localDate(Millis t);

// "YYYY-MM-DD" with a real calendar day; nullopt otherwise.
std::optional<CivilDate> parseDateKey(std::string_view key);
std::string formatDateKey(const CivilDate& d);
// A date key as lists show it: day number, abbreviated month and year, "5 Sept 2024" (the Indian
// English form). A key that is not a date comes back unchanged.
std::string displayDate(std::string_view dateKey);
// "HH:MM", 00:00 to 23:59.
bool isTimeOfDay(std::string_view hhmm);

// Instants of a date key: its UTC midnight, its local midnight, and "{date}T{time}:00" read as
// local time (a time skipped by a daylight-saving change moves forward, as a browser does).
std::optional<Millis> utcMidnight(std::string_view dateKey);
std::optional<Millis> localMidnight(std::string_view dateKey);
std::optional<Millis> localDateTime(std::string_view dateKey, std::string_view hhmm);

// The instant `days` local calendar days before `t` at the same local time of day (a time that a
// daylight-saving change skips or repeats on that day resolves as localDateTime does).
Millis localDaysBefore(Millis t, int days);

// Whole days in a span, rounded down / up.
std::int64_t floorDays(Millis span);
std::int64_t ceilDays(Millis span);

// "Days until" as the features count it; nullopt when the date key is not a valid date.
std::optional<std::int64_t> daysUntilUtcMidnightFloor(std::string_view dateKey, Millis now);
std::optional<std::int64_t> daysUntilUtcMidnightCeil(std::string_view dateKey, Millis now);
std::optional<std::int64_t> daysUntilLocalMidnightFloor(std::string_view dateKey, Millis now);
std::optional<std::int64_t> daysUntilLocalDateTimeFloor(std::string_view dateKey,
                                                        std::string_view hhmm, Millis now);

// Calendar arithmetic on date keys (no time zone involved).
// "" when the key is invalid or the result falls outside years 0000-9999.
std::string addDays(std::string_view dateKey, int days);
// Calendar days from a to b (b − a); nullopt when either is invalid.
std::optional<std::int64_t> daysBetween(std::string_view a, std::string_view b);
// 0 = Sunday … 6 = Saturday.
std::optional<int> weekday(std::string_view dateKey);

// Days since 1970-01-01 of a civil date and back (proleptic Gregorian).
std::int64_t daysFromCivil(const CivilDate& d);
CivilDate civilFromDays(std::int64_t days);

} // namespace tavelo::dates
