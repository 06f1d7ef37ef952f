/*
 * Runs the countdowns and pomodoros held in the store's activeTimers. The actions change that list
 * through updateState, while the rules work only from the values passed in. A tick takes a second
 * off each running timer but leaves a finished pomodoro at 0 until advancePomodoroPhase is called,
 * which refills the same record under the same id. TimerAlarms keeps its own state outside the
 * store and learns of a finish by comparing one observe call with the next, so observe has to see
 * a timer above 0 and then again at 0.
 */
#include "timers.h"

#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavelo {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

void appendTimer(AppStore& store, const Timer& timer) {
  updateState(store, [&](AppState& s) { s.activeTimers = s.activeTimers.appended(timer); });
}

void editTimer(AppStore& store, const std::string& id, const std::function<void(Timer&)>& edit) {
  updateState(store, [&](AppState& s) { s.activeTimers = s.activeTimers.updatedById(id, edit); });
}

std::string twoDigits(std::int64_t n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

} // namespace

Timer startTimer(AppStore& store, const std::string& label, std::int64_t seconds,
                 const std::string& colour) {
  Timer t;
  t.id = store.newId();
  t.label = label;
  t.totalSeconds = t.remainingSeconds = seconds;
  t.isRunning = true;
  t.color = colour;
  t.mode = "timer";
  appendTimer(store, t);
  return t;
}

// The session starts at 1 and its label carries no number; nextPomodoroPhase numbers the later
// ones, from "🍅 Focus #2" on.
Timer startPomodoro(AppStore& store) {
  Timer t;
  t.id = store.newId();
  t.label = "🍅 Focus";
  t.totalSeconds = t.remainingSeconds =
      kSecondsPerMinute * store.state().pomodoroConfig->workMinutes;
  t.isRunning = true;
  t.color = std::string(kPomodoroColour);
  t.mode = "pomodoro";
  t.pomodoroPhase = "work";
  t.pomodoroSession = 1;
  appendTimer(store, t);
  return t;
}

void advancePomodoroPhase(AppStore& store, const std::string& id) {
  // Copied before the update, so the edit works from one fixed set of lengths and not from a
  // reference into the state being changed.
  const PomodoroConfig config = *store.state().pomodoroConfig;
  editTimer(store, id, [&](Timer& t) {
    if (!isPomodoro(t))
      return;
    // The whole step is worked out from the old phase and session before any field of t is
    // overwritten.
    const PomodoroStep next = nextPomodoroPhase(t, config);
    t.label = next.label;
    t.totalSeconds = t.remainingSeconds = next.seconds;
    t.isRunning = true;
    t.pomodoroPhase = next.phase;
    t.pomodoroSession = next.session;
  });
}

void pauseTimer(AppStore& store, const std::string& id) {
  editTimer(store, id, [](Timer& t) { t.isRunning = false; });
}

// On a timer at 0 this has no lasting effect: the next tick finds no seconds left and stops it
// again.
void resumeTimer(AppStore& store, const std::string& id) {
  editTimer(store, id, [](Timer& t) { t.isRunning = true; });
}

void cancelTimer(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.activeTimers = s.activeTimers.removedById(id); });
}

void tickTimers(AppStore& store) {
  updateState(store, [](AppState& s) {
    s.activeTimers = s.activeTimers.mapped([](const Timer& t) -> std::optional<Timer> {
      Timer next = tickedTimer(t);
      // These are the two fields tickedTimer can change, so comparing them is enough to tell
      // whether the record is new.
      if (next.remainingSeconds == t.remainingSeconds && next.isRunning == t.isRunning)
        return std::nullopt; // a paused timer stays the same record
      return next;
    });
  });
}

void updatePomodoroConfig(AppStore& store, const std::function<void(PomodoroConfig&)>& edit) {
  updateState(store, [&](AppState& s) { s.pomodoroConfig = s.pomodoroConfig.with(edit); });
}

// The tick that reaches 0 leaves isRunning true, and the one after clears it. From 1 second and
// running, the results are 0 and running, then 0 and stopped, then no further change.
Timer tickedTimer(Timer t) {
  if (t.isRunning && t.remainingSeconds > 0)
    --t.remainingSeconds;
  else
    t.isRunning = t.remainingSeconds > 0 && t.isRunning;
  return t;
}

bool isFinished(const Timer& t) {
  return t.remainingSeconds == 0;
}

// The seconds are checked too because a finished timer is also stopped, and it must not read as
// paused.
bool isPaused(const Timer& t) {
  return !t.isRunning && t.remainingSeconds > 0;
}

bool isPomodoro(const Timer& t) {
  return t.mode == "pomodoro";
}

// The session number goes up when a break ends, not when it starts. With sessionsBeforeLong at 4,
// work in session 3 leads to a short break still in session 3, then to work in session 4, whose
// break is long as 4 % 4 is 0. A phase other than "work" leads to work.
PomodoroStep nextPomodoroPhase(const Timer& timer, const PomodoroConfig& config) {
  // A session of 0 counts as 1, so the break after it keeps session 1 and the next focus is #2.
  const std::int64_t s = timer.pomodoroSession ? timer.pomodoroSession : 1;
  PomodoroStep step;
  if (timer.pomodoroPhase == "work") {
    // A count of 0 (a stored config without it) never comes round to a long break.
    const bool longBreak = config.sessionsBeforeLong != 0 && s % config.sessionsBeforeLong == 0;
    step.phase = longBreak ? "long_break" : "short_break";
    step.session = s;
    step.seconds =
        kSecondsPerMinute * (longBreak ? config.longBreakMinutes : config.shortBreakMinutes);
    step.label = longBreak ? "🛋 Long break" : "☕ Short break";
  } else {
    step.phase = "work";
    step.session = s + 1;
    step.seconds = kSecondsPerMinute * config.workMinutes;
    step.label = "🍅 Focus #" + std::to_string(step.session);
  }
  return step;
}

// 3725 seconds give h = 1, m = 125 / 60 = 2 and s = 5, so "1:02:05". The hour is not padded, the
// other parts are.
std::string timeText(std::int64_t seconds) {
  const std::int64_t h = seconds / 3600;
  const std::int64_t m = (seconds % 3600) / 60;
  const std::int64_t s = seconds % 60;
  if (h > 0)
    return std::to_string(h) + ":" + twoDigits(m) + ":" + twoDigits(s);
  return twoDigits(m) + ":" + twoDigits(s);
}

int remainingPercent(const Timer& t) {
  if (t.totalSeconds == 0)
    return 0;
  // Adding 0.5 before the floor rounds halves up: 1 of 8 seconds is 12.5 per cent and gives 13.
  return static_cast<int>(std::floor(
      static_cast<double>(t.remainingSeconds) / static_cast<double>(t.totalSeconds) * 100.0 + 0.5));
}

std::string timerColour(const Timer& t) {
  if (!isPomodoro(t))
    return t.color;
  if (t.pomodoroPhase == "short_break")
    return "#10B981";
  if (t.pomodoroPhase == "long_break")
    return "#3B82F6";
  return std::string(kPomodoroColour);
}

std::string phaseBadge(std::string_view phase) {
  if (phase == "work")
    return "🎯 Focus";
  if (phase == "long_break")
    return "🛋 Long Break";
  return "☕ Break";
}

// The first number is the size of the whole list, finished timers included: three timers with one
// at 0 read "3 active · 1 finished".
std::string timerCountsLine(const Collection<Timer>& timers) {
  const auto finished = std::count_if(timers.begin(), timers.end(), isFinished);
  return std::to_string(timers.size()) + " active · " + std::to_string(finished) + " finished";
}

std::string pomodoroSummary(const PomodoroConfig& c) {
  return "Work " + std::to_string(c.workMinutes) + "m → Break " +
         std::to_string(c.shortBreakMinutes) + "m → Long break every " +
         std::to_string(c.sessionsBeforeLong) + " sessions";
}

// Other characters are dropped wherever they stand, so "1h 30" becomes "130", and "12345" is cut
// to "1234".
std::string customMinutesText(std::string_view typed) {
  std::string digits;
  for (char c : typed)
    if (c >= '0' && c <= '9' && digits.size() < 4)
      digits.push_back(c);
  return digits;
}

bool startCustomTimer(AppStore& store, std::string_view label, std::string_view minutes) {
  const std::string digits = customMinutesText(minutes);
  // std::stoll throws on an empty string, hence the check. Four digits at most keep n within 9999,
  // so neither the conversion nor the multiplication by 60 can overflow.
  const std::int64_t n = digits.empty() ? 0 : std::stoll(digits);
  if (n == 0)
    return false;
  const std::string name = text::trimmed(label);
  startTimer(store, name.empty() ? std::to_string(n) + "m timer" : name, kSecondsPerMinute * n,
             std::string(kCustomTimerColour));
  return true;
}

// --- Alarms --------------------------------------------------------------------------------------

std::vector<std::string> TimerAlarms::observe(const Collection<Timer>& timers, dates::Millis now) {
  std::vector<std::string> started;
  // Built afresh on each call and swapped in at the end, so timers that have left the list are
  // forgotten.
  std::map<std::string, std::int64_t> seen;
  for (const Timer& t : timers) {
    auto before = seen_.find(t.id);
    if (t.remainingSeconds > 0) {
      alarms_.erase(t.id); // a pomodoro moved on to its next phase
    } else if (before != seen_.end() && before->second > 0) {
      // The caller sounds the first alarm from the returned ids, so the stored time is already
      // that of the repeat: a finish observed at 10000 is next due at 13000.
      alarms_[t.id] = now + kAlarmRepeatMs;
      started.push_back(t.id);
    }
    seen[t.id] = t.remainingSeconds;
  }
  // A cancelled timer is no longer in seen, and its alarm goes with it.
  std::erase_if(alarms_, [&](const auto& alarm) { return !seen.contains(alarm.first); });
  seen_ = std::move(seen);
  return started;
}

std::vector<std::string> TimerAlarms::due(dates::Millis now) {
  std::vector<std::string> sounding;
  for (auto& [id, next] : alarms_) {
    if (next > now)
      continue;
    sounding.push_back(id);
    // Skips the repeats that were missed, so a late call sounds once. With next at 13000 and now
    // at 20500, next moves over 16000 and 19000 to 22000.
    while (next <= now)
      next += kAlarmRepeatMs;
  }
  return sounding;
}

std::optional<dates::Millis> TimerAlarms::nextDue() const {
  std::optional<dates::Millis> earliest;
  for (const auto& [id, next] : alarms_)
    if (!earliest || next < *earliest)
      earliest = next;
  return earliest;
}

// seen_ keeps the timer at 0, so later observe calls don't take it for a new finish and start the
// alarm again.
void TimerAlarms::dismiss(const std::string& id) {
  alarms_.erase(id);
}

// With seen_ emptied as well, a timer that is at 0 on the next observe counts as first seen and
// stays silent.
void TimerAlarms::clear() {
  alarms_.clear();
  seen_.clear();
}

bool TimerAlarms::ringing(const std::string& id) const {
  return alarms_.contains(id);
}

} // namespace tavelo
