// The input queries every scene asks: each answers one question for the
// current tick, merging the keyboard, every gamepad in the standard layout
// and the scripted input. "Just pressed" means it went down in this tick;
// "held" that it is down in this tick. The queries keep no state.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "game/bindings.hpp"
#include "platform/api.hpp"
#include "sim/movement.hpp"

namespace ekiroam::game {

// What a script feeds in one tick; the script runner clears it at the start
// of every script tick. Without a script it stays empty.
struct ScriptInput {
  sim::Dir Dir = sim::DirNone;
  std::set<std::string, std::less<>> Keys;  // key names pressed in this tick: "enter", "esc", "up", "b", ...
  bool Hold = false;                        // confirm held

  bool Pressed(std::string_view key) const { return Keys.find(key) != Keys.end(); }
  void Reset() {
    Dir = sim::DirNone;
    Keys.clear();
    Hold = false;
  }
};

// Everything one tick's queries read.
struct Input {
  platform::InputSnapshot Devices;
  ScriptInput Script;
  // The keys of the actions; the defaults of a US layout when unset.
  const Bindings* Keys = nullptr;
};

// The action's script key or one of its keys went down in this tick.
bool actionJustPressed(const Input& in, Action a);

// The direction held: the scripted one when set; else the keyboard (up, down,
// left, right: arrows or W S A D); else the first pad giving one (d-pad, or
// the left stick beyond 0.5, vertical first). None without input.
sim::Dir dirInput(const Input& in);
bool confirmJustPressed(const Input& in);  // "enter", Enter or Space, button 0
bool backJustPressed(const Input& in);     // "esc", Escape, button 1
bool helpJustPressed(const Input& in);     // "h", H, button 3
bool wordsJustPressed(const Input& in);    // "l", L, button 3 (Y: no screen asks for help and words both)
bool mapJustPressed(const Input& in);      // "m", M, button 8
bool waitJustPressed(const Input& in);     // "z", Z, button 2 (a wait on the platform)
// "enter" or the scripted hold, Enter or Space held, button 0 held.
bool confirmHeld(const Input& in);
// −1, 0 or +1: scripted "up"/"down" first, then Arrow Up/W, Arrow Down/S,
// then buttons 12/13.
int menuMove(const Input& in);
// Each −1, 0 or +1; left wins over right and up over down.
std::pair<int, int> miniMoveXY(const Input& in);
// Some pad held the button for exactly one tick.
bool gamepadJustPressed(const Input& in, int button);
// The single-letter actions of particular screens (B shop, R retry, T
// skills, I items, P phone, N mode, S settings, O endless, G new game+, E
// export), by their default letter: the scripted lower-case letter, a key
// bound to the action, or its pad button (X for shop, retry, export and
// endless; LB skills, RB items, LT mode, RT phone, Start settings, Back new
// game+).
bool letterJustPressed(const Input& in, char letter);
// The mouse over a list of n rows h pixels apart from y0, between x0 and x1:
// the row the pointer moved onto or clicked in this tick, else -1; clicked
// tells a click.
int pointerRow(const Input& in, int x0, int x1, int y0, int h, int n, bool& clicked);
// A click in this tick inside the rectangle.
bool clickedIn(const Input& in, int x, int y, int w, int h);
// Start: the pause key of a level on a pad.
bool pausePressed(const Input& in);
// F11, the full-screen key of every scene.
bool fullscreenJustPressed(const Input& in);

}  // namespace ekiroam::game
