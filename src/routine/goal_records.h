#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

// One step towards a goal, ticked off by hand.
struct Milestone {
  std::string id; // unique within its goal
  std::string title;
  bool done = false;
  json::SparseObject extra;
};

// A measurable target with a unit and a deadline; progress is entered by hand.
struct Goal {
  std::string id;
  std::string title;
  std::string description;
  std::string category = "Health";
  double targetValue = 0;
  std::string unit;
  std::string deadline; // date key; may be empty when the field was cleared
  std::string color = "#06B6D4";
  std::vector<Milestone> milestones;
  double currentValue = 0;
  std::optional<std::string> completedAt; // set exactly while the goal is achieved
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Milestone> {
  static constexpr auto list =
      std::tuple{field("id", &Milestone::id), field("title", &Milestone::title),
                 field("done", &Milestone::done)};
};
template <> struct Fields<Goal> {
  static constexpr auto list = std::tuple{field("id", &Goal::id),
                                          field("title", &Goal::title),
                                          field("description", &Goal::description),
                                          field("category", &Goal::category),
                                          field("targetValue", &Goal::targetValue),
                                          field("unit", &Goal::unit),
                                          field("deadline", &Goal::deadline),
                                          field("color", &Goal::color),
                                          field("milestones", &Goal::milestones),
                                          field("currentValue", &Goal::currentValue),
                                          field("completedAt", &Goal::completedAt),
                                          field("createdAt", &Goal::createdAt)};
};
} // namespace codec

} // namespace tavelo
