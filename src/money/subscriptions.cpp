/*
 * Adds, edits and deletes subscriptions in the store, works out their monthly cost, order and due
 * text, and moves them in and out of the dialog's text form. Each write goes through updateState
 * and replaces the state's collection with an edited one; the figures only read. A form starts in
 * newSubscriptionForm or formOf, may pass through applyQuickPick or chooseCategory, and ends in
 * saveSubscriptionForm, which calls addSubscription or updateSubscription. The last use date and
 * the price history are JSON members of `extra`, reached through findExtra and setExtra.
 */
#include "subscriptions.h"

#include "core/clock.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "transactions.h"

#include <algorithm>

namespace tavelo {

// Values follow QuickPick's member order. The size is repeated in the header's extern declaration,
// so adding or removing a row means changing both. Categories should be names from
// kSubscriptionCategories, and cycles ones that monthlySubscriptionCost counts.
const std::array<QuickPick, 23> kQuickPicks{{
    {"Netflix", "🎬", "#E50914", "Streaming", "monthly", 649},
    {"Amazon Prime", "📦", "#00A8E1", "Streaming", "yearly", 1499},
    {"Disney+ Hotstar", "⭐", "#0E68C9", "Streaming", "yearly", 1499},
    {"JioCinema", "🎥", "#A100FF", "Streaming", "yearly", 999},
    {"SonyLIV", "📺", "#1A1A2E", "Streaming", "yearly", 999},
    {"Zee5", "🎞️", "#7E1FFF", "Streaming", "yearly", 599},
    {"YouTube Premium", "▶️", "#FF0000", "Streaming", "monthly", 129},
    {"Apple TV+", "🍎", "#000000", "Streaming", "monthly", 99},
    {"Spotify", "🎵", "#1DB954", "Music", "monthly", 119},
    {"Apple Music", "🎶", "#FA243C", "Music", "monthly", 99},
    {"YouTube Music", "🎼", "#FF0033", "Music", "monthly", 99},
    {"Jio Fiber", "📶", "#0C3CA6", "Internet", "monthly", 999},
    {"Airtel Xstream", "🌐", "#ED1C24", "Internet", "monthly", 999},
    {"ACT Fibernet", "🛜", "#F7941D", "Internet", "monthly", 949},
    {"BSNL Broadband", "📡", "#0070BB", "Internet", "monthly", 599},
    {"Mobile Postpaid", "📱", "#10B981", "Utilities", "monthly", 399},
    {"Electricity", "⚡", "#F59E0B", "Utilities", "monthly", 1500},
    {"Gas", "🔥", "#EF4444", "Utilities", "monthly", 800},
    {"iCloud+", "☁️", "#0EA5E9", "Cloud", "monthly", 75},
    {"Google One", "💾", "#4285F4", "Cloud", "monthly", 130},
    {"Microsoft 365", "🖥️", "#0078D4", "Software", "yearly", 4199},
    {"Cult.fit", "🏋️", "#FF3D71", "Fitness", "yearly", 5999},
    {"Gym Membership", "💪", "#22C55E", "Fitness", "monthly", 1500},
}};

std::string_view subscriptionCategoryIcon(std::string_view category) {
  for (const CategoryInfo& c : kSubscriptionCategories)
    if (c.name == category)
      return c.icon;
  return "🔄";
}

// Any id or creation time the caller set is overwritten. The returned copy carries the new ones,
// so it equals the stored record.
Subscription addSubscription(AppStore& store, Subscription fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.subscriptions = s.subscriptions.prepended(fields); });
  return fields;
}

void updateSubscription(AppStore& store, const std::string& id,
                        const std::function<void(Subscription&)>& edit) {
  updateState(store, [&](AppState& s) { s.subscriptions = s.subscriptions.updatedById(id, edit); });
}

void deleteSubscription(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.subscriptions = s.subscriptions.removedById(id); });
}

namespace {

// Replaces the value in place when the key exists, so a key set twice keeps its position and never
// appears twice.
void setExtra(Subscription& s, const std::string& key, json::Value value) {
  for (json::Member& m : s.extra)
    if (m.first == key) {
      m.second = std::move(value);
      return;
    }
  s.extra.emplace_back(key, std::move(value));
}

// An amount as the form shows it: "649", "99.5".
std::string amountText(double amount) {
  return json::numberText(amount);
}

// The pointer leads into `s.extra`; a later setExtra may append and move the members, so copy what
// is needed before calling it.
const json::Value* findExtra(const Subscription& s, std::string_view key) {
  for (const json::Member& m : s.extra)
    if (m.first == key)
      return &m.second;
  return nullptr;
}

} // namespace

void markSubscriptionUsed(AppStore& store, const std::string& id) {
  const std::string today = dates::localDateKey(store.clock().now());
  updateSubscription(store, id, [&](Subscription& s) { setExtra(s, "lastUsedDate", today); });
}

// A member that is missing, not a string or empty reads as never used.
std::optional<std::string> lastUsedDate(const Subscription& s) {
  const json::Value* v = findExtra(s, "lastUsedDate");
  if (!v || !v->isString() || v->asString().empty())
    return std::nullopt;
  return v->asString();
}

// Entries without a string date and a numeric amount are skipped one by one, so a malformed entry
// does not hide the others. The stored order is kept.
std::vector<PricePoint> priceHistory(const Subscription& s) {
  std::vector<PricePoint> out;
  const json::Value* v = findExtra(s, "priceHistory");
  if (!v || !v->isArray())
    return out;
  for (const json::Value& entry : v->asArray()) {
    if (!entry.isObject())
      continue;
    const json::Value* date = entry.find("date");
    const json::Value* amount = entry.find("amount");
    if (date && date->isString() && amount && amount->isNumber())
      out.push_back({date->asString(), amount->asNumber()});
  }
  return out;
}

// Paused subscriptions add nothing. For example, 600 monthly, 1200 yearly and 100 weekly give 600
// + 100 + 433 = 1133.
double monthlySubscriptionCost(const Collection<Subscription>& subscriptions) {
  double total = 0;
  for (const Subscription& s : subscriptions) {
    if (!s.active)
      continue;
    if (s.cycle == "monthly")
      total += s.amount;
    else if (s.cycle == "yearly")
      total += s.amount / 12;
    else if (s.cycle == "weekly")
      total += s.amount * 4.33;
  }
  return total;
}

// The pointers refer to records inside the collection, so they must not outlive it.
std::vector<const Subscription*> subscriptionsShown(const Collection<Subscription>& subscriptions,
                                                    std::string_view filter) {
  std::vector<const Subscription*> out;
  // With "active" the comparison keeps records whose flag is true. With "paused", or any other
  // word but "all", its left side is false and it keeps those whose flag is false.
  for (const Subscription& s : subscriptions)
    if (filter == "all" || (filter == "active") == s.active)
      out.push_back(&s);
  // A cleared date sorts last: it has no bill to wait for.
  std::stable_sort(out.begin(), out.end(), [](const Subscription* a, const Subscription* b) {
    // Two empty dates compare as equal, which keeps the ordering strict, as the sort requires, and
    // leaves them in collection order.
    if (a->nextBillingDate.empty() || b->nextBillingDate.empty())
      return !a->nextBillingDate.empty() && b->nextBillingDate.empty();
    // Date keys run year, month, day with fixed widths, so comparing them as text orders them by
    // time.
    return a->nextBillingDate < b->nextBillingDate;
  });
  return out;
}

std::optional<std::int64_t> daysToBilling(const Subscription& s, dates::Millis now) {
  return dates::daysBetween(dates::localDateKey(now), s.nextBillingDate);
}

// Without a day count the default DueInfo goes back: no text and both flags false. `overdue` and
// `soon` are set in separate branches, so they are never true together. A count of -3 gives "3
// days overdue"; 7 is still soon, 8 is not.
DueInfo dueInfo(const Subscription& s, dates::Millis now) {
  DueInfo info;
  const std::optional<std::int64_t> days = daysToBilling(s, now);
  if (!days)
    return info;
  if (*days < 0) {
    info.text = std::to_string(-*days) + " days overdue";
    info.overdue = true;
  } else {
    info.text = *days == 0 ? "Due today" : "Due in " + std::to_string(*days) + " days";
    info.soon = *days <= 7;
  }
  return info;
}

std::string_view cycleShort(std::string_view cycle) {
  if (cycle == "monthly")
    return "mo";
  if (cycle == "yearly")
    return "yr";
  return "wk";
}

SubscriptionForm newSubscriptionForm(std::string todayKey) {
  SubscriptionForm form;
  form.nextBillingDate = std::move(todayKey);
  return form;
}

// The values are positional and must follow SubscriptionForm's member order; most are strings, so
// a swap would still compile. The active flag has no place in the form.
SubscriptionForm formOf(const Subscription& s) {
  return SubscriptionForm{
      s.name, amountText(s.amount), s.cycle, s.nextBillingDate, s.category, s.color, s.icon,
      s.notes};
}

// The icon comes from the pick, not from its category, so a pick can have one of its own. The
// billing date and the notes already in the form stay.
void applyQuickPick(SubscriptionForm& form, const QuickPick& pick) {
  form.name = pick.name;
  form.icon = pick.icon;
  form.color = pick.color;
  form.category = pick.category;
  form.cycle = pick.cycle;
  form.amount = amountText(pick.amount);
}

void chooseCategory(SubscriptionForm& form, std::string_view category) {
  form.category = category;
  form.icon = subscriptionCategoryIcon(category);
}

bool canSave(const SubscriptionForm& form) {
  return !text::trimmed(form.name).empty() && !text::trimmed(form.amount).empty();
}

bool saveSubscriptionForm(AppStore& store, const std::string& editId, const SubscriptionForm& form,
                          const std::string& todayKey) {
  if (!canSave(form))
    return false;
  const std::optional<double> amount = plainDecimal(form.amount);
  if (!amount)
    return false;
  // Shared by adding and editing. It leaves id, createdAt and `extra` alone, so an edit keeps the
  // record's identity and optional members. Setting `active` means that saving a paused
  // subscription resumes it.
  auto fill = [&](Subscription& s) {
    s.name = text::trimmed(form.name);
    s.amount = *amount;
    s.cycle = form.cycle;
    s.nextBillingDate = form.nextBillingDate;
    s.category = form.category;
    s.color = form.color;
    s.icon = form.icon;
    s.active = true;
    s.notes = form.notes;
  };
  if (editId.empty()) {
    Subscription s;
    fill(s);
    addSubscription(store, std::move(s));
    return true;
  }
  updateSubscription(store, editId, [&](Subscription& s) {
    // This must run before fill, which overwrites the old amount. Going from 649 to 699 appends an
    // entry with `todayKey` and 649; an edit that leaves the amount alone adds none.
    if (s.amount != *amount) {
      // The price that held until today, oldest first.
      json::Array history;
      // The raw array is copied instead of going through priceHistory, so entries that
      // priceHistory would skip survive the edit.
      if (const json::Value* v = findExtra(s, "priceHistory"); v && v->isArray())
        history = v->asArray();
      history.push_back(json::Object{{"date", todayKey}, {"amount", s.amount}});
      setExtra(s, "priceHistory", std::move(history));
    }
    fill(s);
  });
  return true;
}

} // namespace tavelo
