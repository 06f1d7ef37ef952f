/*
 * Works out whether the desktop prefers light or dark and reports changes. The desktop portal is
 * asked over D-Bus first; while it states no preference, the lightness of the application's window
 * colour decides. Tavelo replaces that same palette with its own, so a shared record keeps the
 * desktop's last known lightness and tells the two apart. An OwnPaletteChange must therefore be
 * alive while the palette is being set.
 */
#include "color_scheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <optional>

namespace tavelo {

namespace {
constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";

// Tavelo's own palette: the window colour it sets, and whether it is being set right now.
struct OwnPalette {
  QColor window;
  // A count rather than a flag, so that nested changes end only with the outermost one.
  int applying = 0;
  std::optional<bool> desktopLight; // the desktop's palette before Tavelo's replaced it
};
OwnPalette& ownPalette() {
  static OwnPalette own;
  return own;
}

// True during a change and afterwards, for as long as the window colour is still the one Tavelo
// set.
bool showsOwnPalette() {
  const OwnPalette& own = ownPalette();
  return own.applying > 0 ||
         (own.window.isValid() && QGuiApplication::palette().color(QPalette::Window) == own.window);
}

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant v) {
  while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
    v = v.value<QDBusVariant>().variant();
  return v;
}
} // namespace

// Blocks the caller for up to 500 ms waiting for the reply. An error reply or an unreadable value
// also gives -1.
int readPortalColorScheme() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() ||
      !bus.interface()->isServiceRegistered(kPortalService).value())
    return -1;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, "Read");
  call << QString(kAppearance) << QString(kColorScheme);
  QDBusMessage reply = bus.call(call, QDBus::Block, 500);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return -1;
  bool ok = false;
  const uint value = unwrap(reply.arguments().first()).toUInt(&ok);
  return ok ? static_cast<int>(value) : -1;
}

ColorSchemeWatcher::ColorSchemeWatcher(QObject* parent) : QObject(parent) {
  const int scheme = readPortalColorScheme();
  // Both 0 and -1 leave the decision to the palette. light_ is set directly, so construction emits
  // no signal.
  if (scheme == 1 || scheme == 2) {
    portal_ = true;
    light_ = scheme == 2;
  } else {
    light_ = paletteIsLight();
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected())
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, "SettingChanged", this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
  if (qApp)
    qApp->installEventFilter(this);
}

OwnPaletteChange::OwnPaletteChange(const QPalette& applied) {
  OwnPalette& own = ownPalette();
  // Must come before the count goes up, after which showsOwnPalette() is true. If Tavelo's palette
  // already shows, the earlier reading is kept: going from light theme to dark on a light desktop
  // leaves desktopLight true.
  if (!showsOwnPalette())
    own.desktopLight = QGuiApplication::palette().color(QPalette::Window).lightness() > 127;
  ++own.applying;
  own.window = applied.color(QPalette::Window);
}

OwnPaletteChange::~OwnPaletteChange() {
  --ownPalette().applying;
}

bool ColorSchemeWatcher::paletteIsLight() {
  // While Tavelo's palette shows, the desktop's is the one it replaced.
  if (showsOwnPalette() && ownPalette().desktopLight)
    return *ownPalette().desktopLight;
  // Lightness runs from 0 to 255, so 128 is the first value taken as light.
  return QGuiApplication::palette().color(QPalette::Window).lightness() > 127;
}

void ColorSchemeWatcher::update(bool light) {
  if (light == light_)
    return;
  light_ = light;
  emit changed(light);
}

bool ColorSchemeWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !portal_ &&
      !showsOwnPalette())
    update(paletteIsLight());
  return QObject::eventFilter(watched, event);
}

void ColorSchemeWatcher::portalSettingChanged(const QString& group, const QString& key,
                                              const QDBusVariant& value) {
  if (group != kAppearance || key != kColorScheme)
    return;
  // An unreadable value becomes 0 and is handled as no preference.
  const uint scheme = unwrap(value.variant()).toUInt();
  if (scheme == 1 || scheme == 2) {
    portal_ = true;
    update(scheme == 2);
  } else {
    // Hands the decision back to the palette, so eventFilter reacts to palette changes again.
    portal_ = false;
    update(paletteIsLight());
  }
}

} // namespace tavelo
