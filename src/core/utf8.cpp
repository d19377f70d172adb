#include "core/utf8.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace ekiroam::core {

namespace {
struct RuneRange {
  char32_t lo, hi;
};
#include "core/scripts_table.inc"

template <size_t N>
bool inRanges(const RuneRange (&ranges)[N], char32_t cp) {
  auto it = std::upper_bound(std::begin(ranges), std::end(ranges), cp,
                             [](char32_t c, const RuneRange& r) { return c < r.lo; });
  if (it == std::begin(ranges)) return false;
  --it;
  return cp >= it->lo && cp <= it->hi;
}
}  // namespace

std::pair<char32_t, size_t> DecodeRune(std::string_view s, size_t i) {
  if (i >= s.size()) return {kRuneError, 0};
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char c0 = b(0);
  if (c0 < 0x80) return {c0, 1};
  size_t need;
  char32_t cp, min;
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    need = 1, cp = c0 & 0x1F, min = 0x80;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    need = 2, cp = c0 & 0x0F, min = 0x800;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    need = 3, cp = c0 & 0x07, min = 0x10000;
  } else {
    return {kRuneError, 1};
  }
  if (i + need >= s.size()) return {kRuneError, 1};
  for (size_t k = 1; k <= need; ++k) {
    unsigned char c = b(k);
    if ((c & 0xC0) != 0x80) return {kRuneError, 1};
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kRuneError, 1};
  return {cp, need + 1};
}

std::string EscapeLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  char buf[8];
  for (size_t i = 0; i < s.size();) {
    auto [cp, n] = DecodeRune(s, i);
    const auto byte = static_cast<unsigned char>(s[i]);
    if (cp == kRuneError && n == 1 && byte >= 0x80) {
      std::snprintf(buf, sizeof buf, "\\x%02X", byte);
      out += buf;
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x20 || cp == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
      out += buf;
    } else if (cp >= 0x80 && cp <= 0x9F) {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
      out += buf;
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::u32string DecodeUTF8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto [cp, len] = DecodeRune(s, i);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string EncodeRune(char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kRuneError;
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string EncodeUTF8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) out += EncodeRune(cp);
  return out;
}

size_t RuneCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) i += DecodeRune(s, i).second;
  return n;
}

bool ValidUTF8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    auto [cp, len] = DecodeRune(s, i);
    if (cp == kRuneError && len == 1) return false;
    i += len;
  }
  return true;
}

bool IsHan(char32_t cp) { return inRanges(kHanRanges, cp); }
bool IsHiragana(char32_t cp) { return inRanges(kHiraganaRanges, cp); }
bool IsKatakana(char32_t cp) { return inRanges(kKatakanaRanges, cp); }
bool IsKana(char32_t cp) { return IsHiragana(cp) || IsKatakana(cp) || cp == 0x30FC; }
bool IsJapanese(char32_t cp) { return IsKana(cp) || IsHan(cp); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace ekiroam::core
