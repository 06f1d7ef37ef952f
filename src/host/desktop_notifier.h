#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace tavelo {

// Desktop notifications through the freedesktop notification service on the session bus. The
// permission is "granted" while a notification service is there (running or startable), "denied"
// without one; no desktop asks the user, so it is never "default" once known.
class DesktopNotifier : public QObject {
  Q_OBJECT
public:
  explicit DesktopNotifier(QString appName);

  // Called with the key of a button pressed on one of this run's notices.
  void setActionHandler(std::function<void(const std::string& key)> handler) {
    onAction_ = std::move(handler);
  }

  // The last known answer; "default" until the bus has answered (asked on first use, without
  // waiting).
  std::string permission();
  // Asks the bus again without waiting for it; `answer` follows on the window's thread.
  void refreshPermission(std::function<void(const std::string&)> answer);
  // Fire and forget: nothing waits for the service, and failures are ignored. Before the
  // permission is known the notice goes out once the bus has answered.
  // With a button (`actionKey`, `actionLabel`) where the service lists the "actions" capability.
  void show(const std::string& title, const std::string& body, const std::string& actionKey = {},
            const std::string& actionLabel = {});

private slots:
  void actionInvoked(uint id, const QString& key);

private:
  void send(const std::string& title, const std::string& body, const std::string& actionKey,
            const std::string& actionLabel);
  void notify(const std::string& title, const std::string& body, const QStringList& actions);

  QString appName_;
  std::optional<std::string> permission_;
  std::optional<bool> actions_; // the service shows buttons; asked once, when first needed
  std::set<uint> ours_;         // ids of the notices with a button this run has shown
  std::function<void(const std::string&)> onAction_;
  QObject pending_; // parent of the bus questions in flight, so none outlives this
};

} // namespace tavelo
