#include "gfx/image.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace ekiroam::gfx {

namespace {

uint8_t clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Far beyond any image, yet safe to convert to int.
constexpr double kFar = 1 << 28;
int toPixel(double v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }
// Halves away from zero, as every drawing position is rounded.
int roundPos(double v) { return toPixel(std::round(v)); }
bool finite(std::initializer_list<double> vs) {
  for (double v : vs) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

inline void blendInto(uint8_t* d, Color s) {
  if (s.A == 255) {
    d[0] = s.R, d[1] = s.G, d[2] = s.B, d[3] = 255;
    return;
  }
  if (s.A == 0 && s.R == 0 && s.G == 0 && s.B == 0) return;
  const int inv = 255 - s.A;
  d[0] = clamp255(s.R + (d[0] * inv + 127) / 255);
  d[1] = clamp255(s.G + (d[1] * inv + 127) / 255);
  d[2] = clamp255(s.B + (d[2] * inv + 127) / 255);
  d[3] = clamp255(s.A + (d[3] * inv + 127) / 255);
}

bool isIdentity(const ColorScale& s) { return s.R == 1 && s.G == 1 && s.B == 1 && s.A == 1; }

// v × f rounded half away from zero and clamped to 0..255, without lround:
// the product of a byte and a float is exact in a double, and for a positive
// x below 255 truncating x + 0.5 rounds it the same way.
inline uint8_t scaleChannel(uint8_t v, float f) {
  const double x = v * static_cast<double>(f);
  if (!(x > 0)) return 0;  // NaN too
  if (x >= 255) return 255;
  return static_cast<uint8_t>(x + 0.5);
}

inline uint32_t packed(Color c) {
  uint32_t v;
  std::memcpy(&v, &c, 4);
  return v;
}

// n pixels of one colour over d: a 32-bit fill when opaque, nothing when
// fully transparent, the blend otherwise.
void fillRow(uint8_t* d, int n, Color c) {
  if (c.A == 255) {
    const uint32_t v = packed(c);
    for (int i = 0; i < n; i++) std::memcpy(d + 4 * i, &v, 4);
    return;
  }
  if (c == Transparent) return;
  if (c.R > c.A || c.G > c.A || c.B > c.A) {
    // Not premultiplied: a channel may saturate, which only the plain blend handles.
    for (int i = 0; i < n; i++) blendInto(d + 4 * i, c);
    return;
  }
  // Two channels at a time in 16-bit lanes of a 32-bit word. With the source
  // premultiplied no channel can pass 255, and (x + 128 + ((x + 128) >> 8))
  // >> 8 is (x + 127) / 255 for every x the product can take.
  const uint32_t inv = 255u - c.A;
  const uint32_t src = packed(c);
  constexpr uint32_t kLanes = 0x00ff00ff, kHalf = 0x00800080;
  for (int i = 0; i < n; i++) {
    uint32_t p;
    std::memcpy(&p, d + 4 * i, 4);
    uint32_t lo = (p & kLanes) * inv + kHalf, hi = ((p >> 8) & kLanes) * inv + kHalf;
    lo = ((lo + ((lo >> 8) & kLanes)) >> 8) & kLanes;
    hi = (hi + ((hi >> 8) & kLanes)) & ~kLanes;
    p = src + (lo | hi);
    std::memcpy(d + 4 * i, &p, 4);
  }
}

// n source pixels over n destination pixels: runs of opaque pixels are
// copied, runs of fully transparent ones skipped, the rest blended.
void blendRow(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  while (i < n) {
    int j = i;
    while (j < n && s[4 * j + 3] == 255) j++;
    if (j > i) {
      std::memcpy(d + 4 * i, s + 4 * i, static_cast<size_t>(j - i) * 4);
      i = j;
      continue;
    }
    while (j < n && packed({s[4 * j], s[4 * j + 1], s[4 * j + 2], s[4 * j + 3]}) == 0) j++;
    if (j > i) {
      i = j;
      continue;
    }
    blendInto(d + 4 * i, {s[4 * i], s[4 * i + 1], s[4 * i + 2], s[4 * i + 3]});
    i++;
  }
}

// Scale with the last colour remembered: a glyph or a tinted sprite has few
// colours, so most pixels take the answer of the one before.
class Tinter {
 public:
  explicit Tinter(ColorScale s) : s_(s) {}
  Color operator()(Color c) {
    if (!(c == in_) || !valid_) {
      in_ = c;
      out_ = Scale(c, s_);
      valid_ = true;
    }
    return out_;
  }

 private:
  ColorScale s_;
  Color in_{}, out_{};
  bool valid_ = false;
};

}  // namespace

Image::Image(int w, int h) : W(std::max(w, 0)), H(std::max(h, 0)) {
  Pix.assign(static_cast<size_t>(W) * static_cast<size_t>(H) * 4, 0);
}

Color Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= W || y >= H) return Transparent;
  const uint8_t* p = &Pix[(static_cast<size_t>(y) * W + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= W || y >= H) return;
  uint8_t* p = &Pix[(static_cast<size_t>(y) * W + x) * 4];
  p[0] = c.R, p[1] = c.G, p[2] = c.B, p[3] = c.A;
}

void Image::Fill(Color c) {
  const uint32_t v = packed(c);
  uint8_t* p = Pix.data();
  const size_t n = Pix.size() / 4;
  for (size_t i = 0; i < n; i++) std::memcpy(p + 4 * i, &v, 4);
}

Color Blend(Color dst, Color src) {
  uint8_t d[4] = {dst.R, dst.G, dst.B, dst.A};
  blendInto(d, src);
  return {d[0], d[1], d[2], d[3]};
}

Color Scale(Color c, ColorScale s) {
  return {scaleChannel(c.R, s.R), scaleChannel(c.G, s.G), scaleChannel(c.B, s.B), scaleChannel(c.A, s.A)};
}

void FillRect(Image& dst, double x, double y, double w, double h, Color c) {
  if (!(w > 0) || !(h > 0) || dst.Empty() || !finite({x, y, w, h})) return;
  // Pixel i is covered when its centre i + 0.5 lies in [x, x + w).
  const double lx = std::ceil(x - 0.5), hx = std::ceil(x + w - 0.5);
  const double ly = std::ceil(y - 0.5), hy = std::ceil(y + h - 0.5);
  const int x0 = static_cast<int>(std::clamp(lx, 0.0, static_cast<double>(dst.W)));
  const int x1 = static_cast<int>(std::clamp(hx, 0.0, static_cast<double>(dst.W)));
  const int y0 = static_cast<int>(std::clamp(ly, 0.0, static_cast<double>(dst.H)));
  const int y1 = static_cast<int>(std::clamp(hy, 0.0, static_cast<double>(dst.H)));
  if (x0 >= x1) return;
  for (int j = y0; j < y1; j++) fillRow(&dst.Pix[(static_cast<size_t>(j) * dst.W + x0) * 4], x1 - x0, c);
}

void DrawLine(Image& dst, double x0, double y0, double x1, double y1, double width, Color c) {
  if (!(width > 0) || dst.Empty() || !finite({x0, y0, x1, y1, width})) return;
  double dx = x1 - x0, dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  if (len > 0) {
    dx /= len, dy /= len;
  } else {
    dx = 1, dy = 0;  // a point: an axis-aligned square of the line's width
  }
  const double hw = width / 2;
  // Bounding box of the rectangle (square ends reach hw past both ends).
  const double ex = std::abs(dx) * hw + std::abs(dy) * hw, ey = std::abs(dy) * hw + std::abs(dx) * hw;
  const int bx0 = std::max(0, toPixel(std::floor(std::min(x0, x1) - ex)));
  const int bx1 = std::min(dst.W, toPixel(std::ceil(std::max(x0, x1) + ex)) + 1);
  const int by0 = std::max(0, toPixel(std::floor(std::min(y0, y1) - ey)));
  const int by1 = std::min(dst.H, toPixel(std::ceil(std::max(y0, y1) + ey)) + 1);
  for (int j = by0; j < by1; j++) {
    for (int i = bx0; i < bx1; i++) {
      const double px = i + 0.5 - x0, py = j + 0.5 - y0;
      const double along = px * dx + py * dy;    // distance along the line from its start
      const double across = -px * dy + py * dx;  // signed distance from its axis
      if (along >= -hw && along < len + hw && across >= -hw && across < hw) {
        blendInto(&dst.Pix[(static_cast<size_t>(j) * dst.W + i) * 4], c);
      }
    }
  }
}

void DrawImage(Image& dst, const Image& src, const DrawOptions& op) {
  if (src.Empty() || dst.Empty() || !(op.ScaleX > 0) || !(op.ScaleY > 0) ||
      !finite({op.X, op.Y, op.ScaleX, op.ScaleY})) {
    return;
  }
  const int ox = roundPos(op.X), oy = roundPos(op.Y);
  const int turns = ((op.QuarterTurns % 4) + 4) % 4;
  const bool tint = !isIdentity(op.Color);

  if (turns == 0 && op.ScaleX == 1 && op.ScaleY == 1) {
    // The common case (tiles, sprites, glyphs): a straight copy with blending.
    const int x0 = std::max(0, ox), x1 = std::min(dst.W, ox + src.W);
    const int y0 = std::max(0, oy), y1 = std::min(dst.H, oy + src.H);
    if (x0 >= x1 || y0 >= y1) return;
    Tinter tinted(op.Color);
    for (int j = y0; j < y1; j++) {
      const uint8_t* s = &src.Pix[(static_cast<size_t>(j - oy) * src.W + (x0 - ox)) * 4];
      uint8_t* d = &dst.Pix[(static_cast<size_t>(j) * dst.W + x0) * 4];
      if (!tint) {
        blendRow(d, s, x1 - x0);
        continue;
      }
      for (int i = x0; i < x1; i++, s += 4, d += 4) {
        const Color c{s[0], s[1], s[2], s[3]};
        if (c == Transparent) continue;  // tinted it stays transparent
        blendInto(d, tinted(c));
      }
    }
    return;
  }

  const double dw = src.W * op.ScaleX, dh = src.H * op.ScaleY;
  if (dw > kFar || dh > kFar) return;  // nothing sensible to draw
  const double cx = ox + dw / 2, cy = oy + dh / 2;
  const double bw = (turns % 2 == 1) ? dh : dw, bh = (turns % 2 == 1) ? dw : dh;
  const int x0 = std::max(0, toPixel(std::floor(cx - bw / 2)));
  const int x1 = std::min(dst.W, toPixel(std::ceil(cx + bw / 2)));
  const int y0 = std::max(0, toPixel(std::floor(cy - bh / 2)));
  const int y1 = std::min(dst.H, toPixel(std::ceil(cy + bh / 2)));
  Tinter tinted(op.Color);
  for (int j = y0; j < y1; j++) {
    for (int i = x0; i < x1; i++) {
      // Undo the clockwise turns (screen y points down): (x, y) → (y, −x).
      double rx = i + 0.5 - cx, ry = j + 0.5 - cy;
      for (int t = 0; t < turns; t++) {
        const double nx = ry, ny = -rx;
        rx = nx, ry = ny;
      }
      const double u = (rx + dw / 2) / op.ScaleX, v = (ry + dh / 2) / op.ScaleY;
      if (u < 0 || v < 0) continue;
      const int sx = static_cast<int>(u), sy = static_cast<int>(v);
      if (sx >= src.W || sy >= src.H) continue;
      Color c = src.At(sx, sy);
      blendInto(&dst.Pix[(static_cast<size_t>(j) * dst.W + i) * 4], tint ? tinted(c) : c);
    }
  }
}

Image SubImage(const Image& src, int x, int y, int w, int h) {
  const int x0 = std::clamp(x, 0, src.W), y0 = std::clamp(y, 0, src.H);
  const int x1 = std::clamp(x + std::max(w, 0), 0, src.W), y1 = std::clamp(y + std::max(h, 0), 0, src.H);
  Image out(x1 - x0, y1 - y0);
  if (out.Empty()) return Image();
  for (int j = 0; j < out.H; j++) {
    std::copy_n(&src.Pix[(static_cast<size_t>(y0 + j) * src.W + x0) * 4], static_cast<size_t>(out.W) * 4,
                &out.Pix[static_cast<size_t>(j) * out.W * 4]);
  }
  return out;
}

}  // namespace ekiroam::gfx
