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

DesktopNotifier::DesktopNotifier(QString appName) : appName_(std::move(appName)) {}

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

void DesktopNotifier::show(const std::string& title, const std::string& body) {
  if (!permission_) {
    // The first notice waits for the answer, not the window.
    refreshPermission([this, title, body](const std::string& answer) {
      if (answer == "granted")
        send(title, body);
    });
    return;
  }
  if (*permission_ == "granted")
    send(title, body);
}

void DesktopNotifier::send(const std::string& title, const std::string& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  // app name, replaces id, icon (none), summary, body, actions, hints, expiry (server default)
  call.setArguments({appName_, 0u, QString(), QString::fromStdString(title),
                     QString::fromStdString(body), QStringList(), QVariantMap(), -1});
  bus.send(call);
}

} // namespace tavelo
