// The tutorial: pages of how to play, opened over the title and returning to it.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::game {

inline constexpr int kTutorialPages = 6;

class TutorialScene : public Scene {
 public:
  int page = 0;
  bool offered = false;  // opened by itself on the first start: its hint says Esc skips it

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
};

}  // namespace ekiroam::game
