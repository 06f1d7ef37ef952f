#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

// Something a person means to do every day (or week), ticked off on the days it was done.
struct Habit {
  std::string id;
  std::string personId; // empty: the "self" person (sample habits carry none)
  std::string name;
  std::string icon = "🎯";
  std::string color = "#06B6D4";
  std::string frequency = "daily";         // "daily" or "weekly"; a label only
  std::vector<std::string> completedDates; // date keys in the order they were ticked, unsorted
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Habit> {
  static constexpr auto list = std::tuple{field("id", &Habit::id),
                                          field("personId", &Habit::personId),
                                          field("name", &Habit::name),
                                          field("icon", &Habit::icon),
                                          field("color", &Habit::color),
                                          field("frequency", &Habit::frequency),
                                          field("completedDates", &Habit::completedDates),
                                          field("createdAt", &Habit::createdAt)};
};
} // namespace codec

} // namespace tavelo
