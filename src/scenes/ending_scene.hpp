// The ending: the aeroplane, a summary of the journey and the credits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"

namespace ekiroam::scenes {

class EndingScene : public game::Scene {
 public:
  double t = 0;
  int phase = 0;  // 0 flight, 1 summary, 2 credits, 3 done
  std::vector<std::string> lines;

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  core::Status Update(game::Game& g) override;
};
// Plays the aeroplane and splits the credits into lines.
std::shared_ptr<EndingScene> NewEndingScene(game::Game& g);

}  // namespace ekiroam::scenes
