/*
 * Checks the arithmetic, the forms and the stored records of investments and income. The gain,
 * allocation and month-step tests run tables of cases through functions that need no store. Most
 * others start a StoreFixture, change it through the save, log and delete calls, and read the
 * outcome back from f.state(). They read by index, which works because a new record goes to the
 * front of its collection. Tests that depend on the day or the zone set the fixture's clock or a
 * ScopedTimeZone before the calls they judge.
 */
#include "core/codec.h"
#include "money/income.h"
#include "money/investments.h"
#include "records_fixture.h"
#include "store/app_state.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::ScopedTimeZone;
using testing::StoreFixture;

using testing::at;
using testing::collectionOf;

// The id joins the type and the current value cut to a whole number, so holding("stocks", 10000,
// 11250) gets "stocks-11250". Two holdings of the same type and value therefore share an id, as in
// the first allocation case; that does no harm there because nothing is looked up by id.
Investment holding(std::string type, double invested, double current,
                   std::string status = "active") {
  Investment i;
  i.id = type + "-" + std::to_string(static_cast<int>(current));
  i.name = i.id;
  // The move must come after the id is built, since it leaves the parameter with unspecified
  // content.
  i.type = std::move(type);
  i.investedAmount = invested;
  i.currentValue = current;
  i.status = std::move(status);
  return i;
}

// The percent is the total gain over the total invested, not an average per holding: 6,000 and
// 4,000 invested against 7,000 and 4,250 give 1,250 / 10,000 = 12.5%. A loss shows its amount
// without a minus, so only the percent tells it from a gain. With nothing invested there is no
// division and the text is a bare "0%", while a zero gain on real money reads "0.0%".
TEST(GainText, SignOnlyForAGainPercentWithOneDecimalAndZeroWithNothingInvested) {
  struct Case {
    std::vector<Investment> all;
    std::string text;
  } cases[] = {
      {{holding("stocks", 10000, 11250)}, "+₹1,250 (12.5%)"},
      {{holding("stocks", 10000, 8750)}, "₹1,250 (-12.5%)"},
      {{holding("gold", 0, 500)}, "+₹500 (0%)"},
      {{}, "+₹0 (0%)"},
      {{holding("fd", 100000, 100000)}, "+₹0 (0.0%)"},
      // A redeemed holding counts as much as an active one.
      {{holding("stocks", 6000, 7000, "redeemed"), holding("gold", 4000, 4250)}, "+₹1,250 (12.5%)"},
      // Halves are rounded away from zero, on either side.
      {{holding("crypto", 16, 17)}, "+₹1 (6.3%)"},
      {{holding("crypto", 16, 15)}, "₹1 (-6.3%)"},
      // A loss too small to show still keeps its minus inside the percent.
      {{holding("fd", 100000, 99999)}, "₹1 (-0.0%)"},
      {{holding("stocks", 300000, 1234567)}, "+₹9,34,567 (311.5%)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gainText(investmentTotals(collectionOf(c.all)), "₹"), c.text);
}

TEST(Allocation, CurrentValuePerTypeLargestFirstOverEveryHolding) {
  struct Row {
    std::string type;
    double value;
    int percent;
  };
  struct Case {
    const char* label;
    std::vector<Investment> all;
    std::vector<Row> rows;
  } cases[] = {
      {"grouped and ordered",
       {holding("stocks", 0, 100), holding("mutual_fund", 0, 300), holding("stocks", 0, 100),
        holding("gold", 0, 500, "redeemed")},
       {{"gold", 500, 50}, {"mutual_fund", 300, 30}, {"stocks", 200, 20}}},
      {"ties keep first appearance",
       {holding("gold", 0, 100), holding("fd", 0, 100), holding("crypto", 0, 100)},
       {{"gold", 100, 33}, {"fd", 100, 33}, {"crypto", 100, 33}}},
      {"halves round up",
       {holding("fd", 0, 1), holding("gold", 0, 7)},
       {{"gold", 7, 88}, {"fd", 1, 13}}},
      {"nothing of value",
       {holding("fd", 100, 0), holding("gold", 5, 0)},
       {{"fd", 0, 0}, {"gold", 0, 0}}},
      {"all redeemed still shown",
       {holding("stocks", 10, 40, "redeemed"), holding("fd", 10, 60, "redeemed")},
       {{"fd", 60, 60}, {"stocks", 40, 40}}},
      {"a loss below zero: total at or below 0 gives 0",
       {holding("crypto", 100, -50), holding("gold", 0, 50)},
       {{"gold", 50, 0}, {"crypto", -50, 0}}},
      {"a negative type in a positive total",
       {holding("crypto", 100, -50), holding("gold", 0, 150)},
       {{"gold", 150, 150}, {"crypto", -50, -50}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<AllocationRow> rows = allocation(collectionOf(c.all));
    // Stops the test on a size mismatch, because the loop below indexes the expected rows by the
    // actual count.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.label;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].type, c.rows[i].type) << c.label;
      // Exact comparison of doubles works here because the values are sums of small whole numbers.
      EXPECT_EQ(rows[i].value, c.rows[i].value) << c.label;
      EXPECT_EQ(rows[i].percent, c.rows[i].percent) << c.label << " " << rows[i].type;
    }
  }
}

TEST(InvestmentTypes, UnderscoreShownAsABlank) {
  EXPECT_EQ(investmentTypeLabel("mutual_fund"), "mutual fund");
  EXPECT_EQ(investmentTypeLabel("real_estate"), "real estate");
  EXPECT_EQ(investmentTypeLabel("fd"), "fd");
}

// The form carries only some members of an investment, so a save has to start from the stored
// record and lay the form over it. A save that built the record from the form alone would lose the
// units, prices, rate and maturity date checked below.
TEST(InvestmentForm, AnEditKeepsTheMembersTheFormHasNoFieldFor) {
  StoreFixture f;
  // The tiny numbers 0.000123 and 1e-7 must come back exactly, and "maturityValue" and "folio"
  // have no typed member, so they travel in extra.
  const json::Value stored = json::parse(
      R"({"id":"fd1","name":"SBI FD","type":"fd","investedAmount":100000,"currentValue":100000,)"
      R"("units":0.000123,"buyPrice":1e-7,"currentPrice":12.5,"interestRate":7.1,)"
      R"("maturityDate":"2027-01-31","maturityValue":107100,"folio":"X1"})");
  f.store->change([&](const AppState& s) {
    AppState next = s;
    next.investments = collectionOf(std::vector<Investment>{codec::fromJson<Investment>(stored)});
    return next;
  });
  InvestmentForm form = formOf(f.state().investments[0]);
  form.currentValue = "104000";
  form.isSip = true;
  // An empty amount is accepted even with the SIP switched on, and is stored as 0.
  form.sipAmount = "";
  ASSERT_TRUE(saveInvestmentForm(*f.store, "fd1", form));
  const Investment& i = f.state().investments[0];
  EXPECT_EQ(i.currentValue, 104000);
  EXPECT_EQ(i.sipAmount, 0);
  EXPECT_EQ(i.units, 0.000123);
  EXPECT_EQ(i.buyPrice, 1e-7);
  EXPECT_EQ(i.currentPrice, 12.5);
  EXPECT_EQ(i.interestRate, 7.1);
  EXPECT_EQ(i.maturityDate, "2027-01-31");
  // Comparing the text also pins the order of the extra members, which stays as it was read.
  EXPECT_EQ(json::stringify(json::Value(i.extra)), R"({"maturityValue":107100,"folio":"X1"})");

  // A new one stores the hidden numbers as 0, an empty maturity date and no maturity value.
  InvestmentForm fresh;
  fresh.name = "Nifty index";
  // An empty id means a new record. It goes in front of fd1, so the check below reads index 0.
  ASSERT_TRUE(saveInvestmentForm(*f.store, {}, fresh));
  const std::string text = codec::toText(f.state().investments[0]);
  EXPECT_EQ(text.find("maturityValue"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("type":"mutual_fund","investedAmount":0,"currentValue":0,)"
                      R"("platform":"","startDate":"","isSip":false,"sipAmount":0,"sipDay":1,)"
                      R"("status":"active","notes":"","units":0,"buyPrice":0,"currentPrice":0,)"
                      R"("interestRate":0,"maturityDate":"")"),
            std::string::npos)
      << text;
}

// Follows the log list through its states, newest first. After the first two calls it is b, a; the
// second value for a on the same day replaces the entry at index 1 rather than moving it to the
// front.
TEST(InvestmentValues, OneValuePerDaySetsTheCurrentValue) {
  StoreFixture f;
  Investment a = addInvestment(*f.store, holding("stocks", 1000, 1000));
  Investment b = addInvestment(*f.store, holding("gold", 500, 500));
  // One minute before UTC midnight, so that the step to 00:01 further down changes the UTC date.
  f.clock.set(at("2026-03-10T23:59:00.000Z"));

  logInvestmentValue(*f.store, a.id, 1100, "rally");
  logInvestmentValue(*f.store, b.id, 480);
  // Later the same UTC day: today's log of `a` takes the new value and note, in its place.
  const auto writes = f.local.documentWrites();
  logInvestmentValue(*f.store, a.id, 1150);
  // The log entry and the investment's current value must be saved together; two separate changes
  // would raise the count by 2.
  EXPECT_EQ(f.local.documentWrites(), writes + 1) << "one change";
  ASSERT_EQ(f.state().investmentValueLogs.size(), 2u);
  const InvestmentValueLog& today = f.state().investmentValueLogs[1];
  EXPECT_EQ(today.investmentId, a.id);
  EXPECT_EQ(today.value, 1150);
  // The repeated log was given no note, so "rally" is cleared instead of being kept.
  EXPECT_EQ(today.note, "");
  EXPECT_EQ(today.loggedDate, "2026-03-10");
  EXPECT_EQ(f.state().investments.findById(a.id)->currentValue, 1150);
  EXPECT_EQ(f.state().investments.findById(b.id)->currentValue, 480);

  // Past UTC midnight it is another day: a new log goes first, even where it is still the 10th.
  ScopedTimeZone zone("America/Los_Angeles");
  // In Los Angeles this is 17:01 on 10 March, so a log dated by local time would overwrite the
  // 1150 entry instead of adding a third.
  f.clock.set(at("2026-03-11T00:01:00.000Z"));
  logInvestmentValue(*f.store, a.id, 1200, "next");
  ASSERT_EQ(f.state().investmentValueLogs.size(), 3u);
  EXPECT_EQ(f.state().investmentValueLogs[0].loggedDate, "2026-03-11");
  EXPECT_EQ(f.state().investmentValueLogs[0].value, 1200);
  EXPECT_EQ(f.state().investmentValueLogs[2].value, 1150);

  // The list now holds a, b, a. Filtering by id drops the middle entry, and the limit applies to
  // what is left: 5 yields both entries, 1 yields one.
  const auto recent = recentValues(f.state().investmentValueLogs, a.id, 5);
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0]->loggedDate, "2026-03-11");
  EXPECT_EQ(recent[1]->loggedDate, "2026-03-10");
  EXPECT_EQ(recentValues(f.state().investmentValueLogs, a.id, 1).size(), 1u);

  // Deleting an investment takes its value logs with it, in the same change.
  const auto before = f.local.documentWrites();
  // a is a copy taken when the investment was added, so its id can still be used here and its
  // removal from the state does not affect it.
  deleteInvestment(*f.store, a.id);
  EXPECT_EQ(f.local.documentWrites(), before + 1);
  ASSERT_EQ(f.state().investmentValueLogs.size(), 1u);
  EXPECT_EQ(f.state().investmentValueLogs[0].investmentId, b.id);
  EXPECT_EQ(f.state().investments.size(), 1u);
}

TEST(ValueForm, NeedsAValue) {
  StoreFixture f;
  const Investment a = addInvestment(*f.store, holding("stocks", 1000, 1000));
  // A form without a value is refused before anything is stored, so no log appears.
  EXPECT_FALSE(saveValueForm(*f.store, a.id, ValueForm{}));
  EXPECT_TRUE(f.state().investmentValueLogs.empty());
  ASSERT_TRUE(saveValueForm(*f.store, a.id, ValueForm{"1250.5", "after bonus"}));
  EXPECT_EQ(f.state().investments[0].currentValue, 1250.5);
  EXPECT_EQ(f.state().investmentValueLogs[0].note, "after bonus");
}

// --- Income -----------------------------------------------------------------------------------

TEST(IncomeLogs, MonthIsTheDatesOwnWhateverTheZone) {
  for (const char* zone : {"UTC", "Asia/Kolkata", "America/Los_Angeles"}) {
    // The zone is set before the fixture is made, so everything the store does runs in it.
    ScopedTimeZone tz(zone);
    StoreFixture f;
    // These dates lie on either side of a month's end. Midnight UTC on 1 June is still 31 May in
    // Los Angeles, so a month taken from a converted time would come out as "2024-05" there.
    for (const char* date : {"2024-05-31", "2024-06-01"}) {
      IncomeLogForm form = newIncomeLogForm(date);
      form.amount = "1000";
      ASSERT_TRUE(saveIncomeLogForm(*f.store, form));
    }
    // The June log was saved last and so comes first.
    EXPECT_EQ(f.state().incomeLogs[0].month, "2024-06") << zone;
    EXPECT_EQ(f.state().incomeLogs[1].month, "2024-05") << zone;
    EXPECT_EQ(logsOfMonth(f.state().incomeLogs, "2024-05").size(), 1u) << zone;
    EXPECT_EQ(logsOfMonth(f.state().incomeLogs, "2024-06")[0]->date, "2024-06-01") << zone;
  }
}

TEST(IncomeLogs, FormNeedsAnAmountAndStoresNoneAsNull) {
  StoreFixture f;
  IncomeLogForm form = newIncomeLogForm("2026-03-10");
  EXPECT_EQ(form.type, "salary");
  EXPECT_FALSE(saveIncomeLogForm(*f.store, form));
  form.amount = "52000";
  ASSERT_TRUE(saveIncomeLogForm(*f.store, form));
  // Saving the same form again adds a second log rather than changing the first, which is why the
  // month's total below is 2 × 52,000 = 104,000.
  form.sourceId = "src-1";
  form.description = "March bonus";
  ASSERT_TRUE(saveIncomeLogForm(*f.store, form));
  const std::string none = codec::toText(f.state().incomeLogs[1]);
  EXPECT_NE(none.find(R"("sourceId":null,"type":"salary","amount":52000,"description":"",)"
                      R"("date":"2026-03-10","month":"2026-03")"),
            std::string::npos)
      << none;
  EXPECT_EQ(f.state().incomeLogs[0].sourceId, "src-1");
  EXPECT_EQ(logTitle(f.state().incomeLogs[0]), "March bonus");
  // Without a description the title falls back to the type.
  EXPECT_EQ(logTitle(f.state().incomeLogs[1]), "salary");
  EXPECT_EQ(totalOf(logsOfMonth(f.state().incomeLogs, "2026-03")), 104000);
}

TEST(IncomeSources, DeletingASourceKeepsItsLogs) {
  StoreFixture f;
  IncomeSourceForm form;
  EXPECT_FALSE(saveIncomeSourceForm(*f.store, form));
  form.name = "Salary";
  form.amount = "85000";
  form.account = "HDFC";
  ASSERT_TRUE(saveIncomeSourceForm(*f.store, form));
  // Copied by value, because its id is needed after the source has been deleted from the state.
  const IncomeSource source = f.state().incomeSources[0];
  EXPECT_TRUE(source.isActive);
  EXPECT_EQ(source.paymentDay, 1);
  EXPECT_EQ(sourceLine(source, "₹"), "₹85,000 monthly · Day 1 · HDFC");

  IncomeLogForm log = newIncomeLogForm("2026-03-01");
  log.amount = "85000";
  log.sourceId = source.id;
  ASSERT_TRUE(saveIncomeLogForm(*f.store, log));
  deleteIncomeSource(*f.store, source.id);
  EXPECT_TRUE(f.state().incomeSources.empty());
  ASSERT_EQ(f.state().incomeLogs.size(), 1u);
  // The log still names the deleted source, so code that looks up a log's source must cope with
  // finding none.
  EXPECT_EQ(f.state().incomeLogs[0].sourceId, source.id);
  deleteIncomeLog(*f.store, f.state().incomeLogs[0].id);
  EXPECT_TRUE(f.state().incomeLogs.empty());
}

// A step may cross more than one year: 15 months back from March 2026 passes January 2026 and
// January 2025 and ends in December 2024. The month needs two digits and must be 01 to 12. A
// result outside years 0000 to 9999 would not fit the four-digit key, so it gives an empty string,
// as malformed input does.
TEST(MonthKeys, StepAcrossYearsAndRefuseWhatIsNoMonth) {
  struct Case {
    const char* month;
    int by;
    const char* result;
  } cases[] = {
      {"2026-03", 1, "2026-04"},
      {"2026-12", 1, "2027-01"},
      {"2026-01", -1, "2025-12"},
      {"2026-03", -15, "2024-12"},
      {"2026-13", 1, ""},
      {"2026-3", 1, ""},
      {"", 1, ""},
      {"0000-01", -1, ""},
      {"9999-12", 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shiftMonth(c.month, c.by), c.result) << c.month << " " << c.by;
}

} // namespace
} // namespace tavelo
