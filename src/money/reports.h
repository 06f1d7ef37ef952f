#pragma once

#include "core/collection.h"
#include "core/dates.h"
#include "money/vehicle_records.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The Reports page's figures over a period ("7d", "30d", "90d" or "all"), and its printable
// report. Everything here reads the state and the clock only.
namespace tavelo {

struct AppState;

// The charts' colours, taken in this order by position and then again from the start.
inline constexpr std::array<std::string_view, 9> kReportPalette{"#06B6D4", "#8B5CF6", "#F59E0B",
                                                                "#10B981", "#EF4444", "#EC4899",
                                                                "#3B82F6", "#F97316", "#84CC16"};
std::string_view reportPaletteColour(std::size_t position);

// JavaScript's Math.round: the nearest integer, halves up.
double nearestInteger(double value);

// Today's date key of the instant `k` days before now (k = 0: today).
std::string dayKeyBack(dates::Millis now, int k);
// The first date key of the period: 6, 29 or 89 days back; none for "all". There is no end, so
// records dated in the future are in every period.
std::optional<std::string> reportPeriodStart(std::string_view period, dates::Millis now);
bool inReportPeriod(const std::optional<std::string>& start, std::string_view dateKey);

// One bar of a 14-day chart; the days run oldest first, today last.
struct ReportDay {
  std::string key;
  double value = 0;
};
// One share of a ring, with its colour and its whole percent of the ring's total.
struct ReportSlice {
  std::string label;
  double value = 0;
  std::string colour;
  int percent = 0;
};
// Named values in order → slices with the palette colour of their position and their percent.
std::vector<ReportSlice> reportSlices(const std::vector<std::pair<std::string, double>>& values);
double sliceTotal(const std::vector<ReportSlice>& slices);

// --- Money -------------------------------------------------------------------------------------

struct LoanProgress {
  std::string name;
  int percent = 0;
};
struct VehicleWatch {
  std::string name;
  std::string line; // "Insurance 2026-01-02 · PUC …", or "" when nothing is due within 30 days
};

struct MoneyReport {
  double income = 0;
  double expense = 0;
  int incomeCount = 0;
  int expenseCount = 0;
  double subsMonthly = 0;
  double emiTotal = 0;
  bool hasActiveSubscription = false;
  std::vector<ReportDay> spending;     // 14 days; 0 before the period start
  std::vector<ReportSlice> byCategory; // the eight largest; empty without an expense
  std::vector<ReportSlice> subscriptionsByCategory;
  std::vector<LoanProgress> loans; // active loans
  std::vector<VehicleWatch> vehicles;

  double net() const { return income - expense; }
  // Subscriptions a month and active EMIs, to the nearest whole amount. Recurring expenses are
  // left out.
  double recurring() const { return nearestInteger(subsMonthly + emiTotal); }
};
MoneyReport moneyReport(const AppState& state, std::string_view period, dates::Millis now);

// A subscription's cost per month as this report counts it: weekly × 4.33, yearly / 12, any
// other cycle as is.
double reportMonthlyCost(std::string_view cycle, double amount);

// The renewals of one vehicle (still kept as its JSON object) that fall within 30 days of now,
// those already past included.
VehicleWatch vehicleWatch(const Vehicle& vehicle, dates::Millis now);

// --- Routine -----------------------------------------------------------------------------------

struct GoalProgress {
  std::string title;
  double current = 0;
  double target = 0;
  std::string unit;
  int percent = 0;
};
struct TimerLine {
  std::string label;
  double minutes = 0;
  std::string mode;
};

struct RoutineReport {
  int reminders = 0;
  int remindersDone = 0;
  int overdue = 0;
  int donePercent = 0;
  int dailyHabits = 0;
  int habitsToday = 0;
  int bestStreak = 0;
  std::string bestStreakHabit; // "" when there is no daily habit
  int activeGoals = 0;
  int completedInPeriod = 0;
  int events = 0;
  std::vector<ReportDay> habitDays; // daily habits ticked on each of the last 14 days
  std::vector<ReportSlice> remindersByCategory;
  std::vector<GoalProgress> goals; // active goals
  std::vector<ReportSlice> eventsByType;
  std::vector<TimerLine> timers;
};
RoutineReport routineReport(const AppState& state, std::string_view period, dates::Millis now);

// --- Health ------------------------------------------------------------------------------------

struct MedicationAdherence {
  std::string name;
  std::string colour;
  int taken = 0;
  int missed = 0;
  int percent = 0;
};
struct BabyLine {
  std::string avatar;
  std::string name;
  std::int64_t ageMonths = 0;
  std::string latest;      // "Latest: 6.2kg · 61cm (2026-11-30)", or ""
  std::string nextVaccine; // "Next vaccine: OPV on 2027-01-10", or ""
};

struct HealthReport {
  int nights = 0;
  double averageSleep = 0;
  double averageQuality = 0;
  std::optional<double> lastWeight;
  double weightChange = 0;
  double caloriesIn = 0;
  double caloriesOut = 0;
  double activeMinutes = 0;
  int taken = 0;
  int missed = 0;
  int adherence = 0;
  std::vector<ReportDay> sleepDays;   // all logs, not only the period's
  std::vector<ReportDay> calorieDays; // likewise
  std::vector<MedicationAdherence> medications;
  std::vector<ReportSlice> caloriesByMeal;
  std::vector<ReportSlice> minutesByExercise;
  std::vector<BabyLine> babies;
};
HealthReport healthReport(const AppState& state, std::string_view period, dates::Millis now);

// A dose counts as missed when it says so, or when it is still pending on a day before today: no
// action marks a dose missed, so without this every adherence would read 100%.
bool doseMissed(std::string_view status, std::string_view date, std::string_view todayKey);
// taken ÷ (taken + missed) in whole percent; 0 when both are 0.
int adherencePercent(int taken, int missed);

// --- Printable report --------------------------------------------------------------------------

inline constexpr std::string_view kReportTitle = "Tavelo Report";
// A4 with half-inch margins.
inline constexpr double kReportPageWidthMm = 210;
inline constexpr double kReportPageHeightMm = 297;
inline constexpr double kReportMarginMm = 12.7;

// The report as an HTML document (UTF-8): this month's transactions, the subscriptions, the
// habits and the goals, whatever the tab and period. `generatedOn` is today's date and
// `generatedAt` the local date and time, as the user's locale writes them. Every text of a record
// is escaped.
std::string reportHtml(const AppState& state, std::string_view tab, std::string_view period,
                       dates::Millis now, std::string_view generatedOn,
                       std::string_view generatedAt);

} // namespace tavelo
