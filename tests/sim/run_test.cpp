#include "sim/run.hpp"
#include "run_peer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "minigame/topup.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using level::Point;
using simtest::Hold;
using simtest::kTick;
using simtest::LevelJSON;
using simtest::Parse;
using simtest::Press;
using simtest::WalkTile;

// A corridor with a gate: S at x=1, the gate at x=4, the platform at x=7.
const std::vector<std::string> kCorridor = {
    "#########",
    "#S..G..P#",
    "#########",
};

TEST(NewRun, FillsTheDefaults) {
  auto lvl = Parse(LevelJSON({"#######", "#..S.P#", "#.....#", "#######"}, R"("party":2)"));
  ASSERT_TRUE(lvl);
  RunOptions o;
  o.Speed = 0;
  o.ExtraParty = 1;
  auto r = NewRun(*lvl, o);
  EXPECT_EQ(r->Player.Speed, 6);
  EXPECT_EQ(RunPeer::baseSpeed(*r), 6);
  EXPECT_EQ(r->Player.Tile, (Point{3, 1, 0}));
  EXPECT_EQ(r->Player.Facing, DirDown);
  ASSERT_NE(r->Wallet, nullptr);
  EXPECT_EQ(r->Wallet->Card, 2000);
  EXPECT_EQ(r->Wallet->Cash, 5000);
  EXPECT_EQ(r->Wallet->Battery, 100);
  EXPECT_FALSE(r->Wallet->Phone);
  EXPECT_NE(r->Dict, nullptr);
  EXPECT_NE(r->Know, nullptr);
  EXPECT_EQ(r->Party.Size(), 3);
  EXPECT_EQ(r->Time, 0);
  EXPECT_EQ(r->Outcome, OutcomePlaying);
  for (double at : {r->FlashAt, r->DeniedAt, r->LearnedAt, r->ProgressedAt, r->TransferAt, r->NoExitAt,
                    r->NoticeAt, r->BumpedAt})
    EXPECT_EQ(at, -1);
  EXPECT_EQ(RunPeer::lastTile(*r), r->Player.Tile);
  EXPECT_EQ(r->Stats, neutralStats);
  EXPECT_TRUE(r->Fog.Seen(r->Player.Tile));
  EXPECT_EQ(r->Fog.Radius, 3);

  o.Speed = std::nan("");
  EXPECT_EQ(RunPeer::baseSpeed(*NewRun(*lvl, o)), 6);
}

TEST(NewRun, DebuffsThenExtrasShapeTheStats) {
  auto lvl = Parse(LevelJSON(kCorridor));
  ASSERT_TRUE(lvl);
  RunOptions o;
  o.Debuffs = {{"sore_feet", 1}, {"blisters", 2}, {"no_such_thing", 1}, {"hangry", 1}, {"food_poisoning", 2}};
  auto r = NewRun(*lvl, o);
  EXPECT_NEAR(r->Stats[StatSpeed], 0.68, 1e-12);
  EXPECT_NEAR(r->Stats[StatThirst], 1.2, 1e-12);
  EXPECT_NEAR(r->Stats[StatFocus], 0.7, 1e-12);
  EXPECT_NEAR(r->Stats[StatToilet], 2, 1e-12);
  EXPECT_EQ(r->Stats[StatLuck], 1);
  // The party drains by the run's stats.
  EXPECT_NEAR(r->Party.Rates.Thirst, 1.2, 1e-12);
  EXPECT_NEAR(r->Party.Rates.Toilet, 2, 1e-12);

  o.Debuffs.clear();
  o.Extra = {1, 1, 1, 1, 2};
  EXPECT_EQ(NewRun(*lvl, o)->Stats, (Stats{1, 1, 1, 1, 2}));
  o.Extra = {0, 0, 0, 0, 0};
  EXPECT_EQ(NewRun(*lvl, o)->Stats, neutralStats);
}

TEST(ParFor, GivenOrFromTheWalkToTheRightPlatform) {
  auto given = Parse(LevelJSON(kCorridor, R"("parSec":90)"));
  ASSERT_TRUE(given);
  EXPECT_EQ(parFor(*given), 90);

  // 41 points from S to the platform: par 20 + 0.5 × 40.
  std::string row = "#S" + std::string(39, '.') + "P#";
  auto derived = Parse(LevelJSON({std::string(row.size(), '#'), row, std::string(row.size(), '#')}));
  ASSERT_TRUE(derived);
  EXPECT_EQ(parFor(*derived), 40);

  auto walled = Parse(LevelJSON({"######", "#S#.P#", "######"}));
  ASSERT_TRUE(walled);
  EXPECT_EQ(parFor(*walled), 20);
}

TEST(Legs, ChainCountsTransfersAndSumsPar) {
  auto first = Parse(LevelJSON(kCorridor, R"("parSec":30,"destination":{"ja":"一"})"));
  auto second =
      Parse(LevelJSON({"#####", "#.S.#", "#..P#", "#####"}, R"("parSec":40,"destination":{"ja":"二"})"));
  auto third = Parse(LevelJSON(kCorridor, R"("parSec":50,"destination":{"ja":"三"})"));
  ASSERT_TRUE(first && second && third);
  RunOptions o;
  o.Chain = {second.get(), third.get(), third.get()};
  auto r = NewRun(*first, o);
  EXPECT_EQ(r->Legs(), 4);
  EXPECT_EQ(r->LegNo(), 1);
  EXPECT_FALSE(r->IsLastLeg());
  EXPECT_EQ(r->FinalDestination().Get("ja"), "三");
  EXPECT_EQ(r->ParSec(), 30);

  Hold(*r, DirRight, 1);
  const int steps = r->Steps;
  EXPECT_GT(steps, 0);
  r->Revealed[Point{1, 1, 0}] = true;
  RunPeer::startLeg(*r, *second);
  EXPECT_EQ(r->LegNo(), 2);
  EXPECT_FALSE(r->IsLastLeg());
  EXPECT_EQ(r->Level, second.get());
  EXPECT_EQ(r->Player.Tile, (Point{2, 1, 0}));
  EXPECT_EQ(r->ParSec(), 70);
  EXPECT_EQ(r->TransferAt, r->Time);
  EXPECT_EQ(r->FlashKey, "hud.transfer_done");
  EXPECT_TRUE(r->Flashing(0.5));
  r->Time += 0.5;
  EXPECT_FALSE(r->Flashing(0.5));
  EXPECT_TRUE(r->Revealed.empty());
  EXPECT_EQ(r->Steps, steps);  // counters carry over
  EXPECT_EQ(RunPeer::legsDone(*r), 1);
  EXPECT_GT(RunPeer::exploreSum(*r), 0);
  RunPeer::startLeg(*r, *third);
  RunPeer::startLeg(*r, *third);
  EXPECT_EQ(r->LegNo(), 4);
  EXPECT_TRUE(r->IsLastLeg());
}

TEST(Run, StarsForAndTimeLeft) {
  auto lvl = Parse(LevelJSON(kCorridor, R"("parSec":60,"timeLimitSec":120)"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  EXPECT_EQ(r->StarsFor(60), 3);
  EXPECT_EQ(r->StarsFor(60.01), 2);
  EXPECT_EQ(r->StarsFor(90), 2);
  EXPECT_EQ(r->StarsFor(90.01), 1);
  EXPECT_EQ(r->TimeLimit(), 120);
  EXPECT_EQ(r->TimeLeft(), 120);
  r->Time = 130;
  EXPECT_EQ(r->TimeLeft(), 0);
}

TEST(Step, PhoneSpeedsUpAndAnEmptyBatteryClosesTheGate) {
  auto lvl = Parse(LevelJSON(kCorridor));
  ASSERT_TRUE(lvl);
  Wallet plain = simtest::MakeWallet(1000, 0);
  Wallet phone = simtest::MakeWallet(1000, 0, true, 100);
  RunOptions o;
  o.Wallet = &plain;
  auto a = NewRun(*lvl, o);
  o.Wallet = &phone;
  auto b = NewRun(*lvl, o);
  Hold(*a, DirRight, 10.0 / 60);
  Hold(*b, DirRight, 10.0 / 60);
  EXPECT_EQ(a->Player.Tile.X, 2);
  EXPECT_NEAR(a->Player.WorldPos(1).first, 2, 1e-9);
  EXPECT_NEAR(b->Player.WorldPos(1).first, 2.1, 1e-9);
  EXPECT_NEAR(phone.Battery, 100 - (10.0 / 60) / 9, 1e-9);

  Wallet dead = simtest::MakeWallet(5000, 0, true, 0);
  o.Wallet = &dead;
  auto c = NewRun(*lvl, o);
  Hold(*c, DirRight, 2);
  EXPECT_EQ(c->Player.Tile.X, 3);
  EXPECT_GT(c->DeniedAt, 0);
  EXPECT_FALSE(c->PathCanEnter(Point{4, 1, 0}));
  EXPECT_TRUE(c->PathCanEnter(Point{3, 1, 0}));
  EXPECT_FALSE(c->PathCanEnter(Point{0, 1, 0}));

  // A battery that dies while the leader stands in the gate: he walks in,
  // but no fare is taken.
  Wallet dying = simtest::MakeWallet(1000, 0, true, 0.5);
  o.Wallet = &dying;
  auto e = NewRun(*lvl, o);
  for (int i = 0; i < 3; i++) ASSERT_TRUE(WalkTile(*e, DirRight));
  ASSERT_EQ(e->Level->At(e->Player.Tile), 'G');
  Hold(*e, DirNone, 5);
  EXPECT_EQ(dying.Battery, 0);
  while (e->GatePasses == 0 && e->Time < 20) e->Step(kTick, DirRight, false);
  EXPECT_EQ(e->GatePasses, 1);
  EXPECT_EQ(dying.Card, 1000);
  EXPECT_EQ(dying.Spent, 0);

  // InfiniteBattery keeps the phone full.
  Wallet kept = simtest::MakeWallet(1000, 0, true, 50);
  o.Wallet = &kept;
  o.InfiniteBattery = true;
  auto d = NewRun(*lvl, o);
  Hold(*d, DirNone, 5);
  EXPECT_EQ(kept.Battery, 50);
}

TEST(Step, TheNewestPartyLineBecomesTheNotice) {
  auto lvl = Parse(LevelJSON(kCorridor, R"("party":5)"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  size_t seen = 0;
  for (int i = 0; i < 120 * 60; i++) {
    r->Step(kTick, DirNone, false);
    if (r->Party.Log.size() != seen) {
      seen = r->Party.Log.size();
      EXPECT_EQ(r->Notice, r->Party.Log.back());
      EXPECT_EQ(r->NoticeAt, r->Time);
    }
  }
  EXPECT_GT(seen, 0u);
}

TEST(Step, WalkingAgainstALaneIsSlower) {
  auto lvl = Parse(LevelJSON({"#####", "#.S.#", "#.<.#", "#...#", "#..P#", "#####"}));
  ASSERT_TRUE(lvl);
  struct Case {
    Dir dir;
    bool wrong;
  };
  for (Case c : {Case{DirDown, true}, Case{DirRight, true}, Case{DirUp, false}, Case{DirLeft, false}}) {
    auto r = NewRun(*lvl, {});
    ASSERT_TRUE(WalkTile(*r, DirDown));  // onto the lane
    r->Step(kTick, c.dir, false);
    EXPECT_EQ(r->WrongLane, c.wrong) << String(c.dir);
    EXPECT_NEAR(r->Player.Progress, c.wrong ? 0.07 : 0.1, 1e-9) << String(c.dir);
  }
}

// Check-in on the corridor: the leader's card pays the fare, with
// individual cards every follower's card too.
TEST(Step, CheckInChargesTheFare) {
  auto lvl = Parse(LevelJSON(kCorridor, R"("fareYen":180,"party":3,"individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = simtest::MakeWallet(1000, 0, false, 0, 7);
  RunOptions o;
  o.Wallet = &w;
  auto r = NewRun(*lvl, o);
  EXPECT_TRUE(r->MembersWithoutFare().empty());
  Hold(*r, DirRight, 0.7);
  EXPECT_EQ(r->Player.Tile.X, 5);
  EXPECT_EQ(r->GatePasses, 1);
  EXPECT_EQ(w.Card, 820);
  EXPECT_EQ(w.Spent, 7 + 3 * 180);
  EXPECT_EQ(r->Party.Members[1].Card, 500 - 180);
  EXPECT_EQ(r->Party.Members[2].Card, 500 - 180);
  EXPECT_FALSE(r->CheckedIn());  // only one-way gates check in

  // A follower without the fare keeps the whole party out.
  auto r2 = NewRun(*lvl, o);
  r2->Party.Members[2].Card = 100;
  auto missing = r2->MembersWithoutFare();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0]->Name, "Ville");
  Hold(*r2, DirRight, 1);
  EXPECT_EQ(r2->Player.Tile.X, 3);
  EXPECT_GT(r2->DeniedAt, 0);
}

TEST(Step, TicketLevelsAndFreeGatesChargeNothing) {
  auto ticket = Parse(LevelJSON({"#########", "#ST.G..P#", "#########"}, R"("ticketRequired":true)"));
  ASSERT_TRUE(ticket);
  Wallet w = simtest::MakeWallet(1000, 1000);
  RunOptions o;
  o.Wallet = &w;
  auto r = NewRun(*ticket, o);
  Hold(*r, DirRight, 1);
  EXPECT_EQ(r->Player.Tile.X, 3);  // no ticket, no entry
  w.Ticket = "新橋";
  w.TicketCount = 1;
  Hold(*r, DirRight, 1);
  EXPECT_GE(r->Player.Tile.X, 5);
  EXPECT_EQ(r->GatePasses, 1);
  EXPECT_EQ(w.Card, 1000);
  EXPECT_EQ(w.Cash, 1000);
  EXPECT_EQ(w.Spent, 0);

  auto ic = Parse(LevelJSON(kCorridor));
  ASSERT_TRUE(ic);
  Wallet poor = simtest::MakeWallet(0, 0);
  o.Wallet = &poor;
  o.FreeGates = true;
  auto f = NewRun(*ic, o);
  Hold(*f, DirRight, 1);
  EXPECT_GE(f->Player.Tile.X, 5);
  EXPECT_EQ(poor.Spent, 0);
}

TEST(Step, UnluckyRescanFreezesTheLeaderForOneAndAHalfSeconds) {
  auto lvl = Parse(LevelJSON(kCorridor));
  ASSERT_TRUE(lvl);
  Wallet w = simtest::MakeWallet(1000, 0, true, 100);
  RunOptions o;
  o.Wallet = &w;
  o.Extra = {1, 1, 1, 1, 0.01};  // 0.15 / 0.01: every draw is unlucky
  auto r = NewRun(*lvl, o);
  while (r->GatePasses == 0 && r->Time < 3) r->Step(kTick, DirRight, false);
  ASSERT_EQ(r->GatePasses, 1);
  EXPECT_EQ(r->Rescans, 1);
  EXPECT_EQ(r->FlashKey, "hud.rescan");
  EXPECT_DOUBLE_EQ(r->RescanUntil, r->Time + 1.5);
  const double checkedInAt = r->Time;
  const auto pos = r->Player.WorldPos(1);
  while (r->Player.WorldPos(1) == pos && r->Time < 5) r->Step(kTick, DirRight, false);
  // It moves again on the first tick at or after the 1.5 s.
  EXPECT_NEAR(r->Time - checkedInAt, 1.5, kTick + 1e-9);
  EXPECT_GE(r->Time - checkedInAt, 1.5 - 1e-9);

  o.Extra = {1, 1, 1, 1, 1000};
  Wallet w2 = simtest::MakeWallet(1000, 0, true, 100);
  o.Wallet = &w2;
  auto lucky = NewRun(*lvl, o);
  Hold(*lucky, DirRight, 1);
  EXPECT_EQ(lucky->GatePasses, 1);
  EXPECT_EQ(lucky->Rescans, 0);
}

TEST(Step, OneWayGatesNeedStaffToLeave) {
  auto lvl = Parse(LevelJSON({"#######", "#S.G.P#", "#######"}, R"("oneWayGates":true)"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  EXPECT_FALSE(r->NeedsStaff());
  ASSERT_TRUE(WalkTile(*r, DirRight));
  ASSERT_TRUE(WalkTile(*r, DirRight));  // onto the gate from outside
  EXPECT_FALSE(RunPeer::gateFromIn(*r));
  ASSERT_TRUE(WalkTile(*r, DirRight));  // inside: checked in
  EXPECT_TRUE(r->CheckedIn());
  EXPECT_TRUE(r->NeedsStaff());
  ASSERT_TRUE(WalkTile(*r, DirLeft));  // back onto the gate, from inside
  EXPECT_TRUE(RunPeer::gateFromIn(*r));
  EXPECT_FALSE(WalkTile(*r, DirLeft));  // no way out
  EXPECT_GT(r->NoExitAt, 0);

  // Walking off the gate abandons the staff call.
  Press(*r);
  EXPECT_TRUE(r->Staff.Active);
  EXPECT_EQ(r->Staff.Total, 10);
  Hold(*r, DirNone, 2);
  EXPECT_NEAR(r->StaffProgress(), 0.2, 0.01);
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_FALSE(r->Staff.Active);
  EXPECT_EQ(r->StaffProgress(), 0);
  ASSERT_TRUE(WalkTile(*r, DirLeft));

  Press(*r);
  Hold(*r, DirNone, 9.9);
  EXPECT_FALSE(r->StaffUnlocked);
  Hold(*r, DirNone, 0.2);
  EXPECT_TRUE(r->StaffUnlocked);
  EXPECT_EQ(r->StaffCalls, 1);
  EXPECT_EQ(r->FlashKey, "hud.staff_unlocked");
  ASSERT_TRUE(WalkTile(*r, DirLeft));
  EXPECT_FALSE(r->CheckedIn());
  EXPECT_FALSE(r->StaffUnlocked);
}

TEST(Step, StairsChangeFloorAndPassersByBlock) {
  auto lvl = Parse(simtest::FloorsJSON({{"######", "#SU..#", "######"}, {"######", "#.D.P#", "######"}}));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_EQ(r->Player.Tile, (Point{2, 1, 1}));
  EXPECT_EQ(r->FloorChanges, 1);
  EXPECT_TRUE(r->Fog.Seen(Point{3, 1, 1}));

  NPC npc;
  npc.Mover.Tile = npc.Mover.Target = Point{4, 1, 1};
  npc.Mover.Target = Point{3, 1, 1};  // walking into the tile next to the leader
  r->NPCs = {npc};
  r->Time = 12.5;
  EXPECT_FALSE(r->CanEnter(Point{3, 1, 1}));
  EXPECT_EQ(r->BumpedAt, 12.5);
  EXPECT_TRUE(r->PathCanEnter(Point{3, 1, 1}));  // routes ignore people
  r->NPCs[0].Done = true;
  EXPECT_TRUE(r->CanEnter(Point{3, 1, 1}));
}

// A leader faster than a tile per tick still climbs stairs it walks onto
// and still cannot slip out through a one-way gate.
TEST(Step, FastLeaderTakesStairsAndStopsAtOneWayGates) {
  auto stairs = Parse(
      simtest::FloorsJSON({{"########", "#S.U...#", "########"}, {"########", "#..D..P#", "########"}}));
  ASSERT_TRUE(stairs);
  RunOptions o;
  o.Speed = 20;
  auto r = NewRun(*stairs, o);
  Hold(*r, DirRight, 0.25);
  EXPECT_EQ(r->Player.Tile.Z, 1);
  EXPECT_EQ(r->FloorChanges, 1);

  auto gate = Parse(LevelJSON({"########", "#S.G..P#", "########"}, R"("oneWayGates":true)"));
  ASSERT_TRUE(gate);
  auto g = NewRun(*gate, o);
  Hold(*g, DirRight, 0.2);
  EXPECT_GE(g->Player.Tile.X, 4);
  EXPECT_TRUE(g->CheckedIn());
  EXPECT_EQ(g->GatePasses, 1);
  Hold(*g, DirLeft, 1);
  EXPECT_EQ(g->Player.Tile, (Point{3, 1, 0}));
  EXPECT_GT(g->NoExitAt, 0);
  EXPECT_TRUE(g->CheckedIn());
}

TEST(Step, ToiletWaitServesWhoeverNeedsIt) {
  auto lvl = Parse(LevelJSON({"######", "#SW.P#", "######"}, R"("party":3)"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  ASSERT_TRUE(WalkTile(*r, DirRight));
  Press(*r);
  EXPECT_FALSE(r->Facility.Active);  // nobody needs it yet
  r->Party.Members[1].Meters.Toilet = 40;
  r->Party.Members[2].Meters.Toilet = 45;
  Press(*r);
  ASSERT_TRUE(r->Facility.Active);
  EXPECT_EQ(r->Facility.Total, 6);
  EXPECT_EQ(r->Facility.Count, 2);
  Hold(*r, DirNone, 5.9);
  EXPECT_TRUE(r->Facility.Active);
  EXPECT_EQ(r->Served, 0);
  Hold(*r, DirNone, 0.15);
  EXPECT_FALSE(r->Facility.Active);
  EXPECT_EQ(r->Served, 2);
  EXPECT_GT(r->Party.Members[1].Meters.Toilet, 99.9);  // refilled, then a few ticks of drain
  EXPECT_GT(r->Party.Members[2].Meters.Toilet, 99.9);
}

TEST(Step, ActionWhileWalkingDoesNothing) {
  auto lvl = Parse(LevelJSON({"######", "#ST.P#", "######"}));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  ASSERT_TRUE(WalkTile(*r, DirRight));
  r->Step(kTick, DirRight, true);  // the walk starts before the key is read
  EXPECT_TRUE(r->Player.Moving());
  EXPECT_FALSE(r->MiniOpen());
  ASSERT_TRUE(WalkTile(*r, DirRight));  // finishes the step begun
  ASSERT_TRUE(WalkTile(*r, DirLeft));
  EXPECT_EQ(r->Player.Tile.X, 2);
  Press(*r);
  ASSERT_TRUE(r->MiniOpen());
  EXPECT_EQ(r->MiniKind(), MiniTopUp);
  EXPECT_EQ(RunPeer::miniCount(*r), 1);
  // With a minigame open, Step does nothing at all.
  const double t = r->Time;
  r->Step(kTick, DirRight, true);
  EXPECT_EQ(r->Time, t);
}

class Reading : public ::testing::Test {
 protected:
  void SetUp() override {
    dict = simtest::FixtureDictionary();
    ASSERT_TRUE(dict);
    lvl = Parse(LevelJSON({"#######", "#Si..P#", "#######"},
                          R"("signs":[{"x":2,"y":1,"z":0,"text":{"ja":"出口出口改札","en":"Exit"}}])"));
    ASSERT_TRUE(lvl);
  }
  std::unique_ptr<sim::Run> run(double focus) {
    RunOptions o;
    o.Dict = dict.get();
    o.Know = &know;
    o.Extra = {1, 1, focus, 1, 1};
    return NewRun(*lvl, o);
  }
  std::unique_ptr<lang::Dictionary> dict;
  std::unique_ptr<level::Level> lvl;
  lang::Knowledge know;
};

TEST_F(Reading, OncePerVisitAndOnceForARepeatedWord) {
  auto r = run(100);  // 0.35 × 100: every draw makes progress
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_EQ(r->Visits[(Point{2, 1, 0})], 1);
  EXPECT_EQ(know.ProgressOf("出口"), 1);  // seen twice in the text, drawn once
  EXPECT_EQ(know.ProgressOf("改札"), 1);
  EXPECT_EQ(r->Progressed, (std::vector<std::string>{"出口 1/3", "改札 1/3"}));
  EXPECT_EQ(r->ProgressedAt, r->Time);
  Hold(*r, DirNone, 1);  // standing on: no second reading
  EXPECT_EQ(r->Visits[(Point{2, 1, 0})], 1);
  EXPECT_EQ(know.ProgressOf("出口"), 1);

  for (int visit = 2; visit <= 3; visit++) {
    ASSERT_TRUE(WalkTile(*r, DirRight));
    ASSERT_TRUE(WalkTile(*r, DirLeft));
    EXPECT_EQ(r->Visits[(Point{2, 1, 0})], visit);
  }
  EXPECT_TRUE(know.Knows("出口"));
  EXPECT_TRUE(know.Knows("改札"));
  EXPECT_EQ(r->Learned, "改札");
  EXPECT_EQ(r->Progressed, (std::vector<std::string>{"出口 2/3", "改札 2/3"}));  // kept from the last lines
  // Every reading counts for the word export, once per word and visit.
  EXPECT_EQ(know.Met["出口"].Reads, 3);
  ASSERT_TRUE(WalkTile(*r, DirLeft));  // off and on again: a fourth reading, of known words
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_EQ(know.Met["出口"].Reads, 4);
  EXPECT_EQ(know.Met["改札"].Level, lvl->ID);
}

TEST_F(Reading, NoLuckNoProgress) {
  auto r = run(1e-9);
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_EQ(r->Visits[(Point{2, 1, 0})], 1);
  EXPECT_EQ(know.ProgressOf("出口"), 0);
  EXPECT_EQ(know.Met["出口"].Reads, 1);  // read, whatever the roll said
  EXPECT_TRUE(r->Progressed.empty());
  EXPECT_EQ(r->ProgressedAt, -1);
}

TEST_F(Reading, AskingForHelpTranslatesAndTeachesOneWord) {
  auto r = run(1e-9);
  EXPECT_FALSE(r->AskHelp());  // no sign under the leader
  ASSERT_TRUE(WalkTile(*r, DirRight));
  ASSERT_NE(r->SignHere(), nullptr);
  ASSERT_TRUE(r->AskHelp());
  EXPECT_FALSE(r->AskHelp());  // already asking
  EXPECT_DOUBLE_EQ(r->Help.Total, 6 / 1e-9);

  auto r2 = run(2);
  ASSERT_TRUE(WalkTile(*r2, DirRight));
  ASSERT_TRUE(r2->AskHelp());
  EXPECT_DOUBLE_EQ(r2->Help.Total, 3);
  Hold(*r2, DirNone, 3.05);
  EXPECT_TRUE(r2->SignRevealed((Point{2, 1, 0})));
  EXPECT_EQ(know.Helps, 1);
  EXPECT_TRUE(know.Knows("出口"));
  EXPECT_FALSE(know.Knows("改札"));
  EXPECT_EQ(r2->Learned, "出口");
  EXPECT_FALSE(r2->AskHelp());  // revealed already
  EXPECT_FALSE(r2->Help.Active);
}

TEST(AskHelp, FasterWithMoreKnownWords) {
  auto lvl = Parse(
      LevelJSON({"#######", "#Si..P#", "#######"}, R"("signs":[{"x":2,"y":1,"z":0,"text":{"ja":"出口"}}])"));
  ASSERT_TRUE(lvl);
  struct Case {
    int words;
    double seconds;
  };
  for (Case c : {Case{3, 6}, Case{4, 5.2}, Case{11, 4.4}, Case{20, 2}, Case{40, 2}}) {
    lang::Knowledge know;
    for (int i = 0; i < c.words; i++) know.Learn(core::Sprintf("w%d", i));
    RunOptions o;
    o.Know = &know;
    auto r = NewRun(*lvl, o);
    ASSERT_TRUE(WalkTile(*r, DirRight));
    ASSERT_TRUE(r->AskHelp());
    EXPECT_NEAR(r->Help.Total, c.seconds, 1e-9) << c.words;
  }
}

}  // namespace
}  // namespace ekiroam::sim
