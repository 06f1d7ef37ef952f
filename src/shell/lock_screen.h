#pragma once

#include "page_registry.h"

#include <QFrame>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace tavelo {

class AppStore;

// What the shell shows while locked: the logo, a welcome, four dots and a keypad. Digits come from
// the keypad or from the keys 0–9 anywhere in the window; four digits are checked 80 ms after the
// fourth. The right PIN calls `unlock` (the shell then deletes this view); a wrong one shakes the
// dots, shows "Incorrect PIN" and empties the entry 700 ms later.
class LockScreen : public QFrame {
  Q_OBJECT
public:
  LockScreen(AppStore& store, std::function<void()> unlock, QWidget* parent = nullptr);
  ~LockScreen() override;

  // The lock view the shell installs.
  static LockViewFactory factory();

  // For tests and screen readers.
  int enteredDigits() const { return static_cast<int>(entry_.size()); }
  QString errorText() const { return error_; }
  bool shaking() const;
  QPushButton* key(const QString& text) const;
  QWidget* dot(int index) const { return dots_[static_cast<std::size_t>(index)]; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void press(char digit);
  void erase();
  void check();
  void clearAfterError(int attempt);
  void refresh();

  AppStore& store_;
  std::function<void()> unlock_;
  std::string entry_;
  QString error_;
  // Each entry change or check starts a new attempt; timers of an older attempt do nothing.
  int attempt_ = 0;

  QWidget* dotRow_;
  std::array<QFrame*, 4> dots_{};
  QLabel* errorLine_;
  std::vector<QPushButton*> digitKeys_;
  QPushButton* eraseKey_;
};

} // namespace tavelo
