#pragma once

#include "store/app_store.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavelo {

namespace ui {
class CheckBox;
}

// The "🔒 PIN Protection" card of the settings page: sets, changes and removes the PIN and holds
// the "Lock on minimize" option. Changing or removing a PIN asks for the current one first. What
// the host's confirmation line should show ("PIN enabled!", "PIN disabled") comes out through
// confirmed().
class PinCard : public QFrame {
  Q_OBJECT
public:
  enum class Mode { None, Set, Disable };

  explicit PinCard(AppStore& store, QWidget* parent = nullptr);

  Mode mode() const { return mode_; }
  QString errorText() const;

signals:
  void confirmed(const QString& text);

private:
  void refresh(const AppState& state);
  void setMode(Mode mode);
  void showError(const QString& text);
  void save();
  void disable();

  AppStore& store_;
  Observation observation_;
  Mode mode_ = Mode::None;

  QLabel* status_;
  QLabel* badge_;
  QLabel* error_;

  QWidget* noneWithPin_;
  QWidget* noneWithoutPin_;
  ui::CheckBox* lockOnMinimize_;
  QPushButton* setButton_;
  QPushButton* changeButton_;

  QWidget* setForm_;
  QWidget* currentRow_;
  QLineEdit* current_;
  QLineEdit* newPin_;
  QLineEdit* confirmPin_;

  QWidget* disableForm_;
  QLineEdit* disableField_;
};

} // namespace tavelo
