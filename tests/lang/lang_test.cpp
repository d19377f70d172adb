#include <gtest/gtest.h>

#include <algorithm>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/utf8.hpp"
#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"
#include "lang/render.hpp"
#include "testutil.hpp"

namespace ekiroam::lang {
namespace {

Dictionary fixture() {
  auto bytes = core::ReadWholeFile(testutil::Fixture("lang/dictionary.json"));
  EXPECT_TRUE(bytes.has_value());
  auto d = ParseDictionary(bytes ? *bytes : "{}");
  EXPECT_TRUE(d.has_value()) << d.error().Message();
  return d ? std::move(*d) : Dictionary{};
}

std::string entryJSON(const std::string& extra = "") {
  return R"({"kana":"とうきょう","romaji":"Tokyo","en":"Tokyo","sv":"Tokyo","tier":1)" + extra + "}";
}

TEST(LangDictionary, ParseErrors) {
  struct Case {
    std::string json, want;
  } cases[] = {
      {R"({"アアアアアアアアアアアアアアアアアアアアアアアアアアアアアアアアア": {"kana":"あ","romaji":"a","en":"a","sv":"a","tier":1}})",
       "lang: ordet \"アアアアアアアアアアアアアアアアアアアアアアアアアアアアアアアアア\" är längre än 32 "
       "tecken"},
      {"[1]", "lang: ogiltig ordbok: väntade objekt, fick lista"},
      {R"({"東京": 5})", "lang: ordet \"東京\": väntade objekt, fick tal"},
      {R"({"東京": {"kana":"とうきょう","romaji":"Tokyo","en":"Tokyo","sv":"Tokyo","tier":"1"}})",
       "lang: ordet \"東京\": fältet \"tier\": väntade heltal, fick text"},
      {R"({"東京": {"kana":"とうきょう","romaji":"Tokyo","en":"Tokyo","sv":"Tokyo","tier":0}})",
       "lang: ordet \"東京\" saknar kana/romaji/en/sv/tier"},
      {R"({"東京": {"kana":"とうきょう","romaji":"Tokyo","en":"Tokyo","tier":1}})",
       "lang: ordet \"東京\" saknar kana/romaji/en/sv/tier"},
      {R"({"東京": {"kana":"","romaji":"Tokyo","en":"Tokyo","sv":"Tokyo","tier":1}})",
       "lang: ordet \"東京\" saknar kana/romaji/en/sv/tier"},
      {R"({"東京": null})", "lang: ordet \"東京\" saknar kana/romaji/en/sv/tier"},
      {R"({"tokyo": )" + entryJSON() + "}", "lang: nyckeln \"tokyo\" innehåller inte japanska tecken"},
      {R"({"・、。「」": )" + entryJSON() + "}",
       "lang: nyckeln \"・、。「」\" innehåller inte japanska tecken"},
      {std::string(100000, '['), "lang: ogiltig ordbok: JSON är nästlad djupare än 64 nivåer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 80));
    EXPECT_ERR(ParseDictionary(c.json), c.want);
  }
  auto bad = ParseDictionary("{\"東京\": ");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().Message().starts_with("lang: ogiltig ordbok: ")) << bad.error().Message();
  // Comments are skipped whatever they hold; 々 alone counts as Japanese.
  auto ok = ParseDictionary(R"({"_a": 5, "_b": {"x": []}, "々": )" + entryJSON() + "}");
  ASSERT_OK(ok);
  EXPECT_EQ(ok->Len(), 1);
}

TEST(LangDictionary, WordsAndLookups) {
  Dictionary d = fixture();
  EXPECT_EQ(d.Len(), 12);
  // Longest first by code points, then by bytes.
  auto words = d.Words();
  ASSERT_EQ(words.size(), 12u);
  EXPECT_EQ(words[0], "きっぷ");  // three code points, smallest bytes
  EXPECT_LT(std::find(words.begin(), words.end(), "東京駅"), std::find(words.begin(), words.end(), "東京"));
  for (size_t k = 1; k < words.size(); ++k) {
    size_t a = core::RuneCount(words[k - 1]), b = core::RuneCount(words[k]);
    EXPECT_TRUE(a > b || (a == b && words[k - 1] < words[k])) << words[k - 1] << " " << words[k];
  }
  EXPECT_EQ(words.back(), "駅");
  const Entry* e = d.Lookup("出口");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Word, "出口");
  EXPECT_EQ(e->Translation("sv"), "utgång");
  EXPECT_EQ(e->Translation("en"), "exit");
  EXPECT_EQ(e->Translation("de"), "utgång");
  EXPECT_EQ(d.Lookup("新宿"), nullptr);
  EXPECT_EQ(d.OfKind("station"), (std::vector<std::string>{"代々木", "東京", "渋谷"}));  // byte order
  // Add replaces an entry without listing the word twice.
  d.Add("駅", Entry{"ignored", "えき", "eki", "station", "", 1, ""});
  EXPECT_EQ(d.Len(), 12);
  EXPECT_EQ(d.Words().size(), 12u);
  EXPECT_EQ(d.Lookup("駅")->Word, "駅");
  EXPECT_EQ(d.Lookup("駅")->Translation("sv"), "station");  // an empty Sv falls back to En
  d.Add("新宿駅前", Entry{"", "しんじゅくえきまえ", "Shinjuku-ekimae", "Shinjuku Station front", "x", 1, ""});
  EXPECT_EQ(d.Words()[0], "新宿駅前");
}

std::string segs(const std::vector<Segment>& s) {
  std::string out;
  for (const Segment& g : s) {
    out += core::Sprintf("%s[%s]", String(g.Kind), g.Text);
    if (g.Kind == KindWord && (g.Entry == nullptr || g.Entry->Word != g.Text)) out += "!";
  }
  return out;
}

TEST(LangDictionary, Tokenize) {
  Dictionary d = fixture();
  struct Case {
    std::string text, want;
  } cases[] = {
      {"東京駅へ", "word[東京駅]unknown[へ]"},
      {"東京", "word[東京]"},
      {"3番線", "other[3]word[番線]"},
      {"12番線のりば", "other[12]word[番線]word[のりば]"},  // words are never merged
      {"新宿区", "unknown[新宿区]"},                        // unknown kanji form one run
      {"新宿駅", "unknown[新宿]word[駅]"},
      {"東京 駅", "word[東京]other[ ]word[駅]"},
      {"Exit 出口!", "other[Exit ]word[出口]other[!]"},
      {"「出口」・改札", "other[「]word[出口]other[」・]word[改札]"},
      {"代々木", "word[代々木]"},
      {"々", "unknown[々]"},
      {"トイレー", "word[トイレ]unknown[ー]"},
      {"\xff出口", "other[\xEF\xBF\xBD]word[出口]"},  // an invalid byte reads as U+FFFD
      {"駅駅", "word[駅]word[駅]"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(segs(d.Tokenize(c.text)), c.want) << c.text;

  // Words that share long beginnings: the cut takes the longest word that
  // ends, past a longer one that does not.
  Dictionary chain;
  auto a = [](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "ア";
    return out;
  };
  std::vector<Entry> list;
  auto entry = [](std::string w) {
    Entry e;
    e.Word = std::move(w);
    return e;
  };
  for (int k = 1; k <= 50; ++k) list.push_back(entry(a(k)));
  list.push_back(entry(a(60) + "イ"));
  chain.AddAll(list);
  EXPECT_EQ(segs(chain.Tokenize(a(120) + "ウ" + a(60) + "イ")),
            "word[" + a(50) + "]word[" + a(50) + "]word[" + a(20) + "]unknown[ウ]word[" + a(60) + "イ]");

  EXPECT_EQ(d.Unknown("新宿と 東京、上野"), (std::vector<std::string>{"新宿と", "上野"}));
  EXPECT_EQ(d.WordsIn("東京駅と東京と東京"), (std::vector<std::string>{"東京駅", "東京", "東京"}));
  EXPECT_TRUE(d.WordsIn("Tokyo").empty());
}

TEST(LangScripts, IsKanaIsJapanese) {
  EXPECT_TRUE(IsKana(U'あ'));
  EXPECT_TRUE(IsKana(U'ア'));
  EXPECT_TRUE(IsKana(U'ー'));
  EXPECT_FALSE(IsKana(U'・'));
  EXPECT_FALSE(IsKana(U'東'));
  EXPECT_TRUE(IsJapanese("abc東"));
  EXPECT_TRUE(IsJapanese("々"));
  EXPECT_TRUE(IsJapanese("\U00033479"));  // the last Han code point
  EXPECT_FALSE(IsJapanese("\U0003347A"));
  EXPECT_FALSE(IsJapanese("・　、。「」"));
  EXPECT_FALSE(IsJapanese(""));
}

TEST(LangKnowledge, LearnAndLevels) {
  Knowledge k;
  EXPECT_TRUE(k.Learn("きっぷ"));
  EXPECT_FALSE(k.Learn("きっぷ"));
  EXPECT_TRUE(k.Learn("東京"));  // no kana
  EXPECT_TRUE(k.Learn("トイレ"));
  EXPECT_FALSE(k.Kana);  // two words with kana
  EXPECT_TRUE(k.Learn("のりば"));
  EXPECT_TRUE(k.Kana);
  // A word saved as not learned does not count.
  Knowledge f;
  f.Words = {{"きっぷ", false}, {"トイレ", true}};
  EXPECT_FALSE(f.Knows("きっぷ"));
  EXPECT_EQ(f.Count(), 1);
  // The running kana count: the words a map already held count (decoded,
  // or set as not learned and learned now), those without kana never do.
  for (int i = 0; i < 2000; ++i) EXPECT_TRUE(f.Learn("w" + std::to_string(i)));
  EXPECT_FALSE(f.Kana);  // one word with kana
  EXPECT_TRUE(f.Learn("きっぷ"));
  EXPECT_FALSE(f.Kana);
  f.Words["のりば"] = true;  // behind Learn's back
  EXPECT_TRUE(f.Learn("w-last"));
  EXPECT_TRUE(f.Kana);

  struct Case {
    int words, level;
    bool jp, readings;
  } cases[] = {{0, 0, false, false}, {3, 0, false, false}, {4, 1, true, false},
               {8, 2, true, true},   {23, 5, true, true},  {100, 5, true, true}};
  for (const auto& c : cases) {
    Knowledge n;
    for (int i = 0; i < c.words; ++i) n.Learn(core::Sprintf("w%d", i));
    EXPECT_EQ(n.Count(), c.words);
    EXPECT_EQ(n.Level(), c.level) << c.words;
    EXPECT_EQ(n.ShowsDestinationJP(), c.jp) << c.words;
    EXPECT_EQ(n.ShowsReadings(), c.readings) << c.words;
  }
}

TEST(LangKnowledge, ProgressPointsBuying) {
  Knowledge k;
  EXPECT_FALSE(k.AddProgress("出口"));
  EXPECT_EQ(k.ProgressOf("出口"), 1);
  EXPECT_FALSE(k.AddProgress("出口"));
  EXPECT_TRUE(k.AddProgress("出口"));
  EXPECT_EQ(k.ProgressOf("出口"), 0);
  EXPECT_FALSE(k.Progress.contains("出口"));
  EXPECT_TRUE(k.Knows("出口"));
  EXPECT_FALSE(k.AddProgress("出口"));
  EXPECT_EQ(k.ProgressOf("出口"), 0);

  Dictionary d = fixture();
  const Entry* gate = d.Lookup("改札");  // tier 3
  EXPECT_EQ(k.Award(-5), 0);
  EXPECT_EQ(k.Points, 0);
  EXPECT_EQ(k.Award(2), 2);
  EXPECT_FALSE(k.CanBuy(gate));
  EXPECT_FALSE(k.Buy(gate));
  EXPECT_EQ(k.Points, 2);
  k.Award(1);
  k.AddProgress("改札");
  EXPECT_TRUE(k.CanBuy(gate));
  EXPECT_TRUE(k.Buy(gate));
  EXPECT_EQ(k.Points, 0);
  EXPECT_TRUE(k.Knows("改札"));
  EXPECT_EQ(k.ProgressOf("改札"), 0);
  k.Award(10);
  EXPECT_FALSE(k.CanBuy(gate));  // already known
  EXPECT_FALSE(k.Buy(nullptr));
  EXPECT_FALSE(k.CanBuy(nullptr));
  Entry free{"無", "む", "mu", "nothing", "inget", 0, ""};
  EXPECT_EQ(Price(free), 1);
}

TEST(LangShowEnglish, Deterministic) {
  for (int x = 0; x < 50; ++x) {
    EXPECT_TRUE(ShowEnglish("kanda", x, 3, 0));
    EXPECT_TRUE(ShowEnglish("kanda", x, 3, 1));
    EXPECT_FALSE(ShowEnglish("kanda", x, 3, 5));
    EXPECT_FALSE(ShowEnglish("kanda", x, 3, 9));
  }
  // Hash values worked out by hand from FNV-1a: ("kanda", 9, 5) → 74,
  // ("kanda", 3, 5) → 528, ("kanda", 0, 5) → 269, ("kanda", 1, 5) → 618.
  struct Case {
    int a, b, difficulty;
    bool want;
  } cases[] = {
      {9, 5, 4, true}, {9, 5, 2, true},  {3, 5, 2, true},  {3, 5, 3, false},
      {0, 5, 3, true}, {0, 5, 4, false}, {1, 5, 2, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowEnglish("kanda", c.a, c.b, c.difficulty), c.want) << c.a << " " << c.difficulty;
  EXPECT_TRUE(ShowEnglish("ride", 1, 77, 4));  // 19
  EXPECT_FALSE(ShowEnglish("x", -7, -8, 2));   // 918, negative values wrap
}

std::string line(const std::vector<Shown>& l) {
  std::string out;
  for (const Shown& s : l) {
    out += "[" + s.Text;
    if (!s.Known) out += "?";
    if (s.Reading) out += "~";
    if (s.Due) out += "!";
    if (!s.Romaji.empty()) out += "(" + s.Romaji + ")";
    out += "]";
  }
  return out;
}

// A text drawn frame after frame is cut once, and again only when the
// knowledge has learned something, or for another text or language.
TEST(LangRender, CacheCutsOnceUntilTheKnowledgeChanges) {
  Dictionary d = fixture();
  Knowledge k;
  RenderCache cache;
  auto jp = [](const Rendering& r) {
    std::string out;
    for (const Shown& s : r.Japanese) out += "[" + s.Text + (s.Known ? "" : "?") + "]";
    return out;
  };
  for (int frame = 0; frame < 100; ++frame)
    EXPECT_EQ(jp(cache.Get(d, &k, "出口改札", "sv")), "[出口?][改札?]");
  EXPECT_EQ(cache.Made(), 1);
  k.Learn("出口");
  EXPECT_EQ(jp(cache.Get(d, &k, "出口改札", "sv")), "[出口][改札?]");
  EXPECT_EQ(cache.Made(), 2);
  cache.Get(d, &k, "出口改札", "en");
  cache.Get(d, &k, "出口", "sv");
  cache.Get(d, &k, "出口改札", "sv");
  EXPECT_EQ(cache.Made(), 4);
  // Changed behind Learn's back (a new state read in its place).
  k.Words["改札"] = true;
  EXPECT_EQ(jp(cache.Get(d, &k, "出口改札", "sv")), "[出口][改札]");
  EXPECT_EQ(cache.Made(), 5);
  // The clock moving on (words falling due) draws it again, as does a grade.
  k.Clock += 1000;
  cache.Get(d, &k, "出口改札", "sv");
  EXPECT_EQ(cache.Made(), 6);
  ASSERT_TRUE(k.GradeWord("出口", GradeImplicit));
  cache.Get(d, &k, "出口改札", "sv");
  EXPECT_EQ(cache.Made(), 7);
  // Older entries make way for newer ones.
  for (int i = 0; i < 20; ++i) cache.Get(d, &k, core::Sprintf("%d番線", i), "sv");
  cache.Get(d, &k, "出口改札", "sv");
  EXPECT_EQ(cache.Made(), 28);
  // What is due moves with the clock, and a grade takes it away again.
  Knowledge fresh;
  fresh.Learn("出口");
  RenderCache due;
  EXPECT_FALSE(due.Get(d, &fresh, "出口", "sv").HasDue);
  fresh.EndLevel();
  EXPECT_TRUE(due.Get(d, &fresh, "出口", "sv").HasDue);
  ASSERT_TRUE(fresh.GradeWord("出口", GradeLapse));
  EXPECT_FALSE(due.Get(d, &fresh, "出口", "sv").HasDue);
}

// A rendering's stamp stays while it is handed out again and changes when
// it is made again, so what was built from it can be kept until then.
TEST(LangRender, AStampChangesOnlyWhenTheRenderingIsMadeAgain) {
  Dictionary d = fixture();
  Knowledge k;
  RenderCache cache;
  const int stamp = cache.Stamp(cache.Get(d, &k, "出口改札", "sv"));
  cache.Get(d, &k, "出口", "sv");
  EXPECT_EQ(cache.Stamp(cache.Get(d, &k, "出口改札", "sv")), stamp);
  k.Learn("出口");
  const int learned = cache.Stamp(cache.Get(d, &k, "出口改札", "sv"));
  EXPECT_NE(learned, stamp);
  EXPECT_NE(learned, cache.Stamp(cache.Get(d, &k, "出口", "sv")));
  EXPECT_EQ(cache.Stamp(Rendering{}), -1);
}

TEST(LangRender, Cases) {
  Dictionary d = fixture();
  Knowledge k;
  k.Learn("出口");
  k.Learn("番線");
  Knowledge kana = k;
  kana.Kana = true;
  Knowledge fluent = k;
  for (int i = 0; i < 6; ++i) fluent.Learn(core::Sprintf("w%d", i));  // 8 words: readings show

  struct Case {
    std::string name;
    const Knowledge* know;
    std::string text, lang, jp, tr;
    bool full;
  } cases[] = {
      {"no knowledge: everything known", nullptr, "東京駅へ出口", "sv", "[東京駅][へ?][出口]",
       "[Tokyo station ][へ ?][utgång]", false},
      {"no knowledge, English", nullptr, "3番線", "en", "[3][番線]", "[3 ][track]", true},
      {"known then unknown", &k, "出口改札", "sv", "[出口][改札?]", "[utgång ][改札?]", false},
      {"unknown then known", &k, "改札出口", "sv", "[改札?][出口]", "[改札 ?][utgång]", false},
      {"two unknown side by side", &k, "改札東京", "sv", "[改札?][東京?]", "[改札?][東京?]", false},
      {"unknown run after a word", &k, "出口へ", "sv", "[出口][へ?]", "[utgång ][へ?]", false},
      {"other after a word", &k, "番線!", "en", "[番線][!]", "[track ][!]", true},
      {"other before a word keeps its own space", &k, "3 番線", "en", "[3 ][番線]", "[3 ][track]", true},
      {"kana word read as romaji", &kana, "きっぷ改札", "sv", "[きっぷ?~][改札?]", "[kippu ?~][改札?]",
       false},
      {"kanji word not readable", &kana, "改札きっぷ", "sv", "[改札?][きっぷ?~]", "[改札 ?][kippu?~]", false},
      {"readings with enough words", &fluent, "出口", "sv", "[出口(deguchi)]", "[utgång]", true},
      {"Swedish empty falls back to English", nullptr, "東京", "sv", "[東京]", "[Tokyo]", true},
      {"empty text", &k, "", "sv", "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Render(d, c.know, c.text, c.lang);
    EXPECT_EQ(line(r.Japanese), c.jp);
    EXPECT_EQ(line(r.Translated), c.tr);
    EXPECT_EQ(r.Full, c.full);
  }
  // English uses En even where Sv exists; an empty Sv falls back to En.
  Dictionary e;
  e.Add("駅", Entry{"", "えき", "eki", "station", "", 1, ""});
  e.Add("出口", Entry{"", "でぐち", "deguchi", "exit", "utgång", 1, ""});
  EXPECT_EQ(line(Render(e, nullptr, "駅出口", "sv").Translated), "[station ][utgång]");
  EXPECT_EQ(line(Render(e, nullptr, "駅出口", "en").Translated), "[station ][exit]");
}

// A due known word keeps its Japanese on the translated line, marked; a known
// word that is not due and an unknown word show as before.
TEST(LangRender, DueWords) {
  Dictionary d = fixture();
  Knowledge k;
  k.Learn("出口");
  k.Learn("番線");
  Knowledge due = k;
  due.EndLevel();  // both due at the next level end
  Knowledge graded = due;
  graded.GradeWord("番線", GradeImplicit);
  Knowledge mixed = graded;
  mixed.StartLevel();  // the grade was in the level before
  struct Case {
    std::string name;
    const Knowledge* know;
    std::string text, jp, tr;
    bool hasDue;
  } cases[] = {
      {"learned this level: not due yet", &k, "出口改札", "[出口][改札?]", "[exit ][改札?]", false},
      {"due then unknown", &due, "出口改札", "[出口!][改札?]", "[出口 !][改札?]", true},
      {"graded in this level: still for recall", &graded, "3番線出口", "[3][番線!][出口!]",
       "[3 ][番線 !][出口!]", true},
      {"graded in an earlier level: its meaning", &mixed, "3番線出口", "[3][番線][出口!]",
       "[3 ][track ][出口!]", true},
      {"no knowledge: nothing due", nullptr, "出口", "[出口]", "[exit]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Render(d, c.know, c.text, "en");
    EXPECT_EQ(line(r.Japanese), c.jp);
    EXPECT_EQ(line(r.Translated), c.tr);
    EXPECT_EQ(r.HasDue, c.hasDue);
  }
}

}  // namespace
}  // namespace ekiroam::lang
