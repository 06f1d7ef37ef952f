/*
 * Keeps the register of investments and their dated value logs, and turns both into figures and
 * form data. Every change goes through updateState, which swaps in a new collection rather than
 * editing the old one. A save from the page runs from saveInvestmentForm to addInvestment or
 * updateInvestment, or from saveValueForm to logInvestmentValue, which keeps the log and the
 * investment's current value in step. The totals, allocation and recent values only read the
 * collections they are given and store nothing.
 */
#include "investments.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/text.h"
#include "finance.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavelo {

std::string investmentTypeLabel(std::string_view type) {
  std::string out(type);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

// Any id or createdAt the caller filled in is overwritten. The returned record carries the stamped
// values, so a caller that needs the new id must take it from here, not from its own copy.
Investment addInvestment(AppStore& store, Investment fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.investments = s.investments.prepended(fields); });
  return fields;
}

void updateInvestment(AppStore& store, const std::string& id,
                      const std::function<void(Investment&)>& edit) {
  updateState(store, [&](AppState& s) { s.investments = s.investments.updatedById(id, edit); });
}

void deleteInvestment(AppStore& store, const std::string& id) {
  // Both collections change inside one update, so no state in between holds logs whose investment
  // is already gone.
  updateState(store, [&](AppState& s) {
    s.investments = s.investments.removedById(id);
    s.investmentValueLogs = s.investmentValueLogs.removedIf(
        [&](const InvestmentValueLog& l) { return l.investmentId == id; });
  });
}

void logInvestmentValue(AppStore& store, const std::string& investmentId, double value,
                        const std::string& note) {
  // The day is read once, so the search for an existing log and the date on a new one cannot
  // disagree around midnight.
  const std::string today = dates::utcDateKey(store.clock().now());
  // Prepared before the update runs. When a log for today already exists this record is dropped,
  // and its new id goes unused.
  InvestmentValueLog fresh;
  fresh.id = store.newId();
  fresh.investmentId = investmentId;
  fresh.value = value;
  fresh.note = note;
  fresh.loggedDate = today;
  fresh.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) {
    bool replaced = false;
    s.investmentValueLogs = s.investmentValueLogs.mapped(
        [&](const InvestmentValueLog& l) -> std::optional<InvestmentValueLog> {
          // The flag limits the change to the first matching log; a second one for the same day
          // would stay as it is.
          if (replaced || l.investmentId != investmentId || l.loggedDate != today)
            return std::nullopt;
          replaced = true;
          // The copy keeps the id, createdAt and date of the day's first log. The note is replaced
          // too, so logging again without a note clears the earlier one.
          InvestmentValueLog copy = l;
          copy.value = value;
          copy.note = note;
          return copy;
        });
    if (!replaced)
      s.investmentValueLogs = s.investmentValueLogs.prepended(fresh);
    s.investments =
        s.investments.updatedById(investmentId, [&](Investment& i) { i.currentValue = value; });
  });
}

InvestmentTotals investmentTotals(const Collection<Investment>& investments) {
  InvestmentTotals t;
  for (const Investment& i : investments) {
    t.invested += i.investedAmount;
    t.current += i.currentValue;
  }
  return t;
}

std::string signedAmount(double gain, std::string_view currency) {
  // The absolute value is formatted, so the formatter gets no minus sign: -300 comes out as the
  // plain amount, while 0 gets a "+".
  return (gain >= 0 ? "+" : "") + money::amount(currency, std::fabs(gain));
}

std::string gainText(const InvestmentTotals& totals, std::string_view currency) {
  const double gain = totals.gain();
  // The percent keeps the sign of the gain, unlike the amount: 1000 invested and 875 now gives
  // -125 / 1000 * 100, so -12.5. The test for 0 prevents a division by zero.
  const std::string percent =
      totals.invested != 0 ? money::fixed(gain / totals.invested * 100, 1) : std::string("0");
  return signedAmount(gain, currency) + " (" + percent + "%)";
}

std::vector<AllocationRow> allocation(const Collection<Investment>& investments) {
  std::vector<AllocationRow> rows;
  double total = 0;
  for (const Investment& i : investments) {
    total += i.currentValue;
    // Types are matched as exact text, so one outside kInvestmentTypes still gets a row of its
    // own.
    auto at = std::find_if(rows.begin(), rows.end(),
                           [&](const AllocationRow& r) { return r.type == i.type; });
    if (at == rows.end())
      rows.push_back({i.type, i.currentValue, 0});
    else
      at->value += i.currentValue;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const AllocationRow& a, const AllocationRow& b) {
    return a.value > b.value;
  });
  // This needs the full total, so it waits for the first pass to end. Each row is rounded alone
  // and the percents may not add up to 100: three equal types give 33 each.
  for (AllocationRow& r : rows)
    r.percent = total > 0 ? static_cast<int>(std::floor(r.value / total * 100 + 0.5)) : 0;
  return rows;
}

// The pointers refer to records inside `logs` and must not be used after that collection is gone.
std::vector<const InvestmentValueLog*> recentValues(const Collection<InvestmentValueLog>& logs,
                                                    std::string_view investmentId,
                                                    std::size_t most) {
  std::vector<const InvestmentValueLog*> out;
  for (const InvestmentValueLog& l : logs)
    if (l.investmentId == investmentId)
      out.push_back(&l);
  // Date keys run from year to day with fixed widths, so comparing them as text compares the
  // dates. Cutting to `most` must follow the sort, or newer logs could be lost.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto* a, const auto* b) { return a->loggedDate > b->loggedDate; });
  if (out.size() > most)
    out.resize(most);
  return out;
}

// The counterpart of `fill` in saveInvestmentForm. A field added to one must be added to the
// other, or editing an investment would put the form's default over the stored value.
InvestmentForm formOf(const Investment& i) {
  InvestmentForm f;
  f.name = i.name;
  f.type = i.type;
  f.investedAmount = formNumber(i.investedAmount);
  f.currentValue = formNumber(i.currentValue);
  f.platform = i.platform;
  f.startDate = i.startDate;
  f.isSip = i.isSip;
  f.sipAmount = formNumber(i.sipAmount);
  f.sipDay = formNumber(i.sipDay);
  f.status = i.status;
  f.notes = i.notes;
  f.units = i.units;
  f.buyPrice = i.buyPrice;
  f.currentPrice = i.currentPrice;
  f.interestRate = i.interestRate;
  f.maturityDate = i.maturityDate;
  return f;
}

bool saveInvestmentForm(AppStore& store, const std::string& editId, const InvestmentForm& form) {
  if (form.name.empty())
    return false;
  // The same function fills a new record or edits a stored one. It leaves id and createdAt alone,
  // since those belong to addInvestment.
  auto fill = [&](Investment& i) {
    i.name = form.name;
    i.type = form.type;
    i.investedAmount = text::numberOrZero(form.investedAmount);
    i.currentValue = text::numberOrZero(form.currentValue);
    i.platform = form.platform;
    i.startDate = form.startDate;
    i.isSip = form.isSip;
    i.sipAmount = text::numberOrZero(form.sipAmount);
    i.sipDay = text::numberOrZero(form.sipDay);
    i.status = form.status;
    i.notes = form.notes;
    i.units = form.units;
    i.buyPrice = form.buyPrice;
    i.currentPrice = form.currentPrice;
    i.interestRate = form.interestRate;
    i.maturityDate = form.maturityDate;
  };
  addOrUpdate<Investment>(store, editId, fill, &addInvestment, &updateInvestment);
  return true;
}

bool saveValueForm(AppStore& store, const std::string& investmentId, const ValueForm& form) {
  if (form.value.empty())
    return false;
  logInvestmentValue(store, investmentId, text::numberOrZero(form.value), form.note);
  return true;
}

} // namespace tavelo
