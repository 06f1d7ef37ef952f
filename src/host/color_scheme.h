#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QPalette>
#include <functional>
#include <vector>

namespace tavelo {

// The desktop's light/dark preference. Qt 6.4 has no colour-scheme API, so this asks the desktop
// portal (org.freedesktop.appearance color-scheme) where there is one and otherwise judges the
// application palette; changes of either are reported.
class ColorSchemeWatcher : public QObject {
  Q_OBJECT
public:
  explicit ColorSchemeWatcher(QObject* parent = nullptr);

  bool prefersLight() const { return light_; }

signals:
  void changed(bool light);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
  void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
  void update(bool light);
  static bool paletteIsLight();

  bool portal_ = false; // the portal answered; its word wins over the palette
  bool light_ = false;
};

// Marks the application palette set while it lives as Tavelo's own theme, so that without a portal
// the watcher never mistakes it for the desktop's preference (after dark had been shown, "auto"
// would otherwise stay dark on a light desktop).
class OwnPaletteChange {
public:
  // `applied` is the palette about to be set.
  explicit OwnPaletteChange(const QPalette& applied);
  ~OwnPaletteChange();
  OwnPaletteChange(const OwnPaletteChange&) = delete;
  OwnPaletteChange& operator=(const OwnPaletteChange&) = delete;
};

// Reads the portal's "color-scheme" value: 1 prefers dark, 2 prefers light, 0 no preference.
// Returns -1 when there is no portal.
int readPortalColorScheme();

} // namespace tavelo
