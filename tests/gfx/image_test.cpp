#include "gfx/image.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ekiroam::gfx {
namespace {

constexpr Color kA{255, 0, 0, 255}, kB{0, 255, 0, 255}, kC{0, 0, 255, 255}, kD{255, 255, 255, 255};

// The image as rows of characters: '.' transparent, and a letter per known colour.
std::vector<std::string> picture(const Image& img) {
  std::vector<std::string> rows;
  for (int y = 0; y < img.H; y++) {
    std::string r;
    for (int x = 0; x < img.W; x++) {
      const Color c = img.At(x, y);
      r += c == Transparent ? '.' : c == kA ? 'a' : c == kB ? 'b' : c == kC ? 'c' : c == kD ? 'd' : '?';
    }
    rows.push_back(r);
  }
  return rows;
}

// [a b]
// [c d]
Image quad() {
  Image q(2, 2);
  q.Set(0, 0, kA), q.Set(1, 0, kB), q.Set(0, 1, kC), q.Set(1, 1, kD);
  return q;
}

TEST(Blend, SourceOverPremultiplied) {
  struct Case {
    Color dst, src, want;
  } cases[] = {
      {{10, 20, 30, 255}, {1, 2, 3, 255}, {1, 2, 3, 255}},   // opaque source replaces
      {{10, 20, 30, 255}, {0, 0, 0, 0}, {10, 20, 30, 255}},  // transparent source keeps
      {{255, 255, 255, 255}, {0, 0, 128, 128}, {127, 127, 255, 255}},
      {{0, 0, 0, 0}, {24, 20, 37, 230}, {24, 20, 37, 230}},  // onto nothing: the source
      {{200, 100, 0, 200}, {50, 50, 50, 100}, {172, 111, 50, 222}},
  };
  for (const auto& c : cases) {
    const Color got = Blend(c.dst, c.src);
    EXPECT_EQ(got, c.want) << int(got.R) << "," << int(got.G) << "," << int(got.B) << "," << int(got.A);
  }
}

TEST(FillRect, FractionalEdgesCoverPixelCentresInside) {
  struct Case {
    double x, y, w, h;
    std::vector<std::string> want;
  } cases[] = {
      {1, 0, 2, 1, {".aa..", ".....", "....."}},
      {0.5, 0.5, 2, 1, {"aa...", ".....", "....."}},    // centres on the left/top edge are inside
      {0.6, 1.4, 2, 1.1, {".....", ".aa..", "....."}},  // ... on the right/bottom edge are not
      {0.6, 0, 0.8, 1, {".....", ".....", "....."}},    // covers no centre
      {-3, -3, 5, 4.5, {"aa...", ".....", "....."}},    // clipped; 1.5 is the bottom edge
      {3, 0, -2, 3, {".....", ".....", "....."}},       // negative size draws nothing
  };
  for (const auto& c : cases) {
    Image img(5, 3);
    FillRect(img, c.x, c.y, c.w, c.h, kA);
    EXPECT_EQ(picture(img), c.want) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(FillRect, BlendsOverWhatIsThere) {
  Image img(1, 1);
  img.Fill({255, 255, 255, 255});
  FillRect(img, 0, 0, 1, 1, {24, 20, 37, 230});
  EXPECT_EQ(img.At(0, 0), (Color{49, 45, 62, 255}));  // 24 + 255·25/255, ...
}

TEST(DrawLine, WidthAndSquareEnds) {
  Image img(8, 7);
  DrawLine(img, 2, 3, 5, 3, 2, kA);  // reaches one pixel past both ends
  EXPECT_EQ(picture(img), (std::vector<std::string>{"........", "........", ".aaaaa..", ".aaaaa..",
                                                    "........", "........", "........"}));
  Image v(5, 6);
  DrawLine(v, 2.5, 1, 2.5, 4, 1, kA);  // y from 0.5 to 4.5: centres 0.5 to 3.5
  EXPECT_EQ(picture(v), (std::vector<std::string>{"..a..", "..a..", "..a..", "..a..", ".....", "....."}));
  // A diagonal of width 1 keeps to the pixels along it.
  Image d(5, 5);
  DrawLine(d, 0.5, 0.5, 4.5, 4.5, 1, kA);
  EXPECT_EQ(picture(d), (std::vector<std::string>{"a....", ".a...", "..a..", "...a.", "....a"}));
}

TEST(DrawImage, QuarterTurnsClockwiseAboutTheCentre) {
  struct Case {
    int turns;
    std::vector<std::string> want;
  } cases[] = {
      {0, {"....", ".ab.", ".cd.", "...."}}, {1, {"....", ".ca.", ".db.", "...."}},
      {2, {"....", ".dc.", ".ba.", "...."}}, {3, {"....", ".bd.", ".ac.", "...."}},
      {4, {"....", ".ab.", ".cd.", "...."}}, {-1, {"....", ".bd.", ".ac.", "...."}},
  };
  for (const auto& c : cases) {
    Image img(4, 4);
    DrawOptions op;
    op.X = 1, op.Y = 1, op.QuarterTurns = c.turns;
    DrawImage(img, quad(), op);
    EXPECT_EQ(picture(img), c.want) << c.turns << " turns";
  }
}

TEST(DrawImage, NonSquareTurnKeepsItsCentre) {
  Image bar(4, 2);  // a a b b / c c d d
  for (int x = 0; x < 4; x++) bar.Set(x, 0, x < 2 ? kA : kB), bar.Set(x, 1, x < 2 ? kC : kD);
  Image img(4, 6);
  DrawOptions op;
  op.X = 0, op.Y = 2, op.QuarterTurns = 1;  // centre (2, 3): turned it spans x 1..3, y 1..5
  DrawImage(img, bar, op);
  EXPECT_EQ(picture(img), (std::vector<std::string>{"....", ".ca.", ".ca.", ".db.", ".db.", "...."}));
}

TEST(DrawImage, NearestScalingAndRoundedPositions) {
  Image img(7, 4);
  DrawOptions op;
  op.X = 0.5, op.ScaleX = 1.5, op.ScaleY = 2;  // x rounds half away from zero to 1
  DrawImage(img, quad(), op);
  EXPECT_EQ(picture(img), (std::vector<std::string>{".abb...", ".abb...", ".cdd...", ".cdd..."}));

  Image neg(3, 2);
  DrawOptions n;
  n.X = -0.5, n.Y = -0.5;  // -0.5 rounds to -1
  DrawImage(neg, quad(), n);
  EXPECT_EQ(picture(neg), (std::vector<std::string>{"d..", "..."}));
  neg.Fill(Transparent);
  n.X = -0.49, n.Y = 0.49;  // both round to 0
  DrawImage(neg, quad(), n);
  EXPECT_EQ(picture(neg), (std::vector<std::string>{"ab.", "cd."}));

  Image big(6, 6);
  DrawOptions t;
  t.ScaleX = t.ScaleY = 3;
  DrawImage(big, quad(), t);
  EXPECT_EQ(picture(big),
            (std::vector<std::string>{"aaabbb", "aaabbb", "aaabbb", "cccddd", "cccddd", "cccddd"}));
  // Scaled and turned: the turn is about the centre of the scaled image.
  Image bt(6, 6);
  t.QuarterTurns = 1;
  DrawImage(bt, quad(), t);
  EXPECT_EQ(picture(bt),
            (std::vector<std::string>{"cccaaa", "cccaaa", "cccaaa", "dddbbb", "dddbbb", "dddbbb"}));
}

TEST(DrawImage, ColorMultiplierTintsBeforeBlending) {
  Image white(1, 1);
  white.Fill(White);
  Image img(2, 1);
  img.Fill({0, 0, 0, 255});
  DrawOptions op;
  op.Color = ColorScale::Of({254, 174, 52, 255});
  DrawImage(img, white, op);
  EXPECT_EQ(img.At(0, 0), (Color{254, 174, 52, 255}));
  // Half alpha on every channel keeps the pixel premultiplied: half of it over black.
  op.X = 1, op.Color = {0.5f, 0.5f, 0.5f, 0.5f};
  DrawImage(img, white, op);
  EXPECT_EQ(img.At(1, 0), (Color{128, 128, 128, 255}));
}

TEST(SubImage, CutsAndClips) {
  const Image q = quad();
  EXPECT_EQ(picture(SubImage(q, 1, 0, 1, 2)), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(picture(SubImage(q, 1, 1, 5, 5)), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(SubImage(q, 3, 0, 1, 1).Empty());
  // A cut is a copy: drawing into it leaves the sheet alone.
  Image cut = SubImage(q, 0, 0, 1, 1);
  cut.Set(0, 0, kD);
  EXPECT_EQ(q.At(0, 0), kA);
}

TEST(Image, ReadsOutsideAreTransparent) {
  const Image q = quad();
  EXPECT_EQ(q.At(-1, 0), Transparent);
  EXPECT_EQ(q.At(0, 2), Transparent);
  EXPECT_EQ(q.At(1, 1), kD);
  Image none(-3, 4);
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(none.Pix.size(), 0u);
}

TEST(Drawing, NonsenseArgumentsDrawNothing) {
  // Positions come from arithmetic that can go wrong; a bad number must not
  // write out of bounds or draw garbage.
  const double nan = std::nan(""), inf = HUGE_VAL;
  Image img(4, 4);
  FillRect(img, nan, 0, 2, 2, kA);
  FillRect(img, 0, 0, inf, 2, kA);
  DrawLine(img, 0, 0, nan, 3, 1, kA);
  DrawLine(img, -inf, 0, 2, 2, 1, kA);
  DrawOptions op;
  op.X = nan;
  DrawImage(img, quad(), op);
  op.X = 0, op.ScaleX = 1e300;
  DrawImage(img, quad(), op);
  op.ScaleX = 1, op.Y = 1e12;
  DrawImage(img, quad(), op);
  DrawImage(img, Image(), DrawOptions{});
  Image empty;
  FillRect(empty, 0, 0, 5, 5, kA);
  DrawImage(empty, quad(), DrawOptions{});
  DrawLine(empty, 0, 0, 3, 3, 1, kA);
  EXPECT_EQ(img, Image(4, 4));
  // Far away but finite: clipped, not wrapped round.
  FillRect(img, -1e15, -1e15, 2e15, 2e15, kA);
  EXPECT_EQ(img.At(3, 3), kA);
}

// The drawing code's fast paths (row copies, skipped transparent runs, the
// remembered tint, integer rounding) against the plain per-pixel rule.
uint8_t refChannel(uint8_t v, float f) {
  const long r = std::lround(v * static_cast<double>(f));
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

TEST(Scale, RoundsAsLroundForEveryByteAndTint) {
  std::vector<float> factors = {0.5f, 1.5f, 2.0f, -1.0f, 1e-30f, 0.0f, NAN};
  for (int c = 0; c <= 255; c++) factors.push_back(c / 255.0f);
  for (float f : factors)
    for (int v = 0; v <= 255; v++) {
      const auto b = static_cast<uint8_t>(v);
      const Color got = Scale({b, b, b, b}, {f, f, f, f});
      ASSERT_EQ(got.R, std::isnan(f) ? 0 : refChannel(b, f)) << "v " << v << " f " << f;
    }
  // Beyond what lround can hold the channel still saturates.
  EXPECT_EQ(Scale({1, 0, 1, 1}, {1e30f, 1e30f, -1e30f, 1}), (Color{255, 0, 0, 1}));
}

TEST(DrawImage, FastPathsMatchThePerPixelRule) {
  // Rows that mix opaque runs, transparent runs, translucent pixels and
  // transparent pixels that still add colour.
  Image src(23, 9);
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xff; };
  for (int y = 0; y < src.H; y++)
    for (int x = 0; x < src.W; x++) {
      const uint32_t kind = next() % 4;
      const auto a = static_cast<uint8_t>(kind == 0 ? 255 : kind == 1 ? 0 : next());
      auto ch = [&] {
        return static_cast<uint8_t>(kind == 1 ? (next() % 3 == 0 ? next() : 0) : next() * a / 255);
      };
      src.Set(x, y, {ch(), ch(), ch(), a});
    }
  Image base(40, 20);
  for (int y = 0; y < base.H; y++)
    for (int x = 0; x < base.W; x++)
      base.Set(x, y,
               {static_cast<uint8_t>(next()), static_cast<uint8_t>(next()), static_cast<uint8_t>(next()),
                static_cast<uint8_t>(next() | 0x80)});
  const ColorScale tints[] = {{}, ColorScale::Of({200, 100, 50, 255}), ColorScale::Of({60, 60, 60, 128})};
  for (const auto& tint : tints)
    for (int ox : {-5, 0, 3, 30})
      for (int oy : {-3, 0, 14}) {
        Image got = base, want = base;
        DrawOptions op;
        op.X = ox, op.Y = oy, op.Color = tint;
        DrawImage(got, src, op);
        for (int y = 0; y < src.H; y++)
          for (int x = 0; x < src.W; x++) {
            const int dx = ox + x, dy = oy + y;
            if (dx < 0 || dy < 0 || dx >= want.W || dy >= want.H) continue;
            want.Set(dx, dy, Blend(want.At(dx, dy), Scale(src.At(x, y), tint)));
          }
        ASSERT_EQ(got, want) << "at " << ox << "," << oy << " tint " << tint.R;
      }
}

TEST(FillRect, OpaqueTransparentAndTranslucentMatchBlend) {
  for (Color c : {Color{10, 20, 30, 255}, Transparent, Color{0, 0, 40, 0}, Color{50, 40, 30, 128}}) {
    Image img(7, 5);
    for (int i = 0; i < 35; i++) img.Set(i % 7, i / 7, {static_cast<uint8_t>(i * 7), 90, 200, 255});
    Image want = img;
    for (int y = 1; y < 4; y++)
      for (int x = 2; x < 6; x++) want.Set(x, y, Blend(want.At(x, y), c));
    FillRect(img, 2, 1, 4, 3, c);
    EXPECT_EQ(img, want) << int(c.A);
  }
  // Every alpha over every destination byte value.
  Image base(256, 1);
  for (int x = 0; x < 256; x++) {
    const auto v = static_cast<uint8_t>(x);
    base.Set(x, 0, {v, static_cast<uint8_t>(255 - x), static_cast<uint8_t>(x / 2), v});
  }
  for (int a = 0; a <= 255; a++) {
    const auto al = static_cast<uint8_t>(a);
    const Color c{static_cast<uint8_t>(a / 2), static_cast<uint8_t>(a / 3), al, al};
    Image got = base, want = base;
    FillRect(got, 0, 0, 256, 1, c);
    for (int x = 0; x < 256; x++) want.Set(x, 0, Blend(want.At(x, 0), c));
    ASSERT_EQ(got, want) << "alpha " << a;
  }
}

}  // namespace
}  // namespace ekiroam::gfx
