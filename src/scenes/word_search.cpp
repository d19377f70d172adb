#include "scenes/word_search.hpp"

#include <initializer_list>
#include <map>

#include "core/utf8.hpp"

namespace ekiroam::scenes {

std::string foldLatin(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    auto [c, n] = core::DecodeRune(s, i);
    if (n == 0) break;
    switch (c) {
      case U'ā':
      case U'Ā':
      case U'â':
      case U'å':
      case U'Å':
      case U'ä':
      case U'Ä':
      case U'à':
      case U'á': out += 'a'; break;
      case U'ē':
      case U'Ē':
      case U'ê':
      case U'é':
      case U'É':
      case U'è': out += 'e'; break;
      case U'ī':
      case U'Ī':
      case U'î': out += 'i'; break;
      case U'ō':
      case U'Ō':
      case U'ô':
      case U'ö':
      case U'Ö':
      case U'ó': out += 'o'; break;
      case U'ū':
      case U'Ū':
      case U'û':
      case U'ü':
      case U'Ü': out += 'u'; break;
      default:
        if (c >= U'A' && c <= U'Z')
          out += static_cast<char>(c - U'A' + U'a');
        else
          out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

namespace {

// Every syllable the reading of a station word needs, in Hepburn and kunrei
// spelling. The kana are written as code points: they are never shown, only
// compared with readings.
const std::map<std::string, std::string, std::less<>>& syllables() {
  static const std::map<std::string, std::string, std::less<>> table = [] {
    std::map<std::string, std::string, std::less<>> t;
    auto kana = [](std::initializer_list<char32_t> cps) { return core::EncodeUTF8(std::u32string(cps)); };
    // Each row: its consonant and the hiragana of a, i, u, e, o (0 where the
    // row has none).
    const struct {
      const char* c;
      char32_t k[5];
    } rows[] = {
        {"", {0x3042, 0x3044, 0x3046, 0x3048, 0x304A}},
        {"k", {0x304B, 0x304D, 0x304F, 0x3051, 0x3053}},
        {"g", {0x304C, 0x304E, 0x3050, 0x3052, 0x3054}},
        {"s", {0x3055, 0x3057, 0x3059, 0x305B, 0x305D}},
        {"z", {0x3056, 0x3058, 0x305A, 0x305C, 0x305E}},
        {"t", {0x305F, 0x3061, 0x3064, 0x3066, 0x3068}},
        {"d", {0x3060, 0x3062, 0x3065, 0x3067, 0x3069}},
        {"n", {0x306A, 0x306B, 0x306C, 0x306D, 0x306E}},
        {"h", {0x306F, 0x3072, 0x3075, 0x3078, 0x307B}},
        {"b", {0x3070, 0x3073, 0x3076, 0x3079, 0x307C}},
        {"p", {0x3071, 0x3074, 0x3077, 0x307A, 0x307D}},
        {"m", {0x307E, 0x307F, 0x3080, 0x3081, 0x3082}},
        {"y", {0x3084, 0, 0x3086, 0, 0x3088}},
        {"r", {0x3089, 0x308A, 0x308B, 0x308C, 0x308D}},
        {"w", {0x308F, 0, 0, 0, 0x3092}},
    };
    const char vowels[] = "aiueo";
    for (const auto& row : rows)
      for (int v = 0; v < 5; ++v)
        if (row.k[v] != 0) t.emplace(std::string(row.c) + vowels[v], kana({row.k[v]}));
    // The y-glides: the i-kana of the row and a small ya, yu or yo.
    const struct {
      const char* head;
      char32_t i;
    } glides[] = {{"ky", 0x304D}, {"gy", 0x304E}, {"ny", 0x306B}, {"hy", 0x3072}, {"by", 0x3073},
                  {"py", 0x3074}, {"my", 0x307F}, {"ry", 0x308A}, {"sh", 0x3057}, {"ch", 0x3061},
                  {"j", 0x3058},  {"sy", 0x3057}, {"zy", 0x3058}, {"ty", 0x3061}};
    for (const auto& [head, i] : glides) {
      t.emplace(std::string(head) + "a", kana({i, 0x3083}));
      t.emplace(std::string(head) + "u", kana({i, 0x3085}));
      t.emplace(std::string(head) + "o", kana({i, 0x3087}));
    }
    for (const auto& [r, k] : std::map<std::string, char32_t>{{"shi", 0x3057},
                                                              {"chi", 0x3061},
                                                              {"tsu", 0x3064},
                                                              {"fu", 0x3075},
                                                              {"ji", 0x3058},
                                                              {"-", 0x30FC}})
      t.emplace(r, kana({k}));
    return t;
  }();
  return table;
}

bool isConsonant(char c) {
  return c >= 'a' && c <= 'z' && std::string_view("aiueo").find(c) == std::string_view::npos;
}

}  // namespace

std::string kanaOfRomaji(std::string_view in) {
  const std::string r = foldLatin(in);
  const auto& t = syllables();
  std::string out;
  size_t i = 0;
  while (i < r.size()) {
    const char c = r[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    // A doubled consonant is a small tsu before the syllable: "kippu".
    if (isConsonant(c) && c != 'n' && i + 1 < r.size() && r[i + 1] == c) {
      out += core::EncodeRune(0x3063);  // small tsu
      ++i;
      continue;
    }
    // n: ん before a consonant other than y, at the end, and as "nn"
    // (whose second n still starts a syllable before a vowel: "konnichiha").
    if (c == 'n') {
      const char next = i + 1 < r.size() ? r[i + 1] : 0;
      if (next == 'n') {
        const char after = i + 2 < r.size() ? r[i + 2] : 0;
        const bool starts = after != 0 && (!isConsonant(after) || after == 'y');
        out += core::EncodeRune(0x3093);  // n
        i += starts ? 1 : 2;
        continue;
      }
      if (next == 0 || (isConsonant(next) && next != 'y')) {
        out += core::EncodeRune(0x3093);  // n
        ++i;
        continue;
      }
    }
    bool found = false;
    for (size_t len = 3; len >= 1 && !found; --len) {
      if (i + len > r.size()) continue;
      if (auto it = t.find(r.substr(i, len)); it != t.end()) {
        out += it->second;
        i += len;
        found = true;
      }
    }
    if (found) continue;
    return "";  // a half-typed syllable, or no kana at all
  }
  return out;
}

std::string hiraganaOf(std::string_view kana) {
  std::u32string cps = core::DecodeUTF8(kana);
  for (char32_t& c : cps)
    if (c >= 0x30A1 && c <= 0x30F6) c -= 0x60;  // katakana to hiragana
  return core::EncodeUTF8(cps);
}

bool matchesQuery(const lang::Entry& e, std::string_view lang, std::string_view query) {
  const std::string q = foldLatin(query);
  if (q.empty()) return true;
  auto squeezed = [](std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '-'; });
    return s;
  };
  const std::string qs = squeezed(q);
  if (!qs.empty() && squeezed(foldLatin(e.Romaji)).find(qs) != std::string::npos) return true;
  if (foldLatin(e.Translation(lang)).find(q) != std::string::npos) return true;
  const std::string kana = kanaOfRomaji(q);
  return !kana.empty() && hiraganaOf(e.Kana).find(kana) != std::string::npos;
}

}  // namespace ekiroam::scenes
