// The kiosk shop, opened from the kiosk tile and drawn over everything: the
// wares with their effects and prices, what the wallet holds and the answer
// to the last purchase.
#pragma once

#include <string>
#include <vector>

#include "game/game.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"
#include "play/kept_texts.hpp"
#include "progress/catalog.hpp"
#include "sim/run.hpp"

namespace ekiroam::play {

struct Shop {
  std::vector<progress::Item> items;
  int cursor = 0;
  std::string msg;
  keptTexts texts;  // the lines drawn, made again when what they show changes

  // One tick of the open shop; false once the player has closed it.
  bool Update(game::Game& g);
  void Draw(game::Game& g, gfx::Image& screen);
};

// The wares of the level's kiosk: its own list, or five of the catalogue's
// shuffled by the run's seed.
Shop OpenShop(game::Game& g, const level::Level& lvl, const sim::Run& r);

}  // namespace ekiroam::play
