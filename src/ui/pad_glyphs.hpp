// The gamepad's buttons as small pictures in the game's pixel style, for
// the hints of a player whose last input came from a pad. Each button has a
// character of Unicode's private-use area that stands for it in a text; the
// fonts draw its picture in its place, so the hints are measured, wrapped
// and laid out like any other text.
#pragma once

#include <string>

#include "gfx/font.hpp"
#include "gfx/image.hpp"

namespace ekiroam::ui {

enum class PadGlyph : int {
  A,
  B,
  X,
  Y,
  LB,
  RB,
  LT,
  RT,
  Start,
  Back,
  DPad,  // the whole cross: walk
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  DPadUpDown,  // choosing in a list
  DPadLeftRight,
  Count
};
inline constexpr int kPadGlyphs = static_cast<int>(PadGlyph::Count);
// The character of the first glyph; the others follow in order.
inline constexpr char32_t kPadGlyphFirst = 0xE000;

// The character of the glyph, as UTF-8.
std::string PadGlyphText(PadGlyph g);
// The glyph's picture: 9 pixels high, opaque where it is drawn.
gfx::Image PadGlyphPicture(PadGlyph g);
// Teaches the font every pad glyph.
void AddPadGlyphs(gfx::Font& font);

}  // namespace ekiroam::ui
