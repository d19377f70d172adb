// The title screen: start, tutorial, settings and quit.
#include "scenes/title_scene.hpp"

#include <cmath>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

using game::kTick;
using ui::kTile;

namespace {

bool anyResult(const Game& g) { return !g.Progress->Levels.empty() || g.Progress->TotalStars() > 0; }

// A train of three cars crosses from beyond the left edge to beyond the right one.
constexpr double kCarW = kTile, kTrainW = 3 * kCarW;

// Where the first car of the train runs at time t.
double trainX(double t) { return std::fmod(40.0 * t, kScreenW + 2 * kTrainW) - kTrainW; }

constexpr int kPremiseY = 30;

// The four entries stand below the premise, however many lines it takes.
menuColumn menuBelow(const std::vector<ui::line>& premise) {
  return {.w = 130, .y = kPremiseY + heightOf(premise) + 6, .n = 4};
}

}  // namespace

core::Status TitleScene::Update(Game& g) {
  t += kTick;
  if (offerTutorial) {
    offerTutorial = false;
    auto tut = std::make_shared<TutorialScene>();
    tut->offered = true;
    g.OpenOver(std::move(tut));
    return core::Ok();
  }
  if (backJustPressed(g.input)) confirm = false;
  const int before = sel;
  const bool chosen = menuStep(g.input, menuBelow(textsFor(g).premise), sel);
  if (sel != before) confirm = false;
  if (chosen) {
    g.Play("confirm", 0.6);
    switch (sel) {
      case 0: g.SetScene(NewMapScene(g)); break;
      case 1: g.OpenOver(std::make_shared<TutorialScene>()); break;
      case 2: g.OpenOver(std::make_shared<SettingsScene>()); break;
      case 3:
        if (confirm) {
          g.Save();
          return std::unexpected(platform::Termination());
        }
        confirm = true;
        break;
    }
  }
  return core::Ok();
}

int TitleScene::QuietTicks() const {
  // The cars' pixel columns, rounded as drawing rounds them.
  return game::TicksAlike(t, kTick, [](double at) {
    const double x = trainX(at);
    return std::array<long, 3>{std::lround(x), std::lround(x + kCarW), std::lround(x + 2 * kCarW)};
  });
}

const TitleScene::texts& TitleScene::textsFor(const Game& g) {
  const Assets& a = *g.Assets;
  const bool any = anyResult(g);
  if (a.KeptLayoutHolds(texts_.version) && texts_.anyResult == any) return texts_;
  texts_.version = a.TextsVersion;
  texts_.anyResult = any;
  texts_.title = a.T("game.title");
  texts_.ver = core::Sprintf("%s (%s)", g.version, g.buildKind);
  texts_.quitConfirm = a.T("title.quit_confirm");
  texts_.hint = a.T("title.hint");
  texts_.premise = a.wrapLine({{a.T("title.premise"), kWhite}}, 288);
  texts_.entries = {a.T(any ? "menu.continue" : "menu.start"), a.T("title.tutorial"), a.T("menu.settings"),
                    a.T("menu.quit")};
  return texts_;
}

void TitleScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const texts& tx = textsFor(g);
  background(s);
  for (int x = 0; x < kScreenW; x += kTile) gfx::DrawImageAt(s, a.Rails, x, 152);
  const double first = trainX(t);
  for (int c = 0; c < 3; ++c) gfx::DrawImageAt(s, a.Train, first + kCarW * c, 140);

  a.DrawBig(s, tx.title, 16, 8, kAccent);
  a.Draw(s, tx.ver, kTextRight - a.Width(tx.ver), 10, kDim);

  a.drawLines(s, tx.premise, 16, kPremiseY);
  const menuColumn m = menuBelow(tx.premise);
  for (int i = 0; i < m.n; ++i) drawMenuRow(a, s, m, i, tx.entries[static_cast<size_t>(i)], i == sel);
  if (confirm) a.Draw(s, tx.quitConfirm, m.textX, m.rowY(m.n) + 2, kAccent);
  a.Draw(s, tx.hint, kMargin, kHintY, kDim);
}

}  // namespace ekiroam::scenes
