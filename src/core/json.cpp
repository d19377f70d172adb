#include "core/json.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/utf8.hpp"

namespace ekiroam::core::json {

namespace {

// Builds the tree while nlohmann reads, checking the nesting as it goes.
// ordered_json's own builder looks each new key up by a linear scan of the
// object (quadratic in its keys); here each open object keeps a hash index
// of its keys, so an object of n keys costs O(n) while the file order of the
// keys stays as it was. A repeated key keeps its first place and takes the
// last value, as ordered_json's own parser does.
class Builder : public nlohmann::json_sax<Json> {
 public:
  bool tooDeep = false;
  std::string parseError;
  Json root;

  bool null() override { return value(nullptr); }
  bool boolean(bool v) override { return value(v); }
  bool number_integer(number_integer_t v) override { return value(v); }
  bool number_unsigned(number_unsigned_t v) override { return value(v); }
  bool number_float(number_float_t v, const string_t&) override { return value(v); }
  bool string(string_t& v) override { return value(std::move(v)); }
  bool binary(binary_t& v) override { return value(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    parseError = ex.what();
    errorAt = position;
    return false;
  }
  size_t errorAt = 0;

 private:
  using Members = Json::object_t::Container;  // the vector under ordered_map

  struct Open {
    Json* node;
    std::unordered_map<std::string, size_t> index;  // objects: key → position
  };
  std::vector<Open> stack_;
  std::string key_;

  // Places v in the open container (or as the root) and returns where it went.
  Json* place(Json&& v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Open& top = stack_.back();
    if (top.node->is_array()) {
      auto& arr = top.node->get_ref<Json::array_t&>();
      arr.push_back(std::move(v));
      return &arr.back();
    }
    Members& members = top.node->get_ref<Json::object_t&>();
    auto [it, fresh] = top.index.try_emplace(key_, members.size());
    if (!fresh) {
      members[it->second].second = std::move(v);
      return &members[it->second].second;
    }
    members.emplace_back(std::move(key_), std::move(v));
    return &members.back().second;
  }
  bool value(Json&& v) {
    place(std::move(v));
    return true;
  }
  bool open(Json&& container) {
    if (std::ssize(stack_) >= kMaxDepth) {
      tooDeep = true;
      return false;
    }
    Json* at = place(std::move(container));
    stack_.push_back(Open{at, {}});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
};

// nlohmann's messages start with "[json.exception.parse_error.101] " and
// "parse error at line 3, column 7: "; the place is given by our own prefix.
// What is left may quote raw bytes of the file, so it is escaped.
std::string cleanMessage(std::string msg) {
  if (!msg.empty() && msg[0] == '[') {
    size_t k = msg.find("] ");
    if (k != std::string::npos) msg.erase(0, k + 2);
  }
  if (msg.starts_with("parse error")) {
    size_t k = msg.find(": ");
    if (k != std::string::npos) msg.erase(0, k + 2);
  }
  return EscapeLine(msg);
}

// "NAME:LINE:COLUMN: " for the byte at offset (lines and columns from 1,
// columns in bytes), or "LINE:COLUMN: " without a name.
std::string place(std::string_view bytes, size_t offset, std::string_view name) {
  offset = std::min(offset, bytes.size());
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  std::string out = name.empty() ? "" : EscapeLine(name) + ":";
  return out + std::to_string(line) + ":" + std::to_string(col) + ": ";
}

template <class I>
Status decodeInt(const Json& j, I& out) {
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Fail(Error("talet är för stort"));
    out = static_cast<I>(v);
    return Ok();
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (v < 0) return Fail(Error("negativt tal där ett tal ≥ 0 krävs"));
      out = static_cast<I>(v);
    } else {
      if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<I>::max()))
        return Fail(Error("talet är för stort"));
      out = static_cast<I>(v);
    }
    return Ok();
  }
  if (j.is_number_float()) return Failf("väntade heltal, fick %v", j.get<double>());
  return Fail(TypeError("heltal", j));
}

}  // namespace

Result<Json> Parse(std::string_view bytes, size_t limit, std::string_view name) {
  const std::string where = name.empty() ? "" : EscapeLine(name) + ": ";
  if (bytes.size() > limit)
    return Failf("%sJSON är %d byte, mer än gränsen %d", where, std::ssize(bytes),
                 static_cast<long long>(limit));
  // The reader takes a NUL for the end of the input and would accept
  // whatever follows it; no JSON text holds one, not even inside a string.
  if (size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    return Failf("%sNUL-byte vid offset %d", place(bytes, nul, name), static_cast<long long>(nul));
  Builder b;
  bool ok = false;
  try {
    ok = Json::sax_parse(bytes.begin(), bytes.end(), &b, nlohmann::detail::input_format_t::json, true, false);
  } catch (const std::exception& e) {
    return Fail(Error(where + cleanMessage(e.what())));
  }
  if (b.tooDeep) return Failf("%sJSON är nästlad djupare än %d nivåer", where, kMaxDepth);
  if (!ok) {
    if (b.parseError.empty()) return Fail(Error(where + "ogiltig JSON"));
    // nlohmann's position is one past the byte it stopped at.
    const size_t at = b.errorAt > 0 ? b.errorAt - 1 : 0;
    std::string msg = cleanMessage(b.parseError);
    if (msg.find("expected end of input") != std::string::npos)
      msg = Sprintf("data efter JSON-värdet vid offset %d", static_cast<long long>(at));
    return Fail(Error(place(bytes, at, name) + msg));
  }
  return std::move(b.root);
}

std::string KindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "sanningsvärde";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "tal";
    case Json::value_t::string: return "text";
    case Json::value_t::array: return "lista";
    case Json::value_t::object: return "objekt";
    default: return "värde";
  }
}

Error TypeError(std::string_view want, const Json& got) {
  return Errorf("väntade %s, fick %s", want, KindName(got));
}

const Json* Member(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  const Json* folded = nullptr;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    if (k == key) return &it.value();
    if (EqualFold(k, key)) folded = &it.value();
  }
  return folded;
}

Object::Object(const Json& j) : j_(&j) {
  if (j.is_object()) {
    isObject_ = true;
  } else if (!j.is_null()) {
    status_ = Fail(TypeError("objekt", j));
  }
}

Error Object::fieldError(std::string_view key, const Error& cause) {
  return Errorf("fältet %q: %w", key, cause);
}

Status Decode(const Json& j, std::string& out) {
  if (!j.is_string()) return Fail(TypeError("text", j));
  out = j.get_ref<const std::string&>();
  return Ok();
}

Status Decode(const Json& j, bool& out) {
  if (!j.is_boolean()) return Fail(TypeError("sanningsvärde", j));
  out = j.get<bool>();
  return Ok();
}

Status Decode(const Json& j, int& out) { return decodeInt(j, out); }
Status Decode(const Json& j, long& out) { return decodeInt(j, out); }
Status Decode(const Json& j, long long& out) { return decodeInt(j, out); }
Status Decode(const Json& j, unsigned long& out) { return decodeInt(j, out); }
Status Decode(const Json& j, unsigned long long& out) { return decodeInt(j, out); }

Status Decode(const Json& j, double& out) {
  if (!j.is_number()) return Fail(TypeError("tal", j));
  out = j.get<double>();
  return Ok();
}

Status Decode(const Json& j, Json& out) {
  out = j;
  return Ok();
}

}  // namespace ekiroam::core::json
