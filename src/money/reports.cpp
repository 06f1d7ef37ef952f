/*
 * Computes the money, routine and health reports from the app state, and separately a printable
 * HTML page. Each report turns its period into a first day key, walks the state's collections
 * comparing date keys as text, and gathers sums per name in a Tally, which reportSlices turns into
 * coloured shares. Daily charts have a fixed length of 14 UTC days whatever the period. The HTML
 * page builds its tables straight from the state and does not use the report structs. Nothing here
 * changes the state.
 */
#include "reports.h"

#include "core/json.h"
#include "core/text.h"
#include "health/log_period.h"
#include "money/transactions.h"
#include "routine/habits.h"
#include "store/app_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace tavelo {

namespace {

constexpr int kChartDays = 14;
constexpr std::size_t kTopCategories = 8;
constexpr dates::Millis kWatchAheadMs = 30 * dates::kDayMs;

// The last 14 day keys, oldest first.
std::vector<ReportDay> chartDays(dates::Millis now) {
  std::vector<ReportDay> days;
  days.reserve(kChartDays);
  // Counts down from 13 days back to 0, so the first entry is the oldest and the last is today.
  for (int k = kChartDays - 1; k >= 0; --k)
    days.push_back({dayKeyBack(now, k), 0});
  return days;
}

// Adds `value` to the chart day with `key`, if it is one of them.
void addOn(std::vector<ReportDay>& days, std::string_view key, double value) {
  // Year-first keys of fixed width sort as text in date order, so comparing with both ends is
  // enough to leave early.
  if (days.empty() || key < days.front().key || key > days.back().key)
    return; // most records are older than the chart
  for (ReportDay& d : days)
    if (d.key == key) {
      d.value += value;
      return;
    }
}

// Sums per name in order of first occurrence; an empty name counts as "Other".
class Tally {
public:
  void add(std::string_view name, double value) {
    const std::string_view key = name.empty() ? std::string_view("Other") : name;
    // Looks up by view, which the transparent hash and comparison below allow; a string is built
    // only for a new name.
    auto it = index_.find(key);
    if (it == index_.end()) {
      // The index entry has to be made before the sum is appended, because sums_.size() is then
      // exactly the position the new sum will take.
      it = index_.emplace(std::string(key), sums_.size()).first;
      sums_.emplace_back(key, 0);
    }
    sums_[it->second].second += value;
  }
  bool empty() const { return sums_.empty(); }
  // Largest first (equal sums keep their order), at most `most`.
  std::vector<std::pair<std::string, double>> largest(std::size_t most = SIZE_MAX) const {
    auto out = sums_;
    // Works on a copy, so the order of first occurrence in sums_, on which index_ relies, stays
    // intact.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (out.size() > most)
      out.resize(most);
    return out;
  }
  const std::vector<std::pair<std::string, double>>& inOrder() const { return sums_; }

private:
  // Holds the sums in order of first occurrence; index_ maps each name to its position here, so
  // entries are appended but never moved or removed.
  std::vector<std::pair<std::string, double>> sums_;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

// The values to the nearest integer, as the rings show them.
std::vector<std::pair<std::string, double>>
rounded(std::vector<std::pair<std::string, double>> values) {
  // Rounding comes before reportSlices, so percentages are shares of the rounded values: 1.4 and
  // 0.4 become 1 and 0, shown as 100% and 0%.
  for (auto& [name, value] : values)
    value = nearestInteger(value);
  return values;
}

// Without records the mean is 0 rather than a division by zero.
double mean(double sum, int count) {
  return count ? sum / count : 0;
}

} // namespace

// Positions past the end of the palette start again at its first colour.
std::string_view reportPaletteColour(std::size_t position) {
  return kReportPalette[position % kReportPalette.size()];
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. Infinity and NaN become 0, so
// neither reaches the integer casts of the callers.
double nearestInteger(double value) {
  return std::isfinite(value) ? std::floor(value + 0.5) : 0;
}

// Steps back in whole 24-hour days and reads the result in UTC, where clock changes do not exist,
// so each step moves the key by exactly one date.
std::string dayKeyBack(dates::Millis now, int k) {
  return dates::utcDateKey(now - static_cast<dates::Millis>(k) * dates::kDayMs);
}

// Today is one of the days, hence 6 back for "7d": on 2026-03-10 the period starts at
// "2026-03-04". Any other period name gives no start, which inReportPeriod takes as everything.
std::optional<std::string> reportPeriodStart(std::string_view period, dates::Millis now) {
  if (period == "7d")
    return dayKeyBack(now, 6);
  if (period == "30d")
    return dayKeyBack(now, 29);
  if (period == "90d")
    return dayKeyBack(now, 89);
  return std::nullopt;
}

// There is no upper limit, so records dated after today count too. A longer text such as
// "2026-03-04T09:00" sorts after the bare "2026-03-04" and therefore counts on the first day. An
// empty date passes only when there is no start.
bool inReportPeriod(const std::optional<std::string>& start, std::string_view dateKey) {
  return !start || dateKey >= *start;
}

// The colour follows the position, so the caller's order decides it. Each percentage is rounded by
// itself and they need not add up to 100: three equal values give 33 each, 99 together. A total of
// 0 or less gives 0 for every slice.
std::vector<ReportSlice> reportSlices(const std::vector<std::pair<std::string, double>>& values) {
  double total = 0;
  for (const auto& v : values)
    total += v.second;
  std::vector<ReportSlice> out;
  out.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto& [label, value] = values[i];
    const int percent = total > 0 ? static_cast<int>(nearestInteger(value / total * 100)) : 0;
    out.push_back({label, value, std::string(reportPaletteColour(i)), percent});
  }
  return out;
}

double sliceTotal(const std::vector<ReportSlice>& slices) {
  double total = 0;
  for (const ReportSlice& s : slices)
    total += s.value;
  return total;
}

// --- Money -------------------------------------------------------------------------------------

double reportMonthlyCost(std::string_view cycle, double amount) {
  // Brings a price to a month: 100 weekly counts as 433 and 1200 yearly as 100. Any cycle other
  // than these two is taken as monthly.
  if (cycle == "weekly")
    return amount * 4.33;
  if (cycle == "yearly")
    return amount / 12;
  return amount;
}

VehicleWatch vehicleWatch(const Vehicle& vehicle, dates::Millis now) {
  VehicleWatch watch{vehicle.name, {}};
  const std::pair<const std::string*, const char*> renewals[] = {
      {&vehicle.insuranceExpiry, "Insurance "},
      {&vehicle.pucExpiry, "PUC "},
      {&vehicle.serviceDueDate, "Service "}};
  // The order of the table is the order in the line, whichever date comes first.
  for (const auto& [member, label] : renewals) {
    const std::string& date = *member;
    const std::optional<dates::Millis> at = dates::parseIsoTimestamp(date);
    // Only the far end is limited, so a renewal already past is listed as well as one due within
    // 30 days. Empty or unreadable dates are left out.
    if (date.empty() || !at || *at > now + kWatchAheadMs)
      continue;
    // The separator goes in only when something is already there, giving for example "Insurance
    // 2026-04-01 · Service 2026-04-10".
    watch.line += (watch.line.empty() ? "" : " · ") + std::string(label) + date;
  }
  return watch;
}

MoneyReport moneyReport(const AppState& state, std::string_view period, dates::Millis now) {
  MoneyReport r;
  const std::optional<std::string> start = reportPeriodStart(period, now);
  r.spending = chartDays(now);
  Tally categories;
  for (const Transaction& t : state.transactions) {
    if (!inReportPeriod(start, t.date))
      continue;
    if (t.type == "income") {
      r.income += t.amount;
      ++r.incomeCount;
    } else if (t.type == "expense") {
      r.expense += t.amount;
      ++r.expenseCount;
      addOn(r.spending, t.date, t.amount);
      categories.add(t.category, t.amount);
    }
  }
  // Rounded after all amounts are in: three amounts of 0.4 on one day show as 1, while rounding
  // each first would show 0.
  for (ReportDay& d : r.spending)
    d.value = nearestInteger(d.value);
  // Percentages are shares of the listed categories, not of r.expense. With nine categories of 100
  // each, eight are kept and each shows 13% (12.5 rounded up), though it is a ninth of the
  // spending.
  if (r.expenseCount > 0)
    r.byCategory = reportSlices(rounded(categories.largest(kTopCategories)));

  for (const Loan& l : state.loans) {
    if (l.status != "active")
      continue;
    // Loans and subscriptions are taken as they stand now, without regard to the period.
    r.emiTotal += l.emi;
    // The share already repaid: a principal of 200000 with 150000 outstanding gives 25. Without a
    // positive principal it is 0.
    const int percent =
        l.principal > 0
            ? static_cast<int>(nearestInteger((l.principal - l.outstanding) / l.principal * 100))
            : 0;
    r.loans.push_back({l.name, percent});
  }

  Tally subscriptions;
  for (const Subscription& s : state.subscriptions) {
    if (!s.active)
      continue;
    // Set apart from the sum, so an active subscription that costs nothing still counts as one.
    r.hasActiveSubscription = true;
    const double monthly = reportMonthlyCost(s.cycle, s.amount);
    r.subsMonthly += monthly;
    subscriptions.add(s.category, monthly);
  }
  r.subscriptionsByCategory = reportSlices(rounded(subscriptions.largest()));

  for (const Vehicle& v : state.vehicles)
    r.vehicles.push_back(vehicleWatch(v, now));
  return r;
}

// --- Routine -----------------------------------------------------------------------------------

RoutineReport routineReport(const AppState& state, std::string_view period, dates::Millis now) {
  RoutineReport r;
  const std::optional<std::string> start = reportPeriodStart(period, now);
  const std::string today = dayKeyBack(now, 0);

  Tally reminderCategories;
  // Reminders are counted whatever the period. An open one is overdue only from the day after its
  // date, and one without a date never is.
  for (const Reminder& m : state.reminders) {
    ++r.reminders;
    if (m.isCompleted)
      ++r.remindersDone;
    else if (!m.date.empty() && m.date < today)
      ++r.overdue;
    reminderCategories.add(m.category, 1);
  }
  // The 100.0 keeps the division in floating point: 2 of 3 gives 66.67 and so 67, where whole
  // numbers would give 66.
  r.donePercent =
      r.reminders ? static_cast<int>(nearestInteger(100.0 * r.remindersDone / r.reminders)) : 0;
  r.remindersByCategory = reportSlices(reminderCategories.inOrder());

  // Each habit's ticked dates are looked up once among the days a streak can reach (the chart's
  // among them), rather than each made into a set of its own.
  static_assert(kMaxHabitStreak >= kChartDays);
  std::vector<std::string> streakDays;
  streakDays.reserve(kMaxHabitStreak);
  // Maps a date key to how many days back it lies. The keys are views into streakDays, which has
  // to be filled before this map and left unchanged while it is in use.
  std::unordered_map<std::string_view, std::size_t> daysBack;
  daysBack.reserve(kMaxHabitStreak);
  for (int k = 0; k < kMaxHabitStreak; ++k)
    streakDays.push_back(dayKeyBack(now, k));
  for (std::size_t k = 0; k < streakDays.size(); ++k)
    daysBack.emplace(streakDays[k], k);
  r.habitDays = chartDays(now);
  // ticked[k] stands for the day k days back, so index 0 is today. One buffer serves all habits
  // and is cleared for each.
  std::vector<bool> ticked(streakDays.size());
  const Habit* best = nullptr;
  for (const Habit& h : state.habits) {
    if (h.frequency != "daily")
      continue;
    ++r.dailyHabits;
    std::fill(ticked.begin(), ticked.end(), false);
    // Setting a flag makes a date listed twice count once; dates outside the reach of a streak are
    // ignored.
    for (const std::string& date : h.completedDates)
      if (auto it = daysBack.find(date); it != daysBack.end())
        ticked[it->second] = true;
    if (ticked[0])
      ++r.habitsToday;
    // The chart runs oldest first and `ticked` newest first, so the index is turned round: chart
    // entry 13 reads ticked[0], today, and entry 0 reads ticked[13].
    for (std::size_t i = 0; i < r.habitDays.size(); ++i)
      if (ticked[r.habitDays.size() - 1 - i]) // oldest first
        r.habitDays[i].value += 1;
    // The first of the longest streaks, as a stable ordering largest first would give.
    // As habitStreak counts it: consecutive days back from today.
    int streak = 0;
    // Ticks for today and yesterday but not the day before give 2; without a tick today the streak
    // is 0.
    while (streak < static_cast<int>(ticked.size()) && ticked[static_cast<std::size_t>(streak)])
      ++streak;
    // The test for no best yet lets the first daily habit in even at a streak of 0, so a habit is
    // named whenever a daily one exists. The strict comparison keeps the earlier one on a tie.
    if (!best || streak > r.bestStreak) {
      best = &h;
      r.bestStreak = streak;
    }
  }
  if (best)
    r.bestStreakHabit = best->name;

  for (const Goal& g : state.goals) {
    // Open goals are listed whatever the period; finished ones are only counted, and only when
    // completed within it. The percentage has no upper limit, so 15 of 10 shows as 150.
    if (!g.completedAt) {
      ++r.activeGoals;
      const int percent =
          g.targetValue > 0 ? static_cast<int>(nearestInteger(g.currentValue / g.targetValue * 100))
                            : 0;
      r.goals.push_back({g.title, g.currentValue, g.targetValue, g.unit, percent});
    } else if (inReportPeriod(start, *g.completedAt)) {
      ++r.completedInPeriod;
    }
  }

  Tally eventTypes;
  for (const Event& e : state.events)
    if (inReportPeriod(start, e.eventDate)) {
      ++r.events;
      eventTypes.add(e.eventType, 1);
    }
  r.eventsByType = reportSlices(eventTypes.inOrder());

  // Whole minutes, with halves going up: 90 seconds shows as 2.
  for (const Timer& t : state.activeTimers)
    r.timers.push_back({t.label, nearestInteger(static_cast<double>(t.totalSeconds) / 60), t.mode});
  return r;
}

// --- Health ------------------------------------------------------------------------------------

bool doseMissed(std::string_view status, std::string_view date, std::string_view todayKey) {
  // A pending dose turns into a missed one once its day is over; one dated today is still open and
  // counts as neither taken nor missed.
  return status == "missed" || (status == "pending" && date < todayKey);
}

// Taken doses as a share of those decided: 3 taken and 1 missed give 75. With none decided it is
// 0.
int adherencePercent(int taken, int missed) {
  return taken + missed > 0 ? static_cast<int>(nearestInteger(100.0 * taken / (taken + missed)))
                            : 0;
}

namespace {

std::string babyLatest(const AppState& state, const std::string& babyId) {
  const BabyMeasurement* latest = nullptr;
  // The latest date wins, and of several on that date the first in the collection.
  for (const BabyMeasurement& m : state.babyMeasurements)
    if (m.babyId == babyId && (!latest || m.date > latest->date))
      latest = &m;
  if (!latest)
    return {};
  std::vector<std::string> parts;
  if (latest->weight)
    parts.push_back(json::numberText(*latest->weight) + "kg");
  if (latest->height)
    parts.push_back(json::numberText(*latest->height) + "cm");
  if (latest->headCircumference)
    parts.push_back("head " + json::numberText(*latest->headCircumference) + "cm");
  std::string line = "Latest: ";
  for (std::size_t i = 0; i < parts.size(); ++i)
    line += (i ? " · " : "") + parts[i];
  // The prefix already ends in a space, so the bracket brings its own only after a value: "Latest:
  // 4.2kg · 55cm (2026-03-01)", or "Latest: (2026-03-01)" when nothing was measured.
  return line + (parts.empty() ? "(" : " (") + latest->date + ")";
}

// Picks the earliest scheduled date among those marked upcoming. The date is not compared with
// today, so the status alone decides whether a vaccine is still to come.
std::string babyNextVaccine(const AppState& state, const std::string& babyId) {
  const BabyVaccine* next = nullptr;
  for (const BabyVaccine& v : state.babyVaccines)
    if (v.babyId == babyId && v.status == "upcoming" &&
        (!next || v.scheduledDate < next->scheduledDate))
      next = &v;
  return next ? "Next vaccine: " + next->name + " on " + next->scheduledDate : std::string();
}

// 12 × years + months between the birth month and this local month; 0 without a birth date.
std::int64_t ageInCalendarMonths(std::string_view dob, dates::Millis now) {
  const std::optional<dates::CivilDate> born = dates::parseDateKey(dob);
  if (!born)
    return 0;
  const dates::CivilDate today = dates::localDate(now);
  // Days of the month play no part: born on 2025-11-30, a child is 12 + (1 - 11) = 2 months old on
  // 2026-01-01.
  return 12 * (today.year - born->year) + (today.month - born->month);
}

} // namespace

HealthReport healthReport(const AppState& state, std::string_view period, dates::Millis now) {
  HealthReport r;
  const std::optional<std::string> start = reportPeriodStart(period, now);
  const std::string today = dayKeyBack(now, 0);

  double hours = 0;
  double quality = 0;
  r.sleepDays = chartDays(now);
  // Marks the chart days already filled. The value itself cannot tell, since a log may hold 0
  // hours.
  std::vector<bool> sleepSeen(r.sleepDays.size(), false);
  // Each log serves two purposes: the averages take it if it lies in the period, the chart if it
  // lies in the last 14 days, and neither test affects the other.
  for (const SleepLog& s : state.sleepLogs) {
    if (inReportPeriod(start, s.date)) {
      ++r.nights;
      hours += s.durationHours;
      quality += s.quality;
    }
    // The first log of the collection dated that day.
    if (s.date < r.sleepDays.front().key || s.date > r.sleepDays.back().key)
      continue;
    for (std::size_t i = 0; i < r.sleepDays.size(); ++i)
      if (!sleepSeen[i] && r.sleepDays[i].key == s.date) {
        sleepSeen[i] = true;
        r.sleepDays[i].value = s.durationHours;
      }
  }
  r.averageSleep = roundHalfUp(mean(hours, r.nights), 1);
  r.averageQuality = roundHalfUp(mean(quality, r.nights), 1);

  // Only logs with a weight get in, so the optional can be read below without another check.
  std::vector<const BodyLog*> weighed;
  for (const BodyLog& b : state.bodyLogs)
    if (b.weight && inReportPeriod(start, b.date))
      weighed.push_back(&b);
  // Orders by date, since the collection's own order need not be by date; logs of the same day
  // keep their collection order.
  std::stable_sort(weighed.begin(), weighed.end(),
                   [](const BodyLog* a, const BodyLog* b) { return a->date < b->date; });
  if (!weighed.empty()) {
    r.lastWeight = *weighed.back()->weight;
    // Last minus first, so a loss is negative: 72 followed by 70.5 gives -1.5. A single log gives
    // 0.
    r.weightChange = roundHalfUp(*weighed.back()->weight - *weighed.front()->weight, 1);
  }

  r.calorieDays = chartDays(now);
  Tally meals;
  for (const DietMeal& m : state.dietMeals) {
    // Fed before the period check, so all 14 chart days are filled even when the period is "7d".
    addOn(r.calorieDays, m.date, m.calories);
    if (inReportPeriod(start, m.date)) {
      r.caloriesIn += m.calories;
      meals.add(m.mealType, m.calories);
    }
  }
  for (ReportDay& d : r.calorieDays)
    d.value = nearestInteger(d.value);
  r.caloriesByMeal = reportSlices(rounded(meals.inOrder()));

  Tally exercises;
  for (const DietExercise& e : state.dietExercises)
    if (inReportPeriod(start, e.date)) {
      r.caloriesOut += e.caloriesBurned;
      r.activeMinutes += e.durationMinutes;
      exercises.add(e.type, e.durationMinutes);
    }
  r.minutesByExercise = reportSlices(rounded(exercises.inOrder()));

  // The keys are views into the logs of `state`, which outlives this map.
  std::unordered_map<std::string_view, std::pair<int, int>> perMedication; // taken, missed
  for (const MedicationLog& l : state.medicationLogs) {
    if (!inReportPeriod(start, l.date))
      continue;
    // A new entry starts at 0 and 0. The names refer to the stored pair, so counting through them
    // changes the map.
    auto& [taken, missed] = perMedication[l.medicationId];
    if (l.status == "taken") {
      ++taken;
      ++r.taken;
    } else if (doseMissed(l.status, l.date, today)) {
      ++missed;
      ++r.missed;
    }
  }
  r.adherence = adherencePercent(r.taken, r.missed);
  // Goes through the medications rather than the map, so one without logs still gets a row with
  // zeros, while logs of a medication no longer listed count only in the totals above.
  for (const Medication& m : state.medications) {
    const auto it = perMedication.find(m.id);
    const auto [taken, missed] = it == perMedication.end() ? std::pair{0, 0} : it->second;
    r.medications.push_back({m.name, m.color, taken, missed, adherencePercent(taken, missed)});
  }

  // Shows each baby's present state; the period has no influence here.
  for (const BabyProfile& b : state.babyProfiles)
    r.babies.push_back({b.avatarEmoji.empty() ? "👶" : b.avatarEmoji, b.name,
                        ageInCalendarMonths(b.dob, now), babyLatest(state, b.id),
                        babyNextVaccine(state, b.id)});
  return r;
}

// --- Printable report --------------------------------------------------------------------------

namespace {

using Row = std::vector<std::string>;

// Escapes the title, the column names and every cell itself, so callers pass plain text; text
// escaped beforehand would show its entities. Cells are written as they come, so each row needs as
// many as there are columns, in the same order.
void section(std::string& html, std::string_view title, const Row& columns,
             const std::vector<Row>& rows) {
  html += "<h2>" + text::htmlText(title) + "</h2>";
  if (rows.empty()) {
    html += "<p class=\"none\">No data.</p>";
    return;
  }
  html += "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"6\"><thead><tr>";
  for (const std::string& c : columns)
    html += "<th>" + text::htmlText(c) + "</th>";
  html += "</tr></thead><tbody>";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Index 1 is the second row, so the shaded rows are the even ones counted from 1.
    html += i % 2 ? "<tr class=\"even\">" : "<tr>";
    for (const std::string& cell : rows[i])
      html += "<td>" + text::htmlText(cell) + "</td>";
    html += "</tr>";
  }
  html += "</tbody></table>";
}

// Goes into the page unescaped. The class names have to match those written by section and
// reportHtml.
constexpr std::string_view kReportStyle =
    "body { font-family: sans-serif; font-size: 13px; color: #111827; background: #ffffff; }"
    "h1 { font-size: 22px; margin: 0; }"
    ".subtitle { color: #6b7280; font-size: 13px; }"
    "h2 { font-size: 15px; margin-top: 20px; border-bottom: 1px solid #d1d5db; }"
    "table { border-collapse: collapse; }"
    "th { background-color: #f3f4f6; text-align: left; font-size: 12px; }"
    "td { font-size: 12px; border-bottom: 1px solid #e5e7eb; }"
    "tr.even td { background-color: #f9fafb; }"
    ".none { color: #9ca3af; }"
    ".footer { color: #9ca3af; font-size: 11px; }";

} // namespace

// The tab and period are only printed in the subtitle; the four tables do not depend on them.
std::string reportHtml(const AppState& state, std::string_view tab, std::string_view period,
                       dates::Millis now, std::string_view generatedOn,
                       std::string_view generatedAt) {
  const std::string currency = currencyOf(state);
  const std::string month = dates::monthKey(now);

  // A month key is the beginning of its day keys, so "2026-03" picks "2026-03-07".
  std::vector<Row> transactions;
  for (const Transaction& t : state.transactions)
    if (t.date.starts_with(month))
      transactions.push_back(
          {t.date, t.type, t.category, t.note, currency + json::numberText(t.amount)});
  std::vector<Row> subscriptions;
  for (const Subscription& s : state.subscriptions)
    subscriptions.push_back(
        {s.name, currency + json::numberText(s.amount), s.cycle, s.nextBillingDate, s.category});
  std::vector<Row> habits;
  for (const Habit& h : state.habits)
    habits.push_back({h.name, h.frequency, std::to_string(h.completedDates.size())});
  // Done goes by the values here, whereas routineReport goes by completedAt.
  std::vector<Row> goals;
  for (const Goal& g : state.goals)
    goals.push_back(
        {g.title,
         json::numberText(g.currentValue) + "/" + json::numberText(g.targetValue) + " " + g.unit,
         g.currentValue >= g.targetValue ? "Done" : "In progress"});

  // Only fixed text is joined in directly; whatever comes from the state or the caller passes
  // through htmlText.
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                     std::string(kReportTitle) + "</title><style>" + std::string(kReportStyle) +
                     "</style></head><body>";
  html += "<h1>" + std::string(kReportTitle) + "</h1>";
  html += "<p class=\"subtitle\">" +
          text::htmlText(std::string(tab) + " · " + std::string(period) + " · Generated " +
                         std::string(generatedOn)) +
          "</p>";
  section(html, "Transactions this month", {"Date", "Type", "Category", "Note", "Amount"},
          transactions);
  section(html, "Subscriptions", {"Name", "Amount", "Cycle", "Next billing", "Category"},
          subscriptions);
  section(html, "Habits", {"Name", "Frequency", "Total completions"}, habits);
  section(html, "Goals", {"Title", "Progress", "Status"}, goals);
  html += "<p class=\"footer\" align=\"center\">" +
          text::htmlText("Generated by Tavelo · " + std::string(generatedAt)) + "</p>";
  html += "</body></html>";
  return html;
}

} // namespace tavelo
