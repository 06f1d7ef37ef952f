#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>

namespace tavelo {

// A fixed monthly cost that becomes one expense transaction a month, from its day of the month.
struct RecurringExpense {
  std::string id;
  std::string title;
  double amount = 0;
  std::string category = "Utilities";
  std::optional<double> dayOfMonth; // 1..31 as saved; missing in a damaged record, never due
  bool isActive = true;
  std::optional<std::string> lastLogged; // month key of the last transaction made, or null
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<RecurringExpense> {
  static constexpr auto list = std::tuple{field("id", &RecurringExpense::id),
                                          field("title", &RecurringExpense::title),
                                          field("amount", &RecurringExpense::amount),
                                          field("category", &RecurringExpense::category),
                                          field("dayOfMonth", &RecurringExpense::dayOfMonth),
                                          field("isActive", &RecurringExpense::isActive),
                                          field("lastLogged", &RecurringExpense::lastLogged),
                                          field("createdAt", &RecurringExpense::createdAt)};
};
} // namespace codec

} // namespace tavelo
