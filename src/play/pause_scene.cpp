// The pause menu over the frozen level.
#include "play/pause_scene.hpp"

#include <algorithm>

#include "game/game.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/settings_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::game {

core::Status PauseScene::Update(Game& g) {
  if (backJustPressed(g.input) || pausePressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  if (int d = menuMove(g.input); d != 0) {
    sel = wrapIndex(sel + d, 4);
    confirm = false;
  }
  const int before = sel;
  const bool clicked = pointAt(g.input, sel, 44, 276, 66, 14, 4);
  if (sel != before) confirm = false;
  if (confirmJustPressed(g.input) || clicked) {
    g.Play("confirm", 0.6);
    switch (sel) {
      case 0: g.Return(); break;
      case 1:
        // What the attempt learned (sightings, words, help) is already in
        // the state: written now, as the level's end would.
        if (endless) g.endEndless();
        g.Save();
        g.SetScene(NewMapScene(g));
        break;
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

void PauseScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  if (Scene* level = g.Under()) {
    if (belowOf != level || belowLang != a.lang || below.W != s.W || below.H != s.H) {
      level->Draw(g, s);
      below = s;
      belowOf = level;
      belowLang = a.lang;
    } else {
      s = below;
    }
  }
  gfx::FillRect(s, 0, 0, kScreenW, kScreenH, gfx::Color{0, 0, 0, 120});
  // The panel grows downwards to hold every line of the hint below the entries.
  auto lines = a.wrapLine({{a.T(confirm ? "pause.quit_confirm" : "pause.hint"), kDim}}, 224);
  const int h = std::max(104, 68 + 4 * 14 + 2 + heightOf(lines) + 3 - 40);
  gfx::FillRect(s, 40, 40, 240, h, kPanel);
  gfx::FillRect(s, 40, 40, 240, 2, kAccent);
  notePanel("pause", 40, 40, 240, h);
  a.DrawBig(s, a.T("pause.title"), 48, 46, kWhite);
  const char* keys[] = {"pause.resume", "pause.leave", "menu.settings", "pause.quit"};
  int y = 68;
  for (int i = 0; i < 4; ++i, y += 14) {
    if (i == sel) gfx::FillRect(s, 44, y - 2, 232, 14, kLine);
    a.Draw(s, a.T(keys[i]), 50, y, i == sel ? kAccent : kWhite);
  }
  a.drawLines(s, lines, 48, y + 2);
  closePanel();
}

}  // namespace ekiroam::game
