// The words screen driven key by key as a script drives it: buying asks
// once more, the filter, the search field, the orders, the page keys and
// key repeat, and the marks of due words.
#include "scenes/words_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::scenes {

namespace gametest = game::gametest;
using game::Game;
using game::Input;
using game::Options;
using ui::activeProbe;
using ui::layoutProbe;
using ui::probeText;

namespace {

class WordsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options o;
    o.NoSave = true;
    g = gametest::MakeGame(o);
    ASSERT_NE(g, nullptr);
    g->State->Settings = save::DefaultSettings();
    g->State->Settings->Lang = "en";
    g->ApplySettings();
    g->fixedDay = 100;
    g->Know->Today = 100;
    words = NewWordsScene(*g);
  }

  // One tick with these scripted keys pressed (and the direction held).
  void press(std::initializer_list<const char*> keys, sim::Dir held = sim::DirNone) {
    g->input = Input{};
    for (const char* k : keys) g->input.Script.Keys.insert(k);
    g->input.Script.Dir = held;
    ASSERT_TRUE(words->Update(*g).has_value());
  }
  // One tick with these pad buttons just pressed.
  void pad(std::initializer_list<int> buttons) {
    g->input = Input{};
    platform::PadState p;
    for (int b : buttons) {
      p.Held[static_cast<size_t>(b)] = true;
      p.HeldTicks[static_cast<size_t>(b)] = 1;
    }
    g->input.Devices.Pads.push_back(p);
    ASSERT_TRUE(words->Update(*g).has_value());
  }
  void type(const std::string& s) {
    for (char c : s) press({c == ' ' ? "space" : std::string(1, c).c_str()});
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> out;
    for (const lang::Entry* e : words->entries) out.push_back(e->Word);
    return out;
  }
  void select(const std::string& w) {
    auto it = std::find_if(words->entries.begin(), words->entries.end(),
                           [&](const lang::Entry* e) { return e->Word == w; });
    ASSERT_NE(it, words->entries.end()) << w;
    words->sel = static_cast<int>(it - words->entries.begin());
  }

  std::unique_ptr<Game> g;
  std::shared_ptr<WordsScene> words;
};

TEST_F(WordsSceneTest, APurchaseAsksOnceMore) {
  g->Know->Points = 10;
  select("改札");
  press({"enter"});
  EXPECT_FALSE(g->Know->Knows("改札"));
  EXPECT_EQ(g->Know->Points, 10);
  EXPECT_NE(words->msg.find("改札"), std::string::npos) << words->msg;
  // Moving away takes the question back: the next Enter asks again.
  press({"down"});
  press({"up"});
  press({"enter"});
  EXPECT_FALSE(g->Know->Knows("改札"));
  // So does Esc, which leaves the screen only when nothing is asked.
  press({"esc"});
  EXPECT_EQ(words->asked, nullptr);
  press({"enter"});
  press({"enter"});
  EXPECT_TRUE(g->Know->Knows("改札"));
  EXPECT_EQ(g->Know->Points, 9);
  // A word too dear is refused at once, with no question.
  g->Know->Points = 0;
  select("山手線");
  press({"enter"});
  EXPECT_EQ(words->asked, nullptr);
  EXPECT_FALSE(g->Know->Knows("山手線"));
}

TEST_F(WordsSceneTest, FilterSearchAndOrders) {
  lang::Knowledge& k = *g->Know;
  k.Learn("東京");
  k.EndLevel();
  k.Learn("改札");
  k.EndLevel();  // 東京 is one level end overdue, 改札 due at this one
  k.AddProgress("神田");
  words->refresh(*g);
  ASSERT_EQ(listed(), (std::vector<std::string>{"改札", "東京", "神田", "山手線"}));  // by price

  const struct {
    WordsOrder order;
    std::vector<std::string> want;
  } orders[] = {
      {WordsOrder::Due, {"東京", "改札", "神田", "山手線"}},
      {WordsOrder::State, {"改札", "東京", "神田", "山手線"}},
      {WordsOrder::Reading, {"改札", "神田", "東京", "山手線"}},  // かいさつ かんだ とうきょう やまのてせん
      {WordsOrder::Tier, {"改札", "東京", "神田", "山手線"}},
  };
  for (const auto& o : orders) {
    press({"s"});
    EXPECT_EQ(words->order, o.order);
    EXPECT_EQ(listed(), o.want) << static_cast<int>(o.order);
  }
  // The selection stays on its word when the order changes.
  select("神田");
  press({"s"});
  EXPECT_EQ(words->entries[static_cast<size_t>(words->sel)]->Word, "神田");
  press({"s"}), press({"s"}), press({"s"});

  // Met so far: learned or being learned; 山手線 was never seen.
  press({"f"});
  EXPECT_EQ(listed(), (std::vector<std::string>{"改札", "東京", "神田"}));
  press({"f"});

  // The search field takes every letter, L and S included; Enter keeps the
  // query, Esc outside the field clears it before it leaves.
  press({"tab"});
  ASSERT_TRUE(words->typing);
  type("yamanote ls");
  EXPECT_EQ(words->query, "yamanote ls");
  EXPECT_TRUE(listed().empty());
  press({"backspace"});
  press({"backspace"});
  EXPECT_EQ(listed(), (std::vector<std::string>{"山手線"}));
  g->Know->Points = 10;
  press({"enter"});
  EXPECT_FALSE(words->typing);
  EXPECT_EQ(words->asked, nullptr);  // the Enter that closes the field asks nothing
  EXPECT_EQ(listed(), (std::vector<std::string>{"山手線"}));
  press({"esc"});
  EXPECT_EQ(words->query, "");
  EXPECT_EQ(listed().size(), 4u);
  // By meaning, and by the kana the typed romaji spells.
  press({"tab"});
  type("gate");
  EXPECT_EQ(listed(), (std::vector<std::string>{"改札"}));
  press({"esc"});  // in the field: clears and closes it
  EXPECT_FALSE(words->typing);
  press({"tab"});
  type("toukyou");
  EXPECT_EQ(listed(), (std::vector<std::string>{"東京"}));
}

// A pad filters with LT and searches with RT: left and right choose a letter
// of the row, A types it, X takes the last back, RT keeps the query and B
// clears it.
TEST_F(WordsSceneTest, APadTypesASearchFromTheRowOfLetters) {
  using namespace platform;
  g->Know->AddProgress("神田");
  words->refresh(*g);
  pad({PadLT});
  EXPECT_EQ(listed(), (std::vector<std::string>{"神田"}));
  pad({PadLT});
  ASSERT_EQ(listed().size(), 4u);

  pad({PadRT});
  ASSERT_TRUE(words->typing);
  // The row is a-z, hyphen and blank; it goes round at both ends.
  const struct {
    int button, times;
    std::string query;
  } steps[] = {
      {PadRight, 6, ""},    {PadA, 1, "g"},    // a + 6 = g
      {PadLeft, 6, "g"},    {PadA, 1, "ga"},   // back to a
      {PadLeft, 1, "ga"},   {PadA, 1, "ga "},  // round to the blank at the end
      {PadX, 1, "ga"},                         // taken back
      {PadRight, 20, "ga"}, {PadA, 1, "gat"},  // round again to t
      {PadLeft, 15, "gat"}, {PadA, 1, "gate"},
  };
  for (const auto& st : steps) {
    for (int i = 0; i < st.times; ++i) {
      pad({st.button});
      pad({});  // let go: each press moves once
    }
    EXPECT_EQ(words->query, st.query) << st.button << " x" << st.times;
  }
  EXPECT_TRUE(words->typing);  // A typed; it neither closed the field nor bought
  EXPECT_EQ(listed(), (std::vector<std::string>{"改札"}));
  EXPECT_EQ(words->asked, nullptr);
  pad({PadRT});
  EXPECT_FALSE(words->typing);
  EXPECT_EQ(words->query, "gate");
  EXPECT_EQ(listed(), (std::vector<std::string>{"改札"}));
  // B in the field clears it. Held, the choice repeats as the list does.
  pad({PadRT});
  pad({PadA});
  EXPECT_EQ(words->query, "gatee");
  for (int t = 1; t <= kRepeatAfter; ++t) pad({PadRight});
  pad({});
  EXPECT_EQ(words->letter, 6);  // e, then f at once and g after the delay
  pad({PadB});
  EXPECT_FALSE(words->typing);
  EXPECT_EQ(words->query, "");
  EXPECT_EQ(listed().size(), 4u);
}

TEST_F(WordsSceneTest, PageKeysAndKeyRepeat) {
  std::vector<lang::Entry> many(30);
  words->all.clear();
  for (size_t i = 0; i < many.size(); ++i) {
    many[i] = {"語" + std::to_string(100 + i), "ご", "go", "word", "ord", 1, ""};
    words->all.push_back(&many[i]);
  }
  words->refresh(*g);
  ASSERT_EQ(words->entries.size(), 30u);
  press({"pagedown"});
  EXPECT_EQ(words->sel, kWordRows);
  EXPECT_EQ(words->top, 1);  // the selection stays on the last visible row
  press({"end"});
  EXPECT_EQ(words->sel, 29);
  EXPECT_EQ(words->top, 29 - kWordRows + 1);
  press({"pagedown"});
  EXPECT_EQ(words->sel, 29);  // pages stop at the ends
  press({"home"});
  EXPECT_EQ(words->sel, 0);
  press({"pageup"});
  EXPECT_EQ(words->sel, 0);
  press({"up"});
  EXPECT_EQ(words->sel, 29);  // a single press goes round
  press({"home"});

  // Held: one move at once, the next after the repeat delay, then one every
  // few ticks.
  std::vector<int> moves;
  for (int t = 1; t <= kRepeatAfter + 2 * kRepeatEvery; ++t) {
    const int before = words->sel;
    press({}, sim::DirDown);
    if (words->sel != before) moves.push_back(t);
  }
  EXPECT_EQ(moves, (std::vector<int>{1, kRepeatAfter, kRepeatAfter + kRepeatEvery,
                                     kRepeatAfter + 2 * kRepeatEvery}));
  // Held at the end it stops there instead of going round.
  words->sel = 28;
  for (int t = 0; t < kRepeatAfter + 10 * kRepeatEvery; ++t) press({}, sim::DirDown);
  EXPECT_EQ(words->sel, 29);
  EXPECT_EQ(words->top, 29 - kWordRows + 1);
}

TEST_F(WordsSceneTest, DueRowsAndTheSummary) {
  lang::Knowledge& k = *g->Know;
  k.Learn("東京");
  k.Learn("改札");
  k.EndLevel();                                           // both due now, interval 1
  ASSERT_TRUE(k.GradeWord("改札", lang::GradeExplicit));  // 改札 recalled: not due
  words->refresh(*g);
  layoutProbe probe;
  activeProbe = &probe;
  gfx::Image img(320, 180);
  words->Draw(*g, img);
  activeProbe = nullptr;
  auto drawn = [&](const std::string& t) {
    return std::any_of(probe.texts.begin(), probe.texts.end(),
                       [&](const probeText& p) { return p.text == t; });
  };
  EXPECT_TRUE(drawn("?1"));          // 東京: due, with its interval
  EXPECT_TRUE(drawn("✓"));           // 改札: known and not due
  EXPECT_TRUE(drawn("とうきょう"));  // the kana reading of each word
  const bool summary = std::any_of(probe.texts.begin(), probe.texts.end(), [](const probeText& p) {
    return p.y == 6 && p.text.find("2/4") != std::string::npos && p.text.find("1 due") != std::string::npos;
  });
  EXPECT_TRUE(summary);
}

}  // namespace
}  // namespace ekiroam::scenes
