// The skills screen: the catalogue's skills, bought with skill points.
// It is opened over another scene and returns to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "progress/catalog.hpp"

namespace ekiroam::game {

class SkillsScene : public Scene {
 public:
  std::vector<progress::Skill> skills;
  int sel = 0;
  int top = 0;
  std::string msg;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
};
std::shared_ptr<SkillsScene> NewSkillsScene(Game& g);

}  // namespace ekiroam::game
