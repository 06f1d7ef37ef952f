/*
 * Stores journal entries, finds and orders them by date, and sorts goals into active and completed
 * for the Reflect view. A form is saved through saveJournalForm, which asks journalRefusal first
 * and only then adds or updates. The add and update actions do not check dates themselves, so the
 * rule of one entry per date rests on that path. The lookups return pointers into the state, valid
 * only while its collections live.
 */
#include "journal.h"

#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cmath>

namespace tavelo {

namespace {

constexpr std::size_t kRecentEntries = 7;

} // namespace

std::string_view journalMoodEmoji(std::int64_t mood) {
  // Moods count from 1 and the array from 0, so mood 4 reads index 3. The test also keeps 0 and
  // negative values from being used as an index.
  if (mood >= 1 && mood <= 4)
    return kJournalMoods[static_cast<std::size_t>(mood - 1)].emoji;
  return kJournalMoods.back().emoji;
}

JournalEntry addJournalEntry(AppStore& store, JournalEntry entry) {
  entry.id = store.newId();
  entry.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.journalEntries = s.journalEntries.prepended(entry); });
  touchToday(store);
  return entry;
}

void updateJournalEntry(AppStore& store, const std::string& id,
                        const std::function<void(JournalEntry&)>& edit) {
  updateState(store,
              [&](AppState& s) { s.journalEntries = s.journalEntries.updatedById(id, edit); });
}

void deleteJournalEntry(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.journalEntries = s.journalEntries.removedById(id); });
}

std::vector<const JournalEntry*> journalByDate(const AppState& state) {
  std::vector<const JournalEntry*> out;
  out.reserve(state.journalEntries.size());
  for (const JournalEntry& e : state.journalEntries)
    out.push_back(&e);
  std::stable_sort(out.begin(), out.end(),
                   [](const JournalEntry* a, const JournalEntry* b) { return a->date > b->date; });
  return out;
}

const JournalEntry* journalEntryOn(const AppState& state, std::string_view dateKey) {
  for (const JournalEntry& e : state.journalEntries)
    if (e.date == dateKey)
      return &e;
  return nullptr;
}

std::vector<const JournalEntry*> recentWeek(const AppState& state, std::string_view todayKey) {
  std::vector<const JournalEntry*> all = journalByDate(state);
  // The cut comes before today's entry is removed, so the result can be shorter than the limit: of
  // ten entries with today's among the newest seven, six are returned.
  if (all.size() > kRecentEntries)
    all.resize(kRecentEntries);
  std::erase_if(all, [&](const JournalEntry* e) { return e->date == todayKey; });
  return all;
}

JournalForm newJournalForm(std::string_view todayKey) {
  JournalForm form;
  form.date = std::string(todayKey);
  return form;
}

JournalForm formOf(const JournalEntry& e) {
  return JournalForm{e.date, e.wins, e.lesson, e.gratitude, e.mood};
}

std::string_view journalRefusal(const AppState& state, const std::string& editId,
                                const JournalForm& form) {
  if (text::trimmed(form.wins).empty() && text::trimmed(form.lesson).empty() &&
      text::trimmed(form.gratitude).empty())
    return kJournalEmpty;
  for (const JournalEntry& e : state.journalEntries)
    if (e.date == form.date && (editId.empty() || e.id != editId))
      return kJournalDuplicate;
  return {};
}

std::string_view saveJournalForm(AppStore& store, const std::string& editId,
                                 const JournalForm& form) {
  // Checked against the current state before anything is written. The returned view refers to a
  // constant text, so the caller may keep it.
  const std::string_view refusal = journalRefusal(store.state(), editId, form);
  if (!refusal.empty())
    return refusal;
  auto fill = [&](JournalEntry& e) {
    e.date = form.date;
    e.wins = form.wins;
    e.lesson = form.lesson;
    e.gratitude = form.gratitude;
    e.mood = form.mood;
  };
  if (editId.empty()) {
    JournalEntry e;
    fill(e);
    addJournalEntry(store, std::move(e));
  } else {
    updateJournalEntry(store, editId, fill);
  }
  return {};
}

bool reflectActive(const Goal& goal) {
  return goal.currentValue < goal.targetValue;
}

int reflectPercent(const Goal& goal) {
  // A target below 1 is replaced by 1, which avoids dividing by zero: 30 of 40 gives 75, while 5
  // of 0 gives 500 and is cut to 100 below.
  const double p = std::round(goal.currentValue / std::max(1.0, goal.targetValue) * 100);
  // Has to come before the clamp, which would turn positive infinity into 100, and before the
  // cast, which is undefined for NaN.
  if (!std::isfinite(p))
    return 0;
  // The lower bound keeps a very negative figure within the range of int, as an out-of-range cast
  // is undefined.
  return static_cast<int>(std::clamp(p, -1e9, 100.0));
}

ReflectGoals reflectGoals(const AppState& state) {
  ReflectGoals out;
  // The conditional picks one of the two lists by reference, so each goal lands in exactly one of
  // them.
  for (const Goal& g : state.goals)
    (reflectActive(g) ? out.active : out.completed).push_back(&g);
  return out;
}

} // namespace tavelo
