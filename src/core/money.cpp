#include "money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace tavelo::money {

namespace {

// The shortest decimal of a finite, non-negative value as its digits and the position of the
// decimal point within them (negative or past the end when zeros must be added).
struct Decimal {
  std::string digits; // no leading zeros, except for the value 0 itself
  int point = 0;      // digits before the point
};

Decimal shortestDecimal(double value) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer,
                              error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  // "d.ddde±xx"
  const std::size_t e = text.find('e');
  Decimal out;
  for (char c : text.substr(0, e))
    if (c != '.')
      out.digits += c;
  out.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  return out;
}

// Rounds to `fraction` decimals, half away from zero (the value is non-negative here).
void roundTo(Decimal& d, int fraction) {
  const int keep = d.point + fraction; // digits that stay
  if (keep >= static_cast<int>(d.digits.size()))
    return;
  if (keep < 0) {
    d = Decimal{"0", 1};
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      char& c = d.digits[static_cast<std::size_t>(i)];
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  if (d.digits.empty())
    d = Decimal{"0", 1};
}

// 1234567 → "12,34,567": the last three digits, then pairs.
std::string groupIndian(const std::string& whole) {
  const std::size_t n = whole.size();
  if (n <= 3)
    return whole;
  std::string head = whole.substr(0, n - 3);
  std::string out;
  const std::size_t lead = head.size() % 2;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (i > 0 && (i - lead) % 2 == 0)
      out += ',';
    out += head[i];
  }
  return out + ',' + whole.substr(n - 3);
}

} // namespace

std::string_view currencySymbol(std::string_view profileCurrency) {
  return profileCurrency.empty() ? std::string_view("₹") : profileCurrency;
}

std::string grouped(double value, int maxFractionDigits) {
  if (std::isnan(value))
    return "NaN";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value))
    return sign + "∞";
  Decimal d = shortestDecimal(std::fabs(value));
  if (d.digits == "0")
    d.point = 1;
  roundTo(d, maxFractionDigits);

  std::string whole, fraction;
  const int count = static_cast<int>(d.digits.size());
  for (int i = 0; i < std::max(d.point, 1); ++i)
    whole +=
        (i < d.point && i < count && d.point > 0) ? d.digits[static_cast<std::size_t>(i)] : '0';
  for (int i = std::max(d.point, 0); i < count; ++i) {
    // Zeros between the point and the first digit of a value below 0.1.
    while (static_cast<int>(fraction.size()) < i - d.point)
      fraction += '0';
    fraction += d.digits[static_cast<std::size_t>(i)];
  }
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  std::string out = sign + groupIndian(whole);
  if (!fraction.empty())
    out += '.' + fraction;
  return out;
}

std::string amount(std::string_view symbol, double value) {
  return std::string(symbol) + grouped(value);
}

std::string fixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 3);
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  long double scale = 1;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  // A double times 10^3 fits the long double's 64-bit mantissa exactly, so the tie test sees the
  // true value.
  const long double scaled = std::fabs(static_cast<long double>(value)) * scale;
  long double whole = std::floor(scaled);
  if (scaled - whole >= 0.5L)
    whole += 1;
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.0Lf", whole);
  std::string digits(buffer);
  if (decimals > 0) {
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  }
  return (value < 0 ? "-" : "") + digits;
}

} // namespace tavelo::money
