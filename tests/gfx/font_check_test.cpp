// Damaged and hostile font files: loading never allocates without bound, and
// Check tells a face that cannot show the game's texts from a good one.
#include <gtest/gtest.h>

#include <string>

#include "core/files.hpp"
#include "gfx/font.hpp"
#include "gfx/image.hpp"
#include "testutil.hpp"

namespace ekiroam::gfx {
namespace {

std::string readFile(const std::string& path) {
  auto bytes = core::ReadWholeFile(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes ? *bytes : std::string();
}

const std::string kFont10 =
    std::string(EKIROAM_SOURCE_DIR) + "/resources/text/fonts/PixelMplus10-Regular.ttf";
const std::string kFont12 =
    std::string(EKIROAM_SOURCE_DIR) + "/resources/text/fonts/PixelMplus12-Regular.ttf";
const std::string kSubset = std::string(EKIROAM_SOURCE_DIR) + "/fuzz/corpus/font/mplus10-subset.ttf";
// A 788-byte face whose "A" is a square of 2000 em (20000 px at 10 px).
const std::string kGiant = testutil::Fixture("gfx/giant-glyph.ttf");

TEST(FontCheck, Table) {
  const std::string full10 = readFile(kFont10);
  struct Case {
    std::string name;
    std::string bytes;
    int size;
    std::string required;
    std::string err;  // "" = passes
  };
  const std::vector<Case> cases = {
      {"the small font", full10, 10, "Aåö0%あア駅āēīōūĀĒĪŌŪ", ""},
      {"the big font", readFile(kFont12), 12, "Aåö0%あア駅āēīōūĀĒĪŌŪ", ""},
      {"a subset lacks letters", readFile(kSubset), 10, "Abx", "tecknet \"x\" saknas"},
      {"a giant em", readFile(kGiant), 10, "A", "radhöjden 68.8 px passar inte teckenstorleken 10"},
      {"the font cut to a tenth", full10.substr(0, full10.size() / 10), 10, "A",
       "tecknet \"A\" går inte att rita"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = Font::Load(c.bytes, c.size);
    ASSERT_OK(f);
    if (c.err.empty()) {
      EXPECT_OK(f->Check(c.required));
    } else {
      EXPECT_ERR(f->Check(c.required), c.err);
    }
  }
}

// The giant glyph is dropped, not rasterised: nothing is drawn and the
// advance stays bounded, where the whole image used to turn white.
TEST(FontCheck, GiantGlyphDrawsNothing) {
  auto f = Font::Load(readFile(kGiant), 10);
  ASSERT_OK(f);
  Image img(40, 24);
  f->Draw(img, "AAA", 0, 0, White);
  for (int y = 0; y < img.H; ++y)
    for (int x = 0; x < img.W; ++x) ASSERT_EQ(img.At(x, y).A, 0) << x << "," << y;
  EXPECT_LE(f->Width("A"), 48);
}

}  // namespace
}  // namespace ekiroam::gfx
