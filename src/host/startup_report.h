#pragma once

#include <QObject>
#include <cstddef>
#include <string>

class QWidget;

namespace tavelo {

// `tavelo --startup-report`: the window is shown as usual, and right after its first frame is
// painted the program prints how long that took from the start of the process and how much memory
// it holds, then exits. The start-up benchmark (bench/startup_bench.py) reads that line.
inline constexpr const char* kStartupReportOption = "--startup-report";
// A launcher may give its own reading of CLOCK_MONOTONIC (nanoseconds) taken just before it
// started the program; without it the kernel's record of the start is used (10 ms steps).
inline constexpr const char* kLaunchedAtVariable = "TAVELO_LAUNCHED_AT_NS";

// Milliseconds since the process started (see kLaunchedAtVariable).
double millisSinceProcessStart();
// The resident memory of this process, in bytes (0 when it cannot be read).
std::size_t residentBytes();

// "first frame 183.4 ms after start, resident 48.2 MB"
std::string startupReportLine(double millis, std::size_t resident);

// Watches `window` for its first paint; once the frame is out, prints the report line to
// standard output and quits the application.
class FirstFrameReport : public QObject {
  Q_OBJECT
public:
  explicit FirstFrameReport(QWidget* window);
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool seen_ = false;
};

} // namespace tavelo
