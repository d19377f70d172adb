#include "rng/rng.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/format.hpp"

namespace ekiroam::rng {
namespace {

// Values computed independently from the algorithm; every part of the game
// depends on these streams staying exactly the same.
TEST(Rng, PinnedOutputs) {
  struct Case {
    Seed seed;
    uint64_t want[3];
  } cases[] = {
      {{0, 0}, {0x38ffff682123e08aULL, 0xacfc572dc29cb1fdULL, 0x57ec35105c35c2dbULL}},
      {{1, 2}, {0xc4f5a58656eef510ULL, 0x9dcec3ad077dec6cULL, 0xc8d04605312f8088ULL}},
  };
  for (const auto& c : cases) {
    Rand g = c.seed.New();
    for (uint64_t w : c.want) EXPECT_EQ(g.Uint64(), w) << core::Sprintf("%+v", c.seed);
  }
}

TEST(Rng, PinnedShuffle) {
  std::vector<int> v(10);
  std::iota(v.begin(), v.end(), 0);
  Rand g = Seed{1, 2}.New();
  g.Shuffle(10, [&v](int i, int j) { std::swap(v[i], v[j]); });
  EXPECT_EQ(v, (std::vector<int>{4, 2, 3, 6, 9, 1, 8, 0, 5, 7}));
}

TEST(Rng, PinnedDerive) {
  Seed s = FromInt(5);
  EXPECT_EQ(s, (Seed{0x5, 0x9e3779b97f4a7c10ULL}));
  EXPECT_EQ(s.Derive(""), (Seed{0xc3b51e1c3ed3ac60ULL, 0x634f60d74afb6273ULL}));
  EXPECT_EQ(s.Derive("mini:1"), (Seed{0xc3b5161c3ed39e70ULL, 0x3f21a2cc88d1f201ULL}));
  // Non-ASCII labels mix in code points, not bytes.
  EXPECT_EQ(s.Derive("pool:東京"), (Seed{0xc39ce51c3ef9ac7dULL, 0xa512b6c53a7857a6ULL}));
}

TEST(Rng, PinnedDraws) {
  Rand g = FromInt(5).Derive("party").New();
  EXPECT_EQ(g.Float(), 0.2386245025425715);
  EXPECT_EQ(g.Float(), 0.20492508583477198);
  EXPECT_EQ(g.IntN(5), 3);
  EXPECT_EQ(g.IntN(1000), 336);
}

TEST(Rng, DeriveAndFromInt) {
  EXPECT_EQ(FromInt(0), (Seed{0, 0x9e3779b97f4a7c15ULL}));
  Seed s = FromInt(42);
  EXPECT_EQ(s.Derive("mini:1"), s.Derive("mini:1"));
  EXPECT_NE(s.Derive("mini:1"), s.Derive("mini:2"));
  EXPECT_NE(s.Derive("mini:1"), FromInt(43).Derive("mini:1"));
  // An invalid byte mixes in as U+FFFD, the same as the character itself.
  EXPECT_EQ(s.Derive("a\xff"), s.Derive("a\xEF\xBF\xBD"));
}

TEST(Rng, SameSeedSameStream) {
  Rand a = Seed{7, 9}.New(), b = Seed{7, 9}.New();
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(a.Uint64(), b.Uint64());
    ASSERT_EQ(a.Float(), b.Float());
    ASSERT_EQ(a.IntN(7), b.IntN(7));
  }
}

TEST(Rng, DrawRanges) {
  Rand g = FromInt(3).New();
  std::vector<int> seen(6);
  for (int i = 0; i < 3000; ++i) {
    double f = g.Float();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
    int k = g.IntN(6);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 6);
    seen[k]++;
    ASSERT_EQ(g.IntN(8) & ~7, 0);
  }
  for (int n : seen) EXPECT_GT(n, 400);  // each value about 500 times
  // n = 1 always gives 0; n < 1 gives 0 without drawing.
  Rand h = g;
  EXPECT_EQ(g.IntN(0), 0);
  EXPECT_EQ(g, h);
  EXPECT_EQ(g.IntN(1), 0);
  EXPECT_NE(g, h);
}

TEST(Rng, UniformRejectsBiasedProducts) {
  // n = 2^63 + 1: almost half of the products fall below the threshold
  // (2^64 - n) mod n = 2^63 - 1, so rejection must happen within a few draws;
  // every result is still below n.
  const uint64_t n = (1ULL << 63) + 1;
  Rand g = Seed{1, 2}.New();
  for (int i = 0; i < 200; ++i) ASSERT_LT(g.Uint64N(n), n);
}

TEST(Rng, NewSeedDiffers) {
  // Two draws from the OS source colliding would mean it is not random at all.
  EXPECT_NE(NewSeed(), NewSeed());
}

}  // namespace
}  // namespace ekiroam::rng
