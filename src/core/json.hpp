// Lenient JSON reading. Object keys match fields without regard to letter
// case (an exact match wins over a case-insensitive one; of repeated keys the
// last wins), unknown keys are ignored, absent keys and null leave the zero
// value. A value of the wrong JSON type is an error naming the key, and
// integers must be written as integers. Parse checks size and nesting while
// reading, before any tree exists, so hostile files fail cleanly.
//
// A record reads itself with
//   Status Decode(const Json& j, Train& t) {
//     return json::Object(j).Field("platform", t.Platform).Field("cars", t.Cars).Done();
//   }
// declared in the record's namespace, so vectors and maps of it decode too.
//
// A record that is also written (the save file) lists its members once, as
//   template <class V, json::Of<Train> T> V& Fields(V& v, T& t) {
//     return v.Field("platform", t.Platform).Field("cars", t.Cars);
//   }
// which drives both its Decode (V = Object) and the writer (T const), so a
// member cannot be written without being read.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/error.hpp"
#include "core/format.hpp"

namespace ekiroam::core::json {

using Json = nlohmann::ordered_json;

inline constexpr size_t kMaxDataFile = 4u << 20;
inline constexpr int kMaxDepth = 64;

// Parses bytes into a tree; fails on malformed JSON, a NUL byte anywhere,
// anything but white space after the value, more than limit bytes or more
// than kMaxDepth levels of nesting. A syntax error starts with its place,
// "NAME:LINE:COLUMN: " (name is the file, for messages; without one
// "LINE:COLUMN: "), and the message is one valid UTF-8 line.
Result<Json> Parse(std::string_view bytes, size_t limit = kMaxDataFile, std::string_view name = {});

// The JSON type of a value, as a word for messages.
std::string KindName(const Json& j);

// The member of an object for a field key: the exact key if present, else
// the last key equal to it ignoring ASCII case. nullptr when absent.
const Json* Member(const Json& obj, std::string_view key);

Status Decode(const Json& j, std::string& out);
Status Decode(const Json& j, bool& out);
Status Decode(const Json& j, int& out);
Status Decode(const Json& j, long& out);
Status Decode(const Json& j, long long& out);
Status Decode(const Json& j, unsigned long& out);
Status Decode(const Json& j, unsigned long long& out);
Status Decode(const Json& j, double& out);
// The raw value (for members decoded later).
Status Decode(const Json& j, Json& out);

template <class T>
Status Decode(const Json& j, std::vector<T>& out);
template <class T>
Status Decode(const Json& j, std::map<std::string, T>& out);
template <class T>
Status Decode(const Json& j, std::optional<T>& out);

// T is U or const U: a field list serves reading (U) and writing (const U).
template <class T, class U>
concept Of = std::same_as<std::remove_const_t<T>, U>;

// Unknown keys, for level authors: while a KeyReport lives on a thread,
// every Object on it that reaches Done names each member of its JSON object
// that no Field asked for, with the nearest asked key when one is close:
// "trains[2].cars2: unknown key, did you mean cars?". Decoding itself stays
// lenient and does not fail on them.
class KeyReport {
 public:
  KeyReport();
  ~KeyReport();
  KeyReport(const KeyReport&) = delete;
  KeyReport& operator=(const KeyReport&) = delete;
  const std::vector<std::string>& Warnings() const { return warnings_; }

  // The report of this thread, or null.
  static KeyReport* Active();
  void Add(std::string text) { warnings_.push_back(std::move(text)); }
  std::vector<std::string> Path;  // where decoding is now: keys and "[k]"

 private:
  KeyReport* outer_;
  std::vector<std::string> warnings_;
};

// Names one step of the path while decoding below it; costs nothing while
// no KeyReport is active.
class PathScope {
 public:
  explicit PathScope(std::string_view step);
  explicit PathScope(size_t index);
  ~PathScope();
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  KeyReport* report_;
};

// The known key nearest to key in edit distance (ignoring case), or "" when
// none is close enough to be a likely misspelling.
std::string NearestKey(std::string_view key, const std::vector<std::string_view>& known);

// Reads the members of one object into fields; keeps the first error.
class Object {
 public:
  explicit Object(const Json& j);

  template <class T>
  Object& Field(std::string_view key, T& out) {
    if (report_ != nullptr) asked_.push_back(key);
    if (!status_ || !isObject_) return *this;
    const Json* m = Member(*j_, key);
    if (m == nullptr || m->is_null()) return *this;
    PathScope at(key);
    if (auto st = Decode(*m, out); !st) status_ = Fail(fieldError(key, st.error()));
    return *this;
  }

  // A member the writer leaves out while it is empty; read like any other.
  template <class T>
  Object& Optional(std::string_view key, T& out) {
    return Field(key, out);
  }

  Status Done() const {
    if (report_ != nullptr) reportUnknown();
    return status_;
  }
  bool Has(std::string_view key) const { return isObject_ && Member(*j_, key) != nullptr; }

 private:
  static Error fieldError(std::string_view key, const Error& cause);
  void reportUnknown() const;
  const Json* j_;
  bool isObject_ = false;
  Status status_;
  KeyReport* report_ = KeyReport::Active();
  std::vector<std::string_view> asked_;  // only while a KeyReport is active
};

// Decodes a record through its field list.
template <class T>
Status DecodeFields(const Json& j, T& r) {
  Object o(j);
  return Fields(o, r).Done();
}

// "väntade X, fick Y" for a value of the wrong type.
Error TypeError(std::string_view want, const Json& got);

template <class T>
Status Decode(const Json& j, std::vector<T>& out) {
  if (j.is_null()) return Ok();
  if (!j.is_array()) return Fail(TypeError("lista", j));
  std::vector<T> items;
  items.reserve(j.size());
  for (size_t k = 0; k < j.size(); ++k) {
    T item{};
    if (!j[k].is_null()) {
      PathScope at(k);
      if (auto st = Decode(j[k], item); !st) return Failf("element %d: %w", static_cast<int>(k), st.error());
    }
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return Ok();
}

template <class T>
Status Decode(const Json& j, std::map<std::string, T>& out) {
  if (j.is_null()) return Ok();
  if (!j.is_object()) return Fail(TypeError("objekt", j));
  std::map<std::string, T> items;
  for (auto it = j.begin(); it != j.end(); ++it) {
    T item{};
    if (!it.value().is_null()) {
      PathScope at(it.key());
      if (auto st = Decode(it.value(), item); !st) return Failf("nyckeln %q: %w", it.key(), st.error());
    }
    items[it.key()] = std::move(item);
  }
  out = std::move(items);
  return Ok();
}

template <class T>
Status Decode(const Json& j, std::optional<T>& out) {
  if (j.is_null()) return Ok();
  T v{};
  EK_TRY(Decode(j, v));
  out = std::move(v);
  return Ok();
}

// Parses bytes and decodes them into out in one step.
template <class T>
Status Unmarshal(std::string_view bytes, T& out, size_t limit = kMaxDataFile, std::string_view name = {}) {
  auto j = Parse(bytes, limit, name);
  if (!j) return Fail(j.error());
  if (auto st = Decode(*j, out); !st) {
    if (name.empty()) return st;
    return Failf("%s: %w", name, st.error());
  }
  return Ok();
}

}  // namespace ekiroam::core::json
