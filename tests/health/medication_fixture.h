#pragma once

#include "health/medications.h"
#include "store/app_store.h"

#include <string>
#include <vector>

namespace tavelo::testing {

// Saves a new medication through the form, as the dialog does; returns its id.
inline std::string addMedicationThroughForm(AppStore& store, const std::string& name,
                                            std::vector<std::string> times,
                                            const std::string& person = "all") {
  MedicationForm form = newMedicationForm(person);
  form.name = name;
  form.scheduledTimes = std::move(times);
  saveMedicationForm(store, "", form);
  return store.state().medications[0].id;
}

} // namespace tavelo::testing
