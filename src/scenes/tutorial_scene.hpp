// The tutorial: pages of how to play, opened over the title and returning to it.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::scenes {

inline constexpr int kTutorialPages = 6;

class TutorialScene : public game::Scene {
 public:
  int page = 0;
  bool offered = false;  // opened by itself on the first start: its hint says Esc skips it

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
};

}  // namespace ekiroam::scenes
