/*
 * Tests the medication functions directly on a store, without widgets. A saved medication has no
 * logs until ensureTodayLogs() runs, so tests that need logs call it themselves after adding. The
 * dose rows are then derived from the active medications and paired with the logs of the day. The
 * fixture supplies a clock the tests can move and counts document writes, which shows whether a
 * step made one change, several or none.
 */
#include "health/medications.h"
#include "medication_fixture.h"
#include "store/app_store.h"
#include "store/backup.h"
#include "store/state_fields.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Each test gets a new object of this class, and with it its own store and clock. The helpers read
// the current state on each call.
class MedicationsTest : public ::testing::Test {
protected:
  std::string add(const std::string& name, std::vector<std::string> times,
                  const std::string& person = "all") {
    return testing::addMedicationThroughForm(*f.store, name, std::move(times), person);
  }
  void pause(const std::string& id) {
    updateMedication(*f.store, id, [](Medication& m) { m.isActive = false; });
  }
  // Returns copies in collection order. They stay valid after a later change but do not show it,
  // so call this again to see new statuses.
  std::vector<MedicationLog> logsOf(const std::string& medicationId) const {
    std::vector<MedicationLog> out;
    for (const MedicationLog& l : f.state().medicationLogs)
      if (l.medicationId == medicationId)
        out.push_back(l);
    return out;
  }
  // The key is the UTC date, not the local one; logs are created and looked up by the same key.
  std::string today() const { return dates::utcDateKey(f.clock.now()); }
  // A row points to its medication and log instead of holding copies, so fetch the rows again
  // after a change.
  std::vector<DoseRow> rows(const std::string& person = "all") const {
    return todayDoseRows(f.state(), person, today());
  }

  StoreFixture f;
};

TEST_F(MedicationsTest, EnsureTodayLogsBuildsOnePendingLogPerActiveTimeOnce) {
  const std::string paused = add("Vitamin D", {"09:00"});
  pause(paused);
  const std::string id = add("Metformin", {"08:00", "12:00"});
  // Yesterday's log of the same time does not stand for today's.
  f.store->change([&](const AppState& s) {
    // A change is made on a copy: appended() gives a new collection, which replaces the one in the
    // copy, and the copy becomes the new state.
    AppState n = s;
    MedicationLog old;
    old.id = "old";
    old.medicationId = id;
    old.date = dates::utcDateKey(f.clock.now() - dates::kDayMs);
    old.scheduledTime = "08:00";
    n.medicationLogs = n.medicationLogs.appended(old);
    return n;
  });

  // Counted only now, so that the writes made while setting up do not matter.
  const int writes = f.local.documentWrites();
  ensureTodayLogs(*f.store);
  EXPECT_EQ(f.local.documentWrites(), writes + 1) << "one change for all new logs";
  const auto& logs = f.state().medicationLogs;
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0].id, "old") << "new logs are appended";
  // Index 0 is yesterday's log. The two after it are the new ones, in the order of the
  // medication's times; the paused medication adds none.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(logs[i].medicationId, id);
    EXPECT_EQ(logs[i].date, "2026-03-10");
    EXPECT_EQ(logs[i].status, "pending");
    EXPECT_FALSE(logs[i].takenAt.has_value());
  }
  EXPECT_EQ(logs[1].scheduledTime, "08:00");
  EXPECT_EQ(logs[2].scheduledTime, "12:00");
  EXPECT_TRUE(logsOf(paused).empty());

  const AppState before = f.state();
  ensureTodayLogs(*f.store);
  EXPECT_EQ(f.local.documentWrites(), writes + 1) << "nothing to build, nothing written";
  // The second pass must leave the collection itself as it was, not replace it with an equal one.
  EXPECT_TRUE(f.state().medicationLogs.sameAs(before.medicationLogs));
}

TEST_F(MedicationsTest, EmptiedTimesAreDroppedOnSave) {
  struct Case {
    std::vector<std::string> entered;
    // Empty entries are removed wherever they stand, and a list of nothing else becomes an empty
    // list. The medication is saved all the same.
    std::vector<std::string> stored;
  } cases[] = {{{"", ""}, {}}, {{"", "20:00", ""}, {"20:00"}}};
  for (const Case& c : cases) {
    const std::string id = add("Aspirin", c.entered);
    EXPECT_EQ(f.state().medications.findById(id)->scheduledTimes, c.stored);
  }
  ensureTodayLogs(*f.store);
  EXPECT_EQ(f.state().medicationLogs.size(), 1u) << "only the one time left gets a log";
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(medicationsInScope(f.state(), "all", "all").size(), 2u)
      << "a medication without times is still listed";
}

TEST_F(MedicationsTest, PausingKeepsTodaysLogsButDropsTheRows) {
  const std::string id = add("Metformin", {"08:00", "12:00"});
  ensureTodayLogs(*f.store);
  ASSERT_EQ(rows().size(), 2u);
  pause(id);
  // Rows come from active medications and not from logs, so pausing hides both at once. The logs
  // stay pending.
  EXPECT_TRUE(rows().empty());
  const auto logs = logsOf(id);
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].status, "pending");
  EXPECT_EQ(logs[1].status, "pending");
}

TEST_F(MedicationsTest, ATimeListedTwiceGetsTwoLogsAndBothRowsPairWithTheFirst) {
  const std::string id = add("Iron", {"08:00", "08:00"});
  ensureTodayLogs(*f.store);
  const auto logs = logsOf(id);
  // The pass does not see the log it has just made for the first 08:00, so the second 08:00 gets
  // one too.
  ASSERT_EQ(logs.size(), 2u) << "the check looks only at logs from before the pass";
  auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  ASSERT_NE(r[0].log, nullptr);
  EXPECT_EQ(r[0].log->id, logs[0].id);
  EXPECT_EQ(r[1].log, r[0].log);

  // Both rows hold the first log, so marking through the second row changes logs[0], and both rows
  // then read as taken.
  markDoseTaken(*f.store, r[1].log->id);
  r = rows();
  EXPECT_TRUE(r[0].taken());
  EXPECT_TRUE(r[1].taken());
  const auto after = logsOf(id);
  EXPECT_EQ(after[0].takenAt, "2026-03-10T09:30:00.000Z");
  EXPECT_EQ(after[1].status, "pending") << "the second log is never reached";
}

TEST_F(MedicationsTest, DeleteRemovesTheMedicationAndItsLogsInOneChange) {
  const std::string keep = add("Iron", {"07:00"});
  const std::string gone = add("Metformin", {"08:00", "20:00"});
  ensureTodayLogs(*f.store);
  // This copy keeps the old records in memory, which the address comparison below needs.
  const AppState before = f.state();
  int notified = 0;
  Observation watch(f.store->observe([&](const AppState&, const AppState&) { ++notified; }));
  const int writes = f.local.documentWrites();

  deleteMedication(*f.store, gone);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(f.local.documentWrites(), writes + 1);
  EXPECT_EQ(f.state().medications.findById(gone), nullptr);
  EXPECT_TRUE(logsOf(gone).empty());
  ASSERT_EQ(f.state().medicationLogs.size(), 1u);
  // New medications go in front, so the pass built Metformin's two logs first and Iron's last.
  // That is why the old collection's last node must be the one that is left.
  EXPECT_EQ(&f.state().medicationLogs.nodes()[0]->value,
            &before.medicationLogs.nodes().back()->value)
      << "the other medication's log is the same record";
  EXPECT_NE(f.state().medications.findById(keep), nullptr);
}

TEST_F(MedicationsTest, AheadOfUtcTheLogsOfEarlyMorningBelongToThePreviousDay) {
  testing::ScopedTimeZone kolkata("Asia/Kolkata");
  add("Metformin", {"08:00"});
  // Kolkata is 5:30 ahead of UTC, so the UTC day changes at 05:30 local time: 00:10 on the 11th is
  // 18:40 UTC on the 10th. The steps share one store and must stay in this order: the first
  // creates the log, the second finds it, the third adds one for the new day.
  struct Step {
    const char* localDate;
    const char* localTime;
    std::size_t logs; // after the pass
    const char* lastDate;
  } steps[] = {
      {"2026-03-11", "00:10", 1, "2026-03-10"},
      {"2026-03-11", "05:29", 1, "2026-03-10"},
      {"2026-03-11", "05:30", 2, "2026-03-11"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.localTime);
    f.clock.set(*dates::localDateTime(s.localDate, s.localTime));
    ensureTodayLogs(*f.store);
    const auto& logs = f.state().medicationLogs;
    ASSERT_EQ(logs.size(), s.logs);
    EXPECT_EQ(logs[logs.size() - 1].date, s.lastDate);
  }
}

TEST_F(MedicationsTest, SavingAnEditResumesAPausedMedicationAndKeepsWhatTheFormDoesNotShow) {
  const std::string id = add("Metformin", {"08:00"});
  ensureTodayLogs(*f.store);
  pause(id);
  // A copy, because the saved edit replaces the values it is compared with.
  const Medication before = *f.state().medications.findById(id);
  const AppState logsBefore = f.state();

  MedicationForm form = formOf(before);
  form.name = "  Metformin XR \n";
  form.notes = " after food ";
  // With the clock a minute on, a creation time stamped again on save would differ from the old
  // one.
  f.clock.advance(60'000);
  saveMedicationForm(*f.store, id, form);

  const Medication& after = *f.state().medications.findById(id);
  EXPECT_TRUE(after.isActive);
  EXPECT_EQ(after.name, "Metformin XR");
  EXPECT_EQ(after.notes, "after food");
  EXPECT_EQ(after.createdAt, before.createdAt);
  EXPECT_EQ(f.state().medications.size(), 1u);
  // The times did not change and saving builds no logs of its own, so the collection must be the
  // very same.
  EXPECT_TRUE(f.state().medicationLogs.sameAs(logsBefore.medicationLogs));
}

TEST_F(MedicationsTest, FormsStartFromTheFilterOrTheRecordAndNeedATrimmedName) {
  // "all" is a filter and not a person, so a new form falls back to "self". A record with an empty
  // person does the same.
  EXPECT_EQ(newMedicationForm("all").personId, "self");
  EXPECT_EQ(newMedicationForm("p7").personId, "p7");
  Medication legacy; // read from a record without personId
  legacy.personId = "";
  EXPECT_EQ(formOf(legacy).personId, "self");

  struct Case {
    const char* name;
    bool saves;
  } cases[] = {{"", false}, {" \t ", false}, {" a ", true}};
  for (const Case& c : cases) {
    MedicationForm form;
    form.name = c.name;
    EXPECT_EQ(canSave(form), c.saves) << '"' << c.name << '"';
    const std::size_t count = f.state().medications.size();
    // An empty id means a new record. The save checks the name itself, so a blank one adds nothing
    // even when the caller did not ask canSave() first.
    saveMedicationForm(*f.store, "", form);
    EXPECT_EQ(f.state().medications.size(), count + (c.saves ? 1 : 0));
  }
}

TEST_F(MedicationsTest, RowsAreOrderedByTimeStablyAndNarrowedToThePerson) {
  // "all" is turned into "self" by the form, which is why A shows up under "self" below.
  const std::string a = add("A", {"20:00", "08:00"});
  const std::string b = add("B", {"08:00"}, "p1");
  const std::string paused = add("Paused", {"06:00"});
  pause(paused);
  // A record stored without a person belongs to "self".
  f.store->change([&](const AppState& s) {
    AppState n = s;
    Medication c;
    c.id = "c";
    c.name = "C";
    c.scheduledTimes = {"07:30"};
    n.medications = n.medications.prepended(c);
    return n;
  });

  struct Case {
    const char* person;
    std::vector<std::pair<std::string, std::string>> rows; // medication, time
  } cases[] = {
      // Collection order is c, paused, b, a: B's 08:00 comes before A's.
      {"all", {{"c", "07:30"}, {b, "08:00"}, {a, "08:00"}, {a, "20:00"}}},
      {"self", {{"c", "07:30"}, {a, "08:00"}, {a, "20:00"}}},
      {"p1", {{b, "08:00"}}},
      {"nobody", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.person);
    std::vector<std::pair<std::string, std::string>> got;
    for (const DoseRow& r : rows(c.person)) {
      got.emplace_back(r.medication->id, r.time);
      EXPECT_EQ(r.log, nullptr) << "no logs yet";
      EXPECT_TRUE(r.pending());
    }
    EXPECT_EQ(got, c.rows);
  }

  // Unlike the rows, this list includes paused medications and keeps collection order without
  // sorting by time. The paused one belongs to "self", so "p1" with "paused" finds nothing.
  struct Scope {
    const char* person;
    const char* status;
    std::vector<std::string> ids;
  } scopes[] = {
      {"all", "all", {"c", paused, b, a}},
      {"all", "active", {"c", b, a}},
      {"all", "paused", {paused}},
      {"self", "active", {"c", a}},
      {"p1", "paused", {}},
  };
  for (const Scope& s : scopes) {
    std::vector<std::string> got;
    for (const Medication* m : medicationsInScope(f.state(), s.person, s.status))
      got.push_back(m->id);
    EXPECT_EQ(got, s.ids) << s.person << " " << s.status;
  }
}

// The JSON texts of both collections, in order.
std::string medicationTexts(const AppState& s) {
  std::string out;
  for (const auto& n : s.medications.nodes())
    out += n->jsonText() + "\n";
  for (const auto& n : s.medicationLogs.nodes())
    out += n->jsonText() + "\n";
  return out;
}

TEST_F(MedicationsTest, TypedRecordsRoundTripThroughTheStoredDocumentAndABackup) {
  // A record from an older document: no person, and a member this version does not know.
  f.local.rows().version = "0";
  // The record is put into the stored rows as text and read by reopening, so it passes through the
  // same parsing as a real document.
  f.local.rows().fields["medications"] = DocumentRows::Field{
      R"([{"id":"old","name":"Aspirin","scheduledTimes":["21:00"],"isActive":true,"refill":3}])",
      std::nullopt};
  f.reopen();
  const std::string id = add("Metformin", {"08:00"}, "p1");
  ensureTodayLogs(*f.store);
  markDoseTaken(*f.store, f.state().medicationLogs[0].id);

  // Taken as text before reopening, so that it can be compared with what the new store has read
  // back.
  const std::string before = serializeDocument(f.state(), true);
  const AppState& s = f.reopen().state();
  EXPECT_EQ(serializeDocument(s, true), before);

  const Medication& old = *s.medications.findById("old");
  // The missing person is filled in on reading through personOf(), while the unknown "refill" is
  // kept in extra so that a save does not lose it.
  EXPECT_EQ(personOf(old), "self");
  ASSERT_EQ(old.extra.size(), 1u);
  EXPECT_EQ(old.extra[0].first, "refill");
  // The old record had no creation time, so that is written as an empty text.
  EXPECT_NE(before.find(R"("createdAt":"","refill":3})"), std::string::npos)
      << "unknown members are written after the known ones";
  EXPECT_EQ(s.medications.findById(id)->personId, "p1");
  ASSERT_EQ(s.medicationLogs.size(), 2u);
  EXPECT_EQ(s.medicationLogs[0].takenAt, "2026-03-10T09:30:00.000Z");
  // Metformin stands in front of "old", so its log comes first and this is the second. Comparing
  // the whole text also fixes the order of the members and the null for a dose not yet taken.
  EXPECT_EQ(s.medicationLogs.nodes()[1]->jsonText(),
            R"({"id":"id3","medicationId":"old","date":"2026-03-10","scheduledTime":"21:00",)"
            R"("status":"pending","takenAt":null})");

  // A second store with its own state shows that the backup text alone is enough to restore both
  // collections, order included.
  StoreFixture restored;
  ASSERT_TRUE(importBackup(*restored.store, exportBackup(s, f.clock)).ok);
  EXPECT_EQ(medicationTexts(restored.state()), medicationTexts(s));
}

} // namespace
} // namespace tavelo
