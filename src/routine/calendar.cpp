/*
 * Collects dated records from several features into one map keyed by day. Every source goes
 * through the same `add` step, which applies the date range and files the item, so the order of
 * the loops is the order within a day.
 */
#include "calendar.h"

#include "core/json.h"
#include "store/app_state.h"

namespace tavelo {

std::map<std::string, std::vector<CalendarItem>>
calendarItems(const AppState& state, std::string_view firstKey, std::string_view lastKey) {
  std::map<std::string, std::vector<CalendarItem>> days;
  auto add = [&](const std::string& key, const char* icon, const char* colour, std::string label,
                 const char* module) {
    // Keys are compared as text, which works because they are zero-padded year-month-day.
    if (key.empty() || key < firstKey || key > lastKey)
      return;
    // The first item of a day creates its entry, so days without items are absent from the map.
    days[key].push_back(CalendarItem{icon, colour, std::move(label), module});
  };

  for (const Reminder& r : state.reminders)
    add(r.date, "🔔", "#F59E0B", r.title, "Reminders");
  for (const MedicationLog& l : state.medicationLogs) {
    if (l.date.empty() || l.date < firstKey || l.date > lastKey)
      continue; // before the look-up: years of logs, one month shown
    // A log whose medication is no longer found has no name to show and is skipped.
    if (const Medication* m = state.medications.findById(l.medicationId))
      add(l.date, "💊", "#EF4444", m->name, "Meds");
  }
  for (const Subscription& s : state.subscriptions)
    add(s.nextBillingDate, "🔄", "#10B981", s.name + " ₹" + json::numberText(s.amount),
        "Subscriptions");
  for (const Event& e : state.events)
    add(e.eventDate, "🎊", "#EC4899", e.title + " · " + e.personName, "Events");
  for (const Vehicle& v : state.vehicles) {
    add(v.pucExpiry, "🚗", "#06B6D4", v.name + " PUC", "Vehicle");
    add(v.insuranceExpiry, "🚗", "#06B6D4", v.name + " insurance", "Vehicle");
    add(v.serviceDueDate, "🔧", "#06B6D4", v.name + " service", "Vehicle");
  }
  for (const InsurancePolicy& p : state.insurance)
    add(p.renewalDate, "🛡", "#8B5CF6", p.name, "Insurance");
  for (const TravelTrip& t : state.travelTrips) {
    add(t.startDate, "✈️", "#3B82F6", t.title + " start", "Travel");
    // A one-day trip gets only its start item.
    if (t.endDate != t.startDate)
      add(t.endDate, "🏁", "#3B82F6", t.title + " end", "Travel");
  }
  return days;
}

} // namespace tavelo
