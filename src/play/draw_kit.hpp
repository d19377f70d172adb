// Small pieces shared by the level screen's drawing files.
#pragma once

namespace ekiroam::game {

// The minimap of a level W × H with the given floors and trains: its cell
// size in pixels and its panel's width and height.
struct minimapSize {
  int cell = 1, w = 0, h = 0;
};
minimapSize minimapSizeOf(int W, int H, int floors, int trains);

}  // namespace ekiroam::game
