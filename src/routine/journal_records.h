#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace tavelo {

// A short reflection on one day: three wins, one lesson, gratitude and a mood of 1 to 5.
struct JournalEntry {
  std::string id;
  std::string date; // date key of the day reflected on; at most one entry per date
  std::string wins; // the three texts are kept as typed, untrimmed
  std::string lesson;
  std::string gratitude;
  std::int64_t mood = 3;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<JournalEntry> {
  static constexpr auto list = std::tuple{field("id", &JournalEntry::id),
                                          field("date", &JournalEntry::date),
                                          field("wins", &JournalEntry::wins),
                                          field("lesson", &JournalEntry::lesson),
                                          field("gratitude", &JournalEntry::gratitude),
                                          field("mood", &JournalEntry::mood),
                                          field("createdAt", &JournalEntry::createdAt)};
};
} // namespace codec

} // namespace tavelo
