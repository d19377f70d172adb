#include "core/json.hpp"

#include <cctype>
#include <climits>
#include <limits>
#include <cmath>

namespace ekiroam::core::json {

namespace {

// Counts nesting while nlohmann reads; builds nothing.
class DepthCheck : public nlohmann::json_sax<Json> {
 public:
  int depth = 0;
  bool tooDeep = false;
  std::string parseError;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool key(string_t&) override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    parseError = ex.what();
    return false;
  }

 private:
  bool enter() {
    if (++depth > kMaxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool leave() {
    --depth;
    return true;
  }
};

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string cleanMessage(std::string msg) {
  if (!msg.empty() && msg[0] == '[') {
    size_t k = msg.find("] ");
    if (k != std::string::npos) msg.erase(0, k + 2);
  }
  return msg;
}

bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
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
  if (j.is_number_float()) return Fail(Errorf("väntade heltal, fick %v", j.get<double>()));
  return Fail(TypeError("heltal", j));
}

}  // namespace

Result<Json> Parse(std::string_view bytes, size_t limit) {
  if (bytes.size() > limit)
    return Fail(Errorf("JSON är %d byte, mer än gränsen %d", static_cast<long long>(bytes.size()),
                       static_cast<long long>(limit)));
  DepthCheck check;
  bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &check, nlohmann::detail::input_format_t::json, true, false);
  if (check.tooDeep) return Fail(Errorf("JSON är nästlad djupare än %d nivåer", kMaxDepth));
  if (!ok) return Fail(Error(cleanMessage(check.parseError.empty() ? "ogiltig JSON" : check.parseError)));
  try {
    return Json::parse(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    return Fail(Error(cleanMessage(e.what())));
  }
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
    if (equalFold(k, key)) folded = &it.value();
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
