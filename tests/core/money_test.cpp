#include "core/money.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace tavelo;

struct GroupingCase {
  double value;
  const char* shown; // what a browser's toLocaleString("en-IN", {maximumFractionDigits: 3}) gives
};

class GroupedAmount : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(GroupedAmount, MatchesTheIndianLocale) {
  EXPECT_EQ(money::grouped(GetParam().value), GetParam().shown) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupedAmount,
    ::testing::Values(
        // Grouping: three digits, then pairs.
        GroupingCase{0, "0"}, GroupingCase{100, "100"}, GroupingCase{1000, "1,000"},
        GroupingCase{4100, "4,100"}, GroupingCase{100000, "1,00,000"},
        GroupingCase{1234567.891, "12,34,567.891"}, GroupingCase{12345.6, "12,345.6"},
        // Large values keep every digit of their shortest decimal.
        GroupingCase{1e21, "1,00,00,00,00,00,00,00,00,00,000"},
        GroupingCase{123456789012345680000.0, "12,34,56,78,90,12,34,56,80,000"},
        GroupingCase{1e15 + 0.3, "1,00,00,00,00,00,00,000.2"},
        // Rounding of the shortest decimal, half away from zero, trailing zeros dropped.
        GroupingCase{1.2345, "1.235"}, GroupingCase{1.0005, "1.001"}, GroupingCase{2.675, "2.675"},
        GroupingCase{0.0125, "0.013"}, GroupingCase{0.1 + 0.2, "0.3"},
        GroupingCase{999.9996, "1,000"}, GroupingCase{99999.9995, "1,00,000"},
        // Tiny amounts.
        GroupingCase{0.0004, "0"}, GroupingCase{0.0005, "0.001"}, GroupingCase{5e-7, "0"},
        // Negatives keep their sign, even when they round to zero.
        GroupingCase{-1234.5678, "-1,234.568"}, GroupingCase{-0.0001, "-0"},
        GroupingCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
        GroupingCase{std::numeric_limits<double>::infinity(), "∞"},
        GroupingCase{-std::numeric_limits<double>::infinity(), "-∞"}));

TEST(MoneyAmount, PutsTheSymbolBeforeTheGroupedNumber) {
  EXPECT_EQ(money::amount("₹", 1234567.5), "₹12,34,567.5");
  EXPECT_EQ(money::amount("$", 0), "$0");
}

TEST(MoneyAmount, FewerDecimalsWhenAsked) {
  EXPECT_EQ(money::grouped(1234.56, 0), "1,235");
  EXPECT_EQ(money::grouped(0.5, 0), "1");
  EXPECT_EQ(money::grouped(9.96, 1), "10");
}

TEST(CurrencySymbol, RupeeWhenTheProfileHasNone) {
  EXPECT_EQ(money::currencySymbol(""), "₹");
  EXPECT_EQ(money::currencySymbol("$"), "$");
}

} // namespace
