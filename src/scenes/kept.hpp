// What a screen keeps from one frame to the next so that drawing it again
// lays nothing out anew: wrapped lines, the picture of the scene beneath.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/scene.hpp"
#include "gfx/image.hpp"
#include "ui/assets.hpp"

namespace ekiroam::scenes {

// A text wrapped to a width in one colour (its first most lines), laid out
// again only when the text, the colour, the width or most changes.
struct wrapped {
  std::string text;
  gfx::Color col;
  int width = -1;
  size_t most = 0;
  std::vector<ui::line> lines;

  const std::vector<ui::line>& of(const ui::Assets& a, std::string_view t, gfx::Color c, int w,
                                  size_t maxLines = SIZE_MAX);
};

// The scene beneath a covering one, kept as it was last drawn: a covered
// scene does not tick, so its picture changes only with the texts, or with
// what the covering scene changed in the game (it says so by a new key).
struct keptBelow {
  gfx::Image picture;
  const game::Scene* of = nullptr;
  int version = -1;
  int64_t key = 0;

  void draw(game::Game& g, gfx::Image& s, int64_t changed = 0);
};

}  // namespace ekiroam::scenes
