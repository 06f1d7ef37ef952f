/*
 * Keeps the habit list in the store and turns ticked dates into streaks, strips and progress
 * figures. Changes to the list go through updateState, and saveHabitForm leads the dialog's
 * contents to addHabit or updateHabit. The queries change nothing: recentDayKeys makes a
 * newest-first list of keys, and habitStreak and habitStrip both rely on that order. Ticks are
 * written as UTC date keys, so a key compared with them has to be made the same way.
 */
#include "habits.h"

#include "core/clock.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <unordered_set>

namespace tavelo {

// The view points into the habit's own string when that is not empty, so it must not outlive the
// habit.
std::string_view personOf(const Habit& habit) {
  return habit.personId.empty() ? std::string_view(kSelfPersonId)
                                : std::string_view(habit.personId);
}

Habit addHabit(AppStore& store, Habit habit) {
  habit.id = store.newId();
  habit.completedDates.clear();
  habit.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.habits = s.habits.prepended(habit); });
  return habit;
}

void updateHabit(AppStore& store, const std::string& id, const std::function<void(Habit&)>& edit) {
  updateState(store, [&](AppState& s) { s.habits = s.habits.updatedById(id, edit); });
}

void deleteHabit(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.habits = s.habits.removedById(id); });
}

void toggleHabitToday(AppStore& store, const std::string& id) {
  // Read once, so the test and the push below use the same key even if the UTC day turns in
  // between.
  const std::string today = dates::utcDateKey(store.clock().now());
  updateHabit(store, id, [&](Habit& h) {
    if (doneOn(h, today))
      std::erase(h.completedDates, today);
    else
      h.completedDates.push_back(today);
  });
  touchToday(store);
}

bool doneOn(const Habit& habit, std::string_view dateKey) {
  return std::find(habit.completedDates.begin(), habit.completedDates.end(), dateKey) !=
         habit.completedDates.end();
}

std::vector<std::string> recentDayKeys(dates::Millis now, int count) {
  std::vector<std::string> keys;
  // A negative count would become a huge size_t here, so it is raised to 0; the loop then adds
  // nothing.
  keys.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int s = 0; s < count; ++s)
    keys.push_back(dates::utcDateKey(dates::shiftLocalDays(now, -s)));
  return keys;
}

int habitStreak(const Habit& habit, const std::vector<std::string>& days) {
  if (days.empty() || !doneOn(habit, days.front()))
    return 0; // the common case, without building the set
  const std::unordered_set<std::string_view> ticked(habit.completedDates.begin(),
                                                    habit.completedDates.end());
  int n = 0;
  // With days D0 to D3 and ticks on D0, D1 and D3, n stops at 2: the tick beyond the gap does not
  // count.
  while (n < static_cast<int>(days.size()) && n < kMaxHabitStreak &&
         ticked.contains(days[static_cast<std::size_t>(n)]))
    ++n;
  return n;
}

std::vector<StripDay> habitStrip(const Habit& habit, const std::vector<std::string>& days) {
  const std::size_t n = std::min<std::size_t>(days.size(), kHabitStripDays);
  std::vector<StripDay> strip;
  strip.reserve(n);
  // The unsigned index is tested before it is decremented, so n = 3 visits 2, 1, 0 and stops
  // without wrapping. Counting down turns the newest-first days into an oldest-first strip.
  for (std::size_t s = n; s-- > 0;)
    strip.push_back(StripDay{days[s], doneOn(habit, days[s])});
  return strip;
}

// The pointers refer to habits held by the state, so they are good only while that collection
// lives.
std::vector<const Habit*> habitsInScope(const AppState& state, std::string_view personFilter) {
  std::vector<const Habit*> out;
  for (const Habit& h : state.habits)
    if (personFilter == "all" || personOf(h) == personFilter)
      out.push_back(&h);
  return out;
}

HabitProgress habitProgress(const std::vector<const Habit*>& shown, std::string_view todayKey) {
  HabitProgress p;
  p.shown = static_cast<int>(shown.size());
  p.done = static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                          [&](const Habit* h) { return doneOn(*h, todayKey); }));
  return p;
}

std::string progressLine(const HabitProgress& progress) {
  // An empty list also gets this line, since 0 >= 0 holds.
  if (progress.done >= progress.shown)
    return "🎉 All habits completed! Great job!";
  return std::to_string(progress.shown - progress.done) + " habits remaining for today";
}

std::string habitDetailLine(const Habit& habit) {
  return habit.frequency + " · " + std::to_string(habit.completedDates.size()) +
         " total completions";
}

std::string streakBadge(int streak) {
  return streak > 1 ? "🔥 " + std::to_string(streak) + " day streak" : std::string();
}

HabitForm formOf(const Habit& h) {
  return HabitForm{std::string(personOf(h)), h.name, h.icon, h.color, h.frequency};
}

bool canSave(const HabitForm& form) {
  return !text::trimmed(form.name).empty();
}

void saveHabitForm(AppStore& store, const std::string& editId, const HabitForm& form) {
  if (!canSave(form))
    return;
  // Both branches share this copy, so a field added to the form has to be copied here and in
  // formOf, or an edit would lose it.
  auto fill = [&](Habit& h) {
    h.personId = form.personId;
    h.name = text::trimmed(form.name);
    h.icon = form.icon;
    h.color = form.color;
    h.frequency = form.frequency;
  };
  if (editId.empty()) {
    Habit h;
    fill(h);
    addHabit(store, std::move(h));
  } else {
    updateHabit(store, editId, fill);
  }
}

} // namespace tavelo
