/*
 * Runs a periodic check over the store's state and passes each notice it yields to the platform,
 * with a button when its key has a registered action. The constructor, relevant store changes and
 * lock changes all go through restart(), which decides whether the timer runs. Button presses come
 * back through pressed(), which applies them to the store or queues them while locked.
 */
#include "notification_loop.h"

#include "core/clock.h"
#include "host/platform.h"
#include "page_registry.h"

namespace tavelo {

namespace {

// Limits restarts to the setting and the lists named here; without this filter, each store change
// would trigger an immediate check.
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
  actionsOff_ = platform_.onNotificationAction([this](const std::string& key) { pressed(key); });
  restart();
}

NotificationLoop::~NotificationLoop() {
  // The platform's callback captures `this`, so it is ended before the members go.
  actionsOff_();
}

void NotificationLoop::pressed(const std::string& key) {
  if (locked_) {
    pressedWhileLocked_.push_back(key);
    return;
  }
  if (const NotificationAction* action = notificationActionFor(key))
    action->apply(store_, key.substr(action->prefix.size()));
}

void NotificationLoop::setLocked(bool locked) {
  if (locked == locked_)
    return;
  // Set before the queue is replayed, because pressed() would otherwise queue the same keys again.
  locked_ = locked;
  if (!locked_) {
    std::vector<std::string> pressed;
    // Emptied before any action runs, so a press queued during the replay cannot disturb the loop.
    pressed.swap(pressedWhileLocked_);
    for (const std::string& key : pressed)
      this->pressed(key);
  }
  // Comes after the replay, so the immediate check reads the state those presses left.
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
  runNotificationCheck(store_.state(), store_.clock().now(), fired_,
                       [this](const NotificationCandidate& c) {
                         if (const NotificationAction* action = notificationActionFor(c.key))
                           platform_.showNotification(c.title, c.body, c.key, action->label);
                         else
                           platform_.showNotification(c.title, c.body);
                       });
}

} // namespace tavelo
