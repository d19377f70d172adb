// Tiles, points, texts, the grid queries and the trains' timetables.
#include <algorithm>
#include <cmath>

#include "level/level.hpp"

namespace ekiroam::level {

bool IsPlatform(Tile t) {
  return t != '\0' && std::string_view(platformTiles).find(t) != std::string_view::npos;
}
bool IsLane(Tile t) { return t == TileLaneLeft || t == TileLaneRight; }
bool IsStairs(Tile t) { return t == TileUp || t == TileDown; }
bool Passable(Tile t) { return t != TileWall; }

void FormatRecord(const Point& p, core::FmtRecord& r) { r.Add("X", p.X).Add("Y", p.Y).Add("Z", p.Z); }

std::string Text::Get(std::string_view lang) const {
  if (auto it = find(std::string(lang)); it != end()) return it->second;
  if (auto it = find("en"); it != end()) return it->second;
  if (!empty()) return begin()->second;
  return "";
}

std::pair<int, int> Delta(Dir d) {
  switch (d) {
    case DirUp: return {0, -1};
    case DirDown: return {0, 1};
    case DirLeft: return {-1, 0};
    case DirRight: return {1, 0};
    default: return {0, 0};
  }
}

Dir Opposite(Dir d) {
  switch (d) {
    case DirUp: return DirDown;
    case DirDown: return DirUp;
    case DirLeft: return DirRight;
    case DirRight: return DirLeft;
    default: return DirNone;
  }
}

std::string String(Dir d) {
  switch (d) {
    case DirNone: return "none";
    case DirUp: return "up";
    case DirDown: return "down";
    case DirLeft: return "left";
    case DirRight: return "right";
  }
  return "none";
}

std::string String(Phase p) {
  switch (p) {
    case PhaseAway: return "away";
    case PhaseApproaching: return "approaching";
    case PhaseArriving: return "arriving";
    case PhaseDwelling: return "dwelling";
    case PhaseClosing: return "closing";
    case PhaseLeaving: return "leaving";
  }
  return "away";
}

void FormatRecord(const Schedule& s, core::FmtRecord& r) {
  r.Add("OffsetSec", s.OffsetSec).Add("IntervalSec", s.IntervalSec).Add("DwellSec", s.DwellSec);
}

std::pair<level::Phase, double> Schedule::Phase(double t) const {
  const double o = OffsetSec, I = IntervalSec, d = DwellSec;
  if (t < o) {
    if (o - t <= kApproachSec) return {PhaseApproaching, 1 - (o - t) / kApproachSec};
    return {PhaseAway, 0};
  }
  // A timetable that was never validated has no cycle to be in.
  if (!(I > 0)) return {PhaseAway, 0};
  const double m = std::fmod(t - o, I);
  if (m < kArriveSec) return {PhaseArriving, m / kArriveSec};
  if (m < d - kCloseSec)
    return {PhaseDwelling, (m - kArriveSec) / std::max(d - kArriveSec - kCloseSec, 0.001)};
  if (m < d) return {PhaseClosing, (m - (d - kCloseSec)) / kCloseSec};
  if (m < d + kLeaveSec) return {PhaseLeaving, (m - d) / kLeaveSec};
  if (m >= I - kApproachSec) return {PhaseApproaching, (m - (I - kApproachSec)) / kApproachSec};
  return {PhaseAway, (m - d - kLeaveSec) / std::max(I - d - kLeaveSec - kApproachSec, 0.001)};
}

std::pair<bool, double> Schedule::Status(double t) const {
  const double o = OffsetSec, I = IntervalSec, d = DwellSec;
  if (t < o) return {false, o - t};
  if (!(I > 0)) return {false, 0};
  const double m = std::fmod(t - o, I);
  if (m < d) return {true, d - m};
  return {false, I - m};
}

bool Schedule::Boardable(double t) const {
  auto p = Phase(t).first;
  return p == PhaseDwelling || p == PhaseClosing;
}

bool Schedule::Present(double t) const {
  auto p = Phase(t).first;
  return p == PhaseArriving || p == PhaseDwelling || p == PhaseClosing || p == PhaseLeaving;
}

bool Train::WomenOnlyActive(double t) const {
  if (WomenOnlyCar == 0) return false;
  if (WomenOnlyFrom == 0 && WomenOnlyTo == 0) return true;
  return WomenOnlyFrom <= t && t < WomenOnlyTo;
}

std::string Train::BoardText() const {
  return Track + (IsBus() ? "番 " : "番線 ") + Line.Get("ja") + " " + Destination.Get("ja") + "方面";
}

int Level::Width() const {
  if (Floors.empty() || Floors[0].Grid.empty()) return 0;
  return std::ssize(Floors[0].Grid[0]);
}

int Level::Height() const { return Floors.empty() ? 0 : std::ssize(Floors[0].Grid); }

int Level::NumFloors() const { return std::ssize(Floors); }

std::string Level::FloorName(int z) const {
  if (z >= 0 && z < NumFloors() && !Floors[z].Name.empty()) return Floors[z].Name;
  return "1F";
}

Tile Level::FloorAt(int z, int x, int y) const {
  if (z < 0 || z >= NumFloors()) return TileWall;
  const auto& g = Floors[z].Grid;
  if (y < 0 || y >= std::ssize(g)) return TileWall;
  const std::string& row = g[y];
  if (x < 0 || x >= std::ssize(row)) return TileWall;
  return row[x];
}

bool Level::CanEnter(Point p) const { return At(p) != TileWall; }

std::vector<Point> Level::Find(Tile t) const {
  std::vector<Point> out;
  for (int z = 0; z < NumFloors(); ++z) {
    const auto& g = Floors[z].Grid;
    for (int y = 0; y < std::ssize(g); ++y)
      for (int x = 0; x < std::ssize(g[y]); ++x)
        if (g[y][x] == t) out.push_back({x, y, z});
  }
  return out;
}

std::vector<Point> Level::Neighbors(Point p) const {
  std::vector<Point> out{{p.X + 1, p.Y, p.Z}, {p.X - 1, p.Y, p.Z}, {p.X, p.Y + 1, p.Z}, {p.X, p.Y - 1, p.Z}};
  Tile t = At(p);
  if (t == TileDown) out.push_back(p.Down());
  if (t == TileUp) out.push_back(p.Up());
  return out;
}

std::pair<Point, bool> Level::TrackTile(Point p) const {
  const Point around[] = {{p.X, p.Y + 1, p.Z}, {p.X + 1, p.Y, p.Z}, {p.X - 1, p.Y, p.Z}, {p.X, p.Y - 1, p.Z}};
  const bool horizontal[] = {true, false, false, true};
  for (int k = 0; k < 4; ++k)
    if (At(around[k]) == TileWall) return {around[k], horizontal[k]};
  return {p, true};
}

const SignText* Level::SignAt(Point p) const {
  for (const SignText& s : Signs)
    if (s.X == p.X && s.Y == p.Y && s.Z == p.Z) return &s;
  return nullptr;
}

const level::Train* Level::TrainAt(Tile t) const {
  for (const level::Train& tr : Trains)
    if (tr.Platform.size() == 1 && tr.Platform[0] == t) return &tr;
  return nullptr;
}

}  // namespace ekiroam::level
