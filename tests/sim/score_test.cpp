/*
 * Checks how a run is scored and how it ends. Most cases build a small level, set the run's
 * counters by hand and then call one internal step through RunPeer, so a result doesn't depend on
 * walking there. finish settles a run: it fixes the outcome, counts the last car and, on a win,
 * fills in score, stars and points. checkLimits ends a run that breaks the level's limits, and a
 * loss leaves the score at its default. The order matters in these tests, because the state has to
 * be set before the call that reads it.
 */
#include <gtest/gtest.h>

#include "minigame/carpick.hpp"
#include "run_peer.hpp"
#include "sim/run.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using simtest::kTick;
using simtest::LevelJSON;
using simtest::Parse;

const std::vector<std::string> kRoom = {"######", "#S..P#", "######"};

// The time score is 500 × par / time, capped at 500 and cut to a whole number. With par 60, 90
// seconds give 500 × 60 / 90 = 333 and 120 seconds give 250. Three stars need par or better; 90
// seconds still earn two and 120 seconds one.
TEST(Score, TimeAndStarsAgainstPar) {
  auto lvl = Parse(LevelJSON(kRoom, R"("parSec":60)"));
  ASSERT_TRUE(lvl);
  struct Case {
    double time;
    int score;
    int stars;
  };
  for (Case c : {Case{30, 500, 3}, Case{60, 500, 3}, Case{90, 333, 2}, Case{120, 250, 1}}) {
    lang::Knowledge know;
    // Starting from 4 rather than 0 shows that finish adds the earned points to the saved ones
    // instead of overwriting them.
    know.Points = 4;
    RunOptions o;
    o.Know = &know;
    auto r = NewRun(*lvl, o);
    r->Time = c.time;
    RunPeer::finish(*r, &lvl->Trains[0], true, "");
    EXPECT_EQ(r->Outcome, OutcomeWon);
    EXPECT_EQ(r->Score.Time, c.score) << c.time;
    EXPECT_EQ(r->Stars, c.stars) << c.time;
    EXPECT_EQ(r->PointsEarned, c.stars);
    EXPECT_EQ(know.Points, 4 + c.stars);
    EXPECT_EQ(r->Boarded, &lvl->Trains[0]);
    EXPECT_EQ(r->Rides, (std::vector<const level::Train*>{&lvl->Trains[0]}));
    EXPECT_TRUE(r->LostReason.empty());
  }
}

TEST(Score, MoneyMetersExploreCarBonusAndPenalty) {
  auto lvl = Parse(LevelJSON(kRoom, R"("parSec":60)"));
  ASSERT_TRUE(lvl);
  struct Case {
    int spent;
    int money;
  };
  // Money starts at 300 and loses one point per full 10 spent, never going below 0: 9 costs
  // nothing, 10 gives 299, and 2995 gives 300 - 299 = 1.
  for (Case c : {Case{0, 300}, Case{9, 300}, Case{10, 299}, Case{2995, 1}, Case{3000, 0}, Case{9000, 0}}) {
    Wallet w = simtest::MakeWallet(0, 0, false, 0, 100);
    RunOptions o;
    o.Wallet = &w;
    auto r = NewRun(*lvl, o);
    // The amount is added after NewRun, so the expected score depends on what is spent during the
    // run.
    w.Spent += c.spent;
    RunPeer::computeScore(*r);
    EXPECT_EQ(r->Score.Money, c.money) << c.spent;
  }

  // In signs mode half the sum is added: 500 + 300 + 1 + 100 = 901 gives 450.
  RunOptions o;
  o.RevealAll = true;
  o.Mode = nav::ModeSigns;
  auto r = NewRun(*lvl, o);
  r->Party.Members[0].Meters.Food = 0.7;  // 200 × 0.007 = 1.4
  r->Time = 10;
  RunPeer::computeScore(*r);
  EXPECT_EQ(r->Score, (ScoreBreakdown{500, 300, 1, 100, 0, 450, 0, 1351}));

  r->Mode = nav::ModeList;
  // Two calm cars are worth 100, which raises the sum before penalties to 500 + 300 + 1 + 100 +
  // 100 = 1001. List mode brings no bonus.
  RunPeer::calmCars(*r) = 2;
  r->MissedTrains = 1;
  r->Rescans = 2;
  r->Grumpy = 1;
  r->EarlyBoard = 3;
  r->Blocked = 1;
  r->WomenOnlyViolation = true;
  RunPeer::computeScore(*r);
  EXPECT_EQ(r->Score.Car, 100);
  EXPECT_EQ(r->Score.Bonus, 0);
  // The terms follow the order in which the counters are set above: one missed train 50, two
  // rescans 20, one grumpy member 30, three early presses 60, one blocked exit 20, and 200 for the
  // women-only car.
  EXPECT_EQ(r->Score.Penalty, 50 + 20 + 30 + 60 + 20 + 200);
  EXPECT_EQ(r->Score.Total, 1001 - 380);

  // Forty missed trains cost far more than the 1001 points collected, so the total has to stop at
  // 0.
  r->MissedTrains = 40;
  RunPeer::computeScore(*r);
  EXPECT_EQ(r->Score.Total, 0);  // never negative
}

TEST(Score, ExploreAveragesTheLegs) {
  auto a = Parse(LevelJSON({"#############", "#S.........P#", "#############"}, R"("parSec":60)"));
  ASSERT_TRUE(a);
  RunOptions o;
  // The same level serves as the second leg, so both legs have 11 tiles to explore.
  o.Chain = {a.get()};
  auto r = NewRun(*a, o);
  const double first = r->Fog.Explored(*a);  // radius 3 around S: 4 of 11 tiles
  EXPECT_NEAR(first, 4.0 / 11, 1e-12);
  RunPeer::startLeg(*r, *a);
  // Revealing happens after startLeg and so affects the second leg alone. The first keeps its
  // 4/11, and the mean (1 + 4/11) / 2 = 0.68 scores 68.
  r->Fog.RevealAll(*a);
  RunPeer::computeScore(*r);
  EXPECT_EQ(r->Score.Explore, static_cast<int>(100 * (1 + first) / 2));
}

TEST(Limits, TimeLimitAndMissedTrains) {
  auto none = Parse(LevelJSON(kRoom));
  ASSERT_TRUE(none);
  auto free = NewRun(*none, {});
  for (int i = 0; i < 200 * 60; i++) free->Step(kTick, DirNone, false);
  EXPECT_EQ(free->Outcome, OutcomePlaying);
  // A level without a limit reports 0 seconds left, so 0 here doesn't mean that time is up.
  EXPECT_EQ(free->TimeLeft(), 0);

  auto timed = Parse(LevelJSON(kRoom, R"("timeLimitSec":120,"maxMissedTrains":2)"));
  ASSERT_TRUE(timed);
  auto r = NewRun(*timed, {});
  double before = 0;
  // The bound of 200 seconds keeps a run that fails to end from looping forever. The time before
  // the last step is kept to show that the limit was crossed in exactly that step.
  while (r->Outcome == OutcomePlaying && r->Time < 200) {
    before = r->Time;
    r->Step(kTick, DirNone, false);
  }
  EXPECT_EQ(r->Outcome, OutcomeLost);
  EXPECT_EQ(r->LostReason, "result.lost_time_up");
  EXPECT_GT(r->Time, 120);
  EXPECT_LE(before, 120);
  EXPECT_EQ(r->Boarded, nullptr);
  EXPECT_EQ(r->Score, ScoreBreakdown{});
  const double at = r->Time;
  r->Step(kTick, DirRight, true);  // an ended run stands still
  EXPECT_EQ(r->Time, at);

  // Time up while a minigame is open drops it.
  auto m = NewRun(*timed, {});
  // Still just inside the limit of 120, so tryBoard can open its minigame before the clock is
  // moved past it.
  m->Time = 119.99;
  m->PendingTrain = &timed->Trains[0];
  RunPeer::tryBoard(*m, timed->Trains[0]);
  ASSERT_TRUE(m->MiniOpen());
  m->Time = 120.5;
  RunPeer::checkLimits(*m);
  EXPECT_FALSE(m->MiniOpen());
  EXPECT_EQ(m->MiniKind(), MiniNone);
  EXPECT_EQ(m->PendingTrain, nullptr);
  EXPECT_EQ(m->LostReason, "result.lost_time_up");

  auto missed = NewRun(*timed, {});
  // The maximum itself is allowed: two missed trains keep the run going and the third loses it.
  missed->MissedTrains = 2;
  RunPeer::checkLimits(*missed);
  EXPECT_EQ(missed->Outcome, OutcomePlaying);
  missed->MissedTrains = 3;
  RunPeer::checkLimits(*missed);
  EXPECT_EQ(missed->Outcome, OutcomeLost);
  EXPECT_EQ(missed->LostReason, "result.lost_missed_trains");
  RunPeer::finish(*missed, nullptr, true, "");  // an ended run never changes again
  EXPECT_EQ(missed->Outcome, OutcomeLost);
}

TEST(Debuffs, EarnedByAHardJourneyEvenWhenLost) {
  // The limit of 399 lies above the 300 seconds that make the party tired, so a run lost on time
  // can still earn that debuff.
  auto lvl = Parse(LevelJSON(kRoom, R"("timeLimitSec":399)"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  r->Steps = 200;
  r->Time = 400;
  RunPeer::checkLimits(*r);
  EXPECT_EQ(r->Outcome, OutcomeLost);
  EXPECT_EQ(r->NewDebuffs, (std::vector<Debuff>{{"sore_feet", 1}, {"tired", 1}}));

  struct Case {
    int steps;
    double time;
    bool starved, poisoned, packed;
    double luck;
    std::vector<Debuff> want;
  };
  // Sore feet start at 150 steps and tiredness at 300 seconds, both inclusive, as the first two
  // rows show. Two starving members still give a single hangry entry.
  const Case cases[] = {
      {149, 299.9, false, false, false, 1, {}},
      {150, 300, false, false, false, 1, {{"sore_feet", 1}, {"tired", 1}}},
      {0, 10, true, true, false, 1, {{"hangry", 1}, {"food_poisoning", 2}}},
      {0, 10, false, false, true, 0.01, {{"sweaty", 1}}},  // 0.6 / 0.01: always
      {0, 10, false, false, true, 1000, {}},               // never
  };
  for (const auto& c : cases) {
    RunOptions o;
    // The last factor divides the 0.6 chance of getting sweaty: 0.01 lifts it to 60, far above
    // certainty, while 1000 cuts it to 0.0006.
    o.Extra = {1, 1, 1, 1, c.luck};
    auto d = NewRun(*lvl, o);
    // Members 1 and 2 are set below, so the party is replaced by one of three whatever size the
    // level gives.
    d->Party = NewParty(3, d->Player.Tile, rng::FromInt(1));
    d->Steps = c.steps;
    d->Time = c.time;
    if (c.starved) d->Party.Members[1].Meters.Food = d->Party.Members[2].Meters.Food = 0;
    RunPeer::poisoned(*d) = c.poisoned;
    RunPeer::crowdedRide(*d) = c.packed;
    EXPECT_EQ(RunPeer::earnedDebuffs(*d), c.want) << c.steps << " " << c.time;
  }
}

TEST(Finish, DestinationWordsNeedTwoStars) {
  auto dict = simtest::FixtureDictionary();
  ASSERT_TRUE(dict);
  auto lvl = Parse(LevelJSON(kRoom, R"("parSec":60,"destination":{"ja":"新橋出口","en":"Shimbashi"})"));
  ASSERT_TRUE(lvl);
  for (auto [time, learned] :
       {std::pair{200.0, std::vector<std::string>{}}, std::pair{80.0, std::vector<std::string>{"新橋"}}}) {
    lang::Knowledge know;
    // One word of the destination is known beforehand, so it must not be reported as newly
    // learned. At 80 seconds against par 60 the run earns two stars and adds the other word; at
    // 200 seconds it adds none.
    know.Learn("出口");
    RunOptions o;
    o.Dict = dict.get();
    o.Know = &know;
    auto r = NewRun(*lvl, o);
    r->Time = time;
    RunPeer::finish(*r, &lvl->Trains[0], true, "");
    EXPECT_EQ(r->LearnedDest, learned) << time;
    EXPECT_EQ(know.Knows("新橋"), !learned.empty());
  }
}

// A car is counted when its leg ends, and for the last leg that falls to finish. Crowd 0 counts as
// calm and crowd 2 as packed, on a win or a loss. The loss also keeps the train and the reason
// passed in.
TEST(Finish, TheLastCarCountsAndALossKeepsItsReason) {
  auto lvl = Parse(LevelJSON(kRoom));
  ASSERT_TRUE(lvl);
  auto calm = NewRun(*lvl, {});
  calm->CarChosen = minigame::Car{1, 0, false};
  RunPeer::finish(*calm, &lvl->Trains[0], true, "");
  EXPECT_EQ(RunPeer::calmCars(*calm), 1);
  EXPECT_FALSE(RunPeer::crowdedRide(*calm));

  auto packed = NewRun(*lvl, {});
  packed->CarChosen = minigame::Car{2, 2, false};
  RunPeer::finish(*packed, &lvl->Trains[0], false, "result.lost_wrong_stop");
  EXPECT_TRUE(RunPeer::crowdedRide(*packed));
  EXPECT_EQ(packed->Outcome, OutcomeLost);
  EXPECT_EQ(packed->LostReason, "result.lost_wrong_stop");
  EXPECT_EQ(packed->Boarded, &lvl->Trains[0]);
  EXPECT_EQ(packed->Stars, 0);
  EXPECT_EQ(packed->Score, ScoreBreakdown{});
}

}  // namespace
}  // namespace ekiroam::sim
