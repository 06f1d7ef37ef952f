#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>

namespace tavelo {

// A social occasion on one day: what was given, received and spent for it. No recurrence: a
// birthday is one dated record.
struct Event {
  std::string id;
  std::string title;
  std::string eventType = "moi";
  std::string eventDate; // date key
  std::string personName;
  std::string relation = "friend";
  double myContribution = 0;
  double theirContribution = 0;
  double totalSpent = 0;
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Event> {
  static constexpr auto list = std::tuple{field("id", &Event::id),
                                          field("title", &Event::title),
                                          field("eventType", &Event::eventType),
                                          field("eventDate", &Event::eventDate),
                                          field("personName", &Event::personName),
                                          field("relation", &Event::relation),
                                          field("myContribution", &Event::myContribution),
                                          field("theirContribution", &Event::theirContribution),
                                          field("totalSpent", &Event::totalSpent),
                                          field("notes", &Event::notes),
                                          field("createdAt", &Event::createdAt)};
};
} // namespace codec

} // namespace tavelo
