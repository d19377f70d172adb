// The title screen: a vertical menu moved with the menu keys.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "ui/assets.hpp"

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
    std::vector<line> premise;
    std::array<std::string, 4> entries;
  } texts_;
  const texts& textsFor(const Game& g);
};

}  // namespace ekiroam::game
