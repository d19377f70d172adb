#include "minigame/ticket.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ekiroam::minigame {
namespace {

const std::vector<std::string> pool = {"新宿", "渋谷", "品川", "上野"};
const std::vector<std::string> three = {"Du", "Anna", "Ville"};

// The destination costs the journey's fare; the others lie around it in
// ten-yen steps.
TEST(Ticket, OptionsAreTheDestinationAtItsFareAndThePoolAroundIt) {
  for (uint64_t s = 0; s < 30; s++) {
    Ticket g = NewTicket(rng::FromInt(s), "東京", 3070, pool, 1000, {});
    ASSERT_EQ(g.Options.size(), 5u);
    std::vector<std::string> dests;
    for (const auto& o : g.Options) {
      dests.push_back(o.Dest);
      if (o.Dest == "東京") {
        EXPECT_EQ(o.Fare, 3070);
        continue;
      }
      EXPECT_GE(o.Fare, 1530);
      EXPECT_LE(o.Fare, 4490);
      EXPECT_EQ(o.Fare % 10, 0);
    }
    std::sort(dests.begin(), dests.end());
    std::vector<std::string> want = pool;
    want.push_back("東京");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dests, want);
    EXPECT_TRUE(g.Members.empty());
    EXPECT_TRUE(g.Prefs.empty());
  }
}

TEST(Ticket, OtherFaresScaleTheJourneysFare) {
  struct Case {
    int fare, draw, want;
  } cases[] = {{3070, 0, 1540}, {3070, 48, 4480}, {170, 25, 170}, {0, 10, 10}, {-5, 3, 10}};
  for (const auto& c : cases) EXPECT_EQ(OtherFare(c.fare, c.draw), c.want) << c.fare << " " << c.draw;
}

TEST(Ticket, AFareAboveTheCashCannotBeChosen) {
  Ticket g;
  g.Options = {{"東京", 300}, {"新宿", 200}};
  g.Cash = 250;
  g.Update(Input{.Confirm = true}, 0);
  EXPECT_FALSE(g.Done());
  EXPECT_FALSE(g.Chosen.has_value());
  g.Update(Input{.Move = 1}, 0);
  g.Update(Input{.Confirm = true}, 0);
  ASSERT_TRUE(g.Success());
  EXPECT_EQ(g.Chosen, (TicketOption{"新宿", 200}));
}

TEST(Ticket, APartyOfThreeHasTwoWishesNeverBesideHimself) {
  for (uint64_t s = 0; s < 50; s++) {
    Ticket g = NewTicket(rng::FromInt(s), "東京", 3070, pool, 1000, three);
    ASSERT_EQ(g.Prefs.size(), 2u);
    EXPECT_EQ(g.Prefs[0].Member, 1);
    EXPECT_EQ(g.Prefs[1].Member, 2);
    for (const auto& p : g.Prefs) {
      EXPECT_GE(p.Kind, PrefWindow);
      EXPECT_LE(p.Kind, PrefBeside);
      if (p.Kind == PrefBeside) {
        EXPECT_NE(p.With, p.Member);
        EXPECT_GE(p.With, 0);
        EXPECT_LT(p.With, 3);
      }
    }
    EXPECT_EQ(g.Assigned, std::vector<Seat>(3, Seat{-1, 0}));
    EXPECT_EQ(g.Seat, (Seat{0, 0}));
  }
}

TEST(Ticket, SatisfiedByKindAndSeat) {
  struct Case {
    PrefKind kind;
    Seat seat;
    bool want;
  } cases[] = {
      {PrefWindow, {0, 0}, true}, {PrefWindow, {1, 3}, true},   {PrefWindow, {0, 1}, false},
      {PrefAisle, {2, 1}, true},  {PrefAisle, {2, 2}, true},    {PrefAisle, {2, 3}, false},
      {PrefLeft, {0, 1}, true},   {PrefLeft, {0, 2}, false},    {PrefRight, {0, 2}, true},
      {PrefRight, {0, 1}, false}, {PrefWindow, {-1, 0}, false},
  };
  for (const auto& c : cases) {
    SeatPref p{.Member = 0, .Kind = c.kind, .With = 0};
    EXPECT_EQ(p.Satisfied({c.seat}), c.want) << c.kind << " " << c.seat.Row << "," << c.seat.Col;
  }
  SeatPref beside{.Member = 1, .Kind = PrefBeside, .With = 0};
  EXPECT_TRUE(beside.Satisfied({{1, 2}, {1, 3}}));
  EXPECT_FALSE(beside.Satisfied({{1, 1}, {1, 2}}));   // across the aisle
  EXPECT_FALSE(beside.Satisfied({{0, 2}, {1, 2}}));   // another row
  EXPECT_FALSE(beside.Satisfied({{-1, 0}, {1, 2}}));  // partner unseated
  EXPECT_TRUE((SeatPref{.Member = 0, .Kind = static_cast<PrefKind>(9), .With = 0}).Satisfied({{0, 0}}));
}

TEST(Ticket, SeatingAcrossTheAisleFromThePartnerMakesHimUnhappy) {
  Ticket g;
  g.Options = {{"東京", 200}};
  g.Cash = 500;
  g.Members = three;
  g.Prefs = {{.Member = 1, .Kind = PrefBeside, .With = 2}, {.Member = 2, .Kind = PrefWindow, .With = 0}};
  g.Assigned.assign(3, Seat{-1, 0});
  g.Seat = {0, 0};
  g.Update(Input{.Confirm = true}, 0);
  ASSERT_EQ(g.Stage, TicketChooseSeats);
  g.Update(Input{.Confirm = true}, 0);  // Du at (0, 0)
  g.Update(Input{.Confirm = true}, 0);  // taken: ignored
  EXPECT_EQ(g.Current, 1);
  g.Update(Input{.MoveX = 1}, 0);
  g.Update(Input{.Confirm = true}, 0);  // Anna at (0, 1)
  g.Update(Input{.MoveX = 1}, 0);
  g.Update(Input{.MoveX = 1}, 0);
  g.Update(Input{.Confirm = true}, 0);  // Ville at (0, 3): window, but across from Anna
  ASSERT_TRUE(g.Success());
  EXPECT_EQ(g.Assigned, (std::vector<Seat>{{0, 0}, {0, 1}, {0, 3}}));
  EXPECT_EQ(g.Unhappy, std::vector<int>{1});
}

TEST(Ticket, SeatCursorWraps) {
  Ticket g;
  g.Stage = TicketChooseSeats;
  g.Members = three;
  g.Assigned.assign(3, Seat{-1, 0});
  g.Seat = {0, 0};
  g.Update(Input{.Move = -1, .MoveX = -1}, 0);
  EXPECT_EQ(g.Seat, (Seat{2, 3}));
  g.Update(Input{.Move = 1, .MoveX = 1}, 0);
  EXPECT_EQ(g.Seat, (Seat{0, 0}));
}

TEST(Ticket, CancelEndsWithoutChoice) {
  Ticket g = NewTicket(rng::FromInt(1), "東京", 3070, pool, 1000, {});
  g.Update(Input{.Cancel = true}, 0);
  EXPECT_TRUE(g.Done());
  EXPECT_FALSE(g.Success());
  EXPECT_FALSE(g.Chosen.has_value());
}

}  // namespace
}  // namespace ekiroam::minigame
