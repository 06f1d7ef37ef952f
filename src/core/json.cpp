/*
 * Turns JSON text into Value trees and writes such trees back as compact or indented text. Reading
 * is a single-pass recursive descent over a byte range: each nested value is built on stacks
 * shared by the whole parse, then moved into an array or object of exact size. The parser is a
 * template, so the extra check of whether an element's text matches the writer's output is
 * compiled in only for parseArrayElements. Reader and writer share one byte table and one UTF-8
 * check, and the canonical test holds only while both agree on escapes, number layout and key
 * order.
 */
#include "core/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>

namespace tavelo::json {

// ---------------------------------------------------------------------------------------------
// Value

bool Value::asBool(bool fallback) const {
  const bool* b = std::get_if<bool>(&data_);
  return b ? *b : fallback;
}

double Value::asNumber(double fallback) const {
  const double* d = std::get_if<double>(&data_);
  return d ? *d : fallback;
}

const std::string& Value::asString() const {
  // The result is a reference, so the fallback needs static storage; a local empty string would be
  // gone on return.
  static const std::string empty;
  const std::string* s = std::get_if<std::string>(&data_);
  return s ? *s : empty;
}

const json::Array& Value::asArray() const {
  static const json::Array empty;
  const json::Array* a = std::get_if<json::Array>(&data_);
  return a ? *a : empty;
}

const json::Object& Value::asObject() const {
  static const json::Object empty;
  const json::Object* o = std::get_if<json::Object>(&data_);
  return o ? *o : empty;
}

// Switching type destroys the old content, so references taken from asString() or asObject()
// before the switch no longer hold.
json::Array& Value::array() {
  if (!isArray()) {
    data_ = json::Array{};
  }
  return *std::get_if<json::Array>(&data_);
}

json::Object& Value::object() {
  if (!isObject()) {
    data_ = json::Object{};
  }
  return *std::get_if<json::Object>(&data_);
}

// Linear scan that returns the first match. The pointer goes into the member vector, so a later
// set() that appends, or an erase(), can invalidate it.
const Value* Value::find(std::string_view key) const {
  const json::Object* o = std::get_if<json::Object>(&data_);
  if (!o) {
    return nullptr;
  }
  for (const Member& m : *o) {
    if (m.first == key) {
      return &m.second;
    }
  }
  return nullptr;
}

void Value::set(std::string_view key, Value v) {
  // object() runs first, so a value of another type is dropped here even though nothing has been
  // stored yet.
  json::Object& o = object();
  for (Member& m : o) {
    if (m.first == key) {
      m.second = std::move(v);
      return;
    }
  }
  o.emplace_back(std::string(key), std::move(v));
}

bool Value::erase(std::string_view key) {
  json::Object* o = std::get_if<json::Object>(&data_);
  if (!o) {
    return false;
  }
  auto it = std::find_if(o->begin(), o->end(), [&](const Member& m) { return m.first == key; });
  if (it == o->end()) {
    return false;
  }
  // Vector erase shifts the later members down, which keeps insertion order for the writer.
  o->erase(it);
  return true;
}

// Compares the held type first, then the content. Objects compare as lists, so the same members in
// another order are unequal, and a NaN is unequal to itself.
bool operator==(const Value& a, const Value& b) {
  return a.data_ == b.data_;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Shared helpers

// Bytes that go into a JSON string literal unchanged without further checks.
constexpr std::array<bool, 256> kPlain = [] {
  // Starts all false, so control bytes, the quote, the backslash and everything from 0x80 up leave
  // the fast loops and are looked at one by one.
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) {
    t[c] = c != '"' && c != '\\';
  }
  return t;
}();

struct Utf8Seq {
  int len;    // bytes consumed (for an invalid sequence: its maximal well-formed prefix, >= 1)
  bool valid; // a well-formed UTF-8 sequence
};

// Decodes the shape of one multi-byte UTF-8 sequence at p (p < end, *p >= 0x80).
inline Utf8Seq utf8Sequence(const unsigned char* p, const unsigned char* end) {
  const unsigned c = p[0];
  int n;
  unsigned lo = 0x80;
  unsigned hi = 0xBF;
  // 0x80..0xBF are continuation bytes and 0xC0 and 0xC1 could only start overlong forms, so none
  // of them can lead a sequence.
  if (c < 0xC2) {
    return {1, false};
  } else if (c < 0xE0) {
    n = 2;
  } else if (c < 0xF0) {
    n = 3;
    if (c == 0xE0) {
      lo = 0xA0; // overlong
    } else if (c == 0xED) {
      hi = 0x9F; // surrogates
    }
  } else if (c < 0xF5) {
    n = 4;
    if (c == 0xF0) {
      lo = 0x90; // overlong
    } else if (c == 0xF4) {
      hi = 0x8F; // above U+10FFFF
    }
  } else {
    return {1, false};
  }
  // Only the second byte has a narrowed range. For E0 80 80 the second byte is below 0xA0, so the
  // answer is length 1, and the writer then treats the two 0x80 bytes as separate errors.
  const std::ptrdiff_t avail = end - p;
  if (avail < 2 || p[1] < lo || p[1] > hi) {
    return {1, false};
  }
  // i counts the bytes accepted so far. E2 82 followed by a quote stops at i = 2 with n = 3,
  // giving length 2 and invalid, so the quote is not swallowed.
  int i = 2;
  while (i < n && i < avail && (p[i] & 0xC0) == 0x80) {
    ++i;
  }
  return {i, i == n};
}

// A UTF-16 surrogate stored in its 3-byte WTF-8 form (ED A0..BF 80..BF); returns it or 0.
inline unsigned wtf8Surrogate(const unsigned char* p, const unsigned char* end) {
  // The length test comes first because the others read up to p[2]. Example: ED A0 BD gives 0xD000
  // | 0x20 << 6 | 0x3D = 0xD83D.
  if (end - p >= 3 && p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xBF && (p[2] & 0xC0) == 0x80) {
    return 0xD000u | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
  }
  return 0;
}

// Picks the shortest form for cp and does not reject surrogates, which readEscape relies on.
// Example: 0x20AC falls in the three-byte branch and becomes E2 82 AC. cp must not exceed
// 0x10FFFF.
inline void appendUtf8(unsigned cp, std::string& out) {
  char buf[4];
  int n;
  if (cp < 0x80) {
    buf[0] = static_cast<char>(cp);
    n = 1;
  } else if (cp < 0x800) {
    buf[0] = static_cast<char>(0xC0 | (cp >> 6));
    buf[1] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    buf[0] = static_cast<char>(0xE0 | (cp >> 12));
    buf[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    buf[2] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    buf[0] = static_cast<char>(0xF0 | (cp >> 18));
    buf[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    buf[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    buf[3] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 4;
  }
  out.append(buf, static_cast<std::size_t>(n));
}

constexpr char kHex[] = "0123456789abcdef";

inline void appendU16Escape(unsigned cu, std::string& out) {
  const char buf[6] = {
      '\\',          'u', kHex[(cu >> 12) & 0xF], kHex[(cu >> 8) & 0xF], kHex[(cu >> 4) & 0xF],
      kHex[cu & 0xF]};
  out.append(buf, 6);
}

// JS property order: keys that are array indices (canonical decimal integers below 2^32 - 1)
// come first in ascending order, then the other keys in insertion order.
inline bool arrayIndexKey(std::string_view k, std::uint32_t& index) {
  // Ten digits are enough for the largest index, 4294967294, and keep the 64-bit sum below from
  // overflowing. "0" passes, while "01" is an ordinary name because it is not the canonical
  // spelling.
  if (k.empty() || k.size() > 10 || k[0] < '0' || k[0] > '9' || (k[0] == '0' && k.size() > 1)) {
    return false;
  }
  std::uint64_t v = 0;
  for (char c : k) {
    if (c < '0' || c > '9') {
      return false;
    }
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v >= 0xFFFFFFFFu) {
    return false;
  }
  index = static_cast<std::uint32_t>(v);
  return true;
}

// Calls f once per member in output order: keys b, 2, a, 1 are visited as 1, 2, b, a. The first
// scan lets objects without index keys, the plain case, go through with no allocation. f must not
// change o, since pointers to its members are held meanwhile.
template <class F> void forEachMemberInJsOrder(const Object& o, F&& f) {
  std::uint32_t index = 0;
  const bool reorder = std::any_of(o.begin(), o.end(),
                                   [&](const Member& m) { return arrayIndexKey(m.first, index); });
  if (!reorder) {
    for (const Member& m : o) {
      f(m);
    }
    return;
  }
  std::vector<std::pair<std::uint32_t, const Member*>> indexed;
  std::vector<const Member*> named;
  for (const Member& m : o) {
    if (arrayIndexKey(m.first, index)) {
      indexed.emplace_back(index, &m);
    } else {
      named.push_back(&m);
    }
  }
  // Stable, so members with the same index key, possible in an Object built by hand, keep their
  // relative order.
  std::stable_sort(indexed.begin(), indexed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& e : indexed) {
    f(*e.second);
  }
  for (const Member* m : named) {
    f(*m);
  }
}

// ---------------------------------------------------------------------------------------------
// Writer

void writeCompact(const Value& v, std::string& out) {
  // Appends to out and recurses once per nesting level. Null, bool, number and string also arrive
  // here from writeIndented, so both layouts spell them identically.
  switch (v.type()) {
  case Value::Type::Null:
    out += "null";
    break;
  case Value::Type::Bool:
    out += v.asBool() ? "true" : "false";
    break;
  case Value::Type::Number:
    writeNumber(v.asNumber(), out);
    break;
  case Value::Type::String:
    writeString(v.asString(), out);
    break;
  case Value::Type::Array: {
    out += '[';
    bool first = true;
    for (const Value& e : v.asArray()) {
      if (!first) {
        out += ',';
      }
      first = false;
      writeCompact(e, out);
    }
    out += ']';
    break;
  }
  case Value::Type::Object: {
    out += '{';
    bool first = true;
    forEachMemberInJsOrder(v.asObject(), [&](const Member& m) {
      if (!first) {
        out += ',';
      }
      first = false;
      writeString(m.first, out);
      out += ':';
      writeCompact(m.second, out);
    });
    out += '}';
    break;
  }
  }
}

// level is the depth of the container being written: its items go on lines indented by step *
// (level + 1) and its closing bracket on one indented by step * level. The caller has already
// written the indent before the value itself.
void writeIndented(const Value& v, std::string& out, int step, int level) {
  const auto newline = [&](int l) {
    out += '\n';
    out.append(static_cast<std::size_t>(step * l), ' ');
  };
  switch (v.type()) {
  case Value::Type::Array: {
    const Array& a = v.asArray();
    // An empty container stays on one line, as in JSON.stringify; without this exit a line break
    // would land between the brackets.
    if (a.empty()) {
      out += "[]";
      return;
    }
    out += '[';
    bool first = true;
    for (const Value& e : a) {
      if (!first) {
        out += ',';
      }
      first = false;
      newline(level + 1);
      writeIndented(e, out, step, level + 1);
    }
    newline(level);
    out += ']';
    return;
  }
  case Value::Type::Object: {
    const Object& o = v.asObject();
    if (o.empty()) {
      out += "{}";
      return;
    }
    out += '{';
    bool first = true;
    forEachMemberInJsOrder(o, [&](const Member& m) {
      if (!first) {
        out += ',';
      }
      first = false;
      newline(level + 1);
      writeString(m.first, out);
      out += ": ";
      writeIndented(m.second, out, step, level + 1);
    });
    newline(level);
    out += '}';
    return;
  }
  default:
    writeCompact(v, out);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Reader

constexpr int kMaxDepth = 512;

inline bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
// Exactly the four whitespace characters JSON allows; std::isspace would also accept form feed and
// vertical tab.
inline bool isWs(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

inline int hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Reads four hex digits at p; -1 when they are not all hex. `lower` tells whether no digit was an
// upper-case letter (the writer's form).
inline int readHex4(const char* p, bool& lower) {
  // The caller must make sure four bytes are readable at p. After a -1 result, lower says nothing
  // about the whole group.
  int v = 0;
  lower = true;
  for (int i = 0; i < 4; ++i) {
    const int h = hexValue(p[i]);
    if (h < 0) {
      return -1;
    }
    if (p[i] >= 'A' && p[i] <= 'F') {
      lower = false;
    }
    v = v * 16 + h;
  }
  return v;
}

// Track: also work out whether each value's text is exactly what the writer gives for it.
template <bool Track> class Parser {
public:
  // Keeps bare pointers into text, so the text must outlive the parser and the views that
  // elements() returns.
  explicit Parser(std::string_view text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  Value document() {
    skipOuterWs();
    Value v = readValue(0);
    skipOuterWs();
    if (p_ != end_) {
      fail("unexpected text after the end of the document");
    }
    return v;
  }

  // Reads the outer array by hand instead of through readArray, so that each element's start and
  // end in the text are known.
  std::vector<Element> elements() {
    std::vector<Element> out;
    skipOuterWs();
    if (p_ == end_ || *p_ != '[') {
      fail(p_ == end_ ? "unexpected end of input, expected '['" : "expected '['");
    }
    ++p_;
    skipOuterWs();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        // Skips without touching canonical_: whitespace between elements belongs to the outer
        // array, not to an element's own text.
        skipOuterWs();
        const char* start = p_;
        // Reading only ever lowers this flag, so it has to be raised again before each element or
        // one odd element would mark all later ones.
        canonical_ = true;
        // Depth 1, because the outer array already counts as one open level toward kMaxDepth.
        Value v = readValue(1);
        out.push_back(Element{std::move(v),
                              std::string_view(start, static_cast<std::size_t>(p_ - start)),
                              canonical_});
        skipOuterWs();
        if (p_ == end_) {
          fail("unexpected end of input, expected ',' or ']'");
        }
        // After a comma the loop goes straight to readValue, which rejects ']', so a trailing
        // comma is an error.
        if (*p_ == ',') {
          ++p_;
          continue;
        }
        if (*p_ == ']') {
          ++p_;
          break;
        }
        fail("expected ',' or ']'");
      }
    }
    skipOuterWs();
    if (p_ != end_) {
      fail("unexpected text after the end of the document");
    }
    return out;
  }

private:
  // Builds the message with the offending byte and its offset. For {"a"} it reads: JSON: expected
  // ':' (found '}') at byte 4. At the end of input there is no byte to show, so that part is left
  // out.
  [[noreturn, gnu::cold, gnu::noinline]] void failAt(const char* at, const char* msg) const {
    const auto offset = static_cast<std::size_t>(at - begin_);
    std::string what = "JSON: ";
    what += msg;
    if (at < end_) {
      const auto c = static_cast<unsigned char>(*at);
      what += " (found ";
      if (c >= 0x21 && c < 0x7F) {
        what += '\'';
        what += static_cast<char>(c);
        what += '\'';
      } else {
        what += "byte 0x";
        what += kHex[c >> 4];
        what += kHex[c & 0xF];
      }
      what += ')';
    }
    what += " at byte ";
    what += std::to_string(offset);
    throw ParseError(what, offset);
  }
  [[noreturn]] void fail(const char* msg) const { failAt(p_, msg); }

  void skipOuterWs() {
    while (p_ != end_ && isWs(*p_)) {
      ++p_;
    }
  }
  // Used inside arrays and objects, where stringify() writes no whitespace, so skipping even one
  // byte means the text is not canonical.
  void skipWs() {
    const char* start = p_;
    skipOuterWs();
    if constexpr (Track) {
      if (p_ != start) {
        canonical_ = false;
      }
    }
  }

  // Chooses by the first byte without consuming it; each reader expects p_ still on that byte.
  // depth is the number of containers already open around this value.
  Value readValue(int depth) {
    if (p_ == end_) {
      fail("unexpected end of input, expected a value");
    }
    switch (*p_) {
    case '{':
      return readObject(depth);
    case '[':
      return readArray(depth);
    case '"': {
      std::string s;
      readString(s);
      return Value(std::move(s));
    }
    case 't':
      readLiteral("true");
      return Value(true);
    case 'f':
      readLiteral("false");
      return Value(false);
    case 'n':
      readLiteral("null");
      return Value(nullptr);
    default:
      if (*p_ == '-' || isDigit(*p_)) {
        return Value(readNumber());
      }
      fail("unexpected character, expected a value");
    }
  }

  // Checks only the word itself. In "truex" the x is left over and is refused by the caller, which
  // expects a separator, a closing bracket or the end.
  void readLiteral(const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) {
      fail("invalid literal");
    }
    p_ += n;
  }

  // Depths 0 to 511 pass, so 512 nested containers are accepted and the 513th fails. This bounds
  // the recursion of readValue and with it the call stack.
  void enter(int depth) const {
    if (depth >= kMaxDepth) {
      fail("nesting too deep");
    }
  }

  Value readArray(int depth) {
    enter(depth);
    ++p_; // '['
    skipWs();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return Value(Array{});
    }
    // Items from base upward belong to this array. For [1,[2,3]] the inner array starts at base 1,
    // takes 2 and 3, and trims the stack back to size 1 before the outer one pushes the result.
    const std::size_t base = values_.size();
    for (;;) {
      skipWs();
      values_.push_back(readValue(depth + 1));
      skipWs();
      if (p_ == end_) {
        fail("unexpected end of input, expected ',' or ']'");
      }
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == ']') {
        ++p_;
        break;
      }
      fail("expected ',' or ']'");
    }
    // Items are gathered on a shared stack so that each array is allocated once, at its size.
    const auto first = values_.begin() + static_cast<std::ptrdiff_t>(base);
    Array a(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
    // Removes the moved-from items but keeps the vector's capacity for the arrays that follow.
    values_.erase(first, values_.end());
    return Value(std::move(a));
  }

  // Maps a key to a bit number 0..63 from its length, first and last byte. "id" gives 2 * 31 + 105
  // * 7 + 100 = 897, and 897 & 63 = 1. Different keys may share a bit; that only costs a scan.
  static unsigned keyHashBit(const std::string& k) {
    unsigned h = static_cast<unsigned>(k.size());
    if (!k.empty()) {
      h = h * 31 + static_cast<unsigned char>(k.front()) * 7 + static_cast<unsigned char>(k.back());
    }
    return h & 63;
  }

  Value readObject(int depth) {
    enter(depth);
    ++p_; // '{'
    skipWs();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return Value(Object{});
    }
    const std::size_t base = members_.size();
    // Duplicate keys: the last value wins, at the first one's position (as JSON.parse). Small
    // objects are checked as they are read, with a 64-bit filter to skip most comparisons;
    // large ones once at the end.
    constexpr std::size_t kEagerLimit = 32;
    std::uint64_t seen = 0;
    bool mergeAtEnd = false;
    // Signed 64-bit, so that -1 lies below every index, including 0, and the largest index still
    // fits.
    std::int64_t lastIndexKey = -1;
    bool namedKeySeen = false;
    for (;;) {
      skipWs();
      if (p_ == end_ || *p_ != '"') {
        fail(p_ == end_ ? "unexpected end of input, expected a member name"
                        : "expected a member name");
      }
      std::string key;
      readString(key);
      if constexpr (Track) {
        std::uint32_t index = 0;
        if (arrayIndexKey(key, index)) {
          // Canonical order needs all index keys first and strictly rising. {"b":1,"2":2} fails
          // because the writer puts "2" first; a repeated index key fails through the equality.
          if (namedKeySeen || static_cast<std::int64_t>(index) <= lastIndexKey) {
            canonical_ = false; // the writer would move this key
          }
          lastIndexKey = index;
        } else {
          namedKeySeen = true;
        }
      }
      skipWs();
      if (p_ == end_ || *p_ != ':') {
        fail(p_ == end_ ? "unexpected end of input, expected ':'" : "expected ':'");
      }
      ++p_;
      skipWs();
      Value v = readValue(depth + 1);
      // Taken after the value is read: nested objects use the same stack but have trimmed it back
      // by now, so this counts only this object's stored members.
      const std::size_t count = members_.size() - base;
      bool replaced = false;
      if (count < kEagerLimit) {
        const std::uint64_t bit = std::uint64_t{1} << keyHashBit(key);
        // A clear bit proves the key is new. A set bit may be a collision, so the names are
        // compared before anything is replaced.
        if (seen & bit) {
          for (std::size_t i = base; i < members_.size(); ++i) {
            if (members_[i].first == key) {
              // {"a":1,"b":2,"a":3} becomes a = 3, b = 2: the new value goes into the old slot and
              // the key is not stored again.
              members_[i].second = std::move(v);
              replaced = true;
              if constexpr (Track) {
                canonical_ = false;
              }
              break;
            }
          }
        }
        seen |= bit;
      } else {
        // From the 33rd stored member on, keys are appended unchecked, so repeats of early or late
        // keys stay until mergeDuplicates runs.
        mergeAtEnd = true;
      }
      if (!replaced) {
        members_.emplace_back(std::move(key), std::move(v));
      }
      skipWs();
      if (p_ == end_) {
        fail("unexpected end of input, expected ',' or '}'");
      }
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == '}') {
        ++p_;
        break;
      }
      fail("expected ',' or '}'");
    }
    if (mergeAtEnd) {
      mergeDuplicates(base);
    }
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(base);
    Object o(std::make_move_iterator(first), std::make_move_iterator(members_.end()));
    members_.erase(first, members_.end());
    return Value(std::move(o));
  }

  // Sorts positions rather than members, so the reading order survives. The stable sort keeps
  // equal keys in the order they were read: the first of a group is the slot to keep, the last
  // holds the winning value.
  void mergeDuplicates(std::size_t base) {
    const std::size_t n = members_.size() - base;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
      order[i] = base + i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return members_[a].first < members_[b].first;
    });
    std::vector<bool> drop(n, false);
    bool any = false;
    for (std::size_t i = 0; i < n;) {
      // [i, j) is one group of equal keys. For x, y, x at base 0 the order is 0, 2, 1: slot 2 is
      // dropped and its value moves to slot 0.
      std::size_t j = i + 1;
      while (j < n && members_[order[j]].first == members_[order[i]].first) {
        drop[order[j] - base] = true;
        ++j;
      }
      if (j - i > 1) {
        members_[order[i]].second = std::move(members_[order[j - 1]].second);
        any = true;
      }
      i = j;
    }
    if (!any) {
      return;
    }
    if constexpr (Track) {
      canonical_ = false;
    }
    // Closes the gaps in place, with w as the next slot to fill. Members not yet displaced are
    // skipped, since moving a string or vector onto itself leaves its content unspecified.
    std::size_t w = base;
    for (std::size_t i = 0; i < n; ++i) {
      if (!drop[i]) {
        if (w != base + i) {
          members_[w] = std::move(members_[base + i]);
        }
        ++w;
      }
    }
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(w), members_.end());
  }

  // Reads a string literal starting at its opening quote, appending the decoded text to `out`.
  void readString(std::string& out) {
    // open is kept so that an unterminated string is reported at its opening quote. run marks the
    // start of bytes not copied yet; they are appended in one piece at an escape or at the closing
    // quote.
    const char* open = p_;
    ++p_;
    const char* run = p_;
    for (;;) {
      while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) {
        ++p_;
      }
      if (p_ == end_) {
        failAt(open, "unterminated string");
      }
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return;
      }
      if (c == '\\') {
        out.append(run, p_);
        readEscape(out);
        run = p_;
        continue;
      }
      if (c < 0x20) {
        fail("control character in string");
      }
      const Utf8Seq seq = utf8Sequence(reinterpret_cast<const unsigned char*>(p_),
                                       reinterpret_cast<const unsigned char*>(end_));
      if (!seq.valid) {
        fail("invalid UTF-8 in string");
      }
      p_ += seq.len;
    }
  }

  void readEscape(std::string& out) {
    // Errors point at the backslash, although p_ has moved past it by the time they are found.
    const char* at = p_;
    ++p_; // '\\'
    if (p_ == end_) {
      failAt(at, "unterminated string");
    }
    const char c = *p_++;
    switch (c) {
    case '"':
    case '\\':
      out += c;
      return;
    case '/':
      out += '/';
      // The slash escape is legal JSON, but the writer puts a bare slash.
      if constexpr (Track) {
        canonical_ = false;
      }
      return;
    case 'b':
      out += '\b';
      return;
    case 'f':
      out += '\f';
      return;
    case 'n':
      out += '\n';
      return;
    case 'r':
      out += '\r';
      return;
    case 't':
      out += '\t';
      return;
    case 'u':
      break;
    default:
      failAt(at, "invalid escape sequence");
    }
    bool lower = true;
    // The length is tested before readHex4 looks at four bytes; too little text and a bad digit
    // give the same error.
    const int cu = end_ - p_ >= 4 ? readHex4(p_, lower) : -1;
    if (cu < 0) {
      failAt(at, "invalid \\u escape");
    }
    p_ += 4;
    if (cu >= 0xD800 && cu <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
      bool lower2 = true;
      const int low = readHex4(p_ + 2, lower2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        p_ += 6;
        appendUtf8(0x10000u + ((static_cast<unsigned>(cu) - 0xD800u) << 10) +
                       (static_cast<unsigned>(low) - 0xDC00u),
                   out);
        if constexpr (Track) {
          canonical_ = false; // the writer puts the character itself
        }
        return;
      }
    }
    // A lone surrogate is kept in its WTF-8 form, which appendUtf8 produces for 0xD800..0xDFFF.
    appendUtf8(static_cast<unsigned>(cu), out);
    if constexpr (Track) {
      const bool writerEscapes =
          (cu < 0x20 && cu != '\b' && cu != '\f' && cu != '\n' && cu != '\r' && cu != '\t') ||
          (cu >= 0xD800 && cu <= 0xDFFF);
      if (!writerEscapes || !lower) {
        canonical_ = false;
      }
    }
  }

  // Walks the JSON number grammar by hand, because from_chars alone would accept forms JSON
  // forbids, such as leading zeros.
  double readNumber() {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) {
      ++p_;
    }
    if (p_ == end_ || !isDigit(*p_)) {
      fail("expected a digit");
    }
    std::uint64_t mantissa = 0;
    const char* intStart = p_;
    if (*p_ == '0') {
      ++p_;
      if (p_ != end_ && isDigit(*p_)) {
        fail("leading zeros are not allowed");
      }
    } else {
      while (p_ != end_ && isDigit(*p_)) {
        // Unsigned, so a long run of digits wraps without harm: the sum is used only when there
        // are at most 15 digits.
        mantissa = mantissa * 10 + static_cast<unsigned>(*p_ - '0');
        ++p_;
      }
    }
    const std::ptrdiff_t intDigits = p_ - intStart;
    bool plain = intDigits <= 15;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !isDigit(*p_)) {
        fail("expected a digit after '.'");
      }
      while (p_ != end_ && isDigit(*p_)) {
        ++p_;
      }
      plain = false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
        ++p_;
      }
      if (p_ == end_ || !isDigit(*p_)) {
        fail("expected a digit in the exponent");
      }
      while (p_ != end_ && isDigit(*p_)) {
        ++p_;
      }
      plain = false;
    }
    double d;
    if (plain) {
      // Up to 15 digits: exact in a double, no need for the general conversion.
      d = static_cast<double>(mantissa);
      if (negative) {
        // Negating the double keeps the sign of "-0", which an integer would lose.
        d = -d;
      }
    } else {
      d = convert(start, p_);
    }
    if constexpr (Track) {
      // A plain integer without leading zeros is already the writer's text, so only other forms
      // are written back and compared: 1.50 comes back as 1.5 and 1e3 as 1000. "-0" needs the
      // check because the writer gives 0.
      if (!plain || (negative && mantissa == 0)) {
        numberText_.clear();
        writeNumber(d, numberText_);
        if (std::string_view(numberText_) !=
            std::string_view(start, static_cast<std::size_t>(p_ - start))) {
          canonical_ = false;
        }
      }
    }
    return d;
  }

  // Correctly rounded conversion of an already validated number; out of range goes to infinity or
  // zero as in JavaScript.
  static double convert(const char* start, const char* end) {
    double d = 0;
    // from_chars reports too large and too small with the same error and leaves d unset, so the
    // text has to tell which it was.
    const auto r = std::from_chars(start, end, d);
    if (r.ec != std::errc::result_out_of_range) {
      return d;
    }
    // Decimal exponent of the leading significant digit decides between overflow and underflow.
    const char* p = start;
    const bool negative = *p == '-';
    if (negative) {
      ++p;
    }
    std::int64_t lead = 0;
    if (*p != '0') {
      const char* s = p;
      while (p != end && isDigit(*p)) {
        ++p;
      }
      // Counts integer digits: 123e400 has lead 2, and 2 + 400 is positive, hence infinity.
      lead = (p - s) - 1;
      if (p != end && *p == '.') {
        ++p;
        while (p != end && isDigit(*p)) {
          ++p;
        }
      }
    } else {
      ++p;
      if (p != end && *p == '.') {
        ++p;
        const char* s = p;
        while (p != end && *p == '0') {
          ++p;
        }
        // Counts zeros after the point: 0.001e-400 has two, so lead is -3, and -403 in total gives
        // zero.
        lead = -(p - s) - 1;
        while (p != end && isDigit(*p)) {
          ++p;
        }
      }
    }
    std::int64_t exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
      ++p;
      const bool expNegative = *p == '-';
      if (*p == '+' || *p == '-') {
        ++p;
      }
      while (p != end) {
        // The cap keeps a very long exponent from overflowing the 64-bit sum.
        exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
        ++p;
      }
      if (expNegative) {
        exponent = -exponent;
      }
    }
    // The sign of the sum is enough, as a number that is out of range lies hundreds of powers of
    // ten away from 1.
    const double magnitude = lead + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  // Meaningful only in Parser<true>, for the element being read.
  bool canonical_ = true;
  std::string numberText_;
  std::vector<Value> values_;
  // The counterpart of values_ for object members: nested objects stack up here, each above its
  // parent's base.
  std::vector<Member> members_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Public entry points

void writeString(std::string_view s, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  const auto* run = p;
  // Copies the pending bytes run..p but does not move run; inside the loop, run is reset after the
  // replacement text has been written.
  const auto flush = [&] {
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
  };
  out += '"';
  while (p != end) {
    const unsigned c = *p;
    if (kPlain[c]) {
      ++p;
      continue;
    }
    if (c >= 0x80) {
      const Utf8Seq seq = utf8Sequence(p, end);
      if (seq.valid) {
        p += seq.len;
        continue;
      }
      flush();
      // Surrogate bytes fail the UTF-8 check, so they are sorted out here. ED A0 BD ED B8 80 is
      // 0xD83D with 0xDE00 and is written as the single character U+1F600.
      if (const unsigned hi = wtf8Surrogate(p, end)) {
        // A high surrogate directly followed by a low one is a pair to JavaScript.
        const unsigned lo = hi <= 0xDBFF ? wtf8Surrogate(p + 3, end) : 0;
        // Rejects both 0, meaning no surrogate follows, and a second high one; the first is then
        // escaped alone and the next is handled in the next round.
        if (lo >= 0xDC00) {
          appendUtf8(0x10000u + ((hi - 0xD800u) << 10) + (lo - 0xDC00u), out);
          p += 6;
        } else {
          appendU16Escape(hi, out);
          p += 3;
        }
      } else {
        out += "\xEF\xBF\xBD"; // U+FFFD
        // Skips the whole broken prefix, so a cut-off sequence yields one replacement character.
        // The length is at least 1, so the loop moves on.
        p += seq.len;
      }
      run = p;
      continue;
    }
    flush();
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      appendU16Escape(c, out);
      break;
    }
    ++p;
    run = p;
  }
  flush();
  out += '"';
}

std::string numberText(double d) {
  std::string out;
  writeNumber(d, out);
  return out;
}

void writeNumber(double d, std::string& out) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  if (d == 0) {
    out += '0'; // also -0
    return;
  }
  char buf[40];
  // Integers below 2^53 are laid out the same by both notations; skip the shortest-digit search.
  if (d >= -9007199254740992.0 && d <= 9007199254740992.0) {
    // The range test above must come first: converting a double that does not fit the integer type
    // is undefined. Converting back then shows whether there was a fraction.
    const auto i = static_cast<std::int64_t>(d);
    if (static_cast<double>(i) == d) {
      const auto r = std::to_chars(buf, buf + sizeof buf, i);
      out.append(buf, r.ptr);
      return;
    }
  }
  // Shortest round-trip digits in the form [-]d[.ddd]e[+-]x, then laid out as Number#toString.
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  const char* p = buf;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[20];
  int k = 0;
  while (*p != 'e') {
    if (*p != '.') {
      digits[k++] = *p;
    }
    ++p;
  }
  ++p; // 'e'
  int exponent = 0;
  // from_chars takes a minus sign but not a plus, so the plus is stepped over.
  std::from_chars(*p == '+' ? p + 1 : p, r.ptr, exponent);
  const int n = exponent + 1; // value = 0.digits * 10^n
  if (k <= n && n <= 21) {
    // A whole number with up to 21 digits: 1e20 has k = 1 and n = 21, so 20 zeros follow the 1.
    out.append(digits, static_cast<std::size_t>(k));
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: 128.5 has digits 1285 and n = 3.
    out.append(digits, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits + n, static_cast<std::size_t>(k - n));
  } else if (-6 < n && n <= 0) {
    // Small fractions: 0.00025 is 2.5e-4, so n = -3 and three zeros go before 25.
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(digits, static_cast<std::size_t>(k));
  } else {
    // Everything else gets an exponent of n - 1: 1e21 has n = 22 and is written 1e+21, and 1.5e-7
    // has n = -6 and keeps its form.
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(k - 1));
    }
    out += 'e';
    out += n - 1 >= 0 ? '+' : '-';
    const auto e = std::to_chars(buf, buf + sizeof buf, n - 1 >= 0 ? n - 1 : 1 - n);
    out.append(buf, e.ptr);
  }
}

void write(const Value& v, std::string& out) {
  writeCompact(v, out);
}

std::string stringify(const Value& v) {
  std::string out;
  writeCompact(v, out);
  return out;
}

std::string stringifyPretty(const Value& v, int indent) {
  // As JSON.stringify, the indent is clamped to 10 and nothing below 1 indents at all.
  indent = std::min(indent, 10);
  std::string out;
  // An indent of zero or less must not reach writeIndented, which would still break lines and
  // would turn a negative step into a huge count.
  if (indent < 1) {
    writeCompact(v, out);
  } else {
    writeIndented(v, out, indent, 0);
  }
  return out;
}

Value parse(std::string_view text) {
  // With tracking off, the canonical checks are compiled out, including the one that writes
  // numbers back.
  return Parser<false>(text).document();
}

std::vector<Element> parseArrayElements(std::string_view text) {
  return Parser<true>(text).elements();
}

} // namespace tavelo::json
