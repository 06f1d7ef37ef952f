/*
 * Holds the emergency details as plain structs and gives each a compile-time list pairing a JSON
 * key with a member. The info record contains its contacts, so its list builds on the contact's
 * own. A member added to a struct needs an entry in the matching list to get a key.
 */
#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

struct EmergencyContact {
  std::string name;
  std::string relation;
  std::string phone;
  // Not in the field list below, so it has no key of its own.
  json::SparseObject extra;
};

// The facts a responder needs at once; free text typed by the user.
struct EmergencyInfo {
  std::string bloodGroup;
  std::string allergies;
  std::string conditions;
  std::string currentMedications;
  std::vector<EmergencyContact> contacts; // only the first is shown
  std::string doctorName;
  std::string doctorPhone;
  // False also covers a question never answered; the record cannot tell the two apart.
  bool organDonor = false;
  std::string notes;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<EmergencyContact> {
  static constexpr auto list = std::tuple{field("name", &EmergencyContact::name),
                                          field("relation", &EmergencyContact::relation),
                                          field("phone", &EmergencyContact::phone)};
};
// Keys are separate literals, so renaming a member leaves its key unchanged.
template <> struct Fields<EmergencyInfo> {
  static constexpr auto list =
      std::tuple{field("bloodGroup", &EmergencyInfo::bloodGroup),
                 field("allergies", &EmergencyInfo::allergies),
                 field("conditions", &EmergencyInfo::conditions),
                 field("currentMedications", &EmergencyInfo::currentMedications),
                 field("contacts", &EmergencyInfo::contacts),
                 field("doctorName", &EmergencyInfo::doctorName),
                 field("doctorPhone", &EmergencyInfo::doctorPhone),
                 field("organDonor", &EmergencyInfo::organDonor),
                 field("notes", &EmergencyInfo::notes)};
};
} // namespace codec

} // namespace tavelo
