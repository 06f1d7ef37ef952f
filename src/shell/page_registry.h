#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

namespace tavelo {

class AppShell;
class AppStore;
class Platform;
namespace ui {
class Dialog;
}

// What a page's view is given: the store it reads and changes, the system facilities and the
// shell (for overlays and dialogs).
struct PageContext {
  AppStore& store;
  Platform& platform;
  AppShell& shell;
};

using PageFactory = std::function<QWidget*(PageContext&)>;

// Views by view id ("owed", "medications", "settings", …). A page id with no view leaves the main
// area empty.
void registerPageView(const std::string& viewId, PageFactory factory);
const PageFactory* findPageView(std::string_view viewId);
void clearPageViews(); // tests

// Tasks run each time the shell passes from locked to unlocked, in ascending order.
void registerStartOfDayTask(int order, std::function<void(AppStore&)> task);
void runStartOfDayTasks(AppStore& store);
void clearStartOfDayTasks(); // tests

// A button on a notice: for notices whose key starts with `prefix`, the button `label`; pressing it
// calls `apply` with the rest of the key (the record's id). `apply` checks that the record is
// still there and still open, since the press may come long after the notice.
struct NotificationAction {
  std::string prefix;
  std::string label;
  std::function<void(AppStore&, const std::string& id)> apply;
};
void registerNotificationAction(NotificationAction action);
const NotificationAction* notificationActionFor(std::string_view key);
void clearNotificationActions(); // tests

// The view shown while the shell is locked; it calls `unlock` on the right PIN. Without one, a
// locked shell shows an empty window.
using LockViewFactory = std::function<QWidget*(PageContext&, std::function<void()> unlock)>;
void setLockViewFactory(LockViewFactory factory);
const LockViewFactory& lockViewFactory();

// The overlays the shell opens over the page while their flag is set and it is unlocked: the search
// palette and quick capture. A made overlay is opened by the shell; its closing clears the flag.
enum class Overlay { Search, QuickAdd };
using OverlayFactory = std::function<ui::Dialog*(PageContext&)>;
void setOverlayFactory(Overlay which, OverlayFactory factory);
const OverlayFactory& overlayFactory(Overlay which);

} // namespace tavelo
