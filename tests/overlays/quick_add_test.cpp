/*
 * Checks how a line of free text becomes a record, without the dialog. recogniseCapture turns the
 * text and the known habits into a kind, a preview and the values to store, and saveCapture writes
 * that result through the matching store action. Text that fits no other pattern becomes a
 * reminder, so a near miss shows up as a reminder and not as an error. digitsForSpokenNumbers is
 * tested separately, turning heard number words into the digits that the patterns look for.
 */
#include "overlays/quick_add.h"
#include "overlays/spoken_numbers.h"
#include "routine/habits.h"
#include "store/actions.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Goes through the names backwards because each habit is put in front of the earlier ones, which
// leaves them in the order given. That order matters, since a check-in takes the first match.
// prepended returns a new collection, so its result has to be assigned.
Collection<Habit> habitsNamed(std::vector<std::string> names) {
  Collection<Habit> c;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    Habit h;
    h.id = "h-" + *it;
    h.name = *it;
    c = c.prepended(h);
  }
  return c;
}

TEST(QuickCapture, RecognisesEachPatternAtItsBounds) {
  const Collection<Habit> habits =
      habitsNamed({"Read", "Evening Meditation", "Morning meditation"});
  // Many rows sit just on one side of a limit. Eight digits or three decimals are too many for an
  // amount, and 00 is no amount at all. The word "on" is dropped as a whole word, so "onions"
  // stays intact, and "for" with nothing after it is kept as the note. The preview shows ₹
  // whichever sign was typed.
  struct Case {
    const char* text;
    const char* kind;
    const char* preview;
  } cases[] = {
      {"   ", "", ""},
      // Expenses: 2 to 7 whole digits, a sign, "on"/"for" dropped, a note of 2 characters or more.
      {"500 grocery", "transaction", "Expense ₹500 · grocery"},
      {"spent 45.5 for lunch", "transaction", "Expense ₹45.5 · lunch"},
      {"₹ 1200 on rent", "transaction", "Expense ₹1200 · rent"},
      {"$99.99 books", "transaction", "Expense ₹99.99 · books"},
      {"£10 ON  taxi ride", "transaction", "Expense ₹10 · taxi ride"},
      {"1234567 car", "transaction", "Expense ₹1234567 · car"},
      {"12345678 car", "reminder", "Reminder · 12345678 car"},
      {"45.555 lunch", "reminder", "Reminder · 45.555 lunch"},
      {"500 onions", "transaction", "Expense ₹500 · onions"},
      {"500 for", "transaction", "Expense ₹500 · for"},
      {"50 x", "reminder", "Reminder · 50 x"},
      {"00 coffee", "reminder", "Reminder · 00 coffee"},
      {"x500 grocery", "reminder", "Reminder · x500 grocery"},
      {"5 apples", "reminder", "Reminder · 5 apples"},
      // Weight: 2 or 3 whole digits before "kg", or after "weight"; 20 to 250 kg.
      {"weight 72", "weight", "Weight 72 kg"},
      {"72kg", "weight", "Weight 72 kg"},
      {"WEIGHT 72.5KG", "weight", "Weight 72.5 kg"},
      {"weight 20", "weight", "Weight 20 kg"},
      {"weight 250", "weight", "Weight 250 kg"},
      {"weight 19", "reminder", "Reminder · weight 19"},
      {"weight 300", "reminder", "Reminder · weight 300"},
      {"weight 1000", "reminder", "Reminder · weight 1000"},
      {"today 68 kg", "weight", "Weight 68 kg"},
      // Sleep: 1 or 2 whole digits after "slept"/"sleep", then "h"; 1 to 24 hours.
      {"slept 7h", "sleep", "Slept 7h"},
      {"Sleep 7.5 h", "sleep", "Slept 7.5h"},
      {"slept 1h", "sleep", "Slept 1h"},
      {"slept 24h", "sleep", "Slept 24h"},
      {"slept 0h", "reminder", "Reminder · slept 0h"},
      {"slept 30h", "reminder", "Reminder · slept 30h"},
      // Habit check-ins: the first habit whose name holds the rest.
      {"done meditation", "habit-checkin", "Check-in: Evening Meditation"},
      {"Finished READ", "habit-checkin", "Check-in: Read"},
      {"did morning", "habit-checkin", "Check-in: Morning meditation"},
      {"done yoga", "reminder", "Reminder · done yoga"},
      {"done", "reminder", "Reminder · done"},
      {"  buy milk  ", "reminder", "Reminder · buy milk"},
  };
  for (const Case& c : cases) {
    const QuickCapture got = recogniseCapture(c.text, habits);
    EXPECT_EQ(got.kind, c.kind) << c.text;
    EXPECT_EQ(got.preview, c.preview) << c.text;
  }
  // Ten characters over the limit of 60, to prove that just the preview is shortened.
  const std::string longText(70, 'a');
  EXPECT_EQ(recogniseCapture(longText, habits).preview, "Reminder · " + std::string(60, 'a'));
  EXPECT_EQ(recogniseCapture(longText, habits).title, longText) << "the title is not cut";
  // Two habits contain the word, and the id shows that the earlier one was taken.
  EXPECT_EQ(recogniseCapture("done meditation", habits).habitId, "h-Evening Meditation");
}

// Where two patterns describe one text.
TEST(QuickCapture, ConflictsBetweenPatterns) {
  const Collection<Habit> habits = habitsNamed({"Walk 10 km"});
  // The amount pattern would accept "72 kg", as "kg" is a note of two characters, so a valid
  // weight has to keep its number from being read as money. Outside the range that protection
  // ends: 400 is above 250 kg and 30 is above 24 hours, so both become expenses. "slept 30h" in
  // the test above stays a reminder because it leaves no note of two characters.
  struct Case {
    const char* text;
    const char* kind;
    const char* preview;
  } cases[] = {
      // The number a weight or a night's sleep is read from is not an amount...
      {"weight 72 kg", "weight", "Weight 72 kg"},
      {"72 kg", "weight", "Weight 72 kg"},
      {"slept 10 hours", "sleep", "Slept 10h"},
      {"sleep 12 h tonight", "sleep", "Slept 12h"},
      // ...but another number before it still is, and one out of range stays an amount.
      {"300 on 10kg atta", "transaction", "Expense ₹300 · 10kg atta"},
      {"400 kg cement", "transaction", "Expense ₹400 · kg cement"},
      {"slept 30 hours", "transaction", "Expense ₹30 · hours"},
      // An expense wins over a habit check-in.
      {"done 10 km walk", "transaction", "Expense ₹10 · km walk"},
      // A one-digit number is never an amount: the sleep pattern takes it.
      {"slept 7 hours", "sleep", "Slept 7h"},
  };
  for (const Case& c : cases) {
    const QuickCapture got = recogniseCapture(c.text, habits);
    EXPECT_EQ(got.kind, c.kind) << c.text;
    EXPECT_EQ(got.preview, c.preview) << c.text;
  }
}

// The text gives just the main value. The remaining fields get fixed defaults, such as the
// category Other or sleep quality 3, and the date comes from the store's clock.
TEST(QuickCapture, SavesEachKindThroughItsAction) {
  StoreFixture f;
  AppStore& store = *f.store;
  const std::string today = "2026-03-10";
  // An empty habit collection is enough here, as habits are needed just for check-ins.
  ASSERT_TRUE(saveCapture(store, recogniseCapture("spent 45.5 for lunch", {})));
  ASSERT_EQ(f.state().transactions.size(), 1u);
  const Transaction& t = *f.state().transactions.begin();
  EXPECT_EQ(t.type, "expense");
  EXPECT_EQ(t.amount, 45.5);
  EXPECT_EQ(t.category, "Other");
  EXPECT_EQ(t.note, "lunch");
  EXPECT_EQ(t.date, today);

  ASSERT_TRUE(saveCapture(store, recogniseCapture("weight 72", {})));
  const BodyLog& b = *f.state().bodyLogs.begin();
  EXPECT_EQ(b.weight, 72.0);
  EXPECT_FALSE(b.bodyFat.has_value());
  EXPECT_EQ(b.note, "");
  EXPECT_EQ(b.personId, "self");
  EXPECT_EQ(b.date, today);

  ASSERT_TRUE(saveCapture(store, recogniseCapture("slept 7h", {})));
  const SleepLog& sl = *f.state().sleepLogs.begin();
  EXPECT_EQ(sl.durationHours, 7);
  EXPECT_EQ(sl.quality, 3);
  EXPECT_EQ(sl.bedtime, "");
  EXPECT_EQ(sl.wakeTime, "");
  EXPECT_EQ(sl.personId, "self");
  EXPECT_EQ(sl.date, today);

  ASSERT_TRUE(saveCapture(store, recogniseCapture("buy milk", {})));
  const Reminder& r = *f.state().reminders.begin();
  EXPECT_EQ(r.title, "buy milk");
  EXPECT_EQ(r.description, "");
  EXPECT_EQ(r.category, "Personal");
  EXPECT_EQ(r.type, "task");
  EXPECT_EQ(r.date, today);
  EXPECT_FALSE(r.time.has_value());
  EXPECT_EQ(r.recurrence, "none");
  EXPECT_FALSE(r.isCompleted);

  Habit h;
  h.name = "Evening Meditation";
  const Habit added = addHabit(store, h);
  // Must be recognised after the habit was added, because the result carries the id of the habit
  // it found.
  const QuickCapture checkIn = recogniseCapture("done meditation", f.state().habits);
  ASSERT_TRUE(saveCapture(store, checkIn));
  EXPECT_EQ(f.state().habits.findById(added.id)->completedDates, std::vector<std::string>{today});
  // Saving the same capture again switches today's tick off, so saving a check-in twice is not the
  // same as saving it once.
  ASSERT_TRUE(saveCapture(store, checkIn));
  EXPECT_TRUE(f.state().habits.findById(added.id)->completedDates.empty())
      << "a habit already ticked today is un-ticked";

  // Blank text has no kind, so saving it returns false and the number of reminders stays the same.
  const std::size_t reminders = f.state().reminders.size();
  EXPECT_FALSE(saveCapture(store, recogniseCapture("  ", {})));
  EXPECT_EQ(f.state().reminders.size(), reminders);
}

// Number words are added up as they are spoken: 1,000 + 200 + 5 is 1205, and 25 × 100 is 2500.
// Words that do not form one number stay apart, so "two three" gives 2 3 and "nineteen eighty"
// gives 19 80. "and" is absorbed inside a number such as "two hundred and five" but kept between
// separate ones. "hundred" without a number before it and "point" outside a number remain words,
// and other words keep their capitals.
TEST(SpokenNumbers, BecomeDigits) {
  struct Case {
    const char* heard;
    const char* text;
  } cases[] = {
      {"two hundred fifty on lunch", "250 on lunch"},
      {"five hundred for groceries", "500 for groceries"},
      {"weight seventy two", "weight 72"},
      {"weight seventy two point five kg", "weight 72.5 kg"},
      {"slept seven hours", "slept 7 hours"},
      {"one thousand two hundred and five for rent", "1205 for rent"},
      {"twenty five hundred on fuel", "2500 on fuel"},
      {"two lakh for the car", "200000 for the car"},
      {"done meditation", "done meditation"},
      {"buy milk", "buy milk"},
      {"call two three", "call 2 3"},
      {"nineteen eighty", "19 80"},
      {"ten fifty", "10 50"},
      {"bread and one milk", "bread and 1 milk"},
      {"five and six", "5 and 6"},
      {"hundred people", "hundred people"},
      {"the point is", "the point is"},
      {"zero", "0"},
      {"Seventy Two KG", "72 KG"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(digitsForSpokenNumbers(c.heard), c.text) << c.heard;
}

} // namespace
} // namespace tavelo
