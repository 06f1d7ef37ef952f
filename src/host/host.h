#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tavelo {

class AppStore;
class Clock;
class IdGenerator;
class LocalStore;
class MainWindow;
class Platform;
class QtPlatform;

// Builds what the window shows for a freshly loaded store. The shell registers its own; until then
// the window shows an empty page.
using RootViewFactory = std::function<QWidget*(AppStore&, Platform&)>;
void setRootViewFactory(RootViewFactory factory);

// The native side of the program: the window, the local store, the platform facilities and the
// AppStore. A reload discards the views and the AppStore and builds both anew from the local store.
class Host : public QObject {
  Q_OBJECT
public:
  // `dataFolder` holds the local store; `store` may be given instead (tests). Clock and ids default
  // to the real ones.
  // `crashMarker` is the file a fatal signal leaves its trace in (empty: no crash hooks).
  explicit Host(std::filesystem::path dataFolder, std::unique_ptr<Clock> clock = nullptr,
                std::unique_ptr<IdGenerator> ids = nullptr, std::filesystem::path crashMarker = {});
  ~Host() override;

  MainWindow& window() { return *window_; }
  AppStore& store() { return *store_; }
  Platform& platform();
  const std::filesystem::path& databaseFile() const { return databaseFile_; }

  // Reload as the pages ask for it: after the current event, so the caller is not destroyed
  // beneath itself.
  void reload();
  void reloadNow();

  // Replaces everything in the window with the error screen (after the current event).
  void showErrorScreen(const QString& message, const std::string& diagnostic);

signals:
  void reloaded();

private:
  void buildStoreAndViews();

  std::filesystem::path databaseFile_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<IdGenerator> ids_;
  std::unique_ptr<LocalStore> localStore_;
  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<AppStore> store_;
  std::unique_ptr<MainWindow> window_;
};

// Product name, version and application id of the running application.
void configureApplication();

// The program: QApplication, metadata, the host and its window; returns the exit code.
int runApplication(int argc, char** argv);

// The per-user cache folder: $XDG_CACHE_HOME/Tavelo, else ~/.cache/Tavelo.
std::filesystem::path defaultCacheFolder();

// What `tavelo --help` prints: the options, and where the data and the cache live.
std::string commandLineHelp(const std::filesystem::path& dataFolder,
                            const std::filesystem::path& cacheFolder);

// The message printed when the program cannot start.
QString couldNotRunMessage(const QString& reason);

} // namespace tavelo
