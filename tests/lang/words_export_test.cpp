#include "lang/words_export.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "core/files.hpp"
#include "testutil.hpp"

namespace ekiroam::lang {
namespace {

const ExportLabels kLabels{"known", "learning"};
const char* const kHeader =
    "#separator:tab\n#html:false\n#columns:Word\tReading\tRomaji\tMeaning\tState\tReads\tTags\n#tags "
    "column:7\n";

// Reads rows back the way a CSV reader with a tab separator does: quoted
// fields with doubled quotes. Every row must be one line of its own.
std::vector<std::vector<std::string>> readRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("#")) continue;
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
    rows.push_back(fields);
  }
  return rows;
}

Dictionary dict() {
  Dictionary d;
  d.Add("東京", {"", "とうきょう", "Tokyo", "Tokyo", "Tokyo", 1, "station"});
  d.Add("出口", {"", "でぐち", "deguchi", "exit", "utgång", 1, ""});
  d.Add("改札", {"", "かいさつ", "kaisatsu", "ticket gate", "spärr", 3, ""});
  // Everything a field must survive: a tab, quotes, a line break, a kind with a tab.
  d.Add("切符", {"", "きっぷ", "kip\tpu", "the \"ticket\"", "biljett\nlapp", 2, "paper\tthing"});
  d.Add("駅", {"", "えき", "eki", "station", "station", 1, ""});  // never met
  return d;
}

TEST(WordsExport, RowsReadBackFieldByField) {
  Knowledge k;
  k.Learn("東京");
  k.Meet("東京", "008-tokyo", "東京");
  k.Meet("東京", "002-kanda", "神田");  // a later sighting counts but keeps the first place
  k.Progress["改札"] = 2;               // sighted before reads were counted
  k.Meet("切符", "002-kanda", "上野 銀座線");
  k.Learn("迷子");  // learned through -know, not in the dictionary: no card

  std::string sv = WordsTSV(dict(), k, "sv", {"känd", "på väg"});
  ASSERT_TRUE(sv.starts_with(kHeader)) << sv;
  auto rows = readRows(sv);
  std::vector<std::vector<std::string>> want = {
      {"東京", "とうきょう", "Tokyo", "Tokyo", "känd", "2", "station::東京 level::008-tokyo kind::station"},
      {"切符", "きっぷ", "kip\tpu", "biljett lapp", "på väg", "1",
       "station::上野_銀座線 level::002-kanda kind::paper_thing"},
      {"改札", "かいさつ", "kaisatsu", "spärr", "på väg", "2", ""},
  };
  EXPECT_EQ(rows, want);
  // The English meaning, quotes and all.
  auto en = readRows(WordsTSV(dict(), k, "en", kLabels));
  ASSERT_EQ(en.size(), 3u);
  EXPECT_EQ(en[1][3], "the \"ticket\"");
  EXPECT_EQ(en[0][4], "known");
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
  EXPECT_EQ(WordsTSV(dict(), Knowledge{}, "sv", kLabels), kHeader);
  // A word seen zero times and an unlearned entry in the map are not "met".
  Knowledge k;
  k.Words["出口"] = false;
  k.Progress["出口"] = 0;
  EXPECT_EQ(WordsTSV(dict(), k, "sv", kLabels), kHeader);
}

TEST(WordsExport, WriteAndFailedWrite) {
  testutil::TempDir tmp;
  Knowledge k;
  k.Learn("出口");
  std::string path = tmp.Path() + "/words.txt";
  auto n = ExportWords(path, dict(), k, "en", kLabels);
  ASSERT_OK(n);
  EXPECT_EQ(*n, 1);
  auto got = core::ReadWholeFile(path);
  ASSERT_OK(got);
  EXPECT_EQ(*got, std::string(kHeader) + "出口\tでぐち\tdeguchi\texit\tknown\t0\t\n");

  // A folder that does not exist: the message says so, nothing is made.
  std::string missing = tmp.Path() + "/nope/words.txt";
  // The temporary file's name carries a per-process and a random suffix.
  auto failed = ExportWords(missing, dict(), k, "en", kLabels);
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
  auto st = ExportWords(dir, dict(), k, "en", kLabels);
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
