/*
 * Drives StepMini, which advances a run while a minigame is open, and checks what the run does
 * with each game's result. A test places a prepared game into the run with open, often one input
 * away from its end, then steps it and reads the run, party and wallet. Boarding is a chain: the
 * car pick leads to a push or straight to the ride, and the ride ends in a win, a loss or the next
 * leg. PendingTrain carries the train through that chain and is cleared when it ends. Time, meters
 * and battery keep running throughout.
 */
#include <gtest/gtest.h>

#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "run_peer.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using level::Point;
using minigame::Input;
using simtest::kTick;
using simtest::LevelJSON;
using simtest::MakeWallet;
using simtest::Parse;

const std::vector<std::string> kPlatform = {
    "#######",
    "#S...P#",
    "#######",
};

// Keeps the level and wallet together with the run that uses them. The run is declared last, so it
// is destroyed first.
struct Fixture {
  std::unique_ptr<level::Level> lvl;
  Wallet wallet = MakeWallet(1000, 3000);
  std::unique_ptr<Run> run;
};

// Builds a run on the small platform with 1000 on the card and 3000 in cash. The wallet in the
// options is always replaced by the fixture's own. If the level doesn't parse, run stays null,
// which is why tests assert it before use.
Fixture make(const std::string& extra = "", RunOptions o = {}) {
  Fixture f;
  f.lvl = Parse(LevelJSON(kPlatform, extra));
  if (!f.lvl) return f;
  o.Wallet = &f.wallet;
  f.run = NewRun(*f.lvl, o);
  return f;
}

// Puts the game straight into the run's variant, skipping the walk to a machine or train, and
// checks that the run reports the matching kind. The returned reference is valid only until the
// variant gets another value.
template <class G>
G& open(Run& r, G game, MiniKind kind) {
  G& ref = r.Mini.emplace<G>(std::move(game));
  EXPECT_EQ(r.MiniKind(), kind);
  return ref;
}

// A ride of three stops, a to c, with the destination b.
minigame::Ride ride(int blocked = 0) {
  minigame::Ride g;
  g.Stops = {"a", "b", "c"};
  // An index into Stops. Tests with a wrong train set it to -1, since such a train has no stop to
  // get off at.
  g.Dest = 1;
  g.StopSec = g.Timer = 2.5;
  g.WantsOut = {false, false, false};
  g.Blocked = blocked;
  return g;
}

const Input confirm{.Confirm = true};

// Without a game StepMini doesn't even advance the clock. After the run has ended it also leaves
// the open game in place instead of closing it.
TEST(StepMini, NothingWithoutAGameOrAfterTheEnd) {
  Fixture f = make();
  ASSERT_TRUE(f.run);
  f.run->StepMini(kTick, {});
  EXPECT_EQ(f.run->Time, 0);
  open(*f.run, ride(), MiniRide);
  f.run->Outcome = OutcomeLost;
  f.run->StepMini(kTick, confirm);
  EXPECT_EQ(f.run->Time, 0);
  EXPECT_TRUE(f.run->MiniOpen());
}

TEST(StepMini, ClockBatteryPartyAndCrowdGoOnWhileTheLeaderStands) {
  Fixture f = make(R"("crowd":2)");
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  f.wallet.Phone = true;
  f.wallet.Battery = 100;
  // Just low enough that the drain within one second raises the urge, which writes the single log
  // line expected below.
  r.Party.Members[0].Meters.Toilet = 24.9;
  open(r, ride(), MiniRide);
  // An empty crowd would have the same state before and after, so the later comparison needs at
  // least one NPC.
  ASSERT_FALSE(r.NPCs.empty());
  // Flattens position, progress and pause into one list, so that a change in any of them counts as
  // the crowd moving on.
  auto crowdState = [&r] {
    std::vector<double> s;
    for (const auto& n : r.NPCs)
      s.insert(s.end(), {double(n.Mover.Tile.X), double(n.Mover.Tile.Y), n.Mover.Progress, n.Pause});
    return s;
  };
  auto crowdBefore = crowdState();
  Point at = r.Player.Tile;
  // Sixty ticks make one second, well short of the ride's 2.5 seconds per stop, so the ride is
  // still open at the end. In that second the battery loses 1/9 and food 1/6.
  for (int t = 0; t < 60; t++) r.StepMini(kTick, {});
  EXPECT_NEAR(r.Time, 1, 1e-9);
  EXPECT_NEAR(f.wallet.Battery, 100 - 1.0 / 9, 1e-9);
  EXPECT_EQ(r.Party.Members[0].Urge, UrgeToilet);
  EXPECT_EQ(r.Party.Log.size(), 1u);
  EXPECT_EQ(r.Notice, "");  // lines logged during a minigame do not become the notice
  EXPECT_NEAR(r.Party.Members[0].Meters.Food, 100 - 1.0 / 6, 1e-9);
  EXPECT_EQ(r.Player.Tile, at);
  EXPECT_NE(crowdState(), crowdBefore);
  EXPECT_EQ(r.MiniKind(), MiniRide);

  RunOptions o;
  o.InfiniteBattery = true;
  Fixture g = make("", o);
  g.wallet.Phone = true;
  g.wallet.Battery = 100;
  open(*g.run, ride(), MiniRide);
  g.run->StepMini(1, {});
  EXPECT_EQ(g.wallet.Battery, 100);
}

TEST(StepMini, RunningOutOfTimeDropsTheGame) {
  Fixture f = make(R"("timeLimitSec":1)");
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  r.PendingTrain = &f.lvl->Trains[0];
  open(r, ride(), MiniRide);
  // Half a tick before the limit, so a single step lands half a tick beyond it and ends the run.
  r.Time = 1 - kTick / 2;
  r.StepMini(kTick, {});
  EXPECT_EQ(r.Outcome, OutcomeLost);
  EXPECT_EQ(r.LostReason, "result.lost_time_up");
  EXPECT_FALSE(r.MiniOpen());
  EXPECT_EQ(r.MiniKind(), MiniNone);
  EXPECT_EQ(r.PendingTrain, nullptr);
}

// A top-up one moment from completion: with the fill at 0.999, one tick of holding finishes it.
// Member 0 stands for the wallet's own card, higher numbers for the cards of other party members.
minigame::TopUp filling(int amount, int member) {
  minigame::TopUp g;
  g.Stage = minigame::TopUpInsert;
  g.Amounts = {amount};
  g.Amount = amount;
  g.Member = member;
  g.Fill = 0.999;
  return g;
}

// Cash goes down and the card goes up by the same amount: 3000 - 2000 = 1000 in cash, 1000 + 2000
// = 3000 on the card. Spent stays at 70, because moving money is not spending and must not lower
// the money score.
TEST(StepMini, ATopUpMovesCashOntoTheChosenCard) {
  Fixture f = make(R"("party":3,"individualCards":true)");
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  f.wallet.Spent = 70;
  open(r, filling(2000, 0), MiniTopUp);
  r.StepMini(kTick, Input{.Hold = true});
  EXPECT_FALSE(r.MiniOpen());
  EXPECT_EQ(r.MiniKind(), MiniNone);
  EXPECT_EQ(f.wallet.Card, 3000);
  EXPECT_EQ(f.wallet.Cash, 1000);
  EXPECT_EQ(f.wallet.Spent, 70);
  EXPECT_EQ(r.TopUps, 1);

  open(r, filling(1000, 2), MiniTopUp);
  r.StepMini(kTick, Input{.Hold = true});
  EXPECT_EQ(r.Party.Members[2].Card, 1500);
  EXPECT_EQ(f.wallet.Card, 3000);
  EXPECT_EQ(f.wallet.Cash, 0);
  EXPECT_EQ(r.TopUps, 2);

  // Cancelled, or more than the cash left: nothing happens.
  f.wallet.Cash = 500;
  // The game itself fills up, but the run finds only 500 in cash and refuses the transfer, so
  // TopUps doesn't count it either.
  open(r, filling(1000, 0), MiniTopUp);
  r.StepMini(kTick, Input{.Hold = true});
  open(r, filling(500, 0), MiniTopUp);
  r.StepMini(kTick, Input{.Cancel = true});
  EXPECT_EQ(f.wallet.Cash, 500);
  EXPECT_EQ(f.wallet.Card, 3000);
  EXPECT_EQ(r.TopUps, 2);
  EXPECT_FALSE(r.MiniOpen());
}

TEST(StepMini, APaymentChoicePaysFromThatSource) {
  struct Case {
    int option;  // index into payOptions: cash, the leader's card, Anna, Ville
    int cash, card, anna, ville;
  } cases[] = {
      {0, 3000 - 300, 1000, 500, 500},
      {1, 3000, 1000 - 300, 500, 500},
      {3, 3000, 1000, 500, 500 - 300},
  };
  for (const auto& c : cases) {
    Fixture f = make(R"("party":3,"individualCards":true)");
    ASSERT_TRUE(f.run);
    sim::Run& r = *f.run;
    r.Party.Members[0].Urge = UrgeHungry;
    // This member has a low meter but no urge set, and is still served along with the hungry
    // leader. That makes two served for one payment of 300.
    r.Party.Members[1].Meters.Drink = 10;
    RunPeer::buyAtKiosk(r);
    ASSERT_EQ(r.MiniKind(), MiniPayer);
    auto* payer = std::get_if<minigame::Payer>(&r.Mini);
    ASSERT_NE(payer, nullptr);
    // Picks the source directly by its index instead of moving the cursor with input. The other
    // three balances have to stay untouched.
    payer->Cursor = c.option;
    r.StepMini(kTick, confirm);
    EXPECT_FALSE(r.MiniOpen());
    EXPECT_EQ(f.wallet.Cash, c.cash) << c.option;
    EXPECT_EQ(f.wallet.Card, c.card) << c.option;
    EXPECT_EQ(r.Party.Members[1].Card, c.anna) << c.option;
    EXPECT_EQ(r.Party.Members[2].Card, c.ville) << c.option;
    EXPECT_EQ(f.wallet.Spent, 300);
    EXPECT_EQ(r.Served, 2);
    EXPECT_EQ(r.Party.Members[0].Urge, UrgeNone);
  }
}

// Backing out before a car is chosen is not a missed train, so neither the counter nor CarChosen
// changes.
TEST(StepMini, LeavingTheCarPickDropsTheTrainWithoutPenalty) {
  Fixture f = make();
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  r.PendingTrain = &f.lvl->Trains[0];
  open(r, minigame::NewCarPick(rng::FromInt(1), 3, 0, 0), MiniCarPick);
  r.StepMini(kTick, Input{.Cancel = true});
  EXPECT_EQ(r.PendingTrain, nullptr);
  EXPECT_EQ(r.MiniKind(), MiniNone);
  EXPECT_EQ(r.MissedTrains, 0);
  EXPECT_FALSE(r.CarChosen.has_value());
}

TEST(StepMini, AnEmptyCarLeadsStraightToTheRideAndEarlyPressesAreCounted) {
  Fixture f = make();
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  r.PendingTrain = &f.lvl->Trains[0];
  minigame::CarPick pick;
  // The single car has crowd 0, so confirming skips the push and opens the ride at once.
  pick.Cars = {{.Index = 1, .Crowd = 0, .WomenOnly = false}};
  pick.Early = 2;
  open(r, pick, MiniCarPick);
  r.StepMini(kTick, confirm);
  EXPECT_EQ(r.MiniKind(), MiniRide);
  ASSERT_NE(std::get_if<minigame::Ride>(&r.Mini), nullptr);
  EXPECT_EQ(r.CarChosen, pick.Cars[0]);
  EXPECT_EQ(r.EarlyBoard, 2);
  EXPECT_EQ(r.FlashKey, "hud.early_board");
  // The train must stay pending, because the ride needs it later to decide how the journey ends.
  EXPECT_EQ(r.PendingTrain, &f.lvl->Trains[0]);
}

TEST(StepMini, APushIntoAFullCarStartsTheRideOrMissesTheTrain) {
  Fixture f = make();
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  r.PendingTrain = &f.lvl->Trains[0];
  minigame::Crowd push;
  // The zone covers the full range, so the press succeeds wherever the marker stands.
  push.ZoneLo = 0;
  push.ZoneHi = 1;
  open(r, push, MiniCrowd);
  r.StepMini(kTick, confirm);
  EXPECT_EQ(r.MiniKind(), MiniRide);

  r.Mini = std::monostate{};
  push.ZoneLo = push.ZoneHi = 2;  // out of reach
  // With two tries the first miss leaves the game open; the second closes it, counts a missed
  // train and drops the pending one.
  push.MaxTries = 2;
  open(r, push, MiniCrowd);
  r.StepMini(kTick, confirm);
  EXPECT_EQ(r.MiniKind(), MiniCrowd);
  r.StepMini(kTick, confirm);
  EXPECT_EQ(r.MiniKind(), MiniNone);
  EXPECT_EQ(r.MissedTrains, 1);
  EXPECT_EQ(r.PendingTrain, nullptr);
  EXPECT_EQ(r.FlashKey, "hud.missed_train");
}

// On the correct train the reason depends on the exit: staying aboard past b is a missed stop,
// getting off at c a wrong stop. On a wrong train the verdict decides and the exit doesn't matter.
// No service and unjudged share the general wrong-train reason.
TEST(StepMini, ARideThatMissesTheDestinationLosesByTheTrainsVerdict) {
  struct Case {
    bool correct;
    nav::Verdict verdict;
    int getOffAt;  // -1: never
    const char* reason;
  } cases[] = {
      {true, nav::VerdictDirect, -1, "result.lost_missed_stop"},
      {true, nav::VerdictDirect, 2, "result.lost_wrong_stop"},
      {false, nav::VerdictWrongDirection, 1, "result.lost_wrong_direction"},
      {false, nav::VerdictTooFar, -1, "result.lost_too_far"},
      {false, nav::VerdictNoService, 0, "result.lost_wrong_train"},
      {false, nav::VerdictUnjudged, 0, "result.lost_wrong_train"},
  };
  for (const auto& c : cases) {
    Fixture f = make();
    ASSERT_TRUE(f.run);
    sim::Run& r = *f.run;
    // Changing the train after the run was built works because PendingTrain points at this same
    // object, whose fields are read when the ride ends.
    f.lvl->Trains[0].Correct = c.correct;
    f.lvl->Trains[0].Verdict = c.verdict;
    r.PendingTrain = &f.lvl->Trains[0];
    minigame::Ride g = ride(3);
    if (!c.correct) g.Dest = -1;
    open(r, g, MiniRide);
    // Three stops of 2.5 seconds take about 450 ticks, so 1000 is ample and still ends the loop if
    // the ride never does.
    for (int t = 0; t < 1000 && r.Outcome == OutcomePlaying; t++) {
      // Looked up again on each pass, since a step can close the ride and leave the variant
      // without one.
      auto* cur = std::get_if<minigame::Ride>(&r.Mini);
      r.StepMini(kTick, Input{.Confirm = cur != nullptr && cur->Index == c.getOffAt});
    }
    EXPECT_EQ(r.Outcome, OutcomeLost) << c.reason;
    EXPECT_EQ(r.LostReason, c.reason);
    EXPECT_EQ(r.Boarded, &f.lvl->Trains[0]);
    EXPECT_EQ(r.Rides.size(), 1u);
    // Blocked exits are counted by the ride and carried over to the run when it ends, even on a
    // loss.
    EXPECT_EQ(r.Blocked, 3);
    EXPECT_EQ(r.PendingTrain, nullptr);
  }
}

TEST(StepMini, GettingOffAtTheDestinationWinsTheLastLeg) {
  Fixture f = make(R"("parSec":60)");
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  r.PendingTrain = &f.lvl->Trains[0];
  r.CarChosen = minigame::Car{.Index = 2, .Crowd = 0, .WomenOnly = false};
  minigame::Ride g = ride(1);
  // Starts the ride at the destination, so one confirm gets off at the right stop. With no further
  // leg in the chain this wins, and one tick is far below par, hence three stars.
  g.Index = 1;
  open(r, g, MiniRide);
  r.StepMini(kTick, confirm);
  EXPECT_EQ(r.Outcome, OutcomeWon);
  EXPECT_EQ(r.Boarded, &f.lvl->Trains[0]);
  EXPECT_EQ(r.Rides, std::vector<const level::Train*>{&f.lvl->Trains[0]});
  EXPECT_EQ(r.Blocked, 1);
  EXPECT_EQ(RunPeer::calmCars(r), 1);
  EXPECT_EQ(r.Stars, 3);
  EXPECT_FALSE(r.MiniOpen());
}

// Getting off with a level left in the chain keeps the run playing and moves it there. The leader
// stands on the new start at column 2, row 1, and the crowd is that of the new level. The car just
// used is still counted, here as a packed one.
TEST(StepMini, GettingOffWithALegLeftChangesLeg) {
  auto next = Parse(LevelJSON({"######", "#.S.P#", "######"}, R"("crowd":1)"));
  ASSERT_TRUE(next);
  RunOptions o;
  o.Chain = {next.get()};
  Fixture f = make("", o);
  ASSERT_TRUE(f.run);
  sim::Run& r = *f.run;
  r.PendingTrain = &f.lvl->Trains[0];
  r.CarChosen = minigame::Car{.Index = 1, .Crowd = 2, .WomenOnly = false};
  minigame::Ride g = ride();
  g.Index = 1;
  open(r, g, MiniRide);
  r.StepMini(kTick, confirm);
  EXPECT_EQ(r.Outcome, OutcomePlaying);
  EXPECT_EQ(r.LegIndex, 1);
  EXPECT_EQ(r.Level, next.get());
  EXPECT_EQ(r.Player.Tile, (Point{2, 1, 0}));
  EXPECT_EQ(r.Rides, std::vector<const level::Train*>{&f.lvl->Trains[0]});
  EXPECT_TRUE(RunPeer::crowdedRide(r));
  EXPECT_EQ(RunPeer::calmCars(r), 0);
  EXPECT_FALSE(r.MiniOpen());
  EXPECT_EQ(r.MiniKind(), MiniNone);
  EXPECT_EQ(r.FlashKey, "hud.transfer_done");
  EXPECT_EQ(r.NPCs.size(), 2u);
}

minigame::Ticket chosenTicket(int fare, std::vector<int> unhappy = {}) {
  minigame::Ticket g;
  g.Options = {{"東京", fare}};
  // The game gets plenty of cash of its own, so a purchase that fails does so in the run's check
  // against the real wallet.
  g.Cash = 100000;
  // Seats: everyone already seated but the last member, whose wish fails.
  if (!unhappy.empty()) {
    g.Members = {"Du", "Anna", "Ville"};
    // A first value of -1 marks the member who has no seat yet; Current points at that member and
    // Seat at the place the next confirm will take.
    g.Assigned = {{0, 0}, {0, 1}, {-1, 0}};
    g.Current = 2;
    g.Seat = {2, 2};
    for (int m : unhappy) g.Prefs.push_back({.Member = m, .Kind = minigame::PrefWindow, .With = 0});
  }
  return g;
}

// With individual cards a ticket is bought per member: 3 × 300 = 900 leaves 100 of 1000.
// TicketFare keeps the price of one ticket, not the sum.
TEST(StepMini, ABoughtTicketCoversThePartyWithIndividualCards) {
  auto lvl = Parse(LevelJSON({"#######", "#ST..P#", "#######"},
                             R"("party":3,"individualCards":true,"ticketRequired":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(0, 1000);
  RunOptions o;
  o.Wallet = &w;
  auto r = NewRun(*lvl, o);
  open(*r, chosenTicket(300), MiniTicket);
  r->StepMini(kTick, confirm);
  EXPECT_EQ(w.Cash, 100);
  EXPECT_EQ(w.Spent, 900);
  EXPECT_EQ(w.Ticket, "東京");
  EXPECT_EQ(w.TicketFare, 300);
  EXPECT_EQ(w.TicketCount, 3);
  EXPECT_EQ(r->Grumpy, 0);

  // Not enough cash for three: no ticket, nothing spent.
  w = MakeWallet(0, 800);
  open(*r, chosenTicket(300), MiniTicket);
  r->StepMini(kTick, confirm);
  EXPECT_EQ(w.Cash, 800);
  EXPECT_EQ(w.Ticket, "");
  EXPECT_EQ(w.TicketCount, 0);
}

TEST(StepMini, UnhappySeatsCostFoodAndMakeTheMembersGrumpy) {
  auto lvl = Parse(LevelJSON({"#######", "#ST..P#", "#######"},
                             R"("party":3,"ticketRequired":true,"seatSelection":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(0, 1000);
  RunOptions o;
  o.Wallet = &w;
  auto r = NewRun(*lvl, o);
  r->Party.Members[1].Meters.Food = 70;
  r->Party.Members[2].Meters.Food = 10;
  open(*r, chosenTicket(200, {1, 2}), MiniTicket);
  r->StepMini(kTick, Input{.Confirm = true});  // destination
  r->StepMini(kTick, Input{.Confirm = true});  // the last seat
  EXPECT_EQ(r->MiniKind(), MiniNone);
  // Without individual cards one ticket covers the party of three, so only 200 is paid.
  EXPECT_EQ(w.TicketCount, 1);
  EXPECT_EQ(w.Cash, 800);
  EXPECT_EQ(r->Grumpy, 2);
  // An unhappy member loses 25 food: 70 becomes 45, and 10 stops at 0. The tolerance allows for
  // the normal drain during the two steps, about 0.006 in total.
  EXPECT_NEAR(r->Party.Members[1].Meters.Food, 45, 0.01);
  EXPECT_EQ(r->Party.Members[2].Meters.Food, 0);
  EXPECT_EQ(r->FlashKey, "hud.grumpy");

  // Cancelling the machine changes nothing.
  Wallet before = w;
  open(*r, chosenTicket(200), MiniTicket);
  r->StepMini(kTick, Input{.Cancel = true});
  EXPECT_EQ(w, before);
  EXPECT_EQ(r->Grumpy, 2);
}

}  // namespace
}  // namespace ekiroam::sim
