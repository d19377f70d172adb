#include <gtest/gtest.h>

#include <cstdlib>

#include "core/utf8.hpp"
#include "game/script.hpp"
#include "res/res.hpp"
#include "testutil.hpp"
#include "ui/assets.hpp"
#include "ui/colors.hpp"

namespace ekiroam::game {

using ui::Assets;
using ui::highlightLine;
using ui::kAccent;
using ui::kDim;
using ui::kGreen;
using ui::kWhite;
using ui::line;
using ui::LoadAssets;
using ui::shownLine;

namespace {

const bool kResources = testutil::UseFixtureResources();

const Assets& assets() {
  static std::unique_ptr<Assets> a = [] {
    auto r = LoadAssets();
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().Message());
    return r ? std::move(*r) : std::make_unique<Assets>();
  }();
  return *a;
}

std::string texts(const line& l) {
  std::string out;
  for (const auto& s : l) out += "[" + s.text + "]";
  return out;
}

TEST(LayoutTest, HighlightLine) {
  auto spans = highlightLine("東京行き 東京", "東京", kAccent, kWhite);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].text, "東京");
  EXPECT_EQ(spans[0].col, kAccent);
  EXPECT_EQ(spans[1].text, "行き ");
  EXPECT_EQ(spans[1].col, kWhite);
  EXPECT_EQ(spans[2].text, "東京");
  for (const char* w : {"", "大阪"}) {
    auto one = highlightLine("東京行き", w, kAccent, kWhite);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text, "東京行き");
    EXPECT_EQ(one[0].col, kWhite);
  }
}

TEST(LayoutTest, WrapLine) {
  const Assets& a = assets();
  // Room for "aa " but not "aa bb": the blank stays at the end of line one.
  int w = a.Width("aa ");
  auto lines = a.wrapLine({{"aa bb", kWhite}}, w);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(texts(lines[0]), "[aa ]");
  EXPECT_EQ(texts(lines[1]), "[bb]");
  // Neighbouring pieces of one colour merge; a new colour starts a new span.
  auto merged = a.wrapLine({{"ab", kWhite}, {"cd", kWhite}, {"ef", kDim}}, 300);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(texts(merged[0]), "[abcd][ef]");
  // Japanese without blanks breaks between characters wherever the line is full.
  std::string jp;
  for (int i = 0; i < 40; ++i) jp += "東";
  auto jl = a.wrapLine({{jp, kWhite}}, 312);
  ASSERT_GE(jl.size(), 2u);
  size_t total = 0;
  for (const auto& l : jl) {
    EXPECT_LE(a.Width(l[0].text), 312);
    total += l[0].text.size();
  }
  EXPECT_EQ(total, jp.size());
  EXPECT_GT(a.Width(jl[0][0].text + "東"), 312);
  // A blank that does not fit vanishes.
  auto gone = a.wrapLine({{"aa bb", kWhite}}, a.Width("aa"));
  ASSERT_EQ(gone.size(), 2u);
  EXPECT_EQ(texts(gone[1]), "[bb]");
  // A word in two colours ("渋谷" known, "." after it) moves to the next line
  // whole: the break is at the blank before it, never before the full stop.
  int fits = a.Width("to 渋谷");
  auto glued = a.wrapLine({{"to ", kWhite}, {"渋谷", kAccent}, {". G", kWhite}}, fits);
  ASSERT_EQ(glued.size(), 2u);
  EXPECT_EQ(texts(glued[0]), "[to ]");
  EXPECT_EQ(texts(glued[1]), "[渋谷][. G]");
}

TEST(LayoutTest, FitText) {
  const Assets& a = assets();
  EXPECT_EQ(a.fitText("abc", 1000), "abc");
  int w = a.Width("abc..");
  ASSERT_LT(w, a.Width("abcd.."));
  EXPECT_EQ(a.fitText("abcdef", w), "abc..");
  EXPECT_EQ(a.fitText("abcdef", 1), "");
  EXPECT_EQ(a.Width(""), 0);
}

TEST(LayoutTest, ShownLineColours) {
  std::vector<lang::Shown> pieces = {{"東京", true, false, "Tokyo"},
                                     {" ", true, false, ""},
                                     {"かいさつ", false, true, ""},
                                     {"改札", false, false, ""}};
  auto spans = shownLine(pieces, kWhite, true);
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].col, kAccent);
  EXPECT_EQ(spans[1].text, "(Tokyo)");
  EXPECT_EQ(spans[1].col, kDim);
  EXPECT_EQ(spans[2].col, kWhite);
  EXPECT_EQ(spans[3].col, kGreen);
  EXPECT_EQ(spans[4].col, kDim);
}

TEST(AssetsTest, LookupAndFrames) {
  const Assets& a = assets();
  EXPECT_EQ(a.T("map.locked"), "map.locked");
  EXPECT_EQ(a.T("menu.quit"), "Avsluta");
  EXPECT_EQ(&a.PlayerFrame(level::DirLeft, true, 0.25), &a.Player[2][1]);
  EXPECT_EQ(&a.PlayerFrame(level::DirLeft, true, 0.13), &a.Player[2][2]);
  EXPECT_EQ(&a.PlayerFrame(level::DirNone, false, 5), &a.Player[0][0]);
  EXPECT_EQ(a.Tiles.at('q').W, 16);
  EXPECT_EQ(a.Posters.size(), 3u);
  Assets copy;
  copy.Text = {{"k", "v"}};
  EXPECT_FALSE(copy.LoadLang("xx").has_value());
  EXPECT_EQ(copy.lang, "sv");
  EXPECT_EQ(copy.T("k"), "v");
  // A count of one takes the singular where the language has one.
  copy.Text = {{"w", "words"}, {"w.one", "word"}, {"q", "questions"}};
  EXPECT_EQ(copy.TN("w", 1), "word");
  EXPECT_EQ(copy.TN("w", 0), "words");
  EXPECT_EQ(copy.TN("w", 2), "words");
  EXPECT_EQ(copy.TN("q", 1), "questions");
  EXPECT_EQ(copy.TN("gone", 1), "gone");
}

// fitText measures once; its cut must be the one that measuring every
// shortened text with Width gives (the way it used to be computed).
TEST(LayoutTest, FitTextMatchesMeasuringEachCut) {
  const Assets& a = assets();
  auto slow = [&](const std::string& s, int W) -> std::string {
    if (a.Width(s) <= W) return s;
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); i += core::DecodeRune(s, i).second) starts.push_back(i);
    while (!starts.empty()) {
      std::string t = s.substr(0, starts.back()) + "..";
      starts.pop_back();
      if (a.Width(t) <= W) return t;
    }
    return "";
  };
  const std::vector<std::string> texts = {"",
                                          "a",
                                          "abcdef",
                                          "Sällskap 1  Kassa 5000¥",
                                          "東京行き 快速 3番線",
                                          "iiiiiiiiiiiiiiiiii.....",
                                          "två\nrader här",
                                          std::string(300, 'W')};
  for (const std::string& t : texts)
    for (int W = -1; W <= 330; W += 3) EXPECT_EQ(a.fitText(t, W), slow(t, W)) << t << " at " << W;
}

TEST(ScriptTest, Parse) {
  auto ok = parseScript(";; wait 10 ;; ");
  ASSERT_OK(ok);
  ASSERT_EQ(ok->steps.size(), 1u);
  EXPECT_EQ(ok->steps[0].n, 10);
  auto zero = parseScript("wait x; push up 3; move left 2; press enter; shot a.png; waitover now; quit");
  ASSERT_OK(zero);
  EXPECT_EQ(zero->steps[0].n, 0);
  EXPECT_EQ(zero->steps[1].dir, sim::DirUp);
  EXPECT_EQ(zero->steps[2].n, 2);
  EXPECT_EQ(zero->steps.size(), 7u);
  // Every key a screen reads, and every phase, is known.
  EXPECT_OK(
      parseScript("press esc; press z; press 3; press -; press space; press backspace; press pagedown; "
                  "waitphase away; waitphase leaving"));
  struct {
    const char* text;
    const char* msg;
  } bad[] = {
      {"wait", "script: 'wait N'"},
      {"hold 1 2", "script: 'hold N'"},
      {"push up", "script: 'push DIR N'"},
      {"move north 2", "script: okänd riktning \"north\""},
      {"press", "script: 'press KEY'"},
      {"shot", "script: 'shot TEXT'"},
      {"pick a b", "script: 'pick TEXT'"},
      {"Wait 1", "script: okänt kommando \"Wait\""},
      {"dance", "script: okänt kommando \"dance\""},
      {"press entr", "script: okänd tangent \"entr\""},
      {"press Enter", "script: okänd tangent \"Enter\""},
      {"waitphase dwell", "script: okänd fas \"dwell\""},
  };
  for (const auto& b : bad) EXPECT_ERR(parseScript(b.text), b.msg);
}

}  // namespace
}  // namespace ekiroam::game
