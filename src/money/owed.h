#pragma once

#include "owed_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;
template <class T> class Collection;

// Money between the user and other people: what was lent or borrowed, and shared bills.

// --- Store actions ------------------------------------------------------------------------------

// Stamps a new id and createdAt, open (not settled, no settledAt), and puts it first.
LendBorrowEntry addLendBorrow(AppStore& store, LendBorrowEntry fields);
// Settled now; there is no way back.
void settleLendBorrow(AppStore& store, const std::string& id);
void deleteLendBorrow(AppStore& store, const std::string& id);
// Stamps a new id and createdAt and puts it first; the participants are kept as given.
BillSplit addBillSplit(AppStore& store, BillSplit fields);
void deleteBillSplit(AppStore& store, const std::string& id);

// --- Figures ------------------------------------------------------------------------------------

// Over open entries only. The bill shares are every unsettled share of every split, whoever paid
// the bill: a share owed to someone else still reads as money to receive.
struct OwedTotals {
  double lent = 0;
  double borrowed = 0;
  double billShares = 0;
  double receive() const { return lent + billShares; }
  double owe() const { return borrowed; }
};
OwedTotals owedTotals(const AppState& state);

int unsettledCount(const BillSplit& split);
// Entries not settled, in collection order.
std::vector<const LendBorrowEntry*> openEntries(const Collection<LendBorrowEntry>& entries);

// The symbol and the value rounded to whole units, without grouping: "₹800".
std::string wholeAmount(double value, std::string_view symbol);

// --- Forms --------------------------------------------------------------------------------------

struct LendBorrowForm {
  std::string personName;
  std::string direction = "lent";
  std::string amount;
  std::string date; // the form proposes today's date key
  std::string note;
};
LendBorrowForm newLendBorrowForm(std::string todayKey);
// A person, an amount and a date are needed.
bool canSave(const LendBorrowForm& form);
// False, with nothing saved, unless the amount reads above 0.
bool saveLendBorrowForm(AppStore& store, const LendBorrowForm& form);

struct ParticipantDraft {
  std::string name;
  std::string share; // as typed; empty reads as 0
};
struct BillSplitForm {
  std::string title;
  std::string date;
  std::string payerName = "Me";
  std::string totalAmount;
  std::vector<ParticipantDraft> participants{{"Me", ""}, {"", ""}};
};
BillSplitForm newBillSplitForm(std::string todayKey);
// Shares the total among the named participants to the paisa; the last takes what the rounding
// leaves, so the shares add up to the total. Nothing changes without a total or a named person.
void splitEqually(BillSplitForm& form);
// A title, a payer, a total and a named participant are needed.
bool canSave(const BillSplitForm& form);
// Rows without a name are left out. The payer's own share is settled from the start: they paid
// the bill. False, with nothing saved, unless the total reads above 0 and every named person's
// share is empty or a plain number.
bool saveBillSplitForm(AppStore& store, const BillSplitForm& form);

} // namespace tavelo
