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

namespace ekiroam::play {

using ui::closePanel;
using ui::followerTint;
using ui::kAccent;
using ui::kDim;
using ui::kGreen;
using ui::kPanel;
using ui::kTile;
using ui::kWhite;
using ui::notePanel;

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

std::optional<IntRect> slideClear(int x, int w, int h, int y0, int y1, const std::vector<IntRect>& avoid) {
  const int step = y1 >= y0 ? 1 : -1;
  for (int y = y0; step > 0 ? y + h <= y1 : y >= y1; y += step) {
    const IntRect c{x, y, x + w, y + h};
    bool clear = true;
    for (const IntRect& o : avoid) {
      if (!overlaps(c, o)) continue;
      clear = false;
      // Jump past what is in the way rather than a pixel at a time.
      if (step > 0)
        y = std::max(y, o.MaxY - 1);
      else
        y = std::min(y, o.MinY - h + 1);
      break;
    }
    if (clear) return c;
  }
  return std::nullopt;
}

std::optional<IntRect> freeCorner(int w, int h, const std::vector<IntRect>& avoid) {
  // A corner itself first, then each corner slid along its side.
  for (int y : {176 - h, 26})
    for (int x : {316 - w, 4})
      if (auto c = slideClear(x, w, h, y, y + h, avoid)) return c;
  for (int x : {316 - w, 4})
    if (auto c = slideClear(x, w, h, 176 - h, 26, avoid)) return c;
  for (int x : {316 - w, 4})
    if (auto c = slideClear(x, w, h, 26, 176, avoid)) return c;
  return std::nullopt;
}

std::vector<size_t> keptRows(const std::vector<bool>& correct, size_t rows, bool tellCorrect) {
  std::vector<size_t> out;
  if (tellCorrect)
    for (size_t i = 0; i < correct.size() && out.size() < rows; ++i)
      if (correct[i]) out.push_back(i);
  for (size_t i = 0; i < correct.size() && out.size() < rows; ++i)
    if (!tellCorrect || !correct[i]) out.push_back(i);
  std::sort(out.begin(), out.end());
  return out;
}

bool trackBefore(const std::string& a, const std::string& b) {
  auto number = [](const std::string& s) {
    long n = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100000; ++i) n = 10 * n + (s[i] - '0');
    return i == 0 ? -1L : n;
  };
  const long na = number(a), nb = number(b);
  if (na != nb) return na < nb;
  return a < b;
}

void LevelScene::drawMinimap(Game& g, gfx::Image& screen, const sim::Run& r) const {
  const Assets& a = *g.Assets;
  const int W = level->Width(), H = level->Height();
  const bool floors = level->NumFloors() > 1;
  textsForLevel();
  const int trains = static_cast<int>(texts.deps.size());
  const minimapSize size = minimapSizeOf(W, H, level->NumFloors(), trains);
  const int s = size.cell;

  // A row's text is made again only when its figure or its mark changes.
  int rowW = 0;
  for (depLine& d : texts.deps) {
    auto [present, secs] = d.train->Schedule.Status(r.Time);
    const double shown = std::ceil(secs);
    if (d.text.empty() || d.at != present || d.secs != shown) {
      d.at = present;
      d.secs = shown;
      d.text = core::Sprintf("%s %s%.0fs", d.train->Track, d.at ? "●" : "○", shown);
    }
    rowW = std::max(rowW, a.Width(d.text));
  }

  // The panel keeps clear of the party, the info box, the track hint, the
  // tip, the ticker and the banner. Where the whole map and timetable find
  // no room, the timetable alone is shown, with fewer rows when it must (the
  // trains to take kept first); with no room at all there is no minimap.
  auto [wx, wy] = r.Player.WorldPos(kTile);
  const int lx = static_cast<int>(wx - cam.X), ly = static_cast<int>(wy - cam.Y);
  std::vector<IntRect>& avoid = mapAvoid;  // kept from frame to frame: no allocation
  avoid = partyRects;
  avoid.push_back(IntRect{lx - 8, ly - 8, lx + 24, ly + 24});
  if (infoBox.MaxY > infoBox.MinY) avoid.push_back(infoBox);
  const int tipCount = tips.key.empty() ? 0 : static_cast<int>(tipLinesFor(a).size());
  for (const IntRect& band : {tipRect(r, tipCount), tickerRect(r), bannerRect(a, r), hintRect})
    if (band.MaxY > band.MinY) avoid.push_back(band);

  bool grid = true;
  int rows = trains;
  std::optional<IntRect> at = freeCorner(std::max(size.w, rowW + 6), size.h, avoid);
  for (rows = trains; !at && rows >= 1; --rows) {
    grid = false;
    at = freeCorner(rowW + 6, 12 * rows + 6, avoid);
    if (at) break;
  }
  if (!at) return;
  const int x = at->MinX, y = at->MinY, w = at->MaxX - at->MinX, h = at->MaxY - at->MinY;

  gfx::FillRect(screen, x, y, w, h, kPanel);
  notePanel("minimap", x, y, w, h, true);
  const int z = r.Player.Tile.Z;
  int m = y + 3;
  if (grid) {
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
    m += H * s + 2;
  }

  if (rows >= trains) {
    for (size_t k = 0; k < texts.deps.size(); ++k) {
      const depLine& d = texts.deps[k];
      a.Draw(screen, d.text, x + 3, m + 12 * static_cast<int>(k), d.at ? kGreen : kDim);
    }
  } else {
    std::vector<bool> correct;
    for (const depLine& d : texts.deps) correct.push_back(d.train->Correct);
    const auto kept = keptRows(correct, static_cast<size_t>(rows), r.Mode != nav::ModeSigns);
    for (size_t k = 0; k < kept.size(); ++k) {
      const depLine& d = texts.deps[kept[k]];
      a.Draw(screen, d.text, x + 3, m + 12 * static_cast<int>(k), d.at ? kGreen : kDim);
    }
  }
  closePanel();
}

}  // namespace ekiroam::play
