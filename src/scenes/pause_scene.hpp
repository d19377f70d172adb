// The pause menu laid over a running level; the level does not advance and
// is drawn frozen beneath it.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::game {

class PauseScene : public Scene {
 public:
  explicit PauseScene(bool endlessRun) : endless(endlessRun) {}
  bool endless = false;  // leaving ends the endless run
  int sel = 0;
  bool confirm = false;

  LoopRule Loop() const override { return LoopRule::Keep; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

}  // namespace ekiroam::game
