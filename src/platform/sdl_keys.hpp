// SDL's keys and controller parts in the game's terms: keys by physical
// position, pads in the W3C standard layout numbering.
#pragma once

#include <SDL.h>

#include "platform/api.hpp"

namespace ekiroam::platform {

Key KeyFromScancode(SDL_Scancode sc);
// The standard-layout button of an SDL controller button, or −1.
int StandardButton(SDL_GameControllerButton b);
// The standard-layout axis (0..3) of an SDL controller axis, or −1 (triggers).
int StandardAxis(SDL_GameControllerAxis a);
// The standard-layout button (6 or 7) of a trigger axis, or −1.
int TriggerButton(SDL_GameControllerAxis a);
// A raw axis value as −1..1.
double AxisValue(Sint16 raw);

}  // namespace ekiroam::platform
