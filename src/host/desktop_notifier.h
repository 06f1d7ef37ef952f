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

  std::string permission(); // the last known answer, found out on first use
  // Asks the bus again without waiting for it; `answer` follows on the window's thread.
  void refreshPermission(std::function<void(const std::string&)> answer);
  // Fire and forget: nothing waits for the service, and failures are ignored.
  void show(const std::string& title, const std::string& body);

private:
  QString appName_;
  std::optional<std::string> permission_;
  QObject pending_; // parent of the bus questions in flight, so none outlives this
};

} // namespace tavelo
