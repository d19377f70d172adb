#include "lang/words_export.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "core/files.hpp"
#include "core/utf8.hpp"
#include "testutil.hpp"

namespace ekiroam::lang {
namespace {

const char* const kHeader =
    "#separator:tab\n#html:false\n#notetype:Basic\n#tags:ekiroam\n#columns:Front\tBack\tTags\n#tags "
    "column:3\n";

// Splits one record the way a CSV reader with a tab separator does: quoted
// fields with doubled quotes. Every record must be one line of its own.
std::vector<std::string> splitRecord(const std::string& line) {
  std::vector<std::string> fields{""};
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
        fields.back() += '"', ++i;
      else if (c == '"')
        quoted = false;
      else
        fields.back() += c;
    } else if (c == '"' && fields.back().empty()) {
      quoted = true;
    } else if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  EXPECT_FALSE(quoted) << "a quoted field runs past its line: " << line;
  return fields;
}

// Tags are split on any white space, ASCII or not.
std::vector<std::string> splitTags(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char32_t c : core::DecodeUTF8(s)) {
    if (c == ' ' || c == '\t' || c == 0xa0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200a)) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += core::EncodeRune(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

struct Note {
  std::string Front, Back;
  std::vector<std::string> Tags;
  bool operator==(const Note&) const = default;
};

// Imports a file into the stock Basic note type (fields Front and Back) as
// the flashcard program's manual describes its text import: "#key:value"
// header lines at the top only; the separator named by #separator; the
// #columns names, split by that separator, matched to the note type's fields
// by name; the #tags column left out of the fields and split into tags; the
// #tags header added to every note; the first field the key of a note, so a
// repeated one updates the note instead of adding one.
std::vector<Note> importBasic(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::map<std::string, std::string> header;
  std::vector<std::string> lines;
  bool body = false;
  while (std::getline(in, line)) {
    if (!body && line.starts_with("#")) {
      size_t colon = line.find(':');
      EXPECT_NE(colon, std::string::npos) << line;
      header[line.substr(1, colon - 1)] = line.substr(colon + 1);
      continue;
    }
    body = true;
    EXPECT_FALSE(line.starts_with("#")) << "a record read as a comment: " << line;
    lines.push_back(line);
  }
  EXPECT_EQ(header["separator"], "tab");  // the importer reads the name without regard to case
  EXPECT_EQ(header["html"], "false");
  const std::vector<std::string> columns = splitRecord(header["columns"]);
  const int tagsColumn = std::stoi(header["tags column"]) - 1;
  int front = -1, back = -1;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    if (i == tagsColumn) continue;
    if (columns[i] == "Front") front = i;
    if (columns[i] == "Back") back = i;
  }
  EXPECT_GE(front, 0) << "no column maps onto Front";
  EXPECT_GE(back, 0) << "no column maps onto Back";
  std::vector<Note> notes;
  std::map<std::string, size_t> byFront;
  for (const auto& l : lines) {
    auto f = splitRecord(l);
    EXPECT_EQ(f.size(), columns.size()) << l;
    f.resize(columns.size());
    Note n{front >= 0 ? f[front] : "", back >= 0 ? f[back] : "", splitTags(header["tags"])};
    for (const auto& t : splitTags(f[tagsColumn])) n.Tags.push_back(t);
    if (auto it = byFront.find(n.Front); it != byFront.end()) {
      notes[it->second] = n;  // a duplicate first field updates
    } else {
      byFront[n.Front] = notes.size();
      notes.push_back(n);
    }
  }
  return notes;
}

Dictionary dict() {
  Dictionary d;
  d.Add("東京", {"", "とうきょう", "Tokyo", "Tokyo", "Tokyo", 1, "station"});
  d.Add("出口", {"", "でぐち", "deguchi", "exit", "utgång", 1, ""});
  d.Add("改札", {"", "かいさつ", "kaisatsu", "ticket gate", "spärr", 3, ""});
  // Everything a field must survive: a tab, quotes, a line break, a kind with a tab.
  d.Add("切符", {"", "きっぷ", "kip\tpu", "the \"ticket\"", "biljett\nlapp", 2, "paper\tthing"});
  d.Add("トイレ", {"", "トイレ", "toire", "toilet", "toalett", 1, ""});  // kana is the word itself
  d.Add("駅", {"", "えき", "eki", "station", "station", 1, ""});         // never met
  return d;
}

TEST(WordsExport, ImportsAsBasicCards) {
  Knowledge k;
  k.Learn("東京");
  k.Meet("東京", "008-tokyo", "東京");
  k.Meet("東京", "002-kanda", "神田");  // a later sighting keeps the first place
  k.Progress["改札"] = 2;               // sighted before reads were counted
  k.Meet("切符", "002-kanda", "上野 銀座線\u3000東口");
  k.Learn("迷子");           // learned through -know, not in the dictionary: no card
  k.Words["トイレ"] = true;  // known without a schedule: due

  std::string sv = WordsTSV(dict(), k, "sv");
  ASSERT_TRUE(sv.starts_with(kHeader)) << sv;
  std::vector<Note> want = {
      {"トイレ", "toalett · toire", {"ekiroam", "state::known", "ekiroam::due"}},
      {"東京",
       "Tokyo · とうきょう · Tokyo",
       {"ekiroam", "station::東京", "level::008-tokyo", "kind::station", "state::known"}},
      {"切符",
       "biljett lapp · きっぷ · kip\tpu",
       {"ekiroam", "station::上野_銀座線_東口", "level::002-kanda", "kind::paper_thing", "state::learning"}},
      {"改札", "spärr · かいさつ · kaisatsu", {"ekiroam", "state::learning"}},
  };
  EXPECT_EQ(importBasic(sv), want);
  // The English meaning, quotes and all.
  auto en = importBasic(WordsTSV(dict(), k, "en"));
  ASSERT_EQ(en.size(), 4u);
  EXPECT_EQ(en[2].Back, "the \"ticket\" · きっぷ · kip\tpu");

  // A later export holds every earlier card under the same front, so
  // importing it updates them: the due tag goes once the word is reviewed.
  k.EndLevel();
  k.GradeWord("トイレ", GradeImplicit);
  k.Learn("出口");
  k.Meet("出口", "003-ueno", "上野");
  auto later = importBasic(WordsTSV(dict(), k, "sv"));
  ASSERT_EQ(later.size(), 5u);
  for (const Note& n : importBasic(sv))
    EXPECT_TRUE(std::any_of(later.begin(), later.end(), [&](const Note& m) { return m.Front == n.Front; }))
        << n.Front;
  EXPECT_EQ(later[0].Front, "トイレ");
  EXPECT_EQ(later[0].Tags, (std::vector<std::string>{"ekiroam", "state::known"}));
  EXPECT_EQ(later[1].Front, "出口");
  EXPECT_EQ(later[1].Tags,
            (std::vector<std::string>{"ekiroam", "station::上野", "level::003-ueno", "state::known"}));
  EXPECT_EQ(later[2].Tags.back(), "ekiroam::due");  // 東京: learned two level ends ago
}

TEST(WordsExport, Fields) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"出口", "出口"},
      {"", ""},
      {"a\tb", "\"a\tb\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines\r\n", "two lines  "},
      {"#not a header", "\"#not a header\""},
      {"bell\x07", "bell "},
  };
  for (const auto& c : cases) EXPECT_EQ(TSVField(c.in), c.want) << c.in;
}

TEST(WordsExport, EmptySaveIsHeaderOnly) {
  EXPECT_EQ(WordsTSV(dict(), Knowledge{}, "sv"), kHeader);
  // A word seen zero times and an unlearned entry in the map are not "met".
  Knowledge k;
  k.Words["出口"] = false;
  k.Progress["出口"] = 0;
  EXPECT_EQ(WordsTSV(dict(), k, "sv"), kHeader);
}

TEST(WordsExport, WriteAndFailedWrite) {
  testutil::TempDir tmp;
  Knowledge k;
  k.Learn("出口");
  std::string path = tmp.Path() + "/words.txt";
  auto n = ExportWords(path, dict(), k, "en");
  ASSERT_OK(n);
  EXPECT_EQ(*n, 1);
  auto got = core::ReadWholeFile(path);
  ASSERT_OK(got);
  EXPECT_EQ(*got, std::string(kHeader) + "出口\texit · でぐち · deguchi\tstate::known\n");

  // A folder that does not exist: the message says so, nothing is made.
  std::string missing = tmp.Path() + "/nope/words.txt";
  // The temporary file's name carries a per-process and a random suffix.
  auto failed = ExportWords(missing, dict(), k, "en");
  ASSERT_FALSE(failed.has_value());
  EXPECT_THAT(failed.error().Message(),
              testing::MatchesRegex("lang: kunde inte exportera orden till " + missing + ": open " + missing +
                                    R"(\.tmp\.[0-9]+\.[0-9a-f]{16}: no such file or directory)"));
  EXPECT_FALSE(std::filesystem::exists(tmp.Path() + "/nope"));
  // A path that is a folder is refused, the folder and its contents stay as
  // they were and no temporary file is left behind.
  std::string dir = tmp.Path() + "/deck";
  std::filesystem::create_directory(dir);
  core::WriteFileAtomic(dir + "/keep", "x").value();
  auto st = ExportWords(dir, dict(), k, "en");
  ASSERT_FALSE(st.has_value());
  EXPECT_EQ(st.error().Message(),
            "lang: kunde inte exportera orden till " + dir + ": write " + dir + ": not a regular file");
  EXPECT_EQ(*core::ReadWholeFile(dir + "/keep"), "x");
  std::set<std::string> left;
  for (const auto& f : std::filesystem::directory_iterator(tmp.Path())) left.insert(f.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"deck", "words.txt"}));
}

}  // namespace
}  // namespace ekiroam::lang
