/*
 * Keeps vehicles with their expense logs and attached documents in the app state, and turns form
 * input into those records. Saving a new form builds a record, which an add function stamps and
 * puts first in its collection through updateState. Edits and deletions assign a changed
 * collection in the same way. The queries only read the state, and several return pointers into
 * its collections, so their results must not outlive the state they came from. Attached files
 * travel as base64 data URLs, with the media type taken from their leading bytes rather than from
 * the file name.
 */
#include "vehicles.h"

#include "core/money.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "store/envelope.h"

#include <algorithm>
#include <cmath>

namespace tavelo {

namespace {

// Overwrites whatever id and createdAt the caller passed in. The add functions call this before
// updateState and return the stamped record, so the caller learns the id that was stored.
template <class Record> Record stamped(AppStore& store, Record fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  return fields;
}

std::string dayCount(std::int64_t days) {
  return std::to_string(days) + "d";
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of reading past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

} // namespace

// The loop binds by reference so that the returned address is the table entry itself and not a
// copy that dies with the loop.
const DocumentType* documentType(std::string_view id) {
  for (const DocumentType& t : kDocumentTypes)
    if (t.id == id)
      return &t;
  return nullptr;
}

// --- Store actions ------------------------------------------------------------------------------

Vehicle addVehicle(AppStore& store, Vehicle vehicle) {
  vehicle = stamped(store, std::move(vehicle));
  updateState(store, [&](AppState& s) { s.vehicles = s.vehicles.prepended(vehicle); });
  return vehicle;
}

void updateVehicle(AppStore& store, const std::string& id,
                   const std::function<void(Vehicle&)>& edit) {
  updateState(store, [&](AppState& s) { s.vehicles = s.vehicles.updatedById(id, edit); });
}

// The vehicle goes together with its logs and documents in one state update, so no state in
// between holds records of a vehicle that is gone.
void deleteVehicle(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) {
    s.vehicles = s.vehicles.removedById(id);
    auto ofVehicle = [&](const auto& r) { return r.vehicleId == id; };
    // Checking first leaves the log collection unassigned when the vehicle has no logs; the
    // documents below are treated alike.
    if (std::any_of(s.vehicleLogs.begin(), s.vehicleLogs.end(), ofVehicle))
      s.vehicleLogs = s.vehicleLogs.removedIf(ofVehicle);
    if (std::any_of(s.vehicleDocuments.begin(), s.vehicleDocuments.end(), ofVehicle))
      s.vehicleDocuments = s.vehicleDocuments.removedIf(ofVehicle);
  });
}

VehicleLog addVehicleLog(AppStore& store, VehicleLog log) {
  log = stamped(store, std::move(log));
  updateState(store, [&](AppState& s) { s.vehicleLogs = s.vehicleLogs.prepended(log); });
  return log;
}

void deleteVehicleLog(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.vehicleLogs = s.vehicleLogs.removedById(id); });
}

VehicleDocument addVehicleDocument(AppStore& store, VehicleDocument document) {
  document = stamped(store, std::move(document));
  updateState(store,
              [&](AppState& s) { s.vehicleDocuments = s.vehicleDocuments.prepended(document); });
  return document;
}

void updateVehicleDocument(AppStore& store, const std::string& id,
                           const std::function<void(VehicleDocument&)>& edit) {
  updateState(store,
              [&](AppState& s) { s.vehicleDocuments = s.vehicleDocuments.updatedById(id, edit); });
}

void deleteVehicleDocument(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.vehicleDocuments = s.vehicleDocuments.removedById(id); });
}

// --- Queries ------------------------------------------------------------------------------------

const Vehicle* selectedVehicle(const AppState& state, std::string_view chosenId) {
  // An empty id counts as no choice even if a record were found for it. An id that no longer
  // exists, such as that of a vehicle just deleted, falls back to the first vehicle.
  if (const Vehicle* chosen = state.vehicles.findById(chosenId); chosen && !chosenId.empty())
    return chosen;
  return state.vehicles.empty() ? nullptr : &state.vehicles[0];
}

// Warnings come out in a fixed order, insurance, PUC, service date, service distance, and not by
// urgency.
std::vector<VehicleWarning> vehicleWarnings(const Vehicle& v, dates::Millis now) {
  std::vector<VehicleWarning> out;
  // shownWithin is the number of days ahead at which a warning appears, redWithin the number at
  // which its flag is set, both inclusive. Insurance 45 days away is shown unflagged, at 30 days
  // it is flagged. Without a redWithin the flag stays false, as for the service date. A key that
  // yields no day count adds nothing.
  auto byDate = [&](const std::string& key, std::int64_t shownWithin,
                    std::optional<std::int64_t> redWithin, const char* label) {
    const std::optional<std::int64_t> d = dates::daysUntilUtcMidnightCeil(key, now);
    if (d && *d <= shownWithin)
      out.push_back({label + dayCount(*d), redWithin && *d <= *redWithin});
  };
  byDate(v.insuranceExpiry, 60, 30, "Insurance in ");
  byDate(v.pucExpiry, 30, 15, "PUC in ");
  byDate(v.serviceDueDate, 30, std::nullopt, "Service due in ");
  // The warning starts 500 km ahead: with service due at 10000 km it appears once the odometer
  // reads 9500.
  if (isSet(v.serviceDueKm) && v.currentKm >= *v.serviceDueKm - 500)
    out.push_back({"Service due at " + money::grouped(*v.serviceDueKm) + " km", false});
  return out;
}

// Nothing is shown at 31 days or more, or without a day count. 30 days gives "Expires in 30d", the
// day count 0 still gives "Expires in 0d", and only a negative count gives "Expired" with the flag
// set.
std::optional<VehicleWarning> documentExpiryBadge(const VehicleDocument& document,
                                                  dates::Millis now) {
  const std::optional<std::int64_t> d = dates::daysUntilUtcMidnightCeil(document.expiryDate, now);
  if (!d || *d > 30)
    return std::nullopt;
  if (*d < 0)
    return VehicleWarning{"Expired", true};
  return VehicleWarning{"Expires in " + dayCount(*d), false};
}

std::vector<const VehicleLog*> vehicleLogsOf(const AppState& state, std::string_view vehicleId,
                                             std::string_view logType) {
  std::vector<const VehicleLog*> out;
  for (const VehicleLog& l : state.vehicleLogs)
    if (l.vehicleId == vehicleId && (logType == "all" || l.logType == logType))
      out.push_back(&l);
  // Date keys order correctly as text. The sort is stable, so logs of the same day keep the
  // collection's order, where addVehicleLog puts the latest addition first.
  std::stable_sort(out.begin(), out.end(),
                   [](const VehicleLog* a, const VehicleLog* b) { return a->date > b->date; });
  return out;
}

std::vector<const VehicleDocument*> vehicleDocumentsOf(const AppState& state,
                                                       std::string_view vehicleId) {
  std::vector<const VehicleDocument*> out;
  for (const VehicleDocument& d : state.vehicleDocuments)
    if (d.vehicleId == vehicleId)
      out.push_back(&d);
  std::stable_sort(out.begin(), out.end(), [](const VehicleDocument* a, const VehicleDocument* b) {
    return a->createdAt > b->createdAt;
  });
  return out;
}

std::size_t vehicleDocumentCount(const AppState& state, std::string_view vehicleId) {
  return static_cast<std::size_t>(
      std::count_if(state.vehicleDocuments.begin(), state.vehicleDocuments.end(),
                    [&](const VehicleDocument& d) { return d.vehicleId == vehicleId; }));
}

// Picks from the insurance policies of the whole state by type alone; a policy is not tied to a
// particular vehicle here. The state's order is kept.
std::vector<const InsurancePolicy*> vehiclePolicies(const AppState& state) {
  std::vector<const InsurancePolicy*> out;
  for (const InsurancePolicy& p : state.insurance)
    if (std::find(kVehiclePolicyTypes.begin(), kVehiclePolicyTypes.end(), p.type) !=
        kVehiclePolicyTypes.end())
      out.push_back(&p);
  return out;
}

// Empty parts are skipped before the space is added, so a missing make or year leaves no leading,
// double or trailing space. With nothing filled in the result is empty.
std::string vehicleHeading(const Vehicle& v) {
  std::string out;
  for (const std::string& part : {v.make, v.model, v.year ? formNumber(*v.year) : std::string()}) {
    if (part.empty())
      continue;
    if (!out.empty())
      out += ' ';
    out += part;
  }
  return out;
}

std::string vehicleLine(const Vehicle& v) {
  return v.regNumber + " · " + v.fuelType + " · " + money::grouped(v.currentKm) + " km";
}

// Rounds to the nearest whole number, halves upwards for sizes: 1536 bytes give 2, 500 bytes give
// 0.
long long kilobytes(double bytes) {
  return std::llround(bytes / 1024);
}

std::string documentLine(const VehicleDocument& d) {
  std::string line = d.fileName + " · " + std::to_string(kilobytes(d.sizeBytes)) + " KB";
  if (!d.expiryDate.empty())
    line += " · expires " + d.expiryDate;
  return line;
}

// --- Files --------------------------------------------------------------------------------------

std::string fileNameOf(std::string_view path) {
  // Both separators are accepted, whatever the platform: "docs\rc.pdf" and "docs/rc.pdf" both give
  // "rc.pdf".
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Drops only the last extension: "policy.2024.pdf" becomes "policy.2024". A name whose only dot
// comes first, such as ".scan", is kept whole, since cutting there would leave an empty title.
std::string titleFromFileName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0)
    return std::string(fileName);
  return std::string(fileName.substr(0, dot));
}

std::string tooLargeMessage(std::string_view fileName) {
  return std::string(fileName) + " is larger than 25 MB";
}

// Recognises a file by its signature and returns an empty string when none matches; each caller
// chooses its own fallback.
std::string sniffMediaType(std::string_view b) {
  if (startsWith(b, "\x89PNG\r\n\x1a\n"))
    return "image/png";
  if (startsWith(b, "\xff\xd8\xff"))
    return "image/jpeg";
  if (startsWith(b, "GIF87a") || startsWith(b, "GIF89a"))
    return "image/gif";
  // "RIFF" also opens other formats, so the tag at offset 8 decides. The length check must come
  // first, because substr throws when the offset lies beyond the end.
  if (b.size() >= 12 && startsWith(b, "RIFF") && b.substr(8, 4) == "WEBP")
    return "image/webp";
  // Two letters are a weak signature that plain text could match, hence the additional minimum
  // length.
  if (startsWith(b, "BM") && b.size() >= 26)
    return "image/bmp";
  if (startsWith(b, "%PDF-"))
    return "application/pdf";
  return {};
}

DocumentView documentViewFor(std::string_view bytes) {
  const std::string type = sniffMediaType(bytes);
  if (startsWith(type, "image/"))
    return DocumentView::Image;
  if (type == "application/pdf")
    return DocumentView::Pdf;
  return DocumentView::SaveCopy;
}

std::string dataUrlOf(std::string_view mediaType, std::string_view bytes) {
  return "data:" + std::string(mediaType) + ";base64," +
         envelope::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Reverses dataUrlOf and gives back the raw bytes, which may include zero bytes. Only base64 data
// URLs are accepted; any other form, or content that does not decode, gives nullopt.
std::optional<std::string> dataUrlContent(std::string_view dataUrl) {
  if (!startsWith(dataUrl, "data:"))
    return std::nullopt;
  const std::size_t comma = dataUrl.find(',');
  if (comma == std::string_view::npos)
    return std::nullopt;
  const std::string_view head = dataUrl.substr(0, comma);
  // The head is the part before the comma, such as "data:image/png;base64", and its last seven
  // characters must be ";base64". Testing the size first keeps the subtraction from wrapping
  // around.
  if (head.size() < 7 || head.substr(head.size() - 7) != ";base64")
    return std::nullopt;
  std::optional<envelope::Bytes> bytes = envelope::base64Decode(dataUrl.substr(comma + 1));
  if (!bytes)
    return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

AttachedFile attachedFileOf(std::string name, std::string_view bytes) {
  std::string type = sniffMediaType(bytes);
  if (type.empty())
    type = "application/octet-stream";
  AttachedFile file;
  file.name = std::move(name);
  // The URL needs the type, so it is built before the type is moved into the file below. The size
  // recorded afterwards is that of the raw bytes, not of the longer base64 text.
  file.dataUri = dataUrlOf(type, bytes);
  file.mediaType = std::move(type);
  file.sizeBytes = static_cast<double>(bytes.size());
  return file;
}

// --- Forms --------------------------------------------------------------------------------------

bool canSave(const VehicleForm& form) {
  return !form.name.empty();
}

// Fields the form does not carry, such as the service dates and notes, keep the record's defaults
// until the details are edited.
std::optional<Vehicle> saveVehicleForm(AppStore& store, const VehicleForm& form) {
  if (!canSave(form))
    return std::nullopt;
  Vehicle v;
  v.name = form.name;
  v.type = form.type;
  v.make = form.make;
  v.model = form.model;
  v.year = numberOrNone(form.year);
  v.regNumber = form.regNumber;
  v.fuelType = form.fuelType;
  v.currentKm = text::numberOrZero(form.currentKm);
  v.insuranceExpiry = form.insuranceExpiry;
  v.pucExpiry = form.pucExpiry;
  return addVehicle(store, std::move(v));
}

// The counterpart of saveVehicleDetails: a field written there must be filled here, or opening and
// saving the details unchanged would blank it.
VehicleDetailsForm detailsOf(const Vehicle& v) {
  VehicleDetailsForm f;
  f.name = v.name;
  f.regNumber = v.regNumber;
  f.make = v.make;
  f.model = v.model;
  f.year = v.year ? formNumber(*v.year) : std::string();
  f.fuelType = v.fuelType;
  f.currentKm = formNumber(v.currentKm);
  f.serviceDueKm = v.serviceDueKm ? formNumber(*v.serviceDueKm) : std::string();
  f.insuranceExpiry = v.insuranceExpiry;
  f.pucExpiry = v.pucExpiry;
  f.serviceDueDate = v.serviceDueDate;
  f.purchaseDate = v.purchaseDate;
  f.notes = v.notes;
  return f;
}

void saveVehicleDetails(AppStore& store, const std::string& vehicleId,
                        const VehicleDetailsForm& f) {
  // Edits the stored record in place of building a new one, so what the form does not carry
  // survives: id, type, purchasePrice, createdAt and extra.
  updateVehicle(store, vehicleId, [&](Vehicle& v) {
    v.name = f.name;
    v.regNumber = f.regNumber;
    v.make = f.make;
    v.model = f.model;
    v.year = numberOrNone(f.year);
    v.fuelType = f.fuelType;
    v.currentKm = text::numberOrZero(f.currentKm);
    v.serviceDueKm = numberOrNone(f.serviceDueKm);
    v.insuranceExpiry = f.insuranceExpiry;
    v.pucExpiry = f.pucExpiry;
    v.serviceDueDate = f.serviceDueDate;
    v.purchaseDate = f.purchaseDate;
    v.notes = f.notes;
  });
}

VehicleLogForm newVehicleLogForm(dates::Millis now) {
  VehicleLogForm f;
  f.date = dates::utcDateKey(now);
  return f;
}

// A reading entered here stays with the log; the vehicle's own currentKm is not touched.
bool saveVehicleLogForm(AppStore& store, const std::string& vehicleId, const VehicleLogForm& f) {
  if (vehicleId.empty())
    return false;
  VehicleLog log;
  log.vehicleId = vehicleId;
  log.logType = f.logType;
  log.amount = text::numberOrZero(f.amount);
  log.kmReading = numberOrNone(f.kmReading);
  log.date = f.date;
  log.description = f.description;
  addVehicleLog(store, std::move(log));
  return true;
}

// The title is tested trimmed because it is stored trimmed; one of blanks alone would otherwise be
// saved empty.
bool canSave(const VehicleDocumentForm& form) {
  return !form.file.dataUri.empty() && !text::trimmed(form.title).empty();
}

void attachFile(VehicleDocumentForm& form, AttachedFile file) {
  // Fills only an empty title, so typed text is kept, and so is a title taken from an earlier file
  // when another is attached. This must run before the move below, which empties the file.
  if (form.title.empty())
    form.title = titleFromFileName(file.name);
  form.file = std::move(file);
}

bool saveVehicleDocumentForm(AppStore& store, const std::string& vehicleId,
                             const VehicleDocumentForm& f) {
  if (vehicleId.empty() || !canSave(f))
    return false;
  VehicleDocument d;
  d.vehicleId = vehicleId;
  d.title = text::trimmed(f.title);
  d.docType = f.docType;
  d.fileName = f.file.name;
  d.mimeType = f.file.mediaType;
  d.dataUri = f.file.dataUri;
  d.sizeBytes = f.file.sizeBytes;
  d.expiryDate = f.expiryDate;
  d.notes = text::trimmed(f.notes);
  addVehicleDocument(store, std::move(d));
  return true;
}

PolicyForm newVehiclePolicyForm() {
  PolicyForm f;
  f.type = "car";
  f.premiumFrequency = "yearly";
  return f;
}

PolicyForm vehiclePolicyFormOf(const InsurancePolicy& policy) {
  PolicyForm f = formOf(policy);
  // A type outside the vehicle list is replaced in the form only; the policy itself changes when
  // the form is saved.
  if (std::find(kVehiclePolicyTypes.begin(), kVehiclePolicyTypes.end(), f.type) ==
      kVehiclePolicyTypes.end())
    f.type = "car";
  return f;
}

bool saveVehiclePolicyForm(AppStore& store, const std::string& editId, const PolicyForm& form) {
  // Trimming works on a copy through pointers to its text fields, leaving the caller's form as
  // typed. The type and premium frequency are passed on unchanged.
  PolicyForm t = form;
  for (std::string* s : {&t.name, &t.provider, &t.policyNumber, &t.premium, &t.coverageAmount,
                         &t.nominee, &t.startDate, &t.renewalDate, &t.notes})
    *s = text::trimmed(*s);
  return savePolicyForm(store, editId, t);
}

} // namespace tavelo
