// The words the player has met as a flashcard deck: UTF-8 tab-separated
// values with the header lines a common flashcard program reads, so the file
// imports as two-sided cards with its default settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"

namespace ekiroam::lang {

// The columns, in order. A common flashcard program maps named columns onto
// the fields of the same name, so the names are those of its stock two-sided
// note type; the tags column is left out of the mapping.
inline constexpr const char* kExportColumns[] = {"Front", "Back", "Tags"};
// Every card carries this tag; a word due for review also carries kDueTag.
inline constexpr const char* kExportTag = "ekiroam";
inline constexpr const char* kDueTag = "ekiroam::due";

// The whole file: the header lines, then one row per met word (learned, with
// sightings, or read in a station) that the dictionary knows, in the words
// screen's order (tier, then the word). The front is the Japanese word, which
// also makes a re-import update the notes it made before; the back holds the
// meaning in lang, the kana reading and the romaji. rows, when given,
// receives the number of words written.
std::string WordsTSV(const Dictionary& dict, const Knowledge& know, std::string_view lang,
                     int* rows = nullptr);

// The back of a card: "meaning · kana · romaji", leaving out what is empty
// (and the kana when it is the word itself).
std::string CardBack(const Entry& e, std::string_view lang);

// One field as written: a field holding a tab, a double quote or starting
// with '#' is quoted with its quotes doubled; line breaks and other control
// characters become blanks, so every row is exactly one line.
std::string TSVField(std::string_view s);

// The tags of one row, blank-separated: station::NAME, level::ID, kind::KIND,
// state::known or state::learning, and kDueTag for a due word (white space
// and control characters inside a tag become '_').
std::string WordTags(const Entry& e, const Sighting* met, const Knowledge& know);

// Writes WordsTSV to path through a temporary file and a rename: on any
// failure the path is left as it was and the error says why. Gives the
// number of words written.
core::Result<int> ExportWords(const std::string& path, const Dictionary& dict, const Knowledge& know,
                              std::string_view lang);

}  // namespace ekiroam::lang
