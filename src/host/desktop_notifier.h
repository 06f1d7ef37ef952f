#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace tavelo {

// Desktop notifications through the freedesktop notification service on the session bus. The
// permission is "granted" while a notification service is there (running or startable), "denied"
// without one; no desktop asks the user, so it is never "default" once known.
class DesktopNotifier {
public:
  explicit DesktopNotifier(QString appName);

  // The last known answer; "default" until the bus has answered (asked on first use, without
  // waiting).
  std::string permission();
  // Asks the bus again without waiting for it; `answer` follows on the window's thread.
  void refreshPermission(std::function<void(const std::string&)> answer);
  // Fire and forget: nothing waits for the service, and failures are ignored. Before the
  // permission is known the notice goes out once the bus has answered.
  void show(const std::string& title, const std::string& body);

private:
  void send(const std::string& title, const std::string& body);

  QString appName_;
  std::optional<std::string> permission_;
  QObject pending_; // parent of the bus questions in flight, so none outlives this
};

} // namespace tavelo
