// The tutorial pages.
#include "scenes/tutorial_scene.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::scenes {

using ui::closePanel;
using ui::highlightLine;
using ui::kPanel;
using ui::line;
using ui::notePanel;
using ui::span;

core::Status TutorialScene::Update(Game& g) {
  if (backJustPressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  int step = confirmJustPressed(g.input) ? 1 : miniMoveXY(g.input).first;
  if (step == 0) return core::Ok();
  if (page + step > kTutorialPages - 1) {
    g.Return();
    return core::Ok();
  }
  page = std::max(0, page + step);
  g.Play("confirm", 0.4);
  return core::Ok();
}

const TutorialScene::laidOut& TutorialScene::pageFor(const Assets& a) {
  laidOut& p = pages_[static_cast<size_t>(std::clamp(page, 0, kTutorialPages - 1))];
  if (a.KeptLayoutHolds(p.version)) return p;
  p.version = a.TextsVersion;
  const std::string key = core::Sprintf("tutorial.p%d", page + 1);
  p.title = a.T(key + ".title");
  p.number = core::Sprintf(a.T("tutorial.page"), page + 1, kTutorialPages);
  p.body.clear();
  const std::string& body = a.T(key);
  size_t start = 0;
  while (start <= body.size()) {
    size_t nl = body.find('\n', start);
    if (nl == std::string::npos) nl = body.size();
    p.body.push_back(a.wrapLine({{body.substr(start, nl - start), kWhite}}, kTextW));
    start = nl + 1;
  }
  p.sample.clear();
  p.after.clear();
  if (page == 1 || page == 5) {
    // The sample sign: on the page of signs with its destination found, on
    // the page of words that come back with the destination to recall.
    const bool recall = page == 5;
    p.sample.push_back(
        highlightLine("14番線 山手線 渋谷方面 → 東南口 改札", "渋谷", recall ? kAccent : kGreen, kDim));
    std::vector<span> sample = {{"→ ", kDim}};
    if (!recall) {
      sample.push_back({a.T("tutorial.p2.sample"), kWhite});
    } else {
      const std::string& t = a.T("tutorial.p6.sample");
      const size_t at = t.find("{due}");
      sample.push_back({t.substr(0, at), kWhite});
      if (at != std::string::npos) {
        sample.push_back({"渋谷?", kAccent});
        sample.push_back({t.substr(at + 5), kWhite});
      }
    }
    for (auto& l : a.wrapLine(sample, 292)) p.sample.push_back(std::move(l));
    p.after = a.wrapLine({{a.T(recall ? "tutorial.p6b" : "tutorial.p2b"), kWhite}}, kTextW);
  }
  return p;
}

void TutorialScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const laidOut& p = pageFor(a);
  s.Fill(kBg);
  gfx::FillRect(s, 0, 0, kScreenW, kTopBarH, kTopBar);
  a.DrawBig(s, p.title, kMargin, 5, kWhite);
  a.Draw(s, p.number, 250, 8, kDim);
  int y = 28;
  for (const auto& lines : p.body) {
    a.drawLines(s, lines, kMargin, y);
    y += heightOf(lines) + 3;
  }
  if (page == 0) {
    const std::pair<char, const char*> tiles[] = {
        {level::TileSign, "tile.sign"},       {level::TileGate, "tile.gate"},
        {level::TileMachine, "tile.machine"}, {level::TileToilet, "tile.toilet"},
        {level::TileKiosk, "tile.kiosk"},     {'P', "tile.platform"}};
    for (int i = 0; i < 6; ++i) {
      const int x = 12 + 52 * i;
      auto it = a.Tiles.find(tiles[i].first);
      if (it != a.Tiles.end()) {
        gfx::DrawOptions op;
        op.X = x, op.Y = y, op.ScaleX = 2, op.ScaleY = 2;
        gfx::DrawImage(s, it->second, op);
      }
      // A label wider than its column keeps to the screen.
      const std::string& label = a.T(tiles[i].second);
      a.Draw(s, label, std::min(x, 316 - a.Width(label)), y + 34, kDim);
    }
  } else if (page == 1 || page == 5) {
    const int h = heightOf(p.sample) + 8;
    gfx::FillRect(s, kMargin, y, kTextW, h, kPanel);
    notePanel("sample sign", kMargin, y, kTextW, h);
    a.drawLines(s, p.sample, 14, y + 4);
    closePanel();
    // Twelve pixels below the sample, closer when the text would reach the hint.
    const int below = std::clamp(kHintY - 1 - (heightOf(p.after) - 1) - (y + h), 2, 12);
    a.drawLines(s, p.after, kMargin, y + h + below);
  }
  a.Draw(s, a.T(offered && page == 0 ? "tutorial.hint_offered" : "tutorial.hint"), kMargin, kHintY,
         offered && page == 0 ? kAccent : kDim);
}

}  // namespace ekiroam::scenes
