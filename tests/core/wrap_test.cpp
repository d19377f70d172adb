#include "core/wrap.hpp"

#include <gtest/gtest.h>

namespace ekiroam::core {
namespace {

TEST(WrapIndex, GoesRoundBothWays) {
  struct Case {
    int i, n, want;
  };
  const Case cases[] = {
      {0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {-1, 3, 2}, {-3, 3, 0}, {-7, 3, 2}, {8, 3, 2}, {5, 1, 0}, {-5, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapIndex(c.i, c.n), c.want) << c.i << " of " << c.n;
}

}  // namespace
}  // namespace ekiroam::core
