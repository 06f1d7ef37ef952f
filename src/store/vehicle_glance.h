#pragma once

#include "app_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavelo {

// What the overview pages and the attention strip read of the vehicles and their documents, in
// collection order. The vehicles are still kept as JSON; these two are the only readers of them
// here, so typing the records changes nothing else.
struct VehicleGlance {
  std::string id, name, regNumber, model;
  std::string insuranceExpiry, pucExpiry, serviceDueDate; // date keys or ""
};
struct VehicleDocumentGlance {
  std::string id, vehicleId, title, expiryDate;
};

// At most `most` vehicles (all by default).
std::vector<VehicleGlance> vehicleGlances(const AppState& state, std::size_t most = SIZE_MAX);
std::vector<VehicleDocumentGlance> vehicleDocumentGlances(const AppState& state);

} // namespace tavelo
