// The settings screen.
#include "scenes/settings_scene.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/keys_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

using ui::kScreenH;

namespace {

constexpr int kRows = 8;  // the last one opens the keys screen
constexpr menuColumn kMenu{
    .x = 6, .w = 308, .y = kTopBarH + 8, .pitch = 13, .bar = 13, .n = kRows, .textX = 10, .marker = false};

}  // namespace

core::Status SettingsScene::Update(Game& g) {
  if (backJustPressed(g.input) || letterJustPressed(g.input, 's')) {
    g.Return();
    return core::Ok();
  }
  const bool conf = menuStep(g.input, kMenu, sel);
  const int d = miniMoveXY(g.input).first;
  if (sel == 7) {
    if (conf) {
      g.Play("confirm", 0.6);
      g.OpenOver(std::make_shared<KeysScene>());
    }
    return core::Ok();
  }
  if (d == 0 && !conf) return core::Ok();
  if (!g.State->Settings) g.State->Settings = save::DefaultSettings();
  save::Settings& st = *g.State->Settings;
  auto step = [&](int& v, int hi) { v = std::clamp(v + d, 0, hi); };
  switch (sel) {
    case 0: step(st.Master, 10); break;
    case 1: step(st.Effects, 10); break;
    case 2: step(st.Music, 10); break;
    case 3: st.Lang = st.Lang == "sv" ? "en" : "sv"; break;
    case 4: step(st.Scale, 6); break;
    case 5: st.Fullscreen = !st.Fullscreen; break;
    case 6: st.BackgroundSound = !st.BackgroundSound; break;
  }
  g.ApplySettings();
  g.Save();
  g.Play("confirm", 0.6);
  return core::Ok();
}

void SettingsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  background(s);
  gfx::FillRect(s, 0, 0, kScreenW, kTopBarH, kTopBar);
  a.DrawBig(s, a.T("settings.title"), kMargin, 5, kWhite);
  const save::Settings st = g.State->Settings ? *g.State->Settings : save::DefaultSettings();
  const char* labels[] = {"settings.master",     "settings.effects", "settings.music",
                          "settings.lang",       "settings.scale",   "settings.fullscreen",
                          "settings.background", "settings.keys_row"};
  const int volumes[] = {st.Master, st.Effects, st.Music};
  for (int i = 0; i < kRows; ++i) {
    const int y = kMenu.rowY(i);
    drawMenuRow(a, s, kMenu, i, a.T(labels[i]), i == sel);
    if (i < 3) {
      for (int k = 0; k < 10; ++k) {
        gfx::Color c = k < volumes[i] ? gfx::Color{120, 200, 120, 255} : gfx::Color{70, 80, 110, 255};
        gfx::FillRect(s, 130 + 9 * k, y + 2, 7, 7, c);
      }
      a.Draw(s, core::Sprintf("%d", volumes[i]), 224, y, kWhite);
    } else if (i == 3) {
      a.Draw(s, a.T("lang." + st.Lang), 130, y, kWhite);
    } else if (i == 4) {
      std::string v = st.Scale == 0
                          ? a.T("settings.scale_auto")
                          : core::Sprintf("%d× (%d×%d)", st.Scale, kScreenW * st.Scale, kScreenH * st.Scale);
      a.Draw(s, v, 130, y, kWhite);
    } else if (i == 7) {
      a.Draw(s, a.T("settings.keys_value"), 130, y, kWhite);
    } else {
      const bool on = i == 5 ? st.Fullscreen : st.BackgroundSound;
      a.Draw(s, a.T(on ? "menu.on" : "menu.off"), 130, y, kWhite);
    }
  }
  a.Draw(s, a.T("settings.hint"), kMargin, kHintY, kDim);
}

}  // namespace ekiroam::scenes
