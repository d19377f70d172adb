#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/format.hpp"
#include "endless/endless.hpp"
#include "nav/network.hpp"
#include "testutil.hpp"

namespace ekiroam::endless {
namespace {

std::shared_ptr<const nav::Network> network() {
  static std::shared_ptr<const nav::Network> net = [] {
    auto bytes = core::ReadWholeFile(testutil::Fixture("endless/network.json"));
    EXPECT_OK(bytes);
    auto n = nav::Parse(bytes.value_or(""));
    EXPECT_OK(n);
    return n.value_or(nullptr);
  }();
  return net;
}

struct trainDef {
  std::string line, terminus;
};

// A networked level at station, headed for to, annotated with the fixture network.
level::LevelPtr networked(const std::string& id, const std::string& station, const std::string& to,
                          const std::vector<trainDef>& trains, int party = 1, int limit = 0) {
  auto l = std::make_shared<level::Level>();
  l->ID = id;
  l->Kind = "main";
  l->Station = station;
  l->To = to;
  l->Next = "leg2";
  l->Party = party;
  l->TimeLimitSec = limit;
  l->Grid = {"#####", "#S.P#", "#####"};
  auto net = network();
  l->Destination = level::Text{{"ja", net->StationName(to, "ja")}, {"en", "old"}};
  for (const auto& t : trains) {
    level::Train tr;
    tr.Platform = "P";
    tr.LineID = t.line;
    tr.Terminus = t.terminus;
    tr.Line = level::Text{{"ja", net->Line(t.line)->Name.at("ja")}};
    l->Trains.push_back(tr);
  }
  auto st = l->Annotate(net);
  EXPECT_OK(st);
  return l;
}

// From b: east towards e serves c, d, e; east towards a serves a; hill serves x, y.
level::LevelPtr baseB(int party = 1, int limit = 0) {
  return networked("base-b", "b", "c", {{"east", "e"}, {"east", "a"}, {"hill", "y"}}, party, limit);
}
// From d: towards e serves e; towards a serves c, b, a; x and y not at all.
level::LevelPtr baseD() { return networked("base-d", "d", "e", {{"east", "e"}, {"east", "a"}}); }
// From x a single train: whatever it serves, it serves with every train.
level::LevelPtr stuck() { return networked("stuck", "x", "y", {{"hill", "y"}}); }

level::LevelPtr plain(const std::string& id) {
  auto l = std::make_shared<level::Level>();
  l->ID = id;
  return l;
}

TEST(EndlessTest, PoolTakesNetworkedLevelsByID) {
  auto unannotated = std::make_shared<level::Level>();
  unannotated->ID = "aaa";
  unannotated->Station = "b";  // networked, but without its network
  std::vector<level::LevelPtr> levels = {plain("zzz"), baseD(), unannotated, baseB(), plain("0")};
  auto pool = Pool(levels);
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool[0]->ID, "base-b");
  EXPECT_EQ(pool[1]->ID, "base-d");
}

TEST(EndlessTest, DestinationsNeedARightAndAWrongTrain) {
  EXPECT_EQ(Destinations(*baseB()), (std::vector<std::string>{"a", "c", "d", "e", "x", "y"}));
  EXPECT_EQ(Destinations(*baseD()), (std::vector<std::string>{"a", "b", "c", "e"}));
  EXPECT_TRUE(Destinations(*stuck()).empty());
  EXPECT_TRUE(Destinations(*plain("p")).empty());
}

TEST(EndlessTest, PlanErrors) {
  std::vector<level::LevelPtr> none = {plain("a"), plain("b")};
  for (int step : {0, 1, 7}) EXPECT_ERR(Plan(none, rng::FromInt(1), step), "endless: inga nätkopplade banor");
  EXPECT_ERR(Plan({}, rng::FromInt(1), 0), "endless: inga nätkopplade banor");
  EXPECT_ERR(Plan({stuck()}, rng::FromInt(1), 0), "endless: stuck har inga möjliga resmål");
}

TEST(EndlessTest, BasesAlternateAndNeverRepeat) {
  for (uint64_t s = 0; s < 20; ++s) {
    rng::Seed seed = rng::FromInt(s);
    EXPECT_EQ(baseIndex(1, seed, 5), 0);
    int prev2 = -1;
    std::vector<int> prev(6, -1);
    for (int step = 0; step < 30; ++step) {
      int two = baseIndex(2, seed, step);
      ASSERT_TRUE(two == 0 || two == 1);
      if (prev2 >= 0) {
        EXPECT_EQ(two, 1 - prev2) << "seed " << s << " step " << step;
      }
      prev2 = two;
      for (int n = 3; n < 6; ++n) {
        int k = baseIndex(n, seed, step);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, n);
        EXPECT_NE(k, prev[n]) << "n " << n << " step " << step;
        prev[n] = k;
      }
    }
  }
  // Through Plan: with two bases the goal's base alternates.
  std::vector<level::LevelPtr> levels = {baseB(), baseD()};
  std::string last;
  for (int step = 0; step < 6; ++step) {
    auto g = Plan(levels, rng::FromInt(9), step);
    ASSERT_OK(g);
    EXPECT_NE(g->Base, last);
    last = g->Base;
  }
}

TEST(EndlessTest, PartyAndTimeLimitGrowHarder) {
  struct {
    int party, limit, step;
    int wantParty, wantLimit;
  } cases[] = {
      {2, 0, 0, 2, 420},  {0, 0, 0, 1, 420},   {2, 0, 1, 2, 399},   {2, 0, 2, 2, 379},
      {2, 0, 3, 3, 360},  {4, 0, 12, 5, 223},  {1, 0, 15, 5, 190},  {1, 0, 16, 5, 180},
      {1, 0, 40, 5, 180}, {3, 150, 0, 3, 180}, {1, 600, 1, 1, 570}, {5, 0, 2, 5, 379},
  };
  for (const auto& c : cases) {
    auto g = Plan({baseB(c.party, c.limit)}, rng::FromInt(3), c.step);
    ASSERT_OK(g);
    EXPECT_EQ(g->Step, c.step);
    EXPECT_EQ(g->Level->Party, c.wantParty) << "step " << c.step << " party " << c.party;
    EXPECT_EQ(g->Level->TimeLimitSec, c.wantLimit) << "step " << c.step << " limit " << c.limit;
  }
}

// Destinations whose names hold due words are drawn three times as often;
// due words no name holds leave every draw as it was.
TEST(EndlessTest, DueWordsWeightTheDestinations) {
  auto base = baseB();
  const std::string x = network()->StationName("x", "ja");
  ASSERT_FALSE(x.empty());
  int plainX = 0, dueX = 0;
  const int n = 600;
  for (int s = 0; s < n; ++s) {
    auto plainGoal = Plan({base}, rng::FromInt(s), 2);
    auto unrelated = Plan({base}, rng::FromInt(s), 2, {"無関係"});
    auto dueGoal = Plan({base}, rng::FromInt(s), 2, {x});
    auto again = Plan({base}, rng::FromInt(s), 2, {x});
    ASSERT_OK(plainGoal);
    ASSERT_OK(unrelated);
    ASSERT_OK(dueGoal);
    ASSERT_OK(again);
    EXPECT_EQ(unrelated->Level->To, plainGoal->Level->To);
    EXPECT_EQ(again->Level->To, dueGoal->Level->To);
    plainX += plainGoal->Level->To == "x";
    dueX += dueGoal->Level->To == "x";
  }
  // Six destinations: 1/6 of the draws without, 3/8 with the weight.
  EXPECT_NEAR(plainX / double(n), 1.0 / 6, 0.05);
  EXPECT_NEAR(dueX / double(n), 3.0 / 8, 0.05);
}

TEST(EndlessTest, GoalIsARetargetedCopy) {
  auto base = baseB(2, 300);
  const level::Level before = *base;
  std::set<std::string> seen;
  for (uint64_t s = 0; s < 12; ++s) {
    auto g = Plan({base}, rng::FromInt(s), 4);
    ASSERT_OK(g);
    const level::Level& goal = *g->Level;
    EXPECT_EQ(g->Base, "base-b");
    EXPECT_NE(g->Level.get(), base.get());
    seen.insert(goal.To);
    EXPECT_TRUE(goal.Next.empty());
    EXPECT_EQ(goal.ID, "base-b");
    EXPECT_EQ(goal.Grid, base->Grid);
    EXPECT_EQ(goal.Net, base->Net);
    // The destination names come from the network, with its fallbacks.
    auto net = network();
    EXPECT_EQ(goal.Destination.at("ja"), net->Station(goal.To)->Name.at("ja"));
    for (const char* lang : {"romaji", "en", "sv"})
      EXPECT_EQ(goal.Destination.at(lang), net->StationName(goal.To, lang)) << lang;
    EXPECT_EQ(goal.Destination.size(), 4u);
    // The trains are judged for the new destination.
    int right = 0;
    for (const auto& t : goal.Trains) {
      EXPECT_EQ(t.Correct, net->Judge(t.LineID, "b", t.Terminus, goal.To) == nav::VerdictDirect);
      right += t.Correct;
    }
    EXPECT_EQ(right, 1);
  }
  EXPECT_GT(seen.size(), 2u);  // the seed picks the destination

  // The loaded level is untouched.
  EXPECT_EQ(base->To, before.To);
  EXPECT_EQ(base->Next, before.Next);
  EXPECT_EQ(base->Party, before.Party);
  EXPECT_EQ(base->TimeLimitSec, before.TimeLimitSec);
  EXPECT_EQ(base->Destination, before.Destination);
  ASSERT_EQ(base->Trains.size(), before.Trains.size());
  for (size_t i = 0; i < base->Trains.size(); ++i) {
    EXPECT_EQ(base->Trains[i].Verdict, before.Trains[i].Verdict);
    EXPECT_EQ(base->Trains[i].Correct, before.Trains[i].Correct);
  }
  EXPECT_TRUE(base->Trains[0].Correct);  // east towards e is the right train for c
}

TEST(EndlessTest, PlanningIsRepeatable) {
  std::vector<level::LevelPtr> levels = {baseD(), plain("p"), baseB(3, 500)};
  for (int step : {0, 1, 5, 17}) {
    auto a = Plan(levels, rng::Seed{0xfedcba9876543210ull, 42}, step);
    auto b = Plan(levels, rng::Seed{0xfedcba9876543210ull, 42}, step);
    ASSERT_OK(a);
    ASSERT_OK(b);
    EXPECT_EQ(a->Base, b->Base);
    EXPECT_EQ(a->Level->To, b->Level->To);
    EXPECT_EQ(a->Level->Party, b->Level->Party);
    EXPECT_EQ(a->Level->TimeLimitSec, b->Level->TimeLimitSec);
  }
}

// Each draw comes from its own labelled stream of the endless seed, so a
// saved endless seed replays the same goals.
TEST(EndlessTest, DrawsFromTheLabelledStreams) {
  auto baseX = networked("base-x", "x", "y", {{"hill", "y"}, {"hill", "b"}});
  std::vector<level::LevelPtr> levels = {baseD(), plain("p"), baseX, baseB()};
  const std::vector<std::string> byID = {"base-b", "base-d", "base-x"};
  for (uint64_t s : {0ull, 7ull, 0x8000000000000001ull}) {
    const rng::Seed seed = rng::FromInt(s);
    uint64_t r = seed.Derive("endless:base:0").New().Uint64N(3);
    for (int step = 0; step < 8; ++step) {
      if (step > 0) r = (r + seed.Derive(core::Sprintf("endless:base:%d", step)).New().Uint64N(2) + 1) % 3;
      EXPECT_EQ(baseIndex(3, seed, step), static_cast<int>(r)) << "seed " << s << " step " << step;
      auto g = Plan(levels, seed, step);
      ASSERT_OK(g);
      ASSERT_EQ(g->Base, byID[r]);
      const level::LevelPtr& base = *std::find_if(levels.begin(), levels.end(),
                                                  [&](const level::LevelPtr& l) { return l->ID == g->Base; });
      auto dests = Destinations(*base);
      uint64_t k = seed.Derive(core::Sprintf("endless:dest:%d", step)).New().Uint64N(dests.size());
      EXPECT_EQ(g->Level->To, dests[k]) << "seed " << s << " step " << step;
    }
  }
  // One networked level among plain ones: every step starts from it.
  for (int step = 0; step < 10; ++step) {
    auto g = Plan({plain("a"), baseX, plain("z")}, rng::FromInt(5), step);
    ASSERT_OK(g);
    EXPECT_EQ(g->Base, "base-x");
  }
}

TEST(EndlessTest, HopsCountStopsOnTheBestSharedLine) {
  const auto& net = *network();
  struct {
    const char *a, *b;
    int want;
  } cases[] = {
      {"b", "b", 0},        {"b", "c", 1},
      {"c", "b", 1},        {"a", "e", 4},
      {"x", "b", 1},        {"y", "b", 2},
      {"x", "c", -1},  // no line serves both
      {"b", "nowhere", -1}, {"nowhere", "nowhere", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Hops(net, c.a, c.b), c.want) << c.a << " to " << c.b;
}

// After a goal the next one starts from the level nearest to where it
// ended (never the level just played) and does not send the player back
// to the station just reached.
TEST(EndlessTest, TheNextGoalStartsNearWhereTheLastEnded) {
  auto baseX = networked("base-x", "x", "y", {{"hill", "y"}, {"hill", "b"}});
  std::vector<level::LevelPtr> levels = {baseB(), baseD(), baseX, stuck()};
  struct {
    Arrival from;
    const char* want;
  } cases[] = {
      {{"d", "base-b"}, "base-d"},  // a level at the very station
      {{"c", "base-b"}, "base-d"},  // one stop away; x is on another line
      {{"y", "base-d"}, "base-x"},  // x is one stop from y, b two
      {{"e", "base-d"}, "base-b"},  // d is nearer but was just played
      {{"x", "base-b"}, "base-x"},  // stuck is at x too, but has nowhere to go
  };
  for (const auto& c : cases) {
    for (uint64_t s = 0; s < 8; ++s) {
      auto g = Plan(levels, rng::FromInt(s), 1, {}, c.from);
      ASSERT_OK(g);
      EXPECT_EQ(g->Base, c.want) << "from " << c.from.Station << " seed " << s;
      EXPECT_NE(g->Level->To, c.from.Station) << "seed " << s;
    }
  }
  // Nothing near the arrival: the plain rotation, as without one.
  levels.pop_back();  // stuck, which the rotation would fail on
  for (int step = 1; step < 6; ++step) {
    auto far = Plan(levels, rng::FromInt(2), step, {}, Arrival{"nowhere", "base-b"});
    auto plain = Plan(levels, rng::FromInt(2), step);
    ASSERT_OK(far);
    ASSERT_OK(plain);
    EXPECT_EQ(far->Base, plain->Base);
  }
}

// Endless mode must be able to start from the shipped levels.
TEST(EndlessTest, PlansOnTheGameLevels) {
  auto levels = level::LoadAll(std::string(EKIROAM_SOURCE_DIR) + "/resources/data/levels");
  ASSERT_OK(levels);
  ASSERT_FALSE(Pool(*levels).empty());
  for (uint64_t s = 0; s < 4; ++s) {
    for (int step = 0; step < 20; ++step) {
      auto g = Plan(*levels, rng::FromInt(s), step);
      ASSERT_OK(g);
      EXPECT_FALSE(g->Level->To.empty());
    }
  }
}

// A journey on the shipped levels reads as one trip: every goal after the
// first starts on a line that serves the station the last one reached.
TEST(EndlessTest, AJourneyOnTheGameLevelsGoesOnFromWhereItArrived) {
  auto levels = level::LoadAll(std::string(EKIROAM_SOURCE_DIR) + "/resources/data/levels");
  ASSERT_OK(levels);
  for (uint64_t s = 0; s < 6; ++s) {
    Arrival from;
    for (int step = 0; step < 12; ++step) {
      auto g = Plan(*levels, rng::FromInt(s), step, {}, from);
      ASSERT_OK(g);
      if (step > 0) {
        EXPECT_NE(g->Base, from.Base) << "seed " << s << " step " << step;
        EXPECT_GE(Hops(*g->Level->Net, g->Level->Station, from.Station), 0)
            << "seed " << s << " step " << step << ": from " << from.Station << " on to "
            << g->Level->Station;
      }
      from = Arrival{g->Level->To, g->Base};
    }
  }
}

}  // namespace
}  // namespace ekiroam::endless
