#pragma once

#include "quick_add.h"
#include "shell/page_registry.h"
#include "shell/ui/dialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavelo {

class SpeechSession;

// Quick capture: one line, typed or spoken, read as it changes (expense, weight, sleep, habit
// check-in or reminder) with a preview of where it goes; Enter or "Save →" saves it and closes.
// The microphone button listens for one utterance, recognised on this machine; it is disabled,
// with the reason as its tooltip, when there is no input device or no speech model.
class QuickAddDialog : public ui::Dialog {
  Q_OBJECT
public:
  explicit QuickAddDialog(PageContext& context);
  ~QuickAddDialog() override;

  QLineEdit* field() const { return field_; }
  QPushButton* micButton() const { return mic_; }
  QPushButton* saveButton() const { return save_; }
  QLabel* previewLine() const { return preview_; }
  const QuickCapture& capture() const { return capture_; }
  bool listening() const { return listening_; }

  static ui::Dialog* make(PageContext& context) { return new QuickAddDialog(context); }

private:
  void recognise();
  void save();
  void toggleListening();
  void showListening(bool on);
  void heard(const std::string& transcript);

  AppStore& store_;
  Platform& platform_;
  QLineEdit* field_;
  QPushButton* mic_;
  QLabel* icon_;
  QLabel* preview_;
  QWidget* previewBox_;
  QLabel* speechError_;
  QPushButton* save_;
  QuickCapture capture_;
  std::unique_ptr<SpeechSession> session_;
  bool listening_ = false;
};

} // namespace tavelo
