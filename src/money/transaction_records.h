#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>

namespace tavelo {

// One income or expense. `amount` is a positive magnitude; the sign comes from `type`.
struct Transaction {
  std::string id;
  std::string type; // "income" or "expense"
  double amount = 0;
  std::string category;
  std::string date; // date key of the day the money moved
  std::string note;
  std::string createdAt;
  json::SparseObject extra;
};

// A spending limit for one expense category in one month (at most one per pair).
struct Budget {
  std::string id;
  std::string category;
  double limit = 0;
  std::string month; // month key at the moment it was set
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Transaction> {
  static constexpr auto list = std::tuple{field("id", &Transaction::id),
                                          field("type", &Transaction::type),
                                          field("amount", &Transaction::amount),
                                          field("category", &Transaction::category),
                                          field("date", &Transaction::date),
                                          field("note", &Transaction::note),
                                          field("createdAt", &Transaction::createdAt)};
};
template <> struct Fields<Budget> {
  static constexpr auto list =
      std::tuple{field("id", &Budget::id), field("category", &Budget::category),
                 field("limit", &Budget::limit), field("month", &Budget::month)};
};
} // namespace codec

} // namespace tavelo
