#include "scenes/word_search.hpp"

#include <map>

#include "core/utf8.hpp"

namespace ekiroam::game {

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
// spelling.
const std::map<std::string, std::string, std::less<>>& syllables() {
  static const std::map<std::string, std::string, std::less<>> table = [] {
    std::map<std::string, std::string, std::less<>> t;
    // Each row: consonant, then the kana of a, i, u, e, o ("" where the row has none).
    const char* rows[][6] = {
        {"", "あ", "い", "う", "え", "お"},  {"k", "か", "き", "く", "け", "こ"},
        {"g", "が", "ぎ", "ぐ", "げ", "ご"}, {"s", "さ", "し", "す", "せ", "そ"},
        {"z", "ざ", "じ", "ず", "ぜ", "ぞ"}, {"t", "た", "ち", "つ", "て", "と"},
        {"d", "だ", "ぢ", "づ", "で", "ど"}, {"n", "な", "に", "ぬ", "ね", "の"},
        {"h", "は", "ひ", "ふ", "へ", "ほ"}, {"b", "ば", "び", "ぶ", "べ", "ぼ"},
        {"p", "ぱ", "ぴ", "ぷ", "ぺ", "ぽ"}, {"m", "ま", "み", "む", "め", "も"},
        {"y", "や", "", "ゆ", "", "よ"},     {"r", "ら", "り", "る", "れ", "ろ"},
        {"w", "わ", "", "", "", "を"},
    };
    const char vowels[] = "aiueo";
    for (const auto& row : rows)
      for (int v = 0; v < 5; ++v)
        if (*row[v + 1] != 0) t.emplace(std::string(row[0]) + vowels[v], row[v + 1]);
    // The y-glides: the i-kana of the row and a small ya, yu or yo.
    const char* glides[][2] = {{"k", "き"}, {"g", "ぎ"}, {"n", "に"}, {"h", "ひ"},  {"b", "び"},
                               {"p", "ぴ"}, {"m", "み"}, {"r", "り"}, {"sh", "し"}, {"ch", "ち"},
                               {"j", "じ"}, {"s", "し"}, {"z", "じ"}, {"t", "ち"}};
    for (const auto& [c, i] : glides) {
      const std::string head = std::string(c) + (std::string_view(c).size() == 1 && *c != 'j' ? "y" : "");
      t.emplace(head + "a", std::string(i) + "ゃ");
      t.emplace(head + "u", std::string(i) + "ゅ");
      t.emplace(head + "o", std::string(i) + "ょ");
    }
    for (const auto& [r, k] : std::map<std::string, std::string>{
             {"shi", "し"}, {"chi", "ち"}, {"tsu", "つ"}, {"fu", "ふ"}, {"ji", "じ"}, {"-", "ー"}})
      t.emplace(r, k);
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
      out += "っ";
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
        out += "ん";
        i += starts ? 1 : 2;
        continue;
      }
      if (next == 0 || (isConsonant(next) && next != 'y')) {
        out += "ん";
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
    if (c >= U'ァ' && c <= U'ヶ') c -= 0x60;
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

}  // namespace ekiroam::game
