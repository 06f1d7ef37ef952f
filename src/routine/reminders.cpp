/*
 * Changes the stored reminders and derives the filtered list, counts, month grid and day chips
 * from them. Each write goes through updateState and replaces the whole reminders collection. For
 * the list, reminderDaysAt works out the date bounds and visibleReminders tests each record
 * against them. saveReminderForm turns a form into a ReminderPatch, which applyPatch writes to a
 * new or an existing record. Date keys are compared as text, which orders them by day because
 * year, month and day stand in that order.
 */
#include "reminders.h"

#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tavelo {

namespace {

// "HH:MM" of the local wall clock at `t`.
std::string localTimeOfDay(dates::Millis t) {
  // Division truncates towards zero, so times before 1970 need the shift by 999: -1 ms gives
  // second -1, not 0.
  const std::time_t seconds =
      static_cast<std::time_t>(t >= 0 ? t / 1000 : (t - 999) / 1000); // rounded down
  std::tm tm{};
  if (localtime_r(&seconds, &tm) == nullptr)
    return "00:00";
  char out[16];
  std::snprintf(out, sizeof out, "%02d:%02d", tm.tm_hour % 24, tm.tm_min % 60);
  return out;
}

// The UTC date of the local wall time of `now` moved by `days` local days.
std::string utcDateOfLocalShift(std::string_view localKey, std::string_view wallTime, int days) {
  // The wall time is placed on the shifted day and only then read as a UTC date, so the key can
  // differ from the local one: at UTC+5:30, 02:00 on 10 May gives 9 May.
  const std::optional<dates::Millis> at =
      dates::localDateTime(dates::addDays(localKey, days), wallTime);
  return at ? dates::utcDateKey(*at) : std::string();
}

} // namespace

std::string_view categoryColour(std::string_view category) {
  for (const ReminderCategory& c : kReminderCategories)
    if (c.key == category)
      return c.colour;
  return {};
}

std::string_view typeIcon(std::string_view type) {
  if (type == "event")
    return "📅";
  if (type == "birthday")
    return "🎂";
  if (type == "task")
    return "✅";
  return {};
}

// The caller's id, images and createdAt are overwritten; the returned copy carries the stored
// values.
Reminder addReminder(AppStore& store, Reminder reminder) {
  reminder.id = store.newId();
  reminder.images.clear();
  reminder.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.reminders = s.reminders.prepended(reminder); });
  return reminder;
}

void applyPatch(Reminder& r, const ReminderPatch& patch) {
  auto put = [](auto& field, const auto& value) {
    if (value)
      field = *value;
  };
  put(r.title, patch.title);
  put(r.description, patch.description);
  put(r.category, patch.category);
  put(r.type, patch.type);
  put(r.date, patch.date);
  // The value inside the patch's time is itself an optional, so a patch can set a time, clear it
  // or leave it alone.
  put(r.time, patch.time);
  put(r.recurrence, patch.recurrence);
  put(r.isCompleted, patch.isCompleted);
  put(r.images, patch.images);
  if (patch.quadrant)
    r.quadrant = *patch.quadrant;
}

void updateReminder(AppStore& store, const std::string& id, const ReminderPatch& patch) {
  updateState(store, [&](AppState& s) {
    s.reminders = s.reminders.updatedById(id, [&](Reminder& r) { applyPatch(r, patch); });
  });
}

void deleteReminder(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.reminders = s.reminders.removedById(id); });
}

void toggleReminder(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) {
    s.reminders = s.reminders.updatedById(id, [](Reminder& r) { r.isCompleted = !r.isCompleted; });
  });
}

void addReminderImage(AppStore& store, const std::string& id, const std::string& image) {
  updateState(store, [&](AppState& s) {
    s.reminders = s.reminders.updatedById(id, [&](Reminder& r) { r.images.push_back(image); });
  });
}

void removeReminderImage(AppStore& store, const std::string& id, std::size_t position) {
  updateState(store, [&](AppState& s) {
    s.reminders = s.reminders.updatedById(id, [&](Reminder& r) {
      // Erasing at or past the end is undefined behaviour, so a position out of range leaves the
      // images as they are.
      if (position < r.images.size())
        r.images.erase(r.images.begin() + static_cast<std::ptrdiff_t>(position));
    });
  });
}

ReminderDays reminderDaysAt(dates::Millis now) {
  ReminderDays days;
  days.today = dates::utcDateKey(now);
  const std::string localKey = dates::localDateKey(now);
  const std::string wallTime = localTimeOfDay(now);
  const int weekday = dates::weekday(localKey).value_or(0);
  // For weekday 3 the bounds are 3 days before and 3 days after, seven days with both ends
  // included.
  days.weekStart = utcDateOfLocalShift(localKey, wallTime, -weekday);
  days.weekEnd = utcDateOfLocalShift(localKey, wallTime, 6 - weekday);
  const std::string month = localKey.substr(0, 7);
  days.monthFirst = month + "-01";
  // Day 31 serves short months too, as the bound is only compared as text: 2024-02-29 sorts before
  // 2024-02-31 and 2024-03-01 after it.
  days.monthLast = month + "-31";
  return days;
}

// Status, category and type must all match. A status other than the five tested here excludes
// nothing, and the date statuses keep completed reminders too.
bool passesFilters(const Reminder& r, const ReminderFilters& f, const ReminderDays& days) {
  const std::string& s = f.status;
  if ((s == "pending" && r.isCompleted) || (s == "done" && !r.isCompleted))
    return false;
  if (s == "today" && r.date != days.today)
    return false;
  if (s == "week" && (r.date < days.weekStart || r.date > days.weekEnd))
    return false;
  if (s == "month" && (r.date < days.monthFirst || r.date > days.monthLast))
    return false;
  if (f.category != "all" && r.category != f.category)
    return false;
  return f.type == "all" || r.type == f.type;
}

std::vector<const Reminder*> visibleReminders(const Collection<Reminder>& reminders,
                                              const ReminderFilters& filters,
                                              const ReminderDays& days) {
  std::vector<const Reminder*> out;
  for (const Reminder& r : reminders)
    if (passesFilters(r, filters, days))
      out.push_back(&r);
  // Time of day is not compared; the stable sort leaves equal dates in collection order, where
  // addReminder puts the newest first.
  std::stable_sort(out.begin(), out.end(), [](const Reminder* a, const Reminder* b) {
    if (a->isCompleted != b->isCompleted)
      return !a->isCompleted;
    return a->date < b->date;
  });
  return out;
}

std::string whenText(const Reminder& r) {
  std::string text = dates::displayDate(r.date);
  if (r.time)
    text += " · " + *r.time;
  return text;
}

bool isOverdue(const Reminder& r, dates::Millis now) {
  if (r.isCompleted)
    return false;
  // The reminder's own time plays no part: it is overdue once now is past 23:59:59 local on its
  // date, and never when the date cannot be read.
  const std::optional<dates::Millis> lastMinute = dates::localDateTime(r.date, "23:59");
  return lastMinute && *lastMinute + 59'000 < now;
}

std::size_t openReminderCount(const Collection<Reminder>& reminders) {
  return static_cast<std::size_t>(std::count_if(reminders.begin(), reminders.end(),
                                                [](const Reminder& r) { return !r.isCompleted; }));
}

std::size_t birthdaysThisMonth(const Collection<Reminder>& reminders, std::string_view todayKey) {
  // Only the month digits count, so a birthday dated 1990-05-12 matches May of any year.
  auto monthDigits = [](std::string_view key) {
    return key.size() > 5 ? key.substr(5, 2) : std::string_view();
  };
  return static_cast<std::size_t>(
      std::count_if(reminders.begin(), reminders.end(), [&](const Reminder& r) {
        return r.type == "birthday" && monthDigits(r.date) == monthDigits(todayKey);
      }));
}

std::vector<MonthCell> monthGrid(int year, int month, int weekStart) {
  const dates::CivilDate first{year, month, 1};
  const std::string firstKey = dates::formatDateKey(first);
  // Blank cells before day 1; adding 7 avoids a negative remainder. With the 1st on weekday 0 and
  // weekStart 1, (0 - 1 + 7) % 7 gives 6.
  const int leading = (dates::weekday(firstKey).value_or(0) - weekStart + 7) % 7;
  const dates::CivilDate next = shiftMonth(first, 1);
  const auto length = dates::daysFromCivil(next) - dates::daysFromCivil(first);
  std::vector<MonthCell> cells(static_cast<std::size_t>(leading));
  for (int day = 1; day <= length; ++day)
    cells.push_back(MonthCell{day, dates::formatDateKey({year, month, day})});
  while (cells.size() % 7 != 0)
    cells.emplace_back();
  return cells;
}

dates::CivilDate shiftMonth(dates::CivilDate first, int offset) {
  // Counting in months carries over year ends: January 2024 back by 1 is 24288 - 1 = 24287, which
  // splits into year 2023 and month 12.
  const int index = first.year * 12 + (first.month - 1) + offset;
  return dates::CivilDate{index / 12, index % 12 + 1, 1};
}

std::map<std::string, DayChips, std::less<>>
chipsByDate(const std::vector<const Reminder*>& ordered, std::size_t limit) {
  std::map<std::string, DayChips, std::less<>> out;
  for (const Reminder* r : ordered) {
    DayChips& day = out[r->date];
    // Input order decides which reminders show: with limit 3, a day of five shows the first 3 and
    // has more = 2.
    if (day.shown.size() < limit)
      day.shown.push_back(r);
    else
      ++day.more;
  }
  return out;
}

ReminderForm newReminderForm(std::string_view todayKey) {
  ReminderForm form;
  form.date = std::string(todayKey);
  return form;
}

ReminderForm formOf(const Reminder& r) {
  ReminderForm form;
  form.title = r.title;
  form.notes = r.description;
  form.category = r.category;
  form.type = r.type;
  form.date = r.date;
  form.hasTime = r.time.has_value();
  // 09:00 only prefills the field; hasTime stays false, so saving stores no time unless it is
  // ticked.
  form.time = r.time.value_or("09:00");
  form.recurrence = r.recurrence;
  return form;
}

bool canSave(const ReminderForm& form) {
  // A ticked time must be a time: an emptied time field would store a reminder without one.
  return !text::trimmed(form.title).empty() && (!form.hasTime || !form.time.empty());
}

void saveReminderForm(AppStore& store, const std::string& editId, const ReminderForm& form) {
  if (!canSave(form))
    return;
  // Images and quadrant stay unset in the patch, so an edit keeps them.
  ReminderPatch patch;
  patch.title = text::trimmed(form.title);
  patch.description = text::trimmed(form.notes);
  patch.category = form.category;
  patch.type = form.type;
  patch.date = form.date;
  // The outer optional says "replace the time"; the inner one may clear it.
  patch.time.emplace(form.hasTime ? std::optional<std::string>(form.time) : std::nullopt);
  patch.recurrence = form.recurrence;
  // Saving an edit therefore reopens a completed reminder.
  patch.isCompleted = false;
  if (editId.empty()) {
    Reminder r;
    applyPatch(r, patch);
    addReminder(store, std::move(r));
  } else {
    updateReminder(store, editId, patch);
  }
}

} // namespace tavelo
