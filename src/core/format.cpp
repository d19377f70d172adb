#include "core/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/utf8.hpp"

namespace ekiroam::core {

namespace {

struct Spec {
  bool plus = false, minus = false, zero = false, space = false, sharp = false;
  bool plusV = false;  // %+v: field names in records
  int width = -1;
  int prec = -1;
  char verb = 0;
};

std::string typeName(const FmtValue& v) {
  switch (v.kind) {
    case FmtKind::Int: return "int";
    case FmtKind::Uint: return "uint64";
    case FmtKind::Float: return "float64";
    case FmtKind::Bool: return "bool";
    case FmtKind::String: return "string";
    case FmtKind::Byte: return "uint8";
    case FmtKind::Error: return "error";
    case FmtKind::List: return "[]" + v.elemType;
    case FmtKind::Record: return v.s;
  }
  return "?";
}

// Pads to the width in code points.
std::string pad(std::string s, const Spec& sp, bool zeroOK = false) {
  if (sp.width < 0) return s;
  size_t n = RuneCount(s);
  if (n >= static_cast<size_t>(sp.width)) return s;
  size_t fill = static_cast<size_t>(sp.width) - n;
  if (sp.minus) return s + std::string(fill, ' ');
  if (sp.zero && zeroOK) {
    // Zeros go after a sign.
    size_t at = (!s.empty() && (s[0] == '-' || s[0] == '+' || s[0] == ' ')) ? 1 : 0;
    return s.substr(0, at) + std::string(fill, '0') + s.substr(at);
  }
  return std::string(fill, ' ') + s;
}

std::string withSign(std::string digits, bool negative, const Spec& sp) {
  if (negative) return "-" + digits;
  if (sp.plus) return "+" + digits;
  if (sp.space) return " " + digits;
  return digits;
}

std::string formatUnsigned(uint64_t u, int base, bool upper) {
  char buf[72];
  auto r = std::to_chars(buf, buf + sizeof buf, u, base);
  std::string s(buf, r.ptr);
  if (upper)
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string formatInt(bool negative, uint64_t mag, const Spec& sp, int base = 10, bool upper = false) {
  std::string digits = formatUnsigned(mag, base, upper);
  if (sp.prec >= 0 && std::ssize(digits) < sp.prec)
    digits = std::string(static_cast<size_t>(sp.prec) - digits.size(), '0') + digits;
  if (base == 16 && sp.sharp) digits = (upper ? "0X" : "0x") + digits;
  return pad(withSign(std::move(digits), negative, sp), sp, sp.prec < 0);
}

// Go's strconv.Quote of a string, with printable non-ASCII kept as is.
std::string quoteString(std::string_view s) {
  std::string out = "\"";
  size_t i = 0;
  while (i < s.size()) {
    auto [cp, len] = DecodeRune(s, i);
    if (cp == kRuneError && len == 1) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(s[i]));
      out += buf;
      i += 1;
      continue;
    }
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      default:
        if (cp < 0x20 || cp == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp));
          out += buf;
        } else if (cp >= 0x80 && cp < 0xa0) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
          out += buf;
        } else {
          out.append(s.substr(i, len));
        }
    }
    i += len;
  }
  out += '"';
  return out;
}

std::string quoteByte(uint64_t c) {
  switch (c) {
    case '\'': return "'\\''";
    case '\\': return "'\\\\'";
    case '\n': return "'\\n'";
    case '\t': return "'\\t'";
    case '\r': return "'\\r'";
    case '\a': return "'\\a'";
    case '\b': return "'\\b'";
    case '\f': return "'\\f'";
    case '\v': return "'\\v'";
    default: break;
  }
  if (c < 0x20 || c == 0x7f) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "'\\x%02x'", static_cast<unsigned>(c));
    return buf;
  }
  std::string out(1, '\'');
  out.append(EncodeRune(static_cast<char32_t>(c)));
  out.push_back('\'');
  return out;
}

std::string quoteRune(int64_t r) {
  if (r < 0 || r > 0x10ffff) return "'\xef\xbf\xbd'";
  return quoteByte(static_cast<uint64_t>(r));
}

std::string formatFloat(double f, const Spec& sp) {
  bool neg = std::signbit(f);
  double a = std::fabs(f);
  std::string body;
  if (std::isnan(f)) {
    body = "NaN";
    neg = false;
  } else if (std::isinf(f)) {
    body = "Inf";
  } else {
    char buf[512];
    switch (sp.verb) {
      case 'v':
      case 'g':
        if (sp.prec < 0) {
          body = FormatFloatShortest(a);
        } else {
          std::snprintf(buf, sizeof buf, "%.*g", sp.prec, a);
          body = buf;
        }
        break;
      case 'e':
        std::snprintf(buf, sizeof buf, "%.*e", sp.prec < 0 ? 6 : sp.prec, a);
        body = buf;
        break;
      default:  // 'f', 'F'
        body = FormatFixed(a, sp.prec < 0 ? 6 : std::min(sp.prec, 100));
        break;
    }
  }
  std::string s;
  if (neg) {
    s = "-" + body;
  } else if (sp.plus || (std::isinf(f) && sp.plus)) {
    s = "+" + body;
  } else if (sp.space) {
    s = " " + body;
  } else {
    s = body;
  }
  return pad(std::move(s), sp, std::isfinite(f));
}

std::string truncRunes(const std::string& s, int prec) {
  if (prec < 0) return s;
  size_t i = 0;
  int n = 0;
  while (i < s.size() && n < prec) {
    i += DecodeRune(s, i).second;
    ++n;
  }
  return s.substr(0, i);
}

std::string badVerb(const FmtValue& v, char verb);
std::string formatOne(const FmtValue& v, const Spec& sp);

std::string formatComposite(const FmtValue& v, const Spec& sp) {
  Spec inner = sp;
  inner.width = -1;
  std::string out = v.kind == FmtKind::List ? "[" : "{";
  for (size_t k = 0; k < v.items.size(); ++k) {
    if (k > 0) out += ' ';
    if (v.kind == FmtKind::Record && sp.plusV) {
      out += v.names[k];
      out += ':';
    }
    out += formatOne(v.items[k], inner);
  }
  out += v.kind == FmtKind::List ? "]" : "}";
  return pad(std::move(out), sp);
}

std::string formatOne(const FmtValue& v, const Spec& sp) {
  const char verb = sp.verb;
  switch (v.kind) {
    case FmtKind::Bool:
      if (verb == 'v' || verb == 't') return pad(v.b ? "true" : "false", sp);
      return badVerb(v, verb);
    case FmtKind::Int:
    case FmtKind::Uint:
    case FmtKind::Byte: {
      bool neg = v.kind == FmtKind::Int && v.i < 0;
      uint64_t mag =
          v.kind == FmtKind::Int ? (neg ? 0 - static_cast<uint64_t>(v.i) : static_cast<uint64_t>(v.i)) : v.u;
      switch (verb) {
        case 'v':
        case 'd': return formatInt(neg, mag, sp);
        case 'x': return formatInt(neg, mag, sp, 16, false);
        case 'X': return formatInt(neg, mag, sp, 16, true);
        case 'q':
          if (v.kind == FmtKind::Int) return pad(quoteRune(v.i), sp);
          return pad(quoteByte(v.u), sp);
        case 'c':
          if (neg || mag > 0x10ffff) return pad("\xef\xbf\xbd", sp);
          return pad(EncodeRune(static_cast<char32_t>(mag)), sp);
        default: return badVerb(v, verb);
      }
    }
    case FmtKind::Float:
      switch (verb) {
        case 'v':
        case 'f':
        case 'F':
        case 'e':
        case 'g': return formatFloat(v.f, sp);
        default: return badVerb(v, verb);
      }
    case FmtKind::String:
    case FmtKind::Error: {
      const std::string& s = v.kind == FmtKind::String ? v.s : v.err->Message();
      switch (verb) {
        case 'v':
        case 's':
        case 'w': return pad(truncRunes(s, sp.prec), sp);
        case 'q': return pad(quoteString(truncRunes(s, sp.prec)), sp);
        case 'x': {
          std::string out;
          char buf[4];
          for (unsigned char c : s) {
            std::snprintf(buf, sizeof buf, "%02x", c);
            out += buf;
          }
          return pad(std::move(out), sp);
        }
        default: return badVerb(v, verb);
      }
    }
    case FmtKind::List:
    case FmtKind::Record: return formatComposite(v, sp);
  }
  return badVerb(v, verb);
}

std::string badVerb(const FmtValue& v, char verb) {
  Spec plain;
  plain.verb = 'v';
  std::string out = "%!";
  out += verb;
  out += '(';
  out += typeName(v);
  out += '=';
  out += formatOne(v, plain);
  out += ')';
  return out;
}

// Sets the flag c stands for; false when c is no flag.
bool readFlag(char c, Spec& sp) {
  switch (c) {
    case '+': sp.plus = true; return true;
    case '-': sp.minus = true; return true;
    case '0': sp.zero = true; return true;
    case ' ': sp.space = true; return true;
    case '#': sp.sharp = true; return true;
    default: return false;
  }
}

// Reads the flags, width and precision that follow a '%' from format[i],
// leaving i on the verb; false when the format ends before the verb.
bool readSpec(std::string_view format, size_t& i, Spec& sp) {
  const size_t n = format.size();
  while (i < n && readFlag(format[i], sp)) ++i;
  auto readNum = [&](int& dst) {
    int v = 0;
    bool any = false;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      if (v < 100000) v = v * 10 + (format[i] - '0');
      any = true;
      ++i;
    }
    if (any) dst = v;
  };
  readNum(sp.width);
  if (i < n && format[i] == '.') {
    ++i;
    sp.prec = 0;
    readNum(sp.prec);
  }
  return i < n;
}

// "%!(EXTRA type=value, ...)" for the arguments no verb used.
std::string extraArgs(std::span<const FmtValue> extra) {
  std::string out = "%!(EXTRA ";
  Spec plain;
  plain.verb = 'v';
  for (size_t k = 0; k < extra.size(); ++k) {
    if (k > 0) out += ", ";
    out += typeName(extra[k]) + "=" + formatOne(extra[k], plain);
  }
  out += ")";
  return out;
}

}  // namespace

std::string FormatFloatShortest(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  // Shortest round-trip digits, in scientific form: d.ddde±x.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, r.ptr);
  bool neg = sci[0] == '-';
  if (neg) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string mant = sci.substr(0, e);
  int exp = std::atoi(sci.c_str() + e + 1);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  std::string out;
  if (exp < -4 || exp >= 6) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    out += eb;
  } else if (exp < 0) {
    out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else {
    size_t intLen = static_cast<size_t>(exp) + 1;
    if (digits.size() <= intLen) {
      out = digits + std::string(intLen - digits.size(), '0');
    } else {
      out = digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  }
  if (neg) out.insert(out.begin(), '-');
  return out;
}

std::string Join(std::span<const std::string> parts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

std::string FormatFixed(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  char buf[512];
  // Our own format string: safe with any value.
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  if (n < 0) return "";
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%.*f", decimals, v);
  big.resize(static_cast<size_t>(n));
  return big;
}

std::string FormatValues(std::string_view format, std::span<const FmtValue> args, const core::Error** cause) {
  std::string out;
  AppendValues(out, format, args, cause);
  return out;
}

void AppendValues(std::string& out, std::string_view format, std::span<const FmtValue> args,
                  const core::Error** cause) {
  size_t argi = 0;
  size_t i = 0;
  const size_t n = format.size();
  while (i < n) {
    size_t pct = format.find('%', i);
    if (pct == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, pct - i));
    i = pct + 1;
    Spec sp;
    if (!readSpec(format, i, sp)) {
      out += "%!(NOVERB)";
      break;
    }
    // The verb is one code point.
    auto [cp, len] = DecodeRune(format, i);
    i += len;
    if (cp == '%') {
      out += '%';
      continue;
    }
    if (cp >= 0x80 || len != 1) {
      // A verb outside ASCII is never valid; say so without consuming an argument.
      out += "%!" + std::string(format.substr(i - len, len)) + "(NOVERB)";
      continue;
    }
    sp.verb = static_cast<char>(cp);
    if (sp.verb == 'v' && sp.plus) {
      sp.plusV = true;
      sp.plus = false;
    }
    if (argi >= args.size()) {
      out += "%!";
      out += sp.verb;
      out += "(MISSING)";
      continue;
    }
    const FmtValue& v = args[argi++];
    if (sp.verb == 'w') {
      if (v.kind != FmtKind::Error) {
        out += badVerb(v, 'w');
        continue;
      }
      if (cause != nullptr && *cause == nullptr) *cause = &*v.err;
    }
    out += formatOne(v, sp);
  }
  if (argi < args.size()) out += extraArgs(args.subspan(argi));
}

}  // namespace ekiroam::core
