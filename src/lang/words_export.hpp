// The words the player has met as a flashcard deck: UTF-8 tab-separated
// values with the header lines a common flashcard program reads, so the file
// imports without any settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"

namespace ekiroam::lang {

// Texts of the state column, in the game's language.
struct ExportLabels {
  std::string Known;     // learned
  std::string Learning;  // read, not yet learned
};

// The columns, in order; the tags are the last one.
inline constexpr const char* kExportColumns[] = {"Word",  "Reading", "Romaji", "Meaning",
                                                 "State", "Reads",   "Tags"};

// The whole file: the header lines, then one row per met word (learned, with
// sightings, or read in a station) that the dictionary knows, in the words
// screen's order (tier, then the word). The meaning is in lang.
// rows, when given, receives the number of words written.
std::string WordsTSV(const Dictionary& dict, const Knowledge& know, std::string_view lang,
                     const ExportLabels& labels, int* rows = nullptr);

// One field as written: a field holding a tab, a double quote or starting
// with '#' is quoted with its quotes doubled; line breaks and other control
// characters become blanks, so every row is exactly one line.
std::string TSVField(std::string_view s);

// The tags of one row, blank-separated: station::NAME, level::ID, kind::KIND
// (blanks inside a tag become '_').
std::string WordTags(const Entry& e, const Sighting* met);

// Writes WordsTSV to path through a temporary file and a rename: on any
// failure the path is left as it was and the error says why. Gives the
// number of words written.
core::Result<int> ExportWords(const std::string& path, const Dictionary& dict, const Knowledge& know,
                              std::string_view lang, const ExportLabels& labels);

}  // namespace ekiroam::lang
