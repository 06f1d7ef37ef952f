#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

namespace tavelo::testing {

// Runs the event loop until a precise timer started now fires `ms` later, and calls `probe` from
// it. Timers fire in the order they fall due, so at that point every timer due earlier has run
// and none due later has, however busy the machine is: a sound check that something did not
// happen, where a fixed wait is not. False when the timer never fired.
template <class Probe> [[nodiscard]] bool probeWhenDue(int ms, Probe probe) {
  QObject context; // a timer left behind by a failed wait dies with it
  bool fired = false;
  QTimer::singleShot(ms, Qt::PreciseTimer, &context, [&] {
    probe();
    fired = true;
  });
  return QTest::qWaitFor([&] { return fired; }, ms + 10'000);
}

} // namespace tavelo::testing
