#pragma once

#include "app_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavelo {

// What the overview pages and the attention strip read of the vehicles and their documents, in
// collection order (a document's file is never copied).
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
