/*
 * Builds the button pictures from character grids and gives them to a font. shape paints a
 * button's body, stamp lays a five-row mark over it, and PadGlyphPicture chooses the grids and
 * colours for a glyph. AddPadGlyphs registers the pictures under the same characters that
 * PadGlyphText writes; both add the enum value to kPadGlyphFirst, so the two agree as long as they
 * share that order. A new enum entry also needs a case in PadGlyphPicture, or its picture comes
 * out empty.
 */
#include "ui/pad_glyphs.hpp"

#include <initializer_list>
#include <string_view>

#include "core/utf8.hpp"
#include "ui/colors.hpp"

namespace ekiroam::ui {

namespace {

constexpr int kRows = 9;

// The button shapes, '#' set; each is kRows high.
constexpr std::string_view kDisc[kRows] = {
    "..#####..", ".#######.", "#########", "#########", "#########",
    "#########", "#########", ".#######.", "..#####..",
};
// A shoulder button: flat.
constexpr std::string_view kBumper[kRows] = {
    ".........", ".#######.", "#########", "#########", "#########",
    "#########", "#########", ".#######.", ".........",
};
// A trigger: rounded on top, taller than the shoulder.
constexpr std::string_view kTrigger[kRows] = {
    "..#####..", ".#######.", "#########", "#########", "#########",
    "#########", "#########", "#########", ".#######.",
};
// Each arm is a 3×3 block whose middle 'o' shape paints in the ink colour.
constexpr std::string_view kCross[kRows] = {
    "...###...", "...#o#...", "...###...", "#########", "#o#####o#",
    "#########", "...###...", "...#o#...", "...###...",
};

// The marks on the buttons, 'o' set: letters three wide and five high,
// Start's three lines, Back's two windows.
struct mark {
  char name;
  std::string_view rows[5];
};
// The B serves the face button and also the kind letter of the two bumpers.
constexpr mark kLetters[] = {
    {'A', {".o.", "o.o", "ooo", "o.o", "o.o"}}, {'B', {"oo.", "o.o", "oo.", "o.o", "oo."}},
    {'X', {"o.o", "o.o", ".o.", "o.o", "o.o"}}, {'Y', {"o.o", "o.o", ".o.", ".o.", ".o."}},
    {'L', {"o..", "o..", "o..", "o..", "ooo"}}, {'R', {"oo.", "o.o", "oo.", "o.o", "o.o"}},
    {'T', {"ooo", ".o.", ".o.", ".o.", ".o."}},
};
constexpr std::string_view kStartMark[5] = {"ooooo", ".....", "ooooo", ".....", "ooooo"};
constexpr std::string_view kBackMark[5] = {"oooo...", "o..oooo", "o..oooo", "ooooooo", "...oooo"};

// The face buttons in the colours players know them by; the rest grey.
constexpr gfx::Color kPadBlue{0, 153, 219, 255};
constexpr gfx::Color kPadYellow{254, 231, 97, 255};
constexpr gfx::Color kPadGrey{192, 203, 220, 255};

// Gives null for a character that kLetters lacks. stamp reads the rows without looking, so a name
// passed to face or shoulder has to be in the table.
const std::string_view* letter(char c) {
  for (const mark& m : kLetters)
    if (m.name == c) return m.rows;
  return nullptr;
}

// The width is taken from the first row, so the nine rows must be equally long. A '.' leaves the
// pixel as the new image has it.
gfx::Image shape(const std::string_view (&rows)[kRows], gfx::Color body, gfx::Color ink) {
  gfx::Image img(std::ssize(rows[0]), kRows);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < img.W; ++x) {
      const char c = rows[y][static_cast<size_t>(x)];
      if (c != '.') img.Set(x, y, c == 'o' ? ink : body);
    }
  return img;
}

// Puts a five-row mark on the picture with its top-left corner at (x, 2).
void stamp(gfx::Image& img, const std::string_view* rows, int x, gfx::Color ink) {
  // Rows 2 to 6 of the nine are covered, which leaves two free above and below. Only 'o' is
  // painted, so the body shows between the strokes.
  for (int y = 0; y < 5; ++y)
    for (int i = 0; i < std::ssize(rows[y]); ++i)
      if (rows[y][static_cast<size_t>(i)] == 'o') img.Set(x + i, 2 + y, ink);
}

gfx::Image face(char name, gfx::Color body) {
  gfx::Image img = shape(kDisc, body, kBg);
  // A letter is three wide, so starting at 3 it fills columns 3 to 5 of nine and sits in the
  // middle.
  stamp(img, letter(name), 3, kBg);
  return img;
}

// A shoulder or trigger: the side's letter and the kind's.
gfx::Image shoulder(const std::string_view (&rows)[kRows], char side, char kind) {
  gfx::Image img = shape(rows, kPadGrey, kBg);
  // The letters take columns 1 to 3 and 5 to 7; column 4 stays free to keep them apart.
  stamp(img, letter(side), 1, kBg);
  stamp(img, letter(kind), 5, kBg);
  return img;
}

// The cross with the arms given lit (0 up, 1 down, 2 left, 3 right).
gfx::Image cross(std::initializer_list<int> arms) {
  gfx::Image img = shape(kCross, kPadGrey, kBg);
  // The top-left corner of each arm's block, in the order of the arm numbers. The centre block at
  // (3, 3) is not listed and stays grey.
  constexpr int at[4][2] = {{3, 0}, {3, 6}, {0, 3}, {6, 3}};
  for (int arm : arms)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        const int px = at[arm][0] + x, py = at[arm][1] + y;
        // Testing for the body colour spares the ink dot in the middle of the arm.
        if (img.At(px, py) == kPadGrey) img.Set(px, py, kAccent);
      }
  return img;
}

}  // namespace

// DPad has the value 10, for example, so its character is 0xE00A.
std::string PadGlyphText(PadGlyph g) { return core::EncodeRune(kPadGlyphFirst + static_cast<char32_t>(g)); }

gfx::Image PadGlyphPicture(PadGlyph g) {
  switch (g) {
    case PadGlyph::A: return face('A', kGreen);
    case PadGlyph::B: return face('B', kRed);
    case PadGlyph::X: return face('X', kPadBlue);
    case PadGlyph::Y: return face('Y', kPadYellow);
    case PadGlyph::LB: return shoulder(kBumper, 'L', 'B');
    case PadGlyph::RB: return shoulder(kBumper, 'R', 'B');
    case PadGlyph::LT: return shoulder(kTrigger, 'L', 'T');
    case PadGlyph::RT: return shoulder(kTrigger, 'R', 'T');
    case PadGlyph::Start: {
      gfx::Image img = shape(kDisc, kPadGrey, kBg);
      stamp(img, kStartMark, 2, kBg);
      return img;
    }
    case PadGlyph::Back: {
      gfx::Image img = shape(kDisc, kPadGrey, kBg);
      stamp(img, kBackMark, 1, kBg);
      return img;
    }
    case PadGlyph::DPad: return cross({});
    case PadGlyph::DPadUp: return cross({0});
    case PadGlyph::DPadDown: return cross({1});
    case PadGlyph::DPadLeft: return cross({2});
    case PadGlyph::DPadRight: return cross({3});
    case PadGlyph::DPadUpDown: return cross({0, 1});
    case PadGlyph::DPadLeftRight: return cross({2, 3});
    // Count is the number of glyphs and no button; it falls through to the empty picture.
    case PadGlyph::Count: break;
  }
  return {};
}

void AddPadGlyphs(gfx::Font& font) {
  // Count is 17, so this runs from 0 to 16 and fills the characters 0xE000 to 0xE010.
  for (int i = 0; i < kPadGlyphs; ++i)
    font.SetPicture(kPadGlyphFirst + static_cast<char32_t>(i), PadGlyphPicture(static_cast<PadGlyph>(i)));
}

}  // namespace ekiroam::ui
