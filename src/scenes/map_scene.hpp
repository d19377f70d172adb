// The world map: the main levels in order, the side levels beside them, and
// after the campaign the player's own levels as extra stages.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "level/level.hpp"

namespace ekiroam::scenes {

class MapScene : public game::Scene {
 public:
  bool confirmNG = false;
  std::vector<level::LevelPtr> mains;  // the campaign's in order, then the extras
  size_t extrasFrom = 0;               // index in mains of the first extra stage
  std::map<std::string, std::vector<level::LevelPtr>> sides;
  int sel = 0;
  int side = 0;
  std::string msg;

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
  // The selected level, or nullptr when there are no main levels.
  const level::Level* current() const;
  bool isExtra(const level::Level* l) const;
  // An extra stage is always open; the campaign's follow its order.
  bool open(const game::Game& g, const level::Level* l) const;
};

std::shared_ptr<MapScene> NewMapScene(game::Game& g);

}  // namespace ekiroam::scenes
