#pragma once

#include "core/codec.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavelo {

// Money lent to or borrowed from one person. Settling is final: nothing reopens an entry.
struct LendBorrowEntry {
  std::string id;
  std::string personName;
  std::string direction = "lent"; // "lent" or "borrowed"
  double amount = 0;
  std::string date; // date key of the loan
  std::string note;
  bool settled = false;
  std::optional<std::string> settledAt; // null until settled
  std::string createdAt;
  json::SparseObject extra;
};

// One person's part of a shared bill, stored as it was given (nothing rounds or splits it).
struct SplitParticipant {
  std::string name;
  double share = 0;
  bool settled = false;
  json::SparseObject extra;
};

struct BillSplit {
  std::string id;
  std::string title;
  std::string date; // date key of the bill
  std::string payerName;
  double totalAmount = 0;
  std::vector<SplitParticipant> participants;
  std::string createdAt;
  json::SparseObject extra;
};

namespace codec {
template <> struct Fields<LendBorrowEntry> {
  static constexpr auto list = std::tuple{field("id", &LendBorrowEntry::id),
                                          field("personName", &LendBorrowEntry::personName),
                                          field("direction", &LendBorrowEntry::direction),
                                          field("amount", &LendBorrowEntry::amount),
                                          field("date", &LendBorrowEntry::date),
                                          field("note", &LendBorrowEntry::note),
                                          field("settled", &LendBorrowEntry::settled),
                                          field("settledAt", &LendBorrowEntry::settledAt),
                                          field("createdAt", &LendBorrowEntry::createdAt)};
};
template <> struct Fields<SplitParticipant> {
  static constexpr auto list =
      std::tuple{field("name", &SplitParticipant::name), field("share", &SplitParticipant::share),
                 field("settled", &SplitParticipant::settled)};
};
template <> struct Fields<BillSplit> {
  static constexpr auto list = std::tuple{field("id", &BillSplit::id),
                                          field("title", &BillSplit::title),
                                          field("date", &BillSplit::date),
                                          field("payerName", &BillSplit::payerName),
                                          field("totalAmount", &BillSplit::totalAmount),
                                          field("participants", &BillSplit::participants),
                                          field("createdAt", &BillSplit::createdAt)};
};
} // namespace codec

} // namespace tavelo
