/*
 * Holds trips and their expenses as plain structs, with a table for each that pairs members with
 * text keys for the codec. An expense points to its trip through tripId, and the trip carries a
 * running total of those expenses, so the two have to change together. The structs don't enforce
 * that; the store actions in travel.h do.
 */
#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>

namespace tavelo {

// A planned or past trip. `totalSpent` is the running sum of its expenses, kept by the expense
// actions alone.
struct TravelTrip {
  std::string id;
  std::string title;
  std::string emoji = "✈️";
  std::string destination;
  std::string tripType = "leisure";
  // A trip that leaves this empty is listed after the dated ones by orderedTrips.
  std::string startDate; // date key, or empty
  std::string endDate;   // date key, or empty
  double budget = 0;
  std::string withWhom;
  std::string notes;
  double totalSpent = 0;
  std::string createdAt;
  json::SparseObject extra;
};

// One cost logged against a trip.
struct TravelExpense {
  std::string id;
  std::string tripId;
  std::string category = "food";
  // Goes into the trip's totalSpent when the expense is added and comes off when it is deleted:
  // with a total of 50, deleting an expense of 20 leaves 30. Editing it in place would put the
  // total out of step.
  double amount = 0;
  std::string description;
  std::string date; // date key
  std::string paidBy;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
// Members are bound by pointer, so one can be renamed while its key stays the same. A member
// without an entry, such as extra, has no key in this table.
template <> struct Fields<TravelTrip> {
  static constexpr auto list = std::tuple{field("id", &TravelTrip::id),
                                          field("title", &TravelTrip::title),
                                          field("emoji", &TravelTrip::emoji),
                                          field("destination", &TravelTrip::destination),
                                          field("tripType", &TravelTrip::tripType),
                                          field("startDate", &TravelTrip::startDate),
                                          field("endDate", &TravelTrip::endDate),
                                          field("budget", &TravelTrip::budget),
                                          field("withWhom", &TravelTrip::withWhom),
                                          field("notes", &TravelTrip::notes),
                                          field("totalSpent", &TravelTrip::totalSpent),
                                          field("createdAt", &TravelTrip::createdAt)};
};
template <> struct Fields<TravelExpense> {
  static constexpr auto list = std::tuple{field("id", &TravelExpense::id),
                                          field("tripId", &TravelExpense::tripId),
                                          field("category", &TravelExpense::category),
                                          field("amount", &TravelExpense::amount),
                                          field("description", &TravelExpense::description),
                                          field("date", &TravelExpense::date),
                                          field("paidBy", &TravelExpense::paidBy),
                                          field("createdAt", &TravelExpense::createdAt)};
};
} // namespace codec

} // namespace tavelo
