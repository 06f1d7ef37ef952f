#pragma once

#include "store/crash_log.h"

#include <QApplication>
#include <filesystem>
#include <functional>
#include <string>

namespace tavelo {

class Clock;
class LocalStore;

// Where uncaught failures go. Installed once, before anything is drawn; the local store may be
// changed on reload.
void installCrashHooks(LocalStore* store, const Clock& clock,
                       const std::filesystem::path& markerFile);
void setCrashLogStore(LocalStore* store);

// The call trace of the latest exception thrown on this thread, captured where it was thrown,
// symbolised as far as the platform allows; or the current one.
std::string lastThrowStack();
std::string currentStack();

// A failure while a view was built or drawn: recorded as "render" and handed to the handler,
// which replaces the window's content with the error screen.
void reportRenderFailure(const std::string& message, const std::string& componentStack);
void setRenderFailureHandler(std::function<void(const CrashEntry&)> handler);
// A failure outside drawing that nobody caught ("sync").
void reportUncaughtFailure(const std::string& message);
// Background work failed and nobody waited for it ("promise").
void reportBackgroundFailure(const std::string& message);

// The message of the exception being handled (inside a catch block).
std::string currentExceptionMessage();

// The application object: failures escaping any event handler or slot end up in the crash log
// instead of ending the program.
class TaveloApplication : public QApplication {
public:
  TaveloApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The chain of views from the window down to a widget ("MainWindow > AppShell > …").
std::string widgetChain(const QObject* object);

} // namespace tavelo
