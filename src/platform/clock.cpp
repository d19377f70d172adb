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

std::pair<int, int> FitWindow(int w, int h, int usableW, int usableH) {
  if (usableW <= 0 || usableH <= 0 || (w <= usableW && h <= usableH)) return {w, h};
  const int k = std::max(1, std::min(usableW / ScreenW, usableH / ScreenH));
  return {ScreenW * k, ScreenH * k};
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

void ChangedBands(const gfx::Image& frame, const std::vector<uint8_t>& shown, std::vector<Rect>& bands) {
  // Rows this close count as one band: fewer, larger updates of the window
  // cost less than many thin ones.
  constexpr int kJoin = 8;
  // Beyond this many bands one update of all that changed is cheaper.
  constexpr size_t kMaxBands = 8;
  const size_t rowBytes = static_cast<size_t>(frame.W) * 4;
  bands.clear();
  if (shown.size() != frame.Pix.size()) {
    bands.push_back({0, 0, frame.W, frame.H});
    return;
  }
  int lastChanged = -kJoin - 1;
  for (int y = 0; y < frame.H; y++) {
    const uint8_t* a = frame.Pix.data() + y * rowBytes;
    const uint8_t* b = shown.data() + y * rowBytes;
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    int x0 = 0, x1 = frame.W;
    while (std::memcmp(a + x0 * 4, b + x0 * 4, 4) == 0) x0++;
    while (std::memcmp(a + (x1 - 1) * 4, b + (x1 - 1) * 4, 4) == 0) x1--;
    if (y - lastChanged <= kJoin) {
      Rect& r = bands.back();
      const int right = std::max(r.X + r.W, x1);
      r.X = std::min(r.X, x0);
      r.W = right - r.X;
      r.H = y + 1 - r.Y;
    } else {
      bands.push_back({x0, y, x1 - x0, 1});
    }
    lastChanged = y;
  }
  if (bands.size() > kMaxBands) {
    Rect all = bands.front();
    for (const Rect& r : bands) {
      const int right = std::max(all.X + all.W, r.X + r.W);
      all.X = std::min(all.X, r.X);
      all.W = right - all.X;
    }
    all.H = bands.back().Y + bands.back().H - all.Y;
    bands.clear();
    bands.push_back(all);
  }
}

namespace {

// The first window pixel (of a line of n pixels showing a frame line of m)
// that shows frame pixel i or a later one.
int firstShowing(int i, int m, int n) { return static_cast<int>((static_cast<int64_t>(i) * n + m - 1) / m); }

}  // namespace

Rect WindowPart(Rect src, int frameW, int frameH, Rect fit) {
  if (frameW <= 0 || frameH <= 0) return {};
  const int x0 = firstShowing(src.X, frameW, fit.W), x1 = firstShowing(src.X + src.W, frameW, fit.W);
  const int y0 = firstShowing(src.Y, frameH, fit.H), y1 = firstShowing(src.Y + src.H, frameH, fit.H);
  return {fit.X + x0, fit.Y + y0, x1 - x0, y1 - y0};
}

void PackScaled(const gfx::Image& frame, Rect src, Rect fit, uint8_t* dst, int pitch, PixelLayout layout,
                std::vector<uint32_t>& row) {
  const Rect out = WindowPart(src, frame.W, frame.H, fit);
  if (out.W <= 0 || out.H <= 0) return;
  row.resize(static_cast<size_t>(out.W));
  const size_t rowBytes = static_cast<size_t>(frame.W) * 4;
  int lastY = -1;
  for (int y = out.Y; y < out.Y + out.H; y++) {
    const int sy = static_cast<int>(static_cast<int64_t>(y - fit.Y) * frame.H / fit.H);
    uint8_t* line = dst + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(out.X) * 4;
    if (sy == lastY) {
      // The same frame row again: a copy of the window row above.
      std::memcpy(line, line - pitch, row.size() * 4);
      continue;
    }
    lastY = sy;
    const uint8_t* s = frame.Pix.data() + static_cast<size_t>(sy) * rowBytes;
    // Frame column sx = ⌊(window x − fit.X) · W / fit.W⌋, stepped without dividing.
    const int64_t start = static_cast<int64_t>(out.X - fit.X) * frame.W;
    int sx = static_cast<int>(start / fit.W), rem = static_cast<int>(start % fit.W);
    uint32_t v = 0;
    int packed = -1;
    for (int x = 0; x < out.W; x++) {
      if (sx != packed) {
        const uint8_t* p = s + static_cast<size_t>(sx) * 4;
        v = static_cast<uint32_t>(p[0]) << layout.RShift | static_cast<uint32_t>(p[1]) << layout.GShift |
            static_cast<uint32_t>(p[2]) << layout.BShift | static_cast<uint32_t>(p[3]) << layout.AShift;
        packed = sx;
      }
      row[static_cast<size_t>(x)] = v;
      rem += frame.W;
      while (rem >= fit.W) rem -= fit.W, sx++;
    }
    std::memcpy(line, row.data(), row.size() * 4);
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
