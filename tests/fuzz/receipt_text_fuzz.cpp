// The receipt reader on arbitrary bytes, as a text recogniser may hand back anything: nothing may
// crash, the merchant line is UTF-8 of its own, a date is a real day and an amount is above zero.
#include "core/dates.h"
#include "fuzz_check.h"
#include "money/receipt_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using tavelo::fuzz::check;

namespace {

// Well-formed UTF-8 by the table of the Unicode standard: no overlong forms, no surrogates, nothing
// beyond U+10FFFF. Written apart from the reader's own decoder so that both cannot share a fault.
bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    unsigned char low = 0x80, high = 0xBF;
    std::size_t extra = 0;
    if (b < 0x80)
      extra = 0;
    else if (b >= 0xC2 && b <= 0xDF)
      extra = 1;
    else if (b == 0xE0)
      extra = 2, low = 0xA0;
    else if (b == 0xED)
      extra = 2, high = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF)
      extra = 2;
    else if (b == 0xF0)
      extra = 3, low = 0x90;
    else if (b == 0xF4)
      extra = 3, high = 0x8F;
    else if (b >= 0xF1 && b <= 0xF3)
      extra = 3;
    else
      return false;
    if (extra > s.size() - i - 1)
      return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
        return false;
    }
    i += extra + 1;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tavelo::ReceiptFields fields = tavelo::parseReceiptText(text);
  if (fields.merchant) {
    check(isUtf8(*fields.merchant), "the merchant is not UTF-8", *fields.merchant);
    check(fields.merchant->find('\n') == std::string::npos, "the merchant spans lines",
          *fields.merchant);
  }
  if (fields.date) {
    const auto day = tavelo::dates::parseDateKey(*fields.date);
    check(day && tavelo::dates::formatDateKey(*day) == *fields.date, "the date is no real day",
          *fields.date);
  }
  if (fields.amount)
    check(std::isfinite(*fields.amount) && *fields.amount > 0, "the amount is not above zero",
          std::to_string(*fields.amount));
  return 0;
}
