#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

// A dated to-do: an event, birthday or task on one day, optionally at a time. `quadrant` places
// it in My Day's matrix; it is written only once set, so a record without it keeps having none.
struct Reminder {
  std::string id;
  std::string title;
  std::string description;
  std::string category;            // "personal", "family", … or free text from other writers
  std::string type;                // "event", "birthday" or "task"
  std::string date;                // date key
  std::optional<std::string> time; // "HH:MM", or null
  std::string recurrence = "none"; // a label only: nothing moves the date on
  bool isCompleted = false;
  std::vector<std::string> images; // JPEG data URLs
  std::string createdAt;
  std::optional<std::string> quadrant; // "both", "important", "urgent", "neither"; unset: "neither"
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Reminder> {
  static constexpr auto list = std::tuple{field("id", &Reminder::id),
                                          field("title", &Reminder::title),
                                          field("description", &Reminder::description),
                                          field("category", &Reminder::category),
                                          field("type", &Reminder::type),
                                          field("date", &Reminder::date),
                                          field("time", &Reminder::time),
                                          field("recurrence", &Reminder::recurrence),
                                          field("isCompleted", &Reminder::isCompleted),
                                          field("images", &Reminder::images),
                                          field("createdAt", &Reminder::createdAt),
                                          fieldWhenSet("quadrant", &Reminder::quadrant)};
};
} // namespace codec

} // namespace tavelo
