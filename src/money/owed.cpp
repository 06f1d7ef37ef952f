/*
 * Records loans and shared bills, adds up what is still open, and checks the forms that create
 * them. A form starts from newLendBorrowForm or newBillSplitForm, is tested by canSave, and is
 * turned into a record by its save function, which trims the text and passes the record to the
 * matching add function. That one stamps it and puts it in the store through updateState.
 * splitEqually only edits the draft, so its shares reach the store when the form is saved.
 */
#include "owed.h"

#include "core/money.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"
#include "transactions.h"

#include <cmath>

namespace tavelo {

LendBorrowEntry addLendBorrow(AppStore& store, LendBorrowEntry fields) {
  fields.id = store.newId();
  // An entry starts open even if the caller passed settled fields, so settleLendBorrow is what
  // closes it here.
  fields.settled = false;
  fields.settledAt.reset();
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.lendBorrow = s.lendBorrow.prepended(fields); });
  return fields;
}

void settleLendBorrow(AppStore& store, const std::string& id) {
  // Taken before the update, so the flag and its time are then written together in one change.
  const std::string now = store.nowTimestamp();
  updateState(store, [&](AppState& s) {
    s.lendBorrow = s.lendBorrow.updatedById(id, [&](LendBorrowEntry& e) {
      e.settled = true;
      e.settledAt = now;
    });
  });
}

void deleteLendBorrow(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.lendBorrow = s.lendBorrow.removedById(id); });
}

BillSplit addBillSplit(AppStore& store, BillSplit fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  updateState(store, [&](AppState& s) { s.billSplits = s.billSplits.prepended(fields); });
  return fields;
}

void deleteBillSplit(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.billSplits = s.billSplits.removedById(id); });
}

// With 500 lent, 200 borrowed and a bill whose shares are 100 settled and 150 open, receive() is
// 650 and owe() is 200.
OwedTotals owedTotals(const AppState& state) {
  OwedTotals t;
  for (const LendBorrowEntry& e : state.lendBorrow) {
    if (e.settled)
      continue;
    // An entry with any other direction is counted on neither side.
    if (e.direction == "lent")
      t.lent += e.amount;
    else if (e.direction == "borrowed")
      t.borrowed += e.amount;
  }
  for (const BillSplit& split : state.billSplits)
    for (const SplitParticipant& p : split.participants)
      if (!p.settled)
        t.billShares += p.share;
  return t;
}

int unsettledCount(const BillSplit& split) {
  int n = 0;
  for (const SplitParticipant& p : split.participants)
    n += p.settled ? 0 : 1;
  return n;
}

// The pointers refer to records inside `entries`, so they last no longer than that collection.
std::vector<const LendBorrowEntry*> openEntries(const Collection<LendBorrowEntry>& entries) {
  std::vector<const LendBorrowEntry*> out;
  for (const LendBorrowEntry& e : entries)
    if (!e.settled)
      out.push_back(&e);
  return out;
}

std::string wholeAmount(double value, std::string_view symbol) {
  return std::string(symbol) + money::fixed(value, 0);
}

LendBorrowForm newLendBorrowForm(std::string todayKey) {
  LendBorrowForm form;
  form.date = std::move(todayKey);
  return form;
}

// Text made only of spaces counts as missing. This checks presence alone; whether the amount is a
// usable number is decided in saveLendBorrowForm.
bool canSave(const LendBorrowForm& form) {
  return !text::trimmed(form.personName).empty() && !text::trimmed(form.amount).empty() &&
         !form.date.empty();
}

bool saveLendBorrowForm(AppStore& store, const LendBorrowForm& form) {
  const std::optional<double> amount = positiveAmount(form.amount);
  if (!canSave(form) || !amount)
    return false;
  LendBorrowEntry e;
  e.personName = text::trimmed(form.personName);
  // Anything other than "borrowed" is stored as "lent", so the entry has a direction that
  // owedTotals counts.
  e.direction = form.direction == "borrowed" ? "borrowed" : "lent";
  e.amount = *amount;
  e.date = form.date;
  e.note = text::trimmed(form.note);
  addLendBorrow(store, std::move(e));
  return true;
}

BillSplitForm newBillSplitForm(std::string todayKey) {
  BillSplitForm form;
  form.date = std::move(todayKey);
  return form;
}

void splitEqually(BillSplitForm& form) {
  const std::optional<double> total = positiveAmount(form.totalAmount);
  // These point into form.participants, so no row may be added or removed while they are in use.
  // Rows without a name are not collected and keep the share they had.
  std::vector<ParticipantDraft*> named;
  for (ParticipantDraft& p : form.participants)
    if (!text::trimmed(p.name).empty())
      named.push_back(&p);
  if (!total || named.empty())
    return;
  // In paise, so the shares add up to the total exactly.
  const auto paise = static_cast<long long>(std::llround(*total * 100));
  const auto count = static_cast<long long>(named.size());
  // Whole division rounds down and the last person takes the rest: 100 among three is 10000 paise,
  // 3333 each for two and 10000 - 3333 * 2 = 3334 for the last, written as "33.33", "33.33" and
  // "33.34".
  const long long each = paise / count;
  for (std::size_t i = 0; i < named.size(); ++i) {
    const long long mine = i + 1 == named.size() ? paise - each * (count - 1) : each;
    named[i]->share = money::fixed(static_cast<double>(mine) / 100, 2);
    // "250.00" reads better as "250".
    if (named[i]->share.ends_with(".00"))
      named[i]->share.resize(named[i]->share.size() - 3);
  }
}

// One named participant is enough; the shares are not looked at here but in saveBillSplitForm.
bool canSave(const BillSplitForm& form) {
  bool someone = false;
  for (const ParticipantDraft& p : form.participants)
    someone = someone || !text::trimmed(p.name).empty();
  return someone && !text::trimmed(form.title).empty() && !text::trimmed(form.payerName).empty() &&
         !text::trimmed(form.totalAmount).empty() && !form.date.empty();
}

bool saveBillSplitForm(AppStore& store, const BillSplitForm& form) {
  const std::optional<double> total = positiveAmount(form.totalAmount);
  if (!canSave(form) || !total)
    return false;
  BillSplit split;
  split.title = text::trimmed(form.title);
  split.date = form.date;
  split.payerName = text::trimmed(form.payerName);
  split.totalAmount = *total;
  for (const ParticipantDraft& p : form.participants) {
    const std::string name = text::trimmed(p.name);
    if (name.empty())
      continue;
    const std::string typed = text::trimmed(p.share);
    // An empty share is a valid 0, while text that is not a plain number makes the optional empty
    // and stops the save.
    const std::optional<double> share =
        typed.empty() ? std::optional<double>(0) : plainDecimal(typed);
    // The split is still a local record at this point, so leaving here stores nothing, even when
    // earlier rows were read.
    if (!share)
      return false;
    // Both names are trimmed and compared exactly, so with "Me" as payer a row named "Me" starts
    // settled and one named "me" starts open.
    split.participants.push_back({name, *share, name == split.payerName, {}});
  }
  addBillSplit(store, std::move(split));
  return true;
}

} // namespace tavelo
