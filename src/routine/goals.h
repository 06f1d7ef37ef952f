#pragma once

#include "core/dates.h"
#include "core/text.h"
#include "goal_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

inline constexpr std::array<std::string_view, 8> kGoalCategories{
    "Health", "Finance", "Career", "Education", "Personal", "Fitness", "Travel", "Other"};
// The swatches of the form; the first is the default.
inline constexpr std::array<std::string_view, 6> kGoalColors{"#06B6D4", "#8B5CF6", "#EF4444",
                                                             "#F59E0B", "#10B981", "#EC4899"};

// Store actions: each is one change and one write.

// Gives the record a new id, currentValue 0, no completedAt and createdAt = now; puts it first.
Goal addGoal(AppStore& store, Goal goal);
// Edits a copy of the goal; completedAt is left as it is, whatever the edit does to the target.
void updateGoal(AppStore& store, const std::string& id, const std::function<void(Goal&)>& edit);
void deleteGoal(AppStore& store, const std::string& id);
// currentValue := the smaller of `value` and the target; achieved (completedAt = now) exactly when
// that reaches the target, else completedAt is cleared.
void updateGoalProgress(AppStore& store, const std::string& id, double value);
// Flips one milestone of one goal; nothing else changes.
void toggleMilestone(AppStore& store, const std::string& goalId, const std::string& milestoneId);

// Pure figures of the page.

bool achieved(const Goal& goal);
// 0 … 100: round(current ÷ target × 100) capped at 100; 0 when the target is not above 0.
int goalPercent(const Goal& goal);
// Whole days from now to the UTC midnight that starts the deadline, rounded up; nullopt when the
// deadline is no date.
std::optional<std::int64_t> goalDaysLeft(const Goal& goal, dates::Millis now);

// The days-left text and how it is shown.
struct DaysLeft {
  enum class Look { Overdue, Today, Soon, Later, None };
  std::string text; // "3d overdue", "Due today", "5d left"; empty without a deadline
  Look look = Look::None;
};
DaysLeft daysLeftText(const Goal& goal, dates::Millis now);

// Goals of `status` ("all", "active", "done") and `category` ("all" or one category), ordered by
// deadline, soonest first; equal deadlines keep the collection order, and goals without a valid
// deadline come last (in collection order).
std::vector<const Goal*> shownGoals(const AppState& state, std::string_view status,
                                    std::string_view category);

struct GoalCounts {
  int active = 0;   // completedAt not set
  int achieved = 0; // completedAt set
};
GoalCounts goalCounts(const AppState& state);

// One milestone per line of `text` that is not blank: titles trimmed, ids from `newId`, not done.
std::vector<Milestone> milestonesFromText(std::string_view text,
                                          const std::function<std::string()>& newId);

// What the add / edit form holds, as typed.
struct GoalForm {
  std::string title;
  std::string target; // the number as typed
  std::string unit;
  std::string category = "Health";
  std::string deadline;
  std::string description;
  std::string milestones; // one per line
  std::string color = "#06B6D4";
};

// A new form: the deadline 30 days (2,592,000,000 ms) from now, as a UTC date key.
GoalForm newGoalForm(dates::Millis now);
// The form filled from a record, the milestone titles one per line.
GoalForm formOf(const Goal& goal);
// The title and the target are both filled in.
bool canSave(const GoalForm& form);
// Saves the form as a new goal (empty editId) or over the one with that id. The milestones are
// rebuilt from the text, so an edit leaves every milestone undone with a new id; progress and
// completedAt stay. Does nothing when the trimmed title is empty.
void saveGoalForm(AppStore& store, const std::string& editId, const GoalForm& form);

using text::numberOrZero;

} // namespace tavelo
