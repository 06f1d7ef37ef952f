// The JSON reader and writer on arbitrary bytes: nothing may crash, a parsed value writes a text
// that reads back to the same text, an element flagged canonical is exactly what the writer gives,
// and numbers read as the C library reads them.
#include "core/json.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace json = tavelo::json;
using tavelo::fuzz::check;

namespace {

std::optional<json::Value> tryParse(std::string_view text) {
  try {
    return json::parse(text);
  } catch (const json::ParseError&) {
    return std::nullopt;
  }
}

// parse → stringify → parse gives the same text again, compact and indented alike.
void checkRoundTrip(const json::Value& value) {
  const std::string once = json::stringify(value);
  const std::optional<json::Value> again = tryParse(once);
  check(again.has_value(), "the writer's text does not parse", once);
  check(json::stringify(*again) == once, "stringify(parse(stringify(v))) differs", once);
  const std::optional<json::Value> pretty = tryParse(json::stringifyPretty(value, 3));
  check(pretty && json::stringify(*pretty) == once, "the indented text reads back differently",
        once);
}

// A lone number reads as strtod reads it (both round correctly; out of range is ±inf or 0).
void checkNumber(std::string_view text, const json::Value& value) {
  if (!value.isNumber())
    return;
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::strchr(" \t\r\n", text[begin]))
    ++begin;
  while (end > begin && std::strchr(" \t\r\n", text[end - 1]))
    --end;
  const std::string digits(text.substr(begin, end - begin));
  const double expected = std::strtod(digits.c_str(), nullptr);
  check(value.asNumber() == expected, "a number reads differently from strtod", digits);
}

void checkElements(std::string_view text, const std::optional<json::Value>& whole) {
  std::vector<json::Element> elements;
  try {
    elements = json::parseArrayElements(text);
  } catch (const json::ParseError&) {
    check(!whole || !whole->isArray(), "parseArrayElements rejects an array parse reads");
    return;
  }
  check(whole && whole->isArray() && whole->asArray().size() == elements.size(),
        "parseArrayElements reads what parse does not");
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const json::Element& e = elements[i];
    check(e.value == whole->asArray()[i], "an element differs from parse's item");
    const std::optional<json::Value> own = tryParse(e.text);
    check(own && *own == e.value, "an element's text does not read as its value", e.text);
    if (e.canonical)
      check(json::stringify(e.value) == e.text, "a canonical element is not the writer's text",
            e.text);
  }
}

// Any bytes written as a string literal make valid JSON (invalid UTF-8 becomes U+FFFD).
void checkStringWriter(std::string_view bytes) {
  std::string literal;
  json::writeString(bytes, literal);
  const std::optional<json::Value> back = tryParse(literal);
  check(back && back->isString(), "writeString gives text that does not parse", literal);
  std::string again;
  json::writeString(back->asString(), again);
  check(again == literal, "a written string does not write back the same", literal);
}

// Every finite double is written in digits that read back as exactly that double.
void checkNumberWriter(std::string_view bytes) {
  if (bytes.size() < sizeof(double))
    return;
  double d;
  std::memcpy(&d, bytes.data(), sizeof d);
  std::string text;
  json::writeNumber(d, text);
  const std::optional<json::Value> back = tryParse(text);
  check(back.has_value(), "writeNumber gives text that does not parse", text);
  if (std::isfinite(d))
    check(back->isNumber() && back->asNumber() == d, "a written number reads back different", text);
  else
    check(back->isNull(), "a non-finite number is not written as null", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<json::Value> value = tryParse(text);
  if (value) {
    checkRoundTrip(*value);
    checkNumber(text, *value);
  }
  checkElements(text, value);
  checkStringWriter(text);
  checkNumberWriter(text);
  return 0;
}
