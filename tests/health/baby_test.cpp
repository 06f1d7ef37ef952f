/*
 * Checks the baby records without a window: the age text, the measurement line and the JSON form
 * as plain functions, the rest by saving to a store and reading its state back. The store tests
 * share a fixture whose small helpers fill in a form, save it and hand back the new record's id.
 * They count on a new record standing at the front of its collection, which also explains the
 * expected orders. The fixture's clock stands at 2026-03-10 09:30 UTC until a test moves it.
 */
#include "core/codec.h"
#include "health/baby.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Takes well-formed timestamps only, as the parse result is unwrapped with no check here.
dates::Millis at(const char* iso) {
  return dates::parseIsoTimestamp(iso).value();
}

// A month is 30.44 days, that is 30 days 10:33:36, and the count is floored, so a birth still
// ahead gives a negative age. The text changes to years at 24 months. The 2014 case is a close
// one: 144 months are 4383.36 days, reached at 08:38:24 that day, so at midnight the same child
// would still be one month short of 12 years.
TEST(BabyAge, WholeMonthsOfFixedLengthFromUtcMidnight) {
  struct Case {
    const char* dob;
    const char* now;
    const char* text;
  } cases[] = {
      {"", "2026-03-10T09:30:00.000Z", ""},
      {"not a date", "2026-03-10T09:30:00.000Z", ""},
      {"2026-03-10", "2026-03-10T09:30:00.000Z", "0 months"},
      {"2025-11-30", "2026-03-10T00:00:00.000Z", "3 months"},          // 100 days: 3.28
      {"2024-01-01", "2026-03-11T00:00:00.000Z", "2 years 2 months"},  // 800 days: 26.28
      {"2026-03-11", "2026-03-10T09:30:00.000Z", "-1 months"},         // born tomorrow
      {"2026-06-01", "2026-03-10T09:30:00.000Z", "-3 months"},         // -2.7 floors to -3
      {"2024-03-10", "2026-03-10T00:00:00.000Z", "23 months"},         // 730 days: 23.98
      {"2024-03-10", "2026-03-11T00:00:00.000Z", "2 years 0 months"},  // 731 days: 24.02
      {"2014-03-10", "2026-03-10T09:30:00.000Z", "12 years 0 months"}, // 4383 days
      // A month-end birthday: one month is reached 30 days 10:33:36 later, not on Feb 28.
      {"2026-01-31", "2026-02-28T23:59:59.999Z", "0 months"},
      {"2026-01-31", "2026-03-02T10:33:35.999Z", "0 months"},
      {"2026-01-31", "2026-03-02T10:33:36.000Z", "1 months"},
      // A leap-day birthday counts from Feb 29 midnight like any other.
      {"2024-02-29", "2026-03-10T09:30:00.000Z", "2 years 0 months"}, // 740.4 days: 24.3
      {"2024-02-29", "2024-03-30T10:33:35.999Z", "0 months"},
      {"2024-02-29", "2024-03-30T10:33:36.000Z", "1 months"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(babyAgeText(c.dob, at(c.now)), c.text) << c.dob << " at " << c.now;
}

// GoogleTest builds a new fixture for each test, so no baby record or id carries over from one
// test to the next.
class BabyTest : public ::testing::Test {
protected:
  // The id is read from the front of the collection, where the save has just put the record. The
  // name must not be empty: nothing would be saved, and the front would be an older profile or no
  // element at all.
  std::string profile(const std::string& name) {
    BabyProfileForm form;
    form.name = name;
    saveBabyProfileForm(*f.store, form);
    return f.state().babyProfiles.begin()->id;
  }
  // The empty id given to the save asks for a new record; with an existing id it would edit that
  // one.
  std::string vaccine(const std::string& babyId, const std::string& name,
                      const std::string& status = "upcoming") {
    VaccineForm form;
    form.name = name;
    form.status = status;
    saveVaccineForm(*f.store, babyId, {}, form);
    return f.state().babyVaccines.begin()->id;
  }
  // The weight is text as typed. Height and head are left empty and so become null.
  std::string measurement(const std::string& babyId, const std::string& date,
                          const std::string& weight) {
    MeasurementForm form = newMeasurementForm(date);
    form.weight = weight;
    saveMeasurementForm(*f.store, babyId, form);
    return f.state().babyMeasurements.begin()->id;
  }
  // The category is not checked on saving, which the grouping test uses to store one that has no
  // group.
  std::string milestone(const std::string& babyId, const std::string& title,
                        const std::string& category, const std::string& date) {
    MilestoneForm form = newMilestoneForm(date);
    form.title = title;
    form.category = category;
    saveMilestoneForm(*f.store, babyId, form);
    return f.state().babyMilestones.begin()->id;
  }

  StoreFixture f;
};

TEST_F(BabyTest, DeletingAProfileRemovesItsRecordsInOneChangeAndLeavesTheOthers) {
  const std::string mia = profile("Mia");
  const std::string leo = profile("Leo");
  measurement(mia, "2026-03-01", "4.2");
  measurement(leo, "2026-03-01", "5");
  vaccine(mia, "BCG");
  vaccine(leo, "Polio");
  milestone(mia, "Smiled", "social", "2026-02-01");
  milestone(leo, "Rolled", "motor", "2026-02-01");

  // Declared before the observation, so the counter outlives the callback that refers to it.
  // Observing starts after the eight saves above, which therefore are not counted.
  int changes = 0;
  Observation watch(f.store->observe([&](const AppState&, const AppState&) { ++changes; }));
  deleteBabyProfile(*f.store, mia);

  // One change means that no observer sees a state where the profile is gone but its records
  // remain.
  EXPECT_EQ(changes, 1);
  const AppState& s = f.state();
  ASSERT_EQ(s.babyProfiles.size(), 1u);
  EXPECT_EQ(s.babyProfiles.begin()->id, leo);
  for (const auto& m : s.babyMeasurements)
    EXPECT_EQ(m.babyId, leo);
  for (const auto& v : s.babyVaccines)
    EXPECT_EQ(v.babyId, leo);
  for (const auto& m : s.babyMilestones)
    EXPECT_EQ(m.babyId, leo);
  // The loops above would also pass on empty collections. The sum shows that Leo's three records,
  // one of each kind, are still there.
  EXPECT_EQ(s.babyMeasurements.size() + s.babyVaccines.size() + s.babyMilestones.size(), 3u);
}

// An empty or unknown id falls back to the front of the collection, so a page may keep the id of a
// deleted profile without harm. Null comes back only when there is no profile to show.
TEST_F(BabyTest, TheChosenProfileWhileItExistsElseTheNewest) {
  EXPECT_EQ(selectedBabyProfile(f.state(), ""), nullptr);
  const std::string mia = profile("Mia");
  EXPECT_EQ(selectedBabyProfile(f.state(), "")->id, mia) << "the first one added shows at once";
  const std::string leo = profile("Leo");
  EXPECT_EQ(selectedBabyProfile(f.state(), "")->id, leo);
  EXPECT_EQ(selectedBabyProfile(f.state(), mia)->id, mia);
  EXPECT_EQ(selectedBabyProfile(f.state(), "gone")->id, leo);
}

TEST_F(BabyTest, ProfileTextsAreStoredAsTypedAndAnEmptyNameIsNotSaved) {
  BabyProfileForm form;
  form.name = "";
  EXPECT_FALSE(canSave(form));
  // The save refuses the empty name by itself and does not rely on the caller having asked canSave
  // first.
  saveBabyProfileForm(*f.store, form);
  EXPECT_TRUE(f.state().babyProfiles.empty());

  form.name = " Mia ";
  form.gender = "girl";
  form.dob = "2025-12-01";
  saveBabyProfileForm(*f.store, form);
  const BabyProfile& p = *f.state().babyProfiles.begin();
  EXPECT_EQ(p.name, " Mia ");
  // The test never sets an avatar, so this is the form's default.
  EXPECT_EQ(p.avatarEmoji, "👶");
  EXPECT_EQ(p.gender, "girl");
  EXPECT_FALSE(p.id.empty());
  EXPECT_EQ(p.createdAt, "2026-03-10T09:30:00.000Z");
}

TEST_F(BabyTest, MarkGivenSetsTodaysUtcDateWhateverTheScheduledDay) {
  const std::string mia = profile("Mia");
  VaccineForm form;
  form.name = "MMR";
  form.scheduledDate = "2026-01-15";
  saveVaccineForm(*f.store, mia, {}, form);
  const std::string id = f.state().babyVaccines.begin()->id;
  EXPECT_EQ(f.state().babyVaccines.begin()->status, "upcoming") << "a past date does not change it";

  // One minute before midnight UTC, a zone ahead of UTC is already on March 11, so a date taken
  // from local time would differ there.
  f.clock.set(at("2026-03-10T23:59:00.000Z"));
  markVaccineGiven(*f.store, id);
  // Looked up again by id, so that the record read is the one in the state after the change.
  const BabyVaccine& v = *f.state().babyVaccines.findById(id);
  EXPECT_EQ(v.status, "given");
  EXPECT_EQ(v.givenDate, "2026-03-10");
  EXPECT_EQ(v.scheduledDate, "2026-01-15");
}

// The form covers only part of a record. Saving an edit must therefore lay the form over the
// stored record; building a new one from the form would lose the notes and the extra member.
TEST_F(BabyTest, EditingAVaccineKeepsItsNotesAndUnknownMembers) {
  const std::string mia = profile("Mia");
  BabyVaccine stored;
  stored.babyId = mia;
  stored.name = "BCG";
  stored.givenDate = "2026-01-01";
  stored.notes = "Left arm";
  stored.extra.emplace_back("batch", "X1");
  // Added as a record and not through the form, so that it can carry a member the program does not
  // know.
  const std::string id = addBabyVaccine(*f.store, stored).id;

  VaccineForm form = formOf(*f.state().babyVaccines.findById(id));
  EXPECT_EQ(form.givenDate, "2026-01-01");
  form.name = "BCG booster";
  form.givenDate = "";   // emptied: stored as null
  form.status = "given"; // "Given" alone does not fill the date
  // Passing the id makes this an edit. The size check at the end shows that no second record was
  // added.
  saveVaccineForm(*f.store, mia, id, form);

  const BabyVaccine& v = *f.state().babyVaccines.findById(id);
  EXPECT_EQ(v.name, "BCG booster");
  EXPECT_EQ(v.status, "given");
  EXPECT_FALSE(v.givenDate.has_value());
  EXPECT_EQ(v.notes, "Left arm");
  ASSERT_EQ(v.extra.size(), 1u);
  EXPECT_EQ(v.extra[0].first, "batch");
  EXPECT_EQ(f.state().babyVaccines.size(), 1u);
}

// The collection holds E, D, C, B, A after these additions. For Mia, C drops out as Leo's, and
// "given" then leaves E and B. "all" is a filter value and not a status.
TEST_F(BabyTest, VaccineFilterPicksTheProfilesOfOneStatusInCollectionOrder) {
  const std::string mia = profile("Mia");
  const std::string leo = profile("Leo");
  vaccine(mia, "A", "upcoming");
  vaccine(mia, "B", "given");
  vaccine(leo, "C", "given");
  vaccine(mia, "D", "missed");
  vaccine(mia, "E", "given");
  struct Case {
    const char* filter;
    std::vector<std::string> names;
  } cases[] = {
      {"all", {"E", "D", "B", "A"}},
      {"upcoming", {"A"}},
      {"given", {"E", "B"}},
      {"missed", {"D"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const BabyVaccine* v : babyVaccines(f.state(), mia, c.filter))
      names.push_back(v->name);
    EXPECT_EQ(names, c.names) << c.filter;
  }
  EXPECT_EQ(babyCounts(f.state(), mia).vaccinesGiven, 2u);
}

// Additions go to the front, so for Mia the collection reads c, b, a. Sorting by date puts b
// first, and c stays before a because equal dates keep their collection order. Leo's later date
// would lead the list if the profile were not checked.
TEST_F(BabyTest, MeasurementsNewestDateFirstEqualDatesInCollectionOrder) {
  const std::string mia = profile("Mia");
  const std::string a = measurement(mia, "2026-02-01", "4");
  const std::string b = measurement(mia, "2026-03-01", "5");
  const std::string c = measurement(mia, "2026-02-01", "4.1");
  measurement(profile("Leo"), "2026-03-05", "6");
  std::vector<std::string> ids;
  for (const BabyMeasurement* m : babyGrowth(f.state(), mia))
    ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<std::string>{b, c, a}));
}

// Text that is empty becomes null, while "0" becomes the number 0. Body logs differ here: they
// count a zero as missing.
TEST_F(BabyTest, EmptyMeasurementFieldsAreNullAndNotesStayAsTyped) {
  const std::string mia = profile("Mia");
  MeasurementForm form = newMeasurementForm("2026-03-10");
  form.height = "0";
  form.notes = " after bath ";
  saveMeasurementForm(*f.store, mia, form);
  const BabyMeasurement& m = *f.state().babyMeasurements.begin();
  EXPECT_FALSE(m.weight.has_value());
  EXPECT_EQ(m.height, 0.0) << "a typed 0 is a value";
  EXPECT_FALSE(m.headCircumference.has_value());
  EXPECT_EQ(m.notes, " after bath ");
  EXPECT_EQ(m.date, "2026-03-10");
}

// The separator stands between present parts only, so a missing one leaves no stray dot, and
// nothing present gives an empty string. Whole numbers are written without decimals.
TEST(MeasurementLine, JoinsOnlyThePartsPresent) {
  struct Case {
    std::optional<double> weight, height, head;
    const char* line;
  } cases[] = {
      {7.25, 65.5, 42, "Weight: 7.25 kg · Height: 65.5 cm · Head: 42 cm"},
      {std::nullopt, std::nullopt, 41.5, "Head: 41.5 cm"},
      {std::nullopt, 60, 40, "Height: 60 cm · Head: 40 cm"},
      {5, std::nullopt, std::nullopt, "Weight: 5 kg"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    BabyMeasurement m;
    m.weight = c.weight;
    m.height = c.height;
    m.headCircumference = c.head;
    EXPECT_EQ(measurementLine(m), c.line);
  }
}

TEST_F(BabyTest, MilestonesGroupedInCategoryOrderNewestFirst) {
  const std::string mia = profile("Mia");
  milestone(mia, "Babbled", "language", "2026-01-10");
  milestone(mia, "Sat up", "motor", "2026-01-05");
  milestone(mia, "Walked", "motor", "2026-03-01");
  milestone(mia, "Odd", "sleeping", "2026-03-01"); // not a category: not shown
  milestone(mia, "Peekaboo", "other", "2026-02-01");
  milestone(profile("Leo"), "Smiled", "social", "2026-02-01");

  // Babbled was added first, yet motor comes before language, as groups follow a fixed category
  // order. Mia has no social milestone, so that group is absent; Leo's would bring it in if
  // profiles were mixed.
  const std::vector<MilestoneGroup> groups = babyMilestoneGroups(f.state(), mia);
  std::vector<std::string> seen;
  for (const MilestoneGroup& g : groups) {
    // Headings and titles go into one flat list, so a single comparison covers the order of
    // groups, the order within them and the groups left out.
    seen.push_back(std::string(g.category) + ":");
    for (const BabyMilestone* m : g.milestones)
      seen.push_back(m->title);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"motor:", "Walked", "Sat up", "language:", "Babbled",
                                            "other:", "Peekaboo"}));
}

TEST_F(BabyTest, PregnanciesAreStampedActiveAndMergedByUpdate) {
  const Pregnancy p = addPregnancy(*f.store, json::Object{{"dueDate", "2026-09-01"}});
  EXPECT_EQ(p.status, "active");
  // The update names the status alone. The due date has no field of its own, so it sits among the
  // extra members and must survive the merge.
  updatePregnancy(*f.store, p.id, json::Object{{"status", "ended"}});
  const Pregnancy& stored = *f.state().pregnancies.findById(p.id);
  EXPECT_EQ(stored.status, "ended");
  ASSERT_EQ(stored.extra.size(), 1u);
  EXPECT_EQ(stored.extra[0].second.asString(), "2026-09-01");
  deletePregnancy(*f.store, p.id);
  EXPECT_TRUE(f.state().pregnancies.empty());
}

// The text must come back character for character: known members in this order, the unknown "lot"
// after them, null kept apart from the empty string.
TEST(BabyRecords, UnknownMembersAndNullsSurviveAReadAndWrite) {
  const std::string text =
      R"({"id":"v1","babyId":"b1","name":"BCG","scheduledDate":"","givenDate":null,"dose":"",)"
      R"("givenBy":"","hospital":"","status":"upcoming","notes":"","createdAt":"","lot":7})";
  const BabyVaccine v = codec::fromJson<BabyVaccine>(json::parse(text));
  EXPECT_FALSE(v.givenDate.has_value());
  EXPECT_EQ(codec::toText(v), text);
}

} // namespace
} // namespace tavelo
