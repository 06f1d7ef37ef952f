/*
 * Gathers the items of the attention strip from the state and sorts them by urgency. Medication
 * logs, reminders and habits each give at most one counted line, while loans, vehicles and vehicle
 * documents give a line per match. Vehicle and document dates share addExpiry, and urgencyRank
 * supplies the sort key. Nothing is kept between calls.
 */
#include "attention.h"

#include "core/money.h"
#include "vehicle_glance.h"

#include <algorithm>
#include <cmath>

namespace tavelo {

namespace {

std::string counted(std::size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// Expiry days left are counted to the local midnight that starts the date.
void addExpiry(std::vector<AttentionItem>& items, std::string id, std::string emoji,
               const std::string& date, const std::string& lead, dates::Millis now) {
  // A date that yields no count, is past or lies more than 30 days ahead adds nothing; 0 and 30
  // still do. With 7 days left the item is critical, with 8 a warning.
  const auto days = dates::daysUntilLocalMidnightFloor(date, now);
  if (!days || *days < 0 || *days > 30)
    return;
  items.push_back({std::move(id), std::move(emoji),
                   lead + " expires in " + std::to_string(*days) + "d",
                   *days <= 7 ? "critical" : "warning", "vehicle"});
}

} // namespace

int urgencyRank(std::string_view urgency) {
  if (urgency == "critical")
    return 0;
  if (urgency == "warning")
    return 1;
  return 2;
}

std::vector<AttentionItem> attentionItems(const AppState& state, dates::Millis now) {
  const std::string today = dates::utcDateKey(now);
  std::vector<AttentionItem> items;

  std::size_t overdue = 0;
  for (const MedicationLog& log : state.medicationLogs) {
    if (log.date != today || log.status != "pending")
      continue;
    // The scheduled time is read as local time, and a log for which no moment can be formed is not
    // counted. A dose due exactly now is overdue.
    const auto due = dates::localDateTime(log.date, log.scheduledTime);
    if (due && *due <= now)
      ++overdue;
  }
  if (overdue)
    items.push_back(
        {"overdue-meds", "💊", counted(overdue, "overdue medication"), "critical", "medications"});

  // Only today's date matches, so an open reminder from yesterday is not counted.
  const auto dueToday =
      std::count_if(state.reminders.begin(), state.reminders.end(),
                    [&](const Reminder& r) { return r.date == today && !r.isCompleted; });
  if (dueToday)
    items.push_back({"today-reminders", "🔔",
                     counted(static_cast<std::size_t>(dueToday), "reminder") + " due today",
                     "warning", "reminders"});

  const auto unchecked =
      std::count_if(state.habits.begin(), state.habits.end(), [&](const Habit& h) {
        return std::find(h.completedDates.begin(), h.completedDates.end(), today) ==
               h.completedDates.end();
      });
  if (unchecked)
    items.push_back({"unchecked-habits", "✅",
                     counted(static_cast<std::size_t>(unchecked), "habit") + " to check in", "info",
                     "habits"});

  // Days to the instalment wrap at 31 whatever the month's length: on the 30th of a 30-day month
  // an instalment on the 2nd is counted 3 days away.
  const int dayOfMonth = dates::localDate(now).day;
  for (const Loan& loan : state.loans) {
    if (loan.status != "active" || !(loan.emi > 0))
      continue;
    // Adding 31 keeps the sum positive for days 1 to 31. On day 5 an emiDay of 5 gives 31, which
    // wraps to 0, meaning today; on day 30 an emiDay of 2 gives 3.
    const double d = std::fmod(loan.emiDay - dayOfMonth + 31, 31);
    // Written as a negated range so that NaN is dropped too, as is the negative remainder fmod
    // returns for a negative sum.
    if (!(d >= 0 && d <= 3))
      continue;
    std::string label = "EMI: " + loan.name + " — ₹" + money::grouped(loan.emi);
    label += d == 0 ? " TODAY" : " in " + json::numberText(d) + "d";
    items.push_back(
        {"emi-" + loan.id, "🏦", std::move(label), d == 0 ? "critical" : "warning", "finance"});
  }

  const std::vector<VehicleGlance> vehicles = vehicleGlances(state);
  for (const VehicleGlance& v : vehicles) {
    // Mixing the members with a new string makes the whole expression a temporary copy; binding it
    // to a reference keeps it alive for this pass of the loop.
    const std::string& label = !v.name.empty()        ? v.name
                               : !v.regNumber.empty() ? v.regNumber
                                                      : std::string("Vehicle");
    const std::pair<const char*, const std::string*> dated[] = {{"Insurance", &v.insuranceExpiry},
                                                                {"PUC", &v.pucExpiry},
                                                                {"Service due", &v.serviceDueDate}};
    // The type in the id keeps a vehicle's three possible items apart.
    for (const auto& [type, date] : dated)
      addExpiry(items, "veh-" + v.id + "-" + type, "🚗", *date, label + " " + type, now);
  }
  for (const VehicleDocumentGlance& doc : vehicleDocumentGlances(state)) {
    // Documents name their vehicle by name only, never by registration number.
    std::string name;
    for (const VehicleGlance& v : vehicles)
      if (v.id == doc.vehicleId) {
        name = v.name;
        break;
      }
    if (name.empty())
      name = "Vehicle";
    addExpiry(items, "doc-" + doc.id, "📎", doc.expiryDate, name + " — " + doc.title, now);
  }

  // Stability is what keeps the gathering order within one urgency.
  std::stable_sort(items.begin(), items.end(), [](const AttentionItem& a, const AttentionItem& b) {
    return urgencyRank(a.urgency) < urgencyRank(b.urgency);
  });
  return items;
}

} // namespace tavelo
