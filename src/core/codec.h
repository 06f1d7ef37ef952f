#pragma once

#include "json.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

// Declarative JSON mapping of records. A record type declares its fields once:
//
//   template <> struct codec::Fields<Tag> {
//     static constexpr auto list = std::tuple{codec::field("id", &Tag::id), ...};
//   };
//
// Writing follows the declaration order, then any members the record did not know when it was read
// (kept in `extra`, so nothing a newer or older version stored is lost). Reading is lenient: a
// member that is missing or of another type leaves the field at its zero value (not its default),
// as the stored document's rules require.
namespace tavelo::codec {

template <class Record, class Member> struct FieldDef {
  const char* name;
  Member Record::*member;
  bool omitWhenNull = false;
};

template <class Record, class Member>
constexpr FieldDef<Record, Member> field(const char* name, Member Record::*member) {
  return {name, member};
}

// An optional member written only when it holds a value: a record that never had it keeps having
// none, instead of gaining a null.
template <class Record, class Member>
constexpr FieldDef<Record, std::optional<Member>>
fieldWhenSet(const char* name, std::optional<Member> Record::*member) {
  return {name, member, true};
}

template <class T> struct Fields; // specialised by each record type

template <class T>
concept Described = requires {
  Fields<T>::list;
};

template <class T>
concept HasExtra = requires(T t) {
  { t.extra } -> std::same_as<json::SparseObject&>;
};
// An `extra` of another type would be passed over, and what it held lost at the next write.
template <class T>
concept HasOtherExtra = requires(T t) {
  t.extra;
}
&&!HasExtra<T>;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T> void writeValue(const T& v, std::string& out);
template <class T> void readValue(const json::Value& j, T& v);

template <class T> void writeRecord(const T& record, std::string& out) {
  static_assert(!HasOtherExtra<T>, "a record keeps unknown members in a json::SparseObject");
  out.push_back('{');
  bool first = true;
  auto member = [&](const char* name) {
    if (!first)
      out.push_back(',');
    first = false;
    json::writeString(name, out);
    out.push_back(':');
  };
  auto write = [&](const auto& f) {
    const auto& value = record.*(f.member);
    if constexpr (IsOptional<std::remove_cvref_t<decltype(value)>>::value)
      if (f.omitWhenNull && !value)
        return;
    member(f.name);
    writeValue(value, out);
  };
  std::apply([&](const auto&... f) { (write(f), ...); }, Fields<T>::list);
  if constexpr (HasExtra<T>) {
    for (const auto& [key, value] : record.extra) {
      member(key.c_str());
      json::write(value, out);
    }
  }
  out.push_back('}');
}

template <class T> void readRecord(const json::Value& j, T& record) {
  std::apply(
      [&](const auto&... f) {
        (([&] {
           using Member = std::remove_reference_t<decltype(record.*(f.member))>;
           record.*(f.member) = Member{};
           if (const json::Value* m = j.find(f.name))
             readValue(*m, record.*(f.member));
         }()),
         ...);
      },
      Fields<T>::list);
  if constexpr (HasExtra<T>) {
    record.extra.clear();
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (const json::Member& m : j.asObject()) {
      const std::string& key = m.first;
      const bool known =
          std::apply([&](const auto&... f) { return ((key == f.name) || ...); }, Fields<T>::list);
      if (!known)
        record.extra.emplace_back(key, m.second);
    }
  }
}

template <class T> void writeValue(const T& v, std::string& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    json::writeString(v, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_arithmetic_v<T>) {
    json::writeNumber(static_cast<double>(v), out);
  } else if constexpr (std::is_same_v<T, json::Value>) {
    json::write(v, out);
  } else if constexpr (IsOptional<T>::value) {
    if (v)
      writeValue(*v, out);
    else
      out += "null";
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i)
        out.push_back(',');
      writeValue(v[i], out);
    }
    out.push_back(']');
  } else {
    static_assert(Described<T>, "record type without codec::Fields");
    writeRecord(v, out);
  }
}

template <class T> void readValue(const json::Value& j, T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    v = j.asString();
  } else if constexpr (std::is_same_v<T, bool>) {
    v = j.asBool();
  } else if constexpr (std::is_floating_point_v<T>) {
    v = static_cast<T>(j.asNumber());
  } else if constexpr (std::is_integral_v<T>) {
    const double d = j.asNumber();
    // Whole-number fields: a fraction is cut off; out-of-range and NaN read as 0.
    v = (d == d && d > -9.0e15 && d < 9.0e15) ? static_cast<T>(d) : T{};
  } else if constexpr (std::is_same_v<T, json::Value>) {
    v = j;
  } else if constexpr (IsOptional<T>::value) {
    if (j.isNull()) {
      v.reset();
    } else {
      typename T::value_type inner{};
      readValue(j, inner);
      v = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    v.clear();
    for (const json::Value& item : j.asArray()) {
      typename T::value_type inner{};
      readValue(item, inner);
      v.push_back(std::move(inner));
    }
  } else {
    static_assert(Described<T>, "record type without codec::Fields");
    if (j.isObject())
      readRecord(j, v);
    else
      readRecord(json::Value(json::Object{}), v);
  }
}

// Whether reading `j` as a T and writing the T again gives what json::stringify(j) gives: the
// members are the fields in their declared order (one written only when set may be missing), each
// of its field's kind, then the members no field names. Together with a canonical text
// (json::Element::canonical) it tells that the text would be written back byte for byte, without
// writing it.
template <class T> bool writesBack(const json::Value& j);

template <class T> bool recordWritesBack(const json::Value& j) {
  if (!j.isObject())
    return false;
  const json::Object& members = j.asObject();
  std::size_t at = 0;
  bool same = true;
  auto field = [&](const auto& f) {
    using Member = std::remove_cvref_t<decltype(std::declval<T&>().*(f.member))>;
    if (!same)
      return;
    if (at < members.size() && members[at].first == f.name) {
      const json::Value& value = members[at++].second;
      if constexpr (IsOptional<Member>::value)
        if (f.omitWhenNull && value.isNull())
          same = false; // read as unset, so not written at all
      same = same && writesBack<Member>(value);
      return;
    }
    if constexpr (IsOptional<Member>::value)
      if (f.omitWhenNull)
        return;
    same = false;
  };
  std::apply([&](const auto&... f) { (field(f), ...); }, Fields<T>::list);
  if (!same)
    return false;
  if constexpr (HasExtra<T>) {
    for (; at < members.size(); ++at) {
      const std::string& key = members[at].first;
      if (std::apply([&](const auto&... f) { return ((key == f.name) || ...); }, Fields<T>::list))
        return false; // named twice, or out of order
    }
    return true;
  } else {
    return at == members.size();
  }
}

template <class T> bool writesBack(const json::Value& j) {
  if constexpr (std::is_same_v<T, std::string>) {
    return j.isString();
  } else if constexpr (std::is_same_v<T, bool>) {
    return j.isBool();
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (!j.isNumber())
      return false;
    const double d = j.asNumber();
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(static_cast<T>(d)) == d;
    } else {
      // As readValue reads it: whole numbers in range come back as they are.
      return d > -9.0e15 && d < 9.0e15 &&
             d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
             d <= static_cast<double>(std::numeric_limits<T>::max()) &&
             static_cast<double>(static_cast<T>(d)) == d;
    }
  } else if constexpr (std::is_same_v<T, json::Value>) {
    return true;
  } else if constexpr (IsOptional<T>::value) {
    return j.isNull() || writesBack<typename T::value_type>(j);
  } else if constexpr (IsVector<T>::value) {
    if (!j.isArray())
      return false;
    for (const json::Value& item : j.asArray())
      if (!writesBack<typename T::value_type>(item))
        return false;
    return true;
  } else {
    static_assert(Described<T>, "record type without codec::Fields");
    return recordWritesBack<T>(j);
  }
}

template <class T> std::string toText(const T& v) {
  std::string out;
  writeValue(v, out);
  return out;
}

template <class T> T fromJson(const json::Value& j) {
  T v{};
  readValue(j, v);
  return v;
}

template <class T> json::Value toJson(const T& v) {
  return json::parse(toText(v));
}

} // namespace tavelo::codec
