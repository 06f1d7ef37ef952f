#pragma once

#include "core/dates.h"
#include "store/app_state.h"

#include <string_view>
#include <vector>

// The figures of the Money overview.
namespace tavelo {

struct MonthTotals {
  double income = 0;
  double expense = 0;
  int incomeCount = 0;
  int expenseCount = 0;
  double net() const { return income - expense; }
};
// The transactions whose date starts with `monthKey` ("2026-03"), by type.
MonthTotals monthTotals(const Collection<Transaction>& transactions, std::string_view monthKey);

// Every subscription, active or paused, with a billing date that is not after the UTC day of the
// instant seven days from `now`, in collection order; dates already past are included.
std::vector<const Subscription*> renewingThisWeek(const Collection<Subscription>& subscriptions,
                                                  dates::Millis now);

} // namespace tavelo
