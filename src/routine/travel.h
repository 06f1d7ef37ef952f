#pragma once

#include "travel_records.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

inline constexpr std::array<std::string_view, 6> kTripTypes{"leisure",   "business",   "family",
                                                            "adventure", "pilgrimage", "other"};
inline constexpr std::array<std::string_view, 6> kTravelCategories{
    "food", "hotel", "transport", "activity", "shopping", "other"};

// Store actions: each is one change and one write. A trip's totalSpent changes only with its
// expenses.

// Gives the trip a new id, createdAt and a totalSpent of 0 (whatever it carried); puts it first.
TravelTrip addTravelTrip(AppStore& store, TravelTrip trip);
// Edits a copy of the trip; its totalSpent stays whatever the edit does to it.
void updateTravelTrip(AppStore& store, const std::string& id,
                      const std::function<void(TravelTrip&)>& edit);
// Removes the trip and every expense of it.
void deleteTravelTrip(AppStore& store, const std::string& id);
// Puts the expense first and adds its amount to its trip's totalSpent, in one change.
TravelExpense addTravelExpense(AppStore& store, TravelExpense expense);
// Removes the expense and takes its amount off its trip's totalSpent, never below 0. An unknown
// id changes nothing.
void deleteTravelExpense(AppStore& store, const std::string& id);

// Pure queries.

// By start date, latest first; trips without one last, in collection order.
std::vector<const TravelTrip*> orderedTrips(const AppState& state);
// The trip's expenses by date, latest first.
std::vector<const TravelExpense*> tripExpenses(const AppState& state, std::string_view tripId);

// The budget bar: the share spent in whole per cent (at most 100) and its tone.
enum class BudgetLevel { Normal, Warning, Over };
struct BudgetShare {
  int percent = 0;
  BudgetLevel level = BudgetLevel::Normal;
};
// nullopt when the trip has no budget (no bar).
std::optional<BudgetShare> budgetShare(const TravelTrip& trip);

// One line of a trip's breakdown: a category with a sum above 0, in the category list's order.
struct CategoryLine {
  std::string category;
  double sum = 0;
  int percent = 0; // of the trip's totalSpent, 0 when that is 0
};
std::vector<CategoryLine> categoryBreakdown(const TravelTrip& trip,
                                            const std::vector<const TravelExpense*>& expenses);

// The trip form, as typed.
struct TripForm {
  std::string title;
  std::string emoji = "✈️";
  std::string destination;
  std::string tripType = "leisure";
  std::string startDate;
  std::string endDate;
  std::string budget;
  std::string withWhom;
  std::string notes;
};
TripForm formOf(const TravelTrip& trip);
bool canSave(const TripForm& form);
// Saves the texts as typed and the budget as a number (0 when empty or not one).
void saveTripForm(AppStore& store, const std::string& editId, const TripForm& form);

// The expense form, as typed. A new one is dated today.
struct TravelExpenseForm {
  std::string category = "food";
  std::string amount;
  std::string date;
  std::string paidBy;
  std::string description;
};
TravelExpenseForm newTravelExpenseForm(std::string todayKey);
bool canSave(const TravelExpenseForm& form);
void saveTravelExpenseForm(AppStore& store, const std::string& tripId,
                           const TravelExpenseForm& form);

} // namespace tavelo
