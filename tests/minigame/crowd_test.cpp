#include "minigame/crowd.hpp"

#include <gtest/gtest.h>

namespace ekiroam::minigame {
namespace {

constexpr double tick = 1.0 / 60;

TEST(CrowdPush, ZoneWidthFollowsLuckAndCrowd) {
  struct Case {
    double luck;
    int crowd;
    double width;
  } cases[] = {
      {1, 0, 0.286},  {1, 1, 0.198}, {1, 2, 0.11},
      {2, 0, 0.572},  {0.1, 2, 0.1}, {5, 0, 0.572},  // luck is limited to 2
      {1, -3, 0.286},                                // crowd below 0 counts as 0
      {1, 9, 0.11},                                  // and above 2 as 2
  };
  for (const auto& c : cases) {
    for (uint64_t s = 0; s < 5; s++) {
      Crowd g = NewCrowd(rng::FromInt(s), 2, c.crowd, c.luck);
      EXPECT_NEAR(g.ZoneHi - g.ZoneLo, c.width, 1e-12) << c.luck << " " << c.crowd;
      EXPECT_GE(g.ZoneLo, 0.1);
      EXPECT_LE(g.ZoneHi, 0.9 + 1e-12);
      EXPECT_GE(g.Speed, 0.9);
      EXPECT_LT(g.Speed, 1.5);
      EXPECT_EQ(g.Pos, 0);
      EXPECT_EQ(g.dir, 1);
    }
  }
}

TEST(CrowdPush, AtLeastOneTry) {
  EXPECT_EQ(NewCrowd(rng::FromInt(1), 0, 0, 1).MaxTries, 1);
  EXPECT_EQ(NewCrowd(rng::FromInt(1), 2, 0, 1).MaxTries, 2);
}

TEST(CrowdPush, MarkerBouncesOffBothEnds) {
  Crowd g;
  g.Speed = 1;
  g.Pos = 0.95;
  g.Update({}, 0.1);
  EXPECT_NEAR(g.Pos, 0.95, 1e-12);
  EXPECT_EQ(g.dir, -1);
  g.Pos = 0.05;
  g.Update({}, 0.1);
  EXPECT_NEAR(g.Pos, 0.05, 1e-12);
  EXPECT_EQ(g.dir, 1);
  // A step longer than the track reflects more than once.
  g.Pos = 0.5;
  g.Update({}, 2.2);
  EXPECT_NEAR(g.Pos, 0.7, 1e-12);
  EXPECT_EQ(g.dir, 1);
}

TEST(CrowdPush, ConfirmInsideTheZoneWinsBoundsIncluded) {
  Crowd g;
  g.Speed = 0;
  g.ZoneLo = 0.4;
  g.ZoneHi = 0.6;
  g.Pos = 0.6;
  EXPECT_TRUE(g.InZone());
  g.Update(Input{.Confirm = true}, tick);
  EXPECT_TRUE(g.Done());
  EXPECT_TRUE(g.Success());
  EXPECT_EQ(g.Attempts, 1);
}

TEST(CrowdPush, TwoMissesLose) {
  Crowd g;
  g.Speed = 0;
  g.ZoneLo = 0.4;
  g.ZoneHi = 0.6;
  g.Pos = 0.2;
  g.MaxTries = 2;
  g.Update(Input{.Confirm = true}, tick);
  EXPECT_FALSE(g.Done());
  g.Update(Input{.Confirm = true}, tick);
  EXPECT_TRUE(g.Done());
  EXPECT_FALSE(g.Success());
  EXPECT_EQ(g.Attempts, 2);
}

TEST(CrowdPush, CancelGivesUp) {
  Crowd g = NewCrowd(rng::FromInt(4), 2, 1, 1);
  g.Update(Input{.Cancel = true}, tick);
  EXPECT_TRUE(g.Done());
  EXPECT_FALSE(g.Success());
  EXPECT_EQ(g.Pos, 0);  // cancelled before the marker moved
}

}  // namespace
}  // namespace ekiroam::minigame
