#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

// A free-form note with an optional title, mood and tags of its own.
struct Note {
  std::string id;
  std::string title;
  std::string content;
  std::optional<std::string> mood; // a mood key, or none
  std::vector<std::string> tags;   // plain texts kept on the note, duplicates allowed
  std::string color;               // the card's background; empty: the theme's card colour
  bool pinned = false;
  std::string createdAt;
  std::string updatedAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Note> {
  static constexpr auto list = std::tuple{field("id", &Note::id),
                                          field("title", &Note::title),
                                          field("content", &Note::content),
                                          field("mood", &Note::mood),
                                          field("tags", &Note::tags),
                                          field("color", &Note::color),
                                          field("pinned", &Note::pinned),
                                          field("createdAt", &Note::createdAt),
                                          field("updatedAt", &Note::updatedAt)};
};
} // namespace codec

} // namespace tavelo
