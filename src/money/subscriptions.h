#pragma once

#include "core/dates.h"
#include "subscription_records.h"
#include "transactions.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;
template <class T> class Collection;

// In the order the dialog offers them.
inline constexpr std::array<CategoryInfo, 10> kSubscriptionCategories{{
    {"Streaming", "🎬"},
    {"Music", "🎵"},
    {"Software", "💻"},
    {"Gaming", "🎮"},
    {"Cloud", "☁️"},
    {"Fitness", "💪"},
    {"News", "📰"},
    {"Internet", "🔄"},
    {"Utilities", "🔄"},
    {"Other", "🔄"},
}};
// The icon a category gives a subscription ("🔄" for one without an icon of its own).
std::string_view subscriptionCategoryIcon(std::string_view category);

inline constexpr std::array<std::string_view, 8> kSubscriptionColors{
    "#06B6D4", "#8B5CF6", "#EF4444", "#F59E0B", "#10B981", "#EC4899", "#3B82F6", "#F97316"};

// A ready-made subscription the add dialog offers.
struct QuickPick {
  std::string_view name;
  std::string_view icon;
  std::string_view color;
  std::string_view category;
  std::string_view cycle;
  double amount;
};
extern const std::array<QuickPick, 23> kQuickPicks;

// --- Store actions ------------------------------------------------------------------------------

Subscription addSubscription(AppStore& store, Subscription fields);
// Edits a copy; members the edit does not touch (the use date, the price history, members of
// other versions) stay.
void updateSubscription(AppStore& store, const std::string& id,
                        const std::function<void(Subscription&)>& edit);
void deleteSubscription(AppStore& store, const std::string& id);
// Records that the service was used today (the local date).
void markSubscriptionUsed(AppStore& store, const std::string& id);

// The optional members the outflow audit reads, kept absent until first set.
struct PricePoint {
  std::string date; // date key from which the price no longer held
  double amount = 0;
};
std::optional<std::string> lastUsedDate(const Subscription& subscription);
std::vector<PricePoint> priceHistory(const Subscription& subscription);

// --- Figures ------------------------------------------------------------------------------------

// The active subscriptions' cost per month: monthly as is, yearly / 12, weekly × 4.33, any other
// cycle 0. A year is twelve of those.
double monthlySubscriptionCost(const Collection<Subscription>& subscriptions);

// "all", "active" or "paused", ordered by next billing date (equal dates keep collection order;
// no date goes last).
std::vector<const Subscription*> subscriptionsShown(const Collection<Subscription>& subscriptions,
                                                    std::string_view filter);

// Calendar days from today's local date to the billing date; nullopt without a date.
std::optional<std::int64_t> daysToBilling(const Subscription& subscription, dates::Millis now);

struct DueInfo {
  std::string text; // "3 days overdue", "Due today", "Due in 4 days", or "" without a date
  bool overdue = false;
  bool soon = false; // 0..7 days away
};
DueInfo dueInfo(const Subscription& subscription, dates::Millis now);

// "mo", "yr" or "wk".
std::string_view cycleShort(std::string_view cycle);

// --- Form ---------------------------------------------------------------------------------------

struct SubscriptionForm {
  std::string name;
  std::string amount; // as typed
  std::string cycle = "monthly";
  std::string nextBillingDate;
  std::string category = "Streaming";
  std::string color = "#06B6D4";
  std::string icon = "🎬";
  std::string notes;
};

SubscriptionForm newSubscriptionForm(std::string todayKey);
SubscriptionForm formOf(const Subscription& subscription);
void applyQuickPick(SubscriptionForm& form, const QuickPick& pick);
// Choosing a category also chooses its icon.
void chooseCategory(SubscriptionForm& form, std::string_view category);
// Save is offered once the trimmed name and the amount are not empty.
bool canSave(const SubscriptionForm& form);
// Adds (empty editId) or updates the subscription, always active. An update that changes the
// amount records the old one in the price history, dated `todayKey`. False, with nothing saved,
// when the form cannot be saved or the amount does not read above 0.
bool saveSubscriptionForm(AppStore& store, const std::string& editId, const SubscriptionForm& form,
                          const std::string& todayKey);

} // namespace tavelo
