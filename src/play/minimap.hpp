// The minimap: what the party has seen of the leader's floor, which
// platforms have a train, where the party is, and the departures below it.
// It goes to another corner rather than cover the party or a panel of the
// frame; with no room for the map it shows the departures alone.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"
#include "play/frame.hpp"
#include "sim/run.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

// The first place for a panel w × h at column x that keeps clear of every
// rectangle in avoid, sliding from the top y0 towards y1 (upwards when y1 is
// above y0), a pixel at a time; none when the whole way is blocked.
std::optional<IntRect> slideClear(int x, int w, int h, int y0, int y1, std::span<const IntRect> avoid);
// The first free place in the corners' order (bottom right, bottom left, top
// right, top left); failing all four, each corner's panel slid along its side
// past what stands in its way.
std::optional<IntRect> freeCorner(int w, int h, std::span<const IntRect> avoid);
// The departures a timetable of `rows` rows keeps when it cannot show all:
// the trains to take first (when the player may be told which), then the
// rest in track order; returned in track order, as correct is given.
std::vector<size_t> keptRows(const std::vector<bool>& correct, size_t rows, bool tellCorrect);
// Track names in the order a timetable lists them: by number ("7" before
// "11"), then as text.
bool trackBefore(const std::string& a, const std::string& b);

// The minimap of a level W × H with the given floors and trains: its cell
// size in pixels and its panel's width and height.
struct minimapSize {
  int cell = 1, w = 0, h = 0;
};
minimapSize minimapSizeOf(int W, int H, int floors, int trains);

// One departure row under the minimap, formatted when what it shows changes.
struct depLine {
  const level::Train* train = nullptr;
  bool at = false;
  double secs = -1;  // whole seconds as printed
  std::string text;
};

class Minimap {
 public:
  // Draws the panel clear of everything in the frame; returns where it
  // went, none when there was no room at all.
  std::optional<IntRect> Draw(const Assets& a, gfx::Image& screen, const sim::Run& r, const sceneView& v,
                              const frame& f);

 private:
  // The departures in track order, with their rows' texts brought up to
  // date; returns the widest row.
  int updateRows(const Assets& a, const sim::Run& r, const level::Level& lvl);
  void drawGrid(gfx::Image& screen, const sim::Run& r, const level::Level& lvl, int x, int y, int cell) const;
  void drawRows(const Assets& a, gfx::Image& screen, const sim::Run& r, int x, int y, int rows) const;

  const level::Level* level_ = nullptr;  // the departures are of this level
  std::vector<depLine> deps_;
};

}  // namespace ekiroam::play
