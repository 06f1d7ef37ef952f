/*
 * Stores income sources and receipts, selects and totals receipts by month, and steps between
 * month keys. The two save functions check one required field, convert the typed text and hand the
 * record to the add action, which stamps id and createdAt before changing the state. A receipt's
 * month is cut from its date on saving, and logsOfMonth later matches on that stored text.
 */
#include "income.h"

#include "core/dates.h"
#include "core/money.h"
#include "core/text.h"
#include "finance.h"
#include "store/actions.h"
#include "store/app_store.h"

namespace tavelo {

IncomeSource addIncomeSource(AppStore& store, IncomeSource fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.incomeSources = s.incomeSources.prepended(fields); });
  return fields;
}

void deleteIncomeSource(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.incomeSources = s.incomeSources.removedById(id); });
}

IncomeLog addIncomeLog(AppStore& store, IncomeLog fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.incomeLogs = s.incomeLogs.prepended(fields); });
  return fields;
}

void deleteIncomeLog(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.incomeLogs = s.incomeLogs.removedById(id); });
}

std::vector<const IncomeLog*> logsOfMonth(const Collection<IncomeLog>& logs,
                                          std::string_view month) {
  // Points into the given collection, so the result must not outlive its elements.
  std::vector<const IncomeLog*> out;
  for (const IncomeLog& l : logs)
    if (l.month == month)
      out.push_back(&l);
  return out;
}

double totalOf(const std::vector<const IncomeLog*>& logs) {
  double total = 0;
  for (const IncomeLog* l : logs)
    total += l->amount;
  return total;
}

std::string sourceLine(const IncomeSource& s, std::string_view currency) {
  std::string line =
      money::amount(currency, s.amount) + " " + s.frequency + " · Day " + formNumber(s.paymentDay);
  if (!s.account.empty())
    line += " · " + s.account;
  return line;
}

// Returns a reference into the log; binding it to a temporary log's title would leave it dangling.
const std::string& logTitle(const IncomeLog& log) {
  return log.description.empty() ? log.type : log.description;
}

bool isMonthKey(std::string_view month) {
  // Adding "-01" lets the date parser judge the month, so "2025-13" fails; the length test comes
  // first to fix the shape.
  return month.size() == 7 && dates::parseDateKey(std::string(month) + "-01").has_value();
}

std::string shiftMonth(std::string_view month, int months) {
  if (!isMonthKey(month))
    return {};
  const dates::CivilDate d = *dates::parseDateKey(std::string(month) + "-01");
  // Counts months from year 0, so year borders need no special case: "2025-01" moved by -1 gives
  // 24299, which is year 2024, remainder 11, hence "2024-12".
  const int index = d.year * 12 + (d.month - 1) + months;
  const int year = index / 12;
  // Tests index, not year, because division truncates toward zero and -1 / 12 would pass as year
  // 0. Years above 9999 would no longer fit the seven-character key.
  if (index < 0 || year > 9999)
    return {};
  return dates::formatDateKey({year, index % 12 + 1, 1}).substr(0, 7);
}

bool saveIncomeSourceForm(AppStore& store, const IncomeSourceForm& form) {
  if (form.name.empty())
    return false;
  IncomeSource s;
  s.name = form.name;
  s.type = form.type;
  s.amount = text::numberOrZero(form.amount);
  s.frequency = form.frequency;
  s.paymentDay = text::numberOrZero(form.paymentDay);
  s.account = form.account;
  s.isActive = true;
  addIncomeSource(store, s);
  return true;
}

IncomeLogForm newIncomeLogForm(std::string todayKey) {
  IncomeLogForm form;
  form.date = std::move(todayKey);
  return form;
}

bool saveIncomeLogForm(AppStore& store, const IncomeLogForm& form) {
  // Only an empty field is refused; a typed "0" is saved.
  if (form.amount.empty())
    return false;
  IncomeLog l;
  if (!form.sourceId.empty())
    l.sourceId = form.sourceId;
  l.type = form.type;
  l.amount = text::numberOrZero(form.amount);
  l.description = form.description;
  l.date = form.date;
  // An empty date gives an empty month without throwing, and such a log matches no month key.
  l.month = form.date.substr(0, 7);
  addIncomeLog(store, l);
  return true;
}

} // namespace tavelo
