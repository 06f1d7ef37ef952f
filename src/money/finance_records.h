/*
 * Defines the stored money records and, beside them, the lists that tie each record's stored keys
 * to its members. A record is plain data with defaults, and its codec::Fields specialisation names
 * every member except `extra`, which keeps stored members that the list does not know. A new
 * member therefore needs two changes, one in the struct and one in its list; the compiler does not
 * notice when the second is forgotten. Dates are held as strings, and links between records are
 * plain ids that nothing here checks.
 */
#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>

namespace tavelo {

// Amounts and rates are what the user typed; nothing here is computed from the others.
struct Loan {
  // addLoan() stamps id and createdAt, so a form leaves both alone when it fills a new loan.
  std::string id;
  std::string name;
  std::string lender;
  double principal = 0;
  // Entered apart from `principal` and not tied to it. loanTotals() adds it up for active loans
  // only: 120,000 active and 50,000 closed give 120,000.
  double outstanding = 0;
  double interestRate = 0; // percent per year
  double emi = 0;
  double emiDay = 1; // day of the month, as typed (0 or 40 are kept)
  std::string startDate;
  std::string endDate;
  std::string type = "personal"; // "personal", "home", "vehicle", "education" or "other"
  std::string status = "active"; // "active" or "closed"
  std::string notes;
  std::string createdAt;
  // Stored members without an entry in Fields<Loan>. An update edits a copy of the record, so they
  // survive it; building a fresh Loan in its place would drop them.
  json::SparseObject extra;
};

// A policy of this page or of a vehicle (the vehicle types live in the same list).
struct InsurancePolicy {
  std::string id;
  std::string name;
  std::string provider;
  std::string policyNumber;
  // Also decides which page owns the policy: a type such as "car" or "motor" makes
  // isVehiclePolicyType() true and belongs to the vehicles, so code that lists household policies
  // has to filter on it.
  std::string type = "life";
  // The amount for one `premiumFrequency` period, not for a year: 1,000 with "monthly" means 1,000
  // each month.
  double premium = 0;
  std::string premiumFrequency = "monthly"; // "monthly", "quarterly", "half_yearly", "yearly"
  double coverageAmount = 0;
  std::string startDate;
  // renewalBadge() counts to the UTC midnight starting this day and rounds up: 30 hours before it
  // is 1.25 days and shows as 2, while 6 hours after it still rounds to 0 and is not yet expired.
  std::string renewalDate; // date key or ""; never moved on by the system
  std::string nominee;
  std::string status = "active"; // "active" or "lapsed"
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

// A chit fund as entered by the user. Whether it has been won is told by the won members,
// separately from `status`.
struct ChitFund {
  std::string id;
  std::string name;
  std::string organizer;
  double totalAmount = 0;
  double monthlyInstallment = 0;
  double durationMonths = 0;
  double membersCount = 0;
  std::string startDate;
  double bidDate = 1;            // day of the month of the auction
  std::string status = "active"; // "active" or "completed"
  // Both none and 0 mean "not won" to isSet(); 7 counts as set. optionalNumber() shows either as
  // an empty field and numberOrNone() reads that back as none, so a stored 0 does not survive that
  // round trip.
  std::optional<double> wonMonth;
  std::optional<double> wonAmount;
  std::string notes;
  std::string createdAt;
  json::SparseObject extra;
};

// An income that is expected to repeat. Money actually received is an IncomeLog, and the two are
// linked only by the log's sourceId.
struct IncomeSource {
  std::string id;
  std::string name;
  std::string type = "salary"; // free text
  double amount = 0;
  // `amount` is for one such period. The 90-day cash flow takes in "monthly" sources only, so a
  // quarterly one does not appear there.
  std::string frequency = "monthly"; // "monthly", "quarterly", "half_yearly" or "yearly"
  double paymentDay = 1;
  std::string account;
  // An inactive source stays stored but is left out of the cash flow.
  bool isActive = true;
  std::string createdAt;
  json::SparseObject extra;
};

struct IncomeLog {
  std::string id;
  // None when the log was entered without a source. Since a deleted source leaves its id behind, a
  // lookup by this id can find nothing and must cope with that.
  std::optional<std::string> sourceId; // kept when the source is deleted
  // Also the title that logTitle() falls back on when `description` is empty.
  std::string type = "salary";
  double amount = 0;
  std::string description;
  std::string date;  // date key of receipt
  // A stored copy, so it must be set together with `date`: "2026-03-15" goes with "2026-03".
  // Changing the date alone would leave the log listed under its old month.
  std::string month; // the date's "YYYY-MM", what the month filter reads
  std::string createdAt;
  json::SparseObject extra;
};

// `maturityValue` is written by no page and stays in `extra`, absent unless stored.
struct Investment {
  std::string id;
  std::string name;
  std::string type = "mutual_fund";
  // The base of the gain: 10,000 invested and 11,250 now give +1,250, or 12.5%. With nothing
  // invested, the percentage is shown as 0 rather than divided.
  double investedAmount = 0;
  // logInvestmentValue() sets this in the same change as the day's log. Setting it elsewhere moves
  // the totals but leaves no entry in the value history.
  double currentValue = 0;
  std::string platform;
  std::string startDate;
  // Check this before the two members below: sipDay defaults to 1 even when there is no SIP.
  bool isSip = false;
  double sipAmount = 0;
  double sipDay = 1;
  // investmentTotals() does not look at it, so redeemed holdings still count in the invested and
  // current sums.
  std::string status = "active"; // "active" or "redeemed"
  std::string notes;
  // The investment form has no control for these prices, the units, the rate or the maturity date.
  // It carries them along as read, so that saving an edit does not reset them to 0 or "".
  double units = 0;
  double buyPrice = 0;
  double currentPrice = 0;
  double interestRate = 0;
  std::string maturityDate;
  std::string createdAt;
  json::SparseObject extra;
};

// An investment's value on one day; at most one per investment and day.
struct InvestmentValueLog {
  std::string id;
  // deleteInvestment() removes the logs with this id in the same change, unlike income logs, which
  // outlive their source.
  std::string investmentId;
  double value = 0;
  std::string note;
  // A UTC day. Logging 500 and then 520 on the same day leaves one log, with 520.
  std::string loggedDate; // date key
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
// A specialisation has to be declared before the codec is first used with its record, which is why
// these sit beside the structs.
template <> struct Fields<Loan> {
  // A tuple because the member pointers differ in type (string, double, optional, bool). The
  // quoted keys are the stored names: a member can be renamed freely, but a changed key no longer
  // matches data saved under the old one.
  static constexpr auto list = std::tuple{field("id", &Loan::id),
                                          field("name", &Loan::name),
                                          field("lender", &Loan::lender),
                                          field("principal", &Loan::principal),
                                          field("outstanding", &Loan::outstanding),
                                          field("interestRate", &Loan::interestRate),
                                          field("emi", &Loan::emi),
                                          field("emiDay", &Loan::emiDay),
                                          field("startDate", &Loan::startDate),
                                          field("endDate", &Loan::endDate),
                                          field("type", &Loan::type),
                                          field("status", &Loan::status),
                                          field("notes", &Loan::notes),
                                          field("createdAt", &Loan::createdAt)};
};
// Vehicle policies are stored as this record too, so a change to these keys reaches them as well.
template <> struct Fields<InsurancePolicy> {
  static constexpr auto list =
      std::tuple{field("id", &InsurancePolicy::id),
                 field("name", &InsurancePolicy::name),
                 field("provider", &InsurancePolicy::provider),
                 field("policyNumber", &InsurancePolicy::policyNumber),
                 field("type", &InsurancePolicy::type),
                 field("premium", &InsurancePolicy::premium),
                 field("premiumFrequency", &InsurancePolicy::premiumFrequency),
                 field("coverageAmount", &InsurancePolicy::coverageAmount),
                 field("startDate", &InsurancePolicy::startDate),
                 field("renewalDate", &InsurancePolicy::renewalDate),
                 field("nominee", &InsurancePolicy::nominee),
                 field("status", &InsurancePolicy::status),
                 field("notes", &InsurancePolicy::notes),
                 field("createdAt", &InsurancePolicy::createdAt)};
};
template <> struct Fields<ChitFund> {
  static constexpr auto list =
      std::tuple{field("id", &ChitFund::id),
                 field("name", &ChitFund::name),
                 field("organizer", &ChitFund::organizer),
                 field("totalAmount", &ChitFund::totalAmount),
                 field("monthlyInstallment", &ChitFund::monthlyInstallment),
                 field("durationMonths", &ChitFund::durationMonths),
                 field("membersCount", &ChitFund::membersCount),
                 field("startDate", &ChitFund::startDate),
                 field("bidDate", &ChitFund::bidDate),
                 field("status", &ChitFund::status),
                 field("wonMonth", &ChitFund::wonMonth),
                 field("wonAmount", &ChitFund::wonAmount),
                 field("notes", &ChitFund::notes),
                 field("createdAt", &ChitFund::createdAt)};
};
template <> struct Fields<IncomeSource> {
  static constexpr auto list = std::tuple{field("id", &IncomeSource::id),
                                          field("name", &IncomeSource::name),
                                          field("type", &IncomeSource::type),
                                          field("amount", &IncomeSource::amount),
                                          field("frequency", &IncomeSource::frequency),
                                          field("paymentDay", &IncomeSource::paymentDay),
                                          field("account", &IncomeSource::account),
                                          field("isActive", &IncomeSource::isActive),
                                          field("createdAt", &IncomeSource::createdAt)};
};
template <> struct Fields<IncomeLog> {
  // `month` is stored under its own key and not derived on reading, so a loaded log is filtered by
  // whatever month was saved with it.
  static constexpr auto list = std::tuple{field("id", &IncomeLog::id),
                                          field("sourceId", &IncomeLog::sourceId),
                                          field("type", &IncomeLog::type),
                                          field("amount", &IncomeLog::amount),
                                          field("description", &IncomeLog::description),
                                          field("date", &IncomeLog::date),
                                          field("month", &IncomeLog::month),
                                          field("createdAt", &IncomeLog::createdAt)};
};
template <> struct Fields<Investment> {
  static constexpr auto list = std::tuple{field("id", &Investment::id),
                                          field("name", &Investment::name),
                                          field("type", &Investment::type),
                                          field("investedAmount", &Investment::investedAmount),
                                          field("currentValue", &Investment::currentValue),
                                          field("platform", &Investment::platform),
                                          field("startDate", &Investment::startDate),
                                          field("isSip", &Investment::isSip),
                                          field("sipAmount", &Investment::sipAmount),
                                          field("sipDay", &Investment::sipDay),
                                          field("status", &Investment::status),
                                          field("notes", &Investment::notes),
                                          field("units", &Investment::units),
                                          field("buyPrice", &Investment::buyPrice),
                                          field("currentPrice", &Investment::currentPrice),
                                          field("interestRate", &Investment::interestRate),
                                          field("maturityDate", &Investment::maturityDate),
                                          field("createdAt", &Investment::createdAt)};
};
template <> struct Fields<InvestmentValueLog> {
  static constexpr auto list = std::tuple{field("id", &InvestmentValueLog::id),
                                          field("investmentId", &InvestmentValueLog::investmentId),
                                          field("value", &InvestmentValueLog::value),
                                          field("note", &InvestmentValueLog::note),
                                          field("loggedDate", &InvestmentValueLog::loggedDate),
                                          field("createdAt", &InvestmentValueLog::createdAt)};
};
} // namespace codec

} // namespace tavelo
