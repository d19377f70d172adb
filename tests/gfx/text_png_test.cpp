#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/files.hpp"
#include "gfx/font.hpp"
#include "gfx/image.hpp"
#include "gfx/png.hpp"
#include "testutil.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ekiroam::gfx {
namespace {

const std::string kFonts = std::string(EKIROAM_SOURCE_DIR) + "/resources/text/fonts/";

Font loadFont(const std::string& file, int size) {
  auto bytes = core::ReadWholeFile(kFonts + file);
  EXPECT_TRUE(bytes.has_value()) << file;
  if (!bytes) return {};
  auto f = Font::Load(*bytes, size);
  EXPECT_TRUE(f.has_value()) << file << ": " << (f ? "" : f.error().Message());
  return f ? *f : Font{};
}

// Decodes PNG bytes back to a premultiplied image.
Image decodePNG(const std::string& png) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                            static_cast<int>(png.size()), &w, &h, &n, 4);
  Image img;
  if (px == nullptr) return img;
  img = Image(w, h);
  for (int i = 0; i < w * h; i++) {
    const Color c = Premultiply({px[i * 4], px[i * 4 + 1], px[i * 4 + 2], px[i * 4 + 3]});
    img.Pix[i * 4] = c.R, img.Pix[i * 4 + 1] = c.G, img.Pix[i * 4 + 2] = c.B, img.Pix[i * 4 + 3] = c.A;
  }
  stbi_image_free(px);
  return img;
}

TEST(Font, WidthIsTheTruncatedSumOfAdvances) {
  const Font small = loadFont("PixelMplus10-Regular.ttf", 10);
  const Font big = loadFont("PixelMplus12-Regular.ttf", 12);
  ASSERT_TRUE(small.Valid() && big.Valid());
  EXPECT_EQ(small.Width(""), 0);
  // Half-width Latin, full-width Japanese: whole pixels in these pixel fonts.
  EXPECT_EQ(small.Width("あ"), 10);
  EXPECT_EQ(big.Width("あ"), 12);
  EXPECT_EQ(small.Width("渋谷 Shibuya"), 2 * 10 + 8 * small.Width("a"));
  EXPECT_EQ(small.Width("ab\nabcd"), small.Width("abcd"));  // the widest line
  EXPECT_EQ(small.LineHeight(), 11);
  EXPECT_EQ(big.LineHeight(), 13);
}

TEST(Font, DrawsAtTheLineBoxCornerInTheColour) {
  const Font small = loadFont("PixelMplus10-Regular.ttf", 10);
  ASSERT_TRUE(small.Valid());
  const Color accent{254, 174, 52, 255};
  Image img(30, 20);
  small.Draw(img, "田", 5, 4, accent);
  int minX = 99, minY = 99, maxX = -1, maxY = -1;
  for (int y = 0; y < img.H; y++) {
    for (int x = 0; x < img.W; x++) {
      const Color c = img.At(x, y);
      if (c == Transparent) continue;
      EXPECT_EQ(c, accent) << x << "," << y;  // monochrome: every set pixel is exactly the tint
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
  }
  // The glyph lies inside its 10×11 line box whose corner is (5, 4).
  EXPECT_GE(minX, 5);
  EXPECT_GE(minY, 4);
  EXPECT_LT(maxX, 15);
  EXPECT_LT(maxY, 15);
  EXPECT_GT(maxX - minX, 5);  // and something was drawn
}

// The ink of one character drawn at the line box's corner, row by row.
std::vector<std::string> inkOf(const Font& f, const std::string& ch) {
  Image img(16, 16);
  f.Draw(img, ch, 0, 0, {255, 255, 255, 255});
  std::vector<std::string> rows;
  for (int y = 0; y < img.H; ++y) {
    std::string r;
    for (int x = 0; x < img.W; ++x) r += img.At(x, y).A > 0 ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

// Å, Ä and Ö are their base letters, whole, with the ring or dots above:
// squeezing the letter under its marks made them shorter than A and O.
TEST(Font, SwedishCapitalsKeepTheirLetterWhole) {
  for (const auto& [file, size] :
       {std::pair{"PixelMplus10-Regular.ttf", 10}, {"PixelMplus12-Regular.ttf", 12}}) {
    const Font f = loadFont(file, size);
    ASSERT_TRUE(f.Valid());
    for (const auto& [marked, base] : {std::pair{"Å", "A"}, {"Ä", "A"}, {"Ö", "O"}}) {
      const auto m = inkOf(f, marked), b = inkOf(f, base);
      int top = 0;  // the base letter's first row of ink
      while (top < 16 && b[static_cast<size_t>(top)].find('#') == std::string::npos) ++top;
      ASSERT_LT(top, 16) << base;
      ASSERT_GE(top, 2) << base << ": no room above it for the marks";
      // From its second row down the letter is exactly the base (Å's ring may
      // end on the apex), and above it the marks have ink.
      for (int y = top + 1; y < 16; ++y)
        EXPECT_EQ(m[static_cast<size_t>(y)], b[static_cast<size_t>(y)])
            << marked << " at " << size << " px, row " << y;
      bool marks = false;
      for (int y = 0; y < top; ++y) marks = marks || m[static_cast<size_t>(y)].find('#') != std::string::npos;
      EXPECT_TRUE(marks) << marked << " at " << size << " px";
    }
  }
}

// A picture set for a character: measured as its width and a pixel, drawn
// in its own colours (the text colour fades it, never tints it), centred in
// the line box, between the letters around it.
TEST(Font, PicturesStandInForTheirCharacter) {
  Font small = loadFont("PixelMplus10-Regular.ttf", 10);
  ASSERT_TRUE(small.Valid());
  const Color green{99, 199, 77, 255}, dark{24, 20, 37, 255};
  Image pic(5, 7);
  pic.Fill(green);
  pic.Set(2, 3, dark);
  const std::string mark = "\uE001";
  const Font copy = small;  // copies made before share the picture too
  small.SetPicture(U'\uE001', pic);
  EXPECT_EQ(small.Width("a" + mark + "b"), small.Width("ab") + 6);
  EXPECT_EQ(copy.Width("a" + mark + "b"), small.Width("ab") + 6);
  for (const Color text : {Color{254, 174, 52, 255}, Color{127, 87, 26, 127}}) {
    Image img(40, 20);
    small.Draw(img, "a" + mark + "b", 2, 3, text);
    const int x0 = 2 + small.Width("a"), y0 = 3 + 2;  // (11 - 7) / 2 below the line box's top
    const float fade = text.A / 255.0f;
    auto faded = [&](Color c) {
      return Color{
          static_cast<uint8_t>(std::lround(c.R * fade)), static_cast<uint8_t>(std::lround(c.G * fade)),
          static_cast<uint8_t>(std::lround(c.B * fade)), static_cast<uint8_t>(std::lround(c.A * fade))};
    };
    for (int y = 0; y < pic.H; ++y)
      for (int x = 0; x < pic.W; ++x) {
        const Color got = img.At(x0 + x, y0 + y), want = faded(pic.At(x, y));
        EXPECT_NEAR(got.R, want.R, 1) << x << "," << y;
        EXPECT_NEAR(got.G, want.G, 1) << x << "," << y;
        EXPECT_NEAR(got.A, want.A, 1) << x << "," << y;
      }
    EXPECT_EQ(img.At(x0 + 2, y0 - 1), Transparent);  // nothing above or below it
    EXPECT_EQ(img.At(x0 + 2, y0 + pic.H), Transparent);
    // The letter after it starts one pixel beyond it, tinted as ever.
    bool tinted = false;
    for (int y = 0; y < img.H; ++y)
      for (int x = x0 + pic.W + 1; x < img.W; ++x) tinted = tinted || img.At(x, y) == text;
    EXPECT_TRUE(tinted);
  }
}

TEST(Font, BadBytesFailWithFreeTypesReason) {
  auto f = Font::Load(std::string(200, 'x'), 10);
  ASSERT_FALSE(f.has_value());
  EXPECT_EQ(f.error().Message(), "unknown file format");
  EXPECT_FALSE(Font::Load("", 10).has_value());
  // An invalid font draws and measures nothing instead of crashing.
  Image img(4, 4);
  Font none;
  none.Draw(img, "x", 0, 0, White);
  EXPECT_EQ(none.Width("x"), 0);
  EXPECT_EQ(img, Image(4, 4));
}

TEST(PNG, RoundTripsPremultipliedPixels) {
  Image img(3, 2);
  img.Set(0, 0, {24, 20, 37, 255});
  img.Set(1, 0, {24, 20, 37, 230});  // a panel over nothing
  img.Set(2, 0, {0, 0, 0, 0});
  img.Set(0, 1, {128, 64, 0, 128});
  img.Set(1, 1, White);
  auto png = EncodePNG(img);
  ASSERT_OK(png);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  const Image back = decodePNG(*png);
  ASSERT_EQ(back.W, 3);
  ASSERT_EQ(back.H, 2);
  for (int y = 0; y < 2; y++) {
    for (int x = 0; x < 3; x++) {
      const Color a = img.At(x, y), b = back.At(x, y);
      EXPECT_NEAR(a.R, b.R, 1) << x << "," << y;
      EXPECT_NEAR(a.G, b.G, 1) << x << "," << y;
      EXPECT_NEAR(a.B, b.B, 1) << x << "," << y;
      EXPECT_EQ(a.A, b.A) << x << "," << y;
    }
  }
  EXPECT_FALSE(EncodePNG(Image()).has_value());
}

// The golden text picture: both fonts, Latin and Japanese on one line each.
// Regenerate with:  EKIROAM_UPDATE_GOLDEN=1 build/gfx_tests --gtest_filter=Golden.*
TEST(Golden, MixedLatinAndJapaneseText) {
  const Font small = loadFont("PixelMplus10-Regular.ttf", 10);
  const Font big = loadFont("PixelMplus12-Regular.ttf", 12);
  ASSERT_TRUE(small.Valid() && big.Valid());
  Image img(200, 34);
  img.Fill({24, 20, 37, 255});
  small.Draw(img, "Shinjuku 新宿駅 きっぷ 1番線", 4, 3, White);
  big.Draw(img, "Tokyo 東京駅 ホーム gy", 4, 17, {254, 174, 52, 255});
  FillRect(img, 4, 3 + small.LineHeight(), small.Width("Shinjuku 新宿駅 きっぷ 1番線"), 1,
           {58, 68, 102, 255});

  const std::string path = std::string(EKIROAM_SOURCE_DIR) + "/tests/golden/gfx_text.png";
  if (std::getenv("EKIROAM_UPDATE_GOLDEN") != nullptr) ASSERT_OK(SavePNG(path, img));
  auto want = core::ReadWholeFile(path);
  ASSERT_OK(want);
  const Image golden = decodePNG(*want);
  ASSERT_EQ(golden.W, img.W);
  ASSERT_EQ(golden.H, img.H);
  int diff = 0;
  for (int y = 0; y < img.H; y++)
    for (int x = 0; x < img.W; x++) diff += img.At(x, y) == golden.At(x, y) ? 0 : 1;
  EXPECT_EQ(diff, 0) << "pixels differ from " << path;
}

}  // namespace
}  // namespace ekiroam::gfx
