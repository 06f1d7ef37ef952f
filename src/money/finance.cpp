/*
 * Turns typed loan, policy and chit fund entries into stored records, and turns stored records
 * back into form text and display lines. An edit starts at formOf, which renders a record as
 * strings; the matching save function refuses an empty name, then passes a fill lambda through
 * addOrUpdate to the add or update action. Those actions replace one list of the AppState inside
 * updateState, and the add actions stamp identity first. The figures in between only read the
 * records they are given.
 */
#include "finance.h"

#include "core/money.h"
#include "core/text.h"
#include "store/actions.h"
#include "store/app_store.h"

#include <algorithm>

namespace tavelo {

namespace {

// Overwrites whatever id and createdAt the caller supplied, so a record copied from an existing
// one still gets its own identity.
template <class Record> Record stamped(AppStore& store, Record fields) {
  fields.id = store.newId();
  fields.createdAt = store.nowTimestamp();
  return fields;
}

} // namespace

// --- Store actions ------------------------------------------------------------------------------

Loan addLoan(AppStore& store, Loan fields) {
  // Stamping comes before the state change so that the stored copy and the returned one carry the
  // same id; the caller can use the result to find the record again.
  fields = stamped(store, std::move(fields));
  updateState(store, [&](AppState& s) { s.loans = s.loans.prepended(fields); });
  return fields;
}

void updateLoan(AppStore& store, const std::string& id, const std::function<void(Loan&)>& edit) {
  updateState(store, [&](AppState& s) { s.loans = s.loans.updatedById(id, edit); });
}

void deleteLoan(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.loans = s.loans.removedById(id); });
}

InsurancePolicy addInsurance(AppStore& store, InsurancePolicy fields) {
  fields = stamped(store, std::move(fields));
  // Passed as an lvalue, not moved, because the same object is returned afterwards.
  updateState(store, [&](AppState& s) { s.insurance = s.insurance.prepended(fields); });
  return fields;
}

void updateInsurance(AppStore& store, const std::string& id,
                     const std::function<void(InsurancePolicy&)>& edit) {
  updateState(store, [&](AppState& s) { s.insurance = s.insurance.updatedById(id, edit); });
}

// The list also holds the vehicle policies, so an id from either group is removed here.
void deleteInsurance(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.insurance = s.insurance.removedById(id); });
}

ChitFund addChitFund(AppStore& store, ChitFund fields) {
  fields = stamped(store, std::move(fields));
  updateState(store, [&](AppState& s) { s.chitFunds = s.chitFunds.prepended(fields); });
  return fields;
}

void updateChitFund(AppStore& store, const std::string& id,
                    const std::function<void(ChitFund&)>& edit) {
  updateState(store, [&](AppState& s) { s.chitFunds = s.chitFunds.updatedById(id, edit); });
}

void deleteChitFund(AppStore& store, const std::string& id) {
  updateState(store, [&](AppState& s) { s.chitFunds = s.chitFunds.removedById(id); });
}

// --- Figures ------------------------------------------------------------------------------------

std::string formNumber(double value) {
  return json::numberText(value);
}

LoanTotals loanTotals(const Collection<Loan>& loans) {
  LoanTotals t;
  for (const Loan& l : loans) {
    // Anything but the exact text "active" is left out of all three figures. With an active loan
    // of 100000 at EMI 4000 and a closed one of 50000 at EMI 2000, the result is 100000, 4000 and
    // a count of 1.
    if (l.status != "active")
      continue;
    t.outstanding += l.outstanding;
    t.emi += l.emi;
    ++t.active;
  }
  return t;
}

std::string loanTermsLine(const Loan& loan, std::string_view currency) {
  return loan.lender + " · EMI " + money::amount(currency, loan.emi) + " on " +
         formNumber(loan.emiDay) + "th · " + formNumber(loan.interestRate) + "% p.a.";
}

std::string loanBalanceLine(const Loan& loan, std::string_view currency) {
  return "Outstanding: " + money::amount(currency, loan.outstanding) + " / " +
         money::amount(currency, loan.principal);
}

// The match is exact and case-sensitive: a type such as "Car" counts as a household policy.
bool isVehiclePolicyType(std::string_view type) {
  return type == "vehicle" || type == "car" || type == "bike" || type == "auto" || type == "motor";
}

std::vector<const InsurancePolicy*>
householdPolicies(const Collection<InsurancePolicy>& insurance) {
  // Holds pointers to the collection's own elements, in its order; they must not be used after
  // those elements are gone.
  std::vector<const InsurancePolicy*> out;
  for (const InsurancePolicy& p : insurance)
    if (!isVehiclePolicyType(p.type))
      out.push_back(&p);
  return out;
}

std::optional<std::string> renewalBadge(const InsurancePolicy& policy, dates::Millis now) {
  if (policy.renewalDate.empty())
    return std::nullopt;
  // Rounding up keeps the renewal day itself at 0. For a renewal on 10 June, 18:00 UTC on 9 June
  // is a quarter day before and gives 1; noon on 10 June is half a day past and gives 0; midnight
  // starting 11 June gives -1, which reads "Expired".
  const std::optional<std::int64_t> days = dates::daysUntilUtcMidnightCeil(policy.renewalDate, now);
  // The empty result must be tested before the value is read. The policy's status plays no part,
  // so a lapsed policy can still carry a badge.
  if (!days || *days > 30)
    return std::nullopt;
  if (*days < 0)
    return "Expired";
  return "Renews in " + std::to_string(*days) + "d";
}

std::string premiumLine(const InsurancePolicy& policy, std::string_view currency) {
  return "Premium: " + money::amount(currency, policy.premium) + " " + policy.premiumFrequency +
         " · Coverage: " + money::amount(currency, policy.coverageAmount);
}

// Tests for a value first, since dereferencing an empty optional is undefined.
bool isSet(const std::optional<double>& value) {
  return value && *value != 0;
}

std::string optionalNumber(const std::optional<double>& value) {
  return isSet(value) ? formNumber(*value) : std::string();
}

// A typed "0" is stored as 0 rather than none, but isSet treats both alike, so optionalNumber
// shows the field empty next time and saving that form then stores none.
std::optional<double> numberOrNone(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  return text::numberOrZero(text);
}

// --- Forms --------------------------------------------------------------------------------------

LoanForm formOf(const Loan& l) {
  // Values are matched to LoanForm by position, and since they are all strings a swapped pair
  // would still compile. The order is the form's, not the record's: type comes before the dates
  // here.
  return {l.name,
          l.lender,
          formNumber(l.principal),
          formNumber(l.outstanding),
          formNumber(l.interestRate),
          formNumber(l.emi),
          formNumber(l.emiDay),
          l.type,
          l.startDate,
          l.endDate,
          l.status,
          l.notes};
}

bool saveLoanForm(AppStore& store, const std::string& editId, const LoanForm& form) {
  if (form.name.empty())
    return false;
  // Assigns just the members the form shows, so id, createdAt and extra survive an edit. For a new
  // loan they keep their defaults until addLoan stamps the first two.
  auto fill = [&](Loan& l) {
    l.name = form.name;
    l.lender = form.lender;
    l.principal = text::numberOrZero(form.principal);
    l.outstanding = text::numberOrZero(form.outstanding);
    l.interestRate = text::numberOrZero(form.interestRate);
    l.emi = text::numberOrZero(form.emi);
    l.emiDay = text::numberOrZero(form.emiDay);
    l.startDate = form.startDate;
    l.endDate = form.endDate;
    l.type = form.type;
    l.status = form.status;
    l.notes = form.notes;
  };
  addOrUpdate<Loan>(store, editId, fill, &addLoan, &updateLoan);
  // True tells the caller that the name was present and the action was called; it does not report
  // whether editId matched a loan.
  return true;
}

PolicyForm formOf(const InsurancePolicy& p) {
  // Positional like the loan version, and in PolicyForm's order: nominee stands before the two
  // dates, whereas the record has it after them.
  return {p.name,
          p.provider,
          p.policyNumber,
          p.type,
          formNumber(p.premium),
          p.premiumFrequency,
          formNumber(p.coverageAmount),
          p.nominee,
          p.startDate,
          p.renewalDate,
          p.status,
          p.notes};
}

bool savePolicyForm(AppStore& store, const std::string& editId, const PolicyForm& form) {
  if (form.name.empty())
    return false;
  auto fill = [&](InsurancePolicy& p) {
    p.name = form.name;
    p.provider = form.provider;
    p.policyNumber = form.policyNumber;
    // Stored as given; one of the vehicle types would take the policy out of householdPolicies.
    p.type = form.type;
    p.premium = text::numberOrZero(form.premium);
    p.premiumFrequency = form.premiumFrequency;
    p.coverageAmount = text::numberOrZero(form.coverageAmount);
    p.nominee = form.nominee;
    p.startDate = form.startDate;
    p.renewalDate = form.renewalDate;
    p.status = form.status;
    p.notes = form.notes;
  };
  addOrUpdate<InsurancePolicy>(store, editId, fill, &addInsurance, &updateInsurance);
  return true;
}

ChitForm formOf(const ChitFund& c) {
  // The won values precede status here, the reverse of the record's order. Both pass through
  // optionalNumber so that none becomes an empty field instead of "0".
  return {c.name,
          c.organizer,
          formNumber(c.totalAmount),
          formNumber(c.monthlyInstallment),
          formNumber(c.durationMonths),
          formNumber(c.membersCount),
          c.startDate,
          formNumber(c.bidDate),
          optionalNumber(c.wonMonth),
          optionalNumber(c.wonAmount),
          c.status};
}

bool saveChitForm(AppStore& store, const std::string& editId, const ChitForm& form) {
  if (form.name.empty())
    return false;
  // Leaves notes untouched, because ChitForm has nothing to put there; assigning it would wipe the
  // stored text on each edit.
  auto fill = [&](ChitFund& c) {
    c.name = form.name;
    c.organizer = form.organizer;
    c.totalAmount = text::numberOrZero(form.totalAmount);
    c.monthlyInstallment = text::numberOrZero(form.monthlyInstallment);
    c.durationMonths = text::numberOrZero(form.durationMonths);
    c.membersCount = text::numberOrZero(form.membersCount);
    c.startDate = form.startDate;
    c.bidDate = text::numberOrZero(form.bidDate);
    // Clearing the field on an edit resets the member to none, while the plain numbers above
    // become 0 when cleared.
    c.wonMonth = numberOrNone(form.wonMonth);
    c.wonAmount = numberOrNone(form.wonAmount);
    c.status = form.status;
  };
  addOrUpdate<ChitFund>(store, editId, fill, &addChitFund, &updateChitFund);
  return true;
}

} // namespace tavelo
