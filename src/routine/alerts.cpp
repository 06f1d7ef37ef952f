/*
 * Turns the stored records into two lists, alerts that fall near the current time and a vault of
 * expiries, then shapes them for display. Both builders scan one collection after another and
 * finish with a stable sort on the date key. groupByDate relies on that order, since it merges
 * only neighbours. The groups and sections it and vaultSections return hold pointers into the
 * vector passed in, so that vector must outlive them and stay unchanged.
 */
#include "alerts.h"

#include "core/json.h"
#include "money/finance.h"
#include "money/wealth.h"
#include "store/app_state.h"

#include <algorithm>

namespace tavelo {

namespace {

// Both ends count as inside. A date that could not be read gives false, so callers may dereference
// `days` once this has returned true.
bool within(const std::optional<std::int64_t>& days, std::int64_t low, std::int64_t high) {
  return days && *days >= low && *days <= high;
}

std::string twoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

std::optional<std::int64_t> alertDaysUntil(std::string_view dateKey, dates::Millis now) {
  return dates::daysUntilUtcMidnightFloor(dateKey, now);
}

std::vector<AlertItem> alertItems(const AppState& state, dates::Millis now) {
  std::vector<AlertItem> items;
  for (const Reminder& r : state.reminders) {
    const auto days = alertDaysUntil(r.date, now);
    // At noon UTC on 10 March, a reminder for that day counts −1 and one for 18 March counts 7, so
    // both edges are shown.
    if (r.isCompleted || !within(days, -1, 7))
      continue;
    // Today's reminder (−1) gets 3, tomorrow's (0) gets 2 and later ones get 1.
    const int urgency = *days < 0 ? 3 : *days == 0 ? 2 : 1;
    items.push_back(
        {"rem-" + r.id, r.date, r.title, r.time.value_or("—"), "🔔", "reminders", urgency});
  }
  // Doses have no window: the log's key must equal the current UTC day exactly.
  const std::string today = dates::utcDateKey(now);
  for (const MedicationLog& log : state.medicationLogs)
    if (log.date == today && log.status == "pending")
      items.push_back(
          {"med-" + log.id, log.date, "Medication due", log.scheduledTime, "💊", "medications", 3});
  for (const Subscription& s : state.subscriptions) {
    const auto days = alertDaysUntil(s.nextBillingDate, now);
    if (!s.active || !within(days, 0, 30))
      continue;
    items.push_back({"sub-" + s.id, s.nextBillingDate, s.name + " bills", s.cycle, "🔁",
                     "subscriptions", *days <= 3 ? 2 : 1});
  }
  for (const Vehicle& v : state.vehicles) {
    // Each date is tested by itself, so one vehicle can yield up to three items. The label at the
    // end of the id keeps them apart.
    const std::pair<const std::string*, const char*> dated[] = {
        {&v.insuranceExpiry, "Insurance"}, {&v.pucExpiry, "PUC"}, {&v.serviceDueDate, "Service"}};
    for (const auto& [date, label] : dated) {
      const auto days = alertDaysUntil(*date, now);
      if (!within(days, -7, 30))
        continue;
      const int urgency = *days < 0 ? 3 : *days <= 7 ? 2 : 1;
      items.push_back({"veh-" + v.id + "-" + label, *date, v.name + " · " + label,
                       *days < 0 ? "expired" : "in " + std::to_string(*days) + "d", "🚗", "vehicle",
                       urgency});
    }
  }
  for (const InsurancePolicy& p : state.insurance) {
    const auto days = alertDaysUntil(p.renewalDate, now);
    if (p.status != "active" || !within(days, -7, 30))
      continue;
    items.push_back({"ins-" + p.id, p.renewalDate, p.name + " renews", p.provider, "🛡",
                     "insurance", *days <= 7 ? 2 : 1});
  }
  for (const Investment& i : state.investments) {
    const auto days = alertDaysUntil(i.maturityDate, now);
    // Investments that are not deposits drop out here, whatever their maturity date holds. The
    // window reaches 60 days ahead, and urgency rises to 2 for the last 14.
    if (!isDeposit(i) || i.status != "active" || !within(days, 0, 60))
      continue;
    items.push_back({"fd-" + i.id, i.maturityDate, i.name + " matures", i.platform, "🏦",
                     "fixed-deposit", *days <= 14 ? 2 : 1});
  }
  // This month's days only: a day early next month never shows, and a day the month lacks keeps
  // its impossible key.
  const dates::CivilDate local = dates::localDate(now);
  for (const RecurringExpense& r : state.recurringExpenses) {
    // The order of the tests matters: the day is read only after it is known to be set. Unlike the
    // sources above, this one works from the local calendar date, so on the 10th it takes days 10
    // to 17.
    if (!r.isActive || !r.dayOfMonth || *r.dayOfMonth < local.day || *r.dayOfMonth > local.day + 7)
      continue;
    // The day needs two digits to sort properly among the other keys: day 5 of March 2026 becomes
    // "2026-03-05", where "2026-03-5" would sort after "2026-03-10".
    std::string day = json::numberText(*r.dayOfMonth);
    if (day.size() < 2)
      day.insert(0, "0");
    items.push_back({"rec-" + r.id,
                     std::to_string(local.year) + "-" + twoDigits(local.month) + "-" + day,
                     r.title + " due", "recurring", "💳", "money", 1});
  }
  // Zero-padded year-month-day keys compared as text fall in calendar order, so no date needs
  // parsing here.
  std::stable_sort(items.begin(), items.end(),
                   [](const AlertItem& a, const AlertItem& b) { return a.date < b.date; });
  return items;
}

// Today and overdue are settled by comparing keys as text, so the day count is needed only for
// later dates. With today at 2026-03-10, 2026-03-17 is 7 days off and still gets a count, while
// 2026-03-18 shows as the bare key. A key for which no count can be made ends up there too.
AlertHeading alertHeading(std::string_view dateKey, std::string_view todayKey) {
  if (dateKey == todayKey)
    return {"TODAY", HeadingTone::Today};
  if (dateKey < todayKey)
    return {"OVERDUE · " + std::string(dateKey), HeadingTone::Overdue};
  const auto n = dates::daysBetween(todayKey, dateKey);
  if (n && *n == 1)
    return {"TOMORROW", HeadingTone::Plain};
  if (n && *n <= 7)
    return {"IN " + std::to_string(*n) + " DAYS · " + std::string(dateKey), HeadingTone::Plain};
  return {std::string(dateKey), HeadingTone::Plain};
}

std::vector<AlertGroup> groupByDate(const std::vector<AlertItem>& items) {
  std::vector<AlertGroup> groups;
  for (const AlertItem& item : items) {
    // The emptiness test must come first, because back() on an empty vector is undefined.
    if (groups.empty() || groups.back().date != item.date)
      groups.push_back({item.date, {}});
    groups.back().items.push_back(&item);
  }
  return groups;
}

std::vector<VaultItem> vaultItems(const AppState& state) {
  std::vector<VaultItem> items;
  for (const InsurancePolicy& p : state.insurance)
    if (p.status == "active")
      items.push_back({"ins-" + p.id, p.name, p.provider + " · " + p.policyNumber, p.renewalDate,
                       "🛡", "Insurance", "insurance"});
  for (const Vehicle& v : state.vehicles) {
    const std::pair<const std::string*, const char*> dated[] = {
        {&v.insuranceExpiry, " insurance"},
        {&v.pucExpiry, " PUC"},
        {&v.serviceDueDate, " service due"}};
    // Unset vehicle dates are left out, whereas an active policy above is listed even without a
    // renewal date and then sorts first, as empty text precedes any key.
    for (const auto& [date, suffix] : dated)
      if (!date->empty())
        items.push_back({"veh-" + v.id + suffix, v.name + suffix, v.regNumber, *date, "🚗",
                         "Vehicle", "vehicle"});
  }
  for (const VehicleDocument& d : state.vehicleDocuments) {
    if (d.expiryDate.empty())
      continue;
    // Stays as the subtitle when no vehicle has the document's vehicleId.
    std::string owner = "Vehicle doc";
    if (const Vehicle* v = state.vehicles.findById(d.vehicleId))
      owner = v->name;
    items.push_back({"doc-" + d.id, d.title, owner, d.expiryDate, "📄", "Document", "vehicle"});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const VaultItem& a, const VaultItem& b) { return a.expiry < b.expiry; });
  return items;
}

// Items keep their incoming order within each section, so a list from vaultItems gives sections
// sorted by expiry.
VaultSections vaultSections(const std::vector<VaultItem>& items, dates::Millis now) {
  VaultSections sections;
  for (const VaultItem& item : items) {
    const auto days = alertDaysUntil(item.expiry, now);
    if (!days)
      continue;
    if (*days < 0)
      sections.expired.push_back(&item);
    else if (*days <= 30)
      sections.soon.push_back(&item);
    else
      sections.later.push_back(&item);
  }
  return sections;
}

// The count is negated for past dates so that the text carries no minus sign.
std::string expiryText(std::int64_t daysUntil) {
  if (daysUntil < 0)
    return "expired " + std::to_string(-daysUntil) + "d ago";
  return "in " + std::to_string(daysUntil) + "d";
}

} // namespace tavelo
