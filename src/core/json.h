#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A small JSON value, reader and writer. Objects keep their members in insertion order and the
// writer produces exactly the text a browser's JSON.stringify gives for the same value, so that
// documents written by earlier versions round-trip byte for byte.
namespace tavelo::json {

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
using Object = std::vector<Member>;

class Value {
public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(double d) : data_(d) {}
  Value(int i) : data_(static_cast<double>(i)) {}
  Value(std::int64_t i) : data_(static_cast<double>(i)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(json::Array a) : data_(std::move(a)) {}
  Value(json::Object o) : data_(std::move(o)) {}

  Type type() const { return static_cast<Type>(data_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isNumber() const { return type() == Type::Number; }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isObject() const { return type() == Type::Object; }

  // Lenient readers: a value of another type reads as the fallback (or an empty text / list).
  bool asBool(bool fallback = false) const;
  double asNumber(double fallback = 0) const;
  const std::string& asString() const;
  const json::Array& asArray() const;
  const json::Object& asObject() const;

  // Mutable access; a value of another type is first replaced by an empty one of that type.
  json::Array& array();
  json::Object& object();

  // Member lookup on objects; nullptr when absent or when this is not an object.
  const Value* find(std::string_view key) const;
  // Replaces the member in place when present, else appends it (turns a non-object into {}).
  void set(std::string_view key, Value v);
  bool erase(std::string_view key);

  friend bool operator==(const Value& a, const Value& b);

private:
  std::variant<std::nullptr_t, bool, double, std::string, json::Array, json::Object> data_;
};

// An object that is most often empty, held behind one pointer: the members a record did not know
// when it was read. A store holds hundreds of thousands of records, nearly all without any.
class SparseObject {
public:
  SparseObject() = default;
  SparseObject(json::Object members)
      : members_(members.empty() ? nullptr : std::make_unique<json::Object>(std::move(members))) {}
  SparseObject(const SparseObject& other)
      : members_(other.members_ ? std::make_unique<json::Object>(*other.members_) : nullptr) {}
  SparseObject(SparseObject&&) noexcept = default;
  SparseObject& operator=(const SparseObject& other) {
    if (this != &other)
      members_ = other.members_ ? std::make_unique<json::Object>(*other.members_) : nullptr;
    return *this;
  }
  SparseObject& operator=(SparseObject&&) noexcept = default;

  bool empty() const { return !members_ || members_->empty(); }
  std::size_t size() const { return members_ ? members_->size() : 0; }
  json::Object::const_iterator begin() const { return object().begin(); }
  json::Object::const_iterator end() const { return object().end(); }
  json::Object::iterator begin() { return members_ ? members_->begin() : json::Object::iterator(); }
  json::Object::iterator end() { return members_ ? members_->end() : json::Object::iterator(); }
  const Member& operator[](std::size_t i) const { return (*members_)[i]; }
  Member& operator[](std::size_t i) { return (*members_)[i]; }
  void clear() { members_.reset(); }
  template <class... Args> Member& emplace_back(Args&&... args) {
    if (!members_)
      members_ = std::make_unique<json::Object>();
    return members_->emplace_back(std::forward<Args>(args)...);
  }
  const json::Object& object() const {
    static const json::Object none;
    return members_ ? *members_ : none;
  }
  operator const json::Object&() const { return object(); }
  friend bool operator==(const SparseObject& a, const SparseObject& b) {
    return a.object() == b.object();
  }

private:
  std::unique_ptr<json::Object> members_;
};

struct ParseError : std::runtime_error {
  ParseError(const std::string& what, std::size_t at) : std::runtime_error(what), offset(at) {}
  std::size_t offset;
};

// Strict RFC 8259 reader (nesting limited to 512 levels). Throws ParseError.
Value parse(std::string_view text);

// One element of a parsed top-level array, with the exact text it was read from and whether that
// text is what stringify() gives for the value (no whitespace, canonical escapes and numbers).
struct Element {
  Value value;
  std::string_view text;
  bool canonical = false;
};
// Reads a text that must be a JSON array. The views point into `text`. Throws ParseError.
std::vector<Element> parseArrayElements(std::string_view text);

// Compact text, as JSON.stringify(value).
void write(const Value& v, std::string& out);
std::string stringify(const Value& v);
// Indented text, as JSON.stringify(value, null, indent).
std::string stringifyPretty(const Value& v, int indent = 2);

// Pieces of the writer, for hand-written record codecs.
void writeString(std::string_view s, std::string& out);
// As JavaScript's Number#toString; NaN and infinities are written as null (as JSON.stringify does).
void writeNumber(double d, std::string& out);
// The same as a text of its own ("170", "128.5"), as forms show a stored number.
std::string numberText(double d);

} // namespace tavelo::json
