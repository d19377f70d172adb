/*
 * Plays the top-up minigame without drawing: a test builds a state from a fixed seed, feeds it one
 * Input per Update and reads its public fields. Confirming leads from an optional member pick
 * through the menu and the amount list to the insert stage, where holding fills the card. Time
 * enters only through the step given to Update, so durations are checked by counting ticks.
 */
#include "minigame/topup.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ekiroam::minigame {
namespace {

constexpr double tick = 1.0 / 60;

// The order differs by seed, so tests look the charging button up instead of assuming a slot.
int chargeAt(const TopUp& g) {
  return static_cast<int>(std::find(g.Buttons.begin(), g.Buttons.end(), "チャージ") - g.Buttons.begin());
}

TEST(TopUp, AmountsAreLimitedByTheCash) {
  TopUp g = NewTopUp(rng::FromInt(1), 1500, {});
  EXPECT_EQ(g.Amounts, std::vector<int>{1000});
  EXPECT_FALSE(g.Done());
  EXPECT_EQ(g.Stage, TopUpMenu);
  EXPECT_EQ(NewTopUp(rng::FromInt(1), 5000, {}).Amounts, (std::vector<int>{1000, 2000, 3000, 5000}));

  TopUp poor = NewTopUp(rng::FromInt(1), 900, {});
  EXPECT_TRUE(poor.Done());
  EXPECT_FALSE(poor.Success());
}

TEST(TopUp, ButtonsAreTheFourLabelsShuffled) {
  std::vector<std::string> want(topUpButtons.begin(), topUpButtons.end());
  std::sort(want.begin(), want.end());
  bool moved = false;
  for (uint64_t s = 0; s < 20; s++) {
    TopUp g = NewTopUp(rng::FromInt(s), 3000, {});
    auto got = g.Buttons;
    // A single seed may leave the button first, so only the twenty together must show a move.
    moved = moved || chargeAt(g) != 0;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
  EXPECT_TRUE(moved);
}

TEST(TopUp, AWrongButtonLocksTheMachineForOneAndAHalfSeconds) {
  TopUp g = NewTopUp(rng::FromInt(3), 3000, {});
  int wrong = (chargeAt(g) + 1) % 4;
  g.Cursor = wrong;
  g.Update(Input{.Confirm = true}, tick);
  EXPECT_EQ(g.Mistakes, 1);
  EXPECT_DOUBLE_EQ(g.Penalty, 1.5);
  EXPECT_EQ(g.Stage, TopUpMenu);
  // 90 ticks of lock-out swallow every key.
  for (int t = 0; t < 90; t++) g.Update(Input{.MoveX = 1, .Confirm = true}, tick);
  EXPECT_EQ(g.Cursor, wrong);
  EXPECT_EQ(g.Mistakes, 1);
  g.Update(Input{.Confirm = true}, tick);
  EXPECT_EQ(g.Mistakes, 2);
}

TEST(TopUp, MenuCursorMovesTwoPerRow) {
  TopUp g = NewTopUp(rng::FromInt(3), 3000, {});
  g.Update(Input{.Move = 1}, tick);
  EXPECT_EQ(g.Cursor, 2);
  g.Update(Input{.MoveX = 1}, tick);
  EXPECT_EQ(g.Cursor, 3);
  // Down from 3 would be 5, which wraps modulo 4 to 1.
  g.Update(Input{.Move = 1}, tick);
  EXPECT_EQ(g.Cursor, 1);
}

TEST(TopUp, HoldingForOneAndAQuarterSecondsFillsTheCard) {
  TopUp g = NewTopUp(rng::FromInt(5), 2500, {});
  g.Cursor = chargeAt(g);
  g.Update(Input{.Confirm = true}, tick);
  ASSERT_EQ(g.Stage, TopUpAmount);
  g.Update(Input{.Move = 1}, tick);
  g.Update(Input{.Confirm = true}, tick);
  ASSERT_EQ(g.Stage, TopUpInsert);
  EXPECT_EQ(g.Amount, 2000);
  // 74 ticks are 1.233 s, just short of 1.25; the 75th completes the fill.
  for (int t = 0; t < 74; t++) g.Update(Input{.Hold = true}, tick);
  EXPECT_FALSE(g.Done());
  g.Update(Input{.Hold = true}, tick);
  EXPECT_TRUE(g.Success());
  EXPECT_EQ(g.Fill, 1);
}

TEST(TopUp, LettingGoDrainsTheFill) {
  TopUp g;
  g.Stage = TopUpInsert;
  g.Amounts = {1000};
  g.Fill = 0.5;
  g.Update(Input{}, 0.25);
  EXPECT_NEAR(g.Fill, 0.2, 1e-12);
  // The first step drained 0.3 in 0.25 s, or 1.2 a second, so a full second would go below zero
  // without a floor.
  g.Update(Input{}, 1);
  EXPECT_EQ(g.Fill, 0);
}

TEST(TopUp, WithIndividualCardsTheMemberIsPickedFirst) {
  TopUp g = NewTopUp(rng::FromInt(2), 3000, {"Du", "Anna", "Ville"});
  ASSERT_EQ(g.Stage, TopUpPickMember);
  // Up from the first of three names wraps to the last, index 2.
  g.Update(Input{.Move = -1}, tick);
  g.Update(Input{.Confirm = true}, tick);
  EXPECT_EQ(g.Member, 2);
  EXPECT_EQ(g.Stage, TopUpMenu);
  EXPECT_EQ(g.Cursor, 0);

  EXPECT_EQ(NewTopUp(rng::FromInt(2), 3000, {"Du"}).Stage, TopUpMenu);
}

TEST(TopUp, CancelChangesNothingElse) {
  TopUp g = NewTopUp(rng::FromInt(2), 3000, {});
  g.Update(Input{.Cancel = true}, tick);
  EXPECT_TRUE(g.Done());
  EXPECT_FALSE(g.Success());
  EXPECT_EQ(g.Amount, 0);
}

}  // namespace
}  // namespace ekiroam::minigame
