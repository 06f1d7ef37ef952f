#pragma once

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

// The crash log never throws into its callers: unreadable text reads as an empty log and a failed
// write is dropped.
std::vector<CrashEntry> readCrashLog(LocalStore& store);
void recordCrash(LocalStore& store, const Clock& clock, CrashEntry entry);
void clearCrashLog(LocalStore& store);

std::string crashLogText(const std::vector<CrashEntry>& entries);

} // namespace tavelo
