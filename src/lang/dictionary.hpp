// The Japanese dictionary and the cutting of Japanese text into its words.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/error.hpp"
#include "core/json.hpp"

namespace ekiroam::lang {

struct Entry {
  std::string Word;  // the dictionary key
  std::string Kana;
  std::string Romaji;
  std::string En;
  std::string Sv;
  int Tier = 0;
  std::string Kind;  // optional category; "station" marks station names

  // Sv unless lang is "en" or Sv is empty; otherwise En.
  const std::string& Translation(std::string_view lang) const;
};

core::Status Decode(const core::json::Json& j, Entry& e);

enum Kind : int {
  KindOther = 0,    // a run of non-Japanese characters
  KindWord = 1,     // one dictionary word
  KindUnknown = 2,  // a run of Japanese characters no word covers
};
std::string String(Kind k);

struct Segment {
  std::string Text;
  lang::Kind Kind = KindOther;
  const lang::Entry* Entry = nullptr;  // words only; points into the dictionary
};

class Dictionary {
 public:
  // Stores a copy with Word set; replaces an earlier entry of the word.
  void Add(const std::string& word, Entry entry);
  // Add for many words, with the search index built once at the end.
  void AddAll(std::vector<Entry> list);
  const lang::Entry* Lookup(std::string_view word) const;
  int Len() const { return std::ssize(entries); }
  // All words, longest first by code points, equal lengths by bytes.
  std::vector<std::string> Words() const { return words; }
  // The words whose entry has this category, in ascending byte order.
  std::vector<std::string> OfKind(std::string_view kind) const;
  // Longest-match cut of text into words, unknown Japanese and other runs.
  std::vector<Segment> Tokenize(std::string_view text) const;
  // The unknown Japanese runs of text, trimmed.
  std::vector<std::string> Unknown(std::string_view text) const;
  // The dictionary words of text in order, repeats kept.
  std::vector<std::string> WordsIn(std::string_view text) const;

 private:
  // std::map keeps entry addresses stable, so segments can point at them.
  std::map<std::string, lang::Entry, std::less<>> entries;
  std::vector<std::string> words;
  // A trie of the words by code point: node 0 is the root, an edge is keyed
  // by its parent node and the code point, and terminal holds the position
  // in words of the word a node ends (-1 for none). Finding the longest word
  // at a place walks it once, so a cut costs the text's length times the
  // longest word at most, whatever the words share.
  std::unordered_map<uint64_t, int32_t> edges;
  std::vector<int32_t> terminal;

  // Stores the entry without touching the index.
  void put(const std::string& word, Entry entry);
  // words and the trie afresh from entries.
  void reindex();
};

// The longest word a dictionary file may hold, in code points (the game's
// longest has 8): a cut then costs at most this many steps per character.
inline constexpr int kMaxWordRunes = 32;

// Reads "jp-dictionary.json"; keys beginning with "_" are comments; a word
// longer than kMaxWordRunes is refused.
core::Result<Dictionary> ParseDictionary(std::string_view bytes);

// Hiragana, Katakana, or the prolonged sound mark ー.
bool IsKana(char32_t c);
// Some code point of text is kana, Han, or 々.
bool IsJapanese(std::string_view text);

}  // namespace ekiroam::lang
