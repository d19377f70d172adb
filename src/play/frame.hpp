// What the parts of the level screen hand on to each other in one frame:
// the scene's facts they read besides the run, and the frame's value that
// grows as they draw — where the world drew the party, where the HUD put its
// box and hint, where the tip, the ticker and the banner went.
#pragma once

#include "game/game.hpp"
#include "level/level.hpp"
#include "sim/movement.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"
#include "ui/screen.hpp"
#include "world/world_view.hpp"

namespace ekiroam::play {

using game::Game;
using ui::Assets;
using ui::closePanel;
using ui::kAccent;
using ui::kCyan;
using ui::kDim;
using ui::kGreen;
using ui::kInset;
using ui::kLine;
using ui::kLineH;
using ui::kPanel;
using ui::kRed;
using ui::kScreenH;
using ui::kScreenW;
using ui::kTile;
using ui::kWhite;
using ui::kWideRight;
using ui::kWideW;
using ui::line;
using ui::notePanel;
using ui::span;

using world::IntRect;
using world::Overlaps;

// The HUD's top bar; the panels over the station start below it.
inline constexpr int kHudBarH = 24;
// The cards laid over the station (a minigame, the shop, the briefing).
inline constexpr int kCardX = 12, kCardY = 28, kCardW = kScreenW - 2 * kCardX, kCardH = 142;

// The level scene as its parts see it.
struct sceneView {
  const level::Level& level;  // the run's current leg
  const sim::Camera& cam;
  bool endless = false;
  int endlessStep = 0;     // the goal's index in its endless run
  bool highlight = false;  // beginner colours: the destination stands out
  bool fastWait = false;   // time runs faster until the train comes
  int waitSpeed = 1;       // how much faster
  // Nothing lies over the station (no minigame, shop, briefing card or
  // result): the info box, the track hint and the minimap show.
  bool open = false;
  bool briefing = false;  // the level's briefing card is up
};

// Where the HUD put its panels over the world; empty rectangles for none.
struct hudFrame {
  IntRect infoBox;
  IntRect hint;            // the track hint in the bottom-left corner
  int hintTop = kScreenH;  // its top; the screen's height when none is drawn
};

// The bands laid over the station after the HUD; empty when not shown.
struct bandsFrame {
  IntRect tip, ticker, banner;
};

// The frame's value, part by part in drawing order; each part is given what
// the parts before it laid out.
struct frame {
  world::WorldFrame world;
  hudFrame hud;
  bandsFrame bands;
};

}  // namespace ekiroam::play
