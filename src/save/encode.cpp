// The writer of the save file. It streams the text itself rather than
// building a tree: members come out in declared order, map members in
// ascending key order (std::map), nested values indented by one blank per
// level, 64-bit unsigned numbers as plain decimals and times as RFC 3339.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.hpp"
#include "save/save.hpp"

namespace ekiroam::save {

namespace {

class writer {
 public:
  std::string out;

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  // Starts the next member of the current object.
  writer& key(std::string_view k) {
    next();
    quote(k);
    out += ": ";
    return *this;
  }
  // Starts the next element of the current array.
  writer& item() {
    next();
    return *this;
  }

  void str(std::string_view s) { quote(s); }
  void boolean(bool b) { out += b ? "true" : "false"; }
  void integer(long long v) { out += std::to_string(v); }
  void unsignedInt(uint64_t v) { out += std::to_string(v); }
  void number(double v);
  void time(const core::Time& t) { quote(core::FormatRFC3339(t)); }

 private:
  std::vector<int> counts_;  // members written so far, per open container

  void open(char c) {
    out += c;
    counts_.push_back(0);
  }
  void close(char c) {
    bool any = counts_.back() > 0;
    counts_.pop_back();
    if (any) newline();
    out += c;
  }
  void next() {
    if (counts_.back()++ > 0) out += ',';
    newline();
  }
  void newline() {
    out += '\n';
    out.append(counts_.size(), ' ');
  }
  void quote(std::string_view s);
};

// Floats as the shortest text that reads back the same, in plain notation
// except for very small or very large magnitudes.
void writer::number(double v) {
  if (!std::isfinite(v)) {
    out += "null";  // reads back as 0; JSON has no NaN or infinity
    return;
  }
  double a = std::fabs(v);
  bool sci = a != 0 && (a < 1e-6 || a >= 1e21);
  char buf[64];
  auto r =
      std::to_chars(buf, buf + sizeof buf, v, sci ? std::chars_format::scientific : std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (sci) {
    // "1e-07" -> "1e-7"
    size_t e = s.find('e');
    if (e != std::string::npos && e + 2 < s.size() && s[e + 2] == '0') s.erase(e + 2, 1);
  }
  out += s;
}

void writer::quote(std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    auto [cp, n] = core::DecodeRune(s, i);
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (cp == core::kRuneError && n == 1 && c >= 0x80) {
      out += "\\ufffd";  // invalid UTF-8 would make the whole file unreadable
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  out += '"';
}

// Writes a record through its field list: each member as the JSON value of
// its type, records as nested objects, optional members left out while
// empty.
class fieldWriter {
 public:
  explicit fieldWriter(writer& w) : w_(w) {}

  template <class T>
  fieldWriter& Field(std::string_view key, const T& v) {
    w_.key(key);
    value(v);
    return *this;
  }
  template <class T>
  fieldWriter& Optional(std::string_view key, const T& v) {
    if (!empty(v)) Field(key, v);
    return *this;
  }

  template <class T>
  void record(const T& r) {
    w_.beginObject();
    Fields(*this, r);
    w_.endObject();
  }

 private:
  writer& w_;

  template <class T>
  static bool empty(const std::optional<T>& v) {
    return !v.has_value();
  }
  template <class T>
  static bool empty(const T& v) {
    return v.empty();
  }
  static bool empty(bool b) { return !b; }
  static bool empty(int v) { return v == 0; }

  void value(bool b) { w_.boolean(b); }
  void value(int v) { w_.integer(v); }
  void value(double v) { w_.number(v); }
  void value(const std::string& s) { w_.str(s); }
  void value(const core::Time& t) { w_.time(t); }
  void value(const SeedRef<const rng::Seed>& s) {
    w_.beginArray();
    w_.item().unsignedInt(s.v->A);
    w_.item().unsignedInt(s.v->B);
    w_.endArray();
  }
  template <class T>
  void value(const std::optional<T>& v) {
    value(*v);
  }
  template <class T>
  void value(const std::vector<T>& items) {
    w_.beginArray();
    for (const auto& it : items) {
      w_.item();
      value(it);
    }
    w_.endArray();
  }
  template <class T>
  void value(const std::map<std::string, T>& items) {  // ascending key order
    w_.beginObject();
    for (const auto& [k, it] : items) {
      w_.key(k);
      value(it);
    }
    w_.endObject();
  }
  template <class T>
  requires requires(fieldWriter& f, const T& r) { Fields(f, r); }
  void value(const T& r) { record(r); }
};

}  // namespace

std::string Encode(const State& s) {
  writer w;
  fieldWriter(w).record(s);
  w.out += '\n';
  return std::move(w.out);
}

}  // namespace ekiroam::save
