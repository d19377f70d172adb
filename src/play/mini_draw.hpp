// The minigame screens laid over the station: the card charger, the ticket
// machine with its seat map, the kiosk payment, the choice of car, the push
// into a full car and the ride with its stop display. They are functions of
// the run alone.
#pragma once

#include "gfx/image.hpp"
#include "lang/render.hpp"
#include "sim/run.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

// Draws the open minigame's card; nothing when none is open. The Japanese
// texts on it are cut into words once, in renders, kept by the caller.
void DrawMinigame(const ui::Assets& a, gfx::Image& screen, const sim::Run& r, lang::RenderCache& renders);
// A click at (x, y) on a choice of the open minigame (a destination, a way
// to pay, a car) moves its cursor there; true when the choice is now
// selected.
bool ClickMinigame(sim::Run& r, int x, int y);

}  // namespace ekiroam::play
