#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavelo {

struct AppState;

struct ModuleInfo {
  std::string_view id;
  std::string_view icon;
  std::string_view label;
  std::string_view homePage;
};

struct PageInfo {
  std::string_view id;
  std::string_view icon;
  std::string_view label;
  std::string_view module;
};

// The three modules in sidebar order, and each one's pages in sidebar order.
std::span<const ModuleInfo> modules();
const ModuleInfo* findModule(std::string_view id);
std::span<const PageInfo> pagesOf(std::string_view module);
// A page of a module list, or "settings"; nullptr for other ids.
const PageInfo* findPage(std::string_view id);

// The view a page id shows: its own, or the view of the page it stands for ("lend-borrow" shows
// the "owed" view).
std::string_view viewIdFor(std::string_view pageId);

// What the sidebar shows about the state.
struct SidebarCounts {
  int openReminders = 0;     // reminders not completed, whatever their date
  int pendingDosesToday = 0; // dose logs of today's date key still pending
  int habitsDoneToday = 0;
  int habitsTotal = 0;
};
SidebarCounts sidebarCounts(const AppState& state, std::string_view todayKey);

// The theme button: the next mode, its icon and its tooltip.
std::string nextThemeMode(std::string_view mode);
std::string_view themeModeIcon(std::string_view mode);
std::string_view themeModeTooltip(std::string_view mode);

// The theme in effect for a mode: "auto" follows the system preference.
std::string themeOutcome(std::string_view mode, bool systemPrefersLight);

} // namespace tavelo
