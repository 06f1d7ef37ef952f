/*
 * Works out from the application state which notices exist at a given moment, then shows those
 * whose time has come. Reminders, medication logs and expiry dates each become candidates with a
 * key and a due time; the check skips keys already in the caller's set. The set is the only memory
 * between checks, as candidates are rebuilt each time.
 */
#include "notification_candidates.h"

#include <array>

namespace tavelo {

namespace {

constexpr std::array<int, 3> kLeadDays = {30, 7, 1};

struct ExpiryItem {
  std::string id, title, body, date;
};

// Gives one item per expiry date that is filled in, so a vehicle yields up to three. The prefix in
// the id keeps them apart, since they share the vehicle's id.
std::vector<ExpiryItem> expiryItems(const AppState& state) {
  std::vector<ExpiryItem> items;
  for (const Vehicle& vehicle : state.vehicles) {
    const std::string& id = vehicle.id;
    std::string label = vehicle.name;
    if (label.empty())
      label = vehicle.regNumber;
    if (label.empty())
      label = "Vehicle";
    if (const std::string& d = vehicle.insuranceExpiry; !d.empty())
      items.push_back({"veh-ins-" + id, "🚗 " + label + " insurance", "Expires on " + d, d});
    if (const std::string& d = vehicle.pucExpiry; !d.empty())
      items.push_back({"veh-puc-" + id, "🌿 " + label + " PUC", "Expires on " + d, d});
    if (const std::string& d = vehicle.serviceDueDate; !d.empty())
      items.push_back({"veh-svc-" + id, "🔧 " + label + " service", "Due on " + d, d});
  }
  for (const VehicleDocument& document : state.vehicleDocuments) {
    const std::string& expiry = document.expiryDate;
    if (expiry.empty())
      continue;
    // Documents name their vehicle by name only, never by registration number.
    std::string name;
    if (const Vehicle* vehicle = state.vehicles.findById(document.vehicleId))
      name = vehicle->name;
    if (name.empty())
      name = "Vehicle";
    items.push_back({"veh-doc-" + document.id, "📎 " + name + " — " + document.title,
                     "Document expires on " + expiry, expiry});
  }
  return items;
}

} // namespace

std::vector<NotificationCandidate> notificationCandidates(const AppState& state,
                                                          dates::Millis now) {
  std::vector<NotificationCandidate> out;
  for (const Reminder& r : state.reminders) {
    // There is no lower limit on the date: an uncompleted reminder from last week is still a
    // candidate.
    if (r.isCompleted || r.date.empty() || !r.time || r.time->empty())
      continue;
    if (const auto due = dates::localDateTime(r.date, *r.time))
      out.push_back({"rem-" + r.id, *due, "🔔 " + r.title, r.description});
  }

  // A log is dated by the UTC day it was made for but due at its local time, which west of UTC
  // can fall on the next UTC day (20:00 in New York is 01:00 UTC). Yesterday's logs count only for
  // such a time, so a dose that came due yesterday is not brought up again.
  const std::string today = dates::utcDateKey(now);
  const std::string yesterday = dates::addDays(today, -1);
  const auto todayStarts = dates::utcMidnight(today);
  for (const MedicationLog& log : state.medicationLogs) {
    if ((log.date != today && log.date != yesterday) || log.status != "pending")
      continue;
    const Medication* med = state.medications.findById(log.medicationId);
    if (!med)
      continue;
    const auto due = dates::localDateTime(log.date, log.scheduledTime);
    // At UTC-5, yesterday's 20:00 dose is due at 01:00 UTC today and stays; its 18:00 dose was due
    // at 23:00 UTC yesterday and is skipped.
    if (!due || (log.date == yesterday && (!todayStarts || *due < *todayStarts)))
      continue;
    out.push_back({"med-" + log.id, *due, "💊 " + med->name, med->dosage + " " + med->form});
  }

  const auto nineToday = dates::localDateTime(dates::localDateKey(now), "09:00");
  for (const ExpiryItem& item : expiryItems(state)) {
    const auto daysLeft = dates::daysUntilLocalDateTimeFloor(item.date, "09:00", now);
    if (!daysLeft || !nineToday)
      continue;
    // The count must equal a lead exactly, so 6 days left gives nothing. The lead is part of the
    // key, which lets the same item fire again at the next one.
    for (const int lead : kLeadDays)
      if (*daysLeft == lead)
        out.push_back(
            {item.id + "-" + std::to_string(lead) + "d", *nineToday, item.title,
             item.body + " (" + std::to_string(lead) + " day" + (lead == 1 ? "" : "s") + " left)"});
  }
  return out;
}

void runNotificationCheck(const AppState& state, dates::Millis now, FiredSet& fired,
                          const std::function<void(const NotificationCandidate&)>& show) {
  for (const NotificationCandidate& c : notificationCandidates(state, now)) {
    if (c.due > now || fired.count(c.key))
      continue;
    // Marked before it is shown, so the key stays in the set even if `show` throws, and the notice
    // is not repeated.
    fired.insert(c.key);
    show(c);
  }
}

} // namespace tavelo
