// ekiroam-levelcheck: the characters the game's fonts cannot draw.
#pragma once

#include <string>
#include <vector>

#include "gfx/font.hpp"
#include "level/level.hpp"

namespace ekiroam::levelcheck {

struct NamedFont {
  std::string Name;  // the file name, for messages
  gfx::Font Font;
};

// One line per text of a level (its name, destination, trains and signs, in
// every language) holding a character one of the fonts has no visible glyph
// for: the game would draw it as an empty box. White space is not drawn and
// not checked.
std::vector<std::string> GlyphProblems(const level::Level& l, const std::vector<NamedFont>& fonts);

// The game's two fonts from the text folder of a resource folder.
core::Result<std::vector<NamedFont>> LoadFonts(const std::string& textFolder);

}  // namespace ekiroam::levelcheck
