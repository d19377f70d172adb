// ekiroam-levelcheck -render DIR: the pictures of every loaded level.
#pragma once

#include <string>
#include <vector>

#include "core/error.hpp"
#include "level/level.hpp"

namespace ekiroam::levelcheck {

// Writes DIR/<id>-<floor>.png for every floor of every level (floor = its
// index from 0), drawn by the game with the game's own art; gives the
// number of pictures written. The first failure stops it.
core::Result<int> RenderLevels(const std::string& dir, const std::vector<level::LevelPtr>& levels);

}  // namespace ekiroam::levelcheck
