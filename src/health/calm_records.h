#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace tavelo {

// One sitting of meditation.
struct MeditationSession {
  std::string id;
  std::string date; // date key of the day it was done
  std::int64_t durationSeconds = 0;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<MeditationSession> {
  static constexpr auto list =
      std::tuple{field("id", &MeditationSession::id), field("date", &MeditationSession::date),
                 field("durationSeconds", &MeditationSession::durationSeconds),
                 field("createdAt", &MeditationSession::createdAt)};
};
} // namespace codec

} // namespace tavelo
