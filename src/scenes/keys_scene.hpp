// The keys screen, opened from the settings: every action with its two
// keys; choosing a key waits for the next key pressed and binds it there,
// refusing a key another action uses.
#pragma once

#include <string>

#include "game/scene.hpp"

namespace ekiroam::scenes {

class KeysScene : public game::Scene {
 public:
  int sel = 0;   // the action, or the last row: back to the defaults
  int slot = 0;  // which of its two keys
  int top = 0;
  bool waiting = false;  // for the key to bind
  std::string msg;
  bool refused = false;  // msg tells of a refusal

  game::LoopRule Loop() const override { return game::LoopRule::Keep; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  // Waiting for a key to bind is waiting for input too.
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
};

}  // namespace ekiroam::scenes
