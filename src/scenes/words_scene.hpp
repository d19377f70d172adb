// The words screen: the dictionary's words as the player knows them.
// It is opened over another scene and returns to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "lang/dictionary.hpp"

namespace ekiroam::game {

class WordsScene : public Scene {
 public:
  std::vector<const lang::Entry*> entries;
  int sel = 0;
  int top = 0;
  std::string msg;
  bool msgFailed = false;  // msg reports a failed export: drawn in red

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
};
std::shared_ptr<WordsScene> NewWordsScene(Game& g);

}  // namespace ekiroam::game
