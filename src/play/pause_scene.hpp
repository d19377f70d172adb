// The pause menu laid over a running level; the level does not advance and
// is drawn frozen beneath it.
#pragma once

#include <string>

#include "game/scene.hpp"
#include "gfx/image.hpp"
#include "scenes/kept.hpp"

namespace ekiroam::play {

class PauseScene : public game::Scene {
 public:
  explicit PauseScene(bool endlessRun) : endless(endlessRun) {}
  bool endless = false;  // leaving ends the endless run
  int sel = 0;
  bool confirm = false;
  // The frozen level as last drawn: it cannot change while paused except
  // through the texts.
  scenes::keptBelow below;
  scenes::wrapped hint;

  game::LoopRule Loop() const override { return game::LoopRule::Keep; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
};

}  // namespace ekiroam::play
