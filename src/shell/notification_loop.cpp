#include "notification_loop.h"

#include "core/clock.h"
#include "host/platform.h"

namespace tavelo {

namespace {

bool watchedChanged(const AppState& next, const AppState& previous) {
  return next.settings->notificationsEnabled != previous.settings->notificationsEnabled ||
         !next.reminders.sameAs(previous.reminders) ||
         !next.medications.sameAs(previous.medications) ||
         !next.medicationLogs.sameAs(previous.medicationLogs) ||
         !next.vehicles.sameAs(previous.vehicles) ||
         !next.vehicleDocuments.sameAs(previous.vehicleDocuments);
}

} // namespace

NotificationLoop::NotificationLoop(AppStore& store, Platform& platform, bool locked,
                                   QObject* parent, int intervalMs)
    : QObject(parent), store_(store), platform_(platform), locked_(locked) {
  timer_.setInterval(intervalMs);
  connect(&timer_, &QTimer::timeout, this, &NotificationLoop::check);
  observation_ = Observation(store_.observe([this](const AppState& next, const AppState& previous) {
    if (watchedChanged(next, previous))
      restart();
  }));
  restart();
}

void NotificationLoop::setLocked(bool locked) {
  if (locked == locked_)
    return;
  locked_ = locked;
  restart();
}

void NotificationLoop::restart() {
  timer_.stop();
  if (locked_ || !store_.state().settings->notificationsEnabled)
    return;
  // The answer is not awaited: a check without permission marks its notices handled unseen.
  platform_.askNotificationPermission([](const std::string&) {});
  check();
  timer_.start();
}

void NotificationLoop::check() {
  runNotificationCheck(
      store_.state(), store_.clock().now(), fired_,
      [this](const NotificationCandidate& c) { platform_.showNotification(c.title, c.body); });
}

} // namespace tavelo
