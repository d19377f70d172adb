#include <gtest/gtest.h>

#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "run_peer.hpp"
#include "sim/run.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using level::Point;
using simtest::LevelJSON;
using simtest::Parse;

std::shared_ptr<const nav::Network> fixtureNetwork() {
  auto n = nav::LoadFile(testutil::Fixture("sim/network.json"));
  if (!n) {
    ADD_FAILURE() << n.error().Message();
    return nullptr;
  }
  return *n;
}

// A networked level at station a ("東京") with one train per given
// (platform, line, terminus); the destination's name comes from the network.
std::unique_ptr<level::Level> networked(const std::string& to, const std::string& toJa,
                                        const std::string& trains,
                                        const std::string& extra = R"("rideStops":3)") {
  auto lvl = Parse(LevelJSON(
      {"#######", "#S.P.Q#", "#######"},
      core::Sprintf(R"("station":"a","to":%q,"destination":{"ja":%q},%s)", to, toJa, extra), trains));
  if (!lvl) return nullptr;
  auto net = fixtureNetwork();
  if (!net) return nullptr;
  auto st = lvl->Annotate(net);
  if (!st) {
    ADD_FAILURE() << st.error().Message();
    return nullptr;
  }
  return lvl;
}

const char* kLoopToD = R"({"platform":"P","line":{"ja":"山手線"},"lineId":"loop","terminus":"d"})";
const char* kKeiyoToZ = R"({"platform":"Q","line":{"ja":"京葉線"},"lineId":"keiyo","terminus":"z"})";

TEST(Platforms, PhaseVisibilityAndTheTrainUnderTheLeader) {
  auto lvl =
      Parse(LevelJSON({"######", "#SP.q#", "######"}, "",
                      R"([{"platform":"P","correct":true,"schedule":{"intervalSec":30,"dwellSec":10}}])"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  EXPECT_FALSE(r->PlatformHere().has_value());  // not on a platform
  r->Player.Tile = r->Player.Target = Point{2, 1, 0};
  r->Time = 2;
  auto [ph, prog] = r->PlatformPhase('P');
  EXPECT_EQ(ph, level::PhaseDwelling);
  EXPECT_NEAR(prog, 0.5 / 5.5, 1e-12);
  EXPECT_TRUE(r->TrainVisible('P'));
  auto here = r->PlatformHere();
  ASSERT_TRUE(here.has_value());
  EXPECT_EQ(here->Train, &lvl->Trains[0]);
  EXPECT_TRUE(here->Boardable);
  EXPECT_DOUBLE_EQ(here->Seconds, 8);
  r->Time = 20;
  EXPECT_FALSE(r->TrainVisible('P'));
  EXPECT_FALSE(r->PlatformHere()->Boardable);
  EXPECT_DOUBLE_EQ(r->PlatformHere()->Seconds, 10);
  // A letter without a train.
  EXPECT_EQ(r->PlatformPhase('q'), (std::pair<level::Phase, double>{level::PhaseAway, 0}));
  EXPECT_FALSE(r->TrainVisible('q'));
  r->Player.Tile = r->Player.Target = Point{4, 1, 0};
  EXPECT_FALSE(r->PlatformHere().has_value());
  EXPECT_EQ(r->NextTrains(), (std::vector<const level::Train*>{&lvl->Trains[0]}));
}

TEST(Platforms, NearTrackPrefersTheEarlierLetterThenScanOrder) {
  auto lvl = Parse(LevelJSON({"#######", "#q...P#", "#..S..#", "#Q...P#", "#######"}, "",
                             R"([{"platform":"P","correct":true},{"platform":"Q"},{"platform":"q"}])"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  auto near = r->NearTrack(2);  // all four tiles are 2 away
  ASSERT_TRUE(near.Found);
  EXPECT_EQ(near.At, (Point{5, 1, 0}));
  EXPECT_EQ(near.Train, &lvl->Trains[0]);
  EXPECT_EQ(near.Distance, 2);
  EXPECT_EQ(near.Phase, level::PhaseArriving);
  EXPECT_FALSE(r->NearTrack(1).Found);
  EXPECT_EQ(r->NearTrack(1).Train, nullptr);
}

TEST(Boarding, WomenOnlyCarFollowsItsTimeWindow) {
  auto lvl = Parse(LevelJSON({"######", "#SP.Q#", "######"}, "",
                             R"([{"platform":"P","correct":true,"cars":4,"womenOnlyCar":3},
          {"platform":"Q","cars":4,"womenOnlyCar":3,"womenOnlyFrom":60,"womenOnlyTo":120}])"));
  ASSERT_TRUE(lvl);
  struct Case {
    int train;
    double time;
    bool women;
  };
  for (Case c : {Case{0, 0, true}, Case{0, 500, true}, Case{1, 59.9, false}, Case{1, 60, true},
                 Case{1, 119.9, true}, Case{1, 120, false}}) {
    auto r = NewRun(*lvl, {});
    r->Time = c.time;
    RunPeer::tryBoard(*r, lvl->Trains[c.train]);
    ASSERT_EQ(r->MiniKind(), MiniCarPick);
    EXPECT_EQ(r->PendingTrain, &lvl->Trains[c.train]);
    auto* pick = std::get_if<minigame::CarPick>(&r->Mini);
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pick->Cars.size(), 4u);
    EXPECT_EQ(pick->Cars[2].WomenOnly, c.women) << c.train << " at " << c.time;
    EXPECT_DOUBLE_EQ(pick->Alighting, 1.5);
    // A second boarding while the game is open changes nothing.
    RunPeer::tryBoard(*r, lvl->Trains[1 - c.train]);
    EXPECT_EQ(r->PendingTrain, &lvl->Trains[c.train]);
  }
}

// A bus stop: one car to pick, and the board under the leader is read like a sign.
TEST(Boarding, ABusHasOneCarAndItsBoardIsRead) {
  auto dict = simtest::FixtureDictionary();
  ASSERT_TRUE(dict);
  auto lvl = Parse(LevelJSON({"#####", "#SP.#", "#####"}, "",
                             R"([{"platform":"P","correct":true,"vehicle":"bus","track":"3",)"
                             R"("line":{"ja":"山手線"},"destination":{"ja":"東京"}}])"));
  ASSERT_TRUE(lvl);
  lang::Knowledge know;
  RunOptions o;
  o.Dict = dict.get();
  o.Know = &know;
  o.Extra = {1, 1, 100, 1, 1};
  auto r = NewRun(*lvl, o);
  ASSERT_TRUE(simtest::WalkTile(*r, DirRight));
  EXPECT_EQ(r->Visits[(Point{2, 1, 0})], 1);
  EXPECT_EQ(r->Progressed, (std::vector<std::string>{"山手線 1/3", "東京 1/3", "方面 1/3"}));
  while (!(r->PlatformHere() && r->PlatformHere()->Boardable) && r->Time < 40)
    r->Step(simtest::kTick, DirNone, false);
  simtest::Press(*r);
  ASSERT_EQ(r->MiniKind(), MiniCarPick);
  auto* pick = std::get_if<minigame::CarPick>(&r->Mini);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->Cars.size(), 1u);
}

TEST(Boarding, PickedCarLeadsToThePushOrTheRide) {
  auto lvl = Parse(LevelJSON({"######", "#SP.Q#", "######"}, R"("party":3)",
                             R"([{"platform":"P","correct":true},{"platform":"Q","crowded":true}])"));
  ASSERT_TRUE(lvl);
  {
    auto r = NewRun(*lvl, {});
    r->PendingTrain = &lvl->Trains[0];
    RunPeer::carPicked(*r, minigame::Car{3, 0, true}, 2);
    EXPECT_EQ(r->EarlyBoard, 2);
    EXPECT_TRUE(r->WomenOnlyViolation);  // Ville rides along
    EXPECT_EQ(r->FlashKey, "hud.women_only");
    EXPECT_EQ(r->MiniKind(), MiniRide);  // still carried
    ASSERT_TRUE(r->CarChosen.has_value());
    EXPECT_EQ(r->CarChosen->Index, 3);
  }
  {
    auto r = NewRun(*lvl, {});
    r->PendingTrain = &lvl->Trains[0];
    RunPeer::carPicked(*r, minigame::Car{1, 1, false}, 3);
    EXPECT_EQ(r->FlashKey, "hud.early_board");
    EXPECT_FALSE(r->WomenOnlyViolation);
    EXPECT_EQ(r->MiniKind(), MiniRide);
  }
  for (auto [train, crowd] : {std::pair{0, 2}, std::pair{1, 0}}) {
    auto r = NewRun(*lvl, {});
    r->PendingTrain = &lvl->Trains[train];
    RunPeer::carPicked(*r, minigame::Car{1, crowd, false}, 0);
    EXPECT_EQ(r->MiniKind(), MiniCrowd) << train;
    auto* push = std::get_if<minigame::Crowd>(&r->Mini);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->MaxTries, 2);
    EXPECT_EQ(r->FlashKey, "");
  }
}

TEST(Boarding, TicketIsCheckedAtBoardingAndSpentWhenTheRideStarts) {
  auto lvl = Parse(LevelJSON({"######", "#STP.#", "######"}, R"("ticketRequired":true)",
                             R"([{"platform":"P","correct":true,"destination":{"ja":"新橋"}}])"));
  ASSERT_TRUE(lvl);
  Wallet w = simtest::MakeWallet(0, 1000);
  w.Ticket = "渋谷";
  w.TicketFare = 200;
  w.TicketCount = 1;
  RunOptions o;
  o.Wallet = &w;
  auto r = NewRun(*lvl, o);
  RunPeer::tryBoard(*r, lvl->Trains[0]);
  EXPECT_EQ(r->FlashKey, "hud.wrong_ticket");
  EXPECT_FALSE(r->MiniOpen());
  EXPECT_EQ(r->PendingTrain, nullptr);

  w.Ticket = "新橋";
  RunPeer::tryBoard(*r, lvl->Trains[0]);
  ASSERT_EQ(r->MiniKind(), MiniCarPick);
  r->Mini = std::monostate{};
  RunPeer::startRide(*r);
  EXPECT_EQ(r->MiniKind(), MiniRide);
  EXPECT_EQ(w.Ticket, "");
  EXPECT_EQ(w.TicketFare, 0);
  EXPECT_EQ(w.TicketCount, 0);
}

// On a networked ticket level a ticket to the destination holds on every
// right train that calls there, whatever its terminus; never on a train that
// does not, nor a ticket to another station.
TEST(Boarding, ATicketToTheDestinationHoldsOnEveryTrainCallingThere) {
  auto lvl = Parse(LevelJSON({"########", "#STP.Q.#", "########"},
                             R"("station":"a","to":"f","destination":{"ja":"品川"},"ticketRequired":true)",
                             std::string("[") + kLoopToD + "," + kKeiyoToZ + "]"));
  ASSERT_TRUE(lvl);
  auto net = fixtureNetwork();
  ASSERT_TRUE(net);
  ASSERT_OK(lvl->Annotate(net));
  const level::Train& loop = lvl->Trains[0];
  const level::Train& keiyo = lvl->Trains[1];
  ASSERT_EQ(loop.Verdict, nav::VerdictDirect);
  ASSERT_NE(keiyo.Verdict, nav::VerdictDirect);
  struct Case {
    const char* ticket;
    const level::Train* train;
    bool boards;
  } cases[] = {{"品川", &loop, true}, {"品川", &keiyo, false}, {"新橋", &loop, false}, {"", &loop, false}};
  for (const auto& c : cases) {
    Wallet w = simtest::MakeWallet(0, 1000);
    w.Ticket = c.ticket;
    w.TicketCount = 1;
    RunOptions o;
    o.Wallet = &w;
    auto r = NewRun(*lvl, o);
    RunPeer::tryBoard(*r, *c.train);
    EXPECT_EQ(r->MiniKind() == MiniCarPick, c.boards) << c.ticket << " " << c.train->LineID;
    EXPECT_EQ(r->FlashKey == "hud.wrong_ticket", !c.boards) << c.ticket << " " << c.train->LineID;
  }
}

// Up to difficulty 3 each stop shows for three seconds even in a full car;
// above it the crowd shortens the stops as before.
TEST(Boarding, EasyLevelsShowEachStopForThreeSeconds) {
  struct Case {
    int difficulty, crowd;
    double want;
  };
  const Case cases[] = {{1, 0, 3}, {3, 2, 3}, {4, 0, 2.5}, {4, 2, 1.5}};
  for (const Case& c : cases) {
    auto lvl =
        Parse(LevelJSON({"######", "#S.P.#", "######"}, core::Sprintf(R"("difficulty":%d)", c.difficulty),
                        R"([{"platform":"P","correct":true,"destination":{"ja":"新橋"}}])"));
    ASSERT_TRUE(lvl);
    auto r = NewRun(*lvl, {});
    r->PendingTrain = &lvl->Trains[0];
    minigame::Car car;
    car.Crowd = c.crowd;
    r->CarChosen = car;
    RunPeer::startRide(*r);
    auto* ride = std::get_if<minigame::Ride>(&r->Mini);
    ASSERT_NE(ride, nullptr);
    EXPECT_DOUBLE_EQ(ride->StopSec, c.want) << "difficulty " << c.difficulty << ", crowd " << c.crowd;
    EXPECT_DOUBLE_EQ(ride->Timer, c.want);
  }
}

TEST(Boarding, RideStopsAlongTheNetwork) {
  // From 東京 towards 浜松町 on the loop: 有楽町 新橋 浜松町 田町 品川 東京 …
  auto fifth = networked("f", "品川", std::string("[") + kLoopToD + "]");
  ASSERT_TRUE(fifth);
  auto r = NewRun(*fifth, {});
  auto [stops, dest] = RunPeer::networkStops(*r, fifth->Trains[0]);
  EXPECT_EQ(stops, (std::vector<std::string>{"有楽町", "新橋", "浜松町", "田町", "品川", "東京"}));
  EXPECT_EQ(dest, 4);
  r->PendingTrain = &fifth->Trains[0];
  RunPeer::startRide(*r);
  auto* ride = std::get_if<minigame::Ride>(&r->Mini);
  ASSERT_NE(ride, nullptr);
  EXPECT_EQ(ride->Stops, stops);
  EXPECT_EQ(ride->Dest, 4);

  // The loop does not reach 八丁堀: six stops and no destination.
  auto away =
      networked("z", "八丁堀", std::string("[") + kLoopToD + "," + kKeiyoToZ + "]", R"("rideStops":6)");
  ASSERT_TRUE(away);
  auto r2 = NewRun(*away, {});
  auto [stops2, dest2] = RunPeer::networkStops(*r2, away->Trains[0]);
  EXPECT_EQ(stops2.size(), 6u);
  EXPECT_EQ(dest2, -1);
  // The keiyo line ends one stop on: the list is cut there.
  auto [stops3, dest3] = RunPeer::networkStops(*r2, away->Trains[1]);
  EXPECT_EQ(stops3, (std::vector<std::string>{"八丁堀"}));
  EXPECT_EQ(dest3, 0);
}

TEST(Boarding, ASkippingTrainRidesOnlyItsOwnStops) {
  // Round the loop calling at 東京, 新橋, 浜松町 and 田町 only.
  const std::string fast =
      R"({"platform":"P","line":{"ja":"山手線"},"lineId":"loop","terminus":"d","stops":["a","c","d","e"]})";
  auto lvl = networked("e", "田町", "[" + fast + "]");
  ASSERT_TRUE(lvl);
  EXPECT_TRUE(lvl->Trains[0].Correct);
  auto r = NewRun(*lvl, {});
  auto [stops, dest] = RunPeer::networkStops(*r, lvl->Trains[0]);
  EXPECT_EQ(stops, (std::vector<std::string>{"新橋", "浜松町", "田町", "東京"}));
  EXPECT_EQ(dest, 2);

  // The same train is the wrong one for 有楽町, which it passes.
  auto passing = networked("b", "有楽町", "[" + fast + "," + kLoopToD + "]");
  ASSERT_TRUE(passing);
  EXPECT_EQ(passing->Trains[0].Verdict, nav::VerdictPasses);
  EXPECT_FALSE(passing->Trains[0].Correct);
  auto [stops2, dest2] = RunPeer::networkStops(*NewRun(*passing, {}), passing->Trains[0]);
  EXPECT_EQ(dest2, -1);
  EXPECT_EQ(std::find(stops2.begin(), stops2.end(), "有楽町"), stops2.end());
}

// On a level paid by IC card a reserved-seat express turns the party away at
// the door; where the level sells tickets it is a right train.
TEST(Boarding, AReservedSeatExpressNeedsATicketLevel) {
  const std::string nex =
      R"({"platform":"Q","line":{"ja":"成田エクスプレス"},"lineId":"nex","terminus":"f","destination":{"ja":"品川"}})";
  auto ic = networked("f", "品川", std::string("[") + kLoopToD + "," + nex + "]");
  ASSERT_TRUE(ic);
  EXPECT_FALSE(ic->Trains[1].Correct);
  auto r = NewRun(*ic, {});
  RunPeer::tryBoard(*r, ic->Trains[1]);
  EXPECT_EQ(r->FlashKey, "hud.reserved_only");
  EXPECT_FALSE(r->MiniOpen());
  EXPECT_EQ(r->PendingTrain, nullptr);
  RunPeer::tryBoard(*r, ic->Trains[0]);
  EXPECT_EQ(r->MiniKind(), MiniCarPick);

  auto ticket = Parse(LevelJSON({"#######", "#STP.Q#", "#######"},
                                R"("station":"a","to":"f","destination":{"ja":"品川"},"ticketRequired":true)",
                                "[" + nex + "]"));
  ASSERT_TRUE(ticket);
  auto annotated = ticket->Annotate(fixtureNetwork());
  ASSERT_TRUE(annotated.has_value()) << annotated.error().Message();
  EXPECT_TRUE(ticket->Trains[0].Correct);
  Wallet w = simtest::MakeWallet(0, 1000);
  w.Ticket = "品川";
  RunOptions o;
  o.Wallet = &w;
  auto rt = NewRun(*ticket, o);
  RunPeer::tryBoard(*rt, ticket->Trains[0]);
  EXPECT_EQ(rt->MiniKind(), MiniCarPick);
}

TEST(Boarding, ATrainEndingShortOfTheDestinationStopsAtItsTerminus) {
  // 総武線 錦糸町 船橋 千葉 佐倉 (not a loop); the trip goes to 佐倉, the
  // train on P ends at 千葉, the one on Q runs through.
  auto lvl = Parse(LevelJSON({"#######", "#S.P.Q#", "#######"},
                             R"("station":"g","to":"j","destination":{"ja":"佐倉"},"rideStops":3)",
                             R"([{"platform":"P","line":{"ja":"総武線"},"lineId":"sobu","terminus":"i"},
          {"platform":"Q","line":{"ja":"総武線"},"lineId":"sobu","terminus":"j"}])"));
  ASSERT_TRUE(lvl);
  auto net = fixtureNetwork();
  ASSERT_TRUE(net);
  ASSERT_TRUE(lvl->Annotate(net));
  const level::Train& shortTrain = lvl->Trains[0];
  ASSERT_EQ(shortTrain.Verdict, nav::VerdictNoService);
  ASSERT_FALSE(shortTrain.Correct);

  auto r = NewRun(*lvl, {});
  auto [stops, dest] = RunPeer::networkStops(*r, shortTrain);
  EXPECT_EQ(stops, (std::vector<std::string>{"船橋", "千葉"}));
  EXPECT_EQ(dest, -1);
  auto [through, throughDest] = RunPeer::networkStops(*r, lvl->Trains[1]);
  EXPECT_EQ(through, (std::vector<std::string>{"船橋", "千葉", "佐倉"}));
  EXPECT_EQ(throughDest, 2);

  // Riding the short train and getting off wherever 佐倉 shows never wins.
  r->PendingTrain = &shortTrain;
  RunPeer::startRide(*r);
  for (int i = 0; r->MiniOpen() && i < 60 * 60; i++) {
    minigame::Input in;
    if (auto* ride = std::get_if<minigame::Ride>(&r->Mini)) in.Confirm = ride->Current() == "佐倉";
    r->StepMini(simtest::kTick, in);
  }
  EXPECT_EQ(r->Outcome, OutcomeLost);
  EXPECT_EQ(r->LostReason, "result.lost_wrong_train");

  // The through train ends at 佐倉: a party that waits gets off there with
  // everyone else and wins, in the time the ride took.
  auto won = NewRun(*lvl, {});
  won->PendingTrain = &lvl->Trains[1];
  RunPeer::startRide(*won);
  auto* ride = std::get_if<minigame::Ride>(&won->Mini);
  ASSERT_NE(ride, nullptr);
  EXPECT_TRUE(ride->Terminus);
  for (int i = 0; won->MiniOpen() && i < 60 * 60; i++) won->StepMini(simtest::kTick, {});
  EXPECT_EQ(won->Outcome, OutcomeWon);
  EXPECT_NEAR(won->Time, 3 * kFairStopSec, 0.05);  // an easy level: three seconds a stop
}

TEST(Boarding, TerminalLinesShowThreeStationsEachWay) {
  auto lvl = networked("c", "新橋", std::string("[") + kLoopToD + "]");
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, {});
  EXPECT_EQ(r->TerminalLines(), (std::vector<std::string>{
                                    "山手線: 浜松町 田町 品川 ← 東京 → 有楽町 新橋 浜松町",
                                    "京葉線: 新橋 ← 東京 → 八丁堀",
                                    "成田エクスプレス: 千葉 ← 東京 → 品川",
                                }));
  auto plain = Parse(LevelJSON({"#####", "#S.P#", "#####"}));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(NewRun(*plain, {})->TerminalLines().empty());
}

TEST(Machine, StationPoolAndTheTwoMachines) {
  auto dict = simtest::FixtureDictionary();
  ASSERT_TRUE(dict);
  auto lvl = Parse(LevelJSON({"######", "#STP.#", "######"},
                             R"("party":3,"ticketRequired":true,"individualCards":true,"seatSelection":true,)"
                             R"("destination":{"ja":"新橋"})"));
  ASSERT_TRUE(lvl);
  RunOptions o;
  o.Dict = dict.get();
  o.Seed = rng::FromInt(3);
  auto r = NewRun(*lvl, o);
  auto pool = RunPeer::stationPool(*r, "新橋", 4);
  ASSERT_EQ(pool.size(), 4u);
  EXPECT_EQ(RunPeer::stationPool(*r, "新橋", 4), pool);  // a fresh generator of the same label
  for (const auto& name : pool) {
    EXPECT_NE(name, "新橋");
    ASSERT_NE(dict->Lookup(name), nullptr);
    EXPECT_EQ(dict->Lookup(name)->Kind, "station");
  }
  EXPECT_EQ(RunPeer::stationPool(*r, "新橋", 8).size(), 5u);
  EXPECT_EQ(RunPeer::stationPool(*r, "", 8).size(), 6u);

  r->Wallet->Cash = 1000;
  RunPeer::startMachine(*r);
  ASSERT_EQ(r->MiniKind(), MiniTicket);
  auto* t = std::get_if<minigame::Ticket>(&r->Mini);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Cash, 333);  // cash per person
  EXPECT_EQ(t->Members, (std::vector<std::string>{"Du", "Anna", "Ville"}));
  ASSERT_EQ(t->Options.size(), 5u);

  auto ic = Parse(LevelJSON({"######", "#STP.#", "######"}, R"("party":3,"individualCards":true)"));
  ASSERT_TRUE(ic);
  auto r2 = NewRun(*ic, {});
  RunPeer::startMachine(*r2);
  ASSERT_EQ(r2->MiniKind(), MiniTopUp);
  auto* up = std::get_if<minigame::TopUp>(&r2->Mini);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->Members.size(), 3u);
  EXPECT_EQ(up->MaxCash, 5000);
  EXPECT_EQ(RunPeer::miniCount(*r2), 1);
  RunPeer::startMachine(*r2);  // already open
  EXPECT_EQ(RunPeer::miniCount(*r2), 1);
}

}  // namespace
}  // namespace ekiroam::sim
