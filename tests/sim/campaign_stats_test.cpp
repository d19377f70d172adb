#include "sim/campaign_stats.hpp"

#include <gtest/gtest.h>

#include "sim/run.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using simtest::LevelJSON;
using simtest::Parse;

level::LevelPtr make(const std::string& id, const std::string& row, const std::string& extra,
                     const std::string& trains) {
  auto l = Parse(LevelJSON({"########", row, "########"}, R"("id":")" + id + "\"," + extra, trains));
  if (!l) return nullptr;
  return level::LevelPtr(std::move(l));
}

// Two levels of one journey and a side level: texts are signs with Japanese
// and one board line per train; words are counted once per level and once
// over the campaign.
TEST(CampaignFigures, CountsTextsWordsParAndJourneys) {
  auto dict = simtest::FixtureDictionary();
  ASSERT_TRUE(dict);
  const std::string train =
      R"([{"platform":"P","correct":true,"track":"2","line":{"ja":"山手線"},"destination":{"ja":"品川"}}])";
  auto first = make("a", "#Sii..P#",
                    R"("next":"b","signs":[{"x":2,"y":1,"text":{"ja":"出口 改札 出口"}},)"
                    R"({"x":3,"y":1,"text":{"en":"no Japanese"}}])",
                    train);
  auto leg = make("b", "#Si...P#",
                  R"("kind":"leg","parSec":95,"signs":[{"x":2,"y":1,"text":{"ja":"東京 方面"}}])", train);
  auto side = make("c", "#S....P#", R"("kind":"side","parent":"a")", R"([{"platform":"P","correct":true}])");
  ASSERT_TRUE(first && leg && side);

  auto f = Figures({first, leg, side}, *dict);
  ASSERT_EQ(f.Levels.size(), 3u);
  // a: the sign (出口, 改札) and the board (番線, 山手線, 品川, 方面).
  EXPECT_EQ(f.Levels[0].ID, "a");
  EXPECT_EQ(f.Levels[0].Kind, "main");
  EXPECT_EQ(f.Levels[0].Texts, 2);
  EXPECT_EQ(f.Levels[0].Words, 6);
  EXPECT_EQ(f.Levels[0].ParSec, parFor(*first));
  // b: 東京 and 方面 on the sign, the same board.
  EXPECT_EQ(f.Levels[1].Texts, 2);
  EXPECT_EQ(f.Levels[1].Words, 5);
  EXPECT_EQ(f.Levels[1].ParSec, 95);
  // c: a board without line or destination still holds 番線 and 方面.
  EXPECT_EQ(f.Levels[2].Texts, 1);
  EXPECT_EQ(f.Levels[2].Words, 2);
  // Names (東京, 品川) are no words to learn.
  EXPECT_EQ(f.Words, 5);
  EXPECT_EQ(f.Journeys, 2);
  EXPECT_DOUBLE_EQ(f.ParSec, parFor(*first) + 95 + parFor(*side));

  auto lines = FigureLines(f);
  ASSERT_EQ(lines.size(), 3u + 5u + 1u);
  EXPECT_EQ(lines[1], "b leg par 95s, 2 texts, 5 words, 0 new");
  EXPECT_EQ(lines.back(),
            core::Sprintf("campaign: 3 stages, par %d min, 5 words, 2 journeys, 0 %% of words in 3+ "
                          "journeys, new words per level at most 5",
                          static_cast<int>(f.ParSec / 60)));
}

// Words are counted per journey (a head and its legs count once), and new
// words in the order the campaign plays the levels, not the order given: the
// side level s plays after m1's journey although it is given first.
TEST(CampaignFigures, SpreadOverJourneysAndNewWordsInPlayOrder) {
  auto dict = simtest::FixtureDictionary();
  ASSERT_TRUE(dict);
  const std::string board = R"([{"platform":"P","correct":true}])";  // 番線 and 方面 on every board
  auto sign = [](const std::string& ja) {
    return R"("signs":[{"x":2,"y":1,"text":{"ja":")" + ja + R"("}}])";
  };
  auto s = make("s", "#Si...P#", R"("kind":"side","parent":"m1",)" + sign("出口 改札"), board);
  auto m2 = make("m2", "#Si...P#", R"("order":1,)" + sign("出口 山手線"), board);
  auto m1 = make("m1", "#Si...P#", R"("next":"l",)" + sign("東京 出口"), board);
  auto l = make("l", "#Si...P#", R"("kind":"leg",)" + sign("出口 改札"), board);
  ASSERT_TRUE(s && m2 && m1 && l);

  std::vector<std::string> order;
  for (const auto& x : PlayOrder({s, m2, m1, l})) order.push_back(x->ID);
  EXPECT_EQ(order, (std::vector<std::string>{"m1", "l", "s", "m2"}));

  auto f = Figures({s, m2, m1, l}, *dict);
  ASSERT_EQ(f.Levels.size(), 4u);
  std::vector<int> fresh;
  for (const auto& x : f.Levels) fresh.push_back(x.NewWords);
  EXPECT_EQ(fresh, (std::vector<int>{0, 1, 3, 1}));  // s, m2, m1 (出口 番線 方面, not 東京), l (改札)
  EXPECT_EQ(f.MaxNewWords, 3);
  EXPECT_EQ(f.Journeys, 3);
  EXPECT_EQ(f.Words, 5);

  std::vector<std::pair<std::string, int>> spread;
  for (const auto& w : f.Spread) spread.emplace_back(w.Word, w.Journeys);
  // 出口 is on all four levels but in three journeys; 改札 in m1's (twice: its
  // leg) and s's; 山手線 in m2's only.
  const std::vector<std::pair<std::string, int>> want{
      {"山手線", 1}, {"改札", 2}, {"出口", 3}, {"方面", 3}, {"番線", 3}};
  EXPECT_EQ(spread, want);
  EXPECT_DOUBLE_EQ(f.SpreadPercent, 60);

  auto lines = FigureLines(f);
  ASSERT_EQ(lines.size(), 4u + 5u + 1u);
  EXPECT_EQ(lines[4], "word 山手線: 1 journeys");
  EXPECT_EQ(lines.back(),
            core::Sprintf("campaign: 4 stages, par %d min, 5 words, 3 journeys, 60 %% of words in 3+ "
                          "journeys, new words per level at most 3",
                          static_cast<int>(f.ParSec / 60)));
}

}  // namespace
}  // namespace ekiroam::sim
