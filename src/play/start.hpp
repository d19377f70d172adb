// Start-up's last step, in the one library that sees every scene.
#pragma once

#include <memory>

#include "core/error.hpp"
#include "game/game.hpp"

namespace ekiroam::play {

// Load, then the first scene: the ending, the endless run, a given level,
// the title, or the language choice on a first start.
core::Result<std::unique_ptr<game::Game>> New(const game::Options& opts, const game::Platform& plat);

}  // namespace ekiroam::play
