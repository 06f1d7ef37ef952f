#pragma once

#include "core/collection.h"
#include "core/dates.h"
#include "timer_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// The quick-start buttons of the countdown tab: each starts a countdown labelled with its text.
struct TimerPreset {
  std::string_view label;
  std::int64_t seconds;
  std::string_view colour;
};
inline constexpr std::array<TimerPreset, 8> kTimerPresets{{{"1 min", 60, "#10B981"},
                                                           {"5 min", 300, "#06B6D4"},
                                                           {"10 min", 600, "#06B6D4"},
                                                           {"15 min", 900, "#3B82F6"},
                                                           {"25 min", 1500, "#8B5CF6"},
                                                           {"30 min", 1800, "#8B5CF6"},
                                                           {"45 min", 2700, "#F59E0B"},
                                                           {"60 min", 3600, "#EF4444"}}};
inline constexpr std::string_view kCustomTimerColour = "#06B6D4";
inline constexpr std::string_view kPomodoroColour = "#EF4444";
inline constexpr int kTickMs = 1000;
inline constexpr int kAlarmRepeatMs = 3000;

// Store actions. New timers are appended, so the list is oldest first.

Timer startTimer(AppStore& store, const std::string& label, std::int64_t seconds,
                 const std::string& colour);
// A first focus session of the configured length, labelled "🍅 Focus".
Timer startPomodoro(AppStore& store);
// Moves the pomodoro with that id to its next phase, running at once; others stay as they are.
void advancePomodoroPhase(AppStore& store, const std::string& id);
void pauseTimer(AppStore& store, const std::string& id);
void resumeTimer(AppStore& store, const std::string& id);
void cancelTimer(AppStore& store, const std::string& id);
// One second passes for every timer at once.
void tickTimers(AppStore& store);
void updatePomodoroConfig(AppStore& store, const std::function<void(PomodoroConfig&)>& edit);

// Pure rules.

// One second of one timer: a running timer above 0 counts down (and stays running, even at 0);
// any other stops running unless it is a paused one, which stays paused.
Timer tickedTimer(Timer timer);

bool isFinished(const Timer& timer);
bool isPaused(const Timer& timer);
bool isPomodoro(const Timer& timer);

// The phase a pomodoro moves to from where it is.
struct PomodoroStep {
  std::string phase; // "work", "short_break" or "long_break"
  std::int64_t session = 1;
  std::int64_t seconds = 0;
  std::string label;
};
PomodoroStep nextPomodoroPhase(const Timer& timer, const PomodoroConfig& config);

// "H:MM:SS" from an hour up, else "MM:SS".
std::string timeText(std::int64_t seconds);
// The remaining share in whole per cent (0 when the total is 0).
int remainingPercent(const Timer& timer);
// What a card is coloured in: a pomodoro by its phase, a countdown by its own colour.
std::string timerColour(const Timer& timer);
// "🎯 Focus", "☕ Break" or "🛋 Long Break".
std::string phaseBadge(std::string_view phase);

// "{n} active · {m} finished"
std::string timerCountsLine(const Collection<Timer>& timers);
// "Work 25m → Break 5m → Long break every 4 sessions"
std::string pomodoroSummary(const PomodoroConfig& config);

// The custom minutes field keeps digits only, at most four of them.
std::string customMinutesText(std::string_view typed);
// Starts a countdown of the typed minutes, labelled with the trimmed label or "{n}m timer". False
// (and nothing started) when the minutes read as 0 or hold no number.
bool startCustomTimer(AppStore& store, std::string_view label, std::string_view minutes);

// The finish alarms of the open Timer page, on a clock of the page's own (milliseconds). A timer
// seen to go from above 0 to 0 sounds at once and every 3 seconds after, until it is dismissed or
// gone, its seconds rise again, or the page is left (clear). A timer first seen at 0 is finished
// without an alarm.
class TimerAlarms {
public:
  // Looks at the timers as they are now; returns the ids whose alarm starts now (sound them).
  std::vector<std::string> observe(const Collection<Timer>& timers, dates::Millis now);
  // The alarms due at `now`, each moved on by 3 seconds; sound them.
  std::vector<std::string> due(dates::Millis now);
  // When the next alarm is due, if any sounds.
  std::optional<dates::Millis> nextDue() const;
  void dismiss(const std::string& id);
  void clear();
  bool ringing(const std::string& id) const;

private:
  std::map<std::string, std::int64_t> seen_;    // id → remaining seconds when last seen
  std::map<std::string, dates::Millis> alarms_; // id → when it sounds next
};

} // namespace tavelo
