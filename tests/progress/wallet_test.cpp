#include "progress/wallet.hpp"

#include <gtest/gtest.h>

#include "progress/wallet_fixture.hpp"

namespace ekiroam::progress {
namespace {

TEST(Wallet, CardNeedsBalanceAndALivePhone) {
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
  EXPECT_FALSE(w.TopUp(1000));
  EXPECT_EQ(w, before);
  EXPECT_TRUE(w.TopUp(800));
  EXPECT_EQ(w.Card, 900);
  EXPECT_EQ(w.Cash, 0);
  EXPECT_EQ(w.Spent, 0);
}

TEST(Wallet, MemberCardsPayAndTakeTopUpsThroughTheWallet) {
  // A member's own card pays even with the leader's phone empty (it is not on
  // the phone); a top-up onto it takes the leader's cash without spending.
  enum Op { Pay, TopUp };
  struct Case {
    Op op;
    int card, cash, yen;
    bool ok;
    int cardAfter, cashAfter, spentAfter;
  } cases[] = {
      {Pay, 500, 0, 200, true, 300, 0, 200},
      {Pay, 500, 0, 500, true, 0, 0, 500},
      {Pay, 199, 1000, 200, false, 199, 1000, 0},  // cash does not make up for a short card
      {TopUp, 100, 800, 500, true, 600, 300, 0},
      {TopUp, 100, 800, 801, false, 100, 800, 0},
      {TopUp, 2147483000, 5000, 5000, true, 2147483647, 0, 0},  // the balance saturates
  };
  for (const auto& c : cases) {
    Wallet w = MakeWallet(0, c.cash, true, 0);
    int card = c.card;
    EXPECT_EQ(c.op == Pay ? w.PayMember(card, c.yen) : w.TopUpMember(card, c.yen), c.ok)
        << c.op << " " << c.yen;
    EXPECT_EQ(card, c.cardAfter) << c.op << " " << c.yen;
    EXPECT_EQ(w.Cash, c.cashAfter) << c.op << " " << c.yen;
    EXPECT_EQ(w.Spent, c.spentAfter) << c.op << " " << c.yen;
    EXPECT_EQ(w.Card, 0);
  }
}

TEST(Wallet, DrainEmptiesAFullPhoneIn900Seconds) {
  Wallet w = MakeWallet(0, 0, true, 100);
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
  EXPECT_EQ(p.EndLevel(), (std::vector<DebuffKind>{"sore_feet", "odd"}));
  EXPECT_EQ(p.Debuffs, (std::vector<Debuff>{{"food_poisoning", 1}, {"tired", 2}}));
}

TEST(Profile, StatsMultiplyTheRowsOfTheTable) {
  Profile p;
  EXPECT_EQ(p.Stats(), neutralStats);
  p.Debuffs = {{"sore_feet", 1}, {"blisters", 1}};
  EXPECT_NEAR(p.Stats()[StatSpeed], 0.68, 1e-12);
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

}  // namespace
}  // namespace ekiroam::progress
