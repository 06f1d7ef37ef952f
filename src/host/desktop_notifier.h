#pragma once

#include <QString>
#include <optional>
#include <string>

namespace tavelo {

// Desktop notifications through the freedesktop notification service on the session bus. The
// permission is "granted" while a notification service is there (running or startable), "denied"
// without one; no desktop asks the user, so it is never "default" once known.
class DesktopNotifier {
public:
  explicit DesktopNotifier(QString appName);

  std::string permission();        // the last known answer, found out on first use
  std::string refreshPermission(); // asks the bus again
  // Fire and forget: nothing waits for the service, and failures are ignored.
  void show(const std::string& title, const std::string& body);

private:
  QString appName_;
  std::optional<std::string> permission_;
};

} // namespace tavelo
