#pragma once

#include "shell/ui/dialog.h"

#include <QPointer>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tavelo {

class AppStore;
class Platform;
struct PageContext;

namespace ui {
class CheckBox;
class Segmented;
} // namespace ui

// "🔐 Encrypted Backup": writes the backup file (sealed with a passphrase or plain) and restores
// either kind. Key derivation runs off the window's thread while the button says it is working.
class BackupDialog : public ui::Dialog {
  Q_OBJECT
public:
  BackupDialog(AppStore& store, Platform& platform, QWidget* anywhere);

  // For tests.
  ui::Segmented* tabs() const { return tabs_; }
  QPushButton* exportButton() const { return exportButton_; }
  QPushButton* restoreButton() const { return restoreButton_; }
  QPushButton* chooseButton() const { return chooseButton_; }
  ui::CheckBox* encryptBox() const { return encrypt_; }
  QLineEdit* exportPassphrase() const { return exportPassphrase_; }
  QLineEdit* importPassphrase() const { return importPassphrase_; }
  QLabel* message() const { return message_; }
  bool busy() const { return busy_; }

signals:
  void finished(); // the current export or restore has ended (for tests)

private:
  void startExport();
  void startRestore();
  void showMessage(const QString& text, bool success);
  void setBusy(bool busy);
  // Work that failed in the background: the error (or `fallback`), and the dialog usable again.
  void showFailure(const QString& fallback, const std::string& error);
  void setPassphrase(const QString& text);

  AppStore& store_;
  Platform& platform_;
  ui::Segmented* tabs_;
  QStackedWidget* pages_;
  ui::CheckBox* encrypt_;
  QLineEdit* exportPassphrase_;
  QPushButton* exportButton_;
  QPushButton* chooseButton_;
  QLabel* chosen_;
  QLineEdit* importPassphrase_;
  QPushButton* restoreButton_;
  QLabel* message_;
  std::optional<std::string> fileText_;
  bool busy_ = false;
};

// Opens the dialog over the window of `anywhere`.
BackupDialog* openBackupDialog(AppStore& store, Platform& platform, QWidget* anywhere);

} // namespace tavelo
