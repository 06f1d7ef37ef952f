#pragma once

#include "core/dates.h"

#include <optional>
#include <string>
#include <vector>

namespace tavelo {

class Clock;
class LocalStore;

struct CrashEntry {
  std::string kind; // "render", "sync" or "promise"
  std::string message;
  std::optional<std::string> stack;
  std::optional<std::string> componentStack;
  std::string at;
};

inline constexpr const char* kCrashLogKey = "tavelo.crashLog.v1";
inline constexpr std::size_t kCrashLogLimit = 50;
inline constexpr const char* kCrashReportMediaType = "text/plain";
// Recorded for an uncaught failure that carries no message of its own.
inline constexpr const char* kUnnamedFailureMessage =
    "Uncaught failure without a message (caught by the global error hook)";

// The crash log never throws into its callers: unreadable text reads as an empty log and a failed
// write is dropped.
std::vector<CrashEntry> readCrashLog(LocalStore& store);
void recordCrash(LocalStore& store, const Clock& clock, CrashEntry entry);
void clearCrashLog(LocalStore& store);

// The stored form: a compact JSON list, fields in their fixed order, absent ones left out.
std::string crashLogText(const std::vector<CrashEntry>& entries);

// The report the settings page exports, oldest entry first, ending with a line feed.
std::string crashReportText(const std::vector<CrashEntry>& entries, const Clock& clock) noexcept;
// "tavelo-crashlog-{date}.txt" with today's (UTC) date key.
std::string crashReportFileName(dates::Millis now);
// What the error screen's "Copy diagnostic" puts on the clipboard (the entry's kind and time are
// not part of it; the time is the current one).
std::string diagnosticText(const CrashEntry& failure, const Clock& clock) noexcept;

} // namespace tavelo
