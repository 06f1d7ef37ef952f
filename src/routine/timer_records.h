#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace tavelo {

// A countdown or a pomodoro on the Timer page. Timers live only while the application runs.
struct Timer {
  std::string id;
  std::string label;
  std::int64_t totalSeconds = 0; // of the current countdown (a pomodoro's current phase)
  std::int64_t remainingSeconds = 0;
  bool isRunning = false; // may stay true at 0 until the next tick clears it
  std::string color;
  std::string mode = "timer";       // "timer" or "pomodoro"
  std::string pomodoroPhase;        // pomodoro only: "work", "short_break" or "long_break"
  std::int64_t pomodoroSession = 0; // pomodoro only: the focus session, from 1 (0: missing)
  json::SparseObject extra;
};

// The lengths of a pomodoro cycle, read when a pomodoro starts or changes phase.
struct PomodoroConfig {
  std::int64_t workMinutes = 25;
  std::int64_t shortBreakMinutes = 5;
  std::int64_t longBreakMinutes = 15;
  std::int64_t sessionsBeforeLong = 4; // a long break follows each focus session a multiple of it
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Timer> {
  static constexpr auto list = std::tuple{field("id", &Timer::id),
                                          field("label", &Timer::label),
                                          field("totalSeconds", &Timer::totalSeconds),
                                          field("remainingSeconds", &Timer::remainingSeconds),
                                          field("isRunning", &Timer::isRunning),
                                          field("color", &Timer::color),
                                          field("mode", &Timer::mode),
                                          field("pomodoroPhase", &Timer::pomodoroPhase),
                                          field("pomodoroSession", &Timer::pomodoroSession)};
};
template <> struct Fields<PomodoroConfig> {
  static constexpr auto list =
      std::tuple{field("workMinutes", &PomodoroConfig::workMinutes),
                 field("shortBreakMinutes", &PomodoroConfig::shortBreakMinutes),
                 field("longBreakMinutes", &PomodoroConfig::longBreakMinutes),
                 field("sessionsBeforeLong", &PomodoroConfig::sessionsBeforeLong)};
};
} // namespace codec

} // namespace tavelo
