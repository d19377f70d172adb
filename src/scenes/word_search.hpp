// Finding a word on the words screen by what the player types: Latin
// letters, digits, blanks and hyphens, matched against the word's romaji, its
// kana reading (the typed romaji spelled in kana) and its meaning.
#pragma once

#include <string>
#include <string_view>

#include "lang/dictionary.hpp"

namespace ekiroam::scenes {

// Lower-case ASCII with the accents of the romaji and of Swedish folded away
// (ō → o, å ä → a, ö → o, é → e), so that a keyboard without them finds
// every word. Other characters stay as they are.
std::string foldLatin(std::string_view s);

// The typed romaji in hiragana (Hepburn and kunrei spellings; n before a
// consonant, at the end or doubled for ん; a doubled consonant for っ; "-"
// for ー); empty when some letters spell no kana yet (a half-typed syllable).
std::string kanaOfRomaji(std::string_view romaji);

// Katakana as hiragana, everything else as it is.
std::string hiraganaOf(std::string_view kana);

// The entry matches the typed query (case does not matter; an empty query
// matches every entry): its romaji without blanks and hyphens, its kana
// reading or its meaning in lang holds the query.
bool matchesQuery(const lang::Entry& e, std::string_view lang, std::string_view query);

}  // namespace ekiroam::scenes
