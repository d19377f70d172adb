// The tutorial: pages of how to play, opened over the title and returning to it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/scene.hpp"
#include "ui/assets.hpp"

namespace ekiroam::scenes {

inline constexpr int kTutorialPages = 6;

class TutorialScene : public game::Scene {
 public:
  int page = 0;
  bool offered = false;  // opened by itself on the first start: its hint says Esc skips it

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;

 private:
  // Each page as laid out for one version of the texts, kept so that
  // turning back and forth lays out nothing anew.
  struct laidOut {
    int version = -1;
    std::string title, number;
    std::vector<std::vector<ui::line>> body;  // a paragraph each
    std::vector<ui::line> sample, after;      // the sample sign and the text below it
  };
  std::array<laidOut, kTutorialPages> pages_;
  const laidOut& pageFor(const ui::Assets& a);
};

}  // namespace ekiroam::scenes
