// Endless-mode planning: each step takes one of the networked levels as the
// station to start from, picks a destination that some but not all of its
// trains serve directly, and makes a copy of that level retargeted to it,
// with a larger party and a shorter time limit as the steps advance. After
// the first goal the journey goes on from near where the last one ended, so
// it reads as one trip, not a string of unrelated stations. Pure: the same
// levels, seed, step and arrival always give the same goal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "level/level.hpp"
#include "nav/network.hpp"
#include "rng/rng.hpp"

namespace ekiroam::endless {

struct Goal {
  int Step = 0;      // 0 for the first goal
  std::string Base;  // ID of the level the goal was made from
  // The goal's own level: a copy of the base with its own trains, so the
  // loaded base level is never touched.
  std::shared_ptr<const level::Level> Level;
};

// Where the previous goal ended: the station reached and the ID of the level
// it was played in. Empty before the first goal.
struct Arrival {
  std::string Station;
  std::string Base;
};

// The time limit of a base without one, and the floor it never goes below.
inline constexpr int kDefaultLimitSec = 420;
inline constexpr int kMinLimitSec = 180;

// A destination whose Japanese name holds one of the due words is drawn this
// many times as often as another, so the journey serves words due for review.
inline constexpr int kDueWeight = 3;

// due: the player's due words (empty: every destination alike). from: where
// the previous goal ended; the base is then the level nearest to it on a
// shared line (not the level just played), and the destination is not the
// station just reached. With no base near it, or no arrival, the base is
// drawn as baseIndex says.
core::Result<Goal> Plan(const std::vector<level::LevelPtr>& levels, const rng::Seed& seed, int step,
                        const std::vector<std::string>& due = {}, const Arrival& from = {});
// The networked levels with a network, sorted by ID.
std::vector<level::LevelPtr> Pool(const std::vector<level::LevelPtr>& levels);
// The stations, sorted by ID, that between one and four of the level's
// trains serve directly while at least one train does not.
std::vector<std::string> Destinations(const level::Level& lvl);
// The pool index of the base for a step; never the same twice in a row
// when there are two or more bases.
int baseIndex(int n, const rng::Seed& seed, int step);
// Stops between two stations along the line that serves both with the
// fewest, 0 for the same station, -1 when no line serves both.
int Hops(const nav::Network& net, const std::string& a, const std::string& b);

}  // namespace ekiroam::endless
