// Design warnings for level authors: things a level may pass validation
// with but that make it unplayable or let the party skip the gates.
#include "level/level.hpp"

namespace ekiroam::level {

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
  return out;
}

}  // namespace ekiroam::level
