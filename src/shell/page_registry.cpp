/*
 * Holds what other parts of the program register with the shell: page views, start-of-day tasks,
 * notice actions, the lock view and the overlays. Each kind lives in a function-local static
 * reached through a small accessor, so it is built on first use and registration works even during
 * static initialisation. Registration must come before the matching lookup, which otherwise finds
 * nothing or an empty factory.
 */
#include "page_registry.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tavelo {

namespace {

// std::less<> lets findPageView search by string_view without building a std::string.
std::map<std::string, PageFactory, std::less<>>& views() {
  static std::map<std::string, PageFactory, std::less<>> all;
  return all;
}

std::vector<std::pair<int, std::function<void(AppStore&)>>>& startTasks() {
  static std::vector<std::pair<int, std::function<void(AppStore&)>>> all;
  return all;
}

LockViewFactory& lockFactory() {
  static LockViewFactory factory;
  return factory;
}

} // namespace

// Registering a view id again replaces its earlier factory.
void registerPageView(const std::string& viewId, PageFactory factory) {
  views()[viewId] = std::move(factory);
}

const PageFactory* findPageView(std::string_view viewId) {
  auto it = views().find(viewId);
  return it == views().end() ? nullptr : &it->second;
}

void clearPageViews() {
  views().clear();
}

void registerStartOfDayTask(int order, std::function<void(AppStore&)> task) {
  auto& all = startTasks();
  all.emplace_back(order, std::move(task));
  // Stable, so tasks of equal order run as registered: orders 20, 10, 10 run as second, third,
  // first.
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void runStartOfDayTasks(AppStore& store) {
  const auto tasks = startTasks(); // a task may register others
  for (const auto& [order, task] : tasks)
    task(store);
}

void clearStartOfDayTasks() {
  startTasks().clear();
}

namespace {
std::vector<NotificationAction>& noticeActions() {
  static std::vector<NotificationAction> all;
  return all;
}
} // namespace

void registerNotificationAction(NotificationAction action) {
  noticeActions().push_back(std::move(action));
}

// The first registered match wins, so of two overlapping prefixes the longer must be registered
// first. The pointer leads into the vector and must not be kept across a later registration or
// clear.
const NotificationAction* notificationActionFor(std::string_view key) {
  for (const NotificationAction& action : noticeActions())
    if (key.starts_with(action.prefix))
      return &action;
  return nullptr;
}

void clearNotificationActions() {
  noticeActions().clear();
}

void setLockViewFactory(LockViewFactory factory) {
  lockFactory() = std::move(factory);
}

const LockViewFactory& lockViewFactory() {
  return lockFactory();
}

namespace {
OverlayFactory& overlayFactorySlot(Overlay which) {
  static OverlayFactory search;
  static OverlayFactory quickAdd;
  return which == Overlay::Search ? search : quickAdd;
}
} // namespace

void setOverlayFactory(Overlay which, OverlayFactory factory) {
  overlayFactorySlot(which) = std::move(factory);
}

const OverlayFactory& overlayFactory(Overlay which) {
  return overlayFactorySlot(which);
}

} // namespace tavelo
