// Small pieces shared by the level screen's drawing files.
#pragma once

#include <optional>

#include "gfx/image.hpp"
#include "lang/render.hpp"
#include "level/level.hpp"

namespace ekiroam::play {

// The colour of the line a train runs on; absent off the network or when the
// line names none.
std::optional<gfx::Color> lineColor(const level::Level& lvl, const level::Train& t);

// Whether the translated line of a rendering is shown under its Japanese
// one: not where no word is known, as it would say the same again; always
// when a word is to be recalled, for its mark.
bool translationShown(const lang::Rendering& r);

// The minimap of a level W × H with the given floors and trains: its cell
// size in pixels and its panel's width and height.
struct minimapSize {
  int cell = 1, w = 0, h = 0;
};
minimapSize minimapSizeOf(int W, int H, int floors, int trains);

}  // namespace ekiroam::play
