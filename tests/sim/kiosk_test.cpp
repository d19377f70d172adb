#include <gtest/gtest.h>

#include "minigame/payer.hpp"
#include "run_peer.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using simtest::LevelJSON;
using simtest::MakeWallet;
using simtest::Parse;

const std::vector<std::string> kKiosk = {
    "#######",
    "#SK..P#",
    "#######",
};

std::unique_ptr<Run> kioskRun(const level::Level& lvl, Wallet& w, uint64_t seed = 1) {
  RunOptions o;
  o.Wallet = &w;
  o.Seed = rng::FromInt(seed);
  return NewRun(lvl, o);
}

TEST(Kiosk, ThreeHungryMembersAndACardForTwo) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("party":3)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(320, 5000);
  auto r = kioskRun(*lvl, w);
  for (auto& m : r->Party.Members) m.Urge = UrgeHungry;
  RunPeer::buyAtKiosk(*r);
  EXPECT_FALSE(r->MiniOpen());
  EXPECT_EQ(w.Card, 20);
  EXPECT_EQ(w.Spent, 300);
  EXPECT_EQ(w.Cash, 5000);
  EXPECT_EQ(r->Served, 2);
  EXPECT_EQ(r->Party.Members[1].Urge, UrgeNone);
  EXPECT_EQ(r->Party.Members[2].Urge, UrgeHungry);
}

TEST(Kiosk, NobodyNeedyBuysNothing) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("party":3,"individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(1000, 1000);
  auto r = kioskRun(*lvl, w);
  RunPeer::buyAtKiosk(*r);
  EXPECT_FALSE(r->MiniOpen());
  EXPECT_EQ(w.Spent, 0);
  EXPECT_EQ(r->Served, 0);
}

TEST(Kiosk, IndividualCardsLetThePlayerChooseWhoPays) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("party":3,"individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(200, 100, true, 50);
  auto r = kioskRun(*lvl, w);
  r->Party.Members[0].Meters.Food = 40;
  r->Party.Members[2].Urge = UrgeThirsty;
  r->Party.Members[2].Card = 300;
  RunPeer::buyAtKiosk(*r);
  ASSERT_EQ(r->MiniKind(), MiniPayer);
  auto* payer = std::get_if<minigame::Payer>(&r->Mini);
  ASSERT_NE(payer, nullptr);
  EXPECT_EQ(payer->Price, 300);
  EXPECT_EQ(payer->Options, (std::vector<minigame::PayOption>{
                                {.Name = "", .Cash = true, .Member = 0, .Yen = 100},
                                {.Name = "Du", .Cash = false, .Member = 0, .Yen = 200},
                                {.Name = "Anna", .Cash = false, .Member = 1, .Yen = 500},
                                {.Name = "Ville", .Cash = false, .Member = 2, .Yen = 300},
                            }));
  EXPECT_EQ(payer->Cursor, 2);  // the first option that holds the price
  EXPECT_EQ(w.Spent, 0);        // nothing is paid before the choice

  // An empty phone shows the leader's card as holding nothing.
  w.Battery = 0;
  EXPECT_EQ(RunPeer::payOptions(*r)[1].Yen, 0);
}

TEST(Kiosk, AloneWithIndividualCardsPaysByCard) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(1000, 0);
  auto r = kioskRun(*lvl, w);
  r->Party.Members[0].Urge = UrgeHungry;
  RunPeer::buyAtKiosk(*r);
  EXPECT_FALSE(r->MiniOpen());
  EXPECT_EQ(w.Card, 850);
}

TEST(Kiosk, PayFromChargesTheMembersOwnCard) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("party":2,"individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(1000, 0, false, 0, 10);
  auto r = kioskRun(*lvl, w);
  auto pay = RunPeer::payFrom(*r, 1);
  EXPECT_FALSE(pay(501));
  EXPECT_EQ(r->Party.Members[1].Card, 500);
  EXPECT_TRUE(pay(500));
  EXPECT_EQ(r->Party.Members[1].Card, 0);
  EXPECT_EQ(w.Spent, 510);
  EXPECT_EQ(w.Card, 1000);
}

// Food poisoning follows the "poison:%d" draw of the served count, once.
TEST(Kiosk, PoisoningFollowsItsDrawAndStrikesOnce) {
  auto lvl = Parse(LevelJSON(kKiosk));
  ASSERT_TRUE(lvl);
  int poisonedRuns = 0;
  for (uint64_t s = 0; s < 200; s++) {
    Wallet w = MakeWallet(100000, 0);
    auto r = kioskRun(*lvl, w, s);
    bool expect = false;
    for (int visit = 1; visit <= 3; visit++) {
      r->Party.Members[0].Urge = UrgeHungry;
      r->FlashKey.clear();
      RunPeer::buyAtKiosk(*r);
      bool draw = r->Seed.Derive(core::Sprintf("poison:%d", visit)).New().Float() < 0.05;
      bool strikes = !expect && draw;
      expect = expect || draw;
      EXPECT_EQ(RunPeer::poisoned(*r), expect) << s << " " << visit;
      EXPECT_EQ(r->FlashKey, strikes ? "hud.poisoned" : "") << s << " " << visit;
    }
    poisonedRuns += expect;
  }
  EXPECT_GT(poisonedRuns, 0);
  EXPECT_LT(poisonedRuns, 100);
}

}  // namespace
}  // namespace ekiroam::sim
