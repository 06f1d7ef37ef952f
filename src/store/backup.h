#pragma once

#include "core/dates.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

struct AppState;
class AppStore;
class Clock;
class Platform;

// The plain backup document holds the profile, the people, eleven collections and (since this
// version) the tags and templates. Backup files come from outside and may be damaged or hostile:
// whatever is wrong with one gives a message and leaves the store as it was.

inline constexpr int kBackupVersion = 3;
inline constexpr std::string_view kBackupMediaType = "application/json";

inline constexpr std::string_view kInvalidBackupFile = "Invalid backup file";
// The backup dialog's message line.
inline constexpr std::string_view kBackupFileDownloaded = "Backup file downloaded.";
inline constexpr std::string_view kPickAFileFirst = "Pick a file first.";
inline constexpr std::string_view kBackupRestoredReloading = "Backup restored. Reloading…";
// The settings card's confirmation line.
inline constexpr std::string_view kPlainBackupDownloaded = "Backup downloaded!";
inline constexpr std::string_view kReplaceAllDataQuestion =
    "This will replace ALL your current data. Continue?";
inline constexpr std::string_view kBackupRestoredSuccessfully = "✓ Backup restored successfully!";

// The plain backup document of the state, indented by two spaces. Never changes the store. It fills
// the records' cached texts, so it runs on the thread that changes the store.
std::string exportBackup(const AppState& state, const Clock& clock);

struct ImportResult {
  bool ok = false;
  std::string error; // when not ok
};

// Restores a plain backup document in one change of the store. A text that is not JSON gives the
// reader's error; a document without a usable `version` or with members of the wrong shape gives
// kInvalidBackupFile. In both cases nothing changes. A failed write of the accepted change
// travels out as StoreWriteError, as from every action, but unlike other actions the restored data
// does not stay in memory: the state is put back as it was.
ImportResult importBackup(AppStore& store, std::string_view text);

// "YYYY-MM-DDTHH-MM-SS" of the instant in UTC.
std::string backupFileStamp(dates::Millis now);
// "tavelo-backup-{stamp}.enc.json" or "tavelo-backup-{stamp}.json".
std::string dialogBackupFileName(dates::Millis now, bool encrypted);
// "tavelo-backup-{date}.json" with today's (UTC) date key.
std::string plainExportFileName(dates::Millis now);

// The steps of the backup dialog that involve key derivation. Both are pure and slow, so the
// dialog may run them away from the user interface thread.
struct BackupFile {
  std::string name;
  std::string mediaType;
  std::string text;
};
struct BackupFileResult {
  bool ok = false;
  BackupFile file;
  std::string error; // when not ok, ready to show
};
// The file to offer for saving: the plain document itself, or sealed in an envelope.
BackupFileResult makeBackupFile(std::string plainDocument, dates::Millis now, bool encrypt,
                                std::string_view passphrase);

struct PlainDocumentResult {
  bool ok = false;
  std::string text;
  std::string error; // when not ok, ready to show
};
// The plain document inside a chosen file: an envelope is opened with the passphrase, any other
// text is taken as it is.
PlainDocumentResult plainDocumentOf(std::string_view fileText, std::string_view passphrase);

// The dialog's whole restore on one thread: open the file, then import it. The error is the one
// to show ("Import failed" when there is nothing more specific).
ImportResult restoreBackupFile(AppStore& store, std::string_view fileText,
                               std::string_view passphrase);

// What the settings card shows on its confirmation line, and for how long.
struct ConfirmationLine {
  std::string text;
  int durationMs = 0;
};

// "⬇ Plain export (legacy)": offers the plain document for saving. Nothing to show when the user
// cancels the save.
std::optional<ConfirmationLine> exportPlainBackup(const AppState& state, const Clock& clock,
                                                  Platform& platform);
// "⬆ Restore .json": picks a file, asks before replacing everything, imports it. Nothing to show
// when the user cancels the chooser or the question.
std::optional<ConfirmationLine> restorePlainBackup(AppStore& store, Platform& platform);

} // namespace tavelo
