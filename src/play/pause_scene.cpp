// The pause menu over the frozen level.
#include "play/pause_scene.hpp"

#include <algorithm>

#include "game/game.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/settings_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using game::Game;
using scenes::drawMenuRow;
using scenes::menuColumn;
using scenes::menuStep;
using scenes::NewMapScene;
using scenes::pointAt;
using scenes::SettingsScene;
using ui::Assets;
using ui::closePanel;
using ui::heightOf;
using ui::kAccent;
using ui::kDim;
using ui::kLine;
using ui::kPanel;
using ui::kScreenH;
using ui::kScreenW;
using ui::kWhite;
using ui::notePanel;

namespace {

// The panel in the middle of the screen, the entries on it.
constexpr int kPanelW = 240, kPanelX = (kScreenW - kPanelW) / 2, kPanelY = 40;
constexpr menuColumn kMenu{.x = kPanelX + 4,
                           .w = kPanelW - 8,
                           .y = kPanelY + 28,
                           .pitch = 14,
                           .bar = 14,
                           .n = 4,
                           .textX = kPanelX + 10,
                           .marker = false};

}  // namespace

core::Status PauseScene::Update(Game& g) {
  if (backJustPressed(g.input) || pausePressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  const int before = sel;
  const bool chosen = menuStep(g.input, kMenu, sel);
  if (sel != before) confirm = false;
  if (chosen) {
    g.Play("confirm", 0.6);
    switch (sel) {
      case 0: g.Return(); break;
      case 1:
        // What the attempt learned (sightings, words, help) is already in
        // the state: written now, as the level's end would.
        if (endless) game::EndEndless(g);
        g.Save();
        g.SetScene(NewMapScene(g));
        break;
      case 2: g.OpenOver(std::make_shared<SettingsScene>()); break;
      case 3:
        if (confirm) {
          // A journey's goals reached count as they would on the way to the map.
          if (endless) game::EndEndless(g);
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
  below.draw(g, s);
  gfx::FillRect(s, 0, 0, kScreenW, kScreenH, gfx::Color{0, 0, 0, 120});
  // The panel grows downwards to hold every line of the hint below the entries.
  const auto& lines = hint.of(a, a.T(confirm ? "pause.quit_confirm" : "pause.hint"), kDim, kPanelW - 16);
  const int hintY = kMenu.rowY(kMenu.n) + 2;
  const int h = std::max(104, hintY + heightOf(lines) + 3 - kPanelY);
  gfx::FillRect(s, kPanelX, kPanelY, kPanelW, h, kPanel);
  gfx::FillRect(s, kPanelX, kPanelY, kPanelW, 2, kAccent);
  notePanel("pause", kPanelX, kPanelY, kPanelW, h);
  a.DrawBig(s, a.T("pause.title"), kPanelX + 8, kPanelY + 6, kWhite);
  const char* keys[] = {"pause.resume", "pause.leave", "menu.settings", "pause.quit"};
  for (int i = 0; i < kMenu.n; ++i) drawMenuRow(a, s, kMenu, i, a.T(keys[i]), i == sel);
  a.drawLines(s, lines, kPanelX + 8, hintY);
  closePanel();
}

}  // namespace ekiroam::play
