// The shipped content of resources/: the sprite sheets decode and have the
// layout the game cuts them by, both pixel fonts load and have a glyph for
// every character the game can draw, and every sound clip is a WAV the audio
// code can play without resampling. Reads the real folder of the source tree
// (this binary points the resource lookup at a fixture folder).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/utf8.hpp"
#include "gfx/font.hpp"
#include "res/res.hpp"
#include "testutil.hpp"

namespace ekiroam::res {
namespace {

const std::string kRoot = std::string(EKIROAM_SOURCE_DIR) + "/resources";

std::string readReal(const std::string& rel) {
  auto bytes = core::ReadWholeFile(kRoot + "/" + rel);
  EXPECT_TRUE(bytes.has_value()) << rel << ": " << (bytes ? "" : bytes.error().Message());
  return bytes ? *bytes : std::string();
}

gfx::Image loadReal(const std::string& rel) {
  auto img = DecodeImage(readReal(rel), rel);
  EXPECT_TRUE(img.has_value()) << rel << ": " << (img ? "" : img.error().Message());
  return img ? *img : gfx::Image();
}

// Counts the pixels of one cell by opacity.
struct CellCount {
  int opaque = 0, clear = 0, partial = 0;
};
CellCount countCell(const gfx::Image& img, int x0, int y0, int w, int h) {
  CellCount c;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const auto a = img.At(x, y).A;
      if (a == 255)
        ++c.opaque;
      else if (a == 0)
        ++c.clear;
      else
        ++c.partial;
    }
  return c;
}

TEST(AssetsTest, TileSheetHasTheCellsTheGameCuts) {
  const gfx::Image tiles = loadReal("sprites/tiles.png");
  ASSERT_GE(tiles.W, 21 * 16);  // the game refuses a narrower sheet
  ASSERT_EQ(tiles.H, 16);
  // Cells drawn straight onto the screen must cover it; the train, the bus
  // and the bus-stop sign are drawn over rails, road and platform and may
  // leave gaps, but must still show something.
  const std::set<int> overlays = {7, 18, 20};
  for (int i = 0; i < 21; ++i) {
    const CellCount c = countCell(tiles, 16 * i, 0, 16, 16);
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_EQ(c.partial, 0);  // pixel art: no half-transparent edges
    if (overlays.contains(i)) {
      EXPECT_GT(c.opaque, 64);
      EXPECT_GT(c.clear, 0);
    } else {
      EXPECT_EQ(c.opaque, 256);
    }
  }
}

// The leader is the traveller in a cap: every frame differs from the
// traveller's, and only on the head's top rows, so the two stay one figure.
TEST(AssetsTest, LeaderSheetIsTheTravellerInACap) {
  const gfx::Image player = loadReal("sprites/player.png");
  const gfx::Image leader = loadReal("sprites/leader.png");
  ASSERT_EQ(leader.W, player.W);
  ASSERT_EQ(leader.H, player.H);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      int top = 0, below = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const auto a = player.At(16 * col + x, 16 * row + y), b = leader.At(16 * col + x, 16 * row + y);
          const bool diff = a.R != b.R || a.G != b.G || a.B != b.B || a.A != b.A;
          (y < 5 ? top : below) += diff;
        }
      EXPECT_GT(top, 4) << "row " << row << " column " << col;
      EXPECT_EQ(below, 0) << "row " << row << " column " << col;
    }
}

TEST(AssetsTest, PlayerSheetHasTwelveFrames) {
  const gfx::Image player = loadReal("sprites/player.png");
  ASSERT_EQ(player.W, 3 * 16);
  ASSERT_EQ(player.H, 4 * 16);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col));
      const CellCount c = countCell(player, 16 * col, 16 * row, 16, 16);
      EXPECT_GT(c.opaque, 40);  // a figure is there
      EXPECT_GT(c.clear, 40);   // and floor shows around it
    }
  // The step frames differ from the standing one in every facing.
  for (int row = 0; row < 4; ++row)
    for (int col = 1; col < 3; ++col) {
      int diff = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const auto a = player.At(x, 16 * row + y), b = player.At(16 * col + x, 16 * row + y);
          diff += a.R != b.R || a.G != b.G || a.B != b.B || a.A != b.A;
        }
      EXPECT_GT(diff, 0) << "row " << row << " column " << col;
    }
}

TEST(AssetsTest, PlaneAndIconDecode) {
  const gfx::Image plane = loadReal("sprites/plane.png");
  EXPECT_GT(plane.W, 0);
  EXPECT_GT(plane.H, 0);
  const gfx::Image icon = loadReal("sprites/icon.png");
  EXPECT_TRUE((icon.W == 32 && icon.H == 32) || (icon.W == 64 && icon.H == 64)) << icon.W << "x" << icon.H;
}

// Every character of every string (keys too) in every JSON file.
void collectJSON(const nlohmann::json& v, std::set<char32_t>& out) {
  if (v.is_string()) {
    for (char32_t c : core::DecodeUTF8(v.get_ref<const std::string&>())) out.insert(c);
  } else if (v.is_object()) {
    for (const auto& [k, x] : v.items()) {
      for (char32_t c : core::DecodeUTF8(k)) out.insert(c);
      collectJSON(x, out);
    }
  } else if (v.is_array()) {
    for (const auto& x : v) collectJSON(x, out);
  }
}

// The non-ASCII characters inside string literals of the game's own code
// (comments and character literals skipped).
void collectLiterals(const std::string& code, std::set<char32_t>& out) {
  size_t i = 0;
  while (i < code.size()) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) return;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) return;
      i += 2;
    } else if (code[i] == '\'' || code[i] == '"') {
      const char q = code[i++];
      std::string lit;
      while (i < code.size() && code[i] != q && code[i] != '\n') {
        if (code[i] == '\\') ++i;
        if (i < code.size()) lit += code[i++];
      }
      ++i;
      if (q == '"')
        for (char32_t c : core::DecodeUTF8(lit))
          if (c > 0x7E) out.insert(c);
    } else {
      ++i;
    }
  }
}

std::set<char32_t> charactersTheGameDraws() {
  std::set<char32_t> need;
  // The symbols of the HUD, menus and results, and the Swedish letters.
  for (char32_t c : core::DecodeUTF8("▶✓★☆●○←→¥円·×åäöÅÄÖé・々ー–—…")) need.insert(c);
  for (char32_t c = 0x20; c < 0x7F; ++c) need.insert(c);
  std::error_code ec;
  size_t files = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(kRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    const std::string bytes = readReal(std::filesystem::relative(it->path(), kRoot, ec).string());
    const auto doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(doc.is_discarded()) << it->path() << " is no JSON";
    collectJSON(doc, need);
    ++files;
  }
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_GT(files, 0u) << "no JSON under " << kRoot;
  const std::string src = std::string(EKIROAM_SOURCE_DIR) + "/src";
  for (auto it = std::filesystem::recursive_directory_iterator(src, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto ext = it->path().extension();
    if (!it->is_regular_file(ec) || (ext != ".cpp" && ext != ".hpp")) continue;
    if (auto code = core::ReadWholeFile(it->path().string())) collectLiterals(*code, need);
  }
  // Line breaks and other controls are layout, not glyphs.
  std::erase_if(need, [](char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF; });
  return need;
}

TEST(AssetsTest, LiteralScannerFindsOnlyStringContents) {
  std::set<char32_t> got;
  collectLiterals("// ä in a comment\nauto s = \"Tåg \\\"→\\\"\"; /* ö */ char c = 'x'; auto t = \"★\";",
                  got);
  EXPECT_EQ(got, (std::set<char32_t>{U'å', U'→', U'★'}));
}

struct FontCase {
  const char* file;
  int px;
  int ascent, lineHeight, latin, wide;
};

TEST(AssetsTest, FontsLoadAndCoverEveryCharacter) {
  const std::set<char32_t> need = charactersTheGameDraws();
  EXPECT_GT(need.size(), 150u);  // the texts and the dictionary add kana and kanji
  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  for (const FontCase& fc : {FontCase{"PixelMplus10-Regular.ttf", 10, 9, 11, 6, 10},
                             FontCase{"PixelMplus12-Regular.ttf", 12, 11, 13, 6, 12}}) {
    SCOPED_TRACE(fc.file);
    const std::string bytes = readReal(std::string("text/fonts/") + fc.file);
    auto font = gfx::Font::Load(bytes, fc.px);
    ASSERT_OK(font);
    // The line box and advances of the pixel grid: Latin half width,
    // Japanese full width.
    EXPECT_EQ(font->Ascent(), fc.ascent);
    EXPECT_EQ(font->LineHeight(), fc.lineHeight);
    EXPECT_EQ(font->Width("Spår"), 4 * fc.latin);
    EXPECT_EQ(font->Width("改札口"), 3 * fc.wide);

    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face),
              0);
    std::string missing;
    for (char32_t c : need)
      if (FT_Get_Char_Index(face, c) == 0) missing += core::EncodeRune(c) + " ";
    EXPECT_EQ(missing, "") << "no glyph for these characters";
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
}

// The fields of a WAV file that decide whether the game can play it as is.
struct WavInfo {
  int format = 0, channels = 0, rate = 0, bits = 0;
  size_t dataBytes = 0;
  bool ok = false;
};

uint32_t le32(const std::string& b, size_t i) {
  return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8 | uint32_t(uint8_t(b[i + 2])) << 16 |
         uint32_t(uint8_t(b[i + 3])) << 24;
}
int le16(const std::string& b, size_t i) { return int(uint8_t(b[i])) | int(uint8_t(b[i + 1])) << 8; }

WavInfo readWav(const std::string& b) {
  WavInfo w;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  bool fmt = false;
  for (size_t i = 12; i + 8 <= b.size();) {
    const std::string id = b.substr(i, 4);
    const size_t len = le32(b, i + 4);
    if (i + 8 + len > b.size()) return w;
    if (id == "fmt " && len >= 16) {
      w.format = le16(b, i + 8);
      w.channels = le16(b, i + 10);
      w.rate = int(le32(b, i + 12));
      w.bits = le16(b, i + 22);
      fmt = true;
    } else if (id == "data") {
      w.dataBytes = len;
      w.ok = fmt;
    }
    i += 8 + len + (len & 1);
  }
  return w;
}

TEST(AssetsTest, EveryClipIs44100HzStereoPCM) {
  const char* clips[] = {"melody-approach", "announce", "door-chime", "chatter", "music-map", "gate-beep",
                         "gate-deny",       "kiosk",    "toilet",     "learn",   "confirm",   "cancel",
                         "transfer",        "win",      "lose",       "staff",   "plane",     "bus-horn",
                         "melody-a",        "melody-b", "melody-c",   "melody-d"};
  for (const char* name : clips) {
    SCOPED_TRACE(name);
    const WavInfo w = readWav(readReal(std::string("sound/") + name + ".wav"));
    ASSERT_TRUE(w.ok) << "no RIFF/WAVE file with fmt and data chunks";
    EXPECT_EQ(w.format, 1);  // PCM
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    EXPECT_GT(w.dataBytes, 44100u * 4 / 20);  // at least 50 ms
    EXPECT_EQ(w.dataBytes % 4, 0u);
  }
  // The map music loops for a long while; the chatter under a level too.
  EXPECT_GE(readWav(readReal("sound/music-map.wav")).dataBytes, 30u * 44100 * 4);
}

TEST(AssetsTest, ResourcesStayUnderTheSizeBudget) {
  std::error_code ec;
  uintmax_t total = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(kRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_LT(total, 15'000'000u);
}

}  // namespace
}  // namespace ekiroam::res
