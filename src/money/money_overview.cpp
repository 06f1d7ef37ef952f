/*
 * Sums a month's transactions by type and picks the subscriptions due soon, reading the
 * collections without changing them.
 */
#include "money_overview.h"

namespace tavelo {

MonthTotals monthTotals(const Collection<Transaction>& transactions, std::string_view monthKey) {
  MonthTotals t;
  for (const Transaction& tx : transactions) {
    // "2026-03" matches "2026-03-15" by its leading text, so dates need no parsing.
    if (!std::string_view(tx.date).starts_with(monthKey))
      continue;
    // A transaction of another type adds to neither sum nor count.
    if (tx.type == "income") {
      t.income += tx.amount;
      ++t.incomeCount;
    } else if (tx.type == "expense") {
      t.expense += tx.amount;
      ++t.expenseCount;
    }
  }
  return t;
}

// The result points into `subscriptions`, which must outlive it.
std::vector<const Subscription*> renewingThisWeek(const Collection<Subscription>& subscriptions,
                                                  dates::Millis now) {
  const std::string limit = dates::utcDateKey(now + 7 * dates::kDayMs);
  std::vector<const Subscription*> out;
  for (const Subscription& s : subscriptions)
    if (!s.nextBillingDate.empty() && s.nextBillingDate <= limit)
      out.push_back(&s);
  return out;
}

} // namespace tavelo
