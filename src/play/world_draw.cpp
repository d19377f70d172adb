// The station seen from above: tiles of the leader's floor, rails and roads
// beside the platforms, posters, trains and buses gliding by their schedule
// phase, door marks, the crowd, the party and a little dust; plus the
// station sounds that follow the phase changes.
#include <algorithm>
#include <cmath>

#include "game/game.hpp"
#include "nav/network.hpp"
#include "play/draw_kit.hpp"
#include "play/level_scene.hpp"
#include "ui/audio.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using game::kTick;
using ui::closePanel;
using ui::followerTint;
using ui::kAccent;
using ui::kBg;
using ui::kPanel;
using ui::kScreenW;
using ui::kTile;
using ui::MelodyFor;
using ui::noteKeepClear;
using ui::notePanel;

namespace {

constexpr size_t kMaxParticles = 40;

// Passers-by in muted colours so the party stands out.
constexpr float kCrowdTint[4][3] = {
    {0.62f, 0.62f, 0.68f}, {0.58f, 0.66f, 0.62f}, {0.68f, 0.6f, 0.6f}, {0.66f, 0.66f, 0.58f}};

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

bool translationShown(const lang::Rendering& r) {
  if (r.HasDue) return true;
  // The two lines' texts compared piece by piece, without joining them.
  size_t i = 0, j = 0, ci = 0, cj = 0;
  while (true) {
    while (i < r.Japanese.size() && ci == r.Japanese[i].Text.size()) ++i, ci = 0;
    while (j < r.Translated.size() && cj == r.Translated[j].Text.size()) ++j, cj = 0;
    if (i == r.Japanese.size() || j == r.Translated.size())
      return i != r.Japanese.size() || j != r.Translated.size();
    if (r.Japanese[i].Text[ci++] != r.Translated[j].Text[cj++]) return true;
  }
}

std::optional<gfx::Color> lineColor(const level::Level& lvl, const level::Train& t) {
  const nav::Line* line = lvl.LineOf(t);
  int r = 0, g = 0, b = 0;
  if (line == nullptr || !nav::ParseColor(line->Color, r, g, b)) return std::nullopt;
  return gfx::Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

void LevelScene::buildTracks() {
  tracks.clear();
  rails.clear();
  roads.clear();
  for (char letter : std::string_view(level::platformTiles)) {
    const level::Train* first = level->TrainAt(letter);
    bool bus = first != nullptr && first->IsBus();
    for (const level::Point& cell : level->Find(letter)) {
      auto [track, horizontal] = level->TrackTile(cell);
      tracks.push_back({letter, cell, track, horizontal, bus});
      level::Point d{track.X - cell.X, track.Y - cell.Y, 0};
      for (int k = -8; k <= 8; ++k) {
        level::Point q = along(track, horizontal, k);
        level::Point behind{q.X + d.X, q.Y + d.Y, q.Z};
        if (level->At(q) == level::TileWall && level->At(behind) == level::TileWall)
          (bus ? roads : rails).insert(q);
      }
    }
  }
}

void LevelScene::buildPosters() {
  posters.clear();
  int c = level->Overload ? 3 : level->Clutter;
  if (c == 0) return;
  rng::Rand g = run->Seed.Derive("posters").New();
  const int W = level->Width(), H = level->Height();
  for (int z = 0; z < level->NumFloors(); ++z) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        level::Point p{x, y, z};
        if (level->At(p) != level::TileWall) continue;
        bool edge = false;
        for (const level::Point& n : level->Neighbors(p))
          if (n.Z == z && level->At(n) != level::TileWall) edge = true;
        if (!edge) continue;
        if (g.Float() < 0.12 * c) posters[p] = g.IntN(3);
      }
    }
  }
}

void LevelScene::updateEffects(Game& g) {
  auto [lx, ly] = worldPos(run->Player);
  const int z = run->Player.Tile.Z;
  for (const trackInfo& t : tracks) {
    auto [phase, progress] = run->PlatformPhase(t.tile);
    auto it = lastPhase.find(t.tile);
    if (it == lastPhase.end() || it->second != phase) {
      lastPhase[t.tile] = phase;
      if (t.platform.Z != z) continue;
      double dist = std::hypot(t.platform.X * kTile - lx, t.platform.Y * kTile - ly) / kTile;
      double vol = std::max(0.0, 1 - dist / 12) * (1 - 0.2 * level->Noise);
      std::string clip;
      if (t.bus) {
        if (phase == level::PhaseArriving) clip = "bus-horn";
        if (phase == level::PhaseClosing) clip = "door-chime";
      } else {
        if (phase == level::PhaseApproaching) clip = "melody-approach";
        if (phase == level::PhaseArriving) clip = "announce";
        if (phase == level::PhaseClosing) clip = MelodyFor(*level);
        if (phase == level::PhaseLeaving) clip = "door-chime";
      }
      // Out of earshot nothing is started at all.
      if (!clip.empty() && vol > 0) g.Play(clip, vol);
    }
    bool dusty = phase == level::PhaseArriving || phase == level::PhaseLeaving ||
                 (phase == level::PhaseApproaching && progress > 0.7);
    if (dusty && t.platform.Z == z && particles.size() < kMaxParticles) {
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
      particles.push_back(p);
    }
  }
  std::vector<particle> live;
  live.reserve(particles.size());
  for (particle p : particles) {
    p.life -= kTick;
    if (p.life <= 0) continue;
    p.x += p.vx * kTick;
    p.y += p.vy * kTick;
    live.push_back(p);
  }
  particles = std::move(live);
}

namespace {

struct worldCtx {
  Game& g;
  gfx::Image& screen;
  const LevelScene& s;
  const sim::Run& run;
  int ox, oy, z;
};

void drawRails(const worldCtx& c, level::Point cell) {
  const Assets& a = *c.g.Assets;
  const gfx::Image& img = c.s.roads.count(cell) ? a.Road : a.Rails;
  bool turned = false;
  for (const trackInfo& t : c.s.tracks)
    if (!t.horizontal && t.track.X == cell.X && t.track.Z == cell.Z) turned = true;
  gfx::DrawOptions op;
  op.X = cell.X * kTile + c.ox;
  op.Y = cell.Y * kTile + c.oy;
  op.QuarterTurns = turned ? 1 : 0;
  gfx::DrawImage(c.screen, img, op);
}

void drawHeadlight(gfx::Image& screen, double t, int ox, int oy, const trackInfo& ti) {
  double e = 0.25 + 0.55 * t;
  gfx::Color col{static_cast<uint8_t>(255 * e), static_cast<uint8_t>(240 * e), static_cast<uint8_t>(180 * e),
                 static_cast<uint8_t>(255 * e)};
  double h = 16 * (1 + 4 * t);
  double cx = ti.track.X * kTile + ox, cy = ti.track.Y * kTile + oy;
  if (ti.horizontal)
    gfx::FillRect(screen, cx - h, cy + 4, h, 8, col);
  else
    gfx::FillRect(screen, cx + 4, cy - h, 8, h, col);
}

void drawTrains(const worldCtx& c) {
  const Assets& a = *c.g.Assets;
  const sim::Run& run = c.run;
  for (const trackInfo& t : c.s.tracks) {
    const level::Train* train = c.s.level->TrainAt(t.tile);
    const std::optional<gfx::Color> stripe = train != nullptr ? lineColor(*c.s.level, *train) : std::nullopt;
    if (t.platform.Z != c.z) continue;
    auto [phase, p] = run.PlatformPhase(t.tile);
    if (t.bus)
      gfx::DrawImageAt(c.screen, a.StopSign, t.platform.X * kTile + c.ox, t.platform.Y * kTile + c.oy);
    if (phase == level::PhaseApproaching) {
      drawHeadlight(c.screen, p, c.ox, c.oy, t);
      continue;
    }
    if (phase == level::PhaseAway) continue;
    double s = 0;
    if (phase == level::PhaseArriving) s = -6 * (1 - p) * (1 - p);
    if (phase == level::PhaseLeaving) s = 6 * p * p;
    const gfx::Image& img = t.bus ? a.Bus : a.Train;
    int n = t.bus ? 1 : 3;
    for (int i = 0; i < n; ++i) {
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
        op.Color = gfx::ColorScale::Of(*stripe);
        gfx::DrawImage(c.screen, t.bus ? a.BusBand : a.TrainBand, op);
      }
    }
  }
}

void drawIndicator(const worldCtx& c) {
  const sim::Run& run = c.run;
  sim::TrackInfo t = run.NearTrack(2);
  if (!t.Found || t.Phase != level::PhaseApproaching) return;
  if (std::fmod(run.Time, 0.5) > 0.25) return;
  double x = t.At.X * kTile + c.ox, y = t.At.Y * kTile + c.oy;
  gfx::FillRect(c.screen, x + 2, y + 13, 3, 2, kAccent);
  gfx::FillRect(c.screen, x + 11, y + 13, 3, 2, kAccent);
}

void drawQueueMarks(const worldCtx& c) {
  const sim::Run& run = c.run;
  for (const trackInfo& t : c.s.tracks) {
    if (t.platform.Z != c.z) continue;
    auto phase = run.PlatformPhase(t.tile).first;
    if (phase == level::PhaseAway || phase == level::PhaseLeaving) continue;
    const level::Train* train = c.s.level->TrainAt(t.tile);
    if (train == nullptr) continue;
    double x = t.platform.X * kTile + c.ox, y = t.platform.Y * kTile + c.oy;
    for (int j = 0; j < train->Cars && j <= 3; ++j) {
      bool women = train->WomenOnlyActive(run.Time) && j + 1 == train->WomenOnlyCar;
      gfx::Color col = women ? gfx::Color{255, 150, 200, 230} : gfx::Color{255, 255, 255, 200};
      if (t.horizontal)
        gfx::FillRect(c.screen, x + 4 * j + 2, y + 10, 2, 3, col);
      else
        gfx::FillRect(c.screen, x + 10, y + 4 * j + 2, 3, 2, col);
    }
  }
}

void drawNPCs(const worldCtx& c) {
  const Assets& a = *c.g.Assets;
  const auto& npcs = c.run.NPCs;
  for (size_t i = 0; i < npcs.size(); ++i) {
    const sim::Mover& m = npcs[i].Mover;
    if (m.Tile.Z != c.z) continue;
    auto [x, y] = worldPos(m);
    const gfx::Image& img = a.PlayerFrame(m.Facing, m.Moving(), c.s.animT + 0.07 * static_cast<double>(i));
    drawFigure(c.screen, img, x + c.ox, y + c.oy, kCrowdTint[i % 4]);
  }
}

void drawParticles(const worldCtx& c) {
  for (const particle& p : c.s.particles) {
    auto g = static_cast<uint8_t>(std::floor(200 * std::min(1.0, 3 * p.life)));
    gfx::FillRect(c.screen, rnd(p.x + c.ox), rnd(p.y + c.oy), 2, 1, gfx::Color{g, g, g, g});
  }
}

}  // namespace

void LevelScene::drawStation(Game& g, gfx::Image& screen, const sim::Run& r, int z, int ox, int oy, int x0,
                             int y0, int x1, int y1) const {
  const Assets& a = *g.Assets;
  worldCtx c{g, screen, *this, r, ox, oy, z};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      level::Point p{x, y, z};
      if (rails.count(p) || roads.count(p)) {
        drawRails(c, p);
        continue;
      }
      double px = x * kTile + ox, py = y * kTile + oy;
      if (auto it = posters.find(p); it != posters.end()) {
        if (it->second >= 0 && static_cast<size_t>(it->second) < a.Posters.size())
          gfx::DrawImageAt(screen, a.Posters[static_cast<size_t>(it->second)], px, py);
        continue;
      }
      if (auto it = a.Tiles.find(level->At(p)); it != a.Tiles.end())
        gfx::DrawImageAt(screen, it->second, px, py);
    }
  }
  drawTrains(c);
  drawQueueMarks(c);
}

void LevelScene::drawWorld(Game& g, gfx::Image& screen, const sim::Run& r) const {
  const Assets& a = *g.Assets;
  screen.Fill(kBg);
  const int ox = rnd(-cam.X), oy = rnd(-cam.Y);
  const sim::Mover& lead = r.Player;
  const int z = lead.Tile.Z;
  worldCtx c{g, screen, *this, r, ox, oy, z};

  const int y0 = std::max(0, static_cast<int>(std::trunc(cam.Y)) / kTile);
  const int y1 = std::min(level->Height(), static_cast<int>(std::trunc(kScreenH + cam.Y)) / kTile + 2);
  const int x0 = std::max(0, static_cast<int>(std::trunc(cam.X)) / kTile);
  const int x1 = std::min(level->Width(), static_cast<int>(std::trunc(kScreenW + cam.X)) / kTile + 2);
  drawStation(g, screen, r, z, ox, oy, x0, y0, x1, y1);
  drawParticles(c);
  drawNPCs(c);

  // Followers from the back, so the one nearest the leader is drawn on top.
  const auto& members = r.Party.Members;
  // The leader's place comes first; it is known once he is drawn, last.
  partyRects.assign(1, IntRect{});
  badges.clear();
  for (int i = static_cast<int>(members.size()) - 1; i >= 1; --i) {
    auto [from, to] = r.Party.FollowerTiles(i);
    if (from.Z != z && to.Z != z) continue;
    double x = from.X * kTile + (to.X - from.X) * kTile * lead.Progress;
    double y = from.Y * kTile + (to.Y - from.Y) * kTile * lead.Progress;
    sim::Dir facing = sim::DirDown;
    if (from.X < to.X)
      facing = sim::DirRight;
    else if (to.X < from.X)
      facing = sim::DirLeft;
    else if (to.Y < from.Y)
      facing = sim::DirUp;
    bool moving = lead.Moving() && !(from == to);
    drawFigure(screen, a.PlayerFrame(facing, moving, animT), x + ox, y + oy, followerTint(i));
    noteKeepClear(members[static_cast<size_t>(i)].Name, rnd(x + ox), rnd(y + oy), kTile, kTile);
    partyRects.push_back({rnd(x + ox), rnd(y + oy), rnd(x + ox) + kTile, rnd(y + oy) + kTile});
    drawUrge(g, screen, members[static_cast<size_t>(i)], rnd(x + ox), rnd(y + oy));
  }

  auto [lx, ly] = worldPos(lead);
  auto tint = g.Effects().Tint;
  drawFigure(screen, a.LeaderFrame(lead.Facing, lead.Moving(), animT), lx + ox, ly + oy, tint.data());
  noteKeepClear("leader", rnd(lx + ox), rnd(ly + oy), kTile, kTile);
  partyRects[0] = {rnd(lx + ox), rnd(ly + oy), rnd(lx + ox) + kTile, rnd(ly + oy) + kTile};
  const int above =
      members.empty() ? rnd(ly + oy) : drawUrge(g, screen, members[0], rnd(lx + ox), rnd(ly + oy));
  // In a crowd the leader carries a small marker, so the player sees at a
  // glance which figure he steers.
  for (const auto& npc : r.NPCs) {
    const auto& t = npc.Mover.Tile;
    if (t.Z == z && std::abs(t.X - lead.Tile.X) <= 3 && std::abs(t.Y - lead.Tile.Y) <= 3) {
      drawLeaderMark(screen, rnd(lx + ox), above);
      break;
    }
  }

  drawIndicator(c);
}

void LevelScene::Draw(Game& g, gfx::Image& screen) {
  // Drawing sees the run as it stands and cannot change it; only Update
  // steps it.
  const sim::Run& r = *run;
  const Assets& a = *g.Assets;
  drawWorld(g, screen, r);
  drawHUD(g, screen, r);
  if (!briefing) {
    drawTicker(g, screen, r);
    drawTip(g, screen, r);
  }

  if (const IntRect at = bannerRect(a, r); at.MaxY > at.MinY) {
    const int x = at.MinX, y = at.MinY, w = at.MaxX - at.MinX;
    gfx::FillRect(screen, x, y, w, 20, kPanel);
    gfx::FillRect(screen, x, y, w, 2, kAccent);
    notePanel("transfer banner", x, y, w, 20, true);
    a.Draw(screen, bannerText(a, r), x + 8, y + 4, kAccent);
    closePanel();
  }

  if (r.MiniOpen()) drawMini(g, screen, r);
  if (shop) drawShop(g, screen);
  if (briefing) drawBriefing(g, screen);
}

}  // namespace ekiroam::play
