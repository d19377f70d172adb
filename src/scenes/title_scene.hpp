// The title screen: a vertical menu moved with the menu keys.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "ui/assets.hpp"

namespace ekiroam::scenes {

class TitleScene : public game::Scene {
 public:
  int sel = 0;
  double t = 0;
  bool confirm = false;        // quit asked once
  bool offerTutorial = false;  // on the first start: the tutorial opens over the title once

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  core::Status Update(game::Game& g) override;
  // The train is all that moves: 40 pixels a second, so one or two ticks in
  // three leave it where it is.
  int QuietTicks() const override;

 private:
  // The texts of the screen, built once per change of the texts: the title
  // moves every frame and should not lay them out again each time.
  struct texts {
    int version = -1;
    bool anyResult = false;
    std::string title, ver, quitConfirm, hint;
    std::vector<ui::line> premise;
    std::array<std::string, 4> entries;
  } texts_;
  const texts& textsFor(const game::Game& g);
};

}  // namespace ekiroam::scenes
