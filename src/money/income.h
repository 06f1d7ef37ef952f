#pragma once

#include "finance_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
template <class T> class Collection;

// Income kept apart from the ledger: regular sources, and what was received, by month.

IncomeSource addIncomeSource(AppStore& store, IncomeSource fields);
// The source's logs stay, with its id.
void deleteIncomeSource(AppStore& store, const std::string& id);
IncomeLog addIncomeLog(AppStore& store, IncomeLog fields);
void deleteIncomeLog(AppStore& store, const std::string& id);

// The logs of one month key ("YYYY-MM") by their stored month, in collection order.
std::vector<const IncomeLog*> logsOfMonth(const Collection<IncomeLog>& logs,
                                          std::string_view month);
double totalOf(const std::vector<const IncomeLog*>& logs);

// "₹50,000 monthly · Day 1 · HDFC" (the account only when set).
std::string sourceLine(const IncomeSource& source, std::string_view currency);
// What a log's title shows: its description, or its type when that is empty.
const std::string& logTitle(const IncomeLog& log);

// "YYYY-MM" moved by whole months; "" when the key is no month.
std::string shiftMonth(std::string_view month, int months);
bool isMonthKey(std::string_view month);

struct IncomeSourceForm {
  std::string name;
  std::string type = "salary";
  std::string amount;
  std::string frequency = "monthly";
  std::string paymentDay = "1";
  std::string account;
};
// Adds an active source; false, with nothing saved, while the name is empty.
bool saveIncomeSourceForm(AppStore& store, const IncomeSourceForm& form);

struct IncomeLogForm {
  std::string amount;
  std::string date; // the form proposes today's date key
  std::string type = "salary";
  std::string sourceId; // "" for none
  std::string description;
};
IncomeLogForm newIncomeLogForm(std::string todayKey);
// Adds the log with its month taken from the date; false while the amount is empty.
bool saveIncomeLogForm(AppStore& store, const IncomeLogForm& form);

} // namespace tavelo
