#include "core/clock.h"
#include "core/ids.h"
#include "host/color_scheme.h"
#include "host/host.h"
#include "host/main_window.h"
#include "host/qt_platform.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavelo {
namespace {

class HostTest : public ::testing::Test {
protected:
  void TearDown() override { setRootViewFactory(nullptr); }

  std::unique_ptr<Host> start() {
    return std::make_unique<Host>(std::filesystem::path(dir.path().toStdString()) / "Tavelo",
                                  std::make_unique<FixedClock>(testing::kTuesdayMorning),
                                  std::make_unique<SequentialIdGenerator>());
  }
  QTemporaryDir dir;
};

TEST_F(HostTest, TheWindowHasItsTitleAndSizesAndStartingWritesNothing) {
  configureApplication();
  auto host = start();
  MainWindow& w = host->window();
  w.show();
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Tavelo — Personal Management"));
  EXPECT_EQ(w.size(), QSize(1200, 760));
  EXPECT_EQ(w.minimumSize(), QSize(900, 600));
  w.resize(400, 300);
  EXPECT_EQ(w.size(), QSize(900, 600)) << "never smaller than the minimum";
  EXPECT_EQ(QApplication::applicationName(), "Tavelo");
  EXPECT_EQ(QApplication::applicationVersion(), "2.3.1");
  EXPECT_TRUE(QApplication::desktopFileName().endsWith(".desktop") ||
              QString(kApplicationId).endsWith(".desktop"));
  EXPECT_NE(w.centralWidget(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(host->databaseFile()));
  EXPECT_EQ(host->store().loadKind(), LoadOutcome::Kind::Empty);
}

TEST_F(HostTest, ReloadReadsTheStoreAgainAndRebuildsTheViews) {
  int built = 0;
  setRootViewFactory([&](AppStore& store, Platform&) {
    ++built;
    return new QLabel(QString::fromStdString(store.state().profile->name));
  });
  auto host = start();
  EXPECT_EQ(built, 1);
  updateProfile(host->store(), [](Profile& p) { p.name = "Asha"; });
  EXPECT_TRUE(std::filesystem::exists(host->databaseFile()));
  EXPECT_EQ(host->store().loadKind(), LoadOutcome::Kind::Empty);

  QSignalSpy reloaded(host.get(), &Host::reloaded);
  host->platform().reload(); // as a page asks for it: after the current event
  EXPECT_EQ(reloaded.count(), 0);
  ASSERT_TRUE(reloaded.wait(2000));
  EXPECT_EQ(built, 2);
  EXPECT_EQ(host->store().loadKind(), LoadOutcome::Kind::Loaded);
  auto* label = qobject_cast<QLabel*>(host->window().centralWidget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Asha");
}

TEST(ColorScheme, FollowsThePaletteWhenTheDesktopHasNoPortal) {
  if (readPortalColorScheme() >= 0)
    GTEST_SKIP() << "a desktop portal answers here";
  const QPalette original = QApplication::palette();
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(20, 20, 20));
  QApplication::setPalette(dark);
  QtPlatform platform(nullptr, {});
  EXPECT_FALSE(platform.prefersLightScheme());
  std::vector<bool> seen;
  auto off = platform.onColorSchemeChange([&](bool light) { seen.push_back(light); });
  QPalette light;
  light.setColor(QPalette::Window, QColor(245, 245, 245));
  QApplication::setPalette(light);
  QCoreApplication::processEvents();
  EXPECT_TRUE(platform.prefersLightScheme());
  off();
  QApplication::setPalette(dark);
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, std::vector<bool>{true}) << "no report after unsubscribing";
  QApplication::setPalette(original);
}

TEST(SaveTextFile, WritesExactlyTheTextOrSaysWhy) {
  QTemporaryDir dir;
  const std::string text = "{\n  \"name\": \"Asha ✓ 😊\"\n}";
  const QString path = dir.filePath("backup.json");
  EXPECT_EQ(writeTextFileAtomically(path, text), "");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), text);
  EXPECT_NE(writeTextFileAtomically(dir.filePath("missing/folder/x.json"), text), "");
}

} // namespace
} // namespace tavelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
