#include "minigame/ride.hpp"

#include <gtest/gtest.h>

#include <set>

namespace ekiroam::minigame {
namespace {

constexpr double tick = 1.0 / 60;
const std::vector<std::string> pool = {"新宿", "渋谷", "品川", "上野", "池袋"};

// Runs the ride until it ends or max ticks pass, feeding in each tick.
template <class F>
int runRide(Ride& g, F&& in, int max = 100000) {
  int t = 0;
  for (; t < max && !g.Done(); t++) g.Update(in(g, t), tick);
  return t;
}

TEST(Ride, WithoutNetworkTheRightTrainHasTheDestinationAfterTheFirstStop) {
  for (uint64_t s = 0; s < 30; s++) {
    Ride g = NewRide(rng::FromInt(s), "東京", pool, 4, true, 1);
    ASSERT_EQ(g.Stops.size(), 4u);
    ASSERT_GE(g.Dest, 1);
    ASSERT_LE(g.Dest, 3);
    EXPECT_EQ(g.Stops[g.Dest], "東京");
    std::set<std::string> others;
    for (int i = 0; i < 4; i++)
      if (i != g.Dest) others.insert(g.Stops[i]);
    EXPECT_EQ(others.size(), 3u) << "pool names are taken once";
    EXPECT_FALSE(g.WantsOut[g.Dest]);
  }
}

TEST(Ride, WrongTrainHasNoDestinationAndAShortPoolIsPadded) {
  Ride g = NewRide(rng::FromInt(2), "東京", {"新宿"}, 3, false, 0);
  EXPECT_EQ(g.Dest, -1);
  ASSERT_EQ(g.Stops.size(), 3u);
  EXPECT_EQ(g.Stops[0], "新宿");
  EXPECT_EQ(g.Stops[1], "・・・");
  EXPECT_EQ(g.Stops[2], "・・・");
  EXPECT_EQ(NewRide(rng::FromInt(2), "東京", pool, 0, true, 0).Stops.size(), 2u);  // at least 2 stops
}

TEST(Ride, NetworkStopsArePaddedAndAForeignDestinationDropped) {
  Ride g = NewRideStops(rng::FromInt(1), {"浜松町"}, 0, 0);
  EXPECT_EQ(g.Stops, (std::vector<std::string>{"浜松町", "・・・"}));
  EXPECT_EQ(g.Dest, 0);
  EXPECT_EQ(NewRideStops(rng::FromInt(1), {"a", "b", "c"}, 3, 0).Dest, -1);
  EXPECT_EQ(NewRideStops(rng::FromInt(1), {"a", "b", "c"}, 2, 0).Dest, 2);
}

TEST(Ride, StopTimeAndPassengersFollowTheCrowd) {
  struct Case {
    int crowd;
    double sec;
  } cases[] = {{0, 2.5}, {1, 2.0}, {2, 1.5}, {5, 1.5}, {-1, 2.5}};
  for (const auto& c : cases) {
    Ride g = NewRideStops(rng::FromInt(9), {"a", "b", "c", "d"}, 1, c.crowd);
    EXPECT_DOUBLE_EQ(g.StopSec, c.sec);
    EXPECT_DOUBLE_EQ(g.Timer, c.sec);
    EXPECT_EQ(g.GotOff, -1);
  }
  // Nobody wants out of an empty car.
  for (uint64_t s = 0; s < 20; s++) {
    Ride g = NewRideStops(rng::FromInt(s), {"a", "b", "c", "d", "e", "f"}, -1, 0);
    for (bool w : g.WantsOut) EXPECT_FALSE(w);
  }
}

TEST(Ride, NeverGettingOffEndsOnTheLastStopLost) {
  Ride g = NewRideStops(rng::FromInt(3), {"a", "b", "c"}, 1, 0);
  int ticks = runRide(g, [](const Ride&, int) { return Input{}; });
  EXPECT_EQ(ticks, 3 * 150);  // 2.5 s per stop
  EXPECT_TRUE(g.Done());
  EXPECT_FALSE(g.Success());
  EXPECT_EQ(g.Index, 2);
  EXPECT_EQ(g.GotOff, -1);
}

TEST(Ride, AtTheTerminusThePartyGetsOffWithEveryone) {
  // The destination is the last stop and the train ends there: waiting out
  // the stop wins, in the time the ride took.
  Ride end = NewRideStops(rng::FromInt(3), {"a", "b", "c"}, 2, 0);
  end.Terminus = true;
  EXPECT_EQ(runRide(end, [](const Ride&, int) { return Input{}; }), 3 * 150);
  EXPECT_TRUE(end.Success());
  EXPECT_EQ(end.GotOff, 2);
  // Past the destination to the terminus is still carried past the stop.
  Ride past = NewRideStops(rng::FromInt(3), {"a", "b", "c"}, 1, 0);
  past.Terminus = true;
  runRide(past, [](const Ride&, int) { return Input{}; });
  EXPECT_FALSE(past.Success());
  EXPECT_EQ(past.GotOff, -1);
  // A train that goes on beyond its last shown stop carries the party past.
  Ride on = NewRideStops(rng::FromInt(3), {"a", "b", "c"}, 2, 0);
  runRide(on, [](const Ride&, int) { return Input{}; });
  EXPECT_FALSE(on.Success());
  EXPECT_EQ(on.GotOff, -1);
}

TEST(Ride, GettingOffWinsOnlyAtTheDestination) {
  for (int at : {0, 1, 2}) {
    Ride g = NewRideStops(rng::FromInt(3), {"a", "b", "c"}, 1, 0);
    runRide(g, [at](const Ride& r, int) { return Input{.Confirm = r.Index == at}; });
    EXPECT_EQ(g.GotOff, at);
    EXPECT_EQ(g.Success(), at == 1);
    EXPECT_EQ(g.Current(), std::string(1, "abc"[at]));
  }
}

TEST(Ride, PassengersNotLetOutAreCounted) {
  // Crowd 2: 1.5 s per stop and many passengers want out.
  Ride g = NewRideStops(rng::FromInt(5), {"a", "b", "c", "d", "e", "f", "g", "h"}, -1, 2);
  int want = 0;
  for (bool w : g.WantsOut) want += w;
  ASSERT_GT(want, 0);
  int ticks = runRide(g, [](const Ride&, int) { return Input{}; });
  EXPECT_EQ(ticks, 8 * 90);
  EXPECT_EQ(g.Blocked, want);

  // Making way (left) at every stop that needs it blocks nobody.
  Ride polite = NewRideStops(rng::FromInt(5), {"a", "b", "c", "d", "e", "f", "g", "h"}, -1, 2);
  runRide(polite, [](const Ride& r, int) { return Input{.MoveX = r.NeedsLetPass() ? -1 : 0}; });
  EXPECT_EQ(polite.Blocked, 0);
}

TEST(Ride, MakingWayLastsOneStop) {
  Ride g;
  g.Stops = {"a", "b", "c"};
  g.WantsOut = {true, true, false};
  g.StopSec = g.Timer = 1;
  g.Update(Input{.MoveX = -1}, 0.5);
  EXPECT_TRUE(g.LetPass);
  EXPECT_FALSE(g.NeedsLetPass());
  g.Update(Input{}, 0.5);  // leaves stop a
  EXPECT_EQ(g.Index, 1);
  EXPECT_FALSE(g.LetPass);
  EXPECT_TRUE(g.NeedsLetPass());
  g.Update(Input{.MoveX = 1}, 1);  // right is not making way
  EXPECT_EQ(g.Blocked, 1);
}

}  // namespace
}  // namespace ekiroam::minigame
