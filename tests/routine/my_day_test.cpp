/*
 * Checks the calculations behind the day page without widgets: the quest index and its done check,
 * the weekly review, the reminder matrix, the stored form of a quadrant and the parsing of hours.
 * Most tests write records into a fixture's store and pass the resulting state to plain functions,
 * together with a date key or the clock's time where one is needed. The fixture pins the zone to
 * UTC, so local and UTC days agree there, while the quest index test sets a zone for each row.
 */
#include "core/codec.h"
#include "routine/my_day.h"
#include "routine/reminders.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// The quest follows the local day of the year, so New Year comes at local midnight.
TEST(QuestIndexTest, LocalDayOfTheYearAcrossNewYearInTwoZones) {
  // The expected index is the local day of the year modulo 7: day 1 gives 1, day 7 gives 0, day
  // 365 gives 1 (364 is 52 weeks) and day 366 gives 2. The zone matters at 2026-01-08T04:00Z,
  // which is still 23:00 on 7 January in New York: the local day gives 0, where the UTC day would
  // give 8 % 7 = 1.
  struct Case {
    const char* zone;
    const char* instant;
    int index;
  };
  const std::vector<Case> cases{
      {"UTC", "2026-01-01T00:00:00.000Z", 1},              // 1 January
      {"UTC", "2026-01-07T12:00:00.000Z", 0},              // 7 January
      {"UTC", "2025-12-31T23:59:00.000Z", 1},              // day 365
      {"UTC", "2024-12-31T12:00:00.000Z", 2},              // day 366 of a leap year
      {"Asia/Kolkata", "2025-12-31T18:30:00.000Z", 1},     // local 00:00, 1 January
      {"Asia/Kolkata", "2025-12-31T18:29:00.000Z", 1},     // local 23:59, 31 December (365)
      {"Asia/Kolkata", "2026-01-06T19:00:00.000Z", 0},     // local 7 January
      {"Asia/Kolkata", "2026-01-01T20:00:00.000Z", 2},     // local 2 January, UTC still the 1st
      {"America/New_York", "2026-01-02T03:00:00.000Z", 1}, // local evening of 1 January
      {"America/New_York", "2026-01-01T04:59:00.000Z", 1}, // local 23:59, 31 December (365)
      {"America/New_York", "2026-01-01T05:00:00.000Z", 1}, // local midnight
      {"America/New_York", "2026-01-08T04:00:00.000Z", 0}, // local 7 January
  };
  for (const Case& c : cases) {
    // Lives for one iteration, so each row is evaluated under its own zone.
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(questIndex(at(c.instant)), c.index) << c.zone << " " << c.instant;
  }
}

// Shared base for tests that need a store; put() edits the state in one update.
class MyDayTest : public ::testing::Test {
protected:
  void put(const std::function<void(AppState&)>& edit) { updateState(*f.store, edit); }
  // The title doubles as the id, which lets a test address a reminder by its title. The id has to
  // be copied before the title is moved from.
  static Reminder reminder(std::string title, std::string date, bool done = false) {
    Reminder r;
    r.id = title;
    r.title = std::move(title);
    r.date = std::move(date);
    r.isCompleted = done;
    return r;
  }

  // Declared before the store fixture, so the zone is already set when that is constructed and is
  // still set when it is destroyed.
  ScopedTimeZone zone{"UTC"};
  StoreFixture f;
};

// Each quest's check against today's key: a record of yesterday does not count, today's does.
TEST_F(MyDayTest, EachQuestIsDoneOnlyByARecordOfToday) {
  const std::string today = "2026-03-10", yesterday = "2026-03-09";
  using Put = std::function<void(AppState&, const std::string&)>;
  // The position in this vector is the quest index handed to questDone, so the order must match
  // the quests: 1 is the habit, 3 the medication and 6 the reminder. A new quest needs its entry
  // at the same position.
  const std::vector<Put> puts{
      [](AppState& s, const std::string& d) {
        Transaction t;
        t.date = d;
        s.transactions = s.transactions.prepended(t);
      },
      [](AppState& s, const std::string& d) {
        Habit h;
        // The older date comes first, so today's key has to be found further along the list.
        h.completedDates = {"2020-01-01", d};
        s.habits = s.habits.prepended(h);
      },
      [](AppState& s, const std::string& d) {
        JournalEntry j;
        j.date = d;
        s.journalEntries = s.journalEntries.prepended(j);
      },
      [](AppState& s, const std::string& d) {
        // The pending dose is stored ahead of the taken one, so the check must look past a record
        // of the right day that does not qualify.
        MedicationLog pending;
        pending.date = d;
        MedicationLog taken;
        taken.date = d;
        taken.status = "taken";
        s.medicationLogs = s.medicationLogs.appended(pending).appended(taken);
      },
      [](AppState& s, const std::string& d) {
        SleepLog l;
        l.date = d;
        s.sleepLogs = s.sleepLogs.prepended(l);
      },
      [](AppState& s, const std::string& d) {
        Chore c;
        c.lastDoneDate = d;
        s.chores = s.chores.prepended(c);
      },
      [](AppState& s, const std::string& d) {
        s.reminders =
            s.reminders.prepended(reminder("open", d)).prepended(reminder("done", d, true));
      },
  };
  for (std::size_t i = 0; i < puts.size(); ++i) {
    // A fresh store for each quest keeps one quest's records from satisfying another. Today's
    // record is added on top of yesterday's, so it alone can turn the result to true.
    StoreFixture own;
    updateState(*own.store, [&](AppState& s) { puts[i](s, yesterday); });
    EXPECT_FALSE(questDone(own.state(), static_cast<int>(i), today)) << i;
    updateState(*own.store, [&](AppState& s) { puts[i](s, today); });
    EXPECT_TRUE(questDone(own.state(), static_cast<int>(i), today)) << i;
  }
  // A pending dose or an open reminder alone does not do it.
  put([&](AppState& s) {
    MedicationLog pending;
    pending.date = today;
    s.medicationLogs = s.medicationLogs.appended(pending);
    s.reminders = s.reminders.prepended(reminder("open", today));
  });
  EXPECT_FALSE(questDone(f.state(), 3, today));
  EXPECT_FALSE(questDone(f.state(), 6, today));
}

TEST_F(MyDayTest, WeeklyReviewCoversTheSevenUtcDaysEndingToday) {
  put([](AppState& s) {
    auto tx = [&](const char* type, double amount, const char* category, const char* date) {
      Transaction t;
      t.type = type;
      t.amount = amount;
      t.category = category;
      t.date = date;
      s.transactions = s.transactions.appended(t);
    };
    tx("expense", 100, "Food", "2026-03-04");   // first day of the window
    tx("expense", 300, "Travel", "2026-03-10"); // today
    tx("expense", 200, "Food", "2026-03-05");   // Food ties Travel at 300: Food came first
    tx("income", 1000, "Salary", "2026-03-06");
    tx("expense", 5000, "Rent", "2026-03-03"); // a day before the window
    for (auto [date, hours] : {std::pair{"2026-03-09", 7.0}, std::pair{"2026-03-10", 8.0},
                               std::pair{"2026-03-01", 2.0}}) {
      SleepLog l;
      l.date = date;
      l.durationHours = hours;
      s.sleepLogs = s.sleepLogs.appended(l);
    }
    for (auto [date, status] : {std::pair{"2026-03-10", "taken"}, std::pair{"2026-03-09", "taken"},
                                std::pair{"2026-03-08", "pending"}}) {
      MedicationLog l;
      l.date = date;
      l.status = status;
      s.medicationLogs = s.medicationLogs.appended(l);
    }
    Habit every;
    for (int d = 3; d <= 10; ++d)
      every.completedDates.push_back(dates::formatDateKey({2026, 3, d}));
    Habit never;
    s.habits = s.habits.appended(every).appended(never);
  });
  // Spending in the window is 100 + 300 + 200 = 600, and with the income that makes 4
  // transactions. Sleep averages (7 + 8) / 2 = 7.5 because the 2 hours of 1 March fall outside.
  // Two of three doses taken is 66.7%, rounded to 67.
  const WeeklyReview w = weeklyReview(f.state(), f.clock.now());
  EXPECT_EQ(w.window.front(), "2026-03-04");
  EXPECT_EQ(w.window.back(), "2026-03-10");
  EXPECT_EQ(w.window.size(), 7u);
  EXPECT_EQ(w.income, 1000);
  EXPECT_EQ(w.expense, 600);
  EXPECT_EQ(w.transactions, 4);
  EXPECT_EQ(w.topCategory, "Food");
  EXPECT_EQ(w.sleepLogs, 2);
  EXPECT_EQ(w.meanSleep, 7.5);
  EXPECT_EQ(w.doses, 3);
  EXPECT_EQ(w.dosesTaken, 2);
  EXPECT_EQ(w.medsPercent, 67);
  ASSERT_EQ(w.habits.size(), 2u);
  // The habit has eight dates, 3 to 10 March, of which seven count: 7 / 7 = 100%. With the other
  // habit at 0, the overall figure is 50.
  EXPECT_EQ(w.habits[0].percent, 100) << "the day before the window does not count";
  EXPECT_EQ(w.habits[1].percent, 0);
  EXPECT_EQ(w.habitsPercent, 50);

  // Without records the averages and percentages have no value at all, which keeps "no data" apart
  // from a real 0.
  StoreFixture empty;
  const WeeklyReview none = weeklyReview(empty.state(), empty.clock.now());
  EXPECT_EQ(none.topCategory, "—");
  EXPECT_FALSE(none.meanSleep);
  EXPECT_FALSE(none.medsPercent);
  EXPECT_FALSE(none.habitsPercent);
}

TEST_F(MyDayTest, MatrixPutsOpenRemindersByQuadrantAndUnsetOnesUnderEliminate) {
  put([](AppState& s) {
    Reminder both = reminder("both", "2026-01-01");
    both.quadrant = "both";
    // "later" is not a known quadrant, and such a reminder must not vanish: it lands in the last
    // group beside the unset one.
    Reminder odd = reminder("odd", "2026-03-10");
    odd.quadrant = "later";
    s.reminders = s.reminders.appended(both)
                      .appended(reminder("plain", "2026-03-10"))
                      .appended(reminder("finished", "2026-03-10", true))
                      .appended(odd);
  });
  const auto m = matrix(f.state());
  ASSERT_EQ(m[0].size(), 1u);
  EXPECT_EQ(m[0][0]->title, "both");
  EXPECT_TRUE(m[1].empty());
  EXPECT_TRUE(m[2].empty());
  ASSERT_EQ(m[3].size(), 2u);
  EXPECT_EQ(m[3][0]->title, "plain");
  EXPECT_EQ(m[3][1]->title, "odd");

  ReminderPatch move;
  move.quadrant = "important";
  updateReminder(*f.store, "plain", move);
  // Computed again from the new state, since m was built before the move.
  EXPECT_EQ(matrix(f.state())[1].size(), 1u);
}

TEST_F(MyDayTest, QuadrantIsWrittenOnlyOnceSetAndReadBack) {
  Reminder r = reminder("plain", "2026-03-10");
  const std::string without = codec::toText(r);
  EXPECT_EQ(without.find("quadrant"), std::string::npos) << without;
  r.quadrant = "urgent";
  const std::string with = codec::toText(r);
  EXPECT_NE(with.find("\"quadrant\":\"urgent\""), std::string::npos) << with;
  const Reminder back = codec::fromJson<Reminder>(json::parse(with));
  EXPECT_EQ(back.quadrant, "urgent");
  // The quadrant key ends up in its own field and leaves nothing behind in extra.
  EXPECT_TRUE(back.extra.empty());
  // Text written without the key reads back as no quadrant, so the unset state survives a round
  // trip.
  EXPECT_FALSE(codec::fromJson<Reminder>(json::parse(without)).quadrant);
}

// A single digit is enough for the hour. Empty text, text that is no time and a colon with nothing
// before it give no value, not hour 0.
TEST(HourOfTest, ReadsTheHourBeforeTheColon) {
  EXPECT_EQ(hourOf("06:00"), 6);
  EXPECT_EQ(hourOf("23:59"), 23);
  EXPECT_EQ(hourOf("5:30"), 5);
  EXPECT_FALSE(hourOf(""));
  EXPECT_FALSE(hourOf("noon"));
  EXPECT_FALSE(hourOf(":30"));
}

} // namespace
} // namespace tavelo
