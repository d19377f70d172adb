#include <gtest/gtest.h>

#include "core/format.hpp"
#include "helpers.hpp"

namespace ekiroam::level {
namespace {

using test::GridLevel;
using test::Json;
using V = std::vector<Point>;

std::function<bool(Point)> enter(const Level& l) {
  return [&l](Point p) { return l.CanEnter(p); };
}

TEST(LevelPath, Basics) {
  Level l = GridLevel({"#######", "#S...G#", "#.##.P#", "#######"});
  // From equal to to: that point, even when the test rejects it.
  EXPECT_EQ(l.Path({1, 1, 0}, {1, 1, 0}, [](Point) { return false; }), (V{{1, 1, 0}}));
  EXPECT_EQ(l.Path({1, 1, 0}, {4, 2, 0}, enter(l)),
            (V{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {4, 2, 0}}));
  // Walled off: nothing.
  EXPECT_EQ(l.Path({1, 1, 0}, {3, 2, 0}, enter(l)), V{});
  // The test is never asked about from.
  std::vector<Point> asked;
  l.Path({1, 1, 0}, {2, 1, 0}, [&](Point p) {
    asked.push_back(p);
    return l.CanEnter(p);
  });
  for (const Point& p : asked) EXPECT_NE(p, (Point{1, 1, 0}));
  // A caller's test may let the search leave the grid.
  EXPECT_EQ(l.Path({0, 0, 0}, {-2, 0, 0}, [](Point) { return true; }),
            (V{{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}}));
}

TEST(LevelPath, TieBreaks) {
  // An open 3x3 room: of the equally short paths the first step taken is the
  // earliest in the order right, left, down, up.
  Level l = GridLevel({"#####", "#S..#", "#...#", "#..P#", "#####"});
  EXPECT_EQ(l.Path({1, 1, 0}, {3, 3, 0}, enter(l)),
            (V{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}}));  // right first, then down
  EXPECT_EQ(l.Path({3, 3, 0}, {1, 1, 0}, enter(l)),
            (V{{3, 3, 0}, {2, 3, 0}, {1, 3, 0}, {1, 2, 0}, {1, 1, 0}}));  // left first, then up
  EXPECT_EQ(l.Path({1, 3, 0}, {3, 1, 0}, enter(l)),
            (V{{1, 3, 0}, {2, 3, 0}, {3, 3, 0}, {3, 2, 0}, {3, 1, 0}}));
  EXPECT_EQ(l.Path({3, 1, 0}, {1, 3, 0}, enter(l)),
            (V{{3, 1, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}}));

  // Two stairs side by side: walking along first and then changing floor is
  // as short as changing floor first; the step along the floor wins.
  Json j = test::BaseLevel();
  j.erase("grid");
  j["floors"] = {{{"grid", {"######", "#SUUP#", "######"}}}, {{"grid", {"######", "#.DD.#", "######"}}}};
  Level s = test::MustParse(j);
  EXPECT_EQ(s.Path({2, 1, 0}, {3, 1, 1}, enter(s)), (V{{2, 1, 0}, {3, 1, 0}, {3, 1, 1}}));
  EXPECT_EQ(s.Path({2, 1, 1}, {3, 1, 0}, enter(s)), (V{{2, 1, 1}, {3, 1, 1}, {3, 1, 0}}));
}

Level stairs() {
  Json j = test::BaseLevel();
  j.erase("grid");
  j["floors"] = {{{"grid", {"#####", "#S.U#", "#####"}}},
                 {{"grid", {"#####", "#.UD#", "#P###"}}},
                 {{"grid", {"#####", "#.D.#", "#####"}}}};
  return test::MustParse(j);
}

TEST(LevelPath, Stairs) {
  Json j = test::BaseLevel();
  j.erase("grid");
  // Down from the start floor, along, and down again.
  j["floors"] = {{{"grid", {"######", "#SU.P#", "######"}}}, {{"grid", {"######", "#.D..#", "######"}}}};
  Level l = test::MustParse(j);
  EXPECT_EQ(l.Path({1, 1, 0}, {1, 1, 1}, enter(l)), (V{{1, 1, 0}, {2, 1, 0}, {2, 1, 1}, {1, 1, 1}}));
  // Climbing to a stairs cell and straight back down again is allowed;
  // the direct walk stays on the floor.
  EXPECT_EQ(l.Path({1, 1, 0}, {4, 1, 0}, enter(l)), (V{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}}));
}

TEST(LevelRegions, InsideGatesAndPathOutside) {
  // Two platforms behind their own gates, joined by a corridor outside.
  Level l = GridLevel({
      "#########",
      "#P.G.G.p#",
      "#..#S#..#",
      "#########",
  });
  PointSet in = l.InsideGates();
  EXPECT_TRUE(in.contains({1, 1, 0}));
  EXPECT_TRUE(in.contains({2, 2, 0}));
  EXPECT_TRUE(in.contains({7, 1, 0}));
  EXPECT_FALSE(in.contains({3, 1, 0}));  // a gate is never inside
  EXPECT_FALSE(in.contains({4, 1, 0}));
  EXPECT_FALSE(in.contains({4, 2, 0}));
  for (const auto& [p, member] : in) {
    EXPECT_TRUE(member);
    EXPECT_NE(l.At(p), 'G');
  }
  // From the start to platform P: may enter P's region, through the gate.
  auto toP = l.PathOutside({4, 2, 0}, {1, 1, 0}, enter(l));
  EXPECT_EQ(toP, (V{{4, 2, 0}, {4, 1, 0}, {3, 1, 0}, {2, 1, 0}, {1, 1, 0}}));
  // Between the two platforms only through the outside: both end regions are open.
  auto across = l.PathOutside({2, 2, 0}, {6, 2, 0}, enter(l));
  ASSERT_FALSE(across.empty());
  EXPECT_EQ(across.front(), (Point{2, 2, 0}));
  EXPECT_EQ(across.back(), (Point{6, 2, 0}));

  // A third region in the way must not be crossed.
  Level m = GridLevel({
      "###########",
      "#P.G.Q.G.S#",
      "#...#.#...#",
      "#####.#####",
      "#####p#####",
      "###########",
  });
  // Q and p share one region (Q's row connects down to p); crossing it is not allowed.
  EXPECT_EQ(m.PathOutside({9, 1, 0}, {1, 1, 0}, enter(m)), V{});
  EXPECT_FALSE(m.Path({9, 1, 0}, {1, 1, 0}, enter(m)).empty());
  // Walking to Q itself enters its region.
  EXPECT_FALSE(m.PathOutside({9, 1, 0}, {5, 1, 0}, enter(m)).empty());
  // Gateless station: everything connected to the platform is inside.
  Level open = GridLevel({"#####", "#S..#", "#..P#", "#####"});
  EXPECT_EQ(open.InsideGates().size(), 6u);
}

TEST(LevelRegions, ReachabilityQueries) {
  // Q is walled off, a kiosk too, and p can be reached without a gate.
  Level l = GridLevel({
      "##########",
      "#S.G.P#Q##",
      "#p.#T##K.#",
      "##########",
  });
  PointSet reach = l.Reachable();
  EXPECT_TRUE(reach.contains({1, 1, 0}));  // the start itself
  EXPECT_TRUE(reach.contains({5, 1, 0}));  // gates count as open
  EXPECT_FALSE(reach.contains({7, 1, 0}));
  EXPECT_EQ(l.Unreachable(), (V{{7, 1, 0}, {7, 2, 0}}));  // platforms first, then T, i, G, W, K
  EXPECT_EQ(l.UngatedPlatforms(), (V{{1, 2, 0}}));
  EXPECT_TRUE(l.Solvable());
  EXPECT_EQ(l.CorrectPlatform(), (Point{5, 1, 0}));
  EXPECT_EQ(l.SpawnPoint(), (Point{1, 1, 0}));
  EXPECT_EQ(DesignWarnings(l),
            (std::vector<std::string>{
                "t (7,1,0): 'Q' cannot be reached from the start",
                "t (7,2,0): 'K' cannot be reached from the start",
                "t (1,2,0): platform 'p' can be reached from the start without passing a gate"}));

  Json j = test::BaseLevel();
  j["grid"] = {"#######", "#S.G.P#", "#######", "#Q....#", "#######"};
  j["trains"] = {{{"platform", "P"}}, {{"platform", "Q"}, {"correct", true}}};
  Level lost = test::MustParse(j);
  EXPECT_FALSE(lost.Solvable());
  EXPECT_EQ(lost.CorrectPlatform(), (Point{1, 3, 0}));  // the right train's platform, reachable or not
  EXPECT_EQ(
      DesignWarnings(lost),
      (std::vector<std::string>{"t (1,3,0): 'Q' cannot be reached from the start",
                                "t (1,3,0): no platform of a right train can be reached from the start"}));
  Level fine = test::MustParse(test::BaseLevel());
  EXPECT_EQ(DesignWarnings(fine), std::vector<std::string>{});
}

// Stairs inside an island's walkway are taken by anyone walking along it;
// stairs at the walkway's end, or walled in along it, are not.
TEST(LevelChecks, StairsCrossedByAWalkAlongAPlatformAreWarnedOf) {
  auto warnings = [](std::vector<std::string> ground, std::vector<std::string> upper) {
    Json j = test::BaseLevel();
    j.erase("grid");
    j["floors"] = {{{"grid", ground}}, {{"grid", upper}}};
    j["trains"] = {{{"platform", "P"}, {"correct", true}}};
    std::vector<std::string> out;
    for (auto& w : DesignWarnings(test::MustParse(j)))
      if (w.find("stairs") != std::string::npos) out.push_back(w);
    return out;
  };
  EXPECT_EQ(warnings({"#######", "#######", "#S.U..#", "#######"},  //
                     {"#######", "#PPPPP#", "#..D..#", "#######"}),
            (std::vector<std::string>{
                "t (3,2,1): stairs 'D' lie in a walk along platform 'P'; walking straight along "
                "it takes them"}));
  EXPECT_EQ(warnings({"#######", "#######", "#S.U..#", "#######"},  //
                     {"#######", "##PPPP#", "###D..#", "#######"}),
            std::vector<std::string>{});  // at the walkway's end: stepped on on purpose
  EXPECT_EQ(warnings({"#######", "#######", "#S.U..#", "#######"},  //
                     {"#######", "#PPPPP#", "#.#D#.#", "#######"}),
            std::vector<std::string>{});  // walled in along the walkway: taken from the platform's edge
}

TEST(LevelRegions, AcrossFloors) {
  Level l = stairs();
  // The flood climbs the stairs both ways.
  EXPECT_TRUE(l.Reachable().contains({1, 2, 1}));
  EXPECT_TRUE(l.Reachable().contains({1, 1, 2}));
  EXPECT_TRUE(l.Unreachable().empty());
  EXPECT_EQ(l.Path({1, 1, 0}, {1, 2, 1}, enter(l)),
            (V{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 1, 1}, {2, 1, 1}, {1, 1, 1}, {1, 2, 1}}));
}

}  // namespace
}  // namespace ekiroam::level
