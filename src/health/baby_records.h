/*
 * Holds the baby tracker's stored records as plain structs, each paired with a compile-time table
 * that ties a key name to a member. A profile is the root: measurements, vaccinations and
 * milestones refer to it by carrying its id in babyId, while a pregnancy stands alone. The structs
 * check nothing themselves, so the allowed texts and the links between records depend on the code
 * that fills them.
 */
#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>

namespace tavelo {

// One child followed by the baby tracker.
struct BabyProfile {
  std::string id;
  std::string name;
  std::string dob; // date key, or empty
  // BabyProfileForm repeats this default and the emoji's; each is set separately, so changing one
  // leaves the other as it was.
  std::string gender = "boy";
  std::string bloodGroup;
  std::string doctorName;
  std::string doctorPhone;
  std::string avatarEmoji = "👶";
  std::string createdAt;
  // Has no entry in the Fields table, unlike the members above it.
  json::SparseObject extra;
};

// One growth measurement; each number is null when it was not taken.
struct BabyMeasurement {
  std::string id;
  // Equals the id of a BabyProfile. It is a plain string, so nothing in the type stops it naming a
  // profile that is gone; deleteBabyProfile therefore removes the dependent records in the same
  // change.
  std::string babyId;
  std::string date;
  // Optional keeps "not taken" apart from 0: with weight 7.2, head 41 and no height,
  // measurementLine leaves the height out.
  std::optional<double> weight;            // kg
  std::optional<double> height;            // cm
  std::optional<double> headCircumference; // cm
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

// One vaccination, entered by hand. Nothing changes its status by date.
struct BabyVaccine {
  std::string id;
  std::string babyId;
  std::string name;
  std::string scheduledDate;
  // Optional, unlike scheduledDate: an empty given date in the form becomes null here, not an
  // empty string.
  std::optional<std::string> givenDate;
  std::string dose;
  std::string givenBy;
  std::string hospital;
  // The "all" in kVaccineFilters is a filter choice only and does not belong here.
  std::string status = "upcoming"; // "upcoming", "given" or "missed"
  std::string notes;               // no form edits it; edits keep it
  std::string createdAt;
  json::SparseObject extra;
};

struct BabyMilestone {
  std::string id;
  std::string babyId;
  std::string title;
  std::string description;
  std::string date;
  // Must match an entry of kMilestoneCategories, or babyMilestoneGroups leaves the milestone out
  // although it is stored.
  std::string category = "motor";
  std::string emoji = "🌟";
  std::string createdAt;
  json::SparseObject extra;
};

// Kept for other versions of the store; no page shows it.
struct Pregnancy {
  std::string id;
  std::string status = "active";
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
// The key is a separate string, so renaming a member leaves its key alone, while editing the
// string changes the key. A new member needs its own entry here.
template <> struct Fields<BabyProfile> {
  static constexpr auto list = std::tuple{field("id", &BabyProfile::id),
                                          field("name", &BabyProfile::name),
                                          field("dob", &BabyProfile::dob),
                                          field("gender", &BabyProfile::gender),
                                          field("bloodGroup", &BabyProfile::bloodGroup),
                                          field("doctorName", &BabyProfile::doctorName),
                                          field("doctorPhone", &BabyProfile::doctorPhone),
                                          field("avatarEmoji", &BabyProfile::avatarEmoji),
                                          field("createdAt", &BabyProfile::createdAt)};
};
// A tuple rather than an array, because the member pointers differ in type: some lead to strings,
// others to optional numbers.
template <> struct Fields<BabyMeasurement> {
  static constexpr auto list =
      std::tuple{field("id", &BabyMeasurement::id),
                 field("babyId", &BabyMeasurement::babyId),
                 field("date", &BabyMeasurement::date),
                 field("weight", &BabyMeasurement::weight),
                 field("height", &BabyMeasurement::height),
                 field("headCircumference", &BabyMeasurement::headCircumference),
                 field("notes", &BabyMeasurement::notes),
                 field("createdAt", &BabyMeasurement::createdAt)};
};
template <> struct Fields<BabyVaccine> {
  static constexpr auto list = std::tuple{field("id", &BabyVaccine::id),
                                          field("babyId", &BabyVaccine::babyId),
                                          field("name", &BabyVaccine::name),
                                          field("scheduledDate", &BabyVaccine::scheduledDate),
                                          field("givenDate", &BabyVaccine::givenDate),
                                          field("dose", &BabyVaccine::dose),
                                          field("givenBy", &BabyVaccine::givenBy),
                                          field("hospital", &BabyVaccine::hospital),
                                          field("status", &BabyVaccine::status),
                                          field("notes", &BabyVaccine::notes),
                                          field("createdAt", &BabyVaccine::createdAt)};
};
template <> struct Fields<BabyMilestone> {
  static constexpr auto list = std::tuple{
      field("id", &BabyMilestone::id),       field("babyId", &BabyMilestone::babyId),
      field("title", &BabyMilestone::title), field("description", &BabyMilestone::description),
      field("date", &BabyMilestone::date),   field("category", &BabyMilestone::category),
      field("emoji", &BabyMilestone::emoji), field("createdAt", &BabyMilestone::createdAt)};
};
// Names only the typed members.
template <> struct Fields<Pregnancy> {
  static constexpr auto list =
      std::tuple{field("id", &Pregnancy::id), field("status", &Pregnancy::status),
                 field("createdAt", &Pregnancy::createdAt)};
};
} // namespace codec

} // namespace tavelo
