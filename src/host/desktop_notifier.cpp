#include "desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace tavelo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kBusTimeoutMs = 1000; // a local bus answers in well under this

bool serviceAvailable() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return false;
  auto ask = [&](const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(args);
    return bus.call(call, QDBus::Block, kBusTimeoutMs);
  };
  const QDBusMessage owner = ask(QStringLiteral("NameHasOwner"), {kService});
  if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty() &&
      owner.arguments().first().toBool())
    return true;
  const QDBusMessage startable = ask(QStringLiteral("ListActivatableNames"), {});
  return startable.type() == QDBusMessage::ReplyMessage && !startable.arguments().isEmpty() &&
         startable.arguments().first().toStringList().contains(kService);
}

} // namespace

DesktopNotifier::DesktopNotifier(QString appName) : appName_(std::move(appName)) {}

std::string DesktopNotifier::permission() {
  if (!permission_)
    return refreshPermission();
  return *permission_;
}

std::string DesktopNotifier::refreshPermission() {
  permission_ = serviceAvailable() ? "granted" : "denied";
  return *permission_;
}

void DesktopNotifier::show(const std::string& title, const std::string& body) {
  if (permission() != "granted")
    return;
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
