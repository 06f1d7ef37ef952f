#include "desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace tavelo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kBusTimeoutMs = 1000; // a local bus answers in well under this

QDBusMessage busCall(const QString& method, const QVariantList& args) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), method);
  call.setArguments(args);
  return call;
}

// The service runs, or the bus can start it.
bool serviceIn(const QDBusMessage& ownerReply, const QDBusMessage& startableReply) {
  if (ownerReply.type() == QDBusMessage::ReplyMessage && !ownerReply.arguments().isEmpty() &&
      ownerReply.arguments().first().toBool())
    return true;
  return startableReply.type() == QDBusMessage::ReplyMessage &&
         !startableReply.arguments().isEmpty() &&
         startableReply.arguments().first().toStringList().contains(kService);
}

} // namespace

DesktopNotifier::DesktopNotifier(QString appName) : appName_(std::move(appName)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected())
    bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
}

void DesktopNotifier::actionInvoked(uint id, const QString& key) {
  // The signal goes to every client of the service: only presses on our own notices count.
  if (!ours_.erase(id) || !onAction_)
    return;
  onAction_(key.toStdString());
}

std::string DesktopNotifier::permission() {
  if (permission_)
    return *permission_;
  // Asking the bus takes a round trip: never on the window's thread while it waits.
  refreshPermission([](const std::string&) {});
  return "default";
}

void DesktopNotifier::refreshPermission(std::function<void(const std::string&)> answer) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    permission_ = "denied";
    answer(*permission_);
    return;
  }
  // Both questions go out at once; the answer is given when both replies are in.
  auto* owner = new QDBusPendingCallWatcher(
      bus.asyncCall(busCall(QStringLiteral("NameHasOwner"), {kService}), kBusTimeoutMs), &pending_);
  auto* startable = new QDBusPendingCallWatcher(
      bus.asyncCall(busCall(QStringLiteral("ListActivatableNames"), {}), kBusTimeoutMs), &pending_);
  auto settled = std::make_shared<bool>(false);
  auto settle = [this, owner, startable, settled, answer = std::move(answer)] {
    if (*settled || !owner->isFinished() || !startable->isFinished())
      return;
    *settled = true;
    permission_ = serviceIn(owner->reply(), startable->reply()) ? "granted" : "denied";
    owner->deleteLater();
    startable->deleteLater();
    answer(*permission_);
  };
  QObject::connect(owner, &QDBusPendingCallWatcher::finished, owner, settle);
  QObject::connect(startable, &QDBusPendingCallWatcher::finished, startable, settle);
}

void DesktopNotifier::show(const std::string& title, const std::string& body,
                           const std::string& actionKey, const std::string& actionLabel) {
  if (!permission_) {
    // The first notice waits for the answer, not the window.
    refreshPermission([this, title, body, actionKey, actionLabel](const std::string& answer) {
      if (answer == "granted")
        send(title, body, actionKey, actionLabel);
    });
    return;
  }
  if (*permission_ == "granted")
    send(title, body, actionKey, actionLabel);
}

void DesktopNotifier::send(const std::string& title, const std::string& body,
                           const std::string& actionKey, const std::string& actionLabel) {
  if (actionKey.empty() || (actions_ && !*actions_)) {
    notify(title, body, {});
    return;
  }
  const QStringList button{QString::fromStdString(actionKey), QString::fromStdString(actionLabel)};
  if (actions_) {
    notify(title, body, button);
    return;
  }
  // Whether the service shows buttons is asked once, without waiting.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return;
  auto* capabilities = new QDBusPendingCallWatcher(
      bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kService,
                                                   QStringLiteral("GetCapabilities")),
                    kBusTimeoutMs),
      &pending_);
  QObject::connect(
      capabilities, &QDBusPendingCallWatcher::finished, capabilities,
      [this, capabilities, title, body, button] {
        const QDBusMessage reply = capabilities->reply();
        capabilities->deleteLater();
        if (!actions_)
          actions_ = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                     reply.arguments().first().toStringList().contains(QStringLiteral("actions"));
        notify(title, body, *actions_ ? button : QStringList());
      });
}

void DesktopNotifier::notify(const std::string& title, const std::string& body,
                             const QStringList& actions) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  // app name, replaces id, icon (none), summary, body, actions, hints, expiry (server default)
  call.setArguments({appName_, 0u, QString(), QString::fromStdString(title),
                     QString::fromStdString(body), actions, QVariantMap(), -1});
  if (actions.isEmpty()) {
    bus.send(call);
    return;
  }
  // With a button, the notice's id tells our presses from other programs'.
  auto* sent = new QDBusPendingCallWatcher(bus.asyncCall(call, kBusTimeoutMs), &pending_);
  QObject::connect(sent, &QDBusPendingCallWatcher::finished, sent, [this, sent] {
    const QDBusPendingReply<uint> reply = *sent;
    if (reply.isValid())
      ours_.insert(reply.value());
    sent->deleteLater();
  });
}

} // namespace tavelo
