/*
 * Logs meditation sittings, counts one down and decides when desk nudges appear. Session changes
 * go through the store, while the figures, timer and nudges are worked out from an instant the
 * caller passes in. NudgeSchedule alone remembers anything between calls: poll moves its two
 * tracks, and nextDue reads what the last poll left.
 */
#include "calm.h"

#include "core/clock.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

namespace tavelo {

namespace {

constexpr dates::Millis kMinuteMs = 60'000;
constexpr dates::Millis kWeekMs = 604'800'000;

} // namespace

MeditationSession addMeditationSession(AppStore& store, MeditationSession session) {
  session.id = store.newId();
  session.createdAt = store.nowTimestamp();
  updateState(store,
              [&](AppState& s) { s.meditationSessions = s.meditationSessions.prepended(session); });
  return session;
}

void deleteMeditationSession(AppStore& store, const std::string& id) {
  updateState(store,
              [&](AppState& s) { s.meditationSessions = s.meditationSessions.removedById(id); });
}

CalmFigures calmFigures(const AppState& state, dates::Millis now) {
  const std::string today = dates::utcDateKey(now);
  std::int64_t seconds = 0;
  CalmFigures figures;
  for (const MeditationSession& s : state.meditationSessions) {
    // Seconds are summed before rounding: two sittings of 40 seconds make 80, shown as 1 minute,
    // not 2.
    if (s.date == today)
      seconds += s.durationSeconds;
    const std::optional<dates::Millis> day = dates::utcMidnight(s.date);
    // Session dates count from their UTC midnight. At 10:00 on a Wednesday last Wednesday's
    // midnight is more than a week back and drops out, while last Thursday's stays.
    if (day && *day >= now - kWeekMs)
      ++figures.weekSessions;
  }
  // Halves up: 90 seconds are 2 minutes. Whole seconds keep the half exact.
  figures.todayMinutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 29) / 60);
  return figures;
}

std::optional<std::int64_t> meditationMinutes(std::string_view typed) {
  const std::string t = text::trimmed(typed);
  // Refuses "12 min", "+5" and "7.5" outright instead of taking the number they start with.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const std::optional<std::int64_t> minutes = text::leadingInteger(t);
  if (!minutes || *minutes < 1 || *minutes > kMeditationMaxMinutes)
    return std::nullopt;
  return minutes;
}

std::int64_t MeditationRun::remainingSeconds(dates::Millis now) const {
  // Rounds up: 1 ms left still gives 1, and 1001 ms give 2, so finished() turns true only once the
  // full length has passed.
  const dates::Millis left = durationSeconds * 1000 - (now - startedAt);
  return left <= 0 ? 0 : (left + 999) / 1000;
}

std::string_view breathingPhase(std::int64_t elapsedSeconds) {
  // One round is 4 + 7 + 8 = 19 seconds. Adding 19 before the second remainder keeps a negative
  // input in range: -1 becomes 18, "Breathe out".
  const std::int64_t at = ((elapsedSeconds % 19) + 19) % 19;
  if (at < 4)
    return "Breathe in";
  if (at < 11)
    return "Hold";
  return "Breathe out";
}

// Expects zero or more seconds. Minutes don't roll over into hours: 3661 gives "61:01".
std::string clockText(std::int64_t seconds) {
  const std::int64_t s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

MeditationSession recordMeditation(AppStore& store, const MeditationRun& run) {
  MeditationSession session;
  // Uses the same UTC key calmFigures compares with. A sitting that crosses UTC midnight counts
  // for the day it is recorded.
  session.date = dates::utcDateKey(store.clock().now());
  session.durationSeconds = run.durationSeconds;
  return addMeditationSession(store, std::move(session));
}

bool NudgeSchedule::Track::due(dates::Millis now) const {
  return on && now - last >= intervalMin * kMinuteMs;
}

void NudgeSchedule::Track::step(bool enabled, std::int64_t minutes, dates::Millis now, bool& fire) {
  fire = false;
  // An interval of zero or less counts as off, which also keeps the division below from dividing
  // by zero.
  if (!enabled || minutes <= 0) {
    on = false;
    return;
  }
  // Switching on or changing the interval starts a new count from now and shows nothing on this
  // call.
  if (!on || minutes != intervalMin) {
    on = true;
    intervalMin = minutes;
    last = now;
    return;
  }
  if (!due(now))
    return;
  fire = true;
  // The next one falls on the same beat, however late this tick came.
  const dates::Millis period = intervalMin * kMinuteMs;
  // Whole periods only: with 20 minutes, last at 9:00 and now 9:47, last becomes 9:40 and the next
  // falls at 10:00.
  last += (now - last) / period * period;
}

std::vector<Nudge> NudgeSchedule::poll(const AppState& state, dates::Millis now) {
  std::vector<Nudge> out;
  bool fire = false;
  eye_.step(state.eyeRestEnabled, state.eyeRestIntervalMin, now, fire);
  if (fire)
    out.push_back({std::string(kEyeRestTitle), std::string(kEyeRestBody)});
  posture_.step(state.postureEnabled, state.postureIntervalMin, now, fire);
  if (fire)
    out.push_back({std::string(kPostureTitle), std::string(kPostureBody)});
  return out;
}

std::optional<dates::Millis> NudgeSchedule::nextDue() const {
  std::optional<dates::Millis> next;
  for (const Track* t : {&eye_, &posture_}) {
    if (!t->on)
      continue;
    const dates::Millis at = t->last + t->intervalMin * kMinuteMs;
    if (!next || at < *next)
      next = at;
  }
  return next;
}

std::string eyeRestLine(const AppState& state) {
  return state.eyeRestEnabled ? "Running every " + std::to_string(state.eyeRestIntervalMin) + " min"
                              : "Off — 20-20-20 rule";
}

std::string postureLine(const AppState& state) {
  return state.postureEnabled ? "Running every " + std::to_string(state.postureIntervalMin) + " min"
                              : "Off — gentle desk nudges";
}

} // namespace tavelo
