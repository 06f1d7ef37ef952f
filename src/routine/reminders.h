#pragma once

#include "core/collection.h"
#include "core/dates.h"
#include "core/text.h"
#include "reminder_records.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// The categories the form offers, in its order, each with the colour it is shown in.
struct ReminderCategory {
  std::string_view key;
  std::string_view colour;
};
inline constexpr std::array<ReminderCategory, 6> kReminderCategories{{{"personal", "#06B6D4"},
                                                                      {"family", "#F59E0B"},
                                                                      {"friends", "#EC4899"},
                                                                      {"work", "#3B82F6"},
                                                                      {"health", "#EF4444"},
                                                                      {"finance", "#10B981"}}};
inline constexpr std::array<std::string_view, 3> kReminderTypes{"event", "birthday", "task"};
inline constexpr std::array<std::string_view, 5> kReminderRecurrences{"none", "daily", "weekly",
                                                                      "monthly", "yearly"};

// "#RRGGBB" of one of the six categories; empty for any other text ("Personal", "Bills").
std::string_view categoryColour(std::string_view category);
// "📅" event, "🎂" birthday, "✅" task; empty for anything else.
std::string_view typeIcon(std::string_view type);
using text::capitalised;

// Store actions: each is one change and one write.

// Gives the record a new id, createdAt = now and no images (whatever it held), and puts it first.
Reminder addReminder(AppStore& store, Reminder reminder);

// The fields an update replaces; an unset member leaves the record's field as it is.
struct ReminderPatch {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> category;
  std::optional<std::string> type;
  std::optional<std::string> date;
  std::optional<std::optional<std::string>> time; // holding nullopt: the time is cleared
  std::optional<std::string> recurrence;
  std::optional<bool> isCompleted;
  std::optional<std::vector<std::string>> images;
  std::optional<std::string> quadrant;
};
void applyPatch(Reminder& reminder, const ReminderPatch& patch);
void updateReminder(AppStore& store, const std::string& id, const ReminderPatch& patch);
void deleteReminder(AppStore& store, const std::string& id);
void toggleReminder(AppStore& store, const std::string& id);
// Appends the picture (a data URL) at the end of the reminder's images.
void addReminderImage(AppStore& store, const std::string& id, const std::string& image);
// Removes the picture at `position` (from 0); a position past the end changes nothing.
void removeReminderImage(AppStore& store, const std::string& id, std::size_t position);

// The days the status filter compares with, all date keys, taken at one instant.
struct ReminderDays {
  std::string today;      // UTC date of now
  std::string weekStart;  // UTC date of now moved back to the local Sunday, same wall time
  std::string weekEnd;    // UTC date of that instant six local days later
  std::string monthFirst; // "YYYY-MM-01" of the local month
  std::string monthLast;  // "YYYY-MM-31", whatever the month's length
};
ReminderDays reminderDaysAt(dates::Millis now);

// The page's three filters: status ("all", "pending", "today", "week", "month", "done"),
// category ("all" or one of the six) and type ("all", "birthday", "event", "task").
struct ReminderFilters {
  std::string status = "all";
  std::string category = "all";
  std::string type = "all";
};
bool passesFilters(const Reminder& reminder, const ReminderFilters& filters,
                   const ReminderDays& days);

// The reminders that pass the filters, open ones first, each group by date ascending; equal dates
// keep the collection order (newest created first). Pointers into `reminders`.
std::vector<const Reminder*> visibleReminders(const Collection<Reminder>& reminders,
                                              const ReminderFilters& filters,
                                              const ReminderDays& days);

// When it is due, as shown: "5 Mar 2026 · 09:00", or the date alone.
std::string whenText(const Reminder& reminder);

// Not completed, and the local instant "{date}T23:59:59" is already past.
bool isOverdue(const Reminder& reminder, dates::Millis now);

// Header figures over the whole collection: open reminders, and birthdays (done or not) whose
// date has the month digits of `todayKey`, in any year.
std::size_t openReminderCount(const Collection<Reminder>& reminders);
std::size_t birthdaysThisMonth(const Collection<Reminder>& reminders, std::string_view todayKey);

// A month's grid, weeks starting on `weekStart` (0 Sunday, 1 Monday, the month view's): blank
// cells, one cell per day, then blanks up to a whole number of weeks.
struct MonthCell {
  int day = 0;         // 0 for a blank cell
  std::string dateKey; // local date key of the day; empty for a blank cell
};
std::vector<MonthCell> monthGrid(int year, int month, int weekStart = 1);
// The first day of the month `offset` months away from the month of `first`.
dates::CivilDate shiftMonth(dates::CivilDate first, int offset);

// The reminders of one day as the month view shows them: at most `limit` chips and the rest
// counted.
struct DayChips {
  std::vector<const Reminder*> shown;
  std::size_t more = 0;
};
inline constexpr std::size_t kChipsPerDay = 3;
std::map<std::string, DayChips, std::less<>>
chipsByDate(const std::vector<const Reminder*>& ordered, std::size_t limit = kChipsPerDay);

// What the new / edit form holds, as typed.
struct ReminderForm {
  std::string title;
  std::string notes;
  std::string category = "personal";
  std::string type = "event";
  std::string date;
  std::string time = "09:00";
  bool hasTime = false;
  std::string recurrence = "none";
};
ReminderForm newReminderForm(std::string_view todayKey);
ReminderForm formOf(const Reminder& reminder);
// A title that is not blank, and a time when the time is ticked.
bool canSave(const ReminderForm& form);
// Saves as a new reminder (empty editId) or over the one with that id: texts trimmed, the time
// only when its box is ticked, and open again. Does nothing when the form cannot be saved.
void saveReminderForm(AppStore& store, const std::string& editId, const ReminderForm& form);

} // namespace tavelo
