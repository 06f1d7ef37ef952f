/*
 * Drives the crash log from recording to export against an in-memory local store. Entries pass
 * through recordCrash into a JSON array under one key, come back through readCrashLog, and are
 * rendered by crashReportText for a whole log or diagnosticText for a single failure. A fixed
 * clock is handed to every step that needs the time, so timestamps can be compared exactly. Each
 * test builds its own store and clock, so the tests need no order among themselves.
 */
#include "core/clock.h"
#include "store/crash_log.h"
#include "store/local_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace tavelo {
namespace {

using testing::kTuesdayMorning;

// The last member, the time, stays empty: recordCrash fills it from the clock. Tests that skip
// recordCrash must set it themselves if they need one.
CrashEntry failure(std::string kind, std::string message,
                   std::optional<std::string> stack = std::nullopt,
                   std::optional<std::string> componentStack = std::nullopt) {
  return CrashEntry{std::move(kind), std::move(message), std::move(stack),
                    std::move(componentStack), ""};
}

TEST(CrashLog, KeepsTheFiftyMostRecentOldestFirst) {
  MemoryLocalStore local;
  FixedClock clock(kTuesdayMorning);
  // One entry more than the log holds. Failure 1, stamped 09:30:00, is pushed out, which leaves
  // failure 2 at 09:30:01 in front.
  for (int i = 1; i <= 51; ++i) {
    recordCrash(local, clock, failure("sync", "failure " + std::to_string(i)));
    clock.advance(1000);
  }
  const std::vector<CrashEntry> log = readCrashLog(local);
  ASSERT_EQ(log.size(), 50u);
  EXPECT_EQ(log.front().message, "failure 2");
  EXPECT_EQ(log.front().at, "2026-03-10T09:30:01.000Z");
  EXPECT_EQ(log.back().message, "failure 51");
  const std::string report = crashReportText(log, clock);
  // The line feeds at both ends of the searched text make it match a whole line, not part of a
  // longer one.
  EXPECT_NE(report.find("\nEntries: 50 (most recent 50 retained)\n"), std::string::npos);
}

TEST(CrashLog, StoredFieldsInTheirOrderWithAbsentOnesLeftOut) {
  MemoryLocalStore local;
  const FixedClock clock(kTuesdayMorning);
  recordCrash(local, clock, failure("render", "boom", std::nullopt, "in NotesPage"));
  recordCrash(local, clock, failure("promise", "late", "at f()"));
  // The raw text is compared, so member order and the absence of null members both count. The
  // second literal needs the x delimiter because the stack "at f()" contains a parenthesis
  // followed by a quote, which would end a plain raw string.
  EXPECT_EQ(
      local.texts().at(kCrashLogKey),
      R"([{"kind":"render","message":"boom","componentStack":"in NotesPage","at":"2026-03-10T09:30:00.000Z"},)"
      R"x({"kind":"promise","message":"late","stack":"at f()","at":"2026-03-10T09:30:00.000Z"}])x");
}

TEST(CrashLog, UnreadableLogReadsEmptyAndFailuresNeverReachTheCaller) {
  MemoryLocalStore local;
  const FixedClock clock(kTuesdayMorning);
  EXPECT_TRUE(readCrashLog(local).empty());
  local.texts()[kCrashLogKey] = "{not json";
  EXPECT_TRUE(readCrashLog(local).empty());
  recordCrash(local, clock, failure("sync", "after damage"));
  ASSERT_EQ(readCrashLog(local).size(), 1u) << "a damaged log is started afresh";

  // The failed write loses the new entry but leaves the one already stored, so the size stays 1.
  local.failNextWrites(1);
  EXPECT_NO_THROW(recordCrash(local, clock, failure("sync", "lost")));
  EXPECT_EQ(readCrashLog(local).size(), 1u);
  local.failNextWrites(1);
  EXPECT_NO_THROW(clearCrashLog(local));
  clearCrashLog(local);
  EXPECT_TRUE(readCrashLog(local).empty());
  // Clearing removes the key itself instead of storing an empty array.
  EXPECT_EQ(local.texts().count(kCrashLogKey), 0u);
}

TEST(CrashReport, HeadingCountAndOneBlockPerEntry) {
  // One minute after the base time, so the export time 09:31 in the heading can't be confused with
  // an entry's own time.
  const FixedClock clock(kTuesdayMorning + 60000);
  auto at = [](CrashEntry e, std::string when) {
    e.at = std::move(when);
    return e;
  };
  struct Case {
    std::string label;
    std::vector<CrashEntry> entries;
    std::string report;
  } cases[] = {
      {"no entries", {}, "# Tavelo crash log\n\nNo crashes recorded.\n"},
      {"sync without a stack",
       {at(failure("sync", "x is undefined"), "2026-03-10T09:00:00.000Z")},
       "# Tavelo crash log — exported 2026-03-10T09:31:00.000Z\n"
       "Entries: 1 (most recent 50 retained)\n"
       "\n"
       "## [sync] 2026-03-10T09:00:00.000Z\n"
       "Message: x is undefined\n"
       "\n"},
      {"render with both stacks, then a promise",
       {at(failure("render", "bad row", "at draw\nat paint", "NotesPage > NoteCard"), "t1"),
        at(failure("promise", "", ""), "t2")},
       "# Tavelo crash log — exported 2026-03-10T09:31:00.000Z\n"
       "Entries: 2 (most recent 50 retained)\n"
       "\n"
       "## [render] t1\n"
       "Message: bad row\n"
       "Stack:\n"
       "at draw\n"
       "at paint\n"
       "Component stack:\n"
       "NotesPage > NoteCard\n"
       "\n"
       "## [promise] t2\n"
       "Message: \n"
       "\n"},
  };
  // An absent stack drops its heading too, while an empty message still prints its label.
  for (const Case& c : cases)
    EXPECT_EQ(crashReportText(c.entries, clock), c.report) << c.label;
}

TEST(CrashReport, AfterClearingTheReportSaysNoCrashes) {
  MemoryLocalStore local;
  const FixedClock clock(kTuesdayMorning);
  recordCrash(local, clock, failure("sync", "boom"));
  clearCrashLog(local);
  EXPECT_EQ(crashReportText(readCrashLog(local), clock),
            "# Tavelo crash log\n\nNo crashes recorded.\n");
  EXPECT_EQ(crashReportFileName(kTuesdayMorning), "tavelo-crashlog-2026-03-10.txt");
}

TEST(DiagnosticText, EightLinesWithPlaceholdersAndNoFinalLineFeed) {
  const FixedClock clock(kTuesdayMorning);
  // Unlike the report, this text replaces an empty message with a placeholder and keeps both stack
  // headings. The second case has exactly eight lines; the first has nine because its stack spans
  // two.
  struct Case {
    CrashEntry failure;
    std::string text;
  } cases[] = {
      {failure("render", "bad row", "at draw\nat paint", "NotesPage"),
       "Tavelo crash report — 2026-03-10T09:30:00.000Z\n"
       "Message: bad row\n"
       "\n"
       "Stack:\n"
       "at draw\nat paint\n"
       "\n"
       "Component stack:\n"
       "NotesPage"},
      {failure("render", ""), "Tavelo crash report — 2026-03-10T09:30:00.000Z\n"
                              "Message: (no message)\n"
                              "\n"
                              "Stack:\n"
                              "(no stack)\n"
                              "\n"
                              "Component stack:\n"
                              "(no component stack)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(diagnosticText(c.failure, clock), c.text);
}

} // namespace
} // namespace tavelo
