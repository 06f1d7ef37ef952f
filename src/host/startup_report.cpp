#include "startup_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace tavelo {

namespace {

double monotonicMillis(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The process's start in milliseconds since boot, from /proc/self/stat (field 22, in ticks).
std::optional<double> kernelStartMillis() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces and parentheses: the fields follow its last ')'.
  const auto close = text.rfind(')');
  if (close == std::string::npos)
    return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // After the name the state is field 3, so the start time (field 22) is the 20th from here.
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22)
      return std::strtod(field.c_str(), nullptr) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return std::nullopt;
}

} // namespace

double millisSinceProcessStart() {
  if (const char* launched = std::getenv(kLaunchedAtVariable); launched && *launched) {
    long long ns = 0;
    const char* end = launched + std::char_traits<char>::length(launched);
    if (auto [ptr, ec] = std::from_chars(launched, end, ns); ec == std::errc() && ptr == end)
      return monotonicMillis(CLOCK_MONOTONIC) - static_cast<double>(ns) / 1e6;
  }
  if (std::optional<double> start = kernelStartMillis())
    return monotonicMillis(CLOCK_BOOTTIME) - *start;
  return 0;
}

std::size_t residentBytes() {
  std::ifstream in("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  if (!(in >> size >> resident))
    return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::string startupReportLine(double millis, std::size_t resident) {
  char line[96];
  std::snprintf(line, sizeof line, "first frame %.1f ms after start, resident %.1f MB", millis,
                static_cast<double>(resident) / (1024.0 * 1024.0));
  return line;
}

FirstFrameReport::FirstFrameReport(QWidget* window) : QObject(window) {
  window->installEventFilter(this);
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && !seen_) {
    seen_ = true;
    // The frame is flushed to the screen once the paint of the whole window returns.
    QTimer::singleShot(0, this, [] {
      const std::string line = startupReportLine(millisSinceProcessStart(), residentBytes());
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
  }
  return QObject::eventFilter(watched, event);
}

} // namespace tavelo
