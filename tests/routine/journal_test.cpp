/*
 * Checks the journal rules without any widgets: when a form may be saved, what a save keeps, how
 * entries are ordered, and which of them, with which goals and faces, the Reflect page shows. The
 * saving tests go through a StoreFixture, because a save also stamps times and counts active days
 * by its clock. The ordering and week tests build an AppState by hand, as those functions only
 * read it. Dates are plain year-month-day keys, and today is passed in as a key where it matters.
 */
#include "routine/journal.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

constexpr const char* kToday = "2026-03-10"; // the fixture's clock

// The wins text is made from the id, so it is never blank.
JournalEntry entry(const std::string& id, const std::string& date, std::int64_t mood = 3) {
  JournalEntry e;
  e.id = id;
  e.date = date;
  e.wins = "win " + id;
  e.mood = mood;
  return e;
}

// The pointers lead to entries owned by the state they were taken from, so that state has to stay
// alive and unchanged while they are read. The ids keep the order of the list, which is what the
// caller compares.
std::vector<std::string> idsOf(const std::vector<const JournalEntry*>& entries) {
  std::vector<std::string> out;
  for (const JournalEntry* e : entries)
    out.push_back(e->id);
  return out;
}

class JournalTest : public ::testing::Test {
protected:
  // Starts from the form for a new entry, so the mood and whatever else is not set here keep their
  // defaults. With `lesson` and `gratitude` left out, the wins decide whether the form is blank.
  JournalForm form(const std::string& date, const std::string& wins, const std::string& lesson = "",
                   const std::string& gratitude = "") {
    JournalForm form = newJournalForm(kToday);
    form.date = date;
    form.wins = wins;
    form.lesson = lesson;
    form.gratitude = gratitude;
    return form;
  }

  StoreFixture f;
};

TEST_F(JournalTest, SavingRefusesBlankPromptsFirstThenASecondEntryForADate) {
  ASSERT_EQ(saveJournalForm(*f.store, "", form("2026-03-08", "shipped")), "");
  // A new entry goes to the front, so index 0 holds the one just saved. The id is copied now
  // because the next save moves this entry to index 1.
  const std::string first = f.state().journalEntries[0].id;
  ASSERT_EQ(saveJournalForm(*f.store, "", form("2026-03-09", "", "", "tea")), "")
      << "gratitude alone is enough";
  const std::string second = f.state().journalEntries[0].id;

  // An empty refusal means the form may be saved. The entries on the 8th and 9th are the ones the
  // cases run into; an edit is not compared with itself, so `first` may keep the 8th while
  // `second` may not move there.
  struct Case {
    const char* what;
    std::string editId;
    JournalForm form;
    std::string_view refusal;
  } cases[] = {
      {"spaces only", "", form("2026-03-01", "   ", " \n ", "\t"), kJournalEmpty},
      {"blank before duplicate", "", form("2026-03-08", " ", "", ""), kJournalEmpty},
      {"a new entry on a taken date", "", form("2026-03-08", "again"), kJournalDuplicate},
      {"an edit moved onto another's date", second, form("2026-03-08", "moved"), kJournalDuplicate},
      {"an edit under its own date", first, form("2026-03-08", "edited"), ""},
      {"a new date", "", form("2026-03-07", "fresh"), ""},
  };
  // Asking for the refusal stores nothing, so the cases all meet the same two entries and their
  // order does not matter.
  for (const Case& c : cases)
    EXPECT_EQ(journalRefusal(f.state(), c.editId, c.form), c.refusal) << c.what;

  const std::size_t count = f.state().journalEntries.size();
  // The save applies the same rule and hands back the same text, and the entry keeps its old date.
  EXPECT_EQ(saveJournalForm(*f.store, second, form("2026-03-08", "moved")), kJournalDuplicate);
  EXPECT_EQ(f.state().journalEntries.size(), count);
  EXPECT_EQ(f.state().journalEntries.findById(second)->date, "2026-03-09") << "nothing saved";
}

TEST_F(JournalTest, TextsAreKeptAsTypedAndEditsMergeIntoTheSameEntry) {
  JournalForm typed = form("2026-03-09", "  two wins \n", " a lesson ", "");
  typed.mood = 5;
  ASSERT_EQ(saveJournalForm(*f.store, "", typed), "");
  // A copy, so that it still holds the first values after the edit below.
  const JournalEntry saved = f.state().journalEntries[0];
  EXPECT_EQ(saved.wins, "  two wins \n");
  EXPECT_EQ(saved.lesson, " a lesson ");
  EXPECT_EQ(saved.mood, 5);
  EXPECT_EQ(saved.createdAt, "2026-03-10T09:30:00.000Z");

  // The form is filled from the saved entry, so changing only the mood leaves the texts and the
  // date as they were.
  JournalForm edit = formOf(saved);
  edit.mood = 1;
  ASSERT_EQ(saveJournalForm(*f.store, saved.id, edit), "");
  ASSERT_EQ(f.state().journalEntries.size(), 1u);
  EXPECT_EQ(f.state().journalEntries[0].mood, 1);
  EXPECT_EQ(f.state().journalEntries[0].createdAt, saved.createdAt);

  deleteJournalEntry(*f.store, saved.id);
  EXPECT_TRUE(f.state().journalEntries.empty());
}

TEST_F(JournalTest, AddingCountsTodayAsActiveEvenForAPastDateAndEditingDoesNot) {
  ASSERT_EQ(saveJournalForm(*f.store, "", form("2026-01-01", "old day")), "");
  // The day that counts is the one on which the entry is written, not the date it is about.
  EXPECT_EQ(f.state().engagement->lastActiveYMD, kToday);
  EXPECT_EQ(f.state().engagement->daysActive, 1);

  // The clock now stands on the 11th. If an edit counted as activity, the last active day would
  // move there.
  f.clock.advance(dates::kDayMs);
  const std::string id = f.state().journalEntries[0].id;
  ASSERT_EQ(saveJournalForm(*f.store, id, form("2026-01-01", "edited")), "");
  EXPECT_EQ(f.state().engagement->lastActiveYMD, kToday) << "an edit is not an active day";
}

// Entries a and c share the 1st of March, and a stays ahead of c because it comes first in the
// collection. The order of equal dates is therefore fixed, not left to the sort.
TEST(JournalOrder, NewestDateFirstAndEntriesOfOneDateInCollectionOrder) {
  AppState s;
  s.journalEntries = Collection<JournalEntry>{entry("a", "2026-03-01"), entry("b", "2026-03-05"),
                                              entry("c", "2026-03-01"), entry("d", "2025-12-31")};
  EXPECT_EQ(idsOf(journalByDate(s)), (std::vector<std::string>{"b", "a", "c", "d"}));
}

// The newest seven are taken first and today's entry is dropped afterwards. Ten entries with today
// give the 10th to the 4th, less the 10th, so six remain and the 3rd does not move up. If today's
// entry is not among the seven, all seven stay.
TEST(ReflectWeek, SevenNewestByDateLessTodaysEntry) {
  struct Case {
    const char* what;
    std::vector<std::string> dates; // in collection order
    std::vector<std::string> shown;
  } cases[] = {
      {"ten with today",
       {"2026-03-10", "2026-03-09", "2026-03-08", "2026-03-07", "2026-03-06", "2026-03-05",
        "2026-03-04", "2026-03-03", "2026-03-02", "2026-03-01"},
       {"2026-03-09", "2026-03-08", "2026-03-07", "2026-03-06", "2026-03-05", "2026-03-04"}},
      {"ten without today",
       {"2026-03-01", "2026-03-02", "2026-03-09", "2026-02-20", "2026-03-03", "2026-03-04",
        "2026-03-05", "2026-03-06", "2026-03-07", "2026-03-08"},
       {"2026-03-09", "2026-03-08", "2026-03-07", "2026-03-06", "2026-03-05", "2026-03-04",
        "2026-03-03"}},
      {"gaps count entries, not days",
       {"2026-01-01", "2025-06-01", "2026-03-10"},
       {"2026-01-01", "2025-06-01"}},
      {"today outside the newest seven",
       {"2026-03-18", "2026-03-17", "2026-03-16", "2026-03-15", "2026-03-14", "2026-03-13",
        "2026-03-12", "2026-03-10"},
       {"2026-03-18", "2026-03-17", "2026-03-16", "2026-03-15", "2026-03-14", "2026-03-13",
        "2026-03-12"}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty state, so no entries carry over from the one before.
    AppState s;
    // Appending keeps the listed order, so the dates reach the function unsorted where a case
    // lists them that way.
    for (std::size_t i = 0; i < c.dates.size(); ++i)
      s.journalEntries = s.journalEntries.appended(entry("e" + std::to_string(i), c.dates[i]));
    std::vector<std::string> shown;
    for (const JournalEntry* e : recentWeek(s, kToday))
      shown.push_back(e->date);
    EXPECT_EQ(shown, c.shown) << c.what;
  }
}

// Only the figures decide: 4 of 20 is active although it has a completion time, and 10 of 10 is
// not active although it has none. The percentage divides by the target or by 1, whichever is
// larger, so 0.25 of 0.5 gives 25 and not 50, and 0 of 0 gives 0 without dividing by zero. It is
// rounded, 2 of 3 giving 67, and capped, 12 of 10 giving 100.
TEST(ReflectGoals, ActiveByTheFiguresAloneWithPercentOverAtLeastOne) {
  struct Case {
    double current, target;
    bool completedAt;
    bool active;
    int percent;
  } cases[] = {
      {3, 10, false, true, 30}, {10, 10, false, false, 100}, {12, 10, true, false, 100},
      {4, 20, true, true, 20},  {0, 0, false, false, 0},     {0.25, 0.5, false, true, 25},
      {2, 3, false, true, 67},
  };
  for (const Case& c : cases) {
    Goal g;
    g.currentValue = c.current;
    g.targetValue = c.target;
    if (c.completedAt)
      g.completedAt = "2026-03-01T00:00:00.000Z";
    EXPECT_EQ(reflectActive(g), c.active) << c.current << "/" << c.target;
    EXPECT_EQ(reflectPercent(g), c.percent) << c.current << "/" << c.target;
  }
}

TEST(JournalMoods, AnyValueOutsideOneToFourShowsTheHappiestFace) {
  // Besides 5, the regular top mood, the cases try 0, a negative number and one too large, as a
  // stored mood can be any integer.
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {1, "😞"}, {2, "😕"}, {3, "🙂"}, {4, "😊"}, {5, "😄"}, {0, "😄"}, {-2, "😄"}, {9, "😄"}};
  for (const auto& [mood, emoji] : cases)
    EXPECT_EQ(journalMoodEmoji(mood), emoji) << mood;
}

} // namespace
} // namespace tavelo
