/*
 * Checks trips and their expenses on the store, without a page. The actions keep a trip's
 * totalSpent in step as expenses come and go, while the functions for budget share, ordering and
 * category breakdown compute their results from the records. The fixture's helpers save through
 * the form functions and hand back the new record's id, which later steps use to name trips and
 * expenses.
 */
#include "routine/travel.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavelo {
namespace {

using testing::StoreFixture;

class TravelTest : public ::testing::Test {
protected:
  // Saves with an empty id, which makes a new trip, and can then read the id from position 0
  // because new trips go to the front.
  std::string trip(const std::string& title, const std::string& budget = "",
                   const std::string& start = "") {
    TripForm form;
    form.title = title;
    form.budget = budget;
    form.startDate = start;
    saveTripForm(*f.store, "", form);
    return f.state().travelTrips[0].id;
  }
  std::string expense(const std::string& tripId, const std::string& amount,
                      const std::string& category = "food",
                      const std::string& date = "2026-03-10") {
    TravelExpenseForm form = newTravelExpenseForm(date);
    form.amount = amount;
    form.category = category;
    saveTravelExpenseForm(*f.store, tripId, form);
    return f.state().travelExpenses[0].id;
  }
  // findById returns null for an unknown id, so the trip must still be in the store.
  double spent(const std::string& id) const {
    return f.state().travelTrips.findById(id)->totalSpent;
  }

  StoreFixture f;
};

TEST_F(TravelTest, AddIgnoresAGivenTotalAndPutsTheTripFirst) {
  trip("Older");
  TravelTrip given;
  given.title = "Goa";
  given.totalSpent = 5000;
  const TravelTrip added = addTravelTrip(*f.store, given);
  EXPECT_EQ(f.state().travelTrips[0].id, added.id);
  EXPECT_EQ(added.totalSpent, 0);
  EXPECT_EQ(added.createdAt, "2026-03-10T09:30:00.000Z");
}

// Each step is one action; the trip's total after it, and whether the expense list changed with
// it in the same change.
TEST_F(TravelTest, TotalSpentFollowsAddedMinusDeletedAndNeverGoesBelowZero) {
  const std::string goa = trip("Goa", "10000");
  const std::string other = trip("Other");
  int changes = 0;
  // Attached after both trips are saved, so the count starts with the first expense.
  auto seen = f.store->observe([&](const AppState&, const AppState&) { ++changes; });

  const std::string a = expense(goa, "6000");
  const std::string b = expense(goa, "3000");
  EXPECT_EQ(spent(goa), 9000);
  EXPECT_EQ(changes, 2) << "expense and total in one change each";
  expense(other, "700");
  EXPECT_EQ(spent(goa), 9000) << "another trip's expense does not count";
  EXPECT_EQ(spent(other), 700);

  deleteTravelExpense(*f.store, b);
  EXPECT_EQ(spent(goa), 6000);
  EXPECT_EQ(f.state().travelExpenses.findById(b), nullptr);

  // A total edited below what is recorded (an older document) is held at 0 on delete.
  updateTravelTrip(*f.store, goa, [](TravelTrip& t) { t.totalSpent = 100; });
  // Deleting this expense takes 6000 from a total of 100; the result stops at 0 instead of -5900.
  deleteTravelExpense(*f.store, a);
  EXPECT_EQ(spent(goa), 0);

  const int before = changes;
  deleteTravelExpense(*f.store, "unknown");
  EXPECT_EQ(changes, before) << "an unknown expense changes nothing";
}

TEST_F(TravelTest, EditingATripKeepsItsTotalAndDeletingItTakesItsExpenses) {
  const std::string goa = trip("Goa", "10000");
  const std::string keep = trip("Keep");
  expense(goa, "2500");
  const std::string kept = expense(keep, "40");

  TripForm form = formOf(*f.state().travelTrips.findById(goa));
  EXPECT_EQ(form.budget, "10000");
  form.budget = "20000";
  saveTripForm(*f.store, goa, form);
  EXPECT_EQ(spent(goa), 2500);
  EXPECT_EQ(f.state().travelTrips.findById(goa)->budget, 20000);

  deleteTravelTrip(*f.store, goa);
  EXPECT_EQ(f.state().travelTrips.findById(goa), nullptr);
  ASSERT_EQ(f.state().travelExpenses.size(), 1u);
  EXPECT_EQ(f.state().travelExpenses[0].id, kept);

  // Expenses belong to a trip by id, so a new trip with the old title starts with none.
  const std::string again = trip("Goa");
  EXPECT_TRUE(tripExpenses(f.state(), again).empty());
}

TEST_F(TravelTest, DeletingAnExpenseOfADeletedTripChangesNoTrip) {
  const std::string gone = trip("Gone");
  const std::string e = expense(gone, "100");
  // The trip disappears without its expenses, as a hand-edited document could have it.
  updateState(*f.store, [&](AppState& s) { s.travelTrips = s.travelTrips.removedById(gone); });
  const std::string other = trip("Other");
  deleteTravelExpense(*f.store, e);
  EXPECT_TRUE(f.state().travelExpenses.empty());
  EXPECT_EQ(spent(other), 0);
}

// The level follows the rounded percentage, not the amounts: 9960 of 10000 is 99.6, rounds to 100
// and counts as Over though 40 is left. 80 is still Normal and 81 is Warning. A budget of 0 has no
// share, so nothing is divided.
TEST_F(TravelTest, BudgetShareCapsAtOneHundredAndTurnsAmberThenRed) {
  struct Case {
    double budget, spent;
    std::optional<int> percent;
    BudgetLevel level;
  };
  const std::vector<Case> cases{
      {0, 500, std::nullopt, BudgetLevel::Normal}, {10000, 8000, 80, BudgetLevel::Normal},
      {10000, 8100, 81, BudgetLevel::Warning},     {10000, 9000, 90, BudgetLevel::Warning},
      {10000, 9960, 100, BudgetLevel::Over},       {10000, 10000, 100, BudgetLevel::Over},
      {10000, 15000, 100, BudgetLevel::Over},      {10000, 0, 0, BudgetLevel::Normal},
  };
  for (const Case& c : cases) {
    TravelTrip t;
    t.budget = c.budget;
    t.totalSpent = c.spent;
    const auto share = budgetShare(t);
    ASSERT_EQ(share.has_value(), c.percent.has_value()) << c.budget << " " << c.spent;
    if (!share)
      continue;
    EXPECT_EQ(share->percent, *c.percent) << c.spent;
    EXPECT_EQ(share->level, c.level) << c.spent;
  }
}

// Undated trips come after dated ones and keep their stored order, where the newest is first: B
// was added after A and so precedes it. The expense amounts serve as labels; 2 has the latest
// date.
TEST_F(TravelTest, TripsByStartDateLatestFirstWithUndatedLastAndExpensesByDate) {
  trip("Undated A");
  trip("March", "", "2026-03-01");
  trip("Undated B");
  const std::string june = trip("June", "", "2026-06-01");
  std::vector<std::string> titles;
  for (const TravelTrip* t : orderedTrips(f.state()))
    titles.push_back(t->title);
  EXPECT_EQ(titles, (std::vector<std::string>{"June", "March", "Undated B", "Undated A"}));

  expense(june, "1", "food", "2026-06-02");
  expense(june, "2", "food", "2026-06-05");
  expense(june, "3", "food", "2026-06-01");
  std::vector<double> amounts;
  for (const TravelExpense* e : tripExpenses(f.state(), june))
    amounts.push_back(e->amount);
  EXPECT_EQ(amounts, (std::vector<double>{2, 1, 3}));
}

// Hotel is added first but food is listed first, so the order comes from the categories and not
// from the expenses. The total is 400, which makes 100 for food 25 percent and 300 for hotel 75.
// Shopping sums to 0 and gets no line.
TEST_F(TravelTest, BreakdownKeepsTheCategoryOrderAndLeavesOutEmptyOnes) {
  const std::string t = trip("Trip");
  expense(t, "300", "hotel");
  expense(t, "100", "food");
  expense(t, "0", "shopping");
  const TravelTrip& trip = *f.state().travelTrips.findById(t);
  const auto lines = categoryBreakdown(trip, tripExpenses(f.state(), t));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].category, "food");
  EXPECT_EQ(lines[0].sum, 100);
  EXPECT_EQ(lines[0].percent, 25);
  EXPECT_EQ(lines[1].category, "hotel");
  EXPECT_EQ(lines[1].percent, 75);

  // The percentage is taken from the trip's stored total, so a total of 0 with expenses present
  // must give 0 and not divide.
  TravelTrip zero = trip;
  zero.totalSpent = 0;
  EXPECT_EQ(categoryBreakdown(zero, tripExpenses(f.state(), t))[0].percent, 0);
}

// canSave looks for text, not for a usable value: a title of two spaces passes, and so does the
// amount "0". The budget text "abc" is stored as 0.
TEST_F(TravelTest, FormsNeedATitleOrAnAmountAndReadNumbersAsZeroWhenNotOne) {
  TripForm form;
  EXPECT_FALSE(canSave(form));
  form.title = "  ";
  EXPECT_TRUE(canSave(form)) << "stored as typed";
  form.budget = "abc";
  saveTripForm(*f.store, "", form);
  EXPECT_EQ(f.state().travelTrips[0].title, "  ");
  EXPECT_EQ(f.state().travelTrips[0].budget, 0);

  TravelExpenseForm e = newTravelExpenseForm("2026-03-10");
  EXPECT_EQ(e.date, "2026-03-10");
  EXPECT_FALSE(canSave(e));
  e.amount = "0";
  EXPECT_TRUE(canSave(e)) << "an amount of 0 can be saved";
}

} // namespace
} // namespace tavelo
