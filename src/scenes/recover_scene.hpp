// Shown instead of the title when the save file is damaged: start from the
// backup, start afresh, or quit. Nothing is written before a choice.
#pragma once

#include <string>

#include "game/scene.hpp"
#include "scenes/kept.hpp"

namespace ekiroam::scenes {

class RecoverScene : public game::Scene {
 public:
  int sel = 0;      // 0 backup, 1 afresh, 2 quit
  std::string msg;  // why the last choice failed
  int rowsY = 0;    // where the choices were drawn last, for the mouse

  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;

 private:
  wrapped text_, why_;
};

}  // namespace ekiroam::scenes
