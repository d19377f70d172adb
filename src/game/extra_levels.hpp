// Levels of the player's own: a folder of level files the game checks like
// its campaign's and shows on the map as extra stages, always open.
#pragma once

#include <string>
#include <vector>

#include "level/level.hpp"

namespace ekiroam::game {

// $XDG_DATA_HOME/ekiroam/levels, else ~/.local/share/ekiroam/levels; empty
// when neither folder is known.
std::string ExtraLevelsDir();

struct ExtraLevels {
  std::vector<level::LevelPtr> Levels;  // the ones that loaded: main levels and their legs
  std::vector<std::string> Problems;    // one line per file skipped, naming it
};

// Every level file of dir, checked like the campaign's, networked ones
// against the campaign's network. A file that fails, a side level or one
// whose id the campaign already uses is a problem and skipped; nothing here
// keeps the campaign from starting. A folder that does not exist is empty.
ExtraLevels LoadExtraLevels(const std::string& dir, const std::vector<level::LevelPtr>& campaign);

}  // namespace ekiroam::game
