#include "minigame/carpick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "minigame/rand_src.hpp"

namespace ekiroam::minigame {
namespace {

constexpr double tick = 1.0 / 60;

Input confirm() { return Input{.Confirm = true}; }
Input right() { return Input{.MoveX = 1}; }

TEST(CarPick, OneCarCannotBeMovedAndIsChosenAfterAlighting) {
  CarPick g = NewCarPick(rng::FromInt(1), 1, 0, 0);
  ASSERT_EQ(g.Cars.size(), 1u);
  EXPECT_EQ(g.Cars[0].Index, 1);
  EXPECT_EQ(g.Cursor, 0);
  g.Update(right(), tick);
  EXPECT_EQ(g.Cursor, 0);
  g.Update(confirm(), tick);
  ASSERT_TRUE(g.Done());
  EXPECT_TRUE(g.Success());
  EXPECT_EQ(g.Chosen, g.Cars[0]);
}

TEST(CarPick, CarsBelowOneCountAsOne) { EXPECT_EQ(NewCarPick(rng::FromInt(1), 0, 0, 0).Cars.size(), 1u); }

TEST(CarPick, CrowdsFollowTheDrawsAndTheWomenOnlyCarIsMarked) {
  // Seeds whose five draws include an empty car, so nothing is forced.
  for (uint64_t s = 0; s < 20; s++) {
    rng::Seed seed = rng::FromInt(s);
    randSrc r = newRand(seed, "carpick");
    std::vector<int> want;
    for (int i = 0; i < 5; i++) {
      double u = r.Float();
      want.push_back(u < 0.35 ? 0 : u < 0.75 ? 1 : 2);
    }
    if (std::find(want.begin(), want.end(), 0) == want.end()) continue;
    CarPick g = NewCarPick(seed, 5, 2, 1.5);
    for (int i = 0; i < 5; i++) {
      EXPECT_EQ(g.Cars[i].Index, i + 1);
      EXPECT_EQ(g.Cars[i].Crowd, want[i]) << "seed " << s << " car " << i;
      EXPECT_EQ(g.Cars[i].WomenOnly, i == 1);
    }
    EXPECT_EQ(g.Cursor, 2);
    EXPECT_DOUBLE_EQ(g.Alighting, 1.5);
  }
}

// Finds a seed whose first n crowd draws are all above the empty range, so
// the constructor has to make one car empty.
rng::Seed allCrowdedSeed(int n) {
  for (uint64_t s = 0;; s++) {
    randSrc r = newRand(rng::FromInt(s), "carpick");
    bool crowded = true;
    for (int i = 0; i < n; i++) crowded = crowded && r.Float() >= 0.35;
    if (crowded) return rng::FromInt(s);
  }
}

TEST(CarPick, ALongCrowdedTrainGetsExactlyOneEmptyCar) {
  rng::Seed seed = allCrowdedSeed(8);
  CarPick g = NewCarPick(seed, 8, 0, 1.5);
  randSrc r = newRand(seed, "carpick");
  int empty = 0, changed = 0;
  for (const Car& c : g.Cars) {
    double u = r.Float();
    int drawn = u < 0.75 ? 1 : 2;
    if (c.Crowd == 0) empty++;
    if (c.Crowd != drawn) changed++;
  }
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(g.Cursor, 4);
}

TEST(CarPick, TwoCrowdedCarsStayCrowded) {
  rng::Seed seed = allCrowdedSeed(2);
  CarPick g = NewCarPick(seed, 2, 0, 0);
  for (const Car& c : g.Cars) EXPECT_NE(c.Crowd, 0);
}

TEST(CarPick, PressesWhileAlightingCountAsEarlyAndPickNothing) {
  CarPick g = NewCarPick(rng::FromInt(3), 4, 0, 1.5);
  int start = g.Cursor;
  // 90 ticks are the 1.5 s of alighting; three presses and a move among them.
  for (int t = 0; t < 90; t++) {
    Input in;
    if (t == 10 || t == 40 || t == 89) in.Confirm = true;
    if (t == 20) in.MoveX = 1;
    g.Update(in, tick);
  }
  EXPECT_FALSE(g.Done());
  EXPECT_EQ(g.Early, 3);
  EXPECT_EQ(g.Cursor, start);
  g.Update(right(), tick);
  EXPECT_EQ(g.Cursor, start + 1);
  g.Update(confirm(), tick);
  ASSERT_TRUE(g.Success());
  EXPECT_EQ(g.Chosen->Index, start + 2);
  EXPECT_EQ(g.Early, 3);
}

TEST(CarPick, CursorWrapsAndCancelStepsBack) {
  CarPick g = NewCarPick(rng::FromInt(3), 3, 0, 0);
  g.Update(right(), tick);  // 1 -> 2
  g.Update(right(), tick);  // wraps to 0
  EXPECT_EQ(g.Cursor, 0);
  g.Update(Input{.MoveX = -1}, tick);
  EXPECT_EQ(g.Cursor, 2);
  g.Update(Input{.Cancel = true}, tick);
  EXPECT_TRUE(g.Done());
  EXPECT_FALSE(g.Success());
  EXPECT_FALSE(g.Chosen.has_value());
  g.Update(confirm(), tick);  // a finished game ignores input
  EXPECT_FALSE(g.Chosen.has_value());
}

TEST(Wrap, CursorArithmetic) {
  struct Case {
    int old, step, n, want;
  } cases[] = {{0, 1, 3, 1}, {2, 1, 3, 0}, {0, -1, 3, 2}, {1, -5, 4, 0}, {3, 0, 0, 0}, {0, 2, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(wrap(c.old, c.step, c.n), c.want) << c.old << " " << c.step << " " << c.n;
}

}  // namespace
}  // namespace ekiroam::minigame
