/*
 * Keeps trips and their expenses in the store, and derives the ordered lists, budget bar and
 * category lines from them. The forms hold text; their save functions check it, turn it into a
 * record and pass that to the store actions. Each trip carries totalSpent, which the expense
 * actions adjust in the same update that adds or removes the expense, so the two collections
 * change together. The queries read that figure instead of summing again, and the lists they
 * return point into the state they were given.
 */
#include "travel.h"

#include "core/text.h"
#include "goals.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cmath>

namespace tavelo {

// The trip is taken by value so that id, createdAt and totalSpent can be set on it; the caller
// gets back the record as it was stored.
TravelTrip addTravelTrip(AppStore& store, TravelTrip trip) {
  trip.id = store.newId();
  trip.createdAt = store.nowTimestamp();
  trip.totalSpent = 0;
  updateState(store, [&](AppState& s) { s.travelTrips = s.travelTrips.prepended(trip); });
  return trip;
}

void updateTravelTrip(AppStore& store, const std::string& id,
                      const std::function<void(TravelTrip&)>& edit) {
  updateState(store, [&](AppState& s) { s.travelTrips = s.travelTrips.updatedById(id, edit); });
}

// Both removals share one update, so no state exists in which expenses are left pointing at a
// removed trip.
void deleteTravelTrip(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) {
    s.travelTrips = s.travelTrips.removedById(id);
    s.travelExpenses =
        s.travelExpenses.removedIf([&](const TravelExpense& e) { return e.tripId == id; });
  });
}

TravelExpense addTravelExpense(AppStore& store, TravelExpense expense) {
  expense.id = store.newId();
  expense.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) {
    s.travelExpenses = s.travelExpenses.prepended(expense);
    s.travelTrips = s.travelTrips.updatedById(
        expense.tripId, [&](TravelTrip& t) { t.totalSpent += expense.amount; });
  });
  return expense;
}

void deleteTravelExpense(AppStore& store, const std::string& id) {
  const TravelExpense* found = store.state().travelExpenses.findById(id);
  if (!found)
    return;
  // Copied because found points into the collection that the update replaces, while the amount and
  // trip id are still needed afterwards.
  const TravelExpense expense = *found;
  updateState(store, [&](AppState& s) {
    s.travelExpenses = s.travelExpenses.removedById(id);
    s.travelTrips = s.travelTrips.updatedById(expense.tripId, [&](TravelTrip& t) {
      // The floor absorbs rounding left over from adding and subtracting doubles, which could
      // otherwise leave a tiny negative total.
      t.totalSpent = std::max(0.0, t.totalSpent - expense.amount);
    });
  });
}

std::vector<const TravelTrip*> orderedTrips(const AppState& state) {
  std::vector<const TravelTrip*> out;
  for (const TravelTrip& t : state.travelTrips)
    out.push_back(&t);
  std::stable_sort(out.begin(), out.end(), [](const TravelTrip* a, const TravelTrip* b) {
    // When just one of the two lacks a start date, the dated one goes first. When both lack it,
    // the comparison below is false both ways and the stable sort keeps their order.
    if (a->startDate.empty() != b->startDate.empty())
      return b->startDate.empty();
    return a->startDate > b->startDate;
  });
  return out;
}

std::vector<const TravelExpense*> tripExpenses(const AppState& state, std::string_view tripId) {
  std::vector<const TravelExpense*> out;
  for (const TravelExpense& e : state.travelExpenses)
    if (e.tripId == tripId)
      out.push_back(&e);
  std::stable_sort(out.begin(), out.end(), [](const TravelExpense* a, const TravelExpense* b) {
    return a->date > b->date;
  });
  return out;
}

std::optional<BudgetShare> budgetShare(const TravelTrip& trip) {
  // Written as a negation so that NaN counts as no budget, as do 0 and negative values.
  if (!(trip.budget > 0))
    return std::nullopt;
  BudgetShare share;
  const double raw = std::round(trip.totalSpent / trip.budget * 100);
  // Clamped while still a double, because converting a value outside int's range is undefined.
  share.percent = static_cast<int>(std::clamp(raw, -1.0e9, 100.0));
  // The level follows the rounded share. With a budget of 1000, 804 spent gives 80 and Normal, 850
  // gives 85 and Warning, and 996 rounds to 100 and Over. An overspent trip also shows 100.
  share.level = share.percent >= 100 ? BudgetLevel::Over
                : share.percent > 80 ? BudgetLevel::Warning
                                     : BudgetLevel::Normal;
  return share;
}

// Expenses whose category is not in kTravelCategories get no line. Shares are taken of the trip's
// totalSpent and rounded one by one, so they need not add up to 100: three equal categories show
// 33 each.
std::vector<CategoryLine> categoryBreakdown(const TravelTrip& trip,
                                            const std::vector<const TravelExpense*>& expenses) {
  std::vector<CategoryLine> out;
  for (std::string_view category : kTravelCategories) {
    double sum = 0;
    for (const TravelExpense* e : expenses)
      if (e->category == category)
        sum += e->amount;
    if (sum == 0)
      continue;
    const int percent =
        trip.totalSpent != 0 ? static_cast<int>(std::round(sum / trip.totalSpent * 100)) : 0;
    out.push_back({std::string(category), sum, percent});
  }
  return out;
}

// A budget of 0 becomes an empty field, which saveTripForm reads back as 0.
TripForm formOf(const TravelTrip& t) {
  return TripForm{t.title,
                  t.emoji,
                  t.destination,
                  t.tripType,
                  t.startDate,
                  t.endDate,
                  t.budget != 0 ? json::numberText(t.budget) : std::string(),
                  t.withWhom,
                  t.notes};
}

bool canSave(const TripForm& form) {
  return !form.title.empty();
}

void saveTripForm(AppStore& store, const std::string& editId, const TripForm& form) {
  if (!canSave(form))
    return;
  // Writes the form's fields alone, so an edit leaves the trip's id, createdAt, totalSpent and
  // extra as they were. New and edited trips share it.
  auto fill = [&](TravelTrip& t) {
    t.title = form.title;
    t.emoji = form.emoji;
    t.destination = form.destination;
    t.tripType = form.tripType;
    t.startDate = form.startDate;
    t.endDate = form.endDate;
    t.budget = text::numberOrZero(form.budget);
    t.withWhom = form.withWhom;
    t.notes = form.notes;
  };
  if (editId.empty()) {
    TravelTrip t;
    fill(t);
    addTravelTrip(store, std::move(t));
  } else {
    updateTravelTrip(store, editId, fill);
  }
}

TravelExpenseForm newTravelExpenseForm(std::string todayKey) {
  TravelExpenseForm form;
  form.date = std::move(todayKey);
  return form;
}

bool canSave(const TravelExpenseForm& form) {
  return !form.amount.empty();
}

// The id and createdAt stay unset here; addTravelExpense fills them in and updates the trip's
// total.
void saveTravelExpenseForm(AppStore& store, const std::string& tripId,
                           const TravelExpenseForm& form) {
  if (!canSave(form))
    return;
  TravelExpense e;
  e.tripId = tripId;
  e.category = form.category;
  e.amount = text::numberOrZero(form.amount);
  e.date = form.date;
  e.paidBy = form.paidBy;
  e.description = form.description;
  addTravelExpense(store, std::move(e));
}

} // namespace tavelo
