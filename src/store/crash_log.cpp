#include "crash_log.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/json.h"
#include "local_store.h"

namespace tavelo {

std::vector<CrashEntry> readCrashLog(LocalStore& store) {
  std::vector<CrashEntry> entries;
  try {
    std::optional<std::string> text = store.readText(kCrashLogKey);
    if (!text)
      return entries;
    const json::Value list = json::parse(*text);
    for (const json::Value& item : list.asArray()) {
      CrashEntry e;
      auto text = [&](const char* key) -> std::optional<std::string> {
        const json::Value* v = item.find(key);
        if (!v || v->isNull())
          return std::nullopt;
        return v->isString() ? v->asString() : json::stringify(*v);
      };
      e.kind = text("kind").value_or("");
      e.message = text("message").value_or("");
      e.stack = text("stack");
      e.componentStack = text("componentStack");
      e.at = text("at").value_or("");
      entries.push_back(std::move(e));
    }
  } catch (...) {
    entries.clear();
  }
  return entries;
}

std::string crashLogText(const std::vector<CrashEntry>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CrashEntry& e = entries[i];
    if (i)
      out.push_back(',');
    out += "{\"kind\":";
    json::writeString(e.kind, out);
    out += ",\"message\":";
    json::writeString(e.message, out);
    if (e.stack) {
      out += ",\"stack\":";
      json::writeString(*e.stack, out);
    }
    if (e.componentStack) {
      out += ",\"componentStack\":";
      json::writeString(*e.componentStack, out);
    }
    out += ",\"at\":";
    json::writeString(e.at, out);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

void recordCrash(LocalStore& store, const Clock& clock, CrashEntry entry) {
  try {
    std::vector<CrashEntry> entries = readCrashLog(store);
    entry.at = dates::isoTimestamp(clock.now());
    entries.push_back(std::move(entry));
    if (entries.size() > kCrashLogLimit)
      entries.erase(entries.begin(), entries.end() - kCrashLogLimit);
    store.writeText(kCrashLogKey, crashLogText(entries));
  } catch (...) {
    // A full local store loses the entry; the crash log must never fail its caller.
  }
}

void clearCrashLog(LocalStore& store) {
  try {
    store.removeText(kCrashLogKey);
  } catch (...) {
  }
}

} // namespace tavelo
