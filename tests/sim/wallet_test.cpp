/*
 * Tests the money, battery and debuff rules of Wallet and Profile on bare values, then the kiosk
 * purchase that uses them within a run. A payment goes through whole and raises Spent, or returns
 * false and changes nothing. buyAtKiosk prices the needy members and either charges the card at
 * once or opens the payer game, which leaves the wallet alone until a choice is made. The run
 * works on the test's own wallet, so results are read from w.
 */
#include "sim/wallet.hpp"

#include <gtest/gtest.h>

#include "minigame/payer.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using simtest::LevelJSON;
using simtest::MakeWallet;
using simtest::Parse;

TEST(Wallet, CardNeedsBalanceAndALivePhone) {
  // MakeWallet takes card, cash, whether the card lives on the phone, battery, and yen already
  // spent.
  struct Case {
    Wallet w;
    int yen;
    bool ok;
  } cases[] = {
      {MakeWallet(500, 0), 500, true},
      {MakeWallet(499, 0), 500, false},
      {MakeWallet(5000, 0, true, 0), 10, false},  // an empty phone refuses whatever the balance
      {MakeWallet(5000, 0, true, 0.1), 10, true},
  };
  for (auto& c : cases) {
    // Copied before the call, so that a refusal is compared over the whole wallet and not just the
    // balance.
    Wallet before = c.w;
    EXPECT_EQ(c.w.PayCard(c.yen), c.ok);
    if (c.ok) {
      EXPECT_EQ(c.w.Card, before.Card - c.yen);
      EXPECT_EQ(c.w.Spent, before.Spent + c.yen);
    } else {
      EXPECT_EQ(c.w, before);
    }
  }
}

TEST(Wallet, CashStillWorksWithAnEmptyPhone) {
  Wallet w = MakeWallet(1000, 300, true, 0, 50);
  EXPECT_FALSE(w.CardUsable());
  EXPECT_TRUE(w.PayCash(300));
  EXPECT_EQ(w.Cash, 0);
  EXPECT_EQ(w.Spent, 350);
  EXPECT_FALSE(w.PayCash(1));
  EXPECT_EQ(w.Spent, 350);
}

TEST(Wallet, TopUpMovesCashOntoTheCardWithoutSpending) {
  Wallet w = MakeWallet(100, 800);
  Wallet before = w;
  // 1000 exceeds the 800 in cash, and no part of it is moved.
  EXPECT_FALSE(w.TopUp(1000));
  EXPECT_EQ(w, before);
  EXPECT_TRUE(w.TopUp(800));
  EXPECT_EQ(w.Card, 900);
  EXPECT_EQ(w.Cash, 0);
  EXPECT_EQ(w.Spent, 0);
}

TEST(Wallet, DrainEmptiesAFullPhoneIn900Seconds) {
  Wallet w = MakeWallet(0, 0, true, 100);
  // The rate is 100 / 900 per second, so 450 s takes half. The next 1000 s would take about 111
  // where 50 are left, and the level stops at 0.
  w.Drain(450);
  EXPECT_DOUBLE_EQ(w.Battery, 50);
  w.Drain(1000);
  EXPECT_EQ(w.Battery, 0);
  Wallet card = MakeWallet(0, 0, false, 100);
  card.Drain(10);
  EXPECT_EQ(card.Battery, 100);
}

TEST(Profile, AddKeepsTheLongerCount) {
  Profile p;
  p.Add("tired", 3);
  p.Add("tired", 1);
  p.Add("sore_feet", 1);
  p.Add("sore_feet", 2);
  EXPECT_EQ(p.Debuffs, (std::vector<Debuff>{{"tired", 3}, {"sore_feet", 2}}));
  EXPECT_TRUE(p.Has("tired"));
  EXPECT_FALSE(p.Has("hangry"));
}

TEST(Profile, EndLevelCountsDownAndReturnsWhatRanOut) {
  Profile p;
  p.Debuffs = {{"sore_feet", 1}, {"food_poisoning", 2}, {"odd", 0}, {"tired", 3}};
  // Counts drop by one and whatever is then at zero or below leaves, so odd, already at 0, is
  // returned too instead of lingering.
  EXPECT_EQ(p.EndLevel(), (std::vector<DebuffKind>{"sore_feet", "odd"}));
  EXPECT_EQ(p.Debuffs, (std::vector<Debuff>{{"food_poisoning", 1}, {"tired", 2}}));
}

TEST(Profile, StatsMultiplyTheRowsOfTheTable) {
  Profile p;
  EXPECT_EQ(p.Stats(), neutralStats);
  p.Debuffs = {{"sore_feet", 1}, {"blisters", 1}};
  EXPECT_NEAR(p.Stats()[StatSpeed], 0.68, 1e-12);
  // A kind without a row is neutral, so the product is that of sweaty and stuffed.
  p.Debuffs = {{"unknown", 4}, {"sweaty", 1}, {"stuffed", 1}};
  Stats s = p.Stats();
  EXPECT_NEAR(s[StatSpeed], 0.9, 1e-12);
  EXPECT_NEAR(s[StatThirst], 1.5, 1e-12);
  EXPECT_NEAR(s[StatFocus], 0.9, 1e-12);
  EXPECT_NEAR(s[StatToilet], 1.3, 1e-12);
  EXPECT_EQ(s[StatLuck], 1);
  EXPECT_EQ(debuffStats("unknown"), nullptr);
  // Every kind of the table has a row; the ones a run earns among them.
  for (const char* k : {"sore_feet", "tired", "hangry", "food_poisoning", "doms", "blisters", "heavy_bag",
                        "stuffed", "sweaty"})
    EXPECT_NE(debuffStats(k), nullptr) << k;
}

// --- the kiosk of a run

const std::vector<std::string> kKiosk = {
    "#######",
    "#SK..P#",
    "#######",
};

// The run refers to lvl and w without owning them, so both have to outlive it; the tests declare
// them before r.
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
  r->buyAtKiosk();
  EXPECT_EQ(r->Mini, nullptr);
  // A portion costs 150: the card's 320 pays for two and leaves 20. Members are served in party
  // order, and cash does not make up the difference.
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
  r->buyAtKiosk();
  EXPECT_EQ(r->Mini, nullptr);
  EXPECT_EQ(w.Spent, 0);
  EXPECT_EQ(r->Served, 0);
}

TEST(Kiosk, IndividualCardsLetThePlayerChooseWhoPays) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("party":3,"individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(200, 100, true, 50);
  auto r = kioskRun(*lvl, w);
  // A low Food meter counts as need just like an urge, so two portions are due: 2 * 150 = 300.
  r->Party.Members[0].Meters.Food = 40;
  r->Party.Members[2].Urge = UrgeThirsty;
  r->Party.Members[2].Card = 300;
  r->buyAtKiosk();
  ASSERT_EQ(r->MiniKind, MiniPayer);
  auto* payer = dynamic_cast<minigame::Payer*>(r->Mini.get());
  ASSERT_NE(payer, nullptr);
  EXPECT_EQ(payer->Price, 300);
  // Options that cannot pay stay in the list: cash holds 100 and Du 200, so Anna's 500 is the
  // first to cover 300.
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
  EXPECT_EQ(r->payOptions()[1].Yen, 0);
}

TEST(Kiosk, AloneWithIndividualCardsPaysByCard) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(1000, 0);
  auto r = kioskRun(*lvl, w);
  r->Party.Members[0].Urge = UrgeHungry;
  r->buyAtKiosk();
  // With a party of one there is nobody to choose between, so no payer game opens.
  EXPECT_EQ(r->Mini, nullptr);
  EXPECT_EQ(w.Card, 850);
}

TEST(Kiosk, PayFromChargesTheMembersOwnCard) {
  auto lvl = Parse(LevelJSON(kKiosk, R"("party":2,"individualCards":true)"));
  ASSERT_TRUE(lvl);
  Wallet w = MakeWallet(1000, 0, false, 0, 10);
  auto r = kioskRun(*lvl, w);
  auto pay = r->payFrom(1);
  EXPECT_FALSE(pay(501));
  EXPECT_EQ(r->Party.Members[1].Card, 500);
  EXPECT_TRUE(pay(500));
  EXPECT_EQ(r->Party.Members[1].Card, 0);
  // The member's 500 joins the 10 already in the shared Spent, while the leader's card stays
  // untouched.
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
      // A purchase clears the urge, so it is set again. One portion per visit keeps the served
      // count equal to visit, the number in the draw's label.
      r->Party.Members[0].Urge = UrgeHungry;
      r->FlashKey.clear();
      r->buyAtKiosk();
      bool draw = r->Seed.Derive(core::Sprintf("poison:%d", visit)).New().Float() < 0.05;
      // Worked out before expect is updated, so a later hit on a poisoned run expects no second
      // message.
      bool strikes = !expect && draw;
      expect = expect || draw;
      EXPECT_EQ(r->poisoned, expect) << s << " " << visit;
      EXPECT_EQ(r->FlashKey, strikes ? "hud.poisoned" : "") << s << " " << visit;
    }
    poisonedRuns += expect;
  }
  // Three draws at 5% poison about 1 - 0.95^3 = 14% of runs, some 29 of 200, well inside these
  // bounds.
  EXPECT_GT(poisonedRuns, 0);
  EXPECT_LT(poisonedRuns, 100);
}

}  // namespace
}  // namespace ekiroam::sim
