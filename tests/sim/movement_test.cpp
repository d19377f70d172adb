#include "sim/movement.hpp"

#include <gtest/gtest.h>

#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using level::Point;
using simtest::Parse;

TEST(Dir, TableAndUnknownValues) {
  struct Row {
    Dir d;
    std::string name;
    std::pair<int, int> delta;
    Dir opposite;
  };
  const Row rows[] = {{DirNone, "none", {0, 0}, DirNone},
                      {DirUp, "up", {0, -1}, DirDown},
                      {DirDown, "down", {0, 1}, DirUp},
                      {DirLeft, "left", {-1, 0}, DirRight},
                      {DirRight, "right", {1, 0}, DirLeft}};
  for (const auto& r : rows) {
    EXPECT_EQ(String(r.d), r.name);
    EXPECT_EQ(Delta(r.d), r.delta) << r.name;
    EXPECT_EQ(Opposite(r.d), r.opposite) << r.name;
  }
  EXPECT_EQ(Delta(static_cast<Dir>(9)), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(Opposite(static_cast<Dir>(9)), DirNone);
}

TEST(Mover, WalksATileEveryTenTicksAtSpeedSix) {
  Mover m;
  m.Tile = m.Target = Point{0, 0, 0};
  m.Speed = 6;
  auto open = [](Point) { return true; };
  int done = 0;
  for (int i = 1; i <= 30; i++) {
    done += m.Step(1.0 / 60, DirRight, open);
    if (i == 5) {
      EXPECT_TRUE(m.Moving());
      EXPECT_NEAR(m.Progress, 0.5, 1e-9);
      auto [x, y] = m.WorldPos(16);
      EXPECT_NEAR(x, 8, 1e-9);
      EXPECT_EQ(y, 0);
    }
    if (i == 10) {
      EXPECT_EQ(done, 1);
    }
  }
  EXPECT_EQ(done, 3);
  EXPECT_EQ(m.Tile, (Point{3, 0, 0}));
  EXPECT_EQ(m.Facing, DirRight);
}

TEST(Mover, WallOnlyTurnsAndDirectionIsKeptMidStep) {
  Mover m;
  m.Tile = m.Target = Point{1, 1, 0};
  m.Speed = 6;
  EXPECT_EQ(m.Step(1.0 / 60, DirUp, [](Point) { return false; }), 0);
  EXPECT_EQ(m.Facing, DirUp);
  EXPECT_FALSE(m.Moving());
  EXPECT_EQ(m.Tile, (Point{1, 1, 0}));

  // Once a step has begun, another direction does not bend it.
  auto open = [](Point) { return true; };
  m.Step(1.0 / 60, DirRight, open);
  m.Step(1.0 / 60, DirDown, open);
  EXPECT_EQ(m.Target, (Point{2, 1, 0}));
  EXPECT_EQ(m.Facing, DirRight);
}

TEST(Mover, HugeStepIsCappedAtSixteenTiles) {
  Mover m;
  m.Tile = m.Target = Point{0, 0, 0};
  m.Speed = 6;
  EXPECT_EQ(m.Step(100, DirRight, [](Point) { return true; }), 16);
  EXPECT_EQ(m.Tile.X, 16);
}

TEST(Camera, CentresSmallWorldsAndKeepsTheMargin) {
  Camera small = NewCamera(320, 180, 160, 100);
  EXPECT_DOUBLE_EQ(small.X, -80);
  EXPECT_DOUBLE_EQ(small.Y, -40);
  small.Follow(0, 0);
  EXPECT_DOUBLE_EQ(small.X, -80);
  small.Follow(1000, 1000);
  EXPECT_DOUBLE_EQ(small.Y, -40);
  auto [ox, oy] = small.Offset();
  EXPECT_DOUBLE_EQ(ox, 80);
  EXPECT_DOUBLE_EQ(oy, 40);

  Camera big = NewCamera(320, 180, 1000, 800);
  big.Margin = 16;
  big.Follow(0, 0);
  EXPECT_DOUBLE_EQ(big.X, -16);
  EXPECT_DOUBLE_EQ(big.Y, -16);
  big.Follow(1000, 800);
  EXPECT_DOUBLE_EQ(big.X, 1000 + 16 - 320);
  EXPECT_DOUBLE_EQ(big.Y, 800 + 16 - 180);
  big.Follow(500, 400);
  EXPECT_DOUBLE_EQ(big.X, 500 - 160);
}

TEST(Fog, RadiusCountsWalkingDistanceNotStraightLines) {
  // From S, the tile right of the wall is two columns away but six steps
  // round the wall.
  auto lvl = Parse(simtest::LevelJSON({
      "#########",
      "#S#.....#",
      "#.#.....#",
      "#...P...#",
      "#########",
  }));
  ASSERT_TRUE(lvl);
  Fog f = NewFog(*lvl, 3);
  f.Reveal(*lvl, Point{1, 1, 0});
  EXPECT_TRUE(f.Seen(Point{1, 3, 0}));   // distance 2
  EXPECT_TRUE(f.Seen(Point{2, 3, 0}));   // distance 3
  EXPECT_FALSE(f.Seen(Point{3, 3, 0}));  // distance 4
  EXPECT_FALSE(f.Seen(Point{3, 1, 0}));  // 2 columns away, 6 steps round
  EXPECT_TRUE(f.Seen(Point{2, 1, 0}));   // the wall next to a reached tile shows
  EXPECT_FALSE(f.Seen(Point{-1, 0, 0}));
  // Gates, stairs and platforms show without being seen; facilities only
  // with the landmark flag.
  EXPECT_TRUE(f.Visible(*lvl, Point{4, 3, 0}));
  EXPECT_FALSE(f.Visible(*lvl, Point{6, 2, 0}));
}

TEST(Fog, StairsRevealOnlyTheTileBelowAndLandmarksShow) {
  auto lvl = Parse(simtest::FloorsJSON({{
                                            "#######",
                                            "#..U.K#",
                                            "#....P#",
                                            "#######",
                                        },
                                        {
                                            "#######",
                                            "#.SD..#",
                                            "#.....#",
                                            "#######",
                                        }}));
  ASSERT_TRUE(lvl);
  Fog f = NewFog(*lvl, 1);
  f.Reveal(*lvl, Point{3, 1, 1});
  EXPECT_TRUE(f.Seen(Point{3, 1, 0}));   // directly below the stairs
  EXPECT_FALSE(f.Seen(Point{2, 1, 0}));  // not its surroundings
  EXPECT_FALSE(f.Seen(Point{4, 1, 0}));
  EXPECT_FALSE(f.Visible(*lvl, Point{5, 1, 0}));
  f.ExtraLandmarks = true;
  EXPECT_TRUE(f.Visible(*lvl, Point{5, 1, 0}));
  EXPECT_TRUE(f.Visible(*lvl, Point{5, 2, 0}));

  Fog all = NewFog(*lvl, 3);
  EXPECT_EQ(all.Explored(*lvl), 0);
  all.RevealAll(*lvl);
  EXPECT_EQ(all.Explored(*lvl), 1);
  EXPECT_EQ(all.Count(), 7 * 4 * 2);
}

}  // namespace
}  // namespace ekiroam::sim
