#include "progress/money.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ekiroam::progress {
namespace {

level::Level leg(int fare, bool ticket, bool own = false) {
  level::Level l;
  l.FareYen = fare;
  l.TicketRequired = ticket;
  l.IndividualCards = own;
  return l;
}

TEST(Money, JourneyFaresCountWhoPaysWhat) {
  const auto nex = leg(3070, true), metro = leg(210, false), shared = leg(500, false, true),
             seats = leg(3280, true, true);
  struct Case {
    const char* name;
    std::vector<const level::Level*> legs;
    int party;
    Fares want;
  } cases[] = {
      {"one IC leg, the leader pays for the party", {&metro}, 3, {0, 210, 0}},
      {"a ticket, then an IC leg", {&nex, &metro}, 2, {3070, 210, 0}},
      {"own cards: the followers pay too", {&shared}, 3, {0, 500, 1000}},
      {"own cards on a ticket level: a ticket each", {&seats}, 2, {6560, 0, 0}},
      {"no party counts as one", {&seats}, 0, {3280, 0, 0}},
  };
  for (const auto& c : cases) {
    const Fares f = JourneyFares(c.legs, c.party);
    EXPECT_EQ(f.Ticket, c.want.Ticket) << c.name;
    EXPECT_EQ(f.Card, c.want.Card) << c.name;
    EXPECT_EQ(f.Own, c.want.Own) << c.name;
    EXPECT_EQ(f.Total(), c.want.Ticket + c.want.Card + c.want.Own) << c.name;
  }
}

TEST(Money, ShortfallPaysTicketsInCashAndTopsUpTheCardInThousands) {
  struct Case {
    const char* name;
    int card, cash;
    bool phoneDead;
    Fares f;
    int want;
  } cases[] = {
      {"the card pays", 300, 0, false, {0, 210, 0}, 0},
      {"the card is short: a top-up of 1000 from cash", 100, 1000, false, {0, 210, 0}, 0},
      {"too little cash for the top-up", 100, 999, false, {0, 210, 0}, 1},
      {"a ticket from cash only", 50000, 3000, false, {3070, 0, 0}, 70},
      {"a ticket and a top-up", 0, 3070, false, {3070, 210, 0}, 1000},
      {"a dead phone card pays nothing", 5000, 0, true, {0, 210, 0}, 1000},
      {"followers' cards are their own", 300, 0, false, {0, 210, 9000}, 0},
  };
  for (const auto& c : cases) {
    Wallet w;
    w.Card = c.card;
    w.Cash = c.cash;
    w.Phone = c.phoneDead;
    EXPECT_EQ(Shortfall(w, c.f), c.want) << c.name;
  }
}

TEST(Money, AllowancePaysFaresAndTheFirstDayAndRepaysAnAdvance) {
  Wallet w;
  w.Cash = 100;
  const Fares f{3070, 210, 0};
  Allowance first = PayAllowance(w, f, true);
  EXPECT_EQ(first.Fares, 3280);
  EXPECT_EQ(first.Day, kDayAllowance);
  EXPECT_EQ(first.Repaid, 0);
  EXPECT_EQ(w.Cash, 100 + 3280 + kDayAllowance);
  EXPECT_EQ(w.Spent, 0);  // income is not spending

  // An advance for 1 yen short is a thousand, owed back with a fifth on top,
  // out of the next allowances until it is paid.
  EXPECT_EQ(AdvanceFor(0), 0);
  EXPECT_EQ(AdvanceFor(1), 1000);
  EXPECT_EQ(AdvanceFor(1000), 1000);
  EXPECT_EQ(AdvanceFor(1001), 2000);
  const int cash = w.Cash;
  EXPECT_EQ(TakeAdvance(w, 4500), 5000);
  EXPECT_EQ(w.Cash, cash + 5000);
  EXPECT_EQ(w.Owed, 6000);
  Allowance again = PayAllowance(w, f, false);
  EXPECT_EQ(again.Day, 0);
  EXPECT_EQ(again.Repaid, 3280);
  EXPECT_EQ(again.Paid(), 0);
  EXPECT_EQ(w.Owed, 2720);
  Allowance last = PayAllowance(w, f, true);
  EXPECT_EQ(last.Repaid, 2720);
  EXPECT_EQ(last.Paid(), 3280 + kDayAllowance - 2720);
  EXPECT_EQ(w.Owed, 0);
}

TEST(Money, LargeSumsSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  Wallet w;
  w.Cash = kMax;
  PayAllowance(w, Fares{kMax, kMax, 0}, true);
  EXPECT_EQ(w.Cash, kMax);
  const level::Level big = leg(kMax / 2, true, true);
  EXPECT_EQ(JourneyFares({&big}, 5).Ticket, kMax);
  TakeAdvance(w, kMax);
  EXPECT_EQ(w.Cash, kMax);
  EXPECT_GT(w.Owed, 0);
}

}  // namespace
}  // namespace ekiroam::progress
