#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>

namespace tavelo {

// One weighing of one person: a weight, a body-fat share, or both.
struct BodyLog {
  std::string id;
  std::string personId;          // empty: the "self" person (older records carry none)
  std::string date;              // date key chosen by the user
  std::optional<double> weight;  // kilograms; null when not given
  std::optional<double> bodyFat; // percent; null when not given
  std::string note;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<BodyLog> {
  static constexpr auto list = std::tuple{field("id", &BodyLog::id),
                                          field("personId", &BodyLog::personId),
                                          field("date", &BodyLog::date),
                                          field("weight", &BodyLog::weight),
                                          field("bodyFat", &BodyLog::bodyFat),
                                          field("note", &BodyLog::note),
                                          field("createdAt", &BodyLog::createdAt)};
};
} // namespace codec

} // namespace tavelo
