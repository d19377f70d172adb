// Go-style text formatting. Every message and every UI text goes through
// Sprintf; UI texts come from data files, so the formatter is safe on any
// format string and any argument list: a missing argument prints
// "%!d(MISSING)", an extra one "%!(EXTRA string=x)", a wrong kind
// "%!d(string=x)". Never pass data-file text to the C printf family.
//
// Verbs: %s %d %q %v %+v %f (with width and precision) %t %c %x %e %g %%,
// and %w in Errorf (the wrapped cause's message). Flags: + - 0 space #.
// Widths count code points, not bytes.
//
// A record prints with %v as {a b} and with %+v as {Name:a Name:b} when its
// namespace has  void FormatRecord(const T&, ekiroam::core::FmtRecord&).
// A type with an ADL-visible  std::string String(const T&)  (enumerations)
// prints as that string.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/error.hpp"

namespace ekiroam::core {

enum class FmtKind { Int, Uint, Float, Bool, String, Byte, Error, List, Record };

// One formatting argument, owning its value.
struct FmtValue {
  FmtKind kind = FmtKind::String;
  int64_t i = 0;
  uint64_t u = 0;
  double f = 0;
  bool b = false;
  std::string s;                   // String; Record: its type name
  std::optional<core::Error> err;  // Error
  std::vector<FmtValue> items;     // List elements, Record field values
  std::vector<std::string> names;  // Record field names
  std::string elemType;            // List: the element type name
};

class FmtRecord {
 public:
  explicit FmtRecord(std::string typeName) { v_.kind = FmtKind::Record, v_.s = std::move(typeName); }
  template <class T>
  FmtRecord& Add(std::string name, const T& value);
  FmtValue Take() { return std::move(v_); }

 private:
  FmtValue v_;
};

namespace fmt_detail {
template <class T>
concept HasRecord = requires(const T& t, FmtRecord& r) {
  FormatRecord(t, r);
};
template <class T>
concept HasString = requires(const T& t) {
  { String(t) } -> std::convertible_to<std::string>;
};
}  // namespace fmt_detail

template <class T>
FmtValue ToFmt(const T& v) {
  FmtValue out;
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, FmtValue>) {
    return v;
  } else if constexpr (std::is_same_v<U, bool>) {
    out.kind = FmtKind::Bool, out.b = v;
  } else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, unsigned char> ||
                       std::is_same_v<U, signed char>) {
    out.kind = FmtKind::Byte, out.u = static_cast<unsigned char>(v);
  } else if constexpr (std::is_enum_v<U> && fmt_detail::HasString<U>) {
    out.kind = FmtKind::String, out.s = String(v);
  } else if constexpr (std::is_enum_v<U>) {
    out.kind = FmtKind::Int, out.i = static_cast<int64_t>(v);
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    out.kind = FmtKind::Int, out.i = v;
  } else if constexpr (std::is_integral_v<U>) {
    out.kind = FmtKind::Uint, out.u = v;
  } else if constexpr (std::is_floating_point_v<U>) {
    out.kind = FmtKind::Float, out.f = static_cast<double>(v);
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    out.kind = FmtKind::String, out.s = std::string(std::string_view(v));
  } else if constexpr (std::is_same_v<U, core::Error>) {
    out.kind = FmtKind::Error, out.err = v;
  } else if constexpr (fmt_detail::HasRecord<U>) {
    FmtRecord r("struct");
    FormatRecord(v, r);
    return r.Take();
  } else if constexpr (fmt_detail::HasString<U>) {
    out.kind = FmtKind::String, out.s = String(v);
  } else if constexpr (requires {
                         v.begin();
                         v.end();
                         typename U::value_type;
                       }) {
    out.kind = FmtKind::List;
    for (const auto& e : v) out.items.push_back(ToFmt(e));
    using E = typename U::value_type;
    if constexpr (std::is_convertible_v<const E&, std::string_view>) {
      out.elemType = "string";
    } else if constexpr (std::is_integral_v<E>) {
      out.elemType = "int";
    } else {
      out.elemType = "value";
    }
  } else {
    static_assert(sizeof(U) == 0, "type cannot be formatted");
  }
  return out;
}

template <class T>
FmtRecord& FmtRecord::Add(std::string name, const T& value) {
  v_.names.push_back(std::move(name));
  v_.items.push_back(ToFmt(value));
  return *this;
}

// The formatter itself. When cause is not null, the first error argument
// consumed by a %w verb is stored there.
std::string FormatValues(std::string_view format, std::span<const FmtValue> args,
                         const core::Error** cause = nullptr);
// The same, appended to out.
void AppendValues(std::string& out, std::string_view format, std::span<const FmtValue> args,
                  const core::Error** cause = nullptr);

// The formatted text written over out, whose room is kept: a text formatted
// again and again into the same string allocates nothing once the string is
// long enough (and its arguments are short enough to be held in place).
template <class... A>
void SprintfTo(std::string& out, std::string_view format, const A&... args) {
  out.clear();
  if constexpr (sizeof...(A) == 0) {
    AppendValues(out, format, {});
  } else {
    const FmtValue values[] = {ToFmt(args)...};
    AppendValues(out, format, values);
  }
}

template <class... A>
std::string Sprintf(std::string_view format, const A&... args) {
  std::string out;
  SprintfTo(out, format, args...);
  return out;
}

// An error with a formatted message; a %w argument becomes its cause.
template <class... A>
core::Error Errorf(std::string_view format, const A&... args) {
  const core::Error* cause = nullptr;
  std::string msg;
  if constexpr (sizeof...(A) == 0) {
    msg = FormatValues(format, {}, &cause);
  } else {
    const FmtValue values[] = {ToFmt(args)...};
    msg = FormatValues(format, values, &cause);
    if (cause != nullptr) return core::Error(std::move(msg), *cause);
  }
  return core::Error(std::move(msg));
}

// The same, ready to return from a function that yields a Result or Status.
template <class... A>
std::unexpected<core::Error> Failf(std::string_view format, const A&... args) {
  return std::unexpected<core::Error>(Errorf(format, args...));
}

// Shortest decimal that reads back as the same double, Go's %v form.
std::string FormatFloatShortest(double v);
// printf-style %.Nf (round half to even on the binary value).
std::string FormatFixed(double v, int decimals);

// The parts one after the other with sep between each two.
std::string Join(std::span<const std::string> parts, std::string_view sep);

}  // namespace ekiroam::core
