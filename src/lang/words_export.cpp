#include "lang/words_export.hpp"

#include <algorithm>
#include <set>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/utf8.hpp"

namespace ekiroam::lang {

namespace {

// Unicode white space outside ASCII: a tag reader that splits on any of it
// would cut a tag holding one.
bool wideSpace(char32_t c) {
  return c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 ||
         c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::string tag(std::string_view kind, std::string_view value) {
  std::string t = std::string(kind) + "::";
  // Tags are separated by blanks: a blank or control character inside one
  // would split it.
  size_t i = 0;
  while (i < value.size()) {
    auto [cp, n] = core::DecodeRune(value, i);
    auto u = static_cast<unsigned char>(value[i]);
    if ((n == 1 && (u <= 0x20 || u == 0x7f)) || wideSpace(cp))
      t += '_';
    else
      t.append(value.substr(i, n));
    i += n;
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

std::string WordTags(const Entry& e, const Sighting* met, const Knowledge& know) {
  std::vector<std::string> tags;
  if (met != nullptr && !met->Station.empty()) tags.push_back(tag("station", met->Station));
  if (met != nullptr && !met->Level.empty()) tags.push_back(tag("level", met->Level));
  if (!e.Kind.empty()) tags.push_back(tag("kind", e.Kind));
  tags.push_back(tag("state", know.Knows(e.Word) ? "known" : "learning"));
  if (know.Due(e.Word)) tags.push_back(kDueTag);
  std::string out;
  for (const auto& t : tags) {
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

std::string CardBack(const Entry& e, std::string_view lang) {
  std::string out;
  for (const std::string* part : {&e.Translation(lang), &e.Kana, &e.Romaji}) {
    if (part->empty() || (part == &e.Kana && e.Kana == e.Word)) continue;
    if (!out.empty()) out += " · ";
    out += *part;
  }
  return out;
}

std::string WordsTSV(const Dictionary& dict, const Knowledge& know, std::string_view lang, int* rows) {
  // The note type is only a preset, taken when the collection has one of
  // that name; the columns map by name either way.
  std::string out =
      core::Sprintf("#separator:tab\n#html:false\n#notetype:Basic\n#tags:%s\n#columns:", kExportTag);
  for (size_t i = 0; i < std::size(kExportColumns); ++i)
    out += (i ? "\t" : "") + std::string(kExportColumns[i]);
  out += core::Sprintf("\n#tags column:%d\n", static_cast<int>(std::size(kExportColumns)));

  // Met: learned, sighted or read. A word the dictionary does not hold (only
  // -know can add one) has no reading or meaning to put on a card.
  std::set<std::string> met;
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

  if (rows != nullptr) *rows = std::ssize(entries);
  for (const Entry* e : entries) {
    auto it = know.Met.find(e->Word);
    const Sighting* s = it != know.Met.end() ? &it->second : nullptr;
    const std::string fields[] = {e->Word, CardBack(*e, lang), WordTags(*e, s, know)};
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i) out += '\t';
      out += TSVField(fields[i]);
    }
    out += '\n';
  }
  return out;
}

core::Result<int> ExportWords(const std::string& path, const Dictionary& dict, const Knowledge& know,
                              std::string_view lang) {
  int rows = 0;
  if (auto st = core::WriteFileAtomic(path, WordsTSV(dict, know, lang, &rows)); !st)
    return core::Failf("lang: kunde inte exportera orden till %s: %w", path, st.error());
  return rows;
}

}  // namespace ekiroam::lang
