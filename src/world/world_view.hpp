// The station seen from above, as the level screen and the level pictures
// draw it: tiles of a floor, rails and roads beside the platforms, posters,
// trains and buses gliding by their schedule phase, door marks, the crowd,
// the party with their urge badges and a little dust; plus the station
// sounds that follow the phase changes. Drawing returns what it drew, so
// the panels laid over the world can keep clear of the party.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"
#include "rng/rng.hpp"
#include "sim/run.hpp"
#include "ui/assets.hpp"

namespace ekiroam::world {

// A rectangle of the screen in whole pixels: [MinX, MaxX) × [MinY, MaxY).
struct IntRect {
  int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
bool Overlaps(const IntRect& a, const IntRect& b);

// At most N values kept in place, so that a frame's value needs no
// allocation; what comes beyond N is not kept.
template <class T, size_t N>
struct ShortList {
  std::array<T, N> Items{};
  size_t Count = 0;

  void Push(const T& v) {
    if (Count < N) Items[Count++] = v;
  }
  T& operator[](size_t i) { return Items[i]; }
  const T& operator[](size_t i) const { return Items[i]; }
  size_t size() const { return Count; }
  bool empty() const { return Count == 0; }
  const T* begin() const { return Items.data(); }
  const T* end() const { return Items.data() + Count; }
  std::span<const T> Span() const { return {Items.data(), Count}; }
};

// An urge badge drawn over a member: its place and its text.
struct Badge {
  IntRect At;
  std::string_view Text;
};

// What the world drew in one frame: the boxes of the party on screen (the
// leader first, then the followers drawn), which no panel may cover, and
// their urge badges. A party has at most level::kMaxParty members.
struct WorldFrame {
  ShortList<IntRect, level::kMaxParty> Party;
  ShortList<Badge, level::kMaxParty> Badges;
  // Whether a panel at this rectangle would cover the leader or a follower.
  bool CoversParty(const IntRect& r) const;
};

// The colour of the line a train runs on; absent off the network or when the
// line names none.
std::optional<gfx::Color> LineColor(const level::Level& lvl, const level::Train& t);

// One platform tile and its track.
struct trackInfo {
  level::Tile tile = level::TileWall;
  level::Point platform;
  level::Point track;
  bool horizontal = false;
  bool bus = false;
};

struct particle {
  double x = 0, y = 0, vx = 0, vy = 0, life = 0;
};

// The station drawing of the run's current level and its cosmetic state:
// where the tracks, rails, roads and posters are, the last phase of every
// platform (for its sounds) and the dust in the air.
class WorldView {
 public:
  std::vector<trackInfo> tracks;
  std::set<level::Point> rails;
  std::set<level::Point> roads;
  std::map<level::Point, int> posters;
  std::map<level::Tile, level::Phase> lastPhase;
  std::vector<particle> particles;
  rng::Rand rng = rng::Seed{1, 2}.New();  // the dust's; kept over the legs of a run

  // Lays out the tracks, rails, roads and posters of the run's current
  // level and takes its platforms' phases as they stand, without a sound.
  void Build(const sim::Run& r);
  // One tick: the sounds of the phases that changed, and the dust.
  void Update(game::Game& g, const sim::Run& r);
  // The station layer of floor z (tiles, rails, roads, posters, trains and
  // door marks as the run stands) for the cells [x0, x1) × [y0, y1), shifted
  // by (ox, oy): everything of the world but the people and effects.
  void DrawStation(const ui::Assets& a, gfx::Image& screen, const sim::Run& r, int z, int ox, int oy, int x0,
                   int y0, int x1, int y1) const;
  // The leader's floor as the camera sees it, with the dust, the crowd and
  // the party; returns where the party and their badges were drawn.
  WorldFrame Draw(game::Game& g, gfx::Image& screen, const sim::Run& r, const sim::Camera& cam,
                  double animT) const;
};

}  // namespace ekiroam::world
