#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>

namespace tavelo {

// One vehicle of the household with its due dates. The type is chosen when it is added and never
// changed; nothing moves the odometer but an edit of the vehicle itself.
struct Vehicle {
  std::string id;
  std::string name;         // not trimmed
  std::string type = "car"; // "car", "bike", "scooter", "truck" or "other"
  std::string make;
  std::string model;
  std::optional<double> year;
  std::string regNumber;
  std::string fuelType = "petrol"; // "petrol", "diesel", "electric", "cng" or "other"
  std::string insuranceExpiry;     // date keys or ""
  std::string pucExpiry;
  std::string serviceDueDate;
  std::optional<double> serviceDueKm;
  double currentKm = 0;
  std::string purchaseDate;
  double purchasePrice = 0;
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

// One amount spent on a vehicle.
struct VehicleLog {
  std::string id;
  std::string vehicleId;
  std::string logType = "fuel"; // "fuel", "service", "insurance", "fine" or "other"
  double amount = 0;
  std::optional<double> kmReading;
  std::string date; // date key
  std::string description;
  std::string createdAt;
  json::SparseObject extra;
};

// One file attached to a vehicle, kept whole as a data URL.
struct VehicleDocument {
  std::string id;
  std::string vehicleId;
  std::string title;
  std::string docType = "insurance"; // "rc", "insurance", "puc", "service", "tax" or "other"
  std::string fileName;
  std::string mimeType;
  std::string dataUri;
  double sizeBytes = 0;
  std::string expiryDate; // date key or ""
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Vehicle> {
  static constexpr auto list = std::tuple{field("id", &Vehicle::id),
                                          field("name", &Vehicle::name),
                                          field("type", &Vehicle::type),
                                          field("make", &Vehicle::make),
                                          field("model", &Vehicle::model),
                                          field("year", &Vehicle::year),
                                          field("regNumber", &Vehicle::regNumber),
                                          field("fuelType", &Vehicle::fuelType),
                                          field("insuranceExpiry", &Vehicle::insuranceExpiry),
                                          field("pucExpiry", &Vehicle::pucExpiry),
                                          field("serviceDueDate", &Vehicle::serviceDueDate),
                                          field("serviceDueKm", &Vehicle::serviceDueKm),
                                          field("currentKm", &Vehicle::currentKm),
                                          field("purchaseDate", &Vehicle::purchaseDate),
                                          field("purchasePrice", &Vehicle::purchasePrice),
                                          field("notes", &Vehicle::notes),
                                          field("createdAt", &Vehicle::createdAt)};
};
template <> struct Fields<VehicleLog> {
  static constexpr auto list = std::tuple{field("id", &VehicleLog::id),
                                          field("vehicleId", &VehicleLog::vehicleId),
                                          field("logType", &VehicleLog::logType),
                                          field("amount", &VehicleLog::amount),
                                          field("kmReading", &VehicleLog::kmReading),
                                          field("date", &VehicleLog::date),
                                          field("description", &VehicleLog::description),
                                          field("createdAt", &VehicleLog::createdAt)};
};
template <> struct Fields<VehicleDocument> {
  static constexpr auto list = std::tuple{field("id", &VehicleDocument::id),
                                          field("vehicleId", &VehicleDocument::vehicleId),
                                          field("title", &VehicleDocument::title),
                                          field("docType", &VehicleDocument::docType),
                                          field("fileName", &VehicleDocument::fileName),
                                          field("mimeType", &VehicleDocument::mimeType),
                                          field("dataUri", &VehicleDocument::dataUri),
                                          field("sizeBytes", &VehicleDocument::sizeBytes),
                                          field("expiryDate", &VehicleDocument::expiryDate),
                                          field("notes", &VehicleDocument::notes),
                                          field("createdAt", &VehicleDocument::createdAt)};
};
} // namespace codec

} // namespace tavelo
