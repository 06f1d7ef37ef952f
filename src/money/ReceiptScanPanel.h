#pragma once

#include "shell/ui/dialog.h"
#include "store/app_store.h"

#include <QString>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavelo {

class Platform;

namespace ui {
class DateField;
}

// "📷 Scan Receipt": a picture's text read off the window's thread, parsed into an expense.
class ReceiptScanDialog : public ui::Dialog {
  Q_OBJECT
public:
  ReceiptScanDialog(QWidget* anywhere, AppStore& store, Platform& platform);

  bool reading() const { return reading_; }
  QString errorText() const;
  QString rawText() const;

signals:
  // Recognition ended (with text or an error) and the fields show it.
  void recognitionFinished();

private:
  void choose();
  void startReading(const std::string& path);
  void finishReading(const std::string& text, const std::string& error);
  void pickAnother();
  void save();
  void showError(const QString& text);
  void refresh();

  AppStore& store_;
  Platform& platform_;
  bool reading_ = false;
  bool havePicture_ = false;
  bool rawOpen_ = false;
  int scan_ = 0; // a result of an earlier picture is dropped
  QWidget* chooser_;
  QWidget* scanned_;
  QLabel* picture_;
  QLabel* readingLabel_;
  QLineEdit* amount_;
  ui::DateField* date_;
  QLineEdit* merchant_;
  QPushButton* rawToggle_;
  QPlainTextEdit* raw_;
  QLabel* error_;
  QPushButton* pickAnother_;
  QPushButton* saveButton_;
};

} // namespace tavelo
