// The minimap: what the party has seen of the leader's floor, which
// platforms have a train, where the party is, and the departures below it.
// It moves to another corner rather than cover the leader or the info box.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "game/game.hpp"
#include "play/draw_kit.hpp"
#include "play/level_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::game {

namespace {

bool tileColor(level::Tile t, gfx::Color& out) {
  switch (t) {
    case level::TileWall: out = {58, 68, 102, 255}; return true;
    case level::TileFloor: out = {139, 155, 180, 255}; return true;
    case level::TileStart: out = {99, 199, 77, 255}; return true;
    case 'P':
    case 'p':
    case 'Q':
    case 'q':
    case 'R':
    case 'r': out = {254, 174, 52, 255}; return true;
    case level::TileGate: out = {44, 232, 245, 255}; return true;
    case level::TileMachine: out = {247, 118, 34, 255}; return true;
    case level::TileSign: out = {90, 140, 230, 255}; return true;
    case level::TileToilet: out = {235, 240, 250, 255}; return true;
    case level::TileKiosk: out = {228, 59, 68, 255}; return true;
    case level::TileUp: out = {200, 150, 255, 255}; return true;
    case level::TileDown: out = {150, 100, 220, 255}; return true;
    default: return false;
  }
}

}  // namespace

bool overlaps(const IntRect& a, const IntRect& b) {
  return a.MinX < b.MaxX && b.MinX < a.MaxX && a.MinY < b.MaxY && b.MinY < a.MaxY;
}

bool LevelScene::coversParty(const IntRect& r) const {
  return std::any_of(partyRects.begin(), partyRects.end(), [&](const IntRect& p) { return overlaps(r, p); });
}

minimapSize minimapSizeOf(int W, int H, int floors, int trains) {
  minimapSize m;
  m.cell = std::max(1, std::min({60 / std::max(1, H), 106 / std::max(1, W), 3}));
  m.w = W * m.cell < 44 ? 50 : W * m.cell + 6;
  // A single floor needs no floor name above the map.
  m.h = H * m.cell + 12 * trains + 18 - (floors > 1 ? 0 : 12);
  return m;
}

IntRect minimapRect(int w, int h, IntRect box, bool boxLines, IntRect leader,
                    const std::vector<IntRect>& party) {
  const IntRect cands[4] = {
      {316 - w, 176 - h, 316, 176},
      {4, 176 - h, 4 + w, 176},
      {316 - w, 26, 316, 26 + h},
      {4, 26, 4 + w, 26 + h},
  };
  auto clearOf = [&](const IntRect& c) {
    return std::none_of(party.begin(), party.end(), [&](const IntRect& p) { return overlaps(c, p); });
  };
  for (const IntRect& c : cands) {
    if (boxLines && overlaps(c, box)) continue;
    if (!overlaps(c, leader) && clearOf(c)) return c;
  }
  for (const IntRect& c : cands)
    if (!(boxLines && overlaps(c, box)) && !overlaps(c, leader)) return c;
  return cands[0];
}

void LevelScene::drawMinimap(Game& g, gfx::Image& screen, const sim::Run& r) const {
  const Assets& a = *g.Assets;
  const int W = level->Width(), H = level->Height();
  const bool floors = level->NumFloors() > 1;
  const minimapSize size = minimapSizeOf(W, H, level->NumFloors(), static_cast<int>(level->Trains.size()));
  const int s = size.cell, w = size.w, h = size.h;

  auto [wx, wy] = r.Player.WorldPos(kTile);
  int lx = static_cast<int>(wx - cam.X), ly = static_cast<int>(wy - cam.Y);
  IntRect leader{lx - 8, ly - 8, lx + 24, ly + 24};
  bool boxLines = infoBox.MaxY > infoBox.MinY;
  // Clear of the party, and where it can be, of the tip and the ticker.
  std::vector<IntRect>& avoid = mapAvoid;  // kept from frame to frame: no allocation
  avoid = partyRects;
  const int tipCount = tips.key.empty() ? 0 : static_cast<int>(tipLinesFor(a).size());
  for (const IntRect& band : {tipRect(r, tipCount), tickerRect(r)})
    if (band.MaxY > band.MinY) avoid.push_back(band);
  IntRect at = minimapRect(w, h, infoBox, boxLines, leader, avoid);
  if (coversParty(at)) at = minimapRect(w, h, infoBox, boxLines, leader, partyRects);
  const int x = at.MinX, y = at.MinY;

  gfx::FillRect(screen, x, y, w, h, kPanel);
  notePanel("minimap", x, y, w, h, true);
  const int z = r.Player.Tile.Z;
  int m = y + 3;
  if (floors) {
    a.Draw(screen, level->FloorName(z), x + 3, y + 3, kAccent);
    m = y + 15;
  }

  for (int row = 0; row < H; ++row) {
    for (int col = 0; col < W; ++col) {
      level::Point p{col, row, z};
      if (!r.Fog.Visible(*level, p)) continue;
      level::Tile t = level->At(p);
      gfx::Color c;
      if (!tileColor(t, c)) continue;
      if (level::IsPlatform(t) && r.TrainVisible(t)) c = kWhite;
      gfx::FillRect(screen, x + 3 + s * col, m + s * row, s, s, c);
    }
  }

  for (int i = r.Party.Size() - 1; i >= 1; --i) {
    level::Point from = r.Party.FollowerTiles(i).first;
    if (from.Z != z) continue;
    const float* f = followerTint(i);
    gfx::Color c{static_cast<uint8_t>(255 * f[0]), static_cast<uint8_t>(255 * f[1]),
                 static_cast<uint8_t>(255 * f[2]), 255};
    gfx::FillRect(screen, x + 3 + s * from.X, m + s * from.Y, s, s, c);
  }
  if (std::fmod(r.Time, 0.6) < 0.4)
    gfx::FillRect(screen, x + 3 + s * r.Player.Tile.X, m + s * r.Player.Tile.Y, s, s, kWhite);

  // A row's text is made again only when its figure or its mark changes.
  textsForLevel();
  for (size_t k = 0; k < texts.deps.size(); ++k) {
    depLine& d = texts.deps[k];
    auto [present, secs] = d.train->Schedule.Status(r.Time);
    const double shown = std::ceil(secs);
    if (d.text.empty() || d.at != present || d.secs != shown) {
      d.at = present;
      d.secs = shown;
      d.text = core::Sprintf("%s %s%.0fs", d.train->Track, d.at ? "●" : "○", shown);
    }
    a.Draw(screen, d.text, x + 3, m + H * s + 12 * static_cast<int>(k) + 2, d.at ? kGreen : kDim);
  }
  closePanel();
}

}  // namespace ekiroam::game
