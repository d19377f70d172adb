#include "platform/clock.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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

std::vector<Rect> LetterboxBars(Rect r, int outW, int outH) {
  std::vector<Rect> bars;
  auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) bars.push_back({x, y, w, h});
  };
  const int top = std::clamp(r.Y, 0, outH), bottom = std::clamp(r.Y + r.H, top, outH);
  add(0, 0, outW, top);
  add(0, bottom, outW, outH - bottom);
  const int left = std::clamp(r.X, 0, outW), right = std::clamp(r.X + r.W, left, outW);
  add(0, top, left, bottom - top);
  add(right, top, outW - right, bottom - top);
  return bars;
}

void PackFrame(const gfx::Image& frame, uint8_t* dst, int pitch, PixelLayout layout) {
  const size_t rowBytes = static_cast<size_t>(frame.W) * 4;
  uint32_t probe = 0x04030201;  // the bytes 1, 2, 3, 4 in memory when little-endian
  uint8_t first = 0;
  std::memcpy(&first, &probe, 1);
  const bool little = first == 1;
  if (little && layout == PixelLayout{}) {
    // Already in memory order R, G, B, A: plain row copies.
    for (int y = 0; y < frame.H; y++) {
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * pitch, frame.Pix.data() + y * rowBytes, rowBytes);
    }
    return;
  }
  for (int y = 0; y < frame.H; y++) {
    const uint8_t* s = frame.Pix.data() + y * rowBytes;
    uint8_t* row = dst + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < frame.W; x++, s += 4) {
      const uint32_t v =
          static_cast<uint32_t>(s[0]) << layout.RShift | static_cast<uint32_t>(s[1]) << layout.GShift |
          static_cast<uint32_t>(s[2]) << layout.BShift | static_cast<uint32_t>(s[3]) << layout.AShift;
      std::memcpy(row + static_cast<ptrdiff_t>(x) * 4, &v, 4);
    }
  }
}

bool ToLogical(const Rect& frame, double px, double py, int& x, int& y) {
  x = y = -1;
  if (frame.W <= 0 || frame.H <= 0 || px < frame.X || py < frame.Y || px >= frame.X + frame.W ||
      py >= frame.Y + frame.H)
    return false;
  x = static_cast<int>((px - frame.X) * ScreenW / frame.W);
  y = static_cast<int>((py - frame.Y) * ScreenH / frame.H);
  return true;
}

bool PointerRest::Seen(uint64_t now) {
  last_ = now;
  const bool show = !shown_;
  shown_ = true;
  return show;
}

bool PointerRest::Rest(uint64_t now) {
  if (!shown_ || now - last_ < hideMs_) return false;
  shown_ = false;
  return true;
}

int64_t PointerRest::UntilHide(uint64_t now) const {
  if (!shown_) return -1;
  return now - last_ >= hideMs_ ? 0 : static_cast<int64_t>(hideMs_ - (now - last_));
}

namespace {

// Characters, not bytes: UTF-8 continuation bytes do not count.
int columnsOf(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

std::string WrapForBox(std::string_view text, int columns) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    int used = 0;
    size_t i = 0;
    while (i < para.size()) {
      size_t j = para.find(' ', i);
      if (j == std::string_view::npos) j = para.size();
      std::string_view word = para.substr(i, j - i);
      const int w = columnsOf(word);
      if (used > 0 && used + 1 + w > columns) {
        out += '\n';
        used = 0;
      } else if (used > 0) {
        out += ' ';
        ++used;
      }
      out += word;
      used += w;
      i = j + 1;
    }
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace ekiroam::platform
