#include "rng/rng.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/log.hpp"
#include "core/utf8.hpp"

namespace ekiroam::rng {

namespace {

using u128 = unsigned __int128;

constexpr u128 make128(uint64_t hi, uint64_t lo) { return (static_cast<u128>(hi) << 64) | lo; }

constexpr u128 kMul = make128(0x2360ed051fc65da4ULL, 0x4385df649fccf645ULL);
constexpr u128 kInc = make128(0x5851f42d4c957f2dULL, 0x14057b7ef767814fULL);

uint64_t littleEndian(const unsigned char* b) {
  uint64_t v = 0;
  for (int k = 7; k >= 0; --k) v = (v << 8) | b[k];
  return v;
}

}  // namespace

void FormatRecord(const Seed& s, core::FmtRecord& r) { r.Add("A", s.A).Add("B", s.B); }

Seed NewSeed() {
  unsigned char buf[16];
  size_t got = 0;
  while (got < sizeof buf) {
    ssize_t n = getrandom(buf + got, sizeof buf - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Without the OS source no seed can be trusted to differ between runs.
      core::LogLine(std::string("rng: kunde inte läsa slump från OS: ") + std::strerror(errno));
      std::exit(1);
    }
    got += static_cast<size_t>(n);
  }
  return Seed{littleEndian(buf), littleEndian(buf + 8)};
}

Seed FromInt(uint64_t x) { return Seed{x, x ^ 0x9e3779b97f4a7c15ULL}; }

Seed Seed::Derive(std::string_view label) const {
  Rand g = New();
  uint64_t a = g.Uint64();
  uint64_t b = g.Uint64();
  size_t i = 0;
  while (i < label.size()) {
    auto [c, n] = core::DecodeRune(label, i);
    i += n == 0 ? 1 : n;
    a ^= static_cast<uint64_t>(c) * 0x100000001b3ULL;
    b = b * 31 + static_cast<uint64_t>(c);
  }
  return Seed{a, b};
}

Rand Seed::New() const { return Rand(*this); }

Rand::Rand(Seed s) : state_(make128(s.A, s.B)) {}

uint64_t Rand::Uint64() {
  state_ = state_ * kMul + kInc;
  uint64_t hi = static_cast<uint64_t>(state_ >> 64);
  uint64_t lo = static_cast<uint64_t>(state_);
  hi ^= hi >> 32;
  hi *= 0xda942042e4dd58b5ULL;
  hi ^= hi >> 48;
  return hi * (lo | 1);
}

double Rand::Float() { return static_cast<double>(Uint64() & ((1ULL << 53) - 1)) * 0x1p-53; }

uint64_t Rand::Uint64N(uint64_t n) {
  if (n == 0) return 0;
  if ((n & (n - 1)) == 0) return Uint64() & (n - 1);
  // (2^64 - n) mod n: the low products below it would bias the result.
  const uint64_t threshold = (0 - n) % n;
  for (;;) {
    u128 m = static_cast<u128>(Uint64()) * n;
    if (static_cast<uint64_t>(m) >= threshold) return static_cast<uint64_t>(m >> 64);
  }
}

int Rand::IntN(int n) {
  if (n < 1) return 0;
  return static_cast<int>(Uint64N(static_cast<uint64_t>(n)));
}

}  // namespace ekiroam::rng
