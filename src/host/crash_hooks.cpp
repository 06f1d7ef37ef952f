/*
 * Turns failures into crash-log entries. Exceptions are caught around event delivery or end in the
 * terminate handler, and both are recorded at once with the call trace saved when they were
 * thrown. Fatal signals cannot use the store, so their handler writes to a marker file opened
 * beforehand, and the next call of installCrashHooks turns it into an entry. Failures while
 * drawing also go to a handler that can show them. Nothing is recorded until a store and a clock
 * are set.
 */
#include "crash_hooks.h"

#include "core/clock.h"
#include "store/app_store.h"
#include "store/local_store.h"

#include <QWidget>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <typeinfo>
#include <unistd.h>

namespace tavelo {

namespace {

LocalStore* crashStore = nullptr;
const Clock* crashClock = nullptr;
std::function<void(const CrashEntry&)> renderHandler;
int markerFd = -1;
std::terminate_handler previousTerminate = nullptr;

constexpr int kMaxFrames = 64;
// One buffer per thread, so a throw elsewhere cannot replace the trace of the failure being
// handled. Its fixed size means that saving a trace needs no memory for the frames.
thread_local void* throwFrames[kMaxFrames];
thread_local int throwFrameCount = 0;

// For example "app(_Z3foov+0x1f) [0x10]" becomes "app: foo()+0x1f". A line without a name, such as
// "app(+0x1f)", or with one that does not demangle is returned unchanged.
std::string demangleLine(const char* line) {
  // "binary(mangled+0x1f) [0x…]" → "binary: demangled+0x1f"
  std::string text(line);
  const auto open = text.find('(');
  const auto plus = text.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
    return text;
  const std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !readable)
    return text;
  std::string out =
      text.substr(0, open) + ": " + readable + text.substr(plus, text.find(')', plus) - plus);
  std::free(readable);
  return out;
}

// Leaves out the `skip` innermost frames, which belong to the tracing itself. With 5 frames and a
// skip of 1, four lines result; with nothing left, the text is empty.
std::string symbolise(void* const* frames, int count, int skip) {
  if (count <= skip)
    return {};
  char** lines = backtrace_symbols(frames + skip, count - skip);
  if (!lines)
    return {};
  std::string out;
  for (int i = 0; i < count - skip; ++i) {
    if (i)
      out += '\n';
    out += "    at " + demangleLine(lines[i]);
  }
  // backtrace_symbols returns a single block, so the strings in it are not freed one by one.
  std::free(lines);
  return out;
}

void record(const char* kind, const std::string& message, std::optional<std::string> stack,
            std::optional<std::string> componentStack) {
  if (!crashStore || !crashClock)
    return;
  // An empty trace is stored as no trace.
  if (stack && stack->empty())
    stack.reset();
  recordCrash(*crashStore, *crashClock,
              CrashEntry{kind, message.empty() ? kUnnamedFailureMessage : message, std::move(stack),
                         std::move(componentStack), ""});
}

const char* signalName(int sig) {
  switch (sig) {
  case SIGSEGV:
    return "SIGSEGV";
  case SIGABRT:
    return "SIGABRT";
  case SIGBUS:
    return "SIGBUS";
  case SIGFPE:
    return "SIGFPE";
  case SIGILL:
    return "SIGILL";
  }
  return "a fatal signal";
}

// Only async-signal-safe calls: the entry is left in the marker file and the next start records it.
void onFatalSignal(int sig) {
  if (markerFd >= 0) {
    const char* name = signalName(sig);
    // The message takes exactly one line and the frames follow it; collectMarker splits the file
    // at that first line break.
    const char head[] = "Tavelo stopped on ";
    (void)!write(markerFd, head, sizeof head - 1);
    (void)!write(markerFd, name, std::strlen(name));
    (void)!write(markerFd, "\n", 1);
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, n, markerFd);
    fsync(markerFd);
  }
  // Restores the default action before raising the signal again, so the process still ends by that
  // signal instead of coming back here.
  std::signal(sig, SIG_DFL);
  raise(sig);
}

void onTerminate() {
  std::string message = "The program was stopped (std::terminate)";
  // Terminate can also be called without an exception, and currentExceptionMessage must not run
  // then.
  if (std::exception_ptr e = std::current_exception())
    message += ": " + currentExceptionMessage();
  record("sync", message, lastThrowStack(), std::nullopt);
  if (previousTerminate)
    previousTerminate();
  // Raises SIGABRT, so onFatalSignal runs as well if its hook is installed.
  std::abort();
}

// A marker left by a fatal signal in the previous run becomes a crash-log entry now.
void collectMarker(const std::filesystem::path& markerFile) {
  std::ifstream in(markerFile);
  if (!in)
    return;
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  // An empty marker means that no fatal signal was written to it.
  if (content.empty())
    return;
  const auto firstLine = content.find('\n');
  // Without a line break the whole content becomes the message and the stack stays empty.
  const std::string message = content.substr(0, firstLine);
  std::string stack = firstLine == std::string::npos ? "" : content.substr(firstLine + 1);
  std::string readable;
  std::istringstream lines(stack);
  for (std::string line; std::getline(lines, line);)
    readable += (readable.empty() ? "" : "\n") + ("    at " + demangleLine(line.c_str()));
  record("sync", message, readable, std::nullopt);
}

} // namespace

// Call it only while an exception is being handled: a bare rethrow without one ends the program.
// Rethrowing does not pass through __cxa_throw, so the saved trace stays that of the original
// throw. Other exception types give an empty text, which the reporting functions replace with a
// general message.
std::string currentExceptionMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (const char* text) {
    return text;
  } catch (const std::string& text) {
    return text;
  } catch (...) {
    return {};
  }
}

// Gives the latest throw on the calling thread, whether or not it was caught, so ask before
// anything else throws. The skipped frame is the hook itself.
std::string lastThrowStack() {
  return symbolise(throwFrames, throwFrameCount, 1);
}

std::string currentStack() {
  void* frames[kMaxFrames];
  const int n = backtrace(frames, kMaxFrames);
  return symbolise(frames, n, 1);
}

// The store is not owned. With null, failures are no longer recorded, though render failures still
// reach their handler.
void setCrashLogStore(LocalStore* store) {
  crashStore = store;
}

// The clock is kept by address and must outlive the hooks.
void installCrashHooks(LocalStore* store, const Clock& clock,
                       const std::filesystem::path& markerFile) {
  crashStore = store;
  crashClock = &clock;
  std::error_code ec;
  // Runs after the store and clock are set, since record() needs both, and before the file is
  // opened below, which empties it.
  collectMarker(markerFile);
  std::filesystem::create_directories(markerFile.parent_path(), ec);
  // Opened now, truncated: the signal handler may not open files.
  if (markerFd >= 0)
    close(markerFd);
  markerFd = open(markerFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  previousTerminate = std::set_terminate(onTerminate);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
    std::signal(sig, onFatalSignal);
}

void setRenderFailureHandler(std::function<void(const CrashEntry&)> handler) {
  renderHandler = std::move(handler);
}

// Does not go through record(), because the handler needs the finished entry and gets it even when
// there is no store.
void reportRenderFailure(const std::string& message, const std::string& componentStack) {
  CrashEntry entry{"render", message.empty() ? kUnnamedFailureMessage : message, lastThrowStack(),
                   componentStack, ""};
  if (entry.stack && entry.stack->empty())
    entry.stack.reset();
  if (crashStore && crashClock)
    recordCrash(*crashStore, *crashClock, entry);
  if (renderHandler)
    renderHandler(entry);
}

void reportUncaughtFailure(const std::string& message) {
  record("sync", message, lastThrowStack(), std::nullopt);
}

void reportBackgroundFailure(const std::string& message) {
  record("promise", message, lastThrowStack(), std::nullopt);
}

// Climbs from the object to its topmost parent, putting each name in front, so the result reads
// from the outside in, as in "QWidget#main > QFrame > QLabel". Null gives an empty text.
std::string widgetChain(const QObject* object) {
  std::string chain;
  for (const QObject* o = object; o; o = o->parent()) {
    std::string name = o->metaObject()->className();
    if (!o->objectName().isEmpty())
      name += "#" + o->objectName().toStdString();
    chain = chain.empty() ? name : name + " > " + chain;
  }
  return chain;
}

TaveloApplication::TaveloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Exceptions stop here instead of travelling through Qt's event loop; the event then counts as not
// handled.
bool TaveloApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const ListenerFailure& e) {
    // A view failed to follow a change: as a failure to draw, it brings up the error screen.
    reportRenderFailure(e.what(), widgetChain(receiver) + " (following a change)");
    return false;
  } catch (...) {
    const std::string message = currentExceptionMessage();
    const QEvent::Type type = event->type();
    // Only these events on a widget count as drawing. An exception from a click, for instance, is
    // logged without calling the render handler.
    const bool drawing = type == QEvent::Paint || type == QEvent::Polish ||
                         type == QEvent::PolishRequest || type == QEvent::LayoutRequest ||
                         type == QEvent::Show;
    if (drawing && receiver->isWidgetType())
      reportRenderFailure(message, widgetChain(receiver));
    else
      reportUncaughtFailure(message);
    return false;
  }
}

} // namespace tavelo

// Every C++ throw passes here first: keep its call trace for the crash log, then throw as usual.
namespace __cxxabiv1 {
// Takes the place of the C++ runtime's function of the same name and finds the real one as the
// next definition in library search order. The trace must be taken now, because unwinding removes
// the very frames it describes.
extern "C" void __cxa_throw(void* thrown, std::type_info* type, void (*destroy)(void*)) {
  using Real = void (*)(void*, std::type_info*, void (*)(void*));
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "__cxa_throw"));
  if (!real)
    std::abort();
  tavelo::throwFrameCount = backtrace(tavelo::throwFrames, tavelo::kMaxFrames);
  // Does not return: control moves on to the matching handler or to std::terminate.
  real(thrown, type, destroy);
  __builtin_unreachable();
}
} // namespace __cxxabiv1
