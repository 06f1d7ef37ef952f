#pragma once

#include "medication_records.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

// The forms in the order the form's selector offers them.
inline constexpr std::array<std::string_view, 8> kMedicationForms{
    "tablet", "capsule", "syrup", "injection", "drops", "cream", "inhaler", "patch"};
// The swatches of the form; the first is the default.
inline constexpr std::array<std::string_view, 8> kMedicationColors{
    "#06B6D4", "#8B5CF6", "#EF4444", "#F59E0B", "#10B981", "#EC4899", "#3B82F6", "#F97316"};

// The person a medication belongs to: its personId, or "self" when it has none.
std::string_view personOf(const Medication& medication);

// Store actions: each is one change and one write. Ids and timestamps come from the store.

// Gives the record a new id and createdAt and puts it first. Creates no log.
Medication addMedication(AppStore& store, Medication medication);
// Edits a copy of the medication with that id; its logs stay as they are.
void updateMedication(AppStore& store, const std::string& id,
                      const std::function<void(Medication&)>& edit);
// Removes the medication and every log of it.
void deleteMedication(AppStore& store, const std::string& id);
// Sets the log's status to "taken" and takenAt to now. There is no way back to "pending".
void markDoseTaken(AppStore& store, const std::string& logId);
// Appends a pending log for every scheduled time of every active medication that has none for
// today's date key yet. Existence is judged against the logs as they were before the pass, so a
// time listed twice gets two logs. Writes nothing when no log is missing.
void ensureTodayLogs(AppStore& store);

// What the add / edit form holds, as typed. A new form starts with one time, "08:00".
struct MedicationForm {
  std::string personId = "self";
  std::string name;
  std::string dosage;
  std::string form = "tablet";
  std::vector<std::string> scheduledTimes{"08:00"}; // "" for an emptied field
  std::string color = "#06B6D4";
  std::string notes;
};

// A new form for the page's person filter: its person when it names one, else "self".
MedicationForm newMedicationForm(std::string_view personFilter);
// The form filled from a record (a record without a person shows "self").
MedicationForm formOf(const Medication& medication);
// The form can be saved once its trimmed name is not empty.
bool canSave(const MedicationForm& form);
// Saves the form as a new medication (empty editId) or over the one with that id: texts trimmed,
// emptied times dropped, and active, so saving a paused medication resumes it. Does nothing when
// the form cannot be saved.
void saveMedicationForm(AppStore& store, const std::string& editId, const MedicationForm& form);

// One dose due today: a scheduled time of an active medication, with today's first log for that
// time when there is one. The pointers are into the state the row was made from.
struct DoseRow {
  const Medication* medication = nullptr;
  std::string time;
  const MedicationLog* log = nullptr;

  bool pending() const { return !log || log->status == "pending"; }
  bool taken() const { return log && log->status == "taken"; }
};

// Today's dose rows of the active medications of `personFilter` ("all" or a person id), ordered
// by time; rows of equal time keep the order of the collection and of the scheduled times.
std::vector<DoseRow> todayDoseRows(const AppState& state, std::string_view personFilter,
                                   std::string_view todayKey);

// The medications of `personFilter` with the status "all", "active" or "paused", in collection
// order.
std::vector<const Medication*>
medicationsInScope(const AppState& state, std::string_view personFilter, std::string_view status);

} // namespace tavelo
