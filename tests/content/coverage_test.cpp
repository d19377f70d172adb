// Every Japanese text the game shows must cut into dictionary words: a sign,
// board or station name with an unknown piece would be shown untranslated to
// a player who cannot read it. These tests walk the real resources folder and
// the Japanese written into the code.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/files.hpp"
#include "core/json.hpp"
#include "lang/dictionary.hpp"
#include "level/level.hpp"
#include "nav/network.hpp"
#include "progress/catalog.hpp"
#include "sim/campaign_stats.hpp"
#include "sim/run.hpp"
#include "testutil.hpp"

namespace ekiroam {
namespace {

const std::string kSource = EKIROAM_SOURCE_DIR;
// The checkout's resources, or another folder named the way the game takes it.
std::string resources() {
  const char* env = std::getenv("EKIROAM_RESOURCES");
  return env && *env ? env : kSource + "/resources";
}
const std::string kRes = resources();

// One Japanese text and where it comes from, for the failure message.
struct Shown {
  std::string Where;
  std::string Text;
};

void add(std::vector<Shown>& out, const std::string& where, const std::string& text) {
  if (lang::IsJapanese(text)) out.push_back({where, text});
}

// Fails once per text that leaves an unknown piece, naming the file and the text.
void expectCovered(const lang::Dictionary& dict, const std::vector<Shown>& texts) {
  for (const auto& s : texts) {
    const auto unknown = dict.Unknown(s.Text);
    if (unknown.empty()) continue;
    std::string pieces;
    for (const auto& u : unknown) pieces += (pieces.empty() ? "" : ", ") + u;
    ADD_FAILURE() << s.Where << ": \"" << s.Text << "\" has pieces no dictionary word covers: " << pieces;
  }
}

lang::Dictionary loadDictionary() {
  auto bytes = core::ReadWholeFile(kRes + "/text/jp-dictionary.json");
  if (!bytes) {
    ADD_FAILURE() << bytes.error().Message();
    return {};
  }
  auto dict = lang::ParseDictionary(*bytes);
  if (!dict) {
    ADD_FAILURE() << dict.error().Message();
    return {};
  }
  return std::move(*dict);
}

// The string literals of a C++ source, comments skipped. Enough of the
// language for our own sources: escapes, char literals, raw strings.
std::vector<std::string> stringLiterals(const std::string& src) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = src.size();
  while (i < n) {
    if (src.compare(i, 2, "//") == 0) {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (src.compare(i, 2, "R\"") == 0) {
      const size_t open = src.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const size_t end = src.find(close, open + 1);
      if (end == std::string::npos) break;
      out.push_back(src.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else if (src[i] == '"' || src[i] == '\'') {
      const char quote = src[i];
      std::string lit;
      for (i++; i < n && src[i] != quote && src[i] != '\n'; i++) {
        if (src[i] == '\\' && i + 1 < n) i++;
        lit += src[i];
      }
      i++;
      if (quote == '"') out.push_back(lit);
    } else {
      i++;
    }
  }
  return out;
}

TEST(ContentTest, DataFilesLoad) {
  const auto dict = loadDictionary();
  EXPECT_GE(dict.Len(), 300);
  EXPECT_GE(dict.OfKind("station").size(), 16u) << "the ride and ticket pools draw from these";

  auto net = nav::LoadFile(kRes + "/data/network.json");
  ASSERT_OK(net);
  EXPECT_FALSE((*net)->Stations.empty());
  EXPECT_FALSE((*net)->Lines.empty());

  auto skills = core::ReadWholeFile(kRes + "/data/skills.json");
  auto items = core::ReadWholeFile(kRes + "/data/items.json");
  ASSERT_OK(skills);
  ASSERT_OK(items);
  auto cat = progress::LoadCatalog(*skills, *items);
  ASSERT_OK(cat);
  EXPECT_GE(cat->Skills.size(), 12u);
  EXPECT_GE(cat->Items.size(), 15u);

  auto levels = level::LoadAll(kRes + "/data/levels");
  ASSERT_OK(levels);
  EXPECT_GE(levels->size(), 12u);
}

// The words a traveller meets in every real station are in the dictionary
// under exactly these spellings, so they can be learned.
TEST(ContentTest, CommonStationWordsAreEntries) {
  const auto dict = loadDictionary();
  for (const char* w : {"出口",     "入口",   "改札", "番線", "方面", "乗り換え",  "きっぷ", "チャージ",
                        "各駅停車", "快速",   "急行", "特急", "北口", "南口",      "東口",   "西口",
                        "中央口",   "トイレ", "売店", "階段", "精算", "女性専用車"}) {
    EXPECT_NE(dict.Lookup(w), nullptr) << w;
  }
}

// Sign words stand on their own inside names, so a traveller reads them where
// they stand: 空港 in 成田空港, 快速 in 中央線快速; a line's name stays whole
// (中央・総武線 is no "central" Sobu Line). And 方面 means "towards",
// not "bound for" (that is 行き).
TEST(ContentTest, SignWordsAreCutOutOfNames) {
  const auto dict = loadDictionary();
  struct Case {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"成田空港", {"成田", "空港"}},     {"羽田空港第2ターミナル", {"羽田", "空港", "第2ターミナル"}},
      {"中央線快速", {"中央線", "快速"}}, {"中央・総武線各駅停車", {"中央・総武線", "各駅停車"}},
      {"東京行き", {"東京", "行き"}},
  };
  for (const auto& c : cases) EXPECT_EQ(dict.WordsIn(c.text), c.words) << c.text;
  const lang::Entry* homen = dict.Lookup("方面");
  ASSERT_NE(homen, nullptr);
  EXPECT_EQ(homen->En, "towards");
  EXPECT_EQ(homen->Sv, "mot");
}

// The readings mark long vowels so a learner can say the word (kūkō, not
// kuko); names keep the spelling of their signs (Tokyo, Osaka), and two
// vowels of two words in a compound stay two (kippu uriba).
TEST(ContentTest, ReadingsMarkLongVowels) {
  const auto dict = loadDictionary();
  const std::pair<std::string, std::string> cases[] = {
      {"空港", "kūkō"},           {"方面", "hōmen"},
      {"チャージ", "chāji"},      {"バスターミナル", "basu tāminaru"},
      {"急行", "kyūkō"},          {"通路", "tsūro"},
      {"東京", "Tokyo"},          {"大阪", "Osaka"},
      {"新大久保", "Shin-Okubo"}, {"きっぷうりば", "kippu uriba"},
  };
  for (const auto& [word, romaji] : cases) {
    const lang::Entry* e = dict.Lookup(word);
    ASSERT_NE(e, nullptr) << word;
    EXPECT_EQ(e->Romaji, romaji) << word;
  }
  // Every word written in lower case whose kana hold a long vowel shows a macron.
  int checked = 0;
  for (const std::string& word : dict.Words()) {
    const lang::Entry* e = dict.Lookup(word);
    if (e->Romaji.empty() || (e->Romaji[0] >= 'A' && e->Romaji[0] <= 'Z')) continue;
    bool longVowel = false;
    for (const char* k : {"ー",     "おう",   "こう",   "そう", "とう", "のう", "ほう",   "もう",
                          "よう",   "ろう",   "ごう",   "ぞう", "どう", "ぼう", "きゅう", "しゅう",
                          "ちゅう", "じゅう", "りゅう", "ゆう", "つう", "ふう", "くう",   "すう"})
      longVowel = longVowel || e->Kana.find(k) != std::string::npos;
    if (!longVowel || word == "きっぷうりば" || word == "快速運転") continue;
    ++checked;
    bool macron = false;
    for (const char* m : {"ā", "ē", "ī", "ō", "ū"}) macron = macron || e->Romaji.find(m) != std::string::npos;
    EXPECT_TRUE(macron) << word << " " << e->Kana << " " << e->Romaji;
  }
  EXPECT_GT(checked, 50);
}

// A word is learnt by meeting it again in later journeys, not by one notice
// repeated in one level: nine words in ten come back in three journeys or
// more, the key travel words in four, and no level brings more new words
// than a player can take in (the first level fewer still).
TEST(ContentTest, WordsComeBackAcrossJourneys) {
  const auto dict = loadDictionary();
  auto levels = level::LoadAll(kRes + "/data/levels");
  ASSERT_OK(levels);
  const auto f = sim::Figures(*levels, dict);
  EXPECT_GE(f.SpreadPercent, 90);
  EXPECT_LE(f.MaxNewWords, 20);
  const auto order = sim::PlayOrder(*levels);
  ASSERT_FALSE(order.empty());
  for (const auto& l : f.Levels) {
    if (l.ID == order.front()->ID) {
      EXPECT_LE(l.NewWords, 15) << l.ID;
    }
  }
  std::map<std::string, int> spread;
  for (const auto& w : f.Spread) spread[w.Word] = w.Journeys;
  for (const char* w : {"入口", "乗り換え", "終点", "特急", "急行", "各駅停車", "普通", "上り", "下り"})
    EXPECT_GE(spread[w], 4) << w;
  for (const char* w : {"片道", "往復", "全車指定席", "車内", "中央特快"}) EXPECT_GE(spread[w], 3) << w;
  // One spelling of the transfer, taught once.
  EXPECT_EQ(dict.Lookup("のりかえ"), nullptr);
}

TEST(ContentTest, LevelTextsAreCovered) {
  const auto dict = loadDictionary();
  auto levels = level::LoadAll(kRes + "/data/levels");
  ASSERT_OK(levels);
  std::vector<Shown> texts;
  int terminalLines = 0;
  for (const auto& l : *levels) {
    const std::string file = "resources/data/levels/" + l->ID + ".json";
    add(texts, file + " name", l->Name.Get("ja"));
    add(texts, file + " destination", l->Destination.Get("ja"));
    for (int z = 0; z < l->NumFloors(); z++) add(texts, file + " floor name", l->FloorName(z));
    for (const auto& s : l->Signs) {
      add(texts,
          file + " sign (" + std::to_string(s.X) + "," + std::to_string(s.Y) + "," + std::to_string(s.Z) +
              ")",
          s.Text.Get("ja"));
    }
    for (const auto& t : l->Trains) {
      const std::string where = file + " train at " + t.Platform;
      add(texts, where + " line", t.Line.Get("ja"));
      add(texts, where + " destination", t.Destination.Get("ja"));
      add(texts, where + " board", t.BoardText());
    }
    // The information panel's line list of a networked station.
    if (l->Net) {
      auto run = sim::NewRun(*l, sim::RunOptions{});
      for (const auto& line : run->TerminalLines()) {
        add(texts, file + " terminal line", line);
        terminalLines++;
      }
    }
  }
  EXPECT_GT(texts.size(), 100u) << "the walk over the levels found almost no Japanese";
  EXPECT_GT(terminalLines, 0);
  expectCovered(dict, texts);
}

TEST(ContentTest, NetworkNamesAreCovered) {
  const auto dict = loadDictionary();
  auto net = nav::LoadFile(kRes + "/data/network.json");
  ASSERT_OK(net);
  std::vector<Shown> texts;
  const std::string file = "resources/data/network.json";
  for (const auto& s : (*net)->Stations) {
    auto it = s.Name.find("ja");
    ASSERT_NE(it, s.Name.end()) << file << ": station " << s.ID << " has no Japanese name";
    add(texts, file + " station " + s.ID, it->second);
  }
  for (const auto& l : (*net)->Lines) {
    auto it = l.Name.find("ja");
    ASSERT_NE(it, l.Name.end()) << file << ": line " << l.ID << " has no Japanese name";
    add(texts, file + " line " + l.ID, it->second);
  }
  ASSERT_EQ(texts.size(), (*net)->Stations.size() + (*net)->Lines.size()) << "every name should be Japanese";
  expectCovered(dict, texts);
}

// Japanese inside the UI texts ("hud.track_suffix_ja", the kanji the tutorial
// and the tips point out) is drawn as Japanese in both languages.
TEST(ContentTest, UiTextJapaneseIsCovered) {
  const auto dict = loadDictionary();
  std::vector<Shown> texts;
  for (const char* lang : {"sv", "en"}) {
    const std::string file = std::string("resources/text/") + lang + ".json";
    auto bytes = core::ReadWholeFile(kRes + "/text/" + lang + ".json");
    ASSERT_OK(bytes);
    std::map<std::string, core::json::Json> keys;
    ASSERT_OK(core::json::Unmarshal(*bytes, keys));
    for (const auto& [key, value] : keys) {
      if (value.is_string()) add(texts, file + " " + key, value.get<std::string>());
    }
  }
  EXPECT_FALSE(texts.empty());
  expectCovered(dict, texts);
}

// The Japanese written into the code: every string literal under src/ with a
// Japanese character, plus what the screens draw around the run (minigame
// headings, badges, the tutorial's sample sign).
TEST(ContentTest, CodeJapaneseIsCovered) {
  const auto dict = loadDictionary();
  std::vector<Shown> texts;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(kSource + "/src", ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto ext = it->path().extension();
    if (ext == ".cpp" || ext == ".hpp") files.push_back(it->path());
  }
  ASSERT_FALSE(ec) << ec.message();
  ASSERT_FALSE(files.empty());
  std::sort(files.begin(), files.end());
  std::set<std::string> found;
  for (const auto& f : files) {
    auto src = core::ReadWholeFile(f.string());
    ASSERT_OK(src);
    const std::string rel = std::filesystem::relative(f, kSource, ec).string();
    for (const auto& lit : stringLiterals(*src)) {
      if (!lang::IsJapanese(lit)) continue;
      found.insert(lit);
      add(texts, rel, lit);
    }
  }
  // The scan must see the top-up machine's buttons; if it does not, it is broken.
  EXPECT_TRUE(found.count("チャージ")) << "no Japanese found in src/minigame/topup.hpp";
  EXPECT_TRUE(found.count("定期券"));

  for (const char* s : {"売店", "%d円", "%d円  (%d¥)", "ピッ！  ", "支払い", "乗車", "女性専用", "満員",
                        "次は", "飲", "食", "14番線 山手線 渋谷方面 → 南東口 改札"}) {
    add(texts, "screens", s);
  }
  expectCovered(dict, texts);
}

}  // namespace
}  // namespace ekiroam
