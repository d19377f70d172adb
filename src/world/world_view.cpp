/*
 * Draws the station and the people in it, and keeps the little state this needs beyond the run
 * itself. Build comes first for a run: it finds the track beside each platform cell and fills the
 * rails, roads, posters and starting phases. Update then goes one tick on, playing a clip when a
 * platform's phase differs from the remembered one and moving the dust. Draw only reads that state
 * and paints from the ground up: station, dust, crowd, followers, leader. It returns the screen
 * boxes of the party and their badges. World pixels become screen pixels by adding ox and oy.
 */
#include "world/world_view.hpp"

#include <algorithm>
#include <cmath>

#include "nav/network.hpp"
#include "ui/assets.hpp"
#include "ui/audio.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::world {

using game::kTick;
using ui::Assets;
using ui::followerTint;
using ui::kAccent;
using ui::kBg;
using ui::kCyan;
using ui::kDim;
using ui::kPanel;
using ui::kRed;
using ui::kScreenH;
using ui::kScreenW;
using ui::kTile;
using ui::MelodyFor;
using ui::noteKeepClear;

namespace {

constexpr size_t kMaxParticles = 40;

// Passers-by in muted colours so the party stands out.
constexpr float kCrowdTint[4][3] = {
    {0.62f, 0.62f, 0.68f}, {0.58f, 0.66f, 0.62f}, {0.68f, 0.6f, 0.6f}, {0.66f, 0.66f, 0.58f}};

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int rnd(double v) { return static_cast<int>(std::lround(v)); }

// The world position (pixels, not centred) of a figure.
std::pair<double, double> worldPos(const sim::Mover& m) { return m.WorldPos(kTile); }

level::Point along(level::Point p, bool horizontal, int k) {
  if (horizontal)
    p.X += k;
  else
    p.Y += k;
  return p;
}

void drawFigure(gfx::Image& screen, const gfx::Image& img, double x, double y, const float tint[3]) {
  gfx::DrawOptions op;
  op.X = rnd(x);
  op.Y = rnd(y);
  op.Color = gfx::ColorScale{tint[0], tint[1], tint[2], 1.0f};
  gfx::DrawImage(screen, img, op);
}

}  // namespace

// The Max edges are exclusive, so boxes that merely touch do not overlap. The stacking in drawUrge
// needs this, since it sets one badge's bottom to the top of another.
bool Overlaps(const IntRect& a, const IntRect& b) {
  return a.MinX < b.MaxX && b.MinX < a.MaxX && a.MinY < b.MaxY && b.MinY < a.MaxY;
}

bool WorldFrame::CoversParty(const IntRect& r) const {
  return std::any_of(Party.begin(), Party.end(), [&](const IntRect& p) { return Overlaps(r, p); });
}

// Gives nothing when the train has no line or ParseColor refuses its colour, and leaves the
// fallback to the caller: drawCars, for one, then draws no stripe.
std::optional<gfx::Color> LineColor(const level::Level& lvl, const level::Train& t) {
  const nav::Line* line = lvl.LineOf(t);
  int r = 0, g = 0, b = 0;
  if (line == nullptr || !nav::ParseColor(line->Color, r, g, b)) return std::nullopt;
  return gfx::Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

void WorldView::Build(const sim::Run& r) {
  const level::Level& lvl = *r.Level;
  // Emptied first, so that a view can be built again for another run.
  tracks.clear();
  rails.clear();
  roads.clear();
  for (char letter : std::string_view(level::platformTiles)) {
    const level::Train* first = lvl.TrainAt(letter);
    // The train found for the letter decides for all its cells; a letter without a train counts as
    // rail.
    bool bus = first != nullptr && first->IsBus();
    for (const level::Point& cell : lvl.Find(letter)) {
      auto [track, horizontal] = lvl.TrackTile(cell);
      tracks.push_back({letter, cell, track, horizontal, bus});
      // The step from the platform to its track; taken once more from the track, it reaches the
      // tile behind.
      level::Point d{track.X - cell.X, track.Y - cell.Y, 0};
      // A tile becomes track only if it and the tile behind it are wall, so a wall with something
      // else right behind it stays a wall. For a cell at (5, 3) with a horizontal track at (5, 2),
      // the tiles from x -3 to 13 in row 2 are tested against row 1. Neighbouring cells test many
      // tiles again, which the sets absorb.
      for (int k = -8; k <= 8; ++k) {
        level::Point q = along(track, horizontal, k);
        level::Point behind{q.X + d.X, q.Y + d.Y, q.Z};
        if (lvl.At(q) == level::TileWall && lvl.At(behind) == level::TileWall)
          (bus ? roads : rails).insert(q);
      }
    }
  }

  posters.clear();
  // Overload counts as clutter 3, whatever the level's own value is.
  const int c = lvl.Overload ? 3 : lvl.Clutter;
  if (c != 0) {
    // The posters come from the run's seed, so the same run hangs them the same way. Changing the
    // scan order, or drawing a number for other tiles too, would rearrange them.
    rng::Rand g = r.Seed.Derive("posters").New();
    for (int z = 0; z < lvl.NumFloors(); ++z) {
      for (int y = 0; y < lvl.Height(); ++y) {
        for (int x = 0; x < lvl.Width(); ++x) {
          level::Point p{x, y, z};
          if (lvl.At(p) != level::TileWall) continue;
          // Only a wall beside something other than wall on its own floor can carry a poster; a
          // neighbour on another floor does not count.
          bool edge = false;
          for (const level::Point& n : lvl.Neighbors(p))
            if (n.Z == z && lvl.At(n) != level::TileWall) edge = true;
          if (!edge) continue;
          // Clutter 2 gives a chance of 0.24 for each such tile. The second number is drawn only
          // on a hit.
          if (g.Float() < 0.12 * c) posters[p] = g.IntN(3);
        }
      }
    }
  }

  lastPhase.clear();
  particles.clear();
  // Remembering the present phases keeps the first Update from sounding a clip for a train that is
  // already there.
  for (const auto& t : tracks) lastPhase[t.tile] = r.PlatformPhase(t.tile).first;
}

namespace {

// The clip a vehicle's new phase starts; empty when none.
std::string phaseClip(const level::Level& lvl, const trackInfo& t, level::Phase phase) {
  // A bus chimes when its doors close and leaves without a sound. A train plays the level's melody
  // on closing and chimes on leaving.
  if (t.bus) {
    if (phase == level::PhaseArriving) return "bus-horn";
    if (phase == level::PhaseClosing) return "door-chime";
    return "";
  }
  if (phase == level::PhaseApproaching) return "melody-approach";
  if (phase == level::PhaseArriving) return "announce";
  if (phase == level::PhaseClosing) return MelodyFor(lvl);
  if (phase == level::PhaseLeaving) return "door-chime";
  return "";
}

particle dustAt(rng::Rand& rng, const trackInfo& t) {
  // Along the track a speck starts between 32 pixels before the platform tile's corner and 47
  // after it, with a speed of 60 to 119 that way and -5 to 4 sideways.
  int a = rng.IntN(80), b = rng.IntN(16), c = rng.IntN(60), e = rng.IntN(10);
  double px = t.platform.X * kTile, py = t.platform.Y * kTile;
  particle p;
  if (t.horizontal) {
    p.x = px + a - 32, p.y = py + b, p.vx = 60 + c, p.vy = e - 5;
  } else {
    int f = rng.IntN(16);
    p.x = px + f, p.y = py + a - 32, p.vx = e - 5, p.vy = 60 + c;
  }
  p.life = 0.4 + 0.3 * rng.Float();
  return p;
}

}  // namespace

void WorldView::Update(game::Game& g, const sim::Run& r) {
  const level::Level& lvl = *r.Level;
  auto [lx, ly] = worldPos(r.Player);
  const int z = r.Player.Tile.Z;
  for (const trackInfo& t : tracks) {
    auto [phase, progress] = r.PlatformPhase(t.tile);
    auto it = lastPhase.find(t.tile);
    // The phase is kept by letter while tracks has an entry for each cell, so the first cell of a
    // platform takes the change and the others see nothing new. That cell's distance sets the
    // volume.
    if (it == lastPhase.end() || it->second != phase) {
      // Stored before the floor is checked, so a change on another floor counts as seen and does
      // not sound late when the player arrives there.
      lastPhase[t.tile] = phase;
      if (t.platform.Z != z) continue;
      double dist = std::hypot(t.platform.X * kTile - lx, t.platform.Y * kTile - ly) / kTile;
      // Falls evenly to nothing at 12 tiles: at 6 tiles with Noise 1 it is 0.5 × 0.8 = 0.4.
      double vol = std::max(0.0, 1 - dist / 12) * (1 - 0.2 * lvl.Noise);
      // Out of earshot nothing is started at all.
      if (std::string clip = phaseClip(lvl, t, phase); !clip.empty() && vol > 0) g.Play(clip, vol);
    }
    bool dusty = phase == level::PhaseArriving || phase == level::PhaseLeaving ||
                 (phase == level::PhaseApproaching && progress > 0.7);
    // Each cell adds at most one speck a tick, and the size is checked before each push, so the
    // list never grows past kMaxParticles.
    if (dusty && t.platform.Z == z && particles.size() < kMaxParticles) particles.push_back(dustAt(rng, t));
  }
  std::vector<particle> live;
  live.reserve(particles.size());
  for (particle p : particles) {
    // Life is reduced before the move, so a speck that expires is dropped without a last step.
    p.life -= kTick;
    if (p.life <= 0) continue;
    p.x += p.vx * kTick;
    p.y += p.vy * kTick;
    live.push_back(p);
  }
  particles = std::move(live);
}

namespace {

// What the drawing helpers share during one call. It holds references, so it must not outlive the
// DrawStation or Draw that made it.
struct worldCtx {
  const Assets& a;
  gfx::Image& screen;
  const WorldView& w;
  const sim::Run& run;
  int ox, oy, z;
};

void drawRails(const worldCtx& c, level::Point cell) {
  const gfx::Image& img = c.w.roads.count(cell) ? c.a.Road : c.a.Rails;
  // The rails and roads sets do not store a direction, so it is looked up here: a tile is turned
  // when a vertical track runs in its column on its floor.
  bool turned = false;
  for (const trackInfo& t : c.w.tracks)
    if (!t.horizontal && t.track.X == cell.X && t.track.Z == cell.Z) turned = true;
  gfx::DrawOptions op;
  op.X = cell.X * kTile + c.ox;
  op.Y = cell.Y * kTile + c.oy;
  op.QuarterTurns = turned ? 1 : 0;
  gfx::DrawImage(c.screen, img, op);
}

void drawHeadlight(gfx::Image& screen, double t, int ox, int oy, const trackInfo& ti) {
  // Over the approach this goes from 0.25 to 0.8, and colour and opacity grow with it.
  double e = 0.25 + 0.55 * t;
  gfx::Color col{static_cast<uint8_t>(255 * e), static_cast<uint8_t>(240 * e), static_cast<uint8_t>(180 * e),
                 static_cast<uint8_t>(255 * e)};
  // The beam grows from one tile to five. It ends at the left or upper edge of the track tile, the
  // side from which the cars come in.
  double h = kTile * (1 + 4 * t);
  double cx = ti.track.X * kTile + ox, cy = ti.track.Y * kTile + oy;
  if (ti.horizontal)
    gfx::FillRect(screen, cx - h, cy + 4, h, 8, col);
  else
    gfx::FillRect(screen, cx + 4, cy - h, 8, h, col);
}

// A train's cars (a bus is one) along its track, pushed by s tiles as it
// comes in or leaves, with the line's colour along them.
void drawCars(const worldCtx& c, const trackInfo& t, double s, const std::optional<gfx::Color>& stripe) {
  const gfx::Image& img = t.bus ? c.a.Bus : c.a.Train;
  int n = t.bus ? 1 : 3;
  for (int i = 0; i < n; ++i) {
    // The integer half centres the cars on the track tile: three stand at -1, 0 and 1, a bus at 0.
    // With s = -6 the three are at -7, -6 and -5.
    double shift = kTile * (i - n / 2 + s);
    double x = t.track.X * kTile + c.ox, y = t.track.Y * kTile + c.oy;
    gfx::DrawOptions op;
    if (t.horizontal) {
      x += shift;
    } else {
      y += shift;
      op.QuarterTurns = 1;
    }
    op.X = rnd(x);
    op.Y = rnd(y);
    gfx::DrawImage(c.screen, img, op);
    // The line's colour along the car, as on a real train.
    if (stripe) {
      // The same options are used again so the band lands exactly on its car. Each car starts with
      // fresh ones, so the tint does not reach the next.
      op.Color = gfx::ColorScale::Of(*stripe);
      gfx::DrawImage(c.screen, t.bus ? c.a.BusBand : c.a.TrainBand, op);
    }
  }
}

void drawTrains(const worldCtx& c) {
  const level::Level& lvl = *c.run.Level;
  // Each platform cell draws its own cars, moved by the same s. Those of neighbouring cells fall
  // on the same tiles and together make one longer train.
  for (const trackInfo& t : c.w.tracks) {
    const level::Train* train = lvl.TrainAt(t.tile);
    const std::optional<gfx::Color> stripe = train != nullptr ? LineColor(lvl, *train) : std::nullopt;
    if (t.platform.Z != c.z) continue;
    auto [phase, p] = c.run.PlatformPhase(t.tile);
    // Comes before the phase is tested, so the sign also stands there when no bus does.
    if (t.bus)
      gfx::DrawImageAt(c.screen, c.a.StopSign, t.platform.X * kTile + c.ox, t.platform.Y * kTile + c.oy);
    if (phase == level::PhaseApproaching) {
      drawHeadlight(c.screen, p, c.ox, c.oy, t);
      continue;
    }
    if (phase == level::PhaseAway) continue;
    double s = 0;
    // The squares make a train brake as it comes in and gather speed as it leaves: halfway
    // through, s is -1.5 or 1.5. Both curves are 0 where they meet the standing train, so it does
    // not jump.
    if (phase == level::PhaseArriving) s = -6 * (1 - p) * (1 - p);
    if (phase == level::PhaseLeaving) s = 6 * p * p;
    drawCars(c, t, s, stripe);
  }
}

void drawIndicator(const worldCtx& c) {
  const sim::Run& run = c.run;
  sim::TrackInfo t = run.NearTrack(2);
  if (!t.Found || t.Phase != level::PhaseApproaching) return;
  // Lit for the first quarter of each half second: at time 1.1 the remainder 0.1 shows it, at 1.4
  // the remainder 0.4 hides it.
  if (std::fmod(run.Time, 0.5) > 0.25) return;
  double x = t.At.X * kTile + c.ox, y = t.At.Y * kTile + c.oy;
  gfx::FillRect(c.screen, x + 2, y + 13, 3, 2, kAccent);
  gfx::FillRect(c.screen, x + 11, y + 13, 3, 2, kAccent);
}

void drawQueueMarks(const worldCtx& c) {
  const sim::Run& run = c.run;
  for (const trackInfo& t : c.w.tracks) {
    if (t.platform.Z != c.z) continue;
    auto phase = run.PlatformPhase(t.tile).first;
    if (phase == level::PhaseAway || phase == level::PhaseLeaving) continue;
    const level::Train* train = run.Level->TrainAt(t.tile);
    if (train == nullptr) continue;
    double x = t.platform.X * kTile + c.ox, y = t.platform.Y * kTile + c.oy;
    // At most four marks, at the offsets 2, 6, 10 and 14 along the platform tile.
    for (int j = 0; j < train->Cars && j <= 3; ++j) {
      // WomenOnlyCar counts from 1 and j from 0, so car 2 is the mark with j = 1.
      bool women = train->WomenOnlyActive(run.Time) && j + 1 == train->WomenOnlyCar;
      gfx::Color col = women ? gfx::Color{255, 150, 200, 230} : gfx::Color{255, 255, 255, 200};
      if (t.horizontal)
        gfx::FillRect(c.screen, x + 4 * j + 2, y + 10, 2, 3, col);
      else
        gfx::FillRect(c.screen, x + 10, y + 4 * j + 2, 3, 2, col);
    }
  }
}

void drawNPCs(const worldCtx& c, double animT) {
  const auto& npcs = c.run.NPCs;
  for (size_t i = 0; i < npcs.size(); ++i) {
    const sim::Mover& m = npcs[i].Mover;
    if (m.Tile.Z != c.z) continue;
    auto [x, y] = worldPos(m);
    // Shifting the time by the index keeps the crowd from walking in step.
    const gfx::Image& img = c.a.PlayerFrame(m.Facing, m.Moving(), animT + 0.07 * static_cast<double>(i));
    drawFigure(c.screen, img, x + c.ox, y + c.oy, kCrowdTint[i % 4]);
  }
}

void drawParticles(const worldCtx& c) {
  for (const particle& p : c.w.particles) {
    // A speck keeps its full 200 until a third is left of its life, then fades: 0.25 gives 150.
    // Update has dropped those at 0 or below, so the cast never gets a negative number.
    auto g = static_cast<uint8_t>(std::floor(200 * std::min(1.0, 3 * p.life)));
    gfx::FillRect(c.screen, rnd(p.x + c.ox), rnd(p.y + c.oy), 2, 1, gfx::Color{g, g, g, g});
  }
}

// Draws the member's badge over the figure at (x, y) and adds it to the
// frame; returns the top of what stands there now (the badge, or the figure
// itself).
int drawUrge(const worldCtx& c, WorldFrame& f, const sim::Member& m, int x, int y) {
  std::string_view text;
  gfx::Color col = kDim;
  switch (m.Urge) {
    case sim::UrgeToilet: text = "WC", col = kRed; break;
    case sim::UrgeThirsty: text = "飲", col = kCyan; break;
    case sim::UrgeHungry: text = "食", col = kAccent; break;
    case sim::UrgeDistracted: text = "?", col = kDim; break;
    default:
      // Shown only when none of the urges above has claimed the badge.
      if (m.Meters.Min() <= 0) text = "!!", col = kRed;
      break;
  }
  if (text.empty()) return y;
  // The box is w + 2 wide and 12 high, standing on the figure's top edge. For x = 100 and w = 12
  // it runs from 101 to 115.
  int w = c.a.Width(text);
  // Badges of members standing close together stack upwards instead of
  // covering each other; the same badge over the same spot is shown once.
  IntRect r{x - w / 2 + 7, y - 12, x - w / 2 + 9 + w, y};
  // After each move the search starts again, since the new place may touch a badge already passed.
  // Each move goes upwards, so the loop ends. A box from 68 to 80 that meets a badge at that
  // height goes to 56 to 68.
  for (bool moved = true; moved;) {
    moved = false;
    for (const Badge& b : f.Badges) {
      if (!Overlaps(r, b.At)) continue;
      // Boxes are all 12 high, so an equal bottom means an equal top, and the caller gets the top
      // of the plate already drawn.
      if (b.Text == text && b.At.MaxY == r.MaxY) return r.MinY + 1;
      r.MinY = b.At.MinY - 12, r.MaxY = b.At.MinY, moved = true;
      break;
    }
  }
  f.Badges.Push({r, text});
  gfx::FillRect(c.screen, r.MinX, r.MinY + 1, w + 2, 11, kPanel);
  c.a.Draw(c.screen, text, r.MinX + 1, r.MinY, col);
  return r.MinY + 1;
}

void drawLeaderMark(gfx::Image& screen, int x, int above) {
  // A little accent arrow pointing down at his head (or at his badge when
  // he wears one), outlined in the background colour so it reads on any floor.
  const int top = above - 7;
  gfx::FillRect(screen, x + 4, top - 1, 9, 2, kBg);
  // The accent rows are 7, 5, 3 and 1 wide. Each row's dark line lies one pixel lower and is drawn
  // first, so the next accent row covers its middle and leaves the ends as the outline.
  for (int r = 0; r < 4; ++r) {
    gfx::FillRect(screen, x + 5 + r - 1, top + r + 1, 9 - 2 * r, 1, kBg);
    gfx::FillRect(screen, x + 5 + r, top + r, 7 - 2 * r, 1, kAccent);
  }
}

// The followers from the back, so the one nearest the leader is drawn on
// top.
void drawFollowers(const worldCtx& c, WorldFrame& f, double animT) {
  const sim::Mover& lead = c.run.Player;
  const auto& members = c.run.Party.Members;
  // Member 0 is the leader, whom Draw paints itself. An empty party starts at -1 and draws nobody.
  for (int i = std::ssize(members) - 1; i >= 1; --i) {
    auto [from, to] = c.run.Party.FollowerTiles(i);
    // One tile on this floor is enough, so a follower who is changing floors is still drawn.
    if (from.Z != c.z && to.Z != c.z) continue;
    // Followers have no progress of their own and slide along with the leader's: from tile 3 to 4
    // at 0.25 gives 3.25 tiles.
    double x = from.X * kTile + (to.X - from.X) * kTile * lead.Progress;
    double y = from.Y * kTile + (to.Y - from.Y) * kTile * lead.Progress;
    sim::Dir facing = sim::DirDown;
    if (from.X < to.X)
      facing = sim::DirRight;
    else if (to.X < from.X)
      facing = sim::DirLeft;
    else if (to.Y < from.Y)
      facing = sim::DirUp;
    // A follower whose two tiles are the same stands still even while the leader walks.
    bool moving = lead.Moving() && !(from == to);
    drawFigure(c.screen, c.a.PlayerFrame(facing, moving, animT), x + c.ox, y + c.oy, followerTint(i));
    // Rounded as drawFigure does it, so the recorded box matches the figure to the pixel.
    const int fx = rnd(x + c.ox), fy = rnd(y + c.oy);
    noteKeepClear(members[static_cast<size_t>(i)].Name, fx, fy, kTile, kTile);
    f.Party.Push({fx, fy, fx + kTile, fy + kTile});
    drawUrge(c, f, members[static_cast<size_t>(i)], fx, fy);
  }
}

}  // namespace

// The bounds, with x1 and y1 exclusive, limit only the tiles; trains and queue marks are drawn for
// the whole floor.
void WorldView::DrawStation(const Assets& a, gfx::Image& screen, const sim::Run& r, int z, int ox, int oy,
                            int x0, int y0, int x1, int y1) const {
  worldCtx c{a, screen, *this, r, ox, oy, z};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      level::Point p{x, y, z};
      // Tested before the posters, since Build may have hung one on a wall tile that is also
      // track; the track wins.
      if (rails.count(p) || roads.count(p)) {
        drawRails(c, p);
        continue;
      }
      double px = x * kTile + ox, py = y * kTile + oy;
      if (auto it = posters.find(p); it != posters.end()) {
        if (it->second >= 0 && it->second < std::ssize(a.Posters))
          gfx::DrawImageAt(screen, a.Posters[static_cast<size_t>(it->second)], px, py);
        continue;
      }
      // A tile without a picture leaves the background as it was, so the caller has to fill the
      // screen beforehand.
      if (auto it = a.Tiles.find(r.Level->At(p)); it != a.Tiles.end())
        gfx::DrawImageAt(screen, it->second, px, py);
    }
  }
  drawTrains(c);
  drawQueueMarks(c);
}

WorldFrame WorldView::Draw(game::Game& g, gfx::Image& screen, const sim::Run& r, const sim::Camera& cam,
                           double animT) const {
  const Assets& a = *g.Assets;
  const level::Level& lvl = *r.Level;
  screen.Fill(kBg);
  // Rounded once for everything, so the tiles stay edge to edge while the camera moves. A camera
  // at 10.6 gives -11.
  const int ox = rnd(-cam.X), oy = rnd(-cam.Y);
  const sim::Mover& lead = r.Player;
  const int z = lead.Tile.Z;
  worldCtx c{a, screen, *this, r, ox, oy, z};

  const int y0 = std::max(0, static_cast<int>(std::trunc(cam.Y)) / kTile);
  // One of the added 2 makes the bound exclusive; the other is a spare tile, as the rounded offset
  // can show a pixel more than the truncated camera position.
  const int y1 = std::min(lvl.Height(), static_cast<int>(std::trunc(kScreenH + cam.Y)) / kTile + 2);
  const int x0 = std::max(0, static_cast<int>(std::trunc(cam.X)) / kTile);
  const int x1 = std::min(lvl.Width(), static_cast<int>(std::trunc(kScreenW + cam.X)) / kTile + 2);
  DrawStation(a, screen, r, z, ox, oy, x0, y0, x1, y1);
  drawParticles(c);
  drawNPCs(c, animT);

  // The leader's place comes first; it is known once he is drawn, last.
  WorldFrame f;
  f.Party.Push(IntRect{});
  drawFollowers(c, f, animT);

  auto [wx, wy] = worldPos(lead);
  const auto tint = g.Effects().Tint;
  drawFigure(screen, a.LeaderFrame(lead.Facing, lead.Moving(), animT), wx + ox, wy + oy, tint.data());
  const int lx = rnd(wx + ox), ly = rnd(wy + oy);
  noteKeepClear("leader", lx, ly, kTile, kTile);
  f.Party[0] = {lx, ly, lx + kTile, ly + kTile};
  const auto& members = r.Party.Members;
  // The followers' badges are already in f, so the leader's is stacked clear of them. The result
  // is where the marker has to point.
  const int above = members.empty() ? ly : drawUrge(c, f, members[0], lx, ly);
  // In a crowd the leader carries a small marker, so the player sees at a
  // glance which figure he steers.
  for (const auto& npc : r.NPCs) {
    const auto& t = npc.Mover.Tile;
    // Any passer-by within the 7×7 tiles around him is enough, and the loop stops there so the
    // marker is drawn once.
    if (t.Z == z && std::abs(t.X - lead.Tile.X) <= 3 && std::abs(t.Y - lead.Tile.Y) <= 3) {
      drawLeaderMark(screen, lx, above);
      break;
    }
  }

  // Comes last, so that no figure hides the blinking lights.
  drawIndicator(c);
  return f;
}

}  // namespace ekiroam::world
