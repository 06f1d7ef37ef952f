/*
 * Copies the few fields a glance needs out of the state's vehicles and vehicle documents, so the
 * results stay usable after the state is gone.
 */
#include "vehicle_glance.h"

namespace tavelo {

std::vector<VehicleGlance> vehicleGlances(const AppState& state, std::size_t most) {
  std::vector<VehicleGlance> out;
  for (const Vehicle& v : state.vehicles) {
    // Tested before the copy, so a limit of 0 gives an empty result.
    if (out.size() == most)
      break;
    out.push_back(
        {v.id, v.name, v.regNumber, v.model, v.insuranceExpiry, v.pucExpiry, v.serviceDueDate});
  }
  return out;
}

std::vector<VehicleDocumentGlance> vehicleDocumentGlances(const AppState& state) {
  std::vector<VehicleDocumentGlance> out;
  out.reserve(state.vehicleDocuments.size());
  for (const VehicleDocument& d : state.vehicleDocuments)
    out.push_back({d.id, d.vehicleId, d.title, d.expiryDate});
  return out;
}

} // namespace tavelo
