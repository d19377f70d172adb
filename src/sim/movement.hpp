// Grid directions, figures walking tile by tile, the camera and the fog of
// unexplored floors. The leader and every passer-by are movers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "level/level.hpp"

namespace ekiroam::sim {

// The grid directions are the level's (level.hpp), named here too.
using level::Delta;
using level::Dir;
using level::DirDown;
using level::DirLeft;
using level::DirNone;
using level::DirRight;
using level::DirUp;
using level::Opposite;
using level::String;

struct Mover {
  level::Point Tile{};    // the tile it stands on or leaves from
  level::Point Target{};  // the tile it walks to; Tile when standing
  double Progress = 0;    // fraction of the way from Tile to Target
  Dir Facing = DirDown;
  double Speed = 0;  // tiles per second

  bool Moving() const { return !(Target == Tile); }

  // Walks for dt seconds; returns the tiles completed. A walk already begun
  // cannot turn until the next tile is reached; a figure that arrives keeps
  // going in the same call while dir is held, so fast figures do not stutter.
  template <class F>
  int Step(double dt, Dir dir, F&& canEnter) {
    double d = dt * Speed;
    int n = 0;
    for (int i = 0; i < 16 && d > 1e-9; i++) {
      if (!Moving()) {
        if (dir == DirNone) break;
        Facing = dir;
        auto [dx, dy] = Delta(dir);
        level::Point next = Tile;
        next.X += dx;
        next.Y += dy;
        if (!canEnter(next)) break;
        Target = next;
        Progress = 0;
      }
      if (1 - Progress > 1e-9 + d) {
        Progress += d;
        break;
      }
      d = std::max(0.0, d - (1 - Progress));
      Tile = Target;
      Progress = 0;
      n++;
    }
    return n;
  }

  // World position of the figure with tiles of the given size.
  std::pair<double, double> WorldPos(double size) const;
};

struct Camera {
  double ViewW = 0, ViewH = 0;
  double WorldW = 0, WorldH = 0;
  double Margin = 0;
  double X = 0, Y = 0;  // top-left corner of the view in world units

  void Follow(double x, double y);
  // The translation for drawing the world.
  std::pair<double, double> Offset() const { return {-X, -Y}; }
};

// A camera with margin 0, already following the world's centre.
Camera NewCamera(double viewW, double viewH, double worldW, double worldH);

struct Fog {
  int w = 0, h = 0, floors = 0;
  std::vector<uint8_t> seen;  // cell of (x, y, z) is x + w * (y + z * h)
  int Radius = 0;             // walking distance revealed around the leader
  int count = 0;              // cells seen
  bool ExtraLandmarks = false;

  // Breadth-first reveal bounded by walking distance Radius from start.
  void Reveal(const level::Level& lvl, level::Point start);
  void RevealAll(const level::Level& lvl);
  bool Seen(level::Point p) const;
  bool Visible(const level::Level& lvl, level::Point p) const;
  int Count() const { return count; }
  double Explored(const level::Level& lvl) const;

  // Marks a point inside the bounds; out-of-bounds points are ignored.
  void mark(level::Point p);
};

Fog NewFog(const level::Level& lvl, int radius);

}  // namespace ekiroam::sim
