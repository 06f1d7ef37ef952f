#pragma once

#include "calm.h"
#include "shell/page_registry.h"
#include "shell/ui/dialog.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tavelo {

namespace ui {
class CheckBox;
class Segmented;
} // namespace ui

// A silent meditation timer: a length (5, 10, 15, 20 minutes or typed), a countdown on the
// store's clock, the "done" cue at the end, and the sitting recorded as a session.
class MeditationTimer : public ui::Dialog {
  Q_OBJECT
public:
  MeditationTimer(QWidget* anywhere, AppStore& store, Platform& platform);

  bool running() const { return run_.has_value(); }
  QLabel* display() const { return display_; }
  // One second's work: shows the time left and finishes the sitting when it is over.
  void tick();

private:
  void start();
  void stop();
  void finish();
  void showIdle();
  std::optional<std::int64_t> chosenMinutes() const;

  AppStore& store_;
  Platform& platform_;
  QTimer ticker_;
  std::optional<MeditationRun> run_;
  QString length_ = "10";
  ui::Segmented* lengths_;
  QLineEdit* custom_;
  QLabel* display_;
  QLabel* status_;
  QPushButton* startStop_;
};

// Page "calm" (also shown for "meditation" and "eye-rest"): today's meditation, the week's
// sessions, the meditation timer and the eye-rest and posture reminders.
class CalmPage : public ui::Page {
  Q_OBJECT
public:
  explicit CalmPage(PageContext& context, QWidget* parent = nullptr);

  MeditationTimer* timer() const { return timer_; }
  void openTimer();

private:
  void onChange(const AppState& next, const AppState& previous);
  void refresh();
  QPushButton* hubCard(const QString& emoji, const QString& title, const QString& colour,
                       QLabel** sub);
  QWidget* reminderRow(const QString& name, ui::CheckBox** toggle, QSpinBox** interval, int most);

  AppStore& store_;
  Platform& platform_;
  Observation observation_;
  QPointer<MeditationTimer> timer_;

  QLabel* eyeSub_;
  QLabel* postureSub_;
  ui::CheckBox* eyeToggle_;
  ui::CheckBox* postureToggle_;
  QSpinBox* eyeInterval_;
  QSpinBox* postureInterval_;
};

// Shows the eye-rest and posture notices while the application runs and their switches are on.
class CalmReminders : public QObject {
  Q_OBJECT
public:
  static constexpr int kTickMs = 15'000;

  CalmReminders(AppStore& store, Platform& platform, QObject* parent = nullptr,
                int tickMs = kTickMs);
  bool running() const { return timer_.isActive(); }
  // Looks at the clock and shows what is due.
  void check();

private:
  AppStore& store_;
  Platform& platform_;
  NudgeSchedule schedule_;
  QTimer timer_;
  Observation observation_;
};

} // namespace tavelo
