#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

// One payment towards a savings goal.
struct SavingsContribution {
  std::string id;
  std::string date; // today's date key when it was added
  double amount = 0;
  std::string note;
  json::SparseObject extra;
};

// An amount being saved up for. It becomes "reached" when its contributions first add up to the
// target and never goes back, whatever happens to the target later.
struct SavingsGoal {
  std::string id;
  std::string name;
  double targetAmount = 0;
  std::optional<std::string> targetDate;          // date key, absent when none was given
  std::vector<SavingsContribution> contributions; // newest first
  std::string status = "active";                  // "active" or "reached"
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<SavingsContribution> {
  static constexpr auto list = std::tuple{
      field("id", &SavingsContribution::id), field("date", &SavingsContribution::date),
      field("amount", &SavingsContribution::amount), field("note", &SavingsContribution::note)};
};
template <> struct Fields<SavingsGoal> {
  static constexpr auto list = std::tuple{field("id", &SavingsGoal::id),
                                          field("name", &SavingsGoal::name),
                                          field("targetAmount", &SavingsGoal::targetAmount),
                                          fieldWhenSet("targetDate", &SavingsGoal::targetDate),
                                          field("contributions", &SavingsGoal::contributions),
                                          field("status", &SavingsGoal::status),
                                          field("createdAt", &SavingsGoal::createdAt)};
};
} // namespace codec

} // namespace tavelo
