/*
 * Keeps chores in the store and merges habits, chores and recurring reminders into one list ranked
 * by urgency. A chore form is checked by canSave, then written through addChore or updateChore.
 * For the list, repeatItems asks unboundedStreak about each habit, and daysSinceDone and
 * choreUrgency about each chore, then sorts the lines together. The queries take the current
 * instant as an argument instead of reading the clock, so one call judges its lines at the same
 * moment.
 */
#include "repeats.h"

#include "core/clock.h"
#include "core/json.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace tavelo {

Chore addChore(AppStore& store, Chore chore) {
  chore.id = store.newId();
  chore.lastDoneDate.clear();
  chore.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.chores = s.chores.prepended(chore); });
  return chore;
}

void updateChore(AppStore& store, const std::string& id, const std::function<void(Chore&)>& edit) {
  updateState(store, [&](AppState& s) { s.chores = s.chores.updatedById(id, edit); });
}

void deleteChore(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.chores = s.chores.removedById(id); });
}

void markChoreDone(AppStore& store, const std::string& id) {
  const std::string today = dates::utcDateKey(store.clock().now());
  const Chore* chore = store.state().chores.findById(id);
  // An unknown id or a chore already done today causes no chore update, but touchToday runs either
  // way.
  if (chore && chore->lastDoneDate != today)
    updateChore(store, id, [&](Chore& c) { c.lastDoneDate = today; });
  touchToday(store);
}

int unboundedStreak(const Habit& habit, dates::Millis now) {
  // A set, so that each step back is one lookup and duplicate dates do no harm. With today and the
  // two days before ticked the result is 3; with today unticked it is 0, whatever came earlier.
  const std::unordered_set<std::string> done(habit.completedDates.begin(),
                                             habit.completedDates.end());
  int n = 0;
  for (dates::Millis t = now; done.count(dates::utcDateKey(t)); t = dates::shiftLocalDays(t, -1))
    ++n;
  return n;
}

std::int64_t daysSinceDone(const Chore& chore, dates::Millis now) {
  // The large figure makes a chore that was never done rank as due for periods up to 999 days.
  if (chore.lastDoneDate.empty())
    return 999;
  const std::optional<dates::Millis> start = dates::localMidnight(chore.lastDoneDate);
  if (!start)
    return 999;
  return dates::floorDays(now - *start);
}

int choreUrgency(std::int64_t days, double everyNDays) {
  // With a period of 7, 4 days give 0.57 and level 1, 5 days give 0.71 and level 2, and 7 days
  // give level 3. The floor of 1 also prevents division by zero.
  const double ratio = static_cast<double>(days) / std::max(1.0, everyNDays);
  return ratio >= 1 ? 3 : ratio >= 0.7 ? 2 : 1;
}

KindBadge kindBadge(std::string_view kind) {
  if (kind == "habit")
    return {"STREAK", "#10B981"};
  if (kind == "chore")
    return {"CHORE", "#0F766E"};
  // Any kind other than the two above gets this badge, not just "sched".
  return {"SCHED", "#0E7490"};
}

std::size_t scheduledReminderCount(const AppState& state) {
  return static_cast<std::size_t>(
      std::count_if(state.reminders.begin(), state.reminders.end(), [](const Reminder& r) {
        // The same test as in repeatItems, so this count matches the number of "sched" lines
        // there.
        return !r.recurrence.empty() && r.recurrence != "none";
      }));
}

std::vector<RepeatItem> repeatItems(const AppState& state, dates::Millis now,
                                    std::string_view filter) {
  const bool all = filter == "all";
  const std::string today = dates::utcDateKey(now);
  std::vector<RepeatItem> out;
  if (all || filter == "habits")
    for (const Habit& h : state.habits) {
      // The streak also starts from the UTC date of now, so the two agree: a habit open today
      // shows a streak of 0.
      const bool done = std::find(h.completedDates.begin(), h.completedDates.end(), today) !=
                        h.completedDates.end();
      const int streak = unboundedStreak(h, now);
      // The key prefix keeps lines apart when records of different kinds share an id. An open
      // habit ranks 2, level with a chore nearing its day, and a ticked one sinks to 0.
      out.push_back(
          {"h:" + h.id, "habit", h.id, h.name, h.icon.empty() ? "🎯" : h.icon,
           "🔥 " + std::to_string(streak) + "-day streak · " + (done ? "done today" : "open"),
           done ? 0 : 2});
    }
  if (all || filter == "chores")
    for (const Chore& c : state.chores) {
      const std::int64_t days = daysSinceDone(c, now);
      const std::string meta = c.lastDoneDate.empty()
                                   ? "never done"
                                   : "done " + std::to_string(days) + "d ago · every " +
                                         json::numberText(c.everyNDays) + "d";
      out.push_back({"c:" + c.id, "chore", c.id, c.name, c.emoji.empty() ? "🧹" : c.emoji, meta,
                     choreUrgency(days, c.everyNDays)});
    }
  if (all || filter == "sched")
    for (const Reminder& r : state.reminders) {
      if (r.recurrence.empty() || r.recurrence == "none")
        continue;
      std::string meta = r.recurrence;
      if (r.time && !r.time->empty())
        meta += " · " + *r.time;
      // Recurring reminders have a fixed urgency of 1, whatever their date or completion.
      out.push_back({"r:" + r.id, "sched", r.id, r.title, "🔁", meta, 1});
    }
  std::stable_sort(out.begin(), out.end(),
                   [](const RepeatItem& a, const RepeatItem& b) { return a.urgency > b.urgency; });
  return out;
}

ChoreForm formOf(const Chore& chore) {
  // The fallback emoji becomes part of the form, so saving it unchanged writes it into the chore.
  return ChoreForm{chore.name, chore.emoji.empty() ? "🧹" : chore.emoji,
                   json::numberText(chore.everyNDays)};
}

bool canSave(const ChoreForm& form) {
  const auto every = text::leadingInteger(form.everyNDays);
  return !text::trimmed(form.name).empty() && every && *every >= 1;
}

void saveChoreForm(AppStore& store, const std::string& editId, const ChoreForm& form) {
  if (!canSave(form))
    return;
  // Shared by both branches. It leaves lastDoneDate alone, so an edit keeps the chore's history,
  // and it may dereference the period because canSave has already found one.
  auto fill = [&](Chore& c) {
    c.name = text::trimmed(form.name);
    c.emoji = form.emoji;
    c.everyNDays = static_cast<double>(*text::leadingInteger(form.everyNDays));
  };
  if (editId.empty()) {
    Chore c;
    fill(c);
    addChore(store, std::move(c));
  } else {
    updateChore(store, editId, fill);
  }
}

} // namespace tavelo
