#include "application_views.h"

#include "health/MedicationsPage.h"
#include "health/medications.h"
#include "money/TransactionsPage.h"
#include "routine/HabitsPage.h"
#include "routine/RemindersPage.h"
#include "routine/TimerPage.h"
#include "settings/SettingsPage.h"
#include "shell/lock_screen.h"
#include "shell/page_registry.h"

namespace tavelo {

void registerApplicationViews() {
  // Feature views, one line each.
  registerPageView("medications", [](PageContext& c) { return new MedicationsPage(c); });
  registerPageView("reminders", [](PageContext& c) { return new RemindersPage(c); });
  registerPageView("habits", [](PageContext& c) { return new HabitsPage(c); });
  registerPageView("timer", [](PageContext& c) { return new TimerPage(c); });
  registerPageView("money", [](PageContext& c) { return new TransactionsPage(c); });
  registerPageView("settings", [](PageContext& c) { return new SettingsPage(c); });
  // Start-of-day tasks, by order: today's dose logs before this month's recurring expenses.
  registerStartOfDayTask(10, ensureTodayLogs);
  setLockViewFactory(LockScreen::factory());
}

} // namespace tavelo
