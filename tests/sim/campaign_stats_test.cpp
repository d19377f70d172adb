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
  EXPECT_EQ(f.Words, 7);
  EXPECT_EQ(f.Journeys, 1);
  EXPECT_DOUBLE_EQ(f.ParSec, parFor(*first) + 95 + parFor(*side));

  auto lines = FigureLines(f);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "b leg par 95s, 2 texts, 5 words");
  EXPECT_EQ(lines[3], core::Sprintf("campaign: 3 stages, par %d min, 7 words, 1 journeys",
                                    static_cast<int>(f.ParSec / 60)));
}

}  // namespace
}  // namespace ekiroam::sim
