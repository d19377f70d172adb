// The tutorial: pages of how to play, opened over the title and returning to it.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::game {

class TutorialScene : public Scene {
 public:
  int page = 0;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
};

}  // namespace ekiroam::game
