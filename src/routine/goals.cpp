/*
 * Stores goals and works out what the page shows about them. Changes pass through updateState,
 * most by way of updateGoal, which applies an edit to the goal with the given id. Whether a goal
 * is achieved is read from completedAt alone, which updateGoalProgress sets or clears; milestones
 * have no influence on it. The form functions turn a goal into editable text and back.
 */
#include "goals.h"

#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tavelo {

namespace {

constexpr dates::Millis kDefaultDeadlineMs = 30 * dates::kDayMs;

} // namespace

Goal addGoal(AppStore& store, Goal goal) {
  goal.id = store.newId();
  goal.currentValue = 0;
  goal.completedAt.reset();
  goal.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.goals = s.goals.prepended(goal); });
  return goal;
}

void updateGoal(AppStore& store, const std::string& id, const std::function<void(Goal&)>& edit) {
  updateState(store, [&](AppState& s) { s.goals = s.goals.updatedById(id, edit); });
}

void deleteGoal(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.goals = s.goals.removedById(id); });
}

// With a target of 10, a value of 12 is stored as 10 and marks the goal achieved; a later 8 clears
// the mark. Reaching the target again replaces the earlier completedAt with the current time.
void updateGoalProgress(AppStore& store, const std::string& id, double value) {
  const std::string now = store.nowTimestamp();
  updateGoal(store, id, [&](Goal& g) {
    const double v = std::min(value, g.targetValue);
    g.currentValue = v;
    if (v >= g.targetValue)
      g.completedAt = now;
    else
      g.completedAt.reset();
  });
}

// An unknown milestone id leaves every milestone as it was.
void toggleMilestone(AppStore& store, const std::string& goalId, const std::string& milestoneId) {
  updateGoal(store, goalId, [&](Goal& g) {
    for (Milestone& m : g.milestones)
      if (m.id == milestoneId)
        m.done = !m.done;
  });
}

bool achieved(const Goal& goal) {
  return goal.completedAt.has_value();
}

int goalPercent(const Goal& goal) {
  // Written as a negation so that a NaN target is caught as well as zero and negative ones.
  if (!(goal.targetValue > 0))
    return 0;
  // Rounding can reach 100 early: 299 of 300 is 99.67 and gives 100. Use achieved() to tell
  // whether a goal is done.
  const double p = std::round(goal.currentValue / goal.targetValue * 100);
  if (!std::isfinite(p))
    return 0;
  // The bounds also keep the value within the range of int, since converting a double outside it
  // is undefined.
  return static_cast<int>(std::clamp(p, -1e9, 100.0));
}

std::optional<std::int64_t> goalDaysLeft(const Goal& goal, dates::Millis now) {
  return dates::daysUntilUtcMidnightCeil(goal.deadline, now);
}

// Counts are rounded up, unlike those of the alerts. At noon UTC on 10 March, a deadline of 10
// March is half a day past and gives 0, "Due today", while 11 March gives 1. Counts 1 to 6 look
// Soon, and 7 or more Later.
DaysLeft daysLeftText(const Goal& goal, dates::Millis now) {
  const std::optional<std::int64_t> t = goalDaysLeft(goal, now);
  if (!t)
    return {};
  if (*t < 0)
    return {std::to_string(-*t) + "d overdue", DaysLeft::Look::Overdue};
  if (*t == 0)
    return {"Due today", DaysLeft::Look::Today};
  return {std::to_string(*t) + "d left", *t < 7 ? DaysLeft::Look::Soon : DaysLeft::Look::Later};
}

std::vector<const Goal*> shownGoals(const AppState& state, std::string_view status,
                                    std::string_view category) {
  // Keeps the parsed deadline beside the goal, so each date is read once and not at every
  // comparison of the sort.
  struct Shown {
    const Goal* goal;
    std::optional<dates::Millis> deadline;
  };
  std::vector<Shown> shown;
  for (const Goal& g : state.goals) {
    if ((status == "active" && achieved(g)) || (status == "done" && !achieved(g)))
      continue;
    if (category != "all" && g.category != category)
      continue;
    shown.push_back({&g, dates::utcMidnight(g.deadline)});
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
    // A dated goal goes before an undated one, and two undated goals count as equal. The sort
    // needs that consistency, and being stable it then leaves them in collection order.
    if (!a.deadline || !b.deadline)
      return a.deadline.has_value() && !b.deadline.has_value();
    return *a.deadline < *b.deadline;
  });
  std::vector<const Goal*> out;
  out.reserve(shown.size());
  for (const Shown& s : shown)
    out.push_back(s.goal);
  return out;
}

GoalCounts goalCounts(const AppState& state) {
  GoalCounts c;
  for (const Goal& g : state.goals)
    ++(achieved(g) ? c.achieved : c.active);
  return c;
}

std::vector<Milestone> milestonesFromText(std::string_view text,
                                          const std::function<std::string()>& newId) {
  std::vector<Milestone> out;
  std::size_t start = 0;
  // A start equal to the size is still valid for substr and yields an empty, skipped title. For
  // "a\n\nb" the start moves 0, 2, 3, 5: "a" and "b" are kept, the blank line is dropped, and 5 is
  // past the size of 4.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string title = text::trimmed(text.substr(start, end - start));
    if (!title.empty()) {
      Milestone m;
      m.id = newId();
      m.title = title;
      out.push_back(std::move(m));
    }
    start = end + 1;
  }
  return out;
}

GoalForm newGoalForm(dates::Millis now) {
  GoalForm form;
  form.deadline = dates::utcDateKey(now + kDefaultDeadlineMs);
  return form;
}

GoalForm formOf(const Goal& g) {
  GoalForm form;
  form.title = g.title;
  std::string target;
  json::writeNumber(g.targetValue, target);
  form.target = target;
  form.unit = g.unit;
  form.category = g.category;
  form.deadline = g.deadline;
  form.description = g.description;
  // The line break goes before each title but the first, the layout milestonesFromText splits
  // again on saving.
  for (std::size_t i = 0; i < g.milestones.size(); ++i)
    form.milestones += (i ? "\n" : "") + g.milestones[i].title;
  form.color = g.color;
  return form;
}

bool canSave(const GoalForm& form) {
  return !text::trimmed(form.title).empty() && !text::trimmed(form.target).empty();
}

void saveGoalForm(AppStore& store, const std::string& editId, const GoalForm& form) {
  if (text::trimmed(form.title).empty())
    return;
  // Built before the change begins, so the edit below copies a finished list and does not ask the
  // store for ids while it is being updated.
  std::vector<Milestone> milestones =
      milestonesFromText(form.milestones, [&] { return store.newId(); });
  auto fill = [&](Goal& g) {
    g.title = text::trimmed(form.title);
    g.description = text::trimmed(form.description);
    g.category = form.category;
    g.targetValue = numberOrZero(form.target);
    g.unit = form.unit;
    g.deadline = form.deadline;
    g.color = form.color;
    g.milestones = milestones;
  };
  if (editId.empty()) {
    Goal g;
    fill(g);
    // addGoal supplies the id and createdAt, which `fill` does not set.
    addGoal(store, std::move(g));
  } else {
    updateGoal(store, editId, fill);
  }
}

} // namespace tavelo
