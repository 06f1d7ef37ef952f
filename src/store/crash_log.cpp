/*
 * Keeps crashes as one JSON list under a single key of the local store and turns entries into text
 * for people. Recording is a read, append, trim and write of the whole list, so new entries go to
 * the end and the oldest leave from the front. The stored form, the exported report and the
 * diagnostic are built separately, and only the stored form has to be readable again by the loader
 * here.
 */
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
        // A value of another type is kept as its JSON text rather than refused: a message stored
        // as 42 reads as "42".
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
    // All or nothing: a failure at a later item also discards the entries already read. The next
    // recorded crash then starts a new list that replaces the stored text.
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
    // Tests presence, not content: an empty stack is stored as "" and reads back as present,
    // though the reports show it as none.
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
    // Overwrites whatever time the caller put in the entry.
    entry.at = dates::isoTimestamp(clock.now());
    entries.push_back(std::move(entry));
    // With 51 entries and a limit of 50, end minus 50 is the second entry, so just the oldest
    // goes. The size check keeps that iterator from falling before the beginning.
    if (entries.size() > kCrashLogLimit)
      entries.erase(entries.begin(), entries.end() - kCrashLogLimit);
    store.writeText(kCrashLogKey, crashLogText(entries));
  } catch (...) {
    // A full local store loses the entry; the crash log must never fail its caller.
  }
}

namespace {

// An empty stack or chain of views counts as none, as it shows nothing.
const std::string* present(const std::optional<std::string>& text) {
  // The pointer leads into the caller's entry and is valid only while that entry lives unchanged.
  return text && !text->empty() ? &*text : nullptr;
}

} // namespace

std::string crashReportText(const std::vector<CrashEntry>& entries, const Clock& clock) noexcept {
  try {
    if (entries.empty())
      return "# Tavelo crash log\n\nNo crashes recorded.\n";
    std::string out = "# Tavelo crash log — exported " + dates::isoTimestamp(clock.now()) + "\n";
    out += "Entries: " + std::to_string(entries.size()) + " (most recent " +
           std::to_string(kCrashLogLimit) + " retained)\n\n";
    for (const CrashEntry& e : entries) {
      out += "## [" + e.kind + "] " + e.at + "\n";
      out += "Message: " + e.message + "\n";
      if (const std::string* stack = present(e.stack))
        out += "Stack:\n" + *stack + "\n";
      if (const std::string* views = present(e.componentStack))
        out += "Component stack:\n" + *views + "\n";
      out += "\n";
    }
    return out;
  } catch (...) {
    // An empty text means that building failed; an empty log gives a sentence instead.
    return {};
  }
}

std::string crashReportFileName(dates::Millis now) {
  return "tavelo-crashlog-" + dates::utcDateKey(now) + ".txt";
}

// Unlike the report, missing parts get a placeholder, so the three headings are always there.
std::string diagnosticText(const CrashEntry& failure, const Clock& clock) noexcept {
  try {
    const std::string* stack = present(failure.stack);
    const std::string* views = present(failure.componentStack);
    std::string out = "Tavelo crash report — " + dates::isoTimestamp(clock.now()) + "\n";
    out += "Message: " + (failure.message.empty() ? "(no message)" : failure.message) + "\n\n";
    out += "Stack:\n" + (stack ? *stack : "(no stack)") + "\n\n";
    out += "Component stack:\n" + (views ? *views : "(no component stack)");
    return out;
  } catch (...) {
    return {};
  }
}

// When removal fails, the caller is not told.
void clearCrashLog(LocalStore& store) {
  try {
    store.removeText(kCrashLogKey);
  } catch (...) {
  }
}

} // namespace tavelo
