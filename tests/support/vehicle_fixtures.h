/*
 * Builds vehicle records for tests from plain strings, moving each by-value argument into its
 * field; fields without a parameter keep what the type's own initialisation gives them.
 */
#pragma once

#include "money/vehicle_records.h"

#include <string>

namespace tavelo::testing {

// A vehicle with the dates the overviews, alerts and reports read ("" leaves a date unset).
inline Vehicle vehicleOf(std::string id, std::string name, std::string regNumber = "",
                         std::string insuranceExpiry = "", std::string pucExpiry = "",
                         std::string serviceDueDate = "", std::string model = "") {
  Vehicle v;
  v.id = std::move(id);
  v.name = std::move(name);
  v.regNumber = std::move(regNumber);
  v.insuranceExpiry = std::move(insuranceExpiry);
  v.pucExpiry = std::move(pucExpiry);
  v.serviceDueDate = std::move(serviceDueDate);
  v.model = std::move(model);
  return v;
}

// The vehicleId is stored as given, with no check here that such a vehicle exists; an omitted
// expiryDate becomes an empty string.
inline VehicleDocument vehicleDocumentOf(std::string id, std::string vehicleId, std::string title,
                                         std::string expiryDate = "") {
  VehicleDocument d;
  d.id = std::move(id);
  d.vehicleId = std::move(vehicleId);
  d.title = std::move(title);
  d.expiryDate = std::move(expiryDate);
  return d;
}

} // namespace tavelo::testing
