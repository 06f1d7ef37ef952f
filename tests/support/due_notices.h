#pragma once

#include "health/medication_records.h"
#include "store/actions.h"
#include "store/app_store.h"

namespace tavelo::testing {

// A pending Metformin dose ("l1" of medication "m1") due at 08:00 on the store fixture's day.
inline void addDueDose(AppStore& store) {
  updateState(store, [](AppState& s) {
    Medication med;
    med.id = "m1";
    med.name = "Metformin";
    med.dosage = "500 mg";
    med.form = "tablet";
    s.medications = s.medications.prepended(std::move(med));
    MedicationLog log;
    log.id = "l1";
    log.medicationId = "m1";
    log.date = "2026-03-10"; // the fixture's today, UTC
    log.scheduledTime = "08:00";
    s.medicationLogs = s.medicationLogs.prepended(std::move(log));
  });
}

} // namespace tavelo::testing
