/*
 * Checks loading and removing the sample records on the store. A record counts as a sample when
 * its text starts with the "SAMPLE:" prefix, and the tests follow that rule both ways: loading
 * skips what is already there, and removing takes what carries the prefix, even a record the user
 * typed. Dates are checked against the fixture's clock, and whole documents are compared through
 * their serialized text.
 */
#include "money/transactions.h"
#include "routine/habits.h"
#include "routine/journal.h"
#include "routine/reminders.h"
#include "settings/sample_data.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/state_fields.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Returns a pointer to the first match inside records, or null. The collection passed in must
// outlive the use of that pointer.
template <class C, class F> const auto* findIn(const C& records, F&& pred) {
  for (const auto& r : records)
    if (pred(r))
      return &r;
  // A function returning auto needs one type from its return statements, and a bare nullptr would
  // have another. The cast borrows the element pointer type; decltype does not evaluate begin(),
  // so an empty collection is fine.
  return static_cast<decltype(&*records.begin())>(nullptr);
}

// The 20 is 5 habits, 4 reminders, 10 transactions and 1 journal entry. Dates are offsets from 10
// March 2026: rent is due 3 days later, on the 13th, and the salary lies 12 days earlier, on 26
// February.
TEST(SampleData, LoadAddsEachKindWithItsFieldsAndUtcDates) {
  StoreFixture f; // 2026-03-10T09:30Z
  EXPECT_FALSE(sampleDataPresent(f.state()));
  EXPECT_EQ(loadSampleData(*f.store), 20);
  const AppState& s = f.state();
  EXPECT_TRUE(sampleDataPresent(s));
  ASSERT_EQ(s.habits.size(), 5u);
  ASSERT_EQ(s.reminders.size(), 4u);
  ASSERT_EQ(s.transactions.size(), 10u);
  ASSERT_EQ(s.journalEntries.size(), 1u);

  const Habit* water =
      findIn(s.habits, [](const Habit& h) { return h.name == "SAMPLE: Drink 8 glasses water"; });
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->icon, "💧");
  EXPECT_EQ(water->color, "#3B82F6");
  EXPECT_EQ(water->frequency, "daily");

  const struct {
    const char* title;
    const char* date;
    std::optional<std::string> time;
  } reminders[] = {{"SAMPLE: Pay rent", "2026-03-13", "10:00"},
                   {"SAMPLE: Mom birthday", "2026-03-22", std::nullopt},
                   {"SAMPLE: Dentist appointment", "2026-03-17", "15:30"},
                   {"SAMPLE: Buy groceries", "2026-03-10", std::nullopt}};
  for (const auto& c : reminders) {
    const Reminder* r = findIn(s.reminders, [&](const Reminder& x) { return x.title == c.title; });
    ASSERT_NE(r, nullptr) << c.title;
    EXPECT_EQ(r->date, c.date) << c.title;
    EXPECT_EQ(r->time, c.time) << c.title;
    EXPECT_EQ(r->description, "Demo reminder — safe to delete.");
    EXPECT_FALSE(r->isCompleted);
  }

  const struct {
    const char* note;
    const char* date;
    double amount;
    const char* type;
  } transactions[] = {{"SAMPLE: Monthly salary", "2026-02-26", 50000, "income"},
                      {"SAMPLE: Rent — Jun", "2026-03-01", 4500, "expense"},
                      {"SAMPLE: Concert ticket", "2026-03-09", 1500, "expense"}};
  for (const auto& c : transactions) {
    const Transaction* t =
        findIn(s.transactions, [&](const Transaction& x) { return x.note == c.note; });
    ASSERT_NE(t, nullptr) << c.note;
    EXPECT_EQ(t->date, c.date) << c.note;
    EXPECT_EQ(t->amount, c.amount) << c.note;
    EXPECT_EQ(t->type, c.type) << c.note;
  }

  const JournalEntry& j = s.journalEntries[0];
  EXPECT_EQ(j.date, "2026-03-10");
  EXPECT_EQ(j.lesson, "SAMPLE: Sleep earlier — 11pm not midnight");
  EXPECT_EQ(j.wins, "SAMPLE: Got groceries done · sent that email · went for a walk");
  EXPECT_EQ(j.gratitude, "SAMPLE: Sunny day, fresh coffee");
  EXPECT_EQ(j.mood, 4);
}

// At 23:30 UTC it is already 05:00 on the 11th in the zone set below, so a load that used the
// local day would date these records one day late.
TEST(SampleData, DatesAreTheUtcDayOfNowShiftedByWholeDays) {
  StoreFixture f;
  f.clock.set(1773185400000);                   // 2026-03-10T23:30Z: still the 10th in UTC
  testing::ScopedTimeZone zone("Asia/Kolkata"); // where it is already the 11th
  loadSampleData(*f.store);
  const Reminder* groceries = findIn(
      f.state().reminders, [](const Reminder& r) { return r.title == "SAMPLE: Buy groceries"; });
  ASSERT_NE(groceries, nullptr);
  EXPECT_EQ(groceries->date, "2026-03-10");
  EXPECT_EQ(f.state().journalEntries[0].date, "2026-03-10");
}

TEST(SampleData, LoadSkipsExactDuplicatesAndLoadingTwiceAddsNothing) {
  StoreFixture f;
  Habit mine;
  mine.name = "SAMPLE: Stretch"; // exactly a sample's text: skipped
  addHabit(*f.store, mine);
  Habit plain;
  plain.name = "Stretch"; // no prefix: does not count
  addHabit(*f.store, plain);
  Transaction t;
  t.note = "SAMPLE: Top-up";
  t.amount = 10;
  addTransaction(*f.store, t);
  JournalEntry j;
  j.date = "2026-01-01";
  j.lesson = "SAMPLE: anything"; // any prefixed lesson blocks the sample entry
  addJournalEntry(*f.store, j);

  // Three of the 20 are skipped: the habit, the transaction and the journal entry with prefixed
  // text. The habit without the prefix blocks nothing but is still in the list, which gives 2 + 4.
  EXPECT_EQ(loadSampleData(*f.store), 20 - 3);
  EXPECT_EQ(f.state().habits.size(), 2u + 4u);
  EXPECT_EQ(f.state().transactions.size(), 1u + 9u);
  EXPECT_EQ(f.state().journalEntries.size(), 1u);

  // Comparing serialized documents would also show a changed order or field, which the counts
  // alone would miss.
  const std::string once = serializeDocument(f.state(), true);
  EXPECT_EQ(loadSampleData(*f.store), 0);
  EXPECT_EQ(serializeDocument(f.state(), true), once);
}

TEST(SampleData, RemoveKeepsTheUsersOwnRecordsInOneChange) {
  StoreFixture f;
  loadSampleData(*f.store);
  Habit yoga;
  yoga.name = "SAMPLE: Yoga"; // typed by the user with the prefix: counts as sample data
  addHabit(*f.store, yoga);
  Habit walk;
  walk.name = "Walk SAMPLE: later";
  addHabit(*f.store, walk);
  Transaction noNote;
  noNote.amount = 5;
  addTransaction(*f.store, noNote);
  Reminder call;
  call.title = "Call the bank";
  addReminder(*f.store, call);
  JournalEntry mine;
  mine.date = "2026-03-01";
  mine.wins = "SAMPLE: only the lesson marks an entry";
  addJournalEntry(*f.store, mine);

  int changes = 0;
  const Observation counting(
      f.store->observe([&](const AppState&, const AppState&) { ++changes; }));
  // 21 is the 20 loaded records and the habit "SAMPLE: Yoga". The prefix has to open the text, and
  // a journal entry is judged by its lesson alone, so the other four added records stay.
  EXPECT_EQ(removeSampleData(*f.store), 21);
  EXPECT_EQ(changes, 1);
  const AppState& s = f.state();
  EXPECT_FALSE(sampleDataPresent(s));
  ASSERT_EQ(s.habits.size(), 1u);
  EXPECT_EQ(s.habits[0].name, "Walk SAMPLE: later");
  ASSERT_EQ(s.transactions.size(), 1u);
  EXPECT_EQ(s.transactions[0].note, "");
  ASSERT_EQ(s.reminders.size(), 1u);
  ASSERT_EQ(s.journalEntries.size(), 1u);
  EXPECT_EQ(s.journalEntries[0].date, "2026-03-01");
}

TEST(SampleData, LoadThenRemoveLeavesTheStoreAsItWasApartFromEngagement) {
  StoreFixture f;
  Habit h;
  h.name = "Floss";
  addHabit(*f.store, h);
  Transaction t;
  t.note = "Coffee";
  t.amount = 3;
  addTransaction(*f.store, t);
  // Moving on 5 days makes the load fall on a new day for engagement, the one part that removal
  // does not put back.
  f.clock.advance(5 * 86400000LL); // a later day
  // A copy, because f.state() will have moved on by the time it is compared.
  const AppState before = f.state();

  loadSampleData(*f.store);
  EXPECT_FALSE(f.state().engagement.sameAs(before.engagement)) << "the load counts the day";
  removeSampleData(*f.store);

  AppState after = f.state();
  after.engagement = before.engagement;
  EXPECT_EQ(serializeDocument(after, true), serializeDocument(before, true));
}

} // namespace
} // namespace tavelo
