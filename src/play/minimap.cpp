#include "play/minimap.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/format.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"
#include "ui/screen.hpp"

namespace ekiroam::play {

using ui::followerTint;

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

minimapSize minimapSizeOf(int W, int H, int floors, int trains) {
  minimapSize m;
  m.cell = std::max(1, std::min({60 / std::max(1, H), 106 / std::max(1, W), 3}));
  m.w = W * m.cell < 44 ? 50 : W * m.cell + 6;
  // A single floor needs no floor name above the map.
  m.h = H * m.cell + kLineH * trains + 18 - (floors > 1 ? 0 : kLineH);
  return m;
}

std::optional<IntRect> slideClear(int x, int w, int h, int y0, int y1, std::span<const IntRect> avoid) {
  const int step = y1 >= y0 ? 1 : -1;
  for (int y = y0; step > 0 ? y + h <= y1 : y >= y1; y += step) {
    const IntRect c{x, y, x + w, y + h};
    bool clear = true;
    for (const IntRect& o : avoid) {
      if (!Overlaps(c, o)) continue;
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

std::optional<IntRect> freeCorner(int w, int h, std::span<const IntRect> avoid) {
  // A corner itself first, then each corner slid along its side.
  const int bottom = kScreenH - kInset, top = kHudBarH + 2;
  for (int y : {bottom - h, top})
    for (int x : {kWideRight - w, kInset})
      if (auto c = slideClear(x, w, h, y, y + h, avoid)) return c;
  for (int x : {kWideRight - w, kInset})
    if (auto c = slideClear(x, w, h, bottom - h, top, avoid)) return c;
  for (int x : {kWideRight - w, kInset})
    if (auto c = slideClear(x, w, h, top, bottom, avoid)) return c;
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

int Minimap::updateRows(const Assets& a, const sim::Run& r, const level::Level& lvl) {
  if (level_ != &lvl) {
    level_ = &lvl;
    deps_.clear();
    for (const auto& t : lvl.Trains) {
      depLine d;
      d.train = &t;
      deps_.push_back(std::move(d));
    }
    std::stable_sort(deps_.begin(), deps_.end(), [](const depLine& p, const depLine& q) {
      return trackBefore(p.train->Track, q.train->Track);
    });
  }
  // A row's text is made again only when its figure or its mark changes.
  int rowW = 0;
  for (depLine& d : deps_) {
    auto [present, secs] = d.train->Schedule.Status(r.Time);
    const double shown = std::ceil(secs);
    if (d.text.empty() || d.at != present || d.secs != shown) {
      d.at = present;
      d.secs = shown;
      d.text = core::Sprintf("%s %s%.0fs", d.train->Track, d.at ? "●" : "○", shown);
    }
    rowW = std::max(rowW, a.Width(d.text));
  }
  return rowW;
}

void Minimap::drawGrid(gfx::Image& screen, const sim::Run& r, const level::Level& lvl, int x, int y,
                       int s) const {
  const int z = r.Player.Tile.Z;
  for (int row = 0; row < lvl.Height(); ++row) {
    for (int col = 0; col < lvl.Width(); ++col) {
      level::Point p{col, row, z};
      if (!r.Fog.Visible(lvl, p)) continue;
      level::Tile t = lvl.At(p);
      gfx::Color c;
      if (!tileColor(t, c)) continue;
      if (level::IsPlatform(t) && r.TrainVisible(t)) c = kWhite;
      gfx::FillRect(screen, x + s * col, y + s * row, s, s, c);
    }
  }
  for (int i = r.Party.Size() - 1; i >= 1; --i) {
    level::Point from = r.Party.FollowerTiles(i).first;
    if (from.Z != z) continue;
    const float* f = followerTint(i);
    gfx::Color c{static_cast<uint8_t>(255 * f[0]), static_cast<uint8_t>(255 * f[1]),
                 static_cast<uint8_t>(255 * f[2]), 255};
    gfx::FillRect(screen, x + s * from.X, y + s * from.Y, s, s, c);
  }
  if (std::fmod(r.Time, 0.6) < 0.4)
    gfx::FillRect(screen, x + s * r.Player.Tile.X, y + s * r.Player.Tile.Y, s, s, kWhite);
}

void Minimap::drawRows(const Assets& a, gfx::Image& screen, const sim::Run& r, int x, int y, int rows) const {
  if (rows >= std::ssize(deps_)) {
    for (size_t k = 0; k < deps_.size(); ++k) {
      const depLine& d = deps_[k];
      a.Draw(screen, d.text, x, y + kLineH * static_cast<int>(k), d.at ? kGreen : kDim);
    }
    return;
  }
  std::vector<bool> correct;
  for (const depLine& d : deps_) correct.push_back(d.train->Correct);
  const auto kept = keptRows(correct, static_cast<size_t>(rows), r.Mode != nav::ModeSigns);
  for (size_t k = 0; k < kept.size(); ++k) {
    const depLine& d = deps_[kept[k]];
    a.Draw(screen, d.text, x, y + kLineH * static_cast<int>(k), d.at ? kGreen : kDim);
  }
}

std::optional<IntRect> Minimap::Draw(const Assets& a, gfx::Image& screen, const sim::Run& r,
                                     const sceneView& v, const frame& f) {
  const level::Level& lvl = v.level;
  const int rowW = updateRows(a, r, lvl);
  const int trains = std::ssize(deps_);
  const minimapSize size = minimapSizeOf(lvl.Width(), lvl.Height(), lvl.NumFloors(), trains);

  // The panel keeps clear of the party, the info box, the track hint, the
  // tip, the ticker and the banner. Where the whole map and timetable find
  // no room, the timetable alone is shown, with fewer rows when it must (the
  // trains to take kept first); with no room at all there is no minimap.
  auto [wx, wy] = r.Player.WorldPos(kTile);
  const int lx = static_cast<int>(wx - v.cam.X), ly = static_cast<int>(wy - v.cam.Y);
  std::array<IntRect, level::kMaxParty + 6> avoid{};
  size_t n = 0;
  for (const IntRect& p : f.world.Party) avoid[n++] = p;
  avoid[n++] = IntRect{lx - 8, ly - 8, lx + 24, ly + 24};
  for (const IntRect& band : {f.hud.infoBox, f.bands.tip, f.bands.ticker, f.bands.banner, f.hud.hint})
    if (band.MaxY > band.MinY) avoid[n++] = band;
  const std::span<const IntRect> in(avoid.data(), n);

  bool grid = true;
  int rows = trains;
  std::optional<IntRect> at = freeCorner(std::max(size.w, rowW + 6), size.h, in);
  for (rows = trains; !at && rows >= 1; --rows) {
    grid = false;
    at = freeCorner(rowW + 6, kLineH * rows + 6, in);
    if (at) break;
  }
  if (!at) return std::nullopt;
  const int x = at->MinX, y = at->MinY, w = at->MaxX - at->MinX, h = at->MaxY - at->MinY;

  gfx::FillRect(screen, x, y, w, h, kPanel);
  notePanel("minimap", x, y, w, h, true);
  int m = y + 3;
  if (grid) {
    if (lvl.NumFloors() > 1) {
      a.Draw(screen, lvl.FloorName(r.Player.Tile.Z), x + 3, y + 3, kAccent);
      m = y + 15;
    }
    drawGrid(screen, r, lvl, x + 3, m, size.cell);
    m += lvl.Height() * size.cell + 2;
  }
  drawRows(a, screen, r, x + 3, m, rows);
  closePanel();
  return at;
}

}  // namespace ekiroam::play
