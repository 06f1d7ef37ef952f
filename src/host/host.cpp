#include "host.h"

#include "core/clock.h"
#include "core/ids.h"
#include "crash_hooks.h"
#include "error_screen.h"
#include "main_window.h"
#include "qt_platform.h"
#include "single_instance.h"
#include "sqlite_local_store.h"
#include "startup_report.h"
#include "store/app_store.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <string_view>

namespace tavelo {

namespace {

RootViewFactory& rootViewFactory() {
  static RootViewFactory factory;
  return factory;
}

QWidget* emptyRootView() {
  auto* view = new QWidget();
  view->setObjectName("root");
  return view;
}

// With no session bus named, the D-Bus library starts a bus daemon of its own for the display
// (dbus-launch) on first use: a bus nobody else listens on, at a cost at every start. The user's
// bus at its standard place is used when there is one; else there is none.
void noBusAutolaunch() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    const std::filesystem::path bus = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    if (std::filesystem::is_socket(bus, error)) {
      setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus.string()).c_str(), 1);
      return;
    }
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace

void setRootViewFactory(RootViewFactory factory) {
  rootViewFactory() = std::move(factory);
}

std::filesystem::path defaultCacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "Tavelo";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".cache" / "Tavelo";
}

std::string commandLineHelp(const std::filesystem::path& dataFolder,
                            const std::filesystem::path& cacheFolder) {
  return "Usage: tavelo [option]\n"
         "\n"
         "Tavelo keeps a household's health, money and daily routine in one local store.\n"
         "\n"
         "Options:\n"
         "  -h, --help       Show this help and exit.\n"
         "  -v, --version    Show the version and exit.\n"
         "  --startup-report Show the window, print the time from start to its first painted\n"
         "                   frame and the memory held, then exit.\n"
         "Qt's own options (for example -platform offscreen) are accepted as well.\n"
         "\n"
         "Your data lives in " +
         (dataFolder / "tavelo.db").string() +
         "\n"
         "  (under $XDG_DATA_HOME when it is set). Back it up from Settings.\n"
         "The crash marker is kept in " +
         cacheFolder.string() +
         "\n"
         "Only one copy runs per data folder: starting Tavelo again brings its window to the "
         "front.\n";
}

QString couldNotRunMessage(const QString& reason) {
  return QStringLiteral("Tavelo could not be run: %1").arg(reason);
}

Host::Host(std::filesystem::path dataFolder, std::unique_ptr<Clock> clock,
           std::unique_ptr<IdGenerator> ids, std::filesystem::path crashMarker)
    : databaseFile_(dataFolder / "tavelo.db"), clock_(std::move(clock)), ids_(std::move(ids)) {
  if (!clock_)
    clock_ = std::make_unique<SystemClock>();
  if (!ids_)
    ids_ = std::make_unique<RandomIdGenerator>();
  localStore_ = std::make_unique<SqliteLocalStore>(databaseFile_);
  // Before anything is drawn: every failure from now on reaches the crash log.
  if (!crashMarker.empty())
    installCrashHooks(localStore_.get(), *clock_, crashMarker);
  setCrashLogStore(localStore_.get());
  setRenderFailureHandler([this](const CrashEntry& failure) {
    showErrorScreen(QString::fromStdString(failure.message), diagnosticText(failure, *clock_));
  });
  platform_ = std::make_unique<QtPlatform>(localStore_.get(), [this] { reload(); });
  window_ = std::make_unique<MainWindow>();
  platform_->setWindow(window_.get());
  buildStoreAndViews();
}

void Host::showErrorScreen(const QString& message, const std::string& diagnostic) {
  QTimer::singleShot(0, this, [this, message, diagnostic] {
    if (qobject_cast<ErrorScreen*>(window_->centralWidget()))
      return; // the first failure is the one to show
    delete window_->takeCentralWidget();
    window_->setCentralWidget(new ErrorScreen(
        message, [this] { reload(); },
        [this, diagnostic] { platform_->writeClipboard(diagnostic); }));
  });
}

Host::~Host() {
  // Background work (a receipt being read, a backup being sealed) uses the platform and the store;
  // it finishes before they go. QApplication would wait only after the host is gone.
  QThreadPool::globalInstance()->waitForDone();
  setRenderFailureHandler(nullptr);
  // Views first: they hold observations of the store.
  if (window_)
    delete window_->takeCentralWidget();
}

Platform& Host::platform() {
  return *platform_;
}

void Host::buildStoreAndViews() {
  store_ = std::make_unique<AppStore>(*clock_, *ids_, localStore_.get());
  // Reading the store freed as much memory as the document's text, in pieces too small for the
  // allocator to hand back by itself.
  malloc_trim(0);
  QWidget* view = nullptr;
  try {
    view = rootViewFactory() ? rootViewFactory()(*store_, *platform_) : emptyRootView();
  } catch (...) {
    // The shell itself (sidebar, lock screen) failed: the error screen replaces the empty window.
    reportRenderFailure(currentExceptionMessage(), widgetChain(window_.get()) + " > root view");
    view = emptyRootView();
  }
  window_->setCentralWidget(view);
}

void Host::reload() {
  QTimer::singleShot(0, this, [this] { reloadNow(); });
}

void Host::reloadNow() {
  delete window_->takeCentralWidget();
  store_.reset();
  buildStoreAndViews();
  emit reloaded();
}

void configureApplication() {
  QApplication::setApplicationName(kProductName);
  QApplication::setApplicationVersion(kVersion);
  QApplication::setOrganizationName(kProductName);
  QApplication::setDesktopFileName(kApplicationId);
}

int runApplication(int argc, char** argv) {
  bool startupReport = false;
  // Answered without a window, so they work with no display at all.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kStartupReportOption)
      startupReport = true;
    if (arg == "--version" || arg == "-v") {
      std::printf("%s %s\n", kProductName, kVersion);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", commandLineHelp(defaultDataFolder(), defaultCacheFolder()).c_str());
      return 0;
    }
  }

  // Qt ends the program itself when it cannot reach a display; say plainly what happened.
  static QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtFatalMsg)
          std::fprintf(stderr, "%s\n", qUtf8Printable(couldNotRunMessage(message)));
        if (previous)
          previous(type, context, message);
      });

  noBusAutolaunch();
  TaveloApplication app(argc, argv);
  configureApplication();
  // The installed theme icon when there is one, else the one built in.
  QApplication::setWindowIcon(
      QIcon::fromTheme(kApplicationId, QIcon(QStringLiteral(":/icons/app.tavelo.desktop.svg"))));

  // A second copy on the same data would overwrite the first one's records: hand over instead.
  const std::filesystem::path dataFolder = defaultDataFolder();
  SingleInstance instance(dataFolder, defaultRuntimeFolder());
  switch (instance.claim()) {
  case SingleInstance::Claim::First:
    break;
  case SingleInstance::Claim::HandedOver:
    return 0;
  case SingleInstance::Claim::NotAnswering: {
    const QString message = alreadyRunningMessage(dataFolder);
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    // Offscreen there is nobody to read or dismiss a box.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      QMessageBox::warning(nullptr, kProductName, message);
    return 1;
  }
  }

  std::unique_ptr<Host> host;
  try {
    host =
        std::make_unique<Host>(dataFolder, nullptr, nullptr, defaultCacheFolder() / "crash-marker");
    if (startupReport)
      new FirstFrameReport(&host->window());
    host->window().show();
    QObject::connect(&instance, &SingleInstance::activationRequested, host.get(),
                     [&host] { host->window().bringToFront(); });
  } catch (const std::exception& e) {
    const QString message = couldNotRunMessage(QString::fromUtf8(e.what()));
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    QMessageBox::critical(nullptr, kProductName, message);
    return 1;
  }
  return app.exec();
}

} // namespace tavelo
