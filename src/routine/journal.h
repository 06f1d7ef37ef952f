#pragma once

#include "goal_records.h"
#include "journal_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

struct JournalMood {
  std::int64_t value;
  std::string_view emoji;
  std::string_view label;
};
inline constexpr std::array<JournalMood, 5> kJournalMoods{
    {{1, "😞", "Tough"}, {2, "😕", "Meh"}, {3, "🙂", "OK"}, {4, "😊", "Good"}, {5, "😄", "Great"}}};
// The mood's emoji; any value other than 1 to 4 shows the happiest one.
std::string_view journalMoodEmoji(std::int64_t mood);

// Store actions: each is one change and one write.

// Gives the entry a new id and createdAt, puts it first, then counts today as an active day.
JournalEntry addJournalEntry(AppStore& store, JournalEntry entry);
// Edits a copy of the entry; does not count the day as active.
void updateJournalEntry(AppStore& store, const std::string& id,
                        const std::function<void(JournalEntry&)>& edit);
void deleteJournalEntry(AppStore& store, const std::string& id);

// Entries by date, newest first; entries of the same date keep the collection order.
std::vector<const JournalEntry*> journalByDate(const AppState& state);
// The entry dated `dateKey` (the first in collection order), or null.
const JournalEntry* journalEntryOn(const AppState& state, std::string_view dateKey);
// The seven newest entries by date, less the one of `todayKey` if it is among them.
std::vector<const JournalEntry*> recentWeek(const AppState& state, std::string_view todayKey);

// What the inline form holds, as typed.
struct JournalForm {
  std::string date;
  std::string wins;
  std::string lesson;
  std::string gratitude;
  std::int64_t mood = 3;
};
JournalForm newJournalForm(std::string_view todayKey);
JournalForm formOf(const JournalEntry& entry);

// Why a form cannot be saved, in the order it is checked; empty when it can.
inline constexpr std::string_view kJournalEmpty = "Fill in at least one prompt.";
inline constexpr std::string_view kJournalDuplicate = "A journal already exists for that date.";
std::string_view journalRefusal(const AppState& state, const std::string& editId,
                                const JournalForm& form);
// Saves the form as a new entry (empty editId) or over the one with that id, texts as typed.
// Returns the refusal instead when there is one, saving nothing.
std::string_view saveJournalForm(AppStore& store, const std::string& editId,
                                 const JournalForm& form);

// Reflect's view of the goals: by their figures alone, not by completedAt.
bool reflectActive(const Goal& goal);
// round(current ÷ max(1, target) × 100), at most 100.
int reflectPercent(const Goal& goal);
struct ReflectGoals {
  std::vector<const Goal*> active;    // collection order
  std::vector<const Goal*> completed; // collection order
};
ReflectGoals reflectGoals(const AppState& state);

} // namespace tavelo
