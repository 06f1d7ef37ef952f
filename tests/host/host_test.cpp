/*
 * Checks the program around the pages: the host with its window, store and platform, and the
 * platform's services for colours and files. Host tests start a complete host in a temporary
 * folder and follow it through starting, reloading and closing. The platform tests then use real
 * files and the real application palette, and one runs in a child process because it lowers a
 * limit of the whole process. Shared settings, namely the view factory and the palette, are put
 * back afterwards so that tests do not affect one another.
 */
#include "core/clock.h"
#include "core/ids.h"
#include "host/color_scheme.h"
#include "host/host.h"
#include "host/main_window.h"
#include "host/platform.h"
#include "host/qt_platform.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace tavelo {
namespace {

class HostTest : public ::testing::Test {
protected:
  // The factory is set by a free function and so outlives the test, while one installed here may
  // hold references to the test's local variables. Clearing it keeps later hosts from calling it.
  void TearDown() override { setRootViewFactory(nullptr); }

  // Every call makes a host over the same folder, with a fixed time and predictable ids so that
  // results can be compared.
  std::unique_ptr<Host> start() {
    return std::make_unique<Host>(std::filesystem::path(dir.path().toStdString()) / "Tavelo",
                                  std::make_unique<FixedClock>(testing::kTuesdayMorning),
                                  std::make_unique<SequentialIdGenerator>());
  }
  // A member of the fixture, so the folder outlives the host, which is a local variable of the
  // test body.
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
  EXPECT_EQ(QApplication::desktopFileName(), "app.tavelo.desktop");
  EXPECT_NE(w.centralWidget(), nullptr);
  // The database file appears with the first change, not at the start. A missing file counts as an
  // empty load.
  EXPECT_FALSE(std::filesystem::exists(host->databaseFile()));
  EXPECT_EQ(host->store().loadKind(), LoadOutcome::Kind::Empty);
}

TEST_F(HostTest, ReloadReadsTheStoreAgainAndRebuildsTheViews) {
  int built = 0;
  // Must be set before the host starts, since starting already builds the first view, as the count
  // of 1 shows.
  setRootViewFactory([&](AppStore& store, Platform&) {
    ++built;
    return new QLabel(QString::fromStdString(store.state().profile->name));
  });
  auto host = start();
  EXPECT_EQ(built, 1);
  updateProfile(host->store(), [](Profile& p) { p.name = "Asha"; });
  EXPECT_TRUE(std::filesystem::exists(host->databaseFile()));
  // The load kind tells how the store began, so saving a change does not alter it. It becomes
  // Loaded only after the reload has read the file.
  EXPECT_EQ(host->store().loadKind(), LoadOutcome::Kind::Empty);

  // The spy is attached before the request, so it cannot miss the signal. Right after the call the
  // count is still 0, because the reload waits for the event loop, which runs inside wait for at
  // most two seconds.
  QSignalSpy reloaded(host.get(), &Host::reloaded);
  host->platform().reload(); // as a page asks for it: after the current event
  EXPECT_EQ(reloaded.count(), 0);
  ASSERT_TRUE(reloaded.wait(2000));
  EXPECT_EQ(built, 2);
  EXPECT_EQ(host->store().loadKind(), LoadOutcome::Kind::Loaded);
  auto* label = qobject_cast<QLabel*>(host->window().centralWidget());
  ASSERT_NE(label, nullptr);
  // The new view takes the name from the store that was read again, so the change did reach the
  // file.
  EXPECT_EQ(label->text(), "Asha");
}

// Closing the window while a receipt is still being read: the host waits for the work, which
// uses its platform, before its members go (under the sanitizer build a use after free shows).
TEST_F(HostTest, ClosingWhileBackgroundWorkUsesThePlatformWaitsForIt) {
  QImage blank(200, 80, QImage::Format_RGB32);
  blank.fill(Qt::white);
  const std::string picture = dir.filePath("blank.png").toStdString();
  ASSERT_TRUE(blank.save(QString::fromStdString(picture)));

  auto host = start();
  Platform& platform = host->platform();
  // Atomic, because the worker thread writes these while the test's thread reads them.
  std::atomic<bool> begun = false;
  std::atomic<bool> finished = false;
  QFuture<void> work = QtConcurrent::run([&platform, &begun, &finished, picture] {
    begun = true;
    // The pause makes it likely that the host is already closing when the platform is called,
    // which is the moment under test.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    try {
      platform.recognizeText(picture);
    } catch (const std::exception&) {
      // no English data on this machine: the engine was still used
    }
    finished = true;
  });
  // Without this the work might still be queued when the host goes, and the test would not cover
  // work that is already running.
  while (!begun)
    std::this_thread::yield();
  host.reset();
  // Has to be read before waitForFinished, which would itself wait for the flag to become true and
  // hide a host that did not wait.
  EXPECT_TRUE(finished) << "the host went while its platform was still in use";
  work.waitForFinished();
}

TEST(ColorScheme, FollowsThePaletteWhenTheDesktopHasNoPortal) {
  // A desktop portal's answer would take the place of the palette this test changes; a negative
  // result means there is none.
  if (readPortalColorScheme() >= 0)
    GTEST_SKIP() << "a desktop portal answers here";
  // The palette belongs to the whole application, so it is kept here and put back at the end for
  // the tests that follow.
  const QPalette original = QApplication::palette();
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(20, 20, 20));
  QApplication::setPalette(dark);
  QtPlatform platform(nullptr, {});
  EXPECT_FALSE(platform.prefersLightScheme());
  std::vector<bool> seen;
  // Subscribing returns a function that ends the subscription. The listener writes to a local
  // vector, so it must be ended before that vector goes.
  auto off = platform.onColorSchemeChange([&](bool light) { seen.push_back(light); });
  QPalette light;
  light.setColor(QPalette::Window, QColor(245, 245, 245));
  QApplication::setPalette(light);
  // Lets Qt deliver the palette change before the result is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(platform.prefersLightScheme());
  off();
  QApplication::setPalette(dark);
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, std::vector<bool>{true}) << "no report after unsubscribing";
  QApplication::setPalette(original);
}

// An empty result means success, otherwise it is the reason. The text mixes line breaks with
// characters of several UTF-8 bytes, and reading the file back without text mode would reveal any
// change to them. A missing folder is reported, not created.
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

// Overwriting a backup where the kernel refuses to grow files (a file size limit, in a child
// process): the write fails with a reason and the old file keeps every byte.
void failedOverwriteScenario(const QString& folder) {
  // Uses _exit so that the child ends at once, without the exit handlers and static destructors it
  // shares with the test program. That also skips flushing, hence the explicit fflush.
  auto fail = [](const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
    _exit(1);
  };
  const QString path = folder + "/backup.json";
  // 600 bytes fit under the limit of 1000 set below, and the 5000 of the second write do not.
  const std::string old(600, 'o');
  if (!writeTextFileAtomically(path, old).empty())
    fail("the first backup could not be written");
  // By default this signal ends the process. Ignored, it lets the write fail with an error that
  // the function can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Just the soft limit is lowered; the hard limit stays as it was read.
  limit.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  if (writeTextFileAtomically(path, std::string(5000, 'n')).empty())
    fail("a write past the file size limit reported success");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.readAll().toStdString() != old)
    fail("the old backup did not keep its bytes");
  // The write must also clear up after itself: the backup has to be the only file listed in the
  // folder.
  if (QDir(folder).entryList(QDir::Files) != QStringList{"backup.json"})
    fail("a partial file was left beside the backup");
  std::fprintf(stderr, "failed overwrite scenario passed\n");
  std::fflush(stderr);
  _exit(0);
}

TEST(SaveTextFile, AFailedOverwriteKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The scenario runs in a child process, so the size limit and the ignored signal end with it.
  // Both the exit code and the text on stderr must match.
  EXPECT_EXIT(failedOverwriteScenario(dir.path()), ::testing::ExitedWithCode(0),
              "failed overwrite scenario passed");
}

// A file over the limit is refused before it is read; one at the limit comes whole, every byte.
TEST(ReadFile, RefusesAFileOverTheLimitAndReadsOneAtItWhole) {
  QTemporaryDir dir;
  QtPlatform platform(nullptr, {});
  const QString big = dir.filePath("big.pdf");
  {
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(26 * 1024 * 1024)); // sparse: nothing is written
  }
  // 26 MiB against a limit of 25 MiB: too large is an expected answer, given as no value and not
  // as an exception.
  EXPECT_EQ(platform.readFile(big.toStdString(), 25 * 1024 * 1024), std::nullopt);

  std::string bytes(1000, '\0');
  // As 13 is odd, the low byte runs through all 256 values within the 1000 bytes. Zero bytes and
  // values above 127 would show up a read that stops early or converts text.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 13);
  const QString exact = dir.filePath("exact.bin");
  {
    QFile file(exact);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  EXPECT_EQ(platform.readFile(exact.toStdString(), bytes.size()), bytes);
  // The limit itself is allowed: 1000 bytes pass with a limit of 1000 and are refused with 999.
  EXPECT_EQ(platform.readFile(exact.toStdString(), bytes.size() - 1), std::nullopt);
  // A file that cannot be found throws, which lets a caller tell it apart from one that is too
  // large.
  EXPECT_THROW(platform.readFile(dir.filePath("missing.pdf").toStdString(), 100),
               std::runtime_error);
}

} // namespace
} // namespace tavelo

// The platform plugin is chosen while QApplication is being constructed, so the variable has to be
// set before that. The application object must then exist before any test makes a widget, and it
// lives until all of them have run. Offscreen drawing lets the tests run without a display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
