// The bands laid over the station after the HUD: the beginner's tip (or,
// on an overloaded level without one, the advertisement ticker in its
// place) and the "transfer done" banner; and the level's briefing card.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"
#include "play/frame.hpp"
#include "sim/run.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

// Where a HUD band x0..x1 of height h goes, clear of the info box and the
// party (gap pixels above a box at the bottom); none when nowhere.
std::optional<IntRect> bandFor(const frame& f, int x0, int x1, int h, int gap);

class Tips {
 public:
  std::string key;    // the tip's text key; empty when none is shown
  double since = -1;  // run time it appeared
  std::set<std::string> seen;
  // The last frame had no room for it beside the party.
  bool waiting = false;

  // Chooses the tip to show: each once, for seven seconds, while the
  // beginner's tips are on (and the tip on words that come back with the
  // first sign that holds one).
  void Update(Game& g, const sim::Run& r, bool endless);
  // The tip's text with the level's destination filled in.
  std::string Text(const Assets& a, const level::Level& lvl, const std::string& tipKey) const;
  // Draws the ticker or the tip (not under the briefing card) and the
  // banner, clear of what the frame holds so far; returns where they went.
  bandsFrame Draw(Game& g, gfx::Image& screen, const sim::Run& r, const sceneView& v, const frame& f);

 private:
  // The tip's lines, laid out again only when the tip, the level or the
  // language changed.
  const std::vector<line>& linesFor(const Assets& a, const level::Level& lvl);
  IntRect tipRect(const sim::Run& r, const frame& f, int lines) const;
  IntRect tickerRect(const sim::Run& r, const sceneView& v, const frame& f) const;
  void drawTicker(Game& g, gfx::Image& screen, const sim::Run& r, int y);
  void drawTip(const Assets& a, gfx::Image& screen, const std::vector<line>& lines, const IntRect& at) const;

  const level::Level* linesLevel_ = nullptr;
  std::string linesKey_, linesLang_;
  std::vector<line> lines_;
  std::string ticker_;  // built on first use, again when the language changes
  int tickerW_ = -1;
  std::string tickerLang_;
};

// The level's briefing card, over everything.
void DrawBriefing(const Assets& a, gfx::Image& screen, const level::Level& lvl);

}  // namespace ekiroam::play
