// The minigames' random draws: one generator per game, made from the
// minigame's seed and the game's own label.
#pragma once

#include <string_view>

#include "rng/rng.hpp"

namespace ekiroam::minigame {

struct randSrc {
  rng::Rand r;

  double Float() { return r.Float(); }
  int intn(int n) { return r.IntN(n); }
  template <class Swap>
  void shuffle(int n, Swap&& swap) {
    r.Shuffle(n, swap);
  }
  double between(double a, double b) { return a + Float() * (b - a); }
};

inline randSrc newRand(rng::Seed seed, std::string_view label) { return randSrc{seed.Derive(label).New()}; }

// Countdowns end when no more than this is left, so that whole numbers of
// 1/60 s ticks finish them despite rounding.
inline constexpr double timeEps = 1e-9;

}  // namespace ekiroam::minigame
