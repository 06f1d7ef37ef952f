#pragma once

#include "core/collection.h"
#include "routine/habit_records.h"

#include <string>
#include <string_view>

namespace tavelo {

class AppStore;

// What a quick-capture phrase was taken for, with what saving it needs. `kind` is "transaction",
// "weight", "sleep", "habit-checkin", "reminder", or empty when there is nothing to save.
struct QuickCapture {
  std::string kind;
  std::string preview;
  double amount = 0; // transaction
  std::string note;  // transaction
  double kilograms = 0;
  double hours = 0;
  std::string habitId;
  std::string title; // reminder
};

// Reads one phrase as an expense ("500 grocery", "₹45.5 for lunch"), a weight ("weight 72",
// "72kg"), a night's sleep ("slept 7h"), a habit check-in ("done meditation") or else a reminder.
// An expense comes first, except that a number the weight or sleep pattern reads as kilograms or
// hours ("weight 72 kg", "slept 10 hours") is not taken for an amount.
QuickCapture recogniseCapture(std::string_view text, const Collection<Habit>& habits);

// "💳", "⚖️", "🌙", "✓", "🔔", or "…" for nothing.
std::string_view captureIcon(std::string_view kind);

// Saves the capture where it belongs, dated today; false (nothing saved) when there is nothing.
bool saveCapture(AppStore& store, const QuickCapture& capture);

} // namespace tavelo
