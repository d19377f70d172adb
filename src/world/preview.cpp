/*
 * Draws each floor of a level into an image of its own, the map on top and a legend below it.
 * RenderLevel starts a run, builds one WorldView from it, and then for each floor has DrawStation
 * paint the station, drawMarks put frames and badges over it, and legendRows supply the lines of
 * text. NewPreviewGame prepares the Game whose assets and state RenderLevel works with. A sign has
 * the same number on the map and in the legend: its index in l.Signs.
 */
#include "world/preview.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "nav/network.hpp"
#include "ui/colors.hpp"
#include "world/world_view.hpp"

namespace ekiroam::world {

using game::Game;
using ui::Assets;
using ui::kAccent;
using ui::kBg;
using ui::kCyan;
using ui::kDim;
using ui::kGreen;
using ui::kLine;
using ui::kPanel;
using ui::kScreenH;
using ui::kScreenW;
using ui::kTile;
using ui::kWhite;
using ui::LoadAssets;

namespace {

constexpr int kLegendRow = 12;
// Lines without a colour of their own in the network.
constexpr gfx::Color kNeutralLine{160, 160, 170, 255};
constexpr gfx::Color kGateMark = kGreen;
constexpr gfx::Color kSignMark = kAccent;
constexpr gfx::Color kStairsMark = kCyan;

// The far edges lie at w - 1 and h - 1, so the frame stays inside its box and does not touch the
// neighbouring tile.
void frame(gfx::Image& img, int x, int y, int w, int h, gfx::Color c) {
  gfx::FillRect(img, x, y, w, 1, c);
  gfx::FillRect(img, x, y + h - 1, w, 1, c);
  gfx::FillRect(img, x, y, 1, h, c);
  gfx::FillRect(img, x + w - 1, y, 1, h, c);
}

// A small label on a plate, its top-left corner at (x, y).
void badge(const Assets& a, gfx::Image& img, const std::string& text, int x, int y, gfx::Color c,
           gfx::Color plate = kPanel) {
  gfx::FillRect(img, x, y, a.Width(text) + 2, 11, plate);
  a.Draw(img, text, x + 1, y - 1, c);
}

// Black or white, whichever reads better on c.
gfx::Color textOn(gfx::Color c) { return 299 * c.R + 587 * c.G + 114 * c.B > 140000 ? kBg : kWhite; }

// Gives a single name when the other is missing or both are equal, so that no name is printed
// twice.
std::string both(const level::Text& t) {
  std::string ja = t.Get("ja"), en = t.Get("en");
  if (ja.empty() || ja == en) return en;
  if (en.empty()) return ja;
  return ja + " " + en;
}

// The legend's rows for floor z: the trains calling at its platforms, then
// its signs by their number in the level file.
struct legendRow {
  gfx::Color swatch;
  bool hasSwatch = false;
  std::string text;
  gfx::Color color = kWhite;
};

std::vector<legendRow> legendRows(const level::Level& l, int z) {
  std::vector<legendRow> rows;
  rows.push_back({{}, false, core::Sprintf("%s  %s  (%s)", l.ID, l.FloorName(z), both(l.Name)), kAccent});
  for (const level::Train& t : l.Trains) {
    bool here = false;
    for (const level::Point& p : l.Find(t.Platform.empty() ? level::TileWall : t.Platform[0]))
      if (p.Z == z) here = true;
    if (!here) continue;
    std::string dest = both(t.Destination);
    // Without a destination text the names of the terminus take its place, with the romaji reading
    // as the English one.
    if (dest.empty() && l.Net != nullptr && !t.Terminus.empty())
      dest = both(
          {{"ja", l.Net->StationName(t.Terminus, "ja")}, {"en", l.Net->StationName(t.Terminus, "romaji")}});
    std::string text = core::Sprintf("%s %s  %s  → %s%s", t.IsBus() ? "bus" : "track", t.Track, both(t.Line),
                                     dest, t.Correct ? "  ✓" : "");
    rows.push_back({LineColor(l, t).value_or(kNeutralLine), true, text, t.Correct ? kGreen : kWhite});
  }
  // The index counts the signs of all floors, so the numbers shown for one floor can have gaps.
  for (size_t i = 0; i < l.Signs.size(); ++i) {
    const level::SignText& s = l.Signs[i];
    if (s.Z != z) continue;
    rows.push_back({{}, false, core::Sprintf("#%d  %s", static_cast<int>(i), s.Text.Get("en")), kDim});
  }
  return rows;
}

// Signs are marked last, so their frames and badges lie over gates, stairs and track numbers at
// the same spot.
void drawMarks(const Assets& a, gfx::Image& img, const level::Level& l, int z) {
  const int W = l.Width(), H = l.Height();
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const level::Tile t = l.At({x, y, z});
      if (t == level::TileGate) frame(img, x * kTile, y * kTile, kTile, kTile, kGateMark);
      if (level::IsStairs(t)) {
        frame(img, x * kTile, y * kTile, kTile, kTile, kStairsMark);
        if (l.At({x - 1, y, z}) == t) continue;  // one label for a flight of several tiles
        int to = t == level::TileUp ? z + 1 : z - 1;
        badge(a, img, core::Sprintf("%s%s", t == level::TileUp ? "↑" : "↓", l.FloorName(to)), x * kTile + 1,
              y * kTile + 1, kStairsMark);
      }
    }
  }
  // Track numbers on the rails beside the middle of each platform, in the
  // line's colour, clear of the signs that stand on the platform itself.
  for (const level::Train& t : l.Trains) {
    if (t.Platform.empty()) continue;
    std::vector<level::Point> cells;
    for (const level::Point& p : l.Find(t.Platform[0]))
      if (p.Z == z) cells.push_back(p);
    // The platform may lie on another floor; leaving here also keeps the index below valid.
    if (cells.empty()) continue;
    // Takes the middle entry in the order Find gives: index 2 of five cells, and also index 2 of
    // four.
    level::Point track = l.TrackTile(cells[cells.size() / 2]).first;
    const gfx::Color c = LineColor(l, t).value_or(kNeutralLine);
    // The plate has the line's colour, so the text colour must be chosen to suit it. A train
    // without a track number shows its platform letter.
    badge(a, img, t.Track.empty() ? t.Platform : t.Track, track.X * kTile + 3, track.Y * kTile + 3, textOn(c),
          c);
  }
  for (size_t i = 0; i < l.Signs.size(); ++i) {
    const level::SignText& s = l.Signs[i];
    if (s.Z != z) continue;
    frame(img, s.X * kTile, s.Y * kTile, kTile, kTile, kSignMark);
    badge(a, img, core::Sprintf("#%d", static_cast<int>(i)), s.X * kTile + 1, s.Y * kTile + 1, kSignMark);
  }
}

}  // namespace

core::Result<std::unique_ptr<Game>> NewPreviewGame(std::vector<level::LevelPtr> levels) {
  auto g = std::make_unique<Game>();
  EK_ASSIGN_OR_RETURN(auto assets, LoadAssets());
  g->Assets = std::move(assets);
  g->Assets->lang = "en";
  g->State = std::make_unique<save::State>(save::New());
  // These four point into the State that the game owns. State has to exist before them, and
  // replacing it later means setting them again.
  g->Know = &g->State->Know;
  g->Wallet = &g->State->Wallet;
  g->Profile = &g->State->Profile;
  g->Progress = &g->State->Progress;
  g->Levels = std::move(levels);
  g->frame = gfx::Image(kScreenW, kScreenH);
  return g;
}

std::vector<FloorPicture> RenderLevel(Game& g, const level::LevelPtr& lvl) {
  const Assets& a = *g.Assets;
  // A run of the level as the level screen starts it, for the trains' phases.
  std::vector<level::LevelPtr> chain;
  const std::unique_ptr<sim::Run> run =
      sim::NewRun(*lvl, game::NewRunOptions(g, lvl->ID, rng::Seed{1, 2}, chain));
  WorldView view;
  // Fills the tracks, rails and posters that DrawStation reads, so it must come before the loop.
  view.Build(*run);
  const level::Level& l = *lvl;
  const int mapW = l.Width() * kTile, mapH = l.Height() * kTile;
  std::vector<FloorPicture> out;
  for (int z = 0; z < l.NumFloors(); ++z) {
    std::vector<legendRow> rows = legendRows(l, z);
    int legendW = 0;
    // The 14 is the swatch of 10 and a gap of 4, the 8 a margin of 4 on either side; the drawing
    // below uses the same measures.
    for (const legendRow& r : rows) legendW = std::max(legendW, a.Width(r.text) + (r.hasSwatch ? 14 : 0) + 8);
    // A long legend widens the picture to 640 at most, but the map is never cut. A map of 320 with
    // a legend of 900 gives 640, while a map of 800 stays 800.
    const int w = std::max(mapW, std::min(legendW, 640));
    // Three rows, for example, add 6 + 36 + 4 = 46 pixels under the map.
    const int h = mapH + 6 + kLegendRow * std::ssize(rows) + 4;
    gfx::Image img(w, h);
    img.Fill(kBg);
    // With no offset a tile lands at its coordinates times kTile, which is where drawMarks puts
    // its frames.
    view.DrawStation(a, img, *run, z, 0, 0, 0, 0, l.Width(), l.Height());
    drawMarks(a, img, l, z);
    int y = mapH + 6;
    gfx::FillRect(img, 0, mapH, w, 2, kLine);
    for (const legendRow& r : rows) {
      int x = 4;
      if (r.hasSwatch) {
        gfx::FillRect(img, x, y + 2, 10, 7, r.swatch);
        x += 14;
      }
      // The room left is counted from x, so a row with a swatch has 14 pixels less for its text.
      a.Draw(img, a.fitText(r.text, w - x - 4), x, y, r.color);
      y += kLegendRow;
    }
    out.push_back({z, l.FloorName(z), std::move(img)});
  }
  return out;
}

}  // namespace ekiroam::world
