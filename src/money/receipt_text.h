#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

// What a receipt's recognised text says.
struct ReceiptFields {
  std::optional<double> amount;
  std::optional<std::string> date; // date key
  std::optional<std::string> merchant;
};

// Reads a receipt's text (UTF-8, as recognised):
// - amount: the largest number that follows "total", "amount", "grand total" or "to pay" (any
//   case, also inside a longer word such as "Subtotal") after at most five other non-digit
//   characters; without any, the first number after "₹", "$", "€" or "£"; a zero is no amount;
// - date: the first day/month/year group ("07/03/24", "07-03-2024", "07.03.24"), else the first
//   "YYYY-MM-DD"; only real calendar days count;
// - merchant: the first line of at least three characters, trimmed.
ReceiptFields parseReceiptText(std::string_view text);

} // namespace tavelo
