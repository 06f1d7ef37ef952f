#pragma once

#include "core/dates.h"
#include "finance_records.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

class AppStore;
struct AppState;
template <class T> class Collection;

// The register of loans, insurance policies and chit funds: the figures are what the user typed;
// nothing is computed from rates or dates except the renewal countdown.

inline constexpr std::array<std::string_view, 5> kLoanTypes{"personal", "home", "vehicle",
                                                            "education", "other"};
inline constexpr std::array<std::string_view, 6> kPolicyTypes{"life", "health", "term",
                                                              "ulip", "home",   "other"};
inline constexpr std::array<std::string_view, 4> kFrequencies{"monthly", "quarterly", "half_yearly",
                                                              "yearly"};

// --- Store actions ------------------------------------------------------------------------------

// Add stamps a new id and createdAt and puts the record first; update edits a copy (members the
// edit leaves alone, known or not, stay); delete removes that record only.
Loan addLoan(AppStore& store, Loan fields);
void updateLoan(AppStore& store, const std::string& id, const std::function<void(Loan&)>& edit);
void deleteLoan(AppStore& store, const std::string& id);

InsurancePolicy addInsurance(AppStore& store, InsurancePolicy fields);
void updateInsurance(AppStore& store, const std::string& id,
                     const std::function<void(InsurancePolicy&)>& edit);
void deleteInsurance(AppStore& store, const std::string& id);

ChitFund addChitFund(AppStore& store, ChitFund fields);
void updateChitFund(AppStore& store, const std::string& id,
                    const std::function<void(ChitFund&)>& edit);
void deleteChitFund(AppStore& store, const std::string& id);

// --- Figures ------------------------------------------------------------------------------------

// A number as a form shows it: "1500", "8.5".
std::string formNumber(double value);

struct LoanTotals {
  double outstanding = 0;
  double emi = 0;
  int active = 0;
};
// Over active loans only.
LoanTotals loanTotals(const Collection<Loan>& loans);

// "HDFC · EMI ₹4,000 on 5th · 8.5% p.a." — the day always takes "th", as the register writes it.
std::string loanTermsLine(const Loan& loan, std::string_view currency);
// "Outstanding: ₹1,20,000 / ₹5,00,000".
std::string loanBalanceLine(const Loan& loan, std::string_view currency);

// Vehicle policies ("vehicle", "car", "bike", "auto", and "motor") belong to the vehicles.
bool isVehiclePolicyType(std::string_view type);
std::vector<const InsurancePolicy*> householdPolicies(const Collection<InsurancePolicy>& insurance);

// Whole days from now to the UTC midnight that starts the renewal date, rounded up; shown as
// "Renews in {d}d" from 0 to 30 days and "Expired" below 0. nullopt: no badge.
std::optional<std::string> renewalBadge(const InsurancePolicy& policy, dates::Millis now);

// "Premium: ₹12,000 yearly · Coverage: ₹5,00,000".
std::string premiumLine(const InsurancePolicy& policy, std::string_view currency);

// A won month or amount counts only when set and not 0.
bool isSet(const std::optional<double>& value);
// "" for none, as a form shows a stored null or 0.
std::string optionalNumber(const std::optional<double>& value);
// An empty field is none; anything else reads as a number (0 when it is not one).
std::optional<double> numberOrNone(std::string_view text);

// --- Forms --------------------------------------------------------------------------------------

// What every record form's save does: a new record filled by `fill` when no id is being edited,
// else `fill` applied to the stored one (its other members stay).
template <class Record, class Fill>
void addOrUpdate(AppStore& store, const std::string& editId, Fill fill,
                 Record (*add)(AppStore&, Record),
                 void (*update)(AppStore&, const std::string&,
                                const std::function<void(Record&)>&)) {
  if (editId.empty()) {
    Record record;
    fill(record);
    add(store, std::move(record));
  } else {
    update(store, editId, fill);
  }
}

// Numbers as typed; an empty number field is stored as 0.
struct LoanForm {
  std::string name, lender, principal, outstanding, interestRate, emi;
  std::string emiDay = "1";
  std::string type = "personal";
  std::string startDate, endDate;
  std::string status = "active";
  std::string notes;
};
LoanForm formOf(const Loan& loan);
// Adds (empty editId) or updates. False, with nothing saved, while the name is empty.
bool saveLoanForm(AppStore& store, const std::string& editId, const LoanForm& form);

struct PolicyForm {
  std::string name, provider, policyNumber;
  std::string type = "life";
  std::string premium;
  std::string premiumFrequency = "monthly";
  std::string coverageAmount, nominee, startDate, renewalDate;
  std::string status = "active";
  std::string notes;
};
PolicyForm formOf(const InsurancePolicy& policy);
bool savePolicyForm(AppStore& store, const std::string& editId, const PolicyForm& form);

// The won month and amount stay empty for none; the notes have no field and are kept on edit.
struct ChitForm {
  std::string name, organizer, totalAmount, monthlyInstallment, durationMonths, membersCount;
  std::string startDate;
  std::string bidDate = "1";
  std::string wonMonth, wonAmount;
  std::string status = "active";
};
ChitForm formOf(const ChitFund& chit);
bool saveChitForm(AppStore& store, const std::string& editId, const ChitForm& form);

} // namespace tavelo
