// Runs on a private session bus (dbus-run-session) with a notification server of its own, so the
// real Platform and loop are seen delivering to the desktop service.
#include "app/application_views.h"
#include "host/qt_platform.h"
#include "shell/notification_loop.h"
#include "shell/page_registry.h"
#include "store/actions.h"
#include "support/due_notices.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace tavelo {
namespace {

struct Received {
  QString app, icon, summary, body;
  QStringList actions;
  int expiry;
};

class NotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
  std::vector<Received> received;
  QStringList capabilities{"body"};

public slots:
  uint Notify(const QString& app, uint, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap&, int expiry) {
    received.push_back(Received{app, icon, summary, body, actions, expiry});
    return static_cast<uint>(received.size());
  }
  QStringList GetCapabilities() { return capabilities; }
};

// The service on a connection of its own, as a desktop's would be; gone with this object.
struct ServiceOnBus {
  explicit ServiceOnBus(const QString& connection)
      : name(connection), bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {
    registered = bus.registerObject("/org/freedesktop/Notifications", &server,
                                    QDBusConnection::ExportAllSlots) &&
                 bus.registerService("org.freedesktop.Notifications");
  }
  ~ServiceOnBus() {
    bus.unregisterService("org.freedesktop.Notifications");
    QDBusConnection::disconnectFromBus(name);
  }
  QString name;
  QDBusConnection bus;
  NotificationServer server;
  bool registered = false;
};

std::string askPermission(QtPlatform& platform) {
  std::string answer;
  platform.askNotificationPermission([&](const std::string& a) { answer = a; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return !answer.empty(); }, 5000));
  return answer;
}

TEST(NotificationBus, ADueReminderReachesTheDesktopServiceOnce) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
      << "run under dbus-run-session: " << qgetenv("DBUS_SESSION_BUS_ADDRESS").constData();
  QtPlatform platform(nullptr, [] {});
  EXPECT_EQ(askPermission(platform), "denied") << "no notification service yet";

  ServiceOnBus service("notification-server");
  ASSERT_TRUE(service.registered);
  const NotificationServer& server = service.server;
  EXPECT_EQ(askPermission(platform), "granted");
  EXPECT_EQ(platform.notificationPermission(), "granted");

  testing::StoreFixture f;
  updateState(*f.store, [](AppState& s) {
    Reminder r;
    r.id = "r1";
    r.title = "Call the plumber";
    r.description = "Bring the invoice";
    r.date = "2026-03-09";
    r.time = "10:00";
    s.reminders = s.reminders.prepended(std::move(r));
  });
  updateSettings(*f.store, [](Settings& s) { s.notificationsEnabled = true; });
  NotificationLoop loop(*f.store, platform, /*locked=*/false);

  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received.empty(); }, 5000));
  EXPECT_EQ(server.received[0].summary, "🔔 Call the plumber");
  EXPECT_EQ(server.received[0].body, "Bring the invoice");
  EXPECT_EQ(server.received[0].app, "Tavelo");
  EXPECT_EQ(server.received[0].icon, "") << "notifications carry no icon";
  EXPECT_TRUE(server.received[0].actions.isEmpty()) << "this service shows no buttons";

  // Another edit restarts the loop with a fresh check; the reminder stays handled.
  updateState(*f.store, [](AppState& s) {
    s.reminders = s.reminders.updatedById("r1", [](Reminder& r) { r.description = "Changed"; });
  });
  // The bus keeps one sender's messages in order: once the server answers a call sent now, on the
  // connection notices go out on, it has seen any notice that check sent before it.
  QDBusMessage probe = QDBusMessage::createMethodCall(
      "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
      "org.freedesktop.Notifications", "GetCapabilities");
  QDBusPendingCallWatcher answer(QDBusConnection::sessionBus().asyncCall(probe, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 10'000));
  ASSERT_FALSE(answer.isError()) << answer.error().message().toStdString();
  EXPECT_EQ(server.received.size(), 1u);
}

// The first notice of a run finds out about the service without the window waiting on the bus:
// the permission is not known at once, and the notice follows the answer.
TEST(NotificationBus, TheFirstNoticeDoesNotWaitForTheBus) {
  ServiceOnBus service("notification-server-2");
  ASSERT_TRUE(service.registered);
  const NotificationServer& server = service.server;
  QtPlatform platform(nullptr, [] {});
  platform.showNotification("💊 Time for Metformin", "500 mg");
  EXPECT_EQ(platform.notificationPermission(), "default") << "answered by a blocking bus call";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received.empty(); }, 5000));
  EXPECT_EQ(server.received.size(), 1u);
  EXPECT_EQ(server.received[0].summary, "💊 Time for Metformin");
  EXPECT_EQ(platform.notificationPermission(), "granted");
}

// A service that shows buttons: pressing one on a notice acts on the record, and a press on
// another program's notice does nothing here.
TEST(NotificationBus, PressingAButtonMarksTheDoseTakenAndTheReminderDone) {
  ServiceOnBus service("notification-server-3");
  ASSERT_TRUE(service.registered);
  service.server.capabilities = {"body", "actions"};
  const NotificationServer& server = service.server;
  clearNotificationActions();
  registerApplicationViews();

  testing::StoreFixture f;
  updateState(*f.store, [](AppState& s) {
    Reminder r;
    r.id = "r1";
    r.title = "Call the plumber";
    r.date = "2026-03-09";
    r.time = "10:00";
    s.reminders = s.reminders.prepended(std::move(r));
  });
  testing::addDueDose(*f.store);
  updateSettings(*f.store, [](Settings& s) { s.notificationsEnabled = true; });
  QtPlatform platform(nullptr, [] {});
  NotificationLoop loop(*f.store, platform, /*locked=*/false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.size() == 2; }, 5000));

  std::map<QString, uint> idOf; // action key → notice id
  for (std::size_t i = 0; i < server.received.size(); ++i) {
    ASSERT_EQ(server.received[i].actions.size(), 2) << server.received[i].summary.toStdString();
    idOf[server.received[i].actions[0]] = static_cast<uint>(i + 1);
  }
  ASSERT_TRUE(idOf.count("rem-r1") && idOf.count("med-l1"));
  EXPECT_EQ(server.received[idOf["rem-r1"] - 1].actions[1], "✓ Done");
  EXPECT_EQ(server.received[idOf["med-l1"] - 1].actions[1], "✓ Taken");

  auto press = [&](uint id, const QString& key) {
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    signal << id << key;
    ASSERT_TRUE(service.bus.send(signal));
  };
  press(999, "med-l1"); // another program's notice
  press(idOf["rem-r1"], "rem-r1");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return f.store->state().reminders.findById("r1")->isCompleted; }, 5000));
  // Signals from one sender arrive in order: the foreign press was seen and ignored.
  EXPECT_EQ(f.store->state().medicationLogs.findById("l1")->status, "pending");
  press(idOf["med-l1"], "med-l1");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return f.store->state().medicationLogs.findById("l1")->status == "taken"; }, 5000));

  clearNotificationActions();
  clearPageViews();
  clearStartOfDayTasks();
  setLockViewFactory(nullptr);
}

} // namespace
} // namespace tavelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "notification_bus_test.moc"
