#pragma once

#include "store/app_store.h"
#include "store/notification_candidates.h"

#include <QObject>
#include <QTimer>

namespace tavelo {

class Platform;

// Tells the desktop about reminders, doses and vehicle renewals whose time has come, while the
// shell is unlocked and notifications are on. Any change of the lock state, the setting or the
// data it reads restarts it with an immediate check, so an edit is noticed at once rather than at
// the next minute. Each notice is shown at most once while the application runs.
//
// A notice whose key has a registered action carries its button; a press applies the action at
// once, or at the next unlock when it arrives while the shell is locked.
class NotificationLoop : public QObject {
  Q_OBJECT
public:
  static constexpr int kIntervalMs = 60'000;

  NotificationLoop(AppStore& store, Platform& platform, bool locked, QObject* parent = nullptr,
                   int intervalMs = kIntervalMs);

  ~NotificationLoop() override;

  void setLocked(bool locked);
  bool running() const { return timer_.isActive(); }
  int intervalMs() const { return timer_.interval(); }

private:
  void restart();
  void check();
  void pressed(const std::string& key);

  AppStore& store_;
  Platform& platform_;
  bool locked_;
  QTimer timer_;
  FiredSet fired_; // lives as long as the loop's owner, across restarts
  Observation observation_;
  std::function<void()> actionsOff_;
  std::vector<std::string> pressedWhileLocked_; // applied at unlock
};

} // namespace tavelo
