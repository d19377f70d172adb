// The result screen: a panel over the frozen station telling what happened
// in the run and what it earned.
#pragma once

#include <memory>

#include "game/scene.hpp"

namespace ekiroam::game {

class LevelScene;

class ResultScene : public Scene {
 public:
  explicit ResultScene(std::shared_ptr<LevelScene> level) : from(std::move(level)) {}
  std::shared_ptr<LevelScene> from;

  LoopRule Loop() const override { return LoopRule::Keep; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
};

}  // namespace ekiroam::game
