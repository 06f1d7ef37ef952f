#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>

namespace tavelo {

// One night of one person, filed under the day they woke up.
struct SleepLog {
  std::string id;
  std::string personId; // empty: the "self" person (older records carry none)
  std::string date;     // date key of the wake-up day
  std::string bedtime;  // "HH:MM"; empty in entries made from a typed number of hours
  std::string wakeTime; // "HH:MM"; likewise
  double durationHours = 0;
  double quality = 3; // 1 … 5; a number as stored, so nothing read is altered
  std::string note;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<SleepLog> {
  static constexpr auto list = std::tuple{field("id", &SleepLog::id),
                                          field("personId", &SleepLog::personId),
                                          field("date", &SleepLog::date),
                                          field("bedtime", &SleepLog::bedtime),
                                          field("wakeTime", &SleepLog::wakeTime),
                                          field("durationHours", &SleepLog::durationHours),
                                          field("quality", &SleepLog::quality),
                                          field("note", &SleepLog::note),
                                          field("createdAt", &SleepLog::createdAt)};
};
} // namespace codec

} // namespace tavelo
