// The items screen: the items the player owns and wears.
// It is opened over another scene and returns to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "progress/catalog.hpp"

namespace ekiroam::scenes {

class ItemsScene : public game::Scene {
 public:
  std::vector<progress::Item> items;
  int sel = 0;
  int top = 0;
  std::string msg;

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
};
std::shared_ptr<ItemsScene> NewItemsScene(game::Game& g);

// The effect of a skill or item in words, for the lists and the shop.
std::string effectText(const game::Game& g, const progress::Effect& e);

}  // namespace ekiroam::scenes
