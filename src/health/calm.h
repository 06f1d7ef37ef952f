#pragma once

#include "calm_records.h"
#include "core/dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// Store actions: each is one change and one write.
// Gives the session an id and createdAt and puts it first.
MeditationSession addMeditationSession(AppStore& store, MeditationSession session);
void deleteMeditationSession(AppStore& store, const std::string& id);

struct CalmFigures {
  std::int64_t todayMinutes = 0; // today's seconds in minutes, halves up
  std::int64_t weekSessions = 0; // dated today, the six days before, or later
};
CalmFigures calmFigures(const AppState& state, dates::Millis now);

// The hub's three cards: emoji, title, the page id pressing it opens, and its colour.
struct CalmCard {
  std::string_view emoji;
  std::string_view title;
  std::string_view pageId;
  std::string_view colour; // fixed, the same in both themes
};
inline constexpr CalmCard kMeditateCard{"🧘", "Meditate", "meditation", "#06B6D4"};
inline constexpr CalmCard kEyeRestCard{"👀", "Eye-rest reminder", "eye-rest", "#10B981"};
inline constexpr CalmCard kPostureCard{"🪑", "Posture check", "eye-rest", "#84CC16"};
inline constexpr std::string_view kMeditateLine = "Silent timer or 4-7-8 breathing";
inline constexpr std::string_view kCalmWhy =
    " recovery is the unsexy half of fitness, focus, and mood. A short meditation, an eye-rest "
    "pause, and a posture nudge cost minutes — and pay back in everything you track on the Body "
    "screen.";

// --- Meditation timer ---------------------------------------------------------------------------

// The lengths the timer offers, in minutes; any other whole number of minutes may be typed.
inline constexpr std::int64_t kMeditationChoices[] = {5, 10, 15, 20};
inline constexpr std::int64_t kMeditationMaxMinutes = 180;

// A custom length as typed: a whole number of minutes from 1 to 180, else none.
std::optional<std::int64_t> meditationMinutes(std::string_view typed);

// One sitting in progress, on the store's clock.
struct MeditationRun {
  dates::Millis startedAt = 0;
  std::int64_t durationSeconds = 0;

  // Whole seconds still to go (counted up, so "0" shows only at the end), never below 0.
  std::int64_t remainingSeconds(dates::Millis now) const;
  bool finished(dates::Millis now) const { return remainingSeconds(now) == 0; }
};
// The 4-7-8 breathing guide after `elapsedSeconds` of a sitting: in for 4 seconds, hold for 7,
// out for 8, over and over.
std::string_view breathingPhase(std::int64_t elapsedSeconds);
// "9:05"
std::string clockText(std::int64_t seconds);
// Records the finished sitting as a session of its full length dated today (UTC date key).
MeditationSession recordMeditation(AppStore& store, const MeditationRun& run);

// --- Eye-rest and posture nudges ----------------------------------------------------------------

struct Nudge {
  std::string title;
  std::string body;
};
inline constexpr std::string_view kEyeRestTitle = "👀 Eye rest";
inline constexpr std::string_view kEyeRestBody = "Look 20 feet away for 20 seconds";
inline constexpr std::string_view kPostureTitle = "🧍 Posture check";
inline constexpr std::string_view kPostureBody = "Sit up straight and relax your shoulders";

// When each switched-on nudge is due. A nudge counts its interval from the moment it was switched
// on (or its interval changed), and after a long gap (the machine asleep) it is shown once, not
// once per missed interval.
class NudgeSchedule {
public:
  // The nudges due at `now` for the switches and intervals of `state`; call it on every change
  // of those fields and on a regular tick.
  std::vector<Nudge> poll(const AppState& state, dates::Millis now);
  // When the next nudge falls due; none while both are off.
  std::optional<dates::Millis> nextDue() const;

private:
  struct Track {
    bool on = false;
    std::int64_t intervalMin = 0;
    dates::Millis last = 0;
    bool due(dates::Millis now) const;
    void step(bool enabled, std::int64_t intervalMin, dates::Millis now, bool& fire);
  };
  Track eye_;
  Track posture_;
};

// The eye-rest card's line: "Running every 20 min" when on, else "Off — 20-20-20 rule".
std::string eyeRestLine(const AppState& state);
// The posture card's line: "Running every 45 min" when on, else "Off — gentle desk nudges".
std::string postureLine(const AppState& state);

} // namespace tavelo
