#pragma once

#include "finance_records.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
template <class T> class Collection;

// A register of holdings: the gain is the current value the user last gave minus what went in.

inline constexpr std::array<std::string_view, 7> kInvestmentTypes{
    "mutual_fund", "stocks", "fd", "gold", "real_estate", "crypto", "other"};
// "mutual_fund" → "mutual fund".
std::string investmentTypeLabel(std::string_view type);

Investment addInvestment(AppStore& store, Investment fields);
void updateInvestment(AppStore& store, const std::string& id,
                      const std::function<void(Investment&)>& edit);
// Removes the investment and its value logs in one change.
void deleteInvestment(AppStore& store, const std::string& id);
// Today's (UTC date key) value of an investment: replaces the day's log or puts a new one first,
// and sets the investment's current value, in one change.
void logInvestmentValue(AppStore& store, const std::string& investmentId, double value,
                        const std::string& note = {});

// Over every investment, whatever its status.
struct InvestmentTotals {
  double invested = 0;
  double current = 0;
  double gain() const { return current - invested; }
};
InvestmentTotals investmentTotals(const Collection<Investment>& investments);

// "+₹1,250 (12.5%)" or "₹1,250 (-12.5%)": the sign before the currency only for a gain of 0 or
// more, the percent with one decimal (rounded half away from zero), "0" with nothing invested.
std::string gainText(const InvestmentTotals& totals, std::string_view currency);
// One investment's "+₹500" or "₹300" (a loss shows no sign; its colour says it).
std::string signedAmount(double gain, std::string_view currency);

struct AllocationRow {
  std::string type;
  double value = 0;
  int percent = 0; // of the total current value, nearest whole; 0 when that total is 0 or less
};
// Current value per type, largest first (ties keep first appearance).
std::vector<AllocationRow> allocation(const Collection<Investment>& investments);

// An investment's latest value logs, newest day first, at most `most`.
std::vector<const InvestmentValueLog*> recentValues(const Collection<InvestmentValueLog>& logs,
                                                    std::string_view investmentId,
                                                    std::size_t most);

// The fields the page has no control for (units, prices, rate, maturity date) are kept as
// stored on edit, 0 / "" for a new one.
struct InvestmentForm {
  std::string name;
  std::string type = "mutual_fund";
  std::string investedAmount, currentValue, platform, startDate;
  bool isSip = false;
  std::string sipAmount = "0";
  std::string sipDay = "1";
  std::string status = "active";
  std::string notes;
  double units = 0, buyPrice = 0, currentPrice = 0, interestRate = 0; // no field: kept as read
  std::string maturityDate;
};
InvestmentForm formOf(const Investment& investment);
bool saveInvestmentForm(AppStore& store, const std::string& editId, const InvestmentForm& form);

struct ValueForm {
  std::string value;
  std::string note;
};
// Logs today's value; false while the value is empty.
bool saveValueForm(AppStore& store, const std::string& investmentId, const ValueForm& form);

} // namespace tavelo
