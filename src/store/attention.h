#pragma once

#include "app_state.h"
#include "core/dates.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

// One line of the attention strip: something that needs the user today, and the page where it is
// dealt with.
struct AttentionItem {
  std::string id; // unique within the strip
  std::string emoji;
  std::string label;
  std::string urgency; // "critical", "warning" or "info"
  std::string target;  // page id
  friend bool operator==(const AttentionItem&, const AttentionItem&) = default;
};

// 0 for "critical", 1 for "warning", 2 for "info" (and anything else).
int urgencyRank(std::string_view urgency);

// What needs attention at `now`, most urgent first; items of one urgency keep the order they are
// gathered in: overdue doses, reminders due today, habits not ticked today, loan instalments
// within three days, then vehicle dates and vehicle documents expiring within 30 days. Today is
// the UTC date key; instalment days and expiry days are counted on the local calendar.
std::vector<AttentionItem> attentionItems(const AppState& state, dates::Millis now);

} // namespace tavelo
