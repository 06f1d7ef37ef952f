#pragma once

#include "core/dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

struct AppState;

// Dates that need attention, gathered from every module, and the register of everything that
// expires. Read-only: each item leads to the page that owns its record.

// Whole days from now to the UTC midnight that starts the date, rounded down: −1 for today's date
// key, 0 for tomorrow's. nullopt when the key is no date.
std::optional<std::int64_t> alertDaysUntil(std::string_view dateKey, dates::Millis now);

// --- Alerts -------------------------------------------------------------------------------------

struct AlertItem {
  std::string id;
  std::string date; // date key
  std::string title;
  std::string sub;
  std::string emoji;
  std::string target; // page id
  int urgency = 1;    // 1 to 3; 3 is marked "!"
};
// Reminders, today's pending doses, subscription bills, vehicle dates, insurance renewals,
// maturing deposits and recurring expenses, each in its window; by date key, equal dates in that
// order of sources.
std::vector<AlertItem> alertItems(const AppState& state, dates::Millis now);

enum class HeadingTone { Today, Overdue, Plain };
struct AlertHeading {
  std::string text;
  HeadingTone tone = HeadingTone::Plain;
};
// "TODAY", "OVERDUE · 2026-03-08", "TOMORROW", "IN 3 DAYS · 2026-03-13", else the date itself.
AlertHeading alertHeading(std::string_view dateKey, std::string_view todayKey);

struct AlertGroup {
  std::string date;
  std::vector<const AlertItem*> items;
};
// Consecutive items of one date, in the order given.
std::vector<AlertGroup> groupByDate(const std::vector<AlertItem>& items);

// --- Vault --------------------------------------------------------------------------------------

struct VaultItem {
  std::string id;
  std::string title;
  std::string sub;
  std::string expiry; // date key, or "" (counted, but in no section)
  std::string emoji;
  std::string kind; // "Insurance", "Vehicle" or "Document"
  std::string target;
};
// Active insurance policies, vehicle dates and vehicle documents with an expiry, by expiry key.
std::vector<VaultItem> vaultItems(const AppState& state);

struct VaultSections {
  std::vector<const VaultItem*> expired; // days until below 0
  std::vector<const VaultItem*> soon;    // 0 to 30
  std::vector<const VaultItem*> later;   // above 30
};
VaultSections vaultSections(const std::vector<VaultItem>& items, dates::Millis now);
// "expired 1d ago", "in 0d".
std::string expiryText(std::int64_t daysUntil);

} // namespace tavelo
