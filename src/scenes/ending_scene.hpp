// The ending: the aeroplane, a summary of the journey and the credits.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "ui/assets.hpp"

namespace ekiroam::scenes {

// The ending's summary as laid out for one version of the texts: the
// journey does not change while the ending plays, and the sky behind it
// moves every frame.
struct endingSummary {
  int version = -1;
  std::array<std::string, 4> figures;  // levels, stars, score, words
  std::vector<ui::line> items, story;
};

class EndingScene : public game::Scene {
 public:
  double t = 0;
  int phase = 0;  // 0 flight, 1 summary, 2 credits, 3 done
  std::vector<std::string> lines;

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  core::Status Update(game::Game& g) override;
  // Over the summary only the clouds drift (4 to 8 pixels a second), under
  // the credits the lines rise too (14 a second): most ticks leave the
  // picture as it is. The aeroplane moves in every tick.
  int QuietTicks() const override;

 private:
  endingSummary summary_;
  const endingSummary& summaryFor(const game::Game& g);
};
// Plays the aeroplane and splits the credits into lines.
std::shared_ptr<EndingScene> NewEndingScene(game::Game& g);

}  // namespace ekiroam::scenes
