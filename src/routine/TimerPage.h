#pragma once

#include "shell/page_registry.h"
#include "shell/ui/widgets.h"
#include "store/app_store.h"
#include "timers.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <QTimer>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavelo {

class Platform;

namespace ui {
class ProgressRing;
class ProgressBar;
class Segmented;
} // namespace ui

// One timer: its ring and bar, label and badges, the time left and its buttons. It is shown
// again in place at every tick, so keyboard focus and the blink carry on.
class TimerCard : public QFrame {
  Q_OBJECT
public:
  explicit TimerCard(const Timer& timer, QWidget* parent = nullptr);
  void display(const Timer& timer);
  const std::string& timerId() const { return id_; }
  bool blinking() const { return blink_->running(); }

  QPushButton* pauseButton() const { return pause_; }
  QPushButton* resumeButton() const { return resume_; }
  QPushButton* finishButton() const { return finish_; } // "→ Next Phase" or "Dismiss"
  QPushButton* cancelButton() const { return cancel_; }

private:
  std::string id_;
  ui::ProgressRing* ring_;
  ui::ProgressBar* bar_;
  QLabel* label_;
  QLabel* paused_;
  QLabel* phase_;
  QLabel* session_;
  QLabel* done_;
  QLabel* time_;
  QLabel* total_;
  QPushButton* pause_;
  QPushButton* resume_;
  QPushButton* finish_;
  QPushButton* cancel_;
  ui::Blink* blink_;
  QString look_; // what the card was last styled for
};

// Page "timer": countdowns and one pomodoro cycle. While the page is shown it ticks running timers
// once a second and sounds finished ones every 3 seconds; leaving the page stops both, and the
// timers wait where they are.
class TimerPage : public ui::Page {
  Q_OBJECT
public:
  explicit TimerPage(PageContext& context, QWidget* parent = nullptr);

  // For tests.
  QString tab() const { return tab_; }
  bool ticking() const { return tick_.isActive(); }
  const TimerAlarms& alarms() const { return alarms_; }
  std::vector<TimerCard*> cards() const;

private:
  void onChange(const AppState& next, const AppState& previous);
  QWidget* buildCountdownControls();
  QWidget* buildPomodoroControls();
  void refreshPomodoro(const AppState& state);
  void showTimers(const AppState& state);
  QWidget* buildList(const std::vector<const Timer*>& timers);
  void addCards(QWidget* content, std::size_t count);
  void addLater(QWidget* content);
  void connectCard(TimerCard* card);
  void startCustom();
  void finish(const std::string& id);
  void scheduleTick(const AppState& state);
  void armAlarm();
  void soundDueAlarms();
  void leave();
  dates::Millis elapsed() const { return clock_.elapsed(); }

  AppStore& store_;
  Platform& platform_;
  Observation observation_;

  QString tab_ = "countdown";
  bool left_ = false;
  QTimer tick_;
  QTimer alarmWake_;
  QElapsedTimer clock_;
  TimerAlarms alarms_;

  ui::Segmented* tabs_;
  QWidget* countdownControls_;
  QWidget* pomodoroControls_;
  QLabel* pomodoroSummary_;
  QPushButton* startPomodoro_;
  QLabel* pomodoroRunning_;
  QLineEdit* customLabel_;
  QLineEdit* customMinutes_;
  QPushButton* customStart_;
  std::vector<std::string> listed_; // the timers the content lists, in order
  std::vector<TimerCard*> cards_;   // the first of them, as far as they are built yet
};

} // namespace tavelo
