#pragma once

#include "core/dates.h"
#include "finance.h"
#include "vehicle_records.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;

inline constexpr std::array<std::string_view, 5> kVehicleTypes{"car", "bike", "scooter", "truck",
                                                               "other"};
inline constexpr std::array<std::string_view, 5> kFuelTypes{"petrol", "diesel", "electric", "cng",
                                                            "other"};
inline constexpr std::array<std::string_view, 5> kVehicleLogTypes{"fuel", "service", "insurance",
                                                                  "fine", "other"};
// The policy types this page lists and offers (Finance also leaves out "motor", listed nowhere).
inline constexpr std::array<std::string_view, 4> kVehiclePolicyTypes{"vehicle", "car", "bike",
                                                                     "auto"};

struct DocumentType {
  std::string_view id, label, icon;
};
inline constexpr std::array<DocumentType, 6> kDocumentTypes{{{"rc", "RC", "🪪"},
                                                             {"insurance", "Insurance", "🛡️"},
                                                             {"puc", "PUC", "🌿"},
                                                             {"service", "Service", "🔧"},
                                                             {"tax", "Tax", "🧾"},
                                                             {"other", "Other", "📄"}}};
// The type with that id; nullptr for a type outside the six.
const DocumentType* documentType(std::string_view id);

// A file larger than this is refused: kept inside the store, it would make every later write of
// its list slow and could exhaust memory.
inline constexpr std::size_t kMaxDocumentBytes = 25 * 1024 * 1024;

// --- Store actions ------------------------------------------------------------------------------

// Adds stamp a new id and createdAt and put the record first; updates edit a copy.
Vehicle addVehicle(AppStore& store, Vehicle vehicle);
void updateVehicle(AppStore& store, const std::string& id,
                   const std::function<void(Vehicle&)>& edit);
// Removes the vehicle with its logs and documents, in one change. Insurance policies are not tied
// to a vehicle and stay.
void deleteVehicle(AppStore& store, const std::string& id);
VehicleLog addVehicleLog(AppStore& store, VehicleLog log);
void deleteVehicleLog(AppStore& store, const std::string& id);
VehicleDocument addVehicleDocument(AppStore& store, VehicleDocument document);
void updateVehicleDocument(AppStore& store, const std::string& id,
                           const std::function<void(VehicleDocument&)>& edit);
void deleteVehicleDocument(AppStore& store, const std::string& id);

// --- Queries ------------------------------------------------------------------------------------

// The vehicle chosen, or, when no vehicle has that id, the first (the one added last); nullptr
// without vehicles.
const Vehicle* selectedVehicle(const AppState& state, std::string_view chosenId);

// A warning of the selected vehicle: "Insurance in 20d", red or amber.
struct VehicleWarning {
  std::string text;
  bool red = false;
  friend bool operator==(const VehicleWarning&, const VehicleWarning&) = default;
};
// Insurance (≤ 60 days, red ≤ 30), PUC (≤ 30, red ≤ 15), service date (≤ 30) and service by
// distance (odometer within 500 km of the due reading), in that order. Days are counted to the
// UTC midnight of the date, rounded up; past dates keep their badge with a negative count.
std::vector<VehicleWarning> vehicleWarnings(const Vehicle& vehicle, dates::Millis now);
// "Expires in 12d" (amber) from 0 to 30 days, "Expired" (red) below 0; nullopt otherwise.
std::optional<VehicleWarning> documentExpiryBadge(const VehicleDocument& document,
                                                  dates::Millis now);

// The vehicle's logs of `logType` ("all" for every type), by date, newest first; equal dates keep
// the collection's order.
std::vector<const VehicleLog*> vehicleLogsOf(const AppState& state, std::string_view vehicleId,
                                             std::string_view logType);
// The vehicle's documents by createdAt, newest first.
std::vector<const VehicleDocument*> vehicleDocumentsOf(const AppState& state,
                                                       std::string_view vehicleId);
std::size_t vehicleDocumentCount(const AppState& state, std::string_view vehicleId);
// The policies of the four vehicle types, in collection order.
std::vector<const InsurancePolicy*> vehiclePolicies(const AppState& state);

// "Maruti Swift 2021": make, model and year, those set.
std::string vehicleHeading(const Vehicle& vehicle);
// "MH12AB1234 · petrol · 45,210 km".
std::string vehicleLine(const Vehicle& vehicle);
// "rc.pdf · 120 KB · expires 2026-05-01".
std::string documentLine(const VehicleDocument& document);
// Bytes ÷ 1024, rounded to a whole number.
long long kilobytes(double bytes);

// --- Files --------------------------------------------------------------------------------------

// The last part of a path ("/home/a/scan.pdf" → "scan.pdf").
std::string fileNameOf(std::string_view path);
// The name less its last extension ("scan.front.pdf" → "scan.front"); a name whose only dot leads
// it (".env") stays whole.
std::string titleFromFileName(std::string_view fileName);
// "{name} is larger than 25 MB".
std::string tooLargeMessage(std::string_view fileName);

// The media type read from a file's first bytes: "image/png", "image/jpeg", "image/gif",
// "image/webp", "image/bmp" or "application/pdf"; empty for anything else. Never from its name:
// a page of HTML renamed to .pdf stays unknown.
std::string sniffMediaType(std::string_view bytes);

// How a stored document is opened, decided by its content alone.
enum class DocumentView {
  Image,    // our own picture window
  Pdf,      // our own PDF window
  SaveCopy, // never shown: only offered for saving
};
DocumentView documentViewFor(std::string_view bytes);

// "data:{type};base64,…"
std::string dataUrlOf(std::string_view mediaType, std::string_view bytes);
// The content of a base64 data URL; nullopt when it is not one.
std::optional<std::string> dataUrlContent(std::string_view dataUrl);

// A file as picked and read, ready for the document form.
struct AttachedFile {
  std::string name;
  std::string mediaType; // sniffed, else "application/octet-stream"
  std::string dataUri;
  double sizeBytes = 0;
};
AttachedFile attachedFileOf(std::string name, std::string_view bytes);

// --- Forms --------------------------------------------------------------------------------------

struct VehicleForm {
  std::string name;
  std::string type = "car";
  std::string make, model, year, regNumber;
  std::string fuelType = "petrol";
  std::string currentKm = "0";
  std::string insuranceExpiry, pucExpiry;
};
// The name must not be empty (it is stored as typed, not trimmed).
bool canSave(const VehicleForm& form);
// Adds the vehicle; nullopt, with nothing saved, when the form cannot be saved.
std::optional<Vehicle> saveVehicleForm(AppStore& store, const VehicleForm& form);

// The details tab: every field but the type and the purchase price.
struct VehicleDetailsForm {
  std::string name, regNumber, make, model, year;
  std::string fuelType = "petrol";
  std::string currentKm, serviceDueKm;
  std::string insuranceExpiry, pucExpiry, serviceDueDate, purchaseDate, notes;
};
VehicleDetailsForm detailsOf(const Vehicle& vehicle);
// Writes every field of the form over that vehicle; checks nothing (an emptied name is stored).
void saveVehicleDetails(AppStore& store, const std::string& vehicleId,
                        const VehicleDetailsForm& form);

struct VehicleLogForm {
  std::string logType = "fuel";
  std::string date;
  std::string amount = "0";
  std::string kmReading, description;
};
// A new form dated today (UTC date key).
VehicleLogForm newVehicleLogForm(dates::Millis now);
// Adds the log to that vehicle; false, with nothing saved, without a vehicle.
bool saveVehicleLogForm(AppStore& store, const std::string& vehicleId, const VehicleLogForm& form);

struct VehicleDocumentForm {
  std::string title;
  std::string docType = "insurance";
  std::string expiryDate, notes;
  AttachedFile file; // empty dataUri: none attached
};
// A file must be attached and the trimmed title must not be empty.
bool canSave(const VehicleDocumentForm& form);
// Takes the file; the title becomes its name less the last extension while it is still empty.
void attachFile(VehicleDocumentForm& form, AttachedFile file);
// Adds the document (title and notes trimmed); false, with nothing saved, without a vehicle or
// when the form cannot be saved.
bool saveVehicleDocumentForm(AppStore& store, const std::string& vehicleId,
                             const VehicleDocumentForm& form);

// The policy form as this page starts it: a yearly car policy.
PolicyForm newVehiclePolicyForm();
// The form of a stored policy; a type outside the four becomes "car".
PolicyForm vehiclePolicyFormOf(const InsurancePolicy& policy);
// Saves with every text trimmed; false, with nothing saved, while the trimmed name is empty.
bool saveVehiclePolicyForm(AppStore& store, const std::string& editId, const PolicyForm& form);

} // namespace tavelo
