// The title screen: a vertical menu moved with the menu keys.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::game {

class TitleScene : public Scene {
 public:
  int sel = 0;
  double t = 0;
  bool confirm = false;        // quit asked once
  bool offerTutorial = false;  // on the first start: the tutorial opens over the title once

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

}  // namespace ekiroam::game
