#include "host.h"

#include "core/clock.h"
#include "core/ids.h"
#include "main_window.h"
#include "qt_platform.h"
#include "sqlite_local_store.h"
#include "store/app_store.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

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

} // namespace

void setRootViewFactory(RootViewFactory factory) {
  rootViewFactory() = std::move(factory);
}

QString couldNotRunMessage(const QString& reason) {
  return QStringLiteral("Tavelo could not be run: %1").arg(reason);
}

Host::Host(std::filesystem::path dataFolder, std::unique_ptr<Clock> clock,
           std::unique_ptr<IdGenerator> ids)
    : databaseFile_(dataFolder / "tavelo.db"), clock_(std::move(clock)), ids_(std::move(ids)) {
  if (!clock_)
    clock_ = std::make_unique<SystemClock>();
  if (!ids_)
    ids_ = std::make_unique<RandomIdGenerator>();
  localStore_ = std::make_unique<SqliteLocalStore>(databaseFile_);
  platform_ = std::make_unique<QtPlatform>(localStore_.get(), [this] { reload(); });
  window_ = std::make_unique<MainWindow>();
  platform_->setWindow(window_.get());
  buildStoreAndViews();
}

Host::~Host() {
  // Views first: they hold observations of the store.
  if (window_)
    delete window_->takeCentralWidget();
}

Platform& Host::platform() {
  return *platform_;
}

void Host::buildStoreAndViews() {
  store_ = std::make_unique<AppStore>(*clock_, *ids_, localStore_.get());
  QWidget* view = rootViewFactory() ? rootViewFactory()(*store_, *platform_) : emptyRootView();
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
  // Qt ends the program itself when it cannot reach a display; say plainly what happened.
  static QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtFatalMsg)
          std::fprintf(stderr, "%s\n", qUtf8Printable(couldNotRunMessage(message)));
        if (previous)
          previous(type, context, message);
      });

  QApplication app(argc, argv);
  configureApplication();

  std::unique_ptr<Host> host;
  try {
    host = std::make_unique<Host>(defaultDataFolder());
    host->window().show();
  } catch (const std::exception& e) {
    const QString message = couldNotRunMessage(QString::fromUtf8(e.what()));
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    QMessageBox::critical(nullptr, kProductName, message);
    return 1;
  }
  return app.exec();
}

} // namespace tavelo
