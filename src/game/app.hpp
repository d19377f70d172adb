// Adapts the Game to the platform loop.
#pragma once

#include "game/flow.hpp"
#include "game/game.hpp"
#include "platform/api.hpp"

namespace ekiroam::game {

class GameApp : public platform::App {
 public:
  explicit GameApp(Game& g) : g_(g) {}
  core::Status Update(const platform::InputSnapshot& input) override {
    g_.input.Devices = input;
    return g_.Update();
  }
  void Draw(gfx::Image& screen) override {
    g_.Draw();
    screen = g_.frame;  // the whole picture: copied, not blended
  }
  platform::WindowState Window() const override { return g_.window; }
  // Closing the window keeps what the current screen holds, as quitting
  // from the menus does: an endless journey is booked with the goals it reached.
  void Closing() override {
    EndEndless(g_);
    g_.Save();
  }
  bool PictureChanged() const override { return g_.pictureStale; }
  bool Idle() const override { return g_.Idle(); }
  int QuietTicks() const override { return g_.QuietTicks(); }

 private:
  Game& g_;
};

}  // namespace ekiroam::game
