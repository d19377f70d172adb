#include "sim/party.hpp"

#include <gtest/gtest.h>

namespace ekiroam::sim {
namespace {

using level::Point;

const rng::Seed seed = rng::FromInt(42).Derive("party");

// A party whose random events lie far in the future.
Party quiet(int n) {
  Party p = NewParty(n, Point{1, 1, 0}, seed);
  p.nextEventAt = 1e9;
  return p;
}

TEST(Party, NewPartyTakesTheRosterInOrder) {
  struct Case {
    int size, want;
  } cases[] = {{0, 1}, {-2, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 5}};
  for (const auto& c : cases) {
    Party p = NewParty(c.size, Point{2, 3, 0}, seed);
    ASSERT_EQ(p.Size(), c.want) << c.size;
    for (int i = 0; i < c.want; i++) {
      EXPECT_EQ(p.Members[i].Name, memberNames[i]);
      EXPECT_EQ(p.Members[i].Gender, memberGenders[i]);
      EXPECT_EQ(p.Members[i].Meters, (Meters{100, 100, 100}));
      EXPECT_EQ(p.Members[i].Urge, UrgeNone);
      EXPECT_EQ(p.Members[i].Card, 500);
    }
    EXPECT_EQ(p.trail, std::vector<Point>{(Point{2, 3, 0})});
    EXPECT_EQ(p.Rates.Thirst, 1);
    EXPECT_EQ(p.Rates.Toilet, 1);
    rng::Rand r = seed.New();
    EXPECT_DOUBLE_EQ(p.nextEventAt, 45.0 / c.want * (0.5 + r.Float()));
  }
  Party one = NewParty(0, Point{}, seed);
  EXPECT_EQ(one.Names(), std::vector<std::string>{"Du"});
  EXPECT_FALSE(one.HasMen());
  Party three = NewParty(3, Point{}, seed);
  EXPECT_TRUE(three.HasMen());
  ASSERT_EQ(three.Followers().size(), 2u);
  EXPECT_EQ(three.Followers()[0]->Name, "Anna");
}

TEST(Meters, LowestBreaksTiesAgainstTheToiletAndForHunger) {
  struct Case {
    Meters m;
    Urge urge;
    double value;
  } cases[] = {
      {{50, 50, 50}, UrgeHungry, 50}, {{30, 30, 24.9}, UrgeToilet, 24.9}, {{30, 20, 20}, UrgeThirsty, 20},
      {{20, 30, 20}, UrgeHungry, 20}, {{40, 10, 90}, UrgeThirsty, 10},    {{10, 40, 90}, UrgeHungry, 10},
  };
  for (const auto& c : cases) {
    auto [u, v] = c.m.Lowest();
    EXPECT_EQ(u, c.urge) << c.m.Food << " " << c.m.Drink << " " << c.m.Toilet;
    EXPECT_EQ(v, c.value);
  }
  EXPECT_EQ((Meters{30, 20, 25}).Min(), 20);
}

TEST(Urge, Strings) {
  EXPECT_EQ(String(UrgeNone), "");
  EXPECT_EQ(String(UrgeToilet), "toilet");
  EXPECT_EQ(String(UrgeThirsty), "thirsty");
  EXPECT_EQ(String(UrgeHungry), "hungry");
  EXPECT_EQ(String(UrgeDistracted), "distracted");
}

TEST(Party, NeedsDrainAtTheirRates) {
  Party p = quiet(2);
  p.Rates.Thirst = 2;
  p.Advance(60, 60);
  for (const auto& m : p.Members) {
    EXPECT_DOUBLE_EQ(m.Meters.Food, 90);
    EXPECT_DOUBLE_EQ(m.Meters.Drink, 100 - 2 * 60 * 5.0 / 21);
    EXPECT_DOUBLE_EQ(m.Meters.Toilet, 87.5);
  }
  // At rate 1 a full meter empties in 600, 420 and 480 s, never below 0.
  Party q = quiet(1);
  q.Advance(420, 420);
  EXPECT_NEAR(q.Members[0].Meters.Drink, 0, 1e-9);
  q.Advance(1000, 1420);
  EXPECT_EQ(q.Members[0].Meters, (Meters{0, 0, 0}));
}

TEST(Party, ALowMeterGivesAnUrgeOnItsOwn) {
  Party p = quiet(2);
  p.Members[1].Meters = {30, 30, 24.9};
  p.Advance(0, 12.5);
  EXPECT_EQ(p.Members[1].Urge, UrgeToilet);
  EXPECT_EQ(p.Members[1].UrgeAt, 12.5);
  EXPECT_EQ(p.Members[0].Urge, UrgeNone);
  EXPECT_EQ(p.Log, std::vector<std::string>{"12.5s Anna: behovet uppstod av sig självt"});
  // An urge already set is not given again.
  p.Advance(0, 13);
  EXPECT_EQ(p.Log.size(), 1u);
}

TEST(Party, AnEventOnAMemberWithAnUrgeChangesNothing) {
  Party p = quiet(1);
  p.Members[0].Urge = UrgeThirsty;
  p.Members[0].UrgeAt = 1;
  p.Members[0].Meters = {60, 70, 80};
  p.nextEventAt = 5;
  rng::Rand predict = p.rand;
  p.Advance(0, 5);
  EXPECT_EQ(p.Events, 1);
  EXPECT_EQ(p.Members[0].Meters, (Meters{60, 70, 80}));
  EXPECT_EQ(p.Members[0].Urge, UrgeThirsty);
  EXPECT_EQ(p.Log, std::vector<std::string>{"5.0s Du: händelse utan effekt (hade redan ett behov)"});
  predict.IntN(1);
  EXPECT_DOUBLE_EQ(p.nextEventAt, 5 + 45.0 * (0.7 + 0.6 * predict.Float()));
}

TEST(Party, EventsDistractOrBringTheLowestNeedDownTo25) {
  bool sawDistracted = false, sawNeed = false;
  for (uint64_t s = 0; s < 40 && !(sawDistracted && sawNeed); s++) {
    Party p = NewParty(3, Point{}, rng::FromInt(s));
    for (auto& m : p.Members) m.Meters = {60, 40, 90};
    p.nextEventAt = 0;
    rng::Rand predict = p.rand;
    int who = predict.IntN(3);
    double u = predict.Float();
    p.Advance(0, 7.25);
    const Member& m = p.Members[who];
    ASSERT_EQ(p.Log.size(), 1u);
    if (u < 0.25) {
      sawDistracted = true;
      EXPECT_EQ(m.Urge, UrgeDistracted);
      EXPECT_EQ(m.Meters, (Meters{60, 40, 90}));
      EXPECT_EQ(p.Log[0], "7.2s " + m.Name + ": blev distraherad");
    } else {
      sawNeed = true;
      EXPECT_EQ(m.Urge, UrgeThirsty);
      EXPECT_EQ(m.Meters, (Meters{60, 25, 90}));
      EXPECT_EQ(p.Log[0], "7.2s " + m.Name + ": fick behovet thirsty");
    }
    EXPECT_EQ(m.UrgeAt, 7.25);
    EXPECT_DOUBLE_EQ(p.nextEventAt, 7.25 + 15 * (0.7 + 0.6 * predict.Float()));
  }
  EXPECT_TRUE(sawDistracted);
  EXPECT_TRUE(sawNeed);
}

TEST(Party, ADistractionHalvesTheSpeedForFourSeconds) {
  Party p = quiet(2);
  p.Members[1].Urge = UrgeDistracted;
  p.Members[1].UrgeAt = 10;
  p.Advance(0, 13.9);
  EXPECT_EQ(p.SpeedFactor(), 0.5);
  p.Advance(0, 14);
  EXPECT_EQ(p.Members[1].Urge, UrgeNone);
  EXPECT_EQ(p.SpeedFactor(), 1);
}

TEST(Party, SpeedFactorTakesTheLowestCap) {
  struct Case {
    Urge a, b;
    double emptyMeter;  // the leader's food
    double want;
  } cases[] = {
      {UrgeNone, UrgeNone, 50, 1},  {UrgeToilet, UrgeNone, 50, 0.8},       {UrgeNone, UrgeHungry, 50, 0.8},
      {UrgeNone, UrgeNone, 0, 0.5}, {UrgeToilet, UrgeDistracted, 50, 0.5}, {UrgeThirsty, UrgeNone, 0, 0.5},
  };
  for (const auto& c : cases) {
    Party p = quiet(2);
    p.Members[0].Urge = c.a;
    p.Members[1].Urge = c.b;
    p.Members[0].Meters.Food = c.emptyMeter;
    EXPECT_EQ(p.SpeedFactor(), c.want) << c.a << " " << c.b << " " << c.emptyMeter;
  }
}

TEST(Party, AvgMetersAveragesEachMembersLowestMeter) {
  Party p = quiet(2);
  p.Members[0].Meters = {50, 80, 90};
  p.Members[1].Meters = {100, 100, 10};
  EXPECT_DOUBLE_EQ(p.AvgMeters(), 0.3);
}

TEST(Party, ToiletServesEveryoneWhoNeedsIt) {
  Party p = quiet(3);
  p.Members[0].Meters.Toilet = 49;
  p.Members[1].Urge = UrgeToilet;
  p.Members[2].Meters.Toilet = 50;
  p.Members[2].Urge = UrgeHungry;
  ASSERT_EQ(p.NeedsToilet().size(), 2u);
  EXPECT_EQ(p.UseToilet(), 2);
  EXPECT_EQ(p.Members[0].Meters.Toilet, 100);
  EXPECT_EQ(p.Members[1].Urge, UrgeNone);
  EXPECT_EQ(p.Members[2].Urge, UrgeHungry);
  EXPECT_EQ(p.UseToilet(), 0);
}

TEST(Party, KioskStopsAtTheFirstRefusedPayment) {
  Party p = quiet(4);
  p.Members[0].Urge = UrgeHungry;
  p.Members[1].Meters.Drink = 49;
  p.Members[2].Urge = UrgeThirsty;
  p.Members[3].Meters.Food = 10;
  p.Members[3].Urge = UrgeToilet;
  ASSERT_EQ(p.NeedsKiosk().size(), 4u);
  int accepted = 0;
  std::vector<int> asked;
  int served = p.BuyAtKiosk([&](int yen) {
    asked.push_back(yen);
    return accepted++ < 2;
  });
  EXPECT_EQ(served, 2);
  EXPECT_EQ(asked, (std::vector<int>{kioskPrice, kioskPrice, kioskPrice}));
  EXPECT_EQ(p.Members[0].Urge, UrgeNone);
  EXPECT_EQ(p.Members[1].Meters, (Meters{100, 100, 100}));
  EXPECT_EQ(p.Members[2].Urge, UrgeThirsty);
  EXPECT_EQ(p.Members[3].Meters.Food, 10);

  // A toilet urge is not the kiosk's to clear.
  Party q = quiet(1);
  q.Members[0].Meters.Food = 10;
  q.Members[0].Urge = UrgeToilet;
  EXPECT_EQ(q.BuyAtKiosk([](int) { return true; }), 1);
  EXPECT_EQ(q.Members[0].Urge, UrgeToilet);
}

TEST(Party, TrailKeepsTheNewestTilesForTheFollowers) {
  Party p = quiet(3);
  // On a fresh trail every follower stands on the first point.
  EXPECT_EQ(p.FollowerTiles(1), (std::pair<Point, Point>{{1, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(p.FollowerTiles(2), (std::pair<Point, Point>{{1, 1, 0}, {1, 1, 0}}));
  for (int x = 2; x <= 11; x++) p.OnLeaderArrived(Point{x, 1, 0});
  p.OnLeaderArrived(Point{11, 1, 0});  // the same tile again: nothing
  EXPECT_EQ(p.trail, (std::vector<Point>{{8, 1, 0}, {9, 1, 0}, {10, 1, 0}, {11, 1, 0}}));
  EXPECT_EQ(p.FollowerTiles(1), (std::pair<Point, Point>{{10, 1, 0}, {11, 1, 0}}));
  EXPECT_EQ(p.FollowerTiles(2), (std::pair<Point, Point>{{9, 1, 0}, {10, 1, 0}}));
  p.Reset(Point{0, 0, 1});
  EXPECT_EQ(p.trail, std::vector<Point>{(Point{0, 0, 1})});
  p.OnLeaderArrived(Point{1, 0, 1});
  EXPECT_EQ(p.FollowerTiles(2), (std::pair<Point, Point>{{0, 0, 1}, {0, 0, 1}}));
}

}  // namespace
}  // namespace ekiroam::sim
