#include "sim/movement.hpp"

#include <algorithm>
#include <vector>

namespace ekiroam::sim {

std::pair<double, double> Mover::WorldPos(double size) const {
  double x = Tile.X * size, y = Tile.Y * size;
  if (Moving()) {
    x += (Target.X - Tile.X) * size * Progress;
    y += (Target.Y - Tile.Y) * size * Progress;
  }
  return {x, y};
}

namespace {
double followAxis(double target, double view, double world, double margin) {
  double e = world + 2 * margin;
  double f;
  if (view >= e) {
    f = -(view - e) / 2;
  } else {
    f = std::clamp(target - view / 2 + margin, 0.0, e - view);
  }
  return f - margin;
}
}  // namespace

void Camera::Follow(double x, double y) {
  X = followAxis(x, ViewW, WorldW, Margin);
  Y = followAxis(y, ViewH, WorldH, Margin);
}

Camera NewCamera(double viewW, double viewH, double worldW, double worldH) {
  Camera c;
  c.ViewW = viewW, c.ViewH = viewH, c.WorldW = worldW, c.WorldH = worldH;
  c.Follow(worldW / 2, worldH / 2);
  return c;
}

Fog NewFog(const level::Level& lvl, int radius) {
  Fog f;
  f.w = lvl.Width();
  f.h = lvl.Height();
  f.floors = lvl.NumFloors();
  f.seen.assign(static_cast<size_t>(f.w) * f.h * f.floors, 0);
  f.Radius = radius;
  return f;
}

void Fog::mark(level::Point p) {
  if (p.X < 0 || p.Y < 0 || p.Z < 0 || p.X >= w || p.Y >= h || p.Z >= floors) return;
  auto& c = seen[p.X + static_cast<size_t>(w) * (p.Y + static_cast<size_t>(p.Z) * h)];
  if (!c) {
    c = 1;
    count++;
  }
}

bool Fog::Seen(level::Point p) const {
  if (p.X < 0 || p.Y < 0 || p.Z < 0 || p.X >= w || p.Y >= h || p.Z >= floors) return false;
  return seen[p.X + static_cast<size_t>(w) * (p.Y + static_cast<size_t>(p.Z) * h)] != 0;
}

void Fog::Reveal(const level::Level& lvl, level::Point start) {
  // The walk stays on start's floor and within Radius steps of it: the
  // distances fit a square window around start. The window and the queue
  // are kept between calls, so a step of the leader allocates nothing.
  const int r = std::max(Radius, 0), side = 2 * r + 1;
  thread_local std::vector<int> dist;
  thread_local std::vector<level::Point> queue;
  dist.assign(static_cast<size_t>(side) * static_cast<size_t>(side), -1);
  auto distAt = [&](level::Point p) -> int& {
    return dist[static_cast<size_t>((p.Y - start.Y + r) * side + (p.X - start.X + r))];
  };
  queue.clear();
  queue.push_back(start);
  distAt(start) = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    const level::Point q = queue[head];
    mark(q);
    char t = lvl.At(q);
    if (t == level::TileDown) {
      level::Point b = q;
      b.Z--;
      mark(b);
    } else if (t == level::TileUp) {
      level::Point b = q;
      b.Z++;
      mark(b);
    }
    for (int j = -1; j <= 1; j++) {
      for (int i = -1; i <= 1; i++) {
        level::Point n = q;
        n.X += i;
        n.Y += j;
        if (lvl.At(n) == level::TileWall) mark(n);
      }
    }
    const int d = distAt(q);
    if (d >= r) continue;
    static constexpr int dx[] = {1, -1, 0, 0};
    static constexpr int dy[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; k++) {
      level::Point n = q;
      n.X += dx[k];
      n.Y += dy[k];
      if (lvl.At(n) == level::TileWall) continue;
      int& nd = distAt(n);
      if (nd >= 0) continue;
      nd = d + 1;
      queue.push_back(n);
    }
  }
}

void Fog::RevealAll(const level::Level& lvl) {
  (void)lvl;
  for (int z = 0; z < floors; z++)
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) mark(level::Point{x, y, z});
}

bool Fog::Visible(const level::Level& lvl, level::Point p) const {
  if (Seen(p)) return true;
  switch (lvl.At(p)) {
    case level::TileDown:
    case level::TileUp:
    case level::TileGate:
    case level::TileStart:
    case 'P':
    case 'Q':
    case 'R':
    case 'p':
    case 'q':
    case 'r': return true;
    case level::TileKiosk:
    case level::TileMachine:
    case level::TileToilet: return ExtraLandmarks;
    default: return false;
  }
}

double Fog::Explored(const level::Level& lvl) const {
  int total = 0, seenCount = 0;
  int floorsN = lvl.NumFloors(), hh = lvl.Height(), ww = lvl.Width();
  for (int z = 0; z < floorsN; z++) {
    for (int y = 0; y < hh; y++) {
      for (int x = 0; x < ww; x++) {
        level::Point p{x, y, z};
        if (lvl.At(p) == level::TileWall) continue;
        total++;
        if (Seen(p)) seenCount++;
      }
    }
  }
  return total == 0 ? 0.0 : static_cast<double>(seenCount) / total;
}

}  // namespace ekiroam::sim
