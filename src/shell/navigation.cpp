/*
 * Keeps the sidebar's modules and pages in constant tables and looks them up by linear scan, so
 * the pointers and spans handed out stay valid for the whole run. A page id resolves in two ways:
 * findPage gives its sidebar entry, while viewIdFor gives the id of the view to show, following
 * aliases that have no entry of their own. The remaining functions keep no state: one counts what
 * the sidebar needs from an AppState, the others map a theme mode to its successor, icon, tooltip
 * and effective theme.
 */
#include "navigation.h"

#include "store/app_state.h"

#include <algorithm>
#include <array>

namespace tavelo {

namespace {

constexpr std::array<ModuleInfo, 3> kModules{{
    {"health", "🩺", "Health", "health-home"},
    {"money", "💳", "Money", "money-home"},
    {"routine", "📋", "Routine", "routine-home"},
}};

// The first entry is the homePage named in kModules, and `module` repeats the id that pagesOf
// tests. The array size has to match the list: one set too high would leave a blank page at the
// end.
constexpr std::array<PageInfo, 12> kHealthPages{{
    {"health-home", "🩺", "Overview", "health"},
    {"move", "🏋", "Move", "health"},
    {"body", "🩺", "Body", "health"},
    {"care", "🏥", "Care", "health"},
    {"calm", "🧘", "Calm", "health"},
    {"emergency", "🆘", "Emergency SOS", "health"},
    {"workouts", "🏋", "Workouts", "health"},
    {"medications", "💊", "Medications", "health"},
    {"sleep", "🌙", "Sleep", "health"},
    {"weight", "⚖️", "Body & Weight", "health"},
    {"diet", "🥗", "Diet & Fitness", "health"},
    {"baby", "👶", "Baby Tracker", "health"},
}};

// "money" is both the module's id and the id of its Transactions page, so findModule("money") and
// findPage("money") give different things.
constexpr std::array<PageInfo, 11> kMoneyPages{{
    {"money-home", "💳", "Overview", "money"},
    {"wealth", "💎", "Wealth", "money"},
    {"outflows", "💳", "Outflows", "money"},
    {"forecast", "📊", "Forecast", "money"},
    {"owed", "🤝", "Owed", "money"},
    {"net-worth", "💎", "Net Worth", "money"},
    {"money", "💸", "Transactions", "money"},
    {"subscriptions", "🔄", "Subscriptions", "money"},
    {"finance", "🏦", "Finance", "money"},
    {"vehicle", "🚗", "Vehicles", "money"},
    {"reports", "📊", "Reports", "money"},
}};

constexpr std::array<PageInfo, 15> kRoutinePages{{
    {"routine-home", "📋", "Overview", "routine"},
    {"my-day", "📅", "My Day", "routine"},
    {"repeats", "🔁", "Repeats", "routine"},
    {"reflect", "📝", "Reflect", "routine"},
    {"alerts", "🔔", "Alerts", "routine"},
    {"vault", "🗄", "Vault", "routine"},
    {"journal", "📝", "Journal", "routine"},
    {"reminders", "🔔", "Reminders", "routine"},
    {"calendar", "📅", "Calendar", "routine"},
    {"habits", "🎯", "Habits", "routine"},
    {"goals", "🚀", "Goals", "routine"},
    {"notes", "📝", "Notes", "routine"},
    {"timer", "⏱", "Timer", "routine"},
    {"events", "🎊", "Events", "routine"},
    {"travel", "✈️", "Travel", "routine"},
}};

constexpr PageInfo kSettingsPage{"settings", "⚙", "Settings", ""};

// These ids are in none of the page tables, so findPage("insurance") is nullptr while
// viewIdFor("insurance") is "vault". A target must not itself be an alias, since viewIdFor looks
// only once.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kAliases{{
    {"lend-borrow", "owed"},
    {"savings-goals", "wealth"},
    {"fixed-deposit", "wealth"},
    {"insurance", "vault"},
    {"cross-insights", "body"},
    {"meditation", "calm"},
    {"eye-rest", "calm"},
}};

} // namespace

std::span<const ModuleInfo> modules() {
  return kModules;
}

const ModuleInfo* findModule(std::string_view id) {
  for (const ModuleInfo& m : kModules)
    if (m.id == id)
      return &m;
  return nullptr;
}

std::span<const PageInfo> pagesOf(std::string_view module) {
  if (module == "health")
    return kHealthPages;
  if (module == "money")
    return kMoneyPages;
  if (module == "routine")
    return kRoutinePages;
  return {};
}

const PageInfo* findPage(std::string_view id) {
  if (id == kSettingsPage.id)
    return &kSettingsPage;
  for (const ModuleInfo& m : kModules)
    for (const PageInfo& p : pagesOf(m.id))
      if (p.id == id)
        return &p;
  return nullptr;
}

// Without an alias the result is the argument itself, so it lives only as long as the caller's
// string.
std::string_view viewIdFor(std::string_view pageId) {
  for (const auto& [alias, view] : kAliases)
    if (alias == pageId)
      return view;
  return pageId;
}

SidebarCounts sidebarCounts(const AppState& state, std::string_view todayKey) {
  SidebarCounts c;
  for (const Reminder& r : state.reminders)
    if (!r.isCompleted)
      ++c.openReminders;
  // Dates are compared as text, so `todayKey` must be written in the same form as the stored
  // dates.
  for (const MedicationLog& log : state.medicationLogs)
    if (log.date == todayKey && log.status == "pending")
      ++c.pendingDosesToday;
  for (const Habit& habit : state.habits) {
    ++c.habitsTotal;
    const auto& done = habit.completedDates;
    // A habit counts once, even if today's key is in its list twice.
    if (std::find(done.begin(), done.end(), todayKey) != done.end())
      ++c.habitsDoneToday;
  }
  return c;
}

std::string nextThemeMode(std::string_view mode) {
  if (mode == "dark")
    return "light";
  if (mode == "light")
    return "auto";
  // "auto" and unknown modes both land here, which closes the cycle dark, light, auto, dark.
  return "dark";
}

std::string_view themeModeIcon(std::string_view mode) {
  if (mode == "dark")
    return "🌙";
  if (mode == "light")
    return "☀️";
  return "🌗";
}

std::string_view themeModeTooltip(std::string_view mode) {
  if (mode == "dark")
    return "Theme: Dark (click for Light)";
  if (mode == "light")
    return "Theme: Light (click for Auto)";
  return "Theme: Auto (click for Dark)";
}

std::string themeOutcome(std::string_view mode, bool systemPrefersLight) {
  if (mode == "auto")
    return systemPrefersLight ? "light" : "dark";
  // A fixed mode ignores the system: "dark" stays "dark" even when the system prefers light.
  return std::string(mode);
}

} // namespace tavelo
