// The level flow: starting a level with the right seed, turning the player's
// progression into the options of a run, booking the end of a level, new
// game plus, the endless run and the navigation mode.
#pragma once

#include <string>
#include <vector>

#include "progress/money.hpp"

namespace ekiroam::game {

// The booking of one level end, kept by the level scene and shown by the
// result screen.
struct LevelOutcome {
  int XP = 0;
  int LevelUps = 0;
  bool FirstClear = false;
  std::vector<std::string> NewItems;
  int NewPoints = 0;
  std::vector<std::string> Unlocked;
  bool StoryCleared = false;
  bool EndlessOver = false;
  bool EndlessBest = false;
  progress::Allowance Allowance;  // paid on a win
};

}  // namespace ekiroam::game
