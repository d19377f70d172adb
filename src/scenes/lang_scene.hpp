// The first language choice, shown when there is no save file yet.
#pragma once

#include "game/scene.hpp"
#include "ui/assets.hpp"

namespace ekiroam::scenes {

class LangScene : public game::Scene {
 public:
  LangScene();  // preselects the system's language when the game has it
  int sel = 0;

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
};

using ui::kLanguages;

}  // namespace ekiroam::scenes
