/*
 * Turns the state into a backup document, plain or sealed in an envelope, and restores one into
 * the store. Export builds compact JSON through the persisted-field table and then reformats it.
 * Import parses the text, reads it into a separate Restored value and, only when the whole file
 * has been accepted, applies it in one store change. restoreBackupFile opens an envelope first;
 * exportPlainBackup and restorePlainBackup add the platform's dialogs and return a line to show. A
 * wrong file comes back as an error result, while a failed write leaves importBackup as
 * StoreWriteError.
 */
#include "backup.h"

#include "app_store.h"
#include "core/clock.h"
#include "core/json.h"
#include "envelope.h"
#include "host/platform.h"
#include "state_fields.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <vector>

namespace tavelo {

namespace {

// The collections of the backup, in the file's order; tags and templates follow them.
constexpr std::array<std::string_view, 11> kRecordLists = {
    "reminders", "medications",   "medicationLogs", "transactions", "budgets",  "habits",
    "notes",     "subscriptions", "goals",          "bodyLogs",     "sleepLogs"};

// The objects that follow the lists, restored only when present.
constexpr std::array<std::string_view, 2> kLaterObjects = {"pomodoroConfig", "emergencyInfo"};

// Every other persisted collection, in the document's order, after tags and templates. Files made
// before these were added lack them; a restore then leaves them as they are.
const std::vector<std::string_view>& laterLists() {
  // Built on the first call and kept. It is derived from the field table, so a list added there
  // joins the backup without a change here.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const PersistedField& f : persistedFields()) {
      // These are written and read by their own steps; leaving them in would put the same member
      // in the file twice.
      const bool early =
          f.name == "people" || f.name == "tags" || f.name == "templates" ||
          std::find(kRecordLists.begin(), kRecordLists.end(), f.name) != kRecordLists.end();
      if (f.kind == PersistedField::Kind::List && !early)
        out.push_back(f.name);
    }
    return out;
  }();
  return names;
}

constexpr int kPlainExportLineMs = 3000;
constexpr int kResultLineMs = 4000;

const PersistedField& persisted(std::string_view name) {
  const PersistedField* f = findPersistedField(name);
  // An unknown name here is a mistake in the code's own tables, not in the user's file, hence
  // logic_error.
  if (!f)
    throw std::logic_error("not a persisted field: " + std::string(name));
  return *f;
}

void writeMemberName(std::string_view name, std::string& out) {
  // The comma comes first, so this can only follow an earlier member; exportBackup writes version
  // by hand before the first call.
  out += ',';
  json::writeString(name, out);
  out += ':';
}

// Records as the store holds them: each node's own text, so nothing is re-encoded.
void writeList(const AppState& state, std::string_view name, std::string& out) {
  const PersistedField& f = persisted(name);
  writeMemberName(name, out);
  out += '[';
  writeListRecords(f, state, out);
  out += ']';
}

// A backup's `version` is accepted unless it is missing or a false value (false, 0, "", null).
bool usableVersion(const json::Value* v) {
  if (!v)
    return false;
  switch (v->type()) {
  case json::Value::Type::Null:
    return false;
  case json::Value::Type::Bool:
    return v->asBool();
  case json::Value::Type::Number:
    return v->asNumber() != 0;
  case json::Value::Type::String:
    return !v->asString().empty();
  // Arrays and objects pass, even empty ones. The value is not compared with kBackupVersion, so
  // any non-zero number is accepted.
  default:
    return true;
  }
}

// Gives a mutable pointer so that readList can move records out of the document. Of repeated names
// the first is taken.
json::Value* findMember(json::Object& object, std::string_view key) {
  for (auto& [name, value] : object)
    if (name == key)
      return &value;
  return nullptr;
}

enum class ListShape { Absent, Records, Wrong };

// A list member must hold objects only; null counts as absent.
ListShape listShape(const json::Value* v) {
  if (!v || v->isNull())
    return ListShape::Absent;
  if (!v->isArray())
    return ListShape::Wrong;
  for (const json::Value& record : v->asArray())
    if (!record.isObject())
      return ListShape::Wrong;
  return ListShape::Records;
}

// The fields a backup restores, read into a state of their own; the file's lists are moved out of
// the document.
struct Restored {
  // Starts as a default state, so whatever the file lacks has its default value here.
  AppState values;
  std::vector<std::string_view> present; // the members restored only when the file has them
  bool has(std::string_view name) const {
    return std::find(present.begin(), present.end(), name) != present.end();
  }
};

void readList(json::Value& list, std::string_view name, AppState& into) {
  std::vector<json::Element> elements;
  elements.reserve(list.asArray().size());
  // After this loop the JSON list holds moved-from records and must not be read again.
  for (json::Value& record : list.array())
    elements.emplace_back().value = std::move(record);
  persisted(name).readList(into, elements);
}

std::optional<Restored> readBackup(json::Value& document) {
  if (!document.isObject() || !usableVersion(document.find("version")))
    return std::nullopt;
  json::Object& members = document.object();
  Restored r;

  // A null profile counts as absent; any other value that is not an object rejects the whole file.
  if (json::Value* profile = findMember(members, "profile"); profile && !profile->isNull()) {
    if (!profile->isObject())
      return std::nullopt;
    persisted("profile").readPlain(r.values, *profile);
  }

  json::Value* people = findMember(members, "people");
  switch (listShape(people)) {
  case ListShape::Wrong:
    return std::nullopt;
  case ListShape::Records:
    // An empty list keeps the default list with the self person.
    if (!people->asArray().empty())
      readList(*people, "people", r.values);
    break;
  case ListShape::Absent:
    break;
  }

  // The eleven lists, then those that older files lack (set only when present).
  std::vector<std::pair<std::string_view, bool>> lists;
  for (std::string_view name : kRecordLists)
    lists.emplace_back(name, false);
  lists.emplace_back("tags", true);
  lists.emplace_back("templates", true);
  for (std::string_view name : laterLists())
    lists.emplace_back(name, true);
  // An empty list still counts as present: an empty tags list clears the store's tags on import,
  // while a missing one leaves them.
  for (auto [name, onlyWhenPresent] : lists) {
    json::Value* list = findMember(members, name);
    switch (listShape(list)) {
    case ListShape::Wrong:
      // Nothing has reached the store yet, so giving up midway leaves it as it was.
      return std::nullopt;
    case ListShape::Records:
      readList(*list, name, r.values);
      if (onlyWhenPresent)
        r.present.push_back(name);
      break;
    case ListShape::Absent:
      break;
    }
  }
  for (std::string_view name : kLaterObjects) {
    const json::Value* object = findMember(members, name);
    if (!object || object->isNull())
      continue;
    if (!object->isObject())
      return std::nullopt;
    persisted(name).readPlain(r.values, *object);
    r.present.push_back(name);
  }
  return r;
}

ConfirmationLine resultLine(std::string text) {
  return ConfirmationLine{std::move(text), kResultLineMs};
}

} // namespace

// The file carries the profile, the lists and two single objects. Settings, theme, PIN, feature
// layout and engagement are not in it, so a restore leaves those alone.
std::string exportBackup(const AppState& state, const Clock& clock) {
  std::string compact = "{\"version\":" + std::to_string(kBackupVersion);
  writeMemberName("exportedAt", compact);
  json::writeString(dates::isoTimestamp(clock.now()), compact);
  writeMemberName("profile", compact);
  persisted("profile").writePlain(state, compact);
  writeList(state, "people", compact);
  for (std::string_view name : kRecordLists)
    writeList(state, name, compact);
  writeList(state, "tags", compact);
  writeList(state, "templates", compact);
  for (std::string_view name : laterLists())
    writeList(state, name, compact);
  for (std::string_view name : kLaterObjects) {
    writeMemberName(name, compact);
    persisted(name).writePlain(state, compact);
  }
  compact += '}';
  // The compact text is joined from stored record texts, so it is parsed once more to lay it all
  // out evenly with an indent of 2.
  return json::stringifyPretty(json::parse(compact), 2);
}

ImportResult importBackup(AppStore& store, std::string_view text) {
  json::Value document;
  try {
    document = json::parse(text);
  } catch (const json::ParseError& e) {
    return ImportResult{false, e.what()};
  }
  std::optional<Restored> restored = readBackup(document);
  if (!restored)
    return ImportResult{false, std::string(kInvalidBackupFile)};

  // Kept for the undo below. It is cheap, as a copied state shares its data.
  const AppState before = store.state();
  try {
    store.change([&](const AppState& current) {
      AppState next = current;
      const AppState& from = restored->values;
      // Profile, people and the eleven lists are taken whether or not the file had them. A file
      // with only a version therefore resets the profile, leaves just the self person and empties
      // those lists, but keeps tags, templates and the later ones.
      next.profile = from.profile;
      persisted("people").copyList(next, from);
      for (std::string_view name : kRecordLists)
        persisted(name).copyList(next, from);
      for (std::string_view name : restored->present) {
        if (name == "pomodoroConfig")
          next.pomodoroConfig = from.pomodoroConfig;
        else if (name == "emergencyInfo")
          next.emergencyInfo = from.emergencyInfo;
        else
          persisted(name).copyList(next, from);
      }
      return next;
    });
  } catch (const StoreWriteError&) {
    // Left in memory, the restore would be written over the user's data by their next change.
    store.replace(before);
    // The replace above notifies the listeners but does not write, so it does not run into the
    // failing disk again; the caller still learns that the restore did not take.
    throw;
  }
  return ImportResult{true, {}};
}

std::string backupFileStamp(dates::Millis now) {
  // The first 19 characters reach to the seconds, so a time of 09:30:15.123Z ends up as 09-30-15.
  // Colons have to go because Windows refuses them in file names.
  std::string stamp = dates::isoTimestamp(now);
  for (char& c : stamp)
    if (c == ':' || c == '.')
      c = '-';
  return stamp.substr(0, 19);
}

std::string dialogBackupFileName(dates::Millis now, bool encrypted) {
  return "tavelo-backup-" + backupFileStamp(now) + (encrypted ? ".enc.json" : ".json");
}

std::string plainExportFileName(dates::Millis now) {
  return "tavelo-backup-" + dates::utcDateKey(now) + ".json";
}

BackupFileResult makeBackupFile(std::string plainDocument, dates::Millis now, bool encrypt,
                                std::string_view passphrase) {
  const std::string mediaType(kBackupMediaType);
  if (!encrypt)
    return BackupFileResult{
        true,
        BackupFile{dialogBackupFileName(now, false), mediaType, std::move(plainDocument)},
        {}};
  envelope::Result sealed = envelope::seal(plainDocument, passphrase);
  // No file comes back on failure, and an empty error text is replaced by the general one so that
  // there is something to show.
  if (!sealed.ok)
    return BackupFileResult{
        false, {}, sealed.error.empty() ? std::string(envelope::kExportFailed) : sealed.error};
  return BackupFileResult{
      true, BackupFile{dialogBackupFileName(now, true), mediaType, std::move(sealed.text)}, {}};
}

// Text that is not an envelope passes unchanged and the passphrase is ignored, so one path serves
// both kinds of file.
PlainDocumentResult plainDocumentOf(std::string_view fileText, std::string_view passphrase) {
  if (!envelope::isEnvelope(fileText))
    return PlainDocumentResult{true, std::string(fileText), {}};
  envelope::Result opened = envelope::open(fileText, passphrase);
  return PlainDocumentResult{opened.ok, std::move(opened.text), std::move(opened.error)};
}

ImportResult restoreBackupFile(AppStore& store, std::string_view fileText,
                               std::string_view passphrase) {
  PlainDocumentResult plain = plainDocumentOf(fileText, passphrase);
  ImportResult result =
      plain.ok ? importBackup(store, plain.text) : ImportResult{false, std::move(plain.error)};
  // A failure may arrive without a message; the general one fills the gap. A StoreWriteError is
  // not turned into a result here and goes on to the caller.
  if (!result.ok && result.error.empty())
    result.error = envelope::kImportFailed;
  return result;
}

std::optional<ConfirmationLine> exportPlainBackup(const AppState& state, const Clock& clock,
                                                  Platform& platform) {
  const SaveResult saved = platform.saveTextFile(
      plainExportFileName(clock.now()), std::string(kBackupMediaType), exportBackup(state, clock));
  switch (saved.outcome) {
  case SaveResult::Outcome::Saved:
    return ConfirmationLine{std::string(kPlainBackupDownloaded), kPlainExportLineMs};
  case SaveResult::Outcome::Failed:
    return resultLine("Error: " + saved.error);
  // Cancelling is the user's own choice, so no line is shown for it.
  case SaveResult::Outcome::Cancelled:
    break;
  }
  return std::nullopt;
}

std::optional<ConfirmationLine> restorePlainBackup(AppStore& store, Platform& platform) {
  std::optional<std::string> text;
  try {
    if (std::optional<OpenedFile> file = platform.openTextFile(".json"))
      text = std::move(file->text);
  } catch (const std::exception& e) {
    return resultLine(std::string("Error: ") + e.what());
  }
  // The question is asked only once a file has been read, and a no ends here without touching the
  // store.
  if (!text || !platform.askYesNo(std::string(kReplaceAllDataQuestion)))
    return std::nullopt;
  ImportResult result;
  try {
    result = importBackup(store, *text);
  } catch (const StoreWriteError& e) {
    // The restore did not reach the disk and was undone; say so rather than claim success.
    result = ImportResult{false, e.what()};
  }
  return resultLine(result.ok ? std::string(kBackupRestoredSuccessfully)
                              : "Error: " + result.error);
}

} // namespace tavelo
