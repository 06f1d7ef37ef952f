/*
 * Checks body logs from the figures up to the saved form: BMI and its categories, the bars of the
 * weight trend, whose height is used for whom, which log is current, and what a form stores. The
 * figures are tested from tables without a store. The other tests add logs and people to a store
 * and read its state, where the log just added is at index 0. Collection order and date order
 * differ on purpose in several tests, as the current log follows the first and a period the
 * second.
 */
#include "health/body.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

// Weight in kilograms is divided by the square of the height in metres, here 1.75 × 1.75 = 3.0625.
// The weights 56.65625, 76.5625 and 91.875 thus give exactly 18.5, 25 and 30, and each limit
// belongs to the higher category. Rounding first would move 56.6 kg, at 18.48, from Underweight to
// Normal.
TEST(Bmi, CategoryIsTakenOnTheUnroundedValue) {
  struct Case {
    double weight;
    double height;
    const char* label;
    const char* colour;
  } cases[] = {
      {70, 175, "Normal", "#10B981"},          // 22.86
      {90, 175, "Overweight", "#F59E0B"},      // 29.39
      {56.6, 175, "Underweight", "#3B82F6"},   // 18.48, shown as 18.5
      {56.65625, 175, "Normal", "#10B981"},    // exactly 18.5
      {76.5625, 175, "Overweight", "#F59E0B"}, // exactly 25
      {76.56, 175, "Normal", "#10B981"},       // 24.999…
      {91.875, 175, "Obese", "#EF4444"},       // exactly 30
      {91.87, 175, "Overweight", "#F59E0B"},   // 29.998…
  };
  for (const Case& c : cases) {
    const BmiCategory& category = bmiCategoryOf(bmiOf(c.weight, c.height));
    EXPECT_EQ(category.label, c.label) << c.weight;
    EXPECT_EQ(category.colour, c.colour) << c.weight;
  }
  EXPECT_NEAR(bmiOf(70, 175), 22.857, 0.001);
  EXPECT_NEAR(bmiOf(56.6, 175), 18.482, 0.001);
}

// The lightest weight gets 20 and the heaviest 80, with the others in proportion: 72 between 70
// and 74 gives 20 + 60 × 2/4 = 50. When the weights are equal there is no range to divide by, so
// the height is fixed at 40. Bars keep the order of the logs.
TEST(WeightTrend, BarsFromTwentyToEightyOrFortyWhenAllEqual) {
  auto logs = [](std::vector<std::optional<double>> weights) {
    std::vector<BodyLog> out(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i)
      out[i].weight = weights[i];
    return out;
  };
  struct Case {
    std::vector<std::optional<double>> weights;
    std::vector<double> heights;
  } cases[] = {
      {{70, 72, 74}, {20, 50, 80}},
      {{74, std::nullopt, 70}, {80, 20}}, // a log without weight has no bar
      {{71.5, 71.5, 71.5}, {40, 40, 40}},
      {{68}, {40}},
      {{std::nullopt}, {}},
  };
  for (const Case& c : cases) {
    // The pointers below refer to this vector's elements, so it has to stay alive and unchanged
    // until the bars are built.
    const std::vector<BodyLog> period = logs(c.weights);
    std::vector<const BodyLog*> pointers;
    for (const BodyLog& l : period)
      pointers.push_back(&l);
    std::vector<double> heights;
    for (const TrendBar& b : weightTrend(pointers))
      heights.push_back(b.height);
    EXPECT_EQ(heights, c.heights);
  }
}

// A null weight must be written back as null and not left out, and a member the program does not
// know must be kept.
TEST(BodyLogRecord, NullsAndUnknownMembersSurviveAReadAndWrite) {
  const BodyLog log = codec::fromJson<BodyLog>(
      json::parse(R"({"id":"b1","date":"2026-03-01","weight":null,"bodyFat":18.5,"mood":"fine"})"));
  EXPECT_EQ(log.weight, std::nullopt);
  EXPECT_EQ(log.bodyFat, 18.5);
  EXPECT_EQ(personOf(log), "self") << "a record without a person is self's";
  const json::Value back = codec::toJson(log);
  ASSERT_NE(back.find("weight"), nullptr);
  EXPECT_TRUE(back.find("weight")->isNull());
  ASSERT_NE(back.find("mood"), nullptr);
  EXPECT_EQ(back.find("mood")->asString(), "fine");
}

class BodyLogsTest : public ::testing::Test {
protected:
  // Without a person the log is stored with an empty person id, which the readers count as self's.
  // The id "p1" used below needs no person record behind it.
  std::string add(const std::string& date, std::optional<double> weight,
                  std::optional<double> bodyFat = std::nullopt, const std::string& person = "") {
    BodyLog l;
    l.personId = person;
    l.date = date;
    l.weight = weight;
    l.bodyFat = bodyFat;
    return addBodyLog(*f.store, l).id;
  }
  std::string addPerson(const std::string& name, std::optional<double> height = std::nullopt) {
    Person p;
    p.name = name;
    p.heightCm = height;
    // The qualification is needed, as this method's own name hides the free function.
    return tavelo::addPerson(*f.store, p).id;
  }
  // The id must exist, because the lookup's result is dereferenced unchecked. "self" is there from
  // the start.
  const Person& person(const std::string& id) const { return *f.state().people.findById(id); }

  StoreFixture f;
};

TEST_F(BodyLogsTest, CurrentLogIsTheLastAddedWhateverItsDate) {
  EXPECT_EQ(currentBodyLog(f.state(), "self"), nullptr);
  add("2026-03-10", 72);
  const std::string backDated = add("2026-02-10", 75);
  // The newest log of the whole collection, but another person's, so it must neither be chosen nor
  // counted.
  add("2026-03-11", 60, std::nullopt, "p1");
  const BodyLog* current = currentBodyLog(f.state(), "self");
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->id, backDated);

  const std::string fatOnly = add("2026-03-10", std::nullopt, 21.5);
  current = currentBodyLog(f.state(), "self");
  EXPECT_EQ(current->id, fatOnly);
  EXPECT_FALSE(current->weight) << "an older weight does not stand in";
  EXPECT_EQ(bodyLogCount(f.state(), "self"), 3u);

  // The current log is not stored anywhere: once the newest is gone, the one added before it takes
  // its place.
  deleteBodyLog(*f.store, fatOnly);
  EXPECT_EQ(currentBodyLog(f.state(), "self")->id, backDated);
}

// A person's own height comes first, and only self falls back to the profile's. Self first reads
// 170 from there, then 180 once the person record has a height. A height of 0 counts as none.
TEST_F(BodyLogsTest, HeightComesFromThePersonAndForSelfOnlyFromTheProfile) {
  const std::string ravi = addPerson("Ravi");
  const std::string anu = addPerson("Anu", 162);
  const std::string zero = addPerson("Zero", 0);
  updateProfile(*f.store, [](Profile& p) { p.height = 170; });

  EXPECT_EQ(heightFor(f.state(), "self"), 170) << "self falls back to the profile";
  EXPECT_EQ(heightFor(f.state(), ravi), std::nullopt) << "others do not";
  EXPECT_EQ(heightFor(f.state(), anu), 162);
  EXPECT_EQ(heightFor(f.state(), zero), std::nullopt) << "a height of 0 would divide by zero";
  updatePerson(*f.store, "self", [](Person& p) { p.heightCm = 180; });
  EXPECT_EQ(heightFor(f.state(), "self"), 180);

  add("2026-03-10", 70, std::nullopt, ravi);
  EXPECT_EQ(bmiOfLog(f.state(), f.state().bodyLogs[0]), std::nullopt);
  add("2026-03-10", std::nullopt, 20, anu);
  EXPECT_EQ(bmiOfLog(f.state(), f.state().bodyLogs[0]), std::nullopt) << "no weight, no BMI";
  add("2026-03-10", 81, std::nullopt, "");
  // The log has no person and is taken as self's: 81 / (1.8 × 1.8) = 25. The tolerance is there
  // because 1.8 has no exact binary form.
  EXPECT_NEAR(*bmiOfLog(f.state(), f.state().bodyLogs[0]), 25, 1e-9);
}

TEST_F(BodyLogsTest, StoringAHeightAsTheSettingsPageReadsIt) {
  const std::string ravi = addPerson("Ravi", 120);
  updateProfile(*f.store, [](Profile& p) { p.height = 168; });
  struct Case {
    const char* typed;
    std::optional<double> stored;
  } cases[] = {{"172", 172},         {"172.5", 172.5},   {"0", std::nullopt},
               {"-5", std::nullopt}, {"", std::nullopt}, {"tall", std::nullopt}};
  for (const Case& c : cases) {
    // Both heights are set to 1 before each case. Otherwise a null left by the case before could
    // pass for one that this call has written.
    updatePerson(*f.store, "self", [](Person& p) { p.heightCm = 1; });
    updateProfile(*f.store, [](Profile& p) { p.height = 1; });
    storeHeight(*f.store, "self", c.typed);
    EXPECT_EQ(person("self").heightCm, c.stored) << c.typed;
    EXPECT_EQ(f.state().profile->height, c.stored) << c.typed;
  }

  // The last case above left the profile's height null, which the check below relies on. A case
  // added after it that stores a number would break that check.
  storeHeight(*f.store, ravi, "130");
  EXPECT_EQ(person(ravi).heightCm, 130);
  EXPECT_EQ(f.state().profile->height, std::nullopt) << "only self's height is the profile's";
}

// The start date itself belongs to the period, so b is in and the January log is out. The
// collection has c before a, and sorting by date keeps that order for their equal dates.
TEST_F(BodyLogsTest, PeriodIsOldestFirstWithEqualDatesInCollectionOrder) {
  const std::string a = add("2026-03-05", 70);
  const std::string b = add("2026-03-01", 71);
  const std::string c = add("2026-03-05", 72); // same date as a, added later
  add("2026-03-05", 60, std::nullopt, "p1");
  add("1999-06-01", 90);
  add("2026-01-01", 69);

  std::vector<std::string> ids;
  for (const BodyLog* l : bodyPeriod(f.state(), "self", "2026-03-01"))
    ids.push_back(l->id);
  EXPECT_EQ(ids, (std::vector<std::string>{b, c, a}));

  // Self has five logs, and the one from 1999 lies before this start, which leaves four.
  const auto all = bodyPeriod(f.state(), "self", "2000-01-01");
  EXPECT_EQ(all.size(), 4u) << "a log before 2000 is never in a period";
  // The January log was added last, so it is current although others have later dates.
  EXPECT_EQ(currentBodyLog(f.state(), "self")->date, "2026-01-01");
  EXPECT_EQ(bodyLogCount(f.state(), "self"), 5u) << "the header counts the old log";
}

// Two checks of different strictness: canSave asks only whether a field holds text, while the save
// reads the numbers and refuses when neither is usable. So "0" or "." enables the button but
// stores nothing, and "0" beside a body fat of 18 stores a null weight.
TEST_F(BodyLogsTest, SavingNeedsAWeightOrBodyFatOtherThanZero) {
  struct Case {
    const char* weight;
    const char* bodyFat;
    bool saved;
    std::optional<double> storedWeight;
    std::optional<double> storedFat;
  } cases[] = {
      {"70.5", "", true, 70.5, std::nullopt},
      {"", "18.5", true, std::nullopt, 18.5},
      {"72", "20", true, 72, 20},
      {"0", "18", true, std::nullopt, 18}, // a zero counts as missing
      {"0", "", false, std::nullopt, std::nullopt},
      {"0", "0.0", false, std::nullopt, std::nullopt},
      {".", "", false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    BodyForm form = newBodyForm("p1", "2026-03-09");
    form.weight = c.weight;
    form.bodyFat = c.bodyFat;
    form.note = "  after run ";
    EXPECT_TRUE(canSave(form)) << "the button is enabled once a field holds something";
    // The cases share one store, so the size is compared with the one before this save and not
    // with a fixed number.
    const std::size_t before = f.state().bodyLogs.size();
    EXPECT_EQ(saveBodyForm(*f.store, form), c.saved) << c.weight << " / " << c.bodyFat;
    ASSERT_EQ(f.state().bodyLogs.size(), before + (c.saved ? 1 : 0));
    // After a refusal the front of the collection is a log from an earlier case, so its fields say
    // nothing about this one.
    if (!c.saved)
      continue;
    const BodyLog& l = f.state().bodyLogs[0];
    EXPECT_EQ(l.weight, c.storedWeight) << c.weight;
    EXPECT_EQ(l.bodyFat, c.storedFat) << c.bodyFat;
    EXPECT_EQ(l.personId, "p1");
    EXPECT_EQ(l.date, "2026-03-09");
    // The note is trimmed at both ends, unlike the notes of a baby measurement, which stay as
    // typed.
    EXPECT_EQ(l.note, "after run");
    EXPECT_EQ(l.createdAt, "2026-03-10T09:30:00.000Z");
  }
  EXPECT_FALSE(canSave(newBodyForm("self", "2026-03-10")));
}

} // namespace
} // namespace tavelo
