// The skills screen: the catalogue's skills, bought with skill points.
// It is opened over another scene and returns to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "progress/catalog.hpp"

namespace ekiroam::scenes {

class SkillsScene : public game::Scene {
 public:
  std::vector<progress::Skill> skills;
  int sel = 0;
  int top = 0;
  std::string msg;

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
};
std::shared_ptr<SkillsScene> NewSkillsScene(game::Game& g);

}  // namespace ekiroam::scenes
