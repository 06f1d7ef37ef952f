#include "vehicle_glance.h"

namespace tavelo {

namespace {

// A member as text; empty when missing or not text.
std::string textOf(const JsonRecord& record, std::string_view name) {
  const json::Value* v = record.find(name);
  return v && v->isString() ? v->asString() : std::string();
}

} // namespace

std::vector<VehicleGlance> vehicleGlances(const AppState& state, std::size_t most) {
  std::vector<VehicleGlance> out;
  for (const JsonRecord& v : state.vehicles) {
    if (out.size() == most)
      break;
    out.push_back({textOf(v, "id"), textOf(v, "name"), textOf(v, "regNumber"), textOf(v, "model"),
                   textOf(v, "insuranceExpiry"), textOf(v, "pucExpiry"),
                   textOf(v, "serviceDueDate")});
  }
  return out;
}

std::vector<VehicleDocumentGlance> vehicleDocumentGlances(const AppState& state) {
  std::vector<VehicleDocumentGlance> out;
  out.reserve(state.vehicleDocuments.size());
  for (const JsonRecord& d : state.vehicleDocuments)
    out.push_back(
        {textOf(d, "id"), textOf(d, "vehicleId"), textOf(d, "title"), textOf(d, "expiryDate")});
  return out;
}

} // namespace tavelo
