// The checker's own passes over a folder of levels: every file on its own,
// the unknown keys of each, and the Japanese no dictionary word covers.
#pragma once

#include <string>
#include <vector>

#include "lang/dictionary.hpp"
#include "level/level.hpp"

namespace ekiroam::levelcheck {

// What the checker found in a folder: the levels that loaded, the files it
// refused (one line each, naming the file) and the warnings.
struct Report {
  std::vector<level::LevelPtr> Levels;
  std::vector<std::string> Problems;
  std::vector<std::string> Warnings;
};

// Checks every file of folder, with the network beside it (or, for a folder
// of one's own levels, the game's), and the dictionary beside it (or the
// game's): refusals, unknown keys, unknown Japanese, design warnings.
Report CheckLevels(const std::string& folder);

// One warning per sign, board, train name, level name or floor name whose
// Japanese leaves a piece no dictionary word covers.
std::vector<std::string> UnknownSegments(const level::Level& l, const lang::Dictionary& dict);

}  // namespace ekiroam::levelcheck
