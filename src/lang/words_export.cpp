/*
 * Builds the word deck as one string and writes it to disk. WordsTSV collects the met words, keeps
 * those with a dictionary entry, sorts them and passes each cell through TSVField, with WordTags
 * making the last one. ExportWords hands over the finished text in a single write, so building the
 * rows touches no file.
 */
#include "lang/words_export.hpp"

#include <algorithm>
#include <set>

#include "core/files.hpp"
#include "core/format.hpp"

namespace ekiroam::lang {

namespace {

std::string tag(std::string_view kind, std::string_view value) {
  std::string t = std::string(kind) + "::";
  // Tags are separated by blanks: a blank or control character inside one
  // would split it.
  for (char c : value) {
    // Bytes of multi-byte UTF-8 characters can be negative as plain char and would then compare
    // below 0x20. Unsigned, they are 0x80 or more and pass through unchanged.
    auto u = static_cast<unsigned char>(c);
    t += (u <= 0x20 || u == 0x7f) ? '_' : c;
  }
  return t;
}

}  // namespace

std::string TSVField(std::string_view s) {
  std::string out;
  // A leading '#' would otherwise look like one of the header lines. For a double quote inside,
  // a"b is written as "a""b".
  bool quote = !s.empty() && s[0] == '#';
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\t' || c == '"') quote = true;
    if (c == '"')
      out += "\"\"";
    else if (c != '\t' && (u < 0x20 || u == 0x7f))
      out += ' ';
    else
      out += c;
  }
  return quote ? "\"" + out + "\"" : out;
}

std::string WordTags(const Entry& e, const Sighting* met) {
  std::vector<std::string> tags;
  // Empty values give no tag, so a bare "level::" is never written. With met null only the kind
  // can remain, and with no tags at all the result is an empty string.
  if (met != nullptr && !met->Station.empty()) tags.push_back(tag("station", met->Station));
  if (met != nullptr && !met->Level.empty()) tags.push_back(tag("level", met->Level));
  if (!e.Kind.empty()) tags.push_back(tag("kind", e.Kind));
  std::string out;
  for (const auto& t : tags) {
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

std::string WordsTSV(const Dictionary& dict, const Knowledge& know, std::string_view lang,
                     const ExportLabels& labels, int* rows) {
  std::string out = "#separator:tab\n#html:false\n#columns:";
  for (size_t i = 0; i < std::size(kExportColumns); ++i)
    out += (i ? "\t" : "") + std::string(kExportColumns[i]);
  // Column numbers start at 1, so the number of columns is also the position of the last one, the
  // tags.
  out += core::Sprintf("\n#tags column:%d\n", static_cast<int>(std::size(kExportColumns)));

  // Met: learned, sighted or read. A word the dictionary does not hold (only
  // -know can add one) has no reading or meaning to put on a card.
  std::set<std::string> met;
  // The set merges the three sources: a word that is both learned and read in a station gets one
  // row. Entries stored as false or with no sightings do not count.
  for (const auto& [w, known] : know.Words)
    if (known) met.insert(w);
  for (const auto& [w, n] : know.Progress)
    if (n > 0) met.insert(w);
  for (const auto& [w, s] : know.Met) met.insert(w);
  std::vector<const Entry*> entries;
  for (const auto& w : met)
    if (const Entry* e = dict.Lookup(w)) entries.push_back(e);
  std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
    return a->Tier != b->Tier ? a->Tier < b->Tier : a->Word < b->Word;
  });

  // Counted after the dictionary lookup, so words without an entry are not included.
  if (rows != nullptr) *rows = static_cast<int>(entries.size());
  for (const Entry* e : entries) {
    auto it = know.Met.find(e->Word);
    // Null for a word never read in a station, for example one bought with points. WordTags then
    // leaves out station and level.
    const Sighting* s = it != know.Met.end() ? &it->second : nullptr;
    // Saves from before the count was kept still know the sightings.
    int reads = std::max(s != nullptr ? s->Reads : 0, know.ProgressOf(e->Word));
    // Must keep the order of kExportColumns: header and cells are matched by position alone.
    const std::string fields[] = {e->Word,
                                  e->Kana,
                                  e->Romaji,
                                  e->Translation(lang),
                                  know.Knows(e->Word) ? labels.Known : labels.Learning,
                                  core::Sprintf("%d", reads),
                                  WordTags(*e, s)};
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i) out += '\t';
      out += TSVField(fields[i]);
    }
    out += '\n';
  }
  return out;
}

core::Result<int> ExportWords(const std::string& path, const Dictionary& dict, const Knowledge& know,
                              std::string_view lang, const ExportLabels& labels) {
  int rows = 0;
  // The text is an argument of the write, so rows is filled in before the file is touched. It is
  // returned only when the write succeeded.
  if (auto st = core::WriteFileAtomic(path, WordsTSV(dict, know, lang, labels, &rows)); !st)
    return core::Failf("lang: kunde inte exportera orden till %s: %w", path, st.error());
  return rows;
}

}  // namespace ekiroam::lang
