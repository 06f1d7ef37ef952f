#pragma once

#include <string>
#include <string_view>

// How every money page writes an amount: the currency symbol followed by the number with Indian
// digit grouping ("12,34,567.891"), as the "en-IN" locale of a browser shows it.
namespace tavelo::money {

// The symbol shown before amounts: the profile's currency, or "₹" when it is empty.
std::string_view currencySymbol(std::string_view profileCurrency);

// The number grouped the Indian way with at most `maxFractionDigits` decimals (0 to 3 by
// default). The shortest decimal that reads back as the value is rounded half away from zero, so
// 1.0005 gives "1.001" and 0.0004 gives "0". NaN is "NaN", infinities "∞" and "-∞".
std::string grouped(double value, int maxFractionDigits = 3);

// The symbol followed by the grouped number: "₹12,34,567.891".
std::string amount(std::string_view symbol, double value);

// The value with exactly `decimals` (0 to 3) decimals and no grouping, ties away from zero on the
// value's exact binary form, and a minus for any negative value ("-0.0" included): what a
// browser's toFixed writes.
std::string fixed(double value, int decimals);

} // namespace tavelo::money
