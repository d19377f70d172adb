// Whole runs: a scripted win and losses on a small networked level, and the
// replay guarantee that the same seed and input give the same run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/files.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "run_peer.hpp"
#include "sim/run.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using level::Point;
using simtest::kTick;
using simtest::WalkTile;

level::LevelPtr loadLevel(const std::string& name) {
  auto r = level::LoadFile(testutil::Fixture("sim/levels/" + name + ".json"));
  if (!r) {
    ADD_FAILURE() << r.error().Message();
    return nullptr;
  }
  return *r;
}

// Plays the open minigames the way a player would who reads the screen:
// waits for the passengers, takes the car under the cursor, pushes when the
// marker is in the zone, makes way when someone wants out, and gets off at
// stop getOff (-1: never).
void playMinis(Run& r, int getOff, double maxSeconds = 60) {
  for (int i = 0; r.MiniOpen() && i < maxSeconds * 60; i++) {
    minigame::Input in;
    if (auto* pick = std::get_if<minigame::CarPick>(&r.Mini)) {
      in.Confirm = pick->Alighting <= 1e-6;  // the passengers are off
    } else if (auto* push = std::get_if<minigame::Crowd>(&r.Mini)) {
      in.Confirm = push->InZone();
    } else if (auto* ride = std::get_if<minigame::Ride>(&r.Mini)) {
      if (ride->NeedsLetPass()) in.MoveX = -1;
      in.Confirm = ride->Index == getOff && !ride->NeedsLetPass();
    }
    r.StepMini(kTick, in);
  }
}

// Waits on the platform until its train can be boarded, then presses.
void boardWhenReady(Run& r) {
  for (int i = 0; i < 60 * 60; i++) {
    auto here = r.PlatformHere();
    if (here && here->Boardable) break;
    r.Step(kTick, DirNone, false);
  }
  r.Step(kTick, DirNone, true);
}

class Trip : public ::testing::Test {
 protected:
  void SetUp() override {
    lvl = loadLevel("trip");
    ASSERT_TRUE(lvl);
    dict = simtest::FixtureDictionary();
    ASSERT_TRUE(dict);
  }
  std::unique_ptr<sim::Run> start() {
    RunOptions o;
    o.Dict = dict.get();
    o.Know = &know;
    o.Wallet = &wallet;
    o.Seed = rng::FromInt(2024);
    return NewRun(*lvl, o);
  }
  // From the start through the gate to the platform of the given row.
  void walkToPlatform(sim::Run& r, int row) {
    for (int i = 1; i < row; i++) ASSERT_TRUE(WalkTile(r, DirDown));
    for (int i = 0; i < 9; i++) ASSERT_TRUE(WalkTile(r, DirRight)) << "step " << i;
    ASSERT_EQ(r.Player.Tile, (Point{10, row, 0}));
  }
  level::LevelPtr lvl;
  std::unique_ptr<lang::Dictionary> dict;
  lang::Knowledge know;
  Wallet wallet = simtest::MakeWallet(1000, 2000);
};

TEST_F(Trip, RightTrainRightStopWins) {
  auto r = start();
  walkToPlatform(*r, 1);
  EXPECT_EQ(r->GatePasses, 1);
  EXPECT_EQ(wallet.Card, 800);
  boardWhenReady(*r);
  ASSERT_EQ(r->MiniKind(), MiniCarPick);
  EXPECT_EQ(r->PendingTrain, &lvl->Trains[0]);

  // Car picking, perhaps a push, then the ride: 有楽町, 新橋, 浜松町.
  for (int i = 0; i < 600 && r->MiniOpen() && r->MiniKind() != MiniRide; i++) playMinis(*r, 1, 1.0 / 60);
  ASSERT_EQ(r->MiniKind(), MiniRide);
  auto* ride = std::get_if<minigame::Ride>(&r->Mini);
  ASSERT_NE(ride, nullptr);
  EXPECT_EQ(ride->Stops, (std::vector<std::string>{"有楽町", "新橋", "浜松町"}));
  EXPECT_EQ(ride->Dest, 1);
  ASSERT_TRUE(r->CarChosen.has_value());
  const int carCrowd = r->CarChosen->Crowd;
  playMinis(*r, 1);

  ASSERT_EQ(r->Outcome, OutcomeWon) << r->LostReason;
  EXPECT_EQ(r->Boarded, &lvl->Trains[0]);
  EXPECT_LT(r->Time, 60);
  EXPECT_EQ(r->Stars, 3);
  EXPECT_EQ(r->PointsEarned, 3);
  EXPECT_EQ(know.Points, 3);
  EXPECT_EQ(r->LearnedDest, (std::vector<std::string>{"新橋"}));
  EXPECT_TRUE(know.Knows("新橋"));

  const ScoreBreakdown& s = r->Score;
  EXPECT_EQ(s.Time, 500);
  EXPECT_EQ(s.Money, 300 - 20);  // the 200 yen fare
  EXPECT_EQ(s.Meters, static_cast<int>(std::floor(200 * r->Party.AvgMeters())));
  EXPECT_GT(s.Meters, 150);
  EXPECT_EQ(s.Explore, static_cast<int>(std::floor(100 * r->Fog.Explored(*lvl))));
  EXPECT_EQ(s.Car, carCrowd == 0 ? 50 : 0);
  EXPECT_EQ(s.Bonus, 0);
  EXPECT_EQ(s.Penalty, 0);
  EXPECT_EQ(s.Total, s.Time + s.Money + s.Meters + s.Explore + s.Car);
}

TEST_F(Trip, WrongChoicesLoseByTheirVerdict) {
  struct Case {
    int row;  // 1: the loop train, 3: the keiyo train the wrong way
    int getOff;
    std::string reason;
  };
  for (const Case& c :
       {Case{1, -1, "result.lost_missed_stop"}, Case{1, 0, "result.lost_wrong_stop"},
        Case{3, -1, "result.lost_wrong_direction"}, Case{3, 0, "result.lost_wrong_direction"}}) {
    know = lang::Knowledge{};
    wallet = simtest::MakeWallet(1000, 2000);
    auto r = start();
    walkToPlatform(*r, c.row);
    boardWhenReady(*r);
    ASSERT_EQ(r->MiniKind(), MiniCarPick);
    playMinis(*r, c.getOff);
    EXPECT_EQ(r->Outcome, OutcomeLost) << c.row << " " << c.getOff;
    EXPECT_EQ(r->LostReason, c.reason) << c.row << " " << c.getOff;
    EXPECT_EQ(r->Boarded, &lvl->Trains[c.row == 1 ? 0 : 1]);
    EXPECT_EQ(r->Stars, 0);
    EXPECT_EQ(r->Score, ScoreBreakdown{});
    EXPECT_EQ(know.Points, 0);
  }
  EXPECT_EQ(lvl->Trains[1].Verdict, nav::VerdictWrongDirection);
}

TEST_F(Trip, SteppingBackFromCarPickingCostsNothing) {
  auto r = start();
  walkToPlatform(*r, 1);
  boardWhenReady(*r);
  ASSERT_EQ(r->MiniKind(), MiniCarPick);
  minigame::Input back;
  back.Cancel = true;
  r->StepMini(kTick, back);
  EXPECT_FALSE(r->MiniOpen());
  EXPECT_EQ(r->PendingTrain, nullptr);
  EXPECT_EQ(r->MissedTrains, 0);
  EXPECT_EQ(r->Outcome, OutcomePlaying);
}

// A compact picture of everything a run decides.
std::string digest(const Run& r) {
  std::string s =
      core::Sprintf("t=%.6f out=%d %s steps=%d gates=%d floors=%d mini=%d/%d missed=%d served=%d\n", r.Time,
                    static_cast<int>(r.Outcome), r.LostReason, r.Steps, r.GatePasses, r.FloorChanges,
                    static_cast<int>(r.MiniKind()), RunPeer::miniCount(r), r.MissedTrains, r.Served);
  s += core::Sprintf("leader %v>%v %.6f %d\n", r.Player.Tile, r.Player.Target, r.Player.Progress,
                     static_cast<int>(r.Player.Facing));
  for (const auto& m : r.Party.Members)
    s += core::Sprintf("%s %.6f %.6f %.6f %d %.3f %d\n", m.Name, m.Meters.Food, m.Meters.Drink,
                       m.Meters.Toilet, static_cast<int>(m.Urge), m.UrgeAt, m.Card);
  s += core::Sprintf("events=%d log=%d\n", r.Party.Events, static_cast<int>(r.Party.Log.size()));
  for (const auto& n : r.NPCs)
    s += core::Sprintf("npc %v>%v %.6f %d %.3f\n", n.Mover.Tile, n.Mover.Target, n.Mover.Progress,
                       static_cast<int>(n.Kind), n.Pause);
  const Wallet& w = *r.Wallet;
  s += core::Sprintf("wallet %d %d %.6f %q %d %d %d\n", w.Card, w.Cash, w.Battery, w.Ticket, w.TicketFare,
                     w.TicketCount, w.Spent);
  for (const auto& [word, known] : r.Know->Words) s += core::Sprintf("knows %s %v\n", word, known);
  for (const auto& [word, n] : r.Know->Progress) s += core::Sprintf("seen %s %d\n", word, n);
  s += core::Sprintf("points=%d helps=%d stars=%d score=%+v\n", r.Know->Points, r.Know->Helps, r.Stars,
                     r.Score);
  return s;
}

// Feeds a run a long input sequence drawn from its own fixed generator:
// walking, action presses, help requests and minigame keys.
std::string replay(const level::Level& lvl, const lang::Dictionary& dict, rng::Seed seed, int ticks) {
  lang::Knowledge know;
  Wallet wallet = simtest::MakeWallet(3000, 8000, true, 100);
  RunOptions o;
  o.Dict = &dict;
  o.Know = &know;
  o.Wallet = &wallet;
  o.Seed = seed;
  auto r = NewRun(lvl, o);
  rng::Rand input(rng::FromInt(77));
  Dir dir = DirNone;
  for (int i = 0; i < ticks; i++) {
    if (i % 25 == 0) dir = static_cast<Dir>(input.IntN(5));
    bool act = input.Float() < 0.04;
    if (r->MiniOpen()) {
      minigame::Input in;
      in.Move = input.IntN(3) - 1;
      in.MoveX = input.IntN(3) - 1;
      in.Confirm = input.Float() < 0.08;
      in.Hold = input.Float() < 0.7;
      in.Cancel = input.Float() < 0.003;
      r->StepMini(kTick, in);
    } else {
      if (input.Float() < 0.01) r->AskHelp();
      r->Step(kTick, dir, act);
    }
  }
  return digest(*r);
}

TEST(Replay, SameSeedAndInputGiveTheSameRun) {
  auto lvl = loadLevel("station");
  ASSERT_TRUE(lvl);
  auto dict = simtest::FixtureDictionary();
  ASSERT_TRUE(dict);
  const int ticks = 6000;
  std::string a = replay(*lvl, *dict, rng::FromInt(5), ticks);
  std::string b = replay(*lvl, *dict, rng::FromInt(5), ticks);
  std::string c = replay(*lvl, *dict, rng::FromInt(6), ticks);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // The run really did something worth comparing.
  EXPECT_NE(a.find("npc"), std::string::npos);
}

// The same 6000 ticks checked against the digest stored beside the tests,
// so a change of any rule shows up even when it stays deterministic. When
// a rule changes on purpose, rewrite the file with
//   EKIROAM_UPDATE_GOLDEN=1 build/sim_tests --gtest_filter=Replay.*
// and say in the commit why the run now differs.
TEST(Replay, StationSeedFiveMatchesTheStoredDigest) {
  auto lvl = loadLevel("station");
  ASSERT_TRUE(lvl);
  auto dict = simtest::FixtureDictionary();
  ASSERT_TRUE(dict);
  const std::string got = replay(*lvl, *dict, rng::FromInt(5), 6000);
  const std::string path = std::string(EKIROAM_SOURCE_DIR) + "/tests/golden/replay_station_seed5.txt";
  if (std::getenv("EKIROAM_UPDATE_GOLDEN") != nullptr) ASSERT_OK(core::WriteFileAtomic(path, got));
  auto want = core::ReadWholeFile(path);
  ASSERT_OK(want);
  EXPECT_EQ(got, *want);
}

}  // namespace
}  // namespace ekiroam::sim
