// The composition root: builds the Game and wires the level flow to the
// scenes. The one library that sees every scene.
#pragma once

#include <memory>

#include "core/error.hpp"
#include "game/game.hpp"

namespace ekiroam::start {

// Load, then the first scene: the ending, the endless run, a given level,
// the title, or the language choice on a first start.
core::Result<std::unique_ptr<game::Game>> New(const game::Options& opts, const game::Platform& plat);

}  // namespace ekiroam::start
