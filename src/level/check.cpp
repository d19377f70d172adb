// Design warnings for level authors: things a level may pass validation
// with but that make it unplayable or let the party skip the gates.
#include "level/level.hpp"

namespace ekiroam::level {

namespace {

// Stairs that a straight walk along a platform crosses: a platform beside
// them, and walkable tiles before and after them in the platform's
// direction. A player walking along the island steps onto them and is
// carried to the other floor unasked. (Stepping onto them from the platform
// edge, across the island, is taking them on purpose.)
void stairsInWalks(const Level& l, std::vector<std::string>& out) {
  for (const Tile stairs : {TileUp, TileDown}) {
    for (const Point& p : l.Find(stairs)) {
      auto at = [&](int dx, int dy) { return l.At({p.X + dx, p.Y + dy, p.Z}); };
      auto open = [&](int dx, int dy) {
        return l.CanEnter({p.X + dx, p.Y + dy, p.Z}) && !IsStairs(at(dx, dy));
      };
      // A platform above or below runs along the row; left or right, along the column.
      char platform = 0;
      for (const auto& [dx, dy] : {std::pair{0, -1}, {0, 1}})
        if (IsPlatform(at(dx, dy)) && open(-1, 0) && open(1, 0)) platform = at(dx, dy);
      for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}})
        if (IsPlatform(at(dx, dy)) && open(0, -1) && open(0, 1)) platform = at(dx, dy);
      if (platform != 0)
        out.push_back(core::Sprintf(
            "%s (%d,%d,%d): stairs %q lie in a walk along platform %q; walking straight along it takes them",
            l.ID, p.X, p.Y, p.Z, stairs, platform));
    }
  }
}

}  // namespace

std::vector<std::string> DesignWarnings(const Level& l) {
  std::vector<std::string> out;
  for (const Point& p : l.Unreachable())
    out.push_back(
        core::Sprintf("%s (%d,%d,%d): %q cannot be reached from the start", l.ID, p.X, p.Y, p.Z, l.At(p)));
  for (const Point& p : l.UngatedPlatforms())
    out.push_back(
        core::Sprintf("%s (%d,%d,%d): platform %q can be reached from the start without passing a gate", l.ID,
                      p.X, p.Y, p.Z, l.At(p)));
  if (!l.Solvable()) {
    Point p = l.CorrectPlatform();
    out.push_back(core::Sprintf("%s (%d,%d,%d): no platform of a right train can be reached from the start",
                                l.ID, p.X, p.Y, p.Z));
  }
  stairsInWalks(l, out);
  return out;
}

}  // namespace ekiroam::level
