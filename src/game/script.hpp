// Scripted automation: a small language that drives the game unattended
// ("wait 10; shot menu.png; quit"), for tests and screenshots.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"
#include "sim/movement.hpp"

namespace ekiroam::game {

struct Game;

struct scriptStep {
  std::string cmd;
  std::string arg;
  int n = 0;
  sim::Dir dir = sim::DirNone;
  std::string text;  // the step as written, for messages
};

struct script {
  std::vector<scriptStep> steps;
  size_t i = 0;
  int counter = 0;
  int stall = 0;
  level::Point lastPos;
  bool havePos = false;
  int limitTicks = 0;  // the run ends with an error after this many ticks; 0 = never
  long long ticks = 0;

  void advance();
  // One tick: fills the scripted input of the game for this tick; returns
  // Termination() on quit, or the error of a screenshot.
  core::Status tick(Game& g);
  bool done() const { return i >= steps.size(); }
};

core::Result<script> parseScript(const std::string& text);
// The script of the -script option: its text, or with "@FILE" the text of
// that file; timeoutSec > 0 limits the run to that many seconds of play.
core::Result<script> loadScript(const std::string& option, int timeoutSec);

// Writes the 320×180 frame as a 960×540 PNG (each pixel a 3×3 block, opaque)
// and prints "skärmdump: PATH" on standard output.
core::Status saveShot(const gfx::Image& frame, const std::string& path);

}  // namespace ekiroam::game
