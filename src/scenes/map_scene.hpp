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

// A level's square on the map.
struct mapNode {
  const level::Level* lvl;
  int x, y;
  bool main;
};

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

  // Where the squares stand, placed again each frame into the same room.
  std::vector<mapNode> squares;

 private:
  // The selected level's two lines as laid out for it and one version of
  // the texts: a key press moves the selection, and the lines are built
  // from the level's data alone.
  struct levelLines {
    const level::Level* of = nullptr;
    int version = -1;
    bool resume = false;  // the saved attempt is of this level
    std::string name, stars, info;
    bool starsRight = false;  // the difficulty stands at the end of the name line
  } levelLines_;
  const levelLines& levelLinesFor(game::Game& g, const level::Level* cur);
};

std::shared_ptr<MapScene> NewMapScene(game::Game& g);

}  // namespace ekiroam::scenes
