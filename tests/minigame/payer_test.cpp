#include "minigame/payer.hpp"

#include <gtest/gtest.h>

namespace ekiroam::minigame {
namespace {

Payer kiosk() {
  Payer g;
  g.Price = 450;
  g.Options = {{.Name = "", .Cash = true, .Member = 0, .Yen = 300},
               {.Name = "Du", .Cash = false, .Member = 0, .Yen = 2000},
               {.Name = "Anna", .Cash = false, .Member = 1, .Yen = 450}};
  return g;
}

TEST(Payer, CanAfford) {
  Payer g = kiosk();
  EXPECT_FALSE(g.CanAfford(0));
  EXPECT_TRUE(g.CanAfford(1));
  EXPECT_TRUE(g.CanAfford(2));  // exactly the price
  EXPECT_FALSE(g.CanAfford(3));
  EXPECT_FALSE(g.CanAfford(-1));
}

TEST(Payer, RefusalIsClearedByMovingAndAChoiceThatHoldsTheMoneyWins) {
  Payer g = kiosk();
  g.Update(Input{.Confirm = true}, 0);
  EXPECT_TRUE(g.Refused);
  EXPECT_FALSE(g.Done());
  // Up and right in the same tick cancel out: no move, the refusal stays.
  g.Update(Input{.Move = -1, .MoveX = 1}, 0);
  EXPECT_TRUE(g.Refused);
  g.Update(Input{.Move = -1}, 0);  // wraps to the last option
  EXPECT_EQ(g.Cursor, 2);
  EXPECT_FALSE(g.Refused);
  g.Update(Input{.Confirm = true}, 0);
  ASSERT_TRUE(g.Success());
  EXPECT_EQ(g.Chosen, g.Options[2]);
}

TEST(Payer, CancelAndNoOptions) {
  Payer g = kiosk();
  g.Update(Input{.Cancel = true}, 0);
  EXPECT_TRUE(g.Done());
  EXPECT_FALSE(g.Success());

  Payer empty;
  empty.Update(Input{.Confirm = true}, 0);
  EXPECT_FALSE(empty.Done());
  EXPECT_FALSE(empty.Refused);
}

}  // namespace
}  // namespace ekiroam::minigame
