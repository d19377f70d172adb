// The minigame screens laid over the station: the card charger, the ticket
// machine with its seat map, the kiosk payment, the choice of car, the push
// into a full car and the ride with its stop display. They are functions of
// the run alone.
#pragma once

#include <vector>

#include "gfx/image.hpp"
#include "lang/render.hpp"
#include "play/kept_texts.hpp"
#include "sim/run.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

// What the cards keep from frame to frame, held by the caller: their
// Japanese texts cut into words, and the texts they built from the game's
// state, each made again only when what it shows changes.
struct MiniTexts {
  lang::RenderCache renders;
  keptTexts texts;
};

// Draws the open minigame's card; nothing when none is open.
void DrawMinigame(const ui::Assets& a, gfx::Image& screen, const sim::Run& r, MiniTexts& kept);

// A box of the screen: from (X, Y), W wide and H high.
struct MiniBox {
  int X = 0, Y = 0, W = 0, H = 0;
  bool Has(int x, int y) const;
};
// Where the open minigame's card draws its choices, in the order its cursor
// counts them: the rows of a list, the top-up machine's buttons, the seats
// row by row, the cars, the push bar, the ride's stops. Empty when nothing
// is to be chosen (no minigame, the money going in, people getting off).
std::vector<MiniBox> MinigameChoices(const sim::Run& r);
// A click at (x, y) on one of those choices moves the cursor there; true
// when it is now selected and the click counts as confirm (the push bar
// anywhere; on the ride only the stop the train stands at).
bool ClickMinigame(sim::Run& r, int x, int y);
// The mouse button held at (x, y) holds as confirm would: on the top-up
// machine's slot while the money goes in.
bool HoldingInMinigame(const sim::Run& r, int x, int y);

}  // namespace ekiroam::play
