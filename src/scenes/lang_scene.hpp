// The first language choice, shown when there is no save file yet.
#pragma once

#include "game/scene.hpp"

namespace ekiroam::game {

class LangScene : public Scene {
 public:
  LangScene();  // preselects the system's language when the game has it
  int sel = 0;

  LoopRule Loop() const override { return LoopRule::MapMusic; }
  void Draw(Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(Game& g) override;
};

// The fixed list of languages.
inline constexpr const char* kLanguages[] = {"sv", "en"};

}  // namespace ekiroam::game
