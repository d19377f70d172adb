#include "platform/clock.hpp"

#include <algorithm>
#include <cmath>

namespace ekiroam::platform {

int FrameClock::Advance(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  const double ticks = std::round(seconds / Tick);
  if (ticks >= 1 && std::abs(seconds - ticks * Tick) < Snap) seconds = ticks * Tick;
  acc_ = std::min(acc_ + seconds, MaxCatchUp);
  int n = 0;
  // A hair of tolerance so that six snapped frames of 1/60 s are six ticks,
  // not five and a rounding error.
  while (acc_ >= Tick - 1e-9) {
    acc_ -= Tick;
    n++;
  }
  if (acc_ < 0) acc_ = 0;
  return n;
}

Rect FitFrame(int w, int h, int outW, int outH) {
  if (w <= 0 || h <= 0 || outW <= 0 || outH <= 0) return {};
  const int k = std::min(outW / w, outH / h);
  int dw = w * k, dh = h * k;
  if (k < 1) {
    const double s = std::min(static_cast<double>(outW) / w, static_cast<double>(outH) / h);
    dw = std::max(1, static_cast<int>(w * s)), dh = std::max(1, static_cast<int>(h * s));
  }
  return {(outW - dw) / 2, (outH - dh) / 2, dw, dh};
}

}  // namespace ekiroam::platform
