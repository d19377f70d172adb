/*
 * Stores dictionary entries and cuts text into the longest words they contain. ParseDictionary
 * checks the JSON and passes its entries to AddAll, which stores them and has reindex rebuild the
 * sorted word list and the trie. Tokenize walks that trie, and Unknown and WordsIn pick from its
 * segments. Word segments point into the entries map, so they must not outlive the dictionary's
 * entries.
 */
#include "lang/dictionary.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "core/utf8.hpp"

namespace ekiroam::lang {

namespace {

bool isJapaneseRune(char32_t c) { return IsKana(c) || core::IsHan(c) || c == 0x3005; }

// Longest first by code points; equal lengths in ascending byte order.
bool wordBefore(const std::string& a, size_t ra, const std::string& b, size_t rb) {
  if (ra != rb) return ra > rb;
  return a < b;
}

bool isSpaceRune(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Works on code points so that multi-byte spaces such as U+3000 are recognised. With nothing to
// trim, the original bytes are returned without re-encoding.
std::string trimSpace(const std::string& s) {
  std::u32string r = core::DecodeUTF8(s);
  size_t a = 0, b = r.size();
  while (a < b && isSpaceRune(r[a])) ++a;
  while (b > a && isSpaceRune(r[b - 1])) --b;
  if (a == 0 && b == r.size()) return s;
  return core::EncodeUTF8(std::u32string_view(r).substr(a, b - a));
}

}  // namespace

bool IsKana(char32_t c) { return core::IsKana(c); }

bool IsJapanese(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto [c, n] = core::DecodeRune(text, i);
    if (isJapaneseRune(c)) return true;
    // A decoded length of 0 still advances one byte, so the loop ends.
    i += n == 0 ? 1 : n;
  }
  return false;
}

// The reference points into this entry and is valid only as long as the entry is.
const std::string& Entry::Translation(std::string_view lang) const {
  if (lang != "en" && !Sv.empty()) return Sv;
  return En;
}

// Word is not read here: the caller sets it from the JSON key.
core::Status Decode(const core::json::Json& j, Entry& e) {
  return core::json::Object(j)
      .Field("kana", e.Kana)
      .Field("romaji", e.Romaji)
      .Field("en", e.En)
      .Field("sv", e.Sv)
      .Field("tier", e.Tier)
      .Field("kind", e.Kind)
      .Done();
}

std::string String(Kind k) {
  switch (k) {
    case KindWord: return "word";
    case KindUnknown: return "unknown";
    default: return "other";
  }
}

namespace {
// A code point fits in 21 bits, so node and character never overlap: node 1 with 'A' (0x41) gives
// 0x200041.
uint64_t edgeKey(int32_t node, char32_t c) { return (static_cast<uint64_t>(node) << 21) | c; }
}  // namespace

// Overwriting Word keeps it equal to the map key. Replacing an entry assigns in place, so its
// address stays the same.
void Dictionary::put(const std::string& word, Entry entry) {
  entry.Word = word;
  entries.insert_or_assign(word, std::move(entry));
}

void Dictionary::reindex() {
  struct Item {
    const std::string* word;
    size_t count;
  };
  // Each word's length is counted once here instead of in every comparison. The pointers refer to
  // map keys, which stay put while entries is unchanged.
  std::vector<Item> order;
  order.reserve(entries.size());
  for (const auto& [w, e] : entries) order.push_back({&w, core::RuneCount(w)});
  std::sort(order.begin(), order.end(),
            [](const Item& a, const Item& b) { return wordBefore(*a.word, a.count, *b.word, b.count); });
  words.clear();
  edges.clear();
  // The size of terminal is also the number of nodes, starting with the root alone.
  terminal.assign(1, -1);
  words.reserve(order.size());
  for (const auto& it : order) words.push_back(*it.word);
  for (size_t k = 0; k < words.size(); ++k) {
    int32_t node = 0;
    for (char32_t c : core::DecodeUTF8(words[k])) {
      // The next free node number is the current size of terminal, so a new edge must be followed
      // by the push_back. With 駅前 and 駅, the first makes nodes 1 and 2, the second reuses node 1,
      // and terminal becomes {-1, 1, 0}.
      auto [e, fresh] = edges.try_emplace(edgeKey(node, c), std::ssize(terminal));
      if (fresh) terminal.push_back(-1);
      node = e->second;
    }
    // Two spellings that decode alike (invalid bytes): the first in order holds.
    if (node != 0 && terminal[static_cast<size_t>(node)] < 0)
      terminal[static_cast<size_t>(node)] = static_cast<int32_t>(k);
  }
}

// Every call rebuilds the whole index, so use AddAll for many words.
void Dictionary::Add(const std::string& word, Entry entry) {
  put(word, std::move(entry));
  reindex();
}

void Dictionary::AddAll(std::vector<Entry> list) {
  for (auto& e : list) {
    // The key is copied because e is moved from in the next call. When a word repeats in the list,
    // the later entry wins.
    const std::string word = e.Word;
    put(word, std::move(e));
  }
  reindex();
}

const Entry* Dictionary::Lookup(std::string_view word) const {
  auto it = entries.find(word);
  return it == entries.end() ? nullptr : &it->second;
}

std::vector<std::string> Dictionary::OfKind(std::string_view kind) const {
  std::vector<std::string> out;
  for (const auto& [word, e] : entries)
    if (e.Kind == kind) out.push_back(word);
  return out;
}

std::vector<Segment> Dictionary::Tokenize(std::string_view text) const {
  const std::u32string r = core::DecodeUTF8(text);
  std::vector<Segment> out;
  // Only unknown and other characters are merged into runs; adjacent dictionary words stay
  // separate segments.
  auto extend = [&out](lang::Kind kind, char32_t c) {
    if (!out.empty() && out.back().Kind == kind) {
      out.back().Text += core::EncodeRune(c);
    } else {
      out.push_back(Segment{core::EncodeRune(c), kind, nullptr});
    }
  };
  size_t i = 0;
  while (i < r.size()) {
    const char32_t c = r[i];
    if (!isJapaneseRune(c)) {
      extend(KindOther, c);
      ++i;
      continue;
    }
    // The longest word starting here: one walk down the trie.
    int32_t node = 0, best = -1;
    size_t bestLen = 0;
    // The walk goes on past a complete word in search of a longer one, and best keeps the last
    // word passed. With 駅 and 駅員室 in the dictionary, the text 駅員 reaches the node for 員, which
    // ends no word, so 駅 is taken with length 1.
    for (size_t j = i; j < r.size(); ++j) {
      auto e = edges.find(edgeKey(node, r[j]));
      if (e == edges.end()) break;
      node = e->second;
      if (terminal[static_cast<size_t>(node)] >= 0)
        best = terminal[static_cast<size_t>(node)], bestLen = j - i + 1;
    }
    if (best >= 0) {
      const std::string& w = words[static_cast<size_t>(best)];
      // The find cannot miss, since reindex copied words from the keys of entries.
      out.push_back(Segment{w, KindWord, &entries.find(w)->second});
      i += bestLen;
    } else {
      // Only one character is given up at a time, so a word starting inside an unknown run is
      // still found.
      extend(KindUnknown, c);
      ++i;
    }
  }
  return out;
}

std::vector<std::string> Dictionary::Unknown(std::string_view text) const {
  std::vector<std::string> out;
  for (const Segment& s : Tokenize(text))
    if (s.Kind == KindUnknown) out.push_back(trimSpace(s.Text));
  return out;
}

std::vector<std::string> Dictionary::WordsIn(std::string_view text) const {
  std::vector<std::string> out;
  for (const Segment& s : Tokenize(text))
    if (s.Kind == KindWord) out.push_back(s.Text);
  return out;
}

// The first bad entry fails the whole load; no partial dictionary is returned.
core::Result<Dictionary> ParseDictionary(std::string_view bytes) {
  auto j = core::json::Parse(bytes);
  if (!j) return core::Failf("lang: ogiltig ordbok: %w", j.error());
  if (!j->is_object()) return core::Failf("lang: ogiltig ordbok: %w", core::json::TypeError("objekt", *j));
  std::vector<Entry> list;
  for (auto it = j->begin(); it != j->end(); ++it) {
    const std::string& key = it.key();
    // Skipped before decoding, so a comment's value may have any shape.
    if (key.starts_with("_")) continue;
    Entry e;
    if (auto st = Decode(it.value(), e); !st) return core::Failf("lang: ordet %q: %w", key, st.error());
    // Kind may stay empty. A tier left at its default of 0 is refused here.
    if (e.Kana.empty() || e.Romaji.empty() || e.En.empty() || e.Sv.empty() || e.Tier < 1)
      return core::Failf("lang: ordet %q saknar kana/romaji/en/sv/tier", key);
    // Tokenize starts a walk only at a Japanese character, so a key without one could never match.
    if (!IsJapanese(key)) return core::Failf("lang: nyckeln %q innehåller inte japanska tecken", key);
    // The bound keeps a cut linear in the text: no walk down the trie is longer.
    if (core::RuneCount(key) > static_cast<size_t>(kMaxWordRunes))
      return core::Failf("lang: ordet %q är längre än %d tecken", key, kMaxWordRunes);
    e.Word = key;
    list.push_back(std::move(e));
  }
  Dictionary d;
  d.AddAll(std::move(list));
  return d;
}

}  // namespace ekiroam::lang
