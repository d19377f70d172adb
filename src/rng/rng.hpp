// Seeds and random generators. Every random decision of a run comes from a
// generator made from a seed derived from the run's seed with a text label,
// so a run replays exactly from its seed and two labels never share a stream.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/format.hpp"

namespace ekiroam::rng {

class Rand;

// A 128-bit seed: A is the generator's high state word, B the low one.
struct Seed {
  uint64_t A = 0;
  uint64_t B = 0;

  // A new seed mixed from this one and a label; pure.
  Seed Derive(std::string_view label) const;
  // A generator starting at this seed.
  Rand New() const;

  bool operator==(const Seed&) const = default;
};

void FormatRecord(const Seed& s, core::FmtRecord& r);

// 16 bytes from the OS's cryptographic source (A first, each little-endian).
// The game cannot run without it: a failing source ends the program.
Seed NewSeed();
// The fixed seed of the -seed option: A = x, B = x XOR 0x9e3779b97f4a7c15.
Seed FromInt(uint64_t x);

// The 128-bit PCG generator with the DXSM output function.
class Rand {
 public:
  Rand() = default;
  explicit Rand(Seed s);

  // The next raw 64-bit output.
  uint64_t Uint64();
  // A float in [0, 1): the low 53 bits of one output times 2^-53.
  double Float();
  // A uniform integer in [0, n) for n >= 1 (n < 1 gives 0 and draws nothing).
  // Powers of two mask the output; other n use multiply-and-reject.
  uint64_t Uint64N(uint64_t n);
  int IntN(int n);
  // Fisher–Yates from the last position down: swap(i, IntN(i + 1)).
  template <class Swap>
  void Shuffle(int n, Swap&& swap) {
    for (int i = n - 1; i > 0; --i) {
      int j = IntN(i + 1);
      swap(i, j);
    }
  }

  bool operator==(const Rand&) const = default;

 private:
  unsigned __int128 state_ = 0;
};

}  // namespace ekiroam::rng
