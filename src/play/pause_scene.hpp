// The pause menu laid over a running level; the level does not advance and
// is drawn frozen beneath it.
#pragma once

#include <string>

#include "game/scene.hpp"
#include "gfx/image.hpp"

namespace ekiroam::game {

class PauseScene : public Scene {
 public:
  explicit PauseScene(bool endlessRun) : endless(endlessRun) {}
  bool endless = false;  // leaving ends the endless run
  int sel = 0;
  bool confirm = false;
  // The frozen level as last drawn, and what it was drawn for: it cannot
  // change while paused except through the language.
  gfx::Image below;
  const Scene* belowOf = nullptr;
  std::string belowLang;

  LoopRule Loop() const override { return LoopRule::Keep; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
};

}  // namespace ekiroam::game
