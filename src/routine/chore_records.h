#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>

namespace tavelo {

// A household task that comes back every few days; how due it is follows from when it was last
// done, nothing else is stored.
struct Chore {
  std::string id;
  std::string name;
  std::string emoji; // empty: shown as "🧹"
  double everyNDays = 0;
  std::string lastDoneDate; // date key, or empty for never
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Chore> {
  static constexpr auto list = std::tuple{field("id", &Chore::id),
                                          field("name", &Chore::name),
                                          field("emoji", &Chore::emoji),
                                          field("everyNDays", &Chore::everyNDays),
                                          field("lastDoneDate", &Chore::lastDoneDate),
                                          field("createdAt", &Chore::createdAt)};
};
} // namespace codec

} // namespace tavelo
