// "auto" follows the desktop, never the palette Tavelo itself has put in place.
#include "host/color_scheme.h"
#include "host/qt_platform.h"
#include "shell/theme.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

QPalette desktopPalette(bool light) {
  QPalette p;
  p.setColor(QPalette::Window, light ? QColor(239, 239, 239) : QColor(30, 30, 30));
  return p;
}

TEST(ThemeAndDesktopScheme, ApplyingAThemeLeavesTheDesktopPreferenceAsItWas) {
  if (readPortalColorScheme() >= 0)
    GTEST_SKIP() << "a desktop portal answers here";
  const QPalette original = QApplication::palette();
  QApplication::setPalette(desktopPalette(true));
  QtPlatform platform(nullptr, {});
  ASSERT_TRUE(platform.prefersLightScheme());
  std::vector<bool> seen;
  auto off = platform.onColorSchemeChange([&](bool light) { seen.push_back(light); });

  applyTheme(true);
  applyTheme(false); // dark shown on a light desktop
  QCoreApplication::processEvents();
  EXPECT_TRUE(platform.prefersLightScheme());
  EXPECT_TRUE(seen.empty()) << "our own palette was reported as the desktop's";

  // A platform that starts while the dark theme shows still sees the light desktop.
  QtPlatform later(nullptr, {});
  EXPECT_TRUE(later.prefersLightScheme());

  // The desktop's own change is still followed.
  QApplication::setPalette(desktopPalette(false));
  QCoreApplication::processEvents();
  EXPECT_FALSE(platform.prefersLightScheme());
  EXPECT_EQ(seen, std::vector<bool>{false});
  off();
  QApplication::setPalette(original);
}

} // namespace
} // namespace tavelo
