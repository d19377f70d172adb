// The settings screen, opened over the title, the map or the pause menu and
// returning to it.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::scenes {

class SettingsScene : public game::Scene {
 public:
  int sel = 0;

  // Opened over the title, the map or the pause menu, it keeps what plays
  // there: the map music, or the level's sound.
  game::LoopRule Loop() const override { return game::LoopRule::Keep; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
};

}  // namespace ekiroam::scenes
