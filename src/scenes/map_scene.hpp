// The world map: the main levels in order, the side levels beside them, and
// after the campaign the player's own levels as extra stages.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "level/level.hpp"

namespace ekiroam::game {

class MapScene : public Scene {
 public:
  bool confirmNG = false;
  std::vector<level::LevelPtr> mains;  // the campaign's in order, then the extras
  size_t extrasFrom = 0;               // index in mains of the first extra stage
  std::map<std::string, std::vector<level::LevelPtr>> sides;
  int sel = 0;
  int side = 0;
  std::string msg;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
  // The selected level, or nullptr when there are no main levels.
  const level::Level* current() const;
  bool isExtra(const level::Level* l) const;
  // An extra stage is always open; the campaign's follow its order.
  bool open(const Game& g, const level::Level* l) const;
};

std::shared_ptr<MapScene> NewMapScene(Game& g);

}  // namespace ekiroam::game
