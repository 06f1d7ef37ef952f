#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <string>
#include <tuple>

namespace tavelo {

// A service paid for every week, month or year. `lastUsedDate` and `priceHistory` are optional
// members that stay in `extra` (absent, not null, when never set): see subscriptions.h.
struct Subscription {
  std::string id;
  std::string name;
  double amount = 0;
  std::string cycle = "monthly"; // "weekly", "monthly" or "yearly"
  std::string nextBillingDate;   // date key, or "" when cleared
  std::string category = "Streaming";
  std::string color = "#06B6D4";
  std::string icon = "🎬";
  bool active = true;
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<Subscription> {
  static constexpr auto list = std::tuple{field("id", &Subscription::id),
                                          field("name", &Subscription::name),
                                          field("amount", &Subscription::amount),
                                          field("cycle", &Subscription::cycle),
                                          field("nextBillingDate", &Subscription::nextBillingDate),
                                          field("category", &Subscription::category),
                                          field("color", &Subscription::color),
                                          field("icon", &Subscription::icon),
                                          field("active", &Subscription::active),
                                          field("notes", &Subscription::notes),
                                          field("createdAt", &Subscription::createdAt)};
};
} // namespace codec

} // namespace tavelo
