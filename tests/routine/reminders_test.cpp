/*
 * Checks the reminder rules without a window: the actions that change the store, the filters and
 * order that decide what is shown, and the layout of the month view. The store tests use a fixture
 * whose clock stands at 09:30 UTC on 10 March 2026. The rules about days are given the moment
 * explicitly and, where it matters, a time zone, since one instant can fall on different dates in
 * different places. Dates are texts in year-month-day form, so comparing them as texts gives
 * calendar order. The list that comes out of the filters is also what the month view splits into
 * chips.
 */
#include "routine/reminders.h"
#include "store/app_store.h"
#include "support/require.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

// A text that cannot be parsed fails the test and gives 0, so the empty optional is never read.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
dates::Millis at(const char* iso) {
  const auto t = dates::parseIsoTimestamp(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t.value_or(0);
}

// Sets only these four fields and leaves the rest at their defaults. The result is not in the
// store, so it can go to addReminder or straight to a rule such as passesFilters.
Reminder draft(const std::string& title, const std::string& date,
               const std::string& category = "personal", const std::string& type = "event") {
  Reminder r;
  r.title = title;
  r.category = category;
  r.type = type;
  r.date = date;
  return r;
}

// The pointers refer to records in the collection they were picked from, which has to live on
// unchanged until the titles have been copied.
std::vector<std::string> titles(const std::vector<const Reminder*>& shown) {
  std::vector<std::string> out;
  for (const Reminder* r : shown)
    out.push_back(r->title);
  return out;
}

class RemindersTest : public ::testing::Test {
protected:
  std::string add(const std::string& title, const std::string& date,
                  const std::string& category = "personal", const std::string& type = "event") {
    return addReminder(*f.store, draft(title, date, category, type)).id;
  }
  // Fetches the current record each time. A test that needs the old values after a change has to
  // take a copy.
  const Reminder& get(const std::string& id) const {
    return testing::require(f.state().reminders.findById(id), "reminder " + id);
  }

  // GoogleTest builds a new object for each test, so every test in this class starts with its own
  // store.
  StoreFixture f;
};

TEST_F(RemindersTest, AddStampsTheRecordDropsGivenImagesAndPutsItFirst) {
  const std::string older = add("Older", "2026-03-11");
  Reminder r = draft("Dentist", "2026-03-12");
  // Given only to be dropped: pictures enter a record through addReminderImage, not along with the
  // new reminder.
  r.images = {"data:image/jpeg;base64,AAAA"};
  r.isCompleted = false;
  const Reminder added = addReminder(*f.store, r);

  ASSERT_EQ(f.state().reminders.size(), 2u);
  EXPECT_EQ(f.state().reminders[0].id, added.id) << "newest first";
  EXPECT_EQ(f.state().reminders[1].id, older);
  EXPECT_NE(added.id, older);
  EXPECT_TRUE(get(added.id).images.empty()) << "images given by the caller are dropped";
  // The stamp comes from the fixture's clock and is written in UTC with milliseconds, so it can be
  // compared exactly.
  EXPECT_EQ(get(added.id).createdAt, "2026-03-10T09:30:00.000Z");
}

TEST_F(RemindersTest, UpdateReplacesOnlyTheNamedFieldsOfThatRecord) {
  const std::string other = add("Other", "2026-03-11");
  const std::string id = add("Call bank", "2026-03-12", "finance", "task");
  // A field only My Day knows, as the store document would carry it.
  f.store->change([&](const AppState& s) {
    // A change is a function from the old state to the new one. The old state is const, so the
    // function edits a copy and returns it.
    AppState n = s;
    n.reminders = n.reminders.updatedById(id, [](Reminder& r) {
      r.time = "10:00";
      // The extra list holds fields for which Reminder has no member. An update has to carry them
      // along, or data belonging to another part of the program would be lost.
      r.extra.emplace_back("quadrant", json::Value("urgent"));
    });
    return n;
  });
  // The address is kept, not the contents. Finding the same address after the update proves that
  // the other record was not copied.
  const Reminder* otherBefore = f.state().reminders.findById(other);

  ReminderPatch patch;
  patch.title = "Call the bank";
  updateReminder(*f.store, id, patch);
  const Reminder r = get(id);
  EXPECT_EQ(r.title, "Call the bank");
  EXPECT_EQ(r.category, "finance");
  EXPECT_EQ(r.time, "10:00") << "an unnamed field is kept";
  ASSERT_EQ(r.extra.size(), 1u);
  EXPECT_EQ(r.extra[0].first, "quadrant");
  EXPECT_EQ(f.state().reminders.findById(other), otherBefore) << "other records stay shared";

  ReminderPatch clear;
  // The patch holds an optional inside an optional: the outer one says whether the field is named,
  // the inner one is its new value. emplace names the time with no value, which clears it.
  // Assigning std::nullopt would empty the outer one, which means "leave the time alone".
  clear.time.emplace(std::nullopt);
  updateReminder(*f.store, id, clear);
  EXPECT_FALSE(get(id).time.has_value()) << "a patch can clear the time";
}

TEST_F(RemindersTest, ToggleFlipsAndCompletingARecurringReminderCreatesNoNextOne) {
  const std::string id = add("Water plants", "2026-03-10");
  ReminderPatch weekly;
  weekly.recurrence = "weekly";
  updateReminder(*f.store, id, weekly);
  toggleReminder(*f.store, id);
  EXPECT_TRUE(get(id).isCompleted);
  EXPECT_EQ(get(id).date, "2026-03-10") << "the date is not moved on";
  // A weekly reminder of 10 March does not bring forth one for 17 March when it is completed.
  EXPECT_EQ(f.state().reminders.size(), 1u);
  toggleReminder(*f.store, id);
  EXPECT_FALSE(get(id).isCompleted);
}

TEST_F(RemindersTest, ImagesAreAppendedAndRemovedByPosition) {
  const std::string id = add("Wedding", "2026-04-02");
  for (const char* image : {"a", "b", "c"})
    addReminderImage(*f.store, id, image);
  EXPECT_EQ(get(id).images, (std::vector<std::string>{"a", "b", "c"}));
  // Positions count from 0, so 1 removes "b".
  removeReminderImage(*f.store, id, 1);
  EXPECT_EQ(get(id).images, (std::vector<std::string>{"a", "c"})) << "the others keep their order";
  // Two images are left, so position 5 does not exist and the call changes nothing.
  removeReminderImage(*f.store, id, 5);
  EXPECT_EQ(get(id).images, (std::vector<std::string>{"a", "c"})) << "past the end: nothing";
}

TEST_F(RemindersTest, DeleteRemovesOnlyThatRecord) {
  const std::string keep = add("Keep", "2026-03-10");
  // Both have the same date, so the id alone decides which one goes.
  const std::string gone = add("Gone", "2026-03-10");
  deleteReminder(*f.store, gone);
  ASSERT_EQ(f.state().reminders.size(), 1u);
  EXPECT_EQ(f.state().reminders[0].id, keep);
}

TEST_F(RemindersTest, TheFormSavesTrimmedTextsAndTheTimeOnlyWhenTicked) {
  ReminderForm form = newReminderForm("2026-03-10");
  EXPECT_EQ(form.category, "personal");
  EXPECT_EQ(form.type, "event");
  EXPECT_EQ(form.date, "2026-03-10");
  EXPECT_EQ(form.time, "09:00");
  EXPECT_FALSE(form.hasTime);
  EXPECT_EQ(form.recurrence, "none");

  // Tabs and line ends count as blank, just as spaces do.
  for (const char* blank : {"", "   ", "\t\n"}) {
    form.title = blank;
    EXPECT_FALSE(canSave(form)) << "'" << blank << "'";
    // An empty id means a new reminder. The save is called although canSave said no, to show that
    // it checks for itself and does not rely on a disabled button.
    saveReminderForm(*f.store, "", form);
  }
  EXPECT_TRUE(f.state().reminders.empty()) << "a blank title saves nothing";

  ReminderForm timed = newReminderForm("2026-03-10");
  timed.title = "Call";
  timed.hasTime = true;
  timed.time = "";
  EXPECT_FALSE(canSave(timed)) << "a ticked time that was emptied";
  timed.hasTime = false;
  EXPECT_TRUE(canSave(timed)) << "an emptied time that is not ticked is not used";

  form.title = "  Pay rent ";
  form.notes = " by noon  ";
  form.time = "18:30"; // typed, but the box is off
  saveReminderForm(*f.store, "", form);
  const Reminder r = f.state().reminders[0]; // a copy: the saves below replace it
  EXPECT_EQ(r.title, "Pay rent");
  // The form's notes are stored as the record's description.
  EXPECT_EQ(r.description, "by noon");
  // The 18:30 typed above is not stored, because the box decides and not the text in the field.
  EXPECT_FALSE(r.time.has_value());
  EXPECT_FALSE(r.isCompleted);

  ReminderForm edit = formOf(r);
  EXPECT_FALSE(edit.hasTime);
  edit.hasTime = true;
  // With an id given, the same function updates that record instead of adding one.
  saveReminderForm(*f.store, r.id, edit);
  EXPECT_EQ(get(r.id).time, "09:00") << "a record without a time opens the form at 09:00";
  EXPECT_TRUE(formOf(get(r.id)).hasTime);
}

TEST_F(RemindersTest, SavingAnEditReopensACompletedReminderAndCanClearItsTime) {
  Reminder r = draft("Gym", "2026-03-09");
  r.time = "07:00";
  const std::string id = addReminder(*f.store, r).id;
  // The reminder has to be completed before the edit, or the check that saving reopens it would
  // prove nothing.
  toggleReminder(*f.store, id);
  ASSERT_TRUE(get(id).isCompleted);

  ReminderForm form = formOf(get(id));
  EXPECT_TRUE(form.hasTime);
  form.hasTime = false;
  saveReminderForm(*f.store, id, form);
  EXPECT_FALSE(get(id).isCompleted) << "an edit opens it again";
  EXPECT_FALSE(get(id).time.has_value()) << "the box off clears the time";
  // The edit went into the existing record.
  EXPECT_EQ(f.state().reminders.size(), 1u);
}

// --- Filters --------------------------------------------------------------------------------

TEST(ReminderDays, WeekAndMonthFollowTheLocalCalendarWhileTodayIsTheUtcDate) {
  // Today's key is the UTC date. The week runs from the local Sunday to the local Saturday, each
  // taken at the present time of day and then written as a UTC date, so its keys can be a day off
  // from the local ones. The month is the local one, with day 31 as its end in every case.
  struct Case {
    const char* zone;
    const char* now;
    ReminderDays expected;
  };
  // The New York case, traced: 02:00 UTC on 15 March is 22:00 on Saturday the 14th. Six days back
  // is Sunday the 8th at 22:00, already in summer time, which is 02:00 UTC on the 9th. So the week
  // starts at 2026-03-09 and ends at 2026-03-15.
  const Case cases[] = {
      // Tuesday morning in UTC: Sunday to Saturday of the same week.
      {"UTC",
       "2026-03-10T09:30:00.000Z",
       {"2026-03-10", "2026-03-08", "2026-03-14", "2026-03-01", "2026-03-31"}},
      // Monday 03:00 in Kolkata is still Sunday in UTC: the local Sunday 03:00 is Saturday in
      // UTC, so the week runs Saturday to Friday as date keys.
      {"Asia/Kolkata",
       "2026-03-08T21:30:00.000Z",
       {"2026-03-08", "2026-03-07", "2026-03-13", "2026-03-01", "2026-03-31"}},
      // 1 May 02:00 in Kolkata: the local month is May, today's key is still 30 April.
      {"Asia/Kolkata",
       "2026-04-30T20:30:00.000Z",
       {"2026-04-30", "2026-04-25", "2026-05-01", "2026-05-01", "2026-05-31"}},
      // Saturday 22:00 in New York, the week the clocks went forward: back to Sunday 22:00 EDT.
      {"America/New_York",
       "2026-03-15T02:00:00.000Z",
       {"2026-03-15", "2026-03-09", "2026-03-15", "2026-03-01", "2026-03-31"}},
      // February: the upper bound is day 31 all the same.
      {"UTC",
       "2026-02-15T12:00:00.000Z",
       {"2026-02-15", "2026-02-15", "2026-02-21", "2026-02-01", "2026-02-31"}},
  };
  for (const Case& c : cases) {
    // Has to be in force before the days are worked out, since they depend on the local calendar.
    // It ends with each turn of the loop, so no zone carries over to the next case.
    ScopedTimeZone zone(c.zone);
    const ReminderDays d = reminderDaysAt(at(c.now));
    // Names the case in the report, because the checks below have no message of their own.
    SCOPED_TRACE(std::string(c.zone) + " " + c.now);
    EXPECT_EQ(d.today, c.expected.today);
    EXPECT_EQ(d.weekStart, c.expected.weekStart);
    EXPECT_EQ(d.weekEnd, c.expected.weekEnd);
    EXPECT_EQ(d.monthFirst, c.expected.monthFirst);
    EXPECT_EQ(d.monthLast, c.expected.monthLast);
  }
}

TEST(ReminderFilters, StatusTabsDropWhatTheirRuleExcludes) {
  // Pending and done look at completion alone. Today and week look at the date alone, so a
  // completed reminder passes them too.
  struct Case {
    const char* zone;
    const char* now;
    const char* status;
    const char* date;
    bool completed;
    bool shown;
  };
  // The month rows rest on comparing texts. "2026-04-31" is no real day, but it equals the upper
  // bound and passes, while "2026-05-01" is greater and drops out. The year takes part as well, so
  // "2025-04-15" lies below the lower bound.
  const Case cases[] = {
      {"UTC", "2026-03-10T09:30:00.000Z", "all", "2020-01-01", true, true},
      {"UTC", "2026-03-10T09:30:00.000Z", "pending", "2026-03-10", true, false},
      {"UTC", "2026-03-10T09:30:00.000Z", "pending", "2026-03-10", false, true},
      {"UTC", "2026-03-10T09:30:00.000Z", "done", "2026-03-10", false, false},
      {"UTC", "2026-03-10T09:30:00.000Z", "done", "2026-03-10", true, true},
      {"UTC", "2026-03-10T09:30:00.000Z", "today", "2026-03-10", true, true},
      {"UTC", "2026-03-10T09:30:00.000Z", "today", "2026-03-11", false, false},
      // Early Monday in Kolkata: "today" is the UTC date, Sunday.
      {"Asia/Kolkata", "2026-03-08T21:30:00.000Z", "today", "2026-03-08", false, true},
      {"Asia/Kolkata", "2026-03-08T21:30:00.000Z", "today", "2026-03-09", false, false},
      // …and the week's keys are Saturday to Friday: the local Saturday falls outside.
      {"Asia/Kolkata", "2026-03-08T21:30:00.000Z", "week", "2026-03-07", false, true},
      {"Asia/Kolkata", "2026-03-08T21:30:00.000Z", "week", "2026-03-13", false, true},
      {"Asia/Kolkata", "2026-03-08T21:30:00.000Z", "week", "2026-03-14", false, false},
      {"Asia/Kolkata", "2026-03-08T21:30:00.000Z", "week", "2026-03-06", false, false},
      {"UTC", "2026-03-10T09:30:00.000Z", "week", "2026-03-08", true, true},
      {"UTC", "2026-03-10T09:30:00.000Z", "week", "2026-03-15", false, false},
      // The month runs from day 01 to day 31 as texts, whatever the month's length.
      {"UTC", "2026-04-10T09:30:00.000Z", "month", "2026-04-01", false, true},
      {"UTC", "2026-04-10T09:30:00.000Z", "month", "2026-04-30", false, true},
      {"UTC", "2026-04-10T09:30:00.000Z", "month", "2026-04-31", false, true},
      {"UTC", "2026-04-10T09:30:00.000Z", "month", "2026-05-01", false, false},
      {"UTC", "2026-04-10T09:30:00.000Z", "month", "2026-03-31", false, false},
      {"UTC", "2026-04-10T09:30:00.000Z", "month", "2025-04-15", false, false},
  };
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    Reminder r = draft("r", c.date);
    r.isCompleted = c.completed;
    // Category and type keep their defaults, which let everything through, so the status alone
    // decides the outcome.
    ReminderFilters filters;
    filters.status = c.status;
    EXPECT_EQ(passesFilters(r, filters, reminderDaysAt(at(c.now))), c.shown)
        << c.zone << " " << c.now << " " << c.status << " " << c.date
        << (c.completed ? " done" : " open");
  }
}

TEST(ReminderFilters, CategoryAndTypeTabsMatchExactlyAndAllThreeApplyTogether) {
  const ReminderDays days = reminderDaysAt(testing::kTuesdayMorning);
  const Reminder quickAdd = draft("From quick add", "2026-03-10", "Personal", "task");
  const Reminder family = draft("Mum's birthday", "2026-03-10", "family", "birthday");

  // Runs over the program's own category table, so a category added there is tested as well.
  for (const ReminderCategory& c : kReminderCategories) {
    ReminderFilters filters;
    filters.category = std::string(c.key);
    EXPECT_FALSE(passesFilters(quickAdd, filters, days)) << c.key << ": outside the six";
    EXPECT_EQ(passesFilters(family, filters, days), c.key == "family") << c.key;
  }
  EXPECT_TRUE(passesFilters(quickAdd, ReminderFilters{}, days)) << "All Categories shows it";

  ReminderFilters birthdays;
  birthdays.type = "birthday";
  EXPECT_TRUE(passesFilters(family, birthdays, days));
  EXPECT_FALSE(passesFilters(quickAdd, birthdays, days));
  // The type is still set to birthday, so two filters now apply. The reminder matches the type but
  // not the status, and one miss is enough to hide it.
  birthdays.status = "done";
  EXPECT_FALSE(passesFilters(family, birthdays, days)) << "open, so the Done tab drops it";
}

TEST(ReminderOrder, OpenBeforeCompletedThenByDateWithTheNewestFirstOnATie) {
  StoreFixture f;
  auto add = [&](const std::string& title, const std::string& date, bool done) {
    // Takes the id from the added record, so that the very same one can be completed afterwards.
    const std::string id = addReminder(*f.store, draft(title, date)).id;
    if (done)
      toggleReminder(*f.store, id);
  };
  add("done early", "2026-01-01", true);
  add("open late", "2026-05-01", false);
  add("first of the tie", "2026-03-12", false);
  add("second of the tie", "2026-03-12", false);
  add("done late", "2026-06-01", true);
  add("open early", "2026-02-01", false);
  // Empty braces give the default filters, so all six reminders stay and only their order is under
  // test.
  const auto shown = visibleReminders(f.state().reminders, {}, reminderDaysAt(f.clock.now()));
  // "done early" has the earliest date of all, yet it stands after every open reminder because
  // completion is compared first. The two reminders of 12 March come out with the later addition
  // on top, which is their order in the store.
  EXPECT_EQ(titles(shown),
            (std::vector<std::string>{"open early", "second of the tie", "first of the tie",
                                      "open late", "done early", "done late"}));
}

TEST(ReminderOverdue, OnlyOnceTheLastSecondOfItsLocalDayHasPassed) {
  ScopedTimeZone zone("Asia/Kolkata");
  // The limit itself is not overdue: at 18:29:59.000 the reminder is still on time, and one
  // millisecond later it is late. A reminder for the 9th ran out at 18:29:59 UTC on that day, so
  // it is late by midnight UTC.
  struct Case {
    const char* date;
    bool completed;
    const char* now;
    bool overdue;
  };
  // Local 2026-03-10T23:59:59+05:30 is 18:29:59Z.
  const Case cases[] = {
      {"2026-03-10", false, "2026-03-10T18:29:58.999Z", false},
      {"2026-03-10", false, "2026-03-10T18:29:59.000Z", false},
      {"2026-03-10", false, "2026-03-10T18:29:59.001Z", true},
      {"2026-03-09", false, "2026-03-10T00:00:00.000Z", true},
      {"2026-03-09", true, "2026-03-10T00:00:00.000Z", false},
      {"not a date", false, "2026-03-10T00:00:00.000Z", false},
  };
  // A completed reminder is not overdue however old it is, and neither is one whose date cannot be
  // read.
  for (const Case& c : cases) {
    Reminder r = draft("r", c.date);
    r.isCompleted = c.completed;
    EXPECT_EQ(isOverdue(r, at(c.now)), c.overdue) << c.date << " at " << c.now;
  }
}

TEST(ReminderCounts, PendingAndBirthdaysOfTheMonthInAnyYear) {
  Reminder done = draft("Old birthday", "1990-03-21", "family", "birthday");
  done.isCompleted = true;
  const Collection<Reminder> all{draft("Open", "2026-03-10"), done,
                                 draft("Next month", "2026-04-02", "friends", "birthday"),
                                 draft("Not a birthday", "2026-03-11", "work", "event"),
                                 draft("This month", "2026-03-30", "friends", "birthday")};
  // Five reminders, one of them done, leave four.
  EXPECT_EQ(openReminderCount(all), 4u);
  // The two are the birthdays of 21 March 1990 and 30 March 2026. The event on 11 March is in the
  // right month but has another type.
  EXPECT_EQ(birthdaysThisMonth(all, "2026-03-10"), 2u) << "done ones count too";
  // The April birthday is dated 2026 and still counts in 2027, since the year is left out of the
  // comparison.
  EXPECT_EQ(birthdaysThisMonth(all, "2027-04-01"), 1u);
  EXPECT_EQ(birthdaysThisMonth(all, "2026-05-01"), 0u);
}

// --- Month view -----------------------------------------------------------------------------

TEST(ReminderMonthGrid, MondayFirstWithBlanksToWholeWeeks) {
  // leading is the number of blank cells before the 1st, and cells is the size of the whole grid,
  // blanks included.
  struct Case {
    int year, month;
    std::size_t leading, cells;
    const char* first;
    const char* last;
  };
  // For March 2026, six blanks and 31 days make 37 cells, which are filled up to six weeks, or 42.
  // For February 2024, three blanks and 29 days make 32, filled up to 35.
  const Case cases[] = {
      {2026, 3, 6, 42, "2026-03-01", "2026-03-31"},  // starts on a Sunday: six blanks
      {2026, 6, 0, 35, "2026-06-01", "2026-06-30"},  // starts on a Monday: none
      {2021, 2, 0, 28, "2021-02-01", "2021-02-28"},  // Monday, 28 days: no trailing blanks either
      {2024, 2, 3, 35, "2024-02-01", "2024-02-29"},  // leap February from a Thursday
      {2025, 12, 0, 35, "2025-12-01", "2025-12-31"}, // the last month of a year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    const std::vector<MonthCell> grid = monthGrid(c.year, c.month);
    ASSERT_EQ(grid.size(), c.cells);
    // A blank cell is marked by day 0, and the loop further down skips blanks by the same sign.
    for (std::size_t i = 0; i < c.leading; ++i)
      EXPECT_EQ(grid[i].day, 0);
    // The 1st has to follow the last leading blank directly.
    EXPECT_EQ(grid[c.leading].day, 1);
    EXPECT_EQ(grid[c.leading].dateKey, c.first);
    int days = 0;
    std::string last;
    for (const MonthCell& cell : grid)
      if (cell.day > 0) {
        ++days;
        last = cell.dateKey;
      }
    EXPECT_EQ(last, c.last);
    // For March 2026 this is 42 - 6 - 31 = 5. A result of 7 or more would be a whole empty week at
    // the end. The numbers are unsigned, so too many days would wrap round to a huge value and
    // fail as well.
    EXPECT_LT(c.cells - c.leading - static_cast<std::size_t>(days), 7u) << "trailing blanks";
  }
}

TEST(ReminderMonthGrid, ShiftMonthCrossesYears) {
  EXPECT_EQ(shiftMonth({2026, 1, 1}, -1), (dates::CivilDate{2025, 12, 1}));
  EXPECT_EQ(shiftMonth({2025, 12, 1}, 1), (dates::CivilDate{2026, 1, 1}));
  // Twelve months back from March 2026 is March 2025, and two more give January, so a shift may be
  // longer than a year.
  EXPECT_EQ(shiftMonth({2026, 3, 1}, -14), (dates::CivilDate{2025, 1, 1}));
}

TEST(ReminderMonthGrid, ADayWithFiveRemindersShowsThreeChipsAndCountsTheRest) {
  StoreFixture f;
  // The newest comes first among equal dates, so the day's list is e, d, c, b, a. The first three
  // become chips, and b and a are only counted.
  for (const char* title : {"a", "b", "c", "d", "e"})
    addReminder(*f.store, draft(title, "2026-03-12"));
  addReminder(*f.store, draft("other day", "2026-03-13"));
  const auto shown = visibleReminders(f.state().reminders, {}, reminderDaysAt(f.clock.now()));
  // The chips hold pointers to the same reminders as shown, so the store must not change while
  // they are being read.
  const auto chips = chipsByDate(shown);
  // Checked first because at() throws when the key is absent, which would end the test without a
  // clear message.
  ASSERT_EQ(chips.count("2026-03-12"), 1u);
  const DayChips& day = chips.at("2026-03-12");
  EXPECT_EQ(titles(day.shown), (std::vector<std::string>{"e", "d", "c"})) << "list order";
  EXPECT_EQ(day.more, 2u);
  // A day with fewer than three reminders shows all it has and leaves nothing over.
  EXPECT_EQ(chips.at("2026-03-13").shown.size(), 1u);
  EXPECT_EQ(chips.at("2026-03-13").more, 0u);
}

} // namespace
} // namespace tavelo
