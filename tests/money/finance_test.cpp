/*
 * Checks the rules behind the finance page without any widget. The first half calls functions that
 * total, filter or describe records made on the spot. The second half goes through a store: a form
 * of plain strings is saved into a record, and formOf turns the record back into a form. Those
 * tests also watch what the form does not show, which an edit has to leave in the record.
 */
#include "core/codec.h"
#include "money/finance.h"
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

// Sets just the members the totals test varies; the others keep their defaults.
Loan loan(std::string status, double outstanding, double emi) {
  Loan l;
  l.status = std::move(status);
  l.outstanding = outstanding;
  l.emi = emi;
  return l;
}

TEST(LoanTotals, OnlyActiveLoansCount) {
  struct Case {
    std::vector<Loan> loans;
    double outstanding, emi;
    int active;
  } cases[] = {
      {{}, 0, 0, 0},
      {{loan("active", 120000, 4000), loan("active", 30000, 1500), loan("closed", 50000, 900)},
       150000,
       5500,
       2},
      {{loan("closed", 1, 1)}, 0, 0, 0},
      // Anything but "active" is out, even an unknown status.
      {{loan("paused", 10, 10), loan("active", 0, 0)}, 0, 0, 1},
  };
  // The active loan of zero in the last case still counts as one, so the count does not hang on
  // the amounts.
  for (const Case& c : cases) {
    const LoanTotals t = loanTotals(collectionOf(c.loans));
    EXPECT_EQ(t.outstanding, c.outstanding);
    EXPECT_EQ(t.emi, c.emi);
    EXPECT_EQ(t.active, c.active);
  }
}

TEST(LoanLines, DayAlwaysTakesThAndAmountsAreGroupedTheIndianWay) {
  struct Case {
    double day;
    std::string terms;
  } cases[] = {
      {1, "HDFC · EMI ₹12,34,567.5 on 1th · 8.5% p.a."},
      {2, "HDFC · EMI ₹12,34,567.5 on 2th · 8.5% p.a."},
      {3, "HDFC · EMI ₹12,34,567.5 on 3th · 8.5% p.a."},
      {21, "HDFC · EMI ₹12,34,567.5 on 21th · 8.5% p.a."},
      {31, "HDFC · EMI ₹12,34,567.5 on 31th · 8.5% p.a."},
  };
  for (const Case& c : cases) {
    Loan l;
    l.lender = "HDFC";
    // Indian grouping sets off the last three digits and then pairs, so 1234567.5 reads
    // 12,34,567.5, with no more decimals than the value has.
    l.emi = 1234567.5;
    l.emiDay = c.day;
    l.interestRate = 8.5;
    EXPECT_EQ(loanTermsLine(l, "₹"), c.terms);
  }
  Loan l;
  l.outstanding = 120000;
  l.principal = 500000;
  // The currency sign is the caller's choice and does not change the grouping.
  EXPECT_EQ(loanBalanceLine(l, "$"), "Outstanding: $1,20,000 / $5,00,000");
}

TEST(HouseholdPolicies, LeaveOutEveryVehicleType) {
  struct Case {
    const char* type;
    bool listed;
  } cases[] = {
      {"life", true},
      {"health", true},
      {"term", true},
      {"ulip", true},
      {"home", true},
      {"other", true},
      {"vehicle", false},
      {"car", false},
      {"bike", false},
      {"auto", false},
      {"motor", false},
      // Only the exact words: the vehicles page writes them lower case.
      {"Car", true},
      {"", true},
  };
  std::vector<InsurancePolicy> all;
  for (const Case& c : cases) {
    InsurancePolicy p;
    // The id is built from the type to keep the records distinct, even the one whose type is
    // empty.
    p.id = std::string("p-") + c.type;
    p.type = c.type;
    all.push_back(p);
  }
  // Held in a variable because householdPolicies hands out pointers to policies, which need their
  // records to stay alive through the loop.
  const auto policies = collectionOf(all);
  std::vector<std::string> shown;
  for (const InsurancePolicy* p : householdPolicies(policies))
    shown.push_back(p->type);
  std::vector<std::string> expected;
  for (const Case& c : cases)
    if (c.listed)
      expected.push_back(c.type);
  // Both lists follow the order of the cases, so this also checks that filtering keeps the stored
  // order.
  EXPECT_EQ(shown, expected);
}

TEST(RenewalBadge, CountsWholeDaysToTheUtcMidnightOfTheDateWhateverTheZone) {
  // The cases fit a difference in days that is rounded up. From 09:30 on 10 March to midnight of 9
  // April is about 29.6 days, giving 30. To midnight of 10 March it is about -0.4, giving 0, so a
  // policy lasts through its renewal day. At -1 it is expired, and above 30 or without a readable
  // date there is no badge.
  struct Case {
    const char* now;
    const char* renewal;
    std::optional<std::string> badge;
  } cases[] = {
      {"2026-03-10T09:30:00.000Z", "2026-04-09", "Renews in 30d"},
      {"2026-03-10T09:30:00.000Z", "2026-04-10", std::nullopt}, // 31 days
      {"2026-03-10T09:30:00.000Z", "2026-03-11", "Renews in 1d"},
      {"2026-03-10T09:30:00.000Z", "2026-03-10", "Renews in 0d"}, // began this morning
      {"2026-03-10T09:30:00.000Z", "2026-03-09", "Expired"},
      // Across UTC midnight: the last millisecond of a day still counts the day in full.
      {"2026-03-09T23:59:59.999Z", "2026-04-09", std::nullopt},
      {"2026-03-10T00:00:00.000Z", "2026-04-09", "Renews in 30d"},
      {"2026-03-10T00:00:00.000Z", "2026-03-10", "Renews in 0d"},
      {"2026-03-10T00:00:00.001Z", "2026-03-10", "Renews in 0d"},
      {"2026-03-10T23:59:59.999Z", "2026-03-10", "Renews in 0d"},
      {"2026-03-11T00:00:00.000Z", "2026-03-10", "Expired"}, // a whole day past
      {"2026-03-11T00:00:00.001Z", "2026-03-10", "Expired"},
      {"2026-03-10T09:30:00.000Z", "", std::nullopt},
      {"2026-03-10T09:30:00.000Z", "someday", std::nullopt},
  };
  // One zone lies ahead of UTC and one behind. With local midnights, Los Angeles would place the
  // start of 10 March at 07:00 UTC, and at 00:00 UTC on 11 March the policy would still read
  // "Renews in 0d".
  for (const char* zone : {"UTC", "Asia/Kolkata", "America/Los_Angeles"}) {
    ScopedTimeZone tz(zone);
    for (const Case& c : cases) {
      InsurancePolicy p;
      p.renewalDate = c.renewal;
      EXPECT_EQ(renewalBadge(p, at(c.now)), c.badge) << zone << " " << c.now << " " << c.renewal;
    }
  }
}

TEST(PolicyLines, PremiumWithFrequencyAndCoverage) {
  InsurancePolicy p;
  p.premium = 12000;
  p.premiumFrequency = "half_yearly";
  p.coverageAmount = 10000000;
  // The frequency is printed as stored, underscore included.
  EXPECT_EQ(premiumLine(p, "₹"), "Premium: ₹12,000 half_yearly · Coverage: ₹1,00,00,000");
}

// --- Forms and actions ------------------------------------------------------------------------

TEST(LoanForm, EmptyNumbersAreZeroTextsAsTypedAndEditsKeepTheRest) {
  StoreFixture f;
  // An empty id means a new loan. A form without a name is refused with false and leaves the store
  // as it was.
  EXPECT_FALSE(saveLoanForm(*f.store, {}, LoanForm{}));
  EXPECT_TRUE(f.state().loans.empty());

  LoanForm form;
  form.name = " Home loan ";
  form.lender = "SBI ";
  form.emi = "25000";
  ASSERT_TRUE(saveLoanForm(*f.store, {}, form));
  ASSERT_EQ(f.state().loans.size(), 1u);
  // A copy, because the list changes with the saves below and these first values are compared
  // again afterwards.
  const Loan added = f.state().loans[0];
  EXPECT_EQ(added.name, " Home loan ");
  EXPECT_EQ(added.lender, "SBI ");
  EXPECT_EQ(added.principal, 0);
  EXPECT_EQ(added.emi, 25000);
  EXPECT_EQ(added.emiDay, 1);
  EXPECT_EQ(added.type, "personal");
  EXPECT_EQ(added.status, "active");
  EXPECT_EQ(added.createdAt, "2026-03-10T09:30:00.000Z");
  EXPECT_FALSE(added.id.empty());

  // A second one goes first; editing the first changes it alone and keeps what it does not show.
  form.name = "Car";
  ASSERT_TRUE(saveLoanForm(*f.store, {}, form));
  EXPECT_EQ(f.state().loans[0].name, "Car");
  // Puts in a member the form knows nothing of, to see that it survives the edit.
  updateLoan(*f.store, added.id, [](Loan& l) { l.extra.emplace_back("reminded", true); });
  LoanForm edit = formOf(*f.state().loans.findById(added.id));
  EXPECT_EQ(edit.emi, "25000");
  EXPECT_EQ(edit.principal, "0");
  edit.status = "closed";
  // An emptied day is stored as 0. The default of 1 belongs to a fresh form only.
  edit.emiDay = "";
  ASSERT_TRUE(saveLoanForm(*f.store, added.id, edit));
  const Loan& edited = *f.state().loans.findById(added.id);
  EXPECT_EQ(edited.status, "closed");
  EXPECT_EQ(edited.emiDay, 0);
  EXPECT_EQ(edited.createdAt, added.createdAt);
  EXPECT_EQ(json::stringify(json::Value(edited.extra)), R"({"reminded":true})");
  EXPECT_EQ(f.state().loans[1].id, added.id) << "an edit keeps the place";

  deleteLoan(*f.store, added.id);
  ASSERT_EQ(f.state().loans.size(), 1u);
  EXPECT_EQ(f.state().loans[0].name, "Car");
}

TEST(ChitForm, WonMonthAndAmountAreNoneWhenEmptyAndShowEmptyForNoneOrZero) {
  struct Case {
    std::string wonMonth, wonAmount;
    // Compared as text because null and 0 must stay apart in the stored record, though the form
    // shows both as an empty field.
    const char* stored; // the two members as written
    std::string shownMonth, shownAmount;
  } cases[] = {
      {"", "", R"("wonMonth":null,"wonAmount":null)", "", ""},
      {"7", "95000", R"("wonMonth":7,"wonAmount":95000)", "7", "95000"},
      {"0", "0", R"("wonMonth":0,"wonAmount":0)", "", ""},
      {"", "1200.5", R"("wonMonth":null,"wonAmount":1200.5)", "", "1200.5"},
  };
  for (const Case& c : cases) {
    StoreFixture f;
    ChitForm form;
    form.name = "Kuri";
    form.wonMonth = c.wonMonth;
    form.wonAmount = c.wonAmount;
    ASSERT_TRUE(saveChitForm(*f.store, {}, form));
    const ChitFund& chit = f.state().chitFunds[0];
    EXPECT_NE(codec::toText(chit).find(c.stored), std::string::npos) << codec::toText(chit);
    EXPECT_EQ(chit.bidDate, 1);
    const ChitForm shown = formOf(chit);
    EXPECT_EQ(shown.wonMonth, c.shownMonth);
    EXPECT_EQ(shown.wonAmount, c.shownAmount);
  }
}

TEST(ChitForm, NotesHaveNoFieldAndSurviveAnEdit) {
  StoreFixture f;
  ChitFund c;
  c.name = "Office chit";
  c.notes = "kept";
  // Added directly, since the form has no way to enter notes. They survive only if saving starts
  // from the stored record and not from a blank one.
  const ChitFund added = addChitFund(*f.store, c);
  ChitForm form = formOf(added);
  form.name = "Office chit 2";
  ASSERT_TRUE(saveChitForm(*f.store, added.id, form));
  EXPECT_EQ(f.state().chitFunds[0].notes, "kept");
  EXPECT_EQ(f.state().chitFunds[0].name, "Office chit 2");
}

TEST(InsuranceRecords, KeepMembersOfVehiclePoliciesThroughAnEditHere) {
  StoreFixture f;
  const json::Value stored = json::parse(
      R"({"id":"v1","name":"Swift cover","type":"car","vehicleId":"veh-1","premium":8000,)"
      R"("idv":{"value":450000}})");
  // Places the parsed record in the state as it is. vehicleId and the nested idv come from the
  // vehicles side and have no field in this form.
  f.store->change([&](const AppState& s) {
    AppState next = s;
    next.insurance =
        collectionOf(std::vector<InsurancePolicy>{codec::fromJson<InsurancePolicy>(stored)});
    return next;
  });
  PolicyForm form = formOf(f.state().insurance[0]);
  EXPECT_EQ(form.premium, "8000");
  form.premium = "9000";
  ASSERT_TRUE(savePolicyForm(*f.store, "v1", form));
  const std::string text = codec::toText(f.state().insurance[0]);
  EXPECT_NE(text.find(R"("premium":9000)"), std::string::npos) << text;
  // Finding the two members side by side shows that their values and their order came through the
  // edit.
  EXPECT_NE(text.find(R"("vehicleId":"veh-1","idv":{"value":450000})"), std::string::npos) << text;
  EXPECT_EQ(f.state().insurance[0].type, "car");

  deleteInsurance(*f.store, "v1");
  EXPECT_TRUE(f.state().insurance.empty());
}

} // namespace
} // namespace tavelo
