#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

// One medicine a person takes, due every day at each scheduled time while active.
struct Medication {
  std::string id;
  std::string personId; // empty: the "self" person (older records carry none)
  std::string name;
  std::string dosage;
  std::string form = "tablet";
  std::vector<std::string> scheduledTimes; // "HH:MM", in the order entered
  bool isActive = true;
  std::string color = "#06B6D4";
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

// One dose of one medication on one day at one scheduled time.
struct MedicationLog {
  std::string id;
  std::string medicationId;
  std::string date;                   // date key of the day the dose belongs to
  std::string scheduledTime;          // "HH:MM"
  std::string status = "pending";     // "pending" or "taken"
  std::optional<std::string> takenAt; // null while pending
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Medication> {
  static constexpr auto list = std::tuple{field("id", &Medication::id),
                                          field("personId", &Medication::personId),
                                          field("name", &Medication::name),
                                          field("dosage", &Medication::dosage),
                                          field("form", &Medication::form),
                                          field("scheduledTimes", &Medication::scheduledTimes),
                                          field("isActive", &Medication::isActive),
                                          field("color", &Medication::color),
                                          field("notes", &Medication::notes),
                                          field("createdAt", &Medication::createdAt)};
};
template <> struct Fields<MedicationLog> {
  static constexpr auto list = std::tuple{field("id", &MedicationLog::id),
                                          field("medicationId", &MedicationLog::medicationId),
                                          field("date", &MedicationLog::date),
                                          field("scheduledTime", &MedicationLog::scheduledTime),
                                          field("status", &MedicationLog::status),
                                          field("takenAt", &MedicationLog::takenAt)};
};
} // namespace codec

} // namespace tavelo
