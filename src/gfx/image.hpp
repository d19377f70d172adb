// The software canvas: premultiplied RGBA8 images and the drawing operations
// every screen is built from. Everything blends source-over:
//   dst = src + dst × (255 − src.a) / 255
#pragma once

#include <cstdint>
#include <vector>

namespace ekiroam::gfx {

// A colour with premultiplied alpha: (r, g, b, a) are already multiplied by
// the alpha, so "panel 24,20,37 at alpha 230" is exactly these four bytes.
struct Color {
  uint8_t R = 0, G = 0, B = 0, A = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color White{255, 255, 255, 255};
inline constexpr Color Black{0, 0, 0, 255};
inline constexpr Color Transparent{0, 0, 0, 0};

// Factors applied to every source pixel's four channels before blending.
// Scaling a white pixel by a colour's channels/255 gives that colour.
struct ColorScale {
  float R = 1, G = 1, B = 1, A = 1;
  // The factors that tint white to c.
  static ColorScale Of(Color c) { return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f}; }
  friend bool operator==(const ColorScale&, const ColorScale&) = default;
};

// Pixels in rows top to bottom, four bytes (R, G, B, A) each, premultiplied.
struct Image {
  int W = 0, H = 0;
  std::vector<uint8_t> Pix;

  Image() = default;
  // A transparent image; negative sizes count as 0.
  Image(int w, int h);

  bool Empty() const { return W <= 0 || H <= 0; }
  // The pixel at (x, y); transparent outside the image.
  Color At(int x, int y) const;
  // Overwrites one pixel (no blending); ignored outside the image.
  void Set(int x, int y, Color c);
  // Overwrites every pixel with c (no blending).
  void Fill(Color c);
  friend bool operator==(const Image&, const Image&) = default;
};

// Source-over: src + dst × (255 − src.a) / 255, per channel, rounded.
Color Blend(Color dst, Color src);
// Each channel times its factor, rounded and clamped to 0..255.
Color Scale(Color c, ColorScale s);

// Fills the pixels whose centres lie inside [x, x+w) × [y, y+h), blending.
void FillRect(Image& dst, double x, double y, double w, double h, Color c);
// A line from (x0, y0) to (x1, y1), width pixels wide, with square ends (it
// reaches width/2 beyond both end points). Covers the pixels whose centres
// lie inside that rotated rectangle.
void DrawLine(Image& dst, double x0, double y0, double x1, double y1, double width, Color c);

struct DrawOptions {
  // Where the top-left corner of the (unrotated, scaled) image goes; rounded
  // halves away from zero.
  double X = 0, Y = 0;
  // Nearest-neighbour scale; a scale of 0 or less draws nothing.
  double ScaleX = 1, ScaleY = 1;
  // Clockwise quarter turns about the centre of the scaled image (any
  // integer; taken modulo 4).
  int QuarterTurns = 0;
  ColorScale Color;
};

// Draws src onto dst: scaled, turned about its centre, translated, tinted,
// blended source-over.
void DrawImage(Image& dst, const Image& src, const DrawOptions& op = {});
// Shorthand for a plain translated draw.
inline void DrawImageAt(Image& dst, const Image& src, double x, double y) {
  DrawOptions op;
  op.X = x, op.Y = y;
  DrawImage(dst, src, op);
}

// A copy of the rectangle [x, x+w) × [y, y+h) clipped to the image.
Image SubImage(const Image& src, int x, int y, int w, int h);

}  // namespace ekiroam::gfx
