// Level pictures for level authors: every floor of a level drawn at 1:1 by
// the level screen's own world drawing (no fog, no HUD, no people), with the
// signs, gates, track numbers and stairs marked and a legend of the trains.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "game/game.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"

namespace ekiroam::world {

// A game that only draws: the assets, a fresh state that is never saved, no
// sound, and the given levels (their chains are looked up there).
core::Result<std::unique_ptr<game::Game>> NewPreviewGame(std::vector<level::LevelPtr> levels);

struct FloorPicture {
  int Z = 0;
  std::string Name;  // the floor's name ("1F", "B1")
  gfx::Image Image;
};

// One picture per floor, in floor order. The trains stand as they do when a
// run of the fixed preview seed starts.
std::vector<FloorPicture> RenderLevel(game::Game& g, const level::LevelPtr& lvl);

}  // namespace ekiroam::world
