#include "money/receipt_text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tavelo {
namespace {

struct ReceiptCase {
  const char* name;
  const char* text;
  std::optional<double> amount;
  std::optional<std::string> date;
  std::optional<std::string> merchant;
};

class ReceiptText : public ::testing::TestWithParam<ReceiptCase> {};

TEST_P(ReceiptText, ReadsAmountDateAndMerchant) {
  const ReceiptCase& c = GetParam();
  const ReceiptFields f = parseReceiptText(c.text);
  EXPECT_EQ(f.amount, c.amount) << c.name;
  EXPECT_EQ(f.date, c.date) << c.name;
  EXPECT_EQ(f.merchant, c.merchant) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptText,
    ::testing::Values(
        // The largest figure after a total word wins; "Subtotal" counts as a word too.
        ReceiptCase{"subtotal_and_total", "Fresh Mart\nSubtotal 880\nTotal: ₹925\n", 925,
                    std::nullopt, "Fresh Mart"},
        ReceiptCase{"symbol_without_words", "Tea Stall\nMasala chai ₹ 450\n", 450, std::nullopt,
                    "Tea Stall"},
        ReceiptCase{"short_year", "Cafe\nDate 07/03/24\nTotal 120", 120, "2024-03-07", "Cafe"},
        ReceiptCase{"words_in_capitals", "SUPERMART\nTOTAL AMOUNT 1,234.50\n", 1234.50,
                    std::nullopt, "SUPERMART"},
        ReceiptCase{"grand_total_with_rs", "Hotel Saravana\nGrand Total:Rs.2,045.00\n", 2045,
                    std::nullopt, "Hotel Saravana"},
        ReceiptCase{"to_pay_without_blank", "Pharmacy Plus\nTOPAY 315.75", 315.75, std::nullopt,
                    "Pharmacy Plus"},
        // More than five characters between word and figure: not an amount of that word.
        ReceiptCase{"too_far_from_word", "Store\nTotal items: 3\nTotal (incl. tax) 99",
                    std::nullopt, std::nullopt, "Store"},
        ReceiptCase{"four_digit_year_dashes", "Kirana\n15-08-2025\nNet Amount 60", 60, "2025-08-15",
                    "Kirana"},
        ReceiptCase{"dotted_date", "Bakery\n01.12.23 10:41\nTotal 85.5", 85.5, "2023-12-01",
                    "Bakery"},
        // An ISO date is not read as day/month/year from its middle ("24-03-07").
        ReceiptCase{"iso_date", "Bookshop\n2024-03-07 18:02\nTotal 640", 640, "2024-03-07",
                    "Bookshop"},
        // A group that names no day is passed over for the next one.
        ReceiptCase{"bill_number_before_date", "Shop\nBill 45/67/8901\nDate 02/01/2025\nTotal 10",
                    10, "2025-01-02", "Shop"},
        ReceiptCase{"no_date_no_amount", "ok\n  Corner Store  \nthanks", std::nullopt, std::nullopt,
                    "Corner Store"},
        ReceiptCase{"dollar_amount", "Diner\nCoffee $3.50\nTip $1", 3.5, std::nullopt, "Diner"},
        // Commas alone do not read; the currency sign is the fallback.
        ReceiptCase{"commas_only_after_word", "Shop\nTotal ,,\n£ 12", 12, std::nullopt, "Shop"},
        // A zero is no amount: the currency sign is tried instead.
        ReceiptCase{"zero_total", "Shop\nTotal 0.00\nPaid ₹ 40", 40, std::nullopt, "Shop"},
        ReceiptCase{"zeros_only", "Shop\nTotal 0\n₹ 0", std::nullopt, std::nullopt, "Shop"},
        ReceiptCase{"empty", "", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Recognised text may hold any bytes. A well-formed sequence is one character; any other byte
// stands for itself, so the merchant line is always UTF-8.
TEST(ReceiptTextBytes, OnlyWellFormedSequencesAreCharacters) {
  struct Case {
    const char* what;
    std::string bytes; // after "Shop"
    std::string kept;  // in the merchant, after "Shop"
  } cases[] = {
      {"two bytes", "\xC3\xA9", "\xC3\xA9"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"the last code point, U+10FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"beyond U+10FFFF from F4", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      {"lead byte F5", "\xF5\x80\x80\x80", "\xC3\xB5\xC2\x80\xC2\x80\xC2\x80"},
      {"lead byte F7", "\xF7\xBF\xBF\xBF", "\xC3\xB7\xC2\xBF\xC2\xBF\xC2\xBF"},
      {"lead byte FF", "\xFF\xBF\xBF\xBF", "\xC3\xBF\xC2\xBF\xC2\xBF\xC2\xBF"},
      {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"overlong in three bytes", "\xE0\x80\xAF", "\xC3\xA0\xC2\x80\xC2\xAF"},
      {"cut short by the end of the line", "\xE2\x82", "\xC3\xA2\xC2\x82"},
  };
  for (const Case& c : cases) {
    const ReceiptFields f = parseReceiptText("Shop" + c.bytes + "\nTotal 5");
    EXPECT_EQ(f.merchant, "Shop" + c.kept) << c.what;
    EXPECT_EQ(f.amount, 5) << c.what;
  }
  // A character beyond U+FFFF counts once among the five allowed between word and figure.
  EXPECT_EQ(parseReceiptText("Shop\nTotal\xF0\x9F\x98\x80\xF0\x9F\x98\x80:: 7").amount, 7);
  EXPECT_EQ(parseReceiptText("Shop\nTotal\xF5\x80\x80\x80: 7").amount, std::nullopt)
      << "four bytes that are no character are four";
}

} // namespace
} // namespace tavelo
