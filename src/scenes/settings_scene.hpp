// The settings screen, opened over the title, the map or the pause menu and
// returning to it.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::game {

class SettingsScene : public Scene {
 public:
  int sel = 0;

  // Opened over the title, the map or the pause menu, it keeps what plays
  // there: the map music, or the level's sound.
  LoopRule Loop() const override { return LoopRule::Keep; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
};

}  // namespace ekiroam::game
