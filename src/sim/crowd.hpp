// The station crowd: passers-by wander between kiosks, machines, toilets,
// the entrance and the platforms, and passengers leave every train that
// stops. They block the leader's way.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "level/level.hpp"
#include "rng/rng.hpp"
#include "sim/movement.hpp"

namespace ekiroam::sim {

enum NPCKind : int { NPCWanderer = 0, NPCAlighting = 1 };

inline constexpr double npcSpeed = 3.5;  // tiles per second
inline const std::string npcSpawnTiles = ".<>";
// Kiosks, toilets, signs, machines and the entrance, then the platforms.
inline const std::string npcTargetTiles = "KWiTSPpQqRr";

// Shortest walking paths over a level's static grid (walls only), the same
// as level::Path with the level's CanEnter, tie-breaks included. A target
// gets its distance field when someone first walks to it, so the tables grow
// with the targets in use, not with the level; the next step is read off
// the field: at every point, the first neighbour one step nearer.
class PathCache {
 public:
  explicit PathCache(const level::Level& lvl);
  // Builds the fields of every crowd target at once.
  void Prepare();
  const level::Level* Level() const { return lvl_; }
  std::vector<level::Point> Path(level::Point from, level::Point to);
  // The point after from on the shortest path to to; none when from is to
  // or to cannot be reached.
  std::optional<level::Point> Next(level::Point from, level::Point to);
  // The crowd's targets (npcTargets), computed once.
  const std::vector<level::Point>& Targets() const { return targets_; }
  // How many distance fields have been built.
  int Fields() const { return std::ssize(fields_); }
  // Heap bytes the tables hold.
  size_t Bytes() const;

 private:
  using Dist = uint16_t;  // steps to the target; kFar when unreachable
  static constexpr Dist kFar = 0xffff;
  int index(level::Point p) const;  // -1 outside the grid
  // Null when the grid is too large for the fields' steps.
  const std::vector<Dist>* field(int to);
  // The neighbour of cell c one step nearer on dist, or -1.
  int nextCell(const std::vector<Dist>& dist, int c, level::Point at, level::Point& next) const;

  const level::Level* lvl_;
  int w_ = 0, h_ = 0, floors_ = 0;
  std::vector<uint8_t> open_;              // per cell: the level's CanEnter
  std::vector<char> tiles_;                // per cell: the tile
  std::vector<int32_t> fieldOf_;           // per cell: its field in fields_, -1 when none yet
  std::vector<std::vector<Dist>> fields_;  // one per target in use
  std::vector<level::Point> targets_;
  std::vector<int32_t> queue_;  // the cells a field's walk has reached, kept for the next one
};

struct NPC {
  sim::Mover Mover;  // speed 3.5, facing down at the start
  level::Point Target{};
  NPCKind Kind = NPCWanderer;
  double Pause = 0;                // seconds to wait before walking on
  std::vector<level::Point> path;  // the planned route; empty when not planned
  bool Done = false;               // gone; removed at the end of the tick
  // Paths shared by the crowd of one level; planned with level::Path when absent.
  std::shared_ptr<PathCache> paths;

  bool Occupies(level::Point p) const;
  void step(const level::Level& lvl, rng::Rand& g, double dt);
  void arrived(const level::Level& lvl, rng::Rand& g);
  std::vector<level::Point> plan(const level::Level& lvl) const;
};

std::vector<level::Point> npcTargets(const level::Level& lvl);
// Wanderers on random floor and lane tiles, each with a random target.
std::vector<NPC> spawnNPCs(const level::Level& lvl, int count, rng::Rand& g);

}  // namespace ekiroam::sim
