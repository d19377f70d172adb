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

using game::Game;
using game::kTick;
using ui::Assets;
using ui::kAccent;
using ui::kDim;
using ui::kScreenW;
using ui::kWhite;

namespace {

bool anyResult(const Game& g) { return !g.Progress->Levels.empty() || g.Progress->TotalStars() > 0; }

// Where the first car of the train runs at time t.
double trainX(double t) { return std::fmod(40.0 * t, 416.0) - 48.0; }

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
  if (int d = menuMove(g.input); d != 0) {
    sel = wrapIndex(sel + d, 4);
    confirm = false;
  }
  if (backJustPressed(g.input)) confirm = false;
  const int rowsY = 30 + 12 * static_cast<int>(textsFor(g).premise.size()) + 6;
  const int before = sel;
  const bool clicked = pointAt(g.input, sel, 12, 142, rowsY - 2, 12, 4);
  if (sel != before) confirm = false;
  if (confirmJustPressed(g.input) || clicked) {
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
    return std::array<long, 3>{std::lround(x), std::lround(x + 16), std::lround(x + 32)};
  });
}

const TitleScene::texts& TitleScene::textsFor(const Game& g) {
  const Assets& a = *g.Assets;
  const bool any = anyResult(g);
  if (texts_.version == a.TextsVersion && texts_.anyResult == any) return texts_;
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
  for (int x = 0; x < kScreenW; x += 16) gfx::DrawImageAt(s, a.Rails, x, 152);
  const double first = trainX(t);
  for (int c = 0; c < 3; ++c) gfx::DrawImageAt(s, a.Train, first + 16.0 * c, 140);

  a.DrawBig(s, tx.title, 16, 8, kAccent);
  a.Draw(s, tx.ver, 312 - a.Width(tx.ver), 10, kDim);

  a.drawLines(s, tx.premise, 16, 30);
  int y = 30 + 12 * static_cast<int>(tx.premise.size()) + 6;
  for (int i = 0; i < 4; ++i)
    menuRow(g, s, tx.entries[static_cast<size_t>(i)], y + 12 * i, i == sel, 130, 12);
  if (confirm) a.Draw(s, tx.quitConfirm, 26, y + 12 * 4 + 2, kAccent);
  a.Draw(s, tx.hint, 8, 168, kDim);
}

}  // namespace ekiroam::scenes
