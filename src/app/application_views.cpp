/*
 * Connects the feature pages, the start-of-day tasks, the notice buttons, the lock screen and two
 * overlays to the shell by filling its registry. No page is built at registration: the entries are
 * functions that make a page when given a PageContext, or act on the AppStore they are handed.
 * Features and shell thus meet through string ids, order numbers and prefixes. The program's main
 * calls this before it starts the application, and the search benchmark before it makes its
 * AppShell, so the entries are there when a shell asks for them.
 */
#include "application_views.h"

#include "health/BabyTrackerPage.h"
#include "health/BodyHubPage.h"
#include "health/BodyWeightPage.h"
#include "health/CalmPage.h"
#include "health/CareHubPage.h"
#include "health/DietPage.h"
#include "health/EmergencyPage.h"
#include "health/HealthOverviewPage.h"
#include "health/MedicationsPage.h"
#include "health/MoveHubPage.h"
#include "health/SleepPage.h"
#include "health/WorkoutsPage.h"
#include "health/medications.h"
#include "money/FinancePage.h"
#include "money/ForecastPage.h"
#include "money/MoneyOverviewPage.h"
#include "money/NetWorthPage.h"
#include "money/OutflowsPage.h"
#include "money/OwedPage.h"
#include "money/ReportsPage.h"
#include "money/SubscriptionsPage.h"
#include "money/TransactionsPage.h"
#include "money/VehiclesPage.h"
#include "money/WealthPage.h"
#include "money/recurring_expenses.h"
#include "overlays/QuickAddDialog.h"
#include "overlays/SearchPalette.h"
#include "routine/AlertsPage.h"
#include "routine/CalendarPage.h"
#include "routine/EventsPage.h"
#include "routine/GoalsPage.h"
#include "routine/HabitsPage.h"
#include "routine/JournalPage.h"
#include "routine/MyDayPage.h"
#include "routine/NotesPage.h"
#include "routine/ReflectPage.h"
#include "routine/RemindersPage.h"
#include "routine/RepeatsPage.h"
#include "routine/RoutineHomePage.h"
#include "routine/TimerPage.h"
#include "routine/TravelPage.h"
#include "routine/reminders.h"
#include "settings/SettingsPage.h"
#include "shell/lock_screen.h"
#include "shell/page_registry.h"

namespace tavelo {

void registerApplicationViews() {
  // Feature views, one line each.
  registerPageView("medications", [](PageContext& c) { return new MedicationsPage(c); });
  // The page is created when its function runs, not here, and this code keeps no pointer to it.
  // The id is plain text the compiler can't check, so a renamed id has to be changed wherever it
  // is used.
  registerPageView("sleep", [](PageContext& c) { return new SleepPage(c); });
  registerPageView("weight", [](PageContext& c) { return new BodyWeightPage(c); });
  registerPageView("baby", [](PageContext& c) { return new BabyTrackerPage(c); });
  registerPageView("calm", [](PageContext& c) { return new CalmPage(c); });
  registerPageView("emergency", [](PageContext& c) { return new EmergencyPage(c); });
  registerPageView("diet", [](PageContext& c) { return new DietPage(c); });
  registerPageView("workouts", [](PageContext& c) { return new WorkoutsPage(c); });
  registerPageView("move", [](PageContext& c) { return new MoveHub(c); });
  registerPageView("reminders", [](PageContext& c) { return new RemindersPage(c); });
  registerPageView("goals", [](PageContext& c) { return new GoalsPage(c); });
  registerPageView("journal", [](PageContext& c) { return new JournalPage(c); });
  registerPageView("reflect", [](PageContext& c) { return new ReflectPage(c); });
  registerPageView("notes", [](PageContext& c) { return new NotesPage(c); });
  registerPageView("habits", [](PageContext& c) { return new HabitsPage(c); });
  registerPageView("timer", [](PageContext& c) { return new TimerPage(c); });
  // The id "money" gives the transactions page; the module's home is registered further down as
  // "money-home".
  registerPageView("money", [](PageContext& c) { return new TransactionsPage(c); });
  registerPageView("subscriptions", [](PageContext& c) { return new SubscriptionsPage(c); });
  registerPageView("finance", [](PageContext& c) { return new FinancePage(c); });
  registerPageView("vehicle", [](PageContext& c) { return new VehiclesPage(c); });
  registerPageView("reports", [](PageContext& c) { return new ReportsPage(c); });
  registerPageView("travel", [](PageContext& c) { return new TravelPage(c); });
  registerPageView("events", [](PageContext& c) { return new EventsPage(c); });
  registerPageView("calendar", [](PageContext& c) { return new CalendarPage(c); });
  registerPageView("my-day", [](PageContext& c) { return new MyDayPage(c); });
  registerPageView("repeats", [](PageContext& c) { return new RepeatsPage(c); });
  registerPageView("wealth", [](PageContext& c) { return new WealthPage(c); });
  registerPageView("owed", [](PageContext& c) { return new OwedPage(c); });
  registerPageView("net-worth", [](PageContext& c) { return new NetWorthPage(c); });
  registerPageView("forecast", [](PageContext& c) { return new ForecastPage(c); });
  registerPageView("outflows", [](PageContext& c) { return new OutflowsPage(c); });
  registerPageView("alerts", [](PageContext& c) { return new AlertsPage(c); });
  registerPageView("vault", [](PageContext& c) { return new VaultPage(c); });
  registerPageView("settings", [](PageContext& c) { return new SettingsPage(c); });
  // Module homes; "cross-insights" shows the Body hub.
  registerPageView("health-home", [](PageContext& c) { return new HealthOverviewPage(c); });
  registerPageView("body", [](PageContext& c) { return new BodyHubPage(c); });
  registerPageView("care", [](PageContext& c) { return new CareHubPage(c); });
  registerPageView("money-home", [](PageContext& c) { return new MoneyOverviewPage(c); });
  registerPageView("routine-home", [](PageContext& c) { return new RoutineHomePage(c); });
  // Start-of-day tasks, by order: today's dose logs before this month's recurring expenses.
  registerStartOfDayTask(10, ensureTodayLogs);
  // The lambda gives the task its shape: it takes just the store and returns nothing. The gap
  // between 10 and 20 leaves room for a task that must run between the two.
  registerStartOfDayTask(20, [](AppStore& store) { processRecurringExpenses(store); });
  // Buttons on notices, applied only while the record is still there and still open.
  registerNotificationAction({"med-", "✓ Taken", [](AppStore& store, const std::string& logId) {
                                // Looked up at the press, since the log may have been deleted
                                // after the notice went out; findById then gives null. The id is
                                // compared whole, so it must be the log's own id.
                                const MedicationLog* log =
                                    store.state().medicationLogs.findById(logId);
                                // A dose that is no longer pending is left as it is, so an old
                                // notice can't overwrite a later choice.
                                if (log && log->status == "pending")
                                  markDoseTaken(store, logId);
                              }});
  registerNotificationAction({"rem-", "✓ Done", [](AppStore& store, const std::string& id) {
                                const Reminder* reminder = store.state().reminders.findById(id);
                                // Keeps a second press from undoing the first, since a toggle
                                // would turn a finished reminder back to open.
                                if (reminder && !reminder->isCompleted)
                                  toggleReminder(store, id);
                              }});
  // factory() is called now and its result registered, while the overlays below hand over make
  // itself.
  setLockViewFactory(LockScreen::factory());
  // The search benchmark casts the view opened for this overlay to SearchPalette and gives up with
  // an error if that yields null, so registering another class here would stop it.
  setOverlayFactory(Overlay::Search, SearchPalette::make);
  setOverlayFactory(Overlay::QuickAdd, QuickAddDialog::make);
}

} // namespace tavelo
