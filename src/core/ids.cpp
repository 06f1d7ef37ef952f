#include "ids.h"

#include <cmath>
#include <limits>

namespace tavelo {

namespace {
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
}

std::string toBase36(std::uint64_t n) {
  if (n == 0)
    return "0";
  std::string out;
  while (n > 0) {
    out.insert(out.begin(), kDigits[n % 36]);
    n /= 36;
  }
  return out;
}

std::string fractionToBase36(double fraction) {
  std::string out;
  if (!(fraction > 0 && fraction < 1))
    return out;
  // Digits until the rest is below the double's resolution at this magnitude, the last one
  // rounded, as JavaScript engines write a fraction in another radix.
  double delta =
      std::max(std::nextafter(0.0, 1.0), 0.5 * (std::nextafter(fraction, 2.0) - fraction));
  double rest = fraction;
  while (rest >= delta) {
    rest *= 36;
    delta *= 36;
    int digit = static_cast<int>(rest);
    out.push_back(kDigits[digit]);
    rest -= digit;
    if ((rest > 0.5 || (rest == 0.5 && (digit & 1))) && rest + delta > 1) {
      // Round up, carrying into earlier digits; a carry out of the first digit drops them all.
      while (!out.empty()) {
        const char c = out.back();
        out.pop_back();
        digit = c > '9' ? c - 'a' + 10 : c - '0';
        if (digit + 1 < 36) {
          out.push_back(kDigits[digit + 1]);
          break;
        }
      }
      break;
    }
  }
  return out;
}

RandomIdGenerator::RandomIdGenerator() : engine_(std::random_device{}()) {}

std::string RandomIdGenerator::next(dates::Millis now) {
  // 52 random bits make the double in [0, 1) that JavaScript's Math.random gives.
  const std::uint64_t bits = engine_() >> 12;
  double fraction = static_cast<double>(bits) / static_cast<double>(std::uint64_t{1} << 52);
  if (fraction <= 0)
    fraction = std::numeric_limits<double>::min();
  return fractionToBase36(fraction) + toBase36(static_cast<std::uint64_t>(now < 0 ? 0 : now));
}

} // namespace tavelo
