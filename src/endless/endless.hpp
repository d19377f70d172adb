// Endless-mode planning: each step takes one of the networked levels as the
// station to start from, picks a destination that some but not all of its
// trains serve directly, and makes a copy of that level retargeted to it,
// with a larger party and a shorter time limit as the steps advance. Pure:
// the same levels, seed and step always give the same goal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "level/level.hpp"
#include "rng/rng.hpp"

namespace ekiroam::endless {

struct Goal {
  int Step = 0;      // 0 for the first goal
  std::string Base;  // ID of the level the goal was made from
  // The goal's own level: a copy of the base with its own trains, so the
  // loaded base level is never touched.
  std::shared_ptr<const level::Level> Level;
};

// The time limit of a base without one, and the floor it never goes below.
inline constexpr int kDefaultLimitSec = 420;
inline constexpr int kMinLimitSec = 180;

// A destination whose Japanese name holds one of the due words is drawn this
// many times as often as another, so the journey serves words due for review.
inline constexpr int kDueWeight = 3;

// due: the player's due words (empty: every destination alike).
core::Result<Goal> Plan(const std::vector<level::LevelPtr>& levels, const rng::Seed& seed, int step,
                        const std::vector<std::string>& due = {});
// The networked levels with a network, sorted by ID.
std::vector<level::LevelPtr> Pool(const std::vector<level::LevelPtr>& levels);
// The stations, sorted by ID, that between one and four of the level's
// trains serve directly while at least one train does not.
std::vector<std::string> Destinations(const level::Level& lvl);
// The pool index of the base for a step; never the same twice in a row
// when there are two or more bases.
int baseIndex(int n, const rng::Seed& seed, int step);

}  // namespace ekiroam::endless
