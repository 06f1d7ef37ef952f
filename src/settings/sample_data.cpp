/*
 * Loads and removes a fixed set of demo records, using three tables of rows and one journal entry.
 * Loading turns a row into a record, puts the prefix in front of its marker text and hands it to
 * the matching store action. Presence and removal recognise a record by that prefix alone, so the
 * marker field of each kind (name, title, note, lesson) has to stay the same in all three public
 * functions.
 */
#include "sample_data.h"

#include "core/clock.h"
#include "core/dates.h"
#include "money/transactions.h"
#include "routine/habits.h"
#include "routine/journal.h"
#include "routine/reminders.h"
#include "store/actions.h"
#include "store/app_state.h"
#include "store/app_store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace tavelo {

namespace {

struct SampleHabit {
  std::string_view name, icon, color;
};
constexpr std::array<SampleHabit, 5> kHabits{{
    {"Morning walk", "🏃", "#06B6D4"},
    {"Drink 8 glasses water", "💧", "#3B82F6"},
    {"Read 20 minutes", "📚", "#8B5CF6"},
    {"Stretch", "🧘", "#10B981"},
    {"No phone after 10pm", "🌙", "#F59E0B"},
}};

struct SampleReminder {
  std::string_view title, category, type;
  int daysAhead;
  std::string_view time; // empty: no time
};
constexpr std::array<SampleReminder, 4> kReminders{{
    {"Pay rent", "Bills", "task", 3, "10:00"},
    {"Mom birthday", "Family", "birthday", 12, ""},
    {"Dentist appointment", "Health", "event", 7, "15:30"},
    {"Buy groceries", "Errand", "task", 0, ""},
}};

struct SampleTransaction {
  double amount;
  std::string_view type, category;
  int daysAgo;
  std::string_view note;
};
constexpr std::array<SampleTransaction, 10> kTransactions{{
    {50000, "income", "Salary", 12, "Monthly salary"},
    {2200, "expense", "Groceries", 11, "Weekly groceries"},
    {850, "expense", "Dining out", 10, "Dinner with Alex"},
    {4500, "expense", "Rent", 9, "Rent — Jun"},
    {320, "expense", "Transport", 8, "Uber + metro"},
    {1199, "expense", "Shopping", 7, "New shoes"},
    {480, "expense", "Groceries", 5, "Top-up"},
    {2200, "income", "Side work", 4, "Freelance hour"},
    {670, "expense", "Utilities", 3, "Internet bill"},
    {1500, "expense", "Entertainment", 1, "Concert ticket"},
}};

// The 64-bit type matters in shiftedKey: an int day count is widened before the multiplication,
// while 25 days in milliseconds (2,160,000,000) would no longer fit a 32-bit int.
constexpr std::int64_t kDayMs = 86'400'000;

// The match is case-sensitive and includes the space after the colon, so "SAMPLE:Stretch" counts
// as the user's own text.
bool marked(std::string_view text) {
  return text.starts_with(kSamplePrefix);
}
std::string sample(std::string_view text) {
  return std::string(kSamplePrefix) + std::string(text);
}
// The UTC date of now shifted by whole days of 24 hours.
std::string shiftedKey(dates::Millis now, int days) {
  // A negative count goes back in time. With now at 23:30 UTC on 10 July, 3 gives the key of 13
  // July and -12 that of 28 June, whatever the local date is.
  return dates::utcDateKey(now + days * kDayMs);
}
template <class C, class F> bool any(const C& records, F&& has) {
  return std::any_of(records.begin(), records.end(), has);
}

} // namespace

bool sampleDataPresent(const AppState& state) {
  // One marked record in one list is enough; the later lists are searched only while the earlier
  // ones hold none.
  return any(state.habits, [](const Habit& h) { return marked(h.name); }) ||
         any(state.reminders, [](const Reminder& r) { return marked(r.title); }) ||
         any(state.transactions, [](const Transaction& t) { return marked(t.note); }) ||
         any(state.journalEntries, [](const JournalEntry& j) { return marked(j.lesson); });
}

int loadSampleData(AppStore& store) {
  // The existence tests look at the state as it was before the first add.
  const AppState before = store.state();
  // The clock is read once, so all dates are counted from the same instant even if midnight passes
  // during the load.
  const dates::Millis now = store.clock().now();
  int added = 0;

  for (const SampleHabit& row : kHabits) {
    const std::string name = sample(row.name);
    // The whole prefixed name must match: a user's own "Stretch" does not block the row, and a
    // sample habit that was renamed is added again.
    if (any(before.habits, [&](const Habit& h) { return h.name == name; }))
      continue;
    Habit h;
    h.name = name;
    h.icon = row.icon;
    h.color = row.color;
    h.frequency = "daily";
    addHabit(store, std::move(h));
    ++added;
  }
  for (const SampleReminder& row : kReminders) {
    const std::string title = sample(row.title);
    if (any(before.reminders, [&](const Reminder& r) { return r.title == title; }))
      continue;
    Reminder r;
    r.title = title;
    r.description = "Demo reminder — safe to delete.";
    r.category = row.category;
    r.type = row.type;
    r.date = shiftedKey(now, row.daysAhead);
    // Rows without a time leave the field at its default instead of storing an empty text.
    if (!row.time.empty())
      r.time = std::string(row.time);
    r.recurrence = "none";
    r.isCompleted = false;
    addReminder(store, std::move(r));
    ++added;
  }
  for (const SampleTransaction& row : kTransactions) {
    const std::string note = sample(row.note);
    // The note alone identifies a row. Category and amount would not do: Groceries occurs twice,
    // and 2200 is both an expense and an income.
    if (any(before.transactions, [&](const Transaction& t) { return t.note == note; }))
      continue;
    Transaction t;
    t.amount = row.amount;
    t.type = row.type;
    t.category = row.category;
    // The table counts days backwards, hence the minus sign: 12 becomes a date twelve days before
    // now.
    t.date = shiftedKey(now, -row.daysAgo);
    t.note = note;
    addTransaction(store, std::move(t));
    ++added;
  }
  if (!any(before.journalEntries, [](const JournalEntry& j) { return marked(j.lesson); })) {
    JournalEntry j;
    j.date = dates::utcDateKey(now);
    j.wins = sample("Got groceries done · sent that email · went for a walk");
    // The other texts carry the prefix too, but only this one is tested. Once the user takes the
    // prefix off the lesson, removal leaves the entry alone.
    j.lesson = sample("Sleep earlier — 11pm not midnight");
    j.gratitude = sample("Sunny day, fresh coffee");
    j.mood = 4;
    addJournalEntry(store, std::move(j));
    ++added;
  }
  return added;
}

int removeSampleData(AppStore& store) {
  int removed = 0;
  updateState(store, [&](AppState& s) {
    // A list without sample records keeps its identity, so it is not written again.
    const auto drop = [&](auto& records, auto&& isSample) {
      auto kept = records.removedIf(isSample);
      if (kept.size() == records.size())
        return;
      // The count is taken before the assignment, while both lists still have their sizes: 8
      // habits with 5 samples keep 3 and add 5 to the total.
      removed += static_cast<int>(records.size() - kept.size());
      records = std::move(kept);
    };
    drop(s.habits, [](const Habit& h) { return marked(h.name); });
    drop(s.reminders, [](const Reminder& r) { return marked(r.title); });
    drop(s.transactions, [](const Transaction& t) { return marked(t.note); });
    drop(s.journalEntries, [](const JournalEntry& j) { return marked(j.lesson); });
  });
  return removed;
}

} // namespace tavelo
