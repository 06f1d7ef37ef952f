#pragma once

#include "baby_records.h"
#include "core/dates.h"
#include "core/json.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// Milestone categories, in the order they are offered and grouped.
inline constexpr std::array<std::string_view, 5> kMilestoneCategories{"motor", "language", "social",
                                                                      "cognitive", "other"};
// Vaccination filters of the vaccines tab.
inline constexpr std::array<std::string_view, 4> kVaccineFilters{"all", "upcoming", "given",
                                                                 "missed"};
inline constexpr std::string_view kDeleteBabyQuestion = "Delete baby profile and all data?";

// Store actions: each is one change and one write. Adds stamp id and createdAt and put the record
// first.
BabyProfile addBabyProfile(AppStore& store, BabyProfile profile);
// Removes the profile with its measurements, vaccinations and milestones, in one change.
void deleteBabyProfile(AppStore& store, const std::string& id);
BabyMeasurement addBabyMeasurement(AppStore& store, BabyMeasurement measurement);
void deleteBabyMeasurement(AppStore& store, const std::string& id);
BabyVaccine addBabyVaccine(AppStore& store, BabyVaccine vaccine);
// Merges the members of `patch` into the vaccination (members it does not name stay as they are).
void updateBabyVaccine(AppStore& store, const std::string& id, const json::Object& patch);
void deleteBabyVaccine(AppStore& store, const std::string& id);
// Status "given", given today (today's UTC date key), whatever the scheduled date.
void markVaccineGiven(AppStore& store, const std::string& id);
BabyMilestone addBabyMilestone(AppStore& store, BabyMilestone milestone);
void deleteBabyMilestone(AppStore& store, const std::string& id);

// Kept for other versions of the store: status "active" on add, a shallow merge on update.
Pregnancy addPregnancy(AppStore& store, const json::Object& fields);
void updatePregnancy(AppStore& store, const std::string& id, const json::Object& patch);
void deletePregnancy(AppStore& store, const std::string& id);

// A baby's age in whole months of 30.436875 days from its date of birth read as UTC midnight;
// negative for a date of birth still to come. None without a readable date of birth.
std::optional<std::int64_t> babyAgeMonths(std::string_view dob, dates::Millis now);
// "5 months" under two years, else "2 years 3 months" (always plural); empty without a date.
std::string babyAgeText(std::string_view dob, dates::Millis now);

// The profile shown: the chosen one while it exists, else the first (the newest added).
const BabyProfile* selectedBabyProfile(const AppState& state, std::string_view chosenId);

// The profile's measurements, newest date first (equal dates in collection order).
std::vector<const BabyMeasurement*> babyGrowth(const AppState& state, std::string_view babyId);
// "Weight: 7.2 kg · Head: 41 cm": the measured parts only.
std::string measurementLine(const BabyMeasurement& m);
// The profile's vaccinations with status `filter` ("all" for every one), in collection order.
std::vector<const BabyVaccine*> babyVaccines(const AppState& state, std::string_view babyId,
                                             std::string_view filter);
std::string_view vaccineSymbol(std::string_view status);

struct MilestoneGroup {
  std::string_view category;
  std::vector<const BabyMilestone*> milestones; // newest date first
};
// One group per category that has milestones, in category order. A milestone of a category
// outside the list is not shown.
std::vector<MilestoneGroup> babyMilestoneGroups(const AppState& state, std::string_view babyId);

struct BabyCounts {
  std::size_t measurements = 0;
  std::size_t vaccinesGiven = 0;
  std::size_t milestones = 0;
};
BabyCounts babyCounts(const AppState& state, std::string_view babyId);

// The dialogs' forms, as typed. Texts are stored as typed (not trimmed).
struct BabyProfileForm {
  std::string name;
  std::string avatarEmoji = "👶";
  std::string dob;
  std::string gender = "boy";
  std::string bloodGroup;
  std::string doctorName;
  std::string doctorPhone;
};
bool canSave(const BabyProfileForm& form);
void saveBabyProfileForm(AppStore& store, const BabyProfileForm& form);

struct MeasurementForm {
  std::string date;
  std::string weight; // "" for none
  std::string height;
  std::string headCircumference;
  std::string notes;
};
MeasurementForm newMeasurementForm(std::string todayKey);
void saveMeasurementForm(AppStore& store, const std::string& babyId, const MeasurementForm& form);

struct VaccineForm {
  std::string name;
  std::string dose;
  std::string scheduledDate;
  std::string givenDate;
  std::string givenBy;
  std::string hospital;
  std::string status = "upcoming";
};
VaccineForm formOf(const BabyVaccine& vaccine);
bool canSave(const VaccineForm& form);
// Adds (empty editId) or edits the vaccination; an empty given date is stored as null, and an
// edit keeps the record's notes.
void saveVaccineForm(AppStore& store, const std::string& babyId, const std::string& editId,
                     const VaccineForm& form);

struct MilestoneForm {
  std::string title;
  std::string emoji = "🌟";
  std::string date;
  std::string category = "motor";
  std::string description;
};
MilestoneForm newMilestoneForm(std::string todayKey);
bool canSave(const MilestoneForm& form);
void saveMilestoneForm(AppStore& store, const std::string& babyId, const MilestoneForm& form);

} // namespace tavelo
