/*
 * Exports the store to a backup file and restores one, on two tabs of a single dialog. Each
 * direction clears the old message, marks the dialog busy and gives copies of its input to
 * runInBackground(), whose callbacks return to the window's thread to show the outcome and emit
 * finished(). The store, the platform and the widgets are used only on the window's thread:
 * exportBackup() runs before the background step and importBackup() after it. The worker sees
 * plain strings and values, so it shares no state with the dialog.
 */
#include "backup_dialog.h"

#include "background.h"
#include "core/clock.h"
#include "host/platform.h"
#include "sound_cues.h"
#include "store/app_store.h"
#include "store/backup.h"
#include "store/envelope.h"
#include "theme.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelo {

using ui::qs;

namespace {} // namespace

BackupDialog::BackupDialog(AppStore& store, Platform& platform, QWidget* anywhere)
    : ui::Dialog(anywhere, "🔐 Encrypted Backup"), store_(store), platform_(platform) {
  tabs_ = new ui::Segmented({{"export", "Export"}, {"import", "Import / Restore"}},
                            ui::Segmented::Look::Tabs, this);
  body()->addWidget(tabs_);
  body()->addSpacing(14);

  // The order in which pages are added fixes their numbers: export is 0 and import is 1. The tab
  // handler and setBusy() both rely on them.
  pages_ = new QStackedWidget(this);
  // Export tab.
  auto* exportPage = new QWidget();
  auto* exportColumn = new QVBoxLayout(exportPage);
  exportColumn->setContentsMargins(0, 0, 0, 0);
  exportColumn->setSpacing(12);
  auto* encryptRow = new QHBoxLayout();
  encryptRow->setSpacing(10);
  encrypt_ = new ui::CheckBox("Encrypt with passphrase (AES-256-GCM)", exportPage);
  // The toggled signal is not connected yet, so this does not touch the passphrase field, which
  // starts out visible and so already agrees with a checked box.
  encrypt_->setChecked(true);
  encryptRow->addWidget(encrypt_);
  QLabel* encryptLabel = ui::label("Encrypt with passphrase (AES-256-GCM)", "text-sm text-2");
  encryptLabel->setBuddy(encrypt_);
  encryptRow->addWidget(encryptLabel, 1);
  exportColumn->addLayout(encryptRow);
  exportPassphrase_ = new QLineEdit(exportPage);
  exportPassphrase_->setEchoMode(QLineEdit::Password);
  exportPassphrase_->setPlaceholderText("Passphrase (min 6 chars, remember it!)");
  exportPassphrase_->setAccessibleName("Passphrase");
  exportColumn->addWidget(exportPassphrase_);
  exportButton_ = ui::button("Download backup file", "btn btn-primary", exportPage);
  exportColumn->addWidget(exportButton_);
  pages_->addWidget(exportPage);

  // Import tab.
  auto* importPage = new QWidget();
  auto* importColumn = new QVBoxLayout(importPage);
  importColumn->setContentsMargins(0, 0, 0, 0);
  importColumn->setSpacing(12);
  auto* fileRow = new QHBoxLayout();
  chooseButton_ = ui::button("Choose file…", "btn btn-outline btn-sm", importPage);
  chosen_ = ui::label("No file chosen", "text-sm text-3");
  fileRow->addWidget(chooseButton_);
  fileRow->addWidget(chosen_, 1);
  importColumn->addLayout(fileRow);
  importPassphrase_ = new QLineEdit(importPage);
  importPassphrase_->setEchoMode(QLineEdit::Password);
  importPassphrase_->setPlaceholderText("Passphrase (only if file is encrypted)");
  importPassphrase_->setAccessibleName("Passphrase");
  importColumn->addWidget(importPassphrase_);
  restoreButton_ = ui::button("Restore backup", "btn btn-primary", importPage);
  importColumn->addWidget(restoreButton_);
  importColumn->addWidget(ui::label("Restoring replaces all current data.", "text-xs text-3"));
  pages_->addWidget(importPage);
  body()->addWidget(pages_);

  message_ = ui::label("", "text-sm");
  message_->setWordWrap(true);
  message_->hide();
  body()->addSpacing(12);
  body()->addWidget(message_);

  connect(tabs_, &ui::Segmented::selected, this,
          [this](const QString& key) { pages_->setCurrentIndex(key == "export" ? 0 : 1); });
  // Unchecking only hides the field. Its text stays, and startExport() still passes it along, with
  // encrypt set to false.
  connect(encrypt_, &QAbstractButton::toggled, exportPassphrase_, &QWidget::setVisible);
  // One passphrase serves both tabs.
  connect(exportPassphrase_, &QLineEdit::textEdited, this, &BackupDialog::setPassphrase);
  connect(importPassphrase_, &QLineEdit::textEdited, this, &BackupDialog::setPassphrase);
  connect(exportButton_, &QPushButton::clicked, this, &BackupDialog::startExport);
  connect(restoreButton_, &QPushButton::clicked, this, &BackupDialog::startRestore);
  // The file's text is read when it is chosen and kept in fileText_. When no file comes back, the
  // earlier choice and its name stay. Errors are caught here because an exception must not escape
  // from a slot into Qt's event handling.
  connect(chooseButton_, &QPushButton::clicked, this, [this] {
    try {
      if (std::optional<OpenedFile> file = platform_.openTextFile(".json")) {
        fileText_ = std::move(file->text);
        chosen_->setText(QString::fromStdString(file->name));
      }
    } catch (const std::exception& e) {
      showMessage(QString::fromUtf8(e.what()), false);
    }
  });
}

// Copies the text typed in one field to the other. setText() does not emit textEdited, so the copy
// does not call back here. The field being typed in already has the text and is skipped, since
// setText() would move its cursor to the end: adding "x" at the front of "abc" would otherwise
// leave the cursor after "c".
void BackupDialog::setPassphrase(const QString& text) {
  for (QLineEdit* field : {exportPassphrase_, importPassphrase_})
    if (field->text() != text)
      field->setText(text);
}

// An empty text hides the line, which is how both operations clear the previous outcome when they
// start.
void BackupDialog::showMessage(const QString& text, bool success) {
  message_->setText(text);
  setStyleClass(message_, success ? "text-sm text-green" : "text-sm text-red");
  message_->setVisible(!text.isEmpty());
}

// Both buttons are disabled, so an export and a restore cannot overlap, but only the one on the
// visible tab changes its caption. The tabs stay usable meanwhile, and ending the busy state
// resets both captions whichever tab is then in front.
void BackupDialog::setBusy(bool busy) {
  busy_ = busy;
  exportButton_->setEnabled(!busy);
  restoreButton_->setEnabled(!busy);
  exportButton_->setText(busy && pages_->currentIndex() == 0 ? "Working…" : "Download backup file");
  restoreButton_->setText(busy && pages_->currentIndex() == 1 ? "Restoring…" : "Restore backup");
}

void BackupDialog::startExport() {
  if (busy_)
    return;
  showMessage({}, true);
  const bool encrypt = encrypt_->isChecked();
  const std::string passphrase = exportPassphrase_->text().toStdString();
  std::string plain;
  try {
    // The document is fixed at this moment, so edits made while the file is being sealed are not
    // in it. A failure here comes before setBusy(true), so there is no busy state to undo.
    plain = exportBackup(store_.state(), store_.clock());
  } catch (const std::exception& e) {
    showMessage(QString::fromUtf8(e.what()), false);
    playEffect(store_, platform_, EffectCue::Error);
    emit finished();
    return;
  }
  setBusy(true);
  // The time is read here and passed by value, which keeps the worker away from the store's clock.
  const dates::Millis now = store_.clock().now();
  runInBackground<BackupFileResult>(
      this,
      [plain = std::move(plain), now, encrypt, passphrase] {
        return makeBackupFile(plain, now, encrypt, passphrase);
      },
      [this](BackupFileResult result) {
        setBusy(false);
        if (result.ok) {
          const SaveResult saved =
              platform_.saveTextFile(result.file.name, result.file.mediaType, result.file.text);
          // Cancelling is not a failure: no message and no sound, and the line cleared at the
          // start stays hidden.
          if (saved.outcome == SaveResult::Outcome::Cancelled) {
            emit finished();
            return;
          }
          // A save that failed becomes a failed result, so the branch below reports it in the same
          // way as a file that could not be made.
          if (!saved.saved())
            result = BackupFileResult{false, {}, saved.error};
        }
        if (result.ok) {
          showMessage(qs(kBackupFileDownloaded), true);
          playEffect(store_, platform_, EffectCue::Unlock);
        } else {
          showMessage(result.error.empty() ? "Export failed" : QString::fromStdString(result.error),
                      false);
          playEffect(store_, platform_, EffectCue::Error);
        }
        emit finished();
      },
      [this](const std::string& error) { showFailure("Export failed", error); });
}

void BackupDialog::startRestore() {
  if (busy_)
    return;
  showMessage({}, true);
  // Tests whether a file was chosen, not whether it has content: an empty file still goes on to
  // plainDocumentOf().
  if (!fileText_) {
    showMessage(qs(kPickAFileFirst), false);
    emit finished();
    return;
  }
  setBusy(true);
  // The text is copied, not moved, so after a wrong passphrase the user can try again without
  // choosing the file again. Choosing another file during the work changes fileText_ but not the
  // restore under way.
  runInBackground<PlainDocumentResult>(
      this,
      [text = *fileText_, passphrase = importPassphrase_->text().toStdString()] {
        return plainDocumentOf(text, passphrase);
      },
      [this](PlainDocumentResult opened) {
        // Starts as a failure carrying the opening error, which is what gets shown if the file
        // could not be opened. Otherwise the import's own result replaces it.
        ImportResult result{false, opened.error};
        if (opened.ok) {
          try {
            // The background runner catches only what the work throws, not what this callback
            // throws. Without the catch, an exception here would skip setBusy(false) and
            // finished(), leaving both buttons disabled.
            result = importBackup(store_, opened.text);
          } catch (const std::exception& e) {
            result = ImportResult{false, e.what()};
          }
        }
        setBusy(false);
        if (result.ok) {
          showMessage(qs(kBackupRestoredReloading), true);
          playEffect(store_, platform_, EffectCue::Unlock);
          // The timer's lambda holds this pointer instead of the dialog, which may be gone after
          // the 800 ms that leave the message readable. The platform must therefore outlive that
          // delay.
          Platform* platform = &platform_;
          // The reload happens even if the dialog is closed meanwhile.
          QTimer::singleShot(800, qApp, [platform] { platform->reload(); });
        } else {
          showMessage(result.error.empty() ? "Import failed" : QString::fromStdString(result.error),
                      false);
          playEffect(store_, platform_, EffectCue::Error);
        }
        emit finished();
      },
      [this](const std::string& error) { showFailure("Import failed", error); });
}

// Reached only when the background work threw. A result that came back with ok false is reported
// by the callbacks above. The fallback covers an exception with an empty message, so the line is
// not left hidden after a failure.
void BackupDialog::showFailure(const QString& fallback, const std::string& error) {
  setBusy(false);
  showMessage(error.empty() ? fallback : QString::fromStdString(error), false);
  playEffect(store_, platform_, EffectCue::Error);
  emit finished();
}

BackupDialog* openBackupDialog(AppStore& store, Platform& platform, QWidget* anywhere) {
  auto* dialog = new BackupDialog(store, platform, anywhere);
  dialog->open();
  return dialog;
}

} // namespace tavelo
