#include "scenes/title_scene.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/lang_scene.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/pause_scene.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::game {

namespace {

int wrapIndex(int v, int n) { return ((v % n) + n) % n; }

void background(gfx::Image& screen) { screen.Fill(kBg); }

// The selected row: a bar, an accent marker and the text in accent.
void menuRow(Game& g, gfx::Image& s, const std::string& text, int y, bool selected, int barW, int barH) {
  const Assets& a = *g.Assets;
  if (selected) {
    gfx::FillRect(s, 12, y - 2, barW, barH, kLine);
    a.Draw(s, "▶", 14, y, kAccent);
    a.Draw(s, text, 26, y, kAccent);
  } else {
    a.Draw(s, text, 26, y, kWhite);
  }
}

bool anyResult(const Game& g) { return !g.Progress->Levels.empty() || g.Progress->TotalStars() > 0; }

}  // namespace

// ---- Title ----

core::Status TitleScene::Update(Game& g) {
  t += kTick;
  if (int d = menuMove(g.input); d != 0) {
    sel = wrapIndex(sel + d, 4);
    confirm = false;
  }
  if (backJustPressed(g.input)) confirm = false;
  if (confirmJustPressed(g.input)) {
    g.Play("confirm", 0.6);
    switch (sel) {
      case 0: g.SetScene(NewMapScene(g)); break;
      case 1: g.OpenOver(std::make_shared<TutorialScene>()); break;
      case 2: g.OpenOver(std::make_shared<SettingsScene>()); break;
      case 3:
        if (confirm) return std::unexpected(platform::Termination());
        confirm = true;
        break;
    }
  }
  return core::Ok();
}

void TitleScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  background(s);
  for (int x = 0; x < kScreenW; x += 16) gfx::DrawImageAt(s, a.Rails, x, 152);
  double first = std::fmod(40.0 * t, 416.0) - 48.0;
  for (int c = 0; c < 3; ++c) gfx::DrawImageAt(s, a.Train, first + 16.0 * c, 140);

  a.DrawBig(s, a.T("game.title"), 16, 8, kAccent);
  std::string ver = core::Sprintf("%s (%s)", g.version, g.buildKind);
  a.Draw(s, ver, 312 - a.Width(ver), 10, kDim);

  auto lines = a.wrapLine({{a.T("title.premise"), kWhite}}, 288);
  a.drawLines(s, lines, 16, 30);
  int y = 30 + 12 * static_cast<int>(lines.size()) + 6;
  const std::string entries[] = {a.T(anyResult(g) ? "menu.continue" : "menu.start"), a.T("title.tutorial"),
                                 a.T("menu.settings"), a.T("menu.quit")};
  for (int i = 0; i < 4; ++i) menuRow(g, s, entries[i], y + 12 * i, i == sel, 130, 12);
  if (confirm) a.Draw(s, a.T("title.quit_confirm"), 26, y + 12 * 4 + 2, kAccent);
  a.Draw(s, a.T("title.hint"), 8, 168, kDim);
}

// ---- Language ----

core::Status LangScene::Update(Game& g) {
  if (int d = menuMove(g.input); d != 0) sel = wrapIndex(sel + d, 2);
  if (confirmJustPressed(g.input)) {
    if (!g.State->Settings) g.State->Settings = save::DefaultSettings();
    g.State->Settings->Lang = kLanguages[sel];
    g.applySettings();
    g.Save();
    g.Play("confirm", 0.6);
    g.SetScene(std::make_shared<TitleScene>());
  }
  return core::Ok();
}

void LangScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  background(s);
  a.DrawBig(s, a.T("game.title"), 16, 10, kAccent);
  a.Draw(s, "Välj språk  /  Choose language", 16, 50, kWhite);
  int y = 72;
  for (int i = 0; i < 2; ++i, y += 13)
    menuRow(g, s, a.T(std::string("lang.") + kLanguages[i]), y, i == sel, 130, 14);
  a.Draw(s, "Pilar + Enter  /  Arrows + Enter", 16, y + 8, kDim);
}

// ---- Pause ----

core::Status PauseScene::Update(Game& g) {
  if (backJustPressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  if (int d = menuMove(g.input); d != 0) {
    sel = wrapIndex(sel + d, 4);
    confirm = false;
  }
  if (confirmJustPressed(g.input)) {
    g.Play("confirm", 0.6);
    switch (sel) {
      case 0: g.Return(); break;
      case 1:
        if (endless) g.endEndless();
        g.SetScene(NewMapScene(g));
        break;
      case 2: g.OpenOver(std::make_shared<SettingsScene>()); break;
      case 3:
        if (confirm) return std::unexpected(platform::Termination());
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
  const int h = std::max(104, 68 + 4 * 14 + 2 + 12 * static_cast<int>(lines.size()) + 3 - 40);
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

// ---- Settings ----

core::Status SettingsScene::Update(Game& g) {
  if (backJustPressed(g.input) || letterJustPressed(g.input, 's')) {
    g.Return();
    return core::Ok();
  }
  if (int d = menuMove(g.input); d != 0) sel = wrapIndex(sel + d, 6);
  int d = miniMoveXY(g.input).first;
  bool conf = confirmJustPressed(g.input);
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
  }
  g.applySettings();
  g.Save();
  g.Play("confirm", 0.6);
  return core::Ok();
}

void SettingsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  background(s);
  gfx::FillRect(s, 0, 0, kScreenW, 22, kTopBar);
  a.DrawBig(s, a.T("settings.title"), 8, 5, kWhite);
  const save::Settings st = g.State->Settings ? *g.State->Settings : save::DefaultSettings();
  const char* labels[] = {"settings.master", "settings.effects", "settings.music",
                          "settings.lang",   "settings.scale",   "settings.fullscreen"};
  const int volumes[] = {st.Master, st.Effects, st.Music};
  int y = 30;
  for (int i = 0; i < 6; ++i, y += 13) {
    if (i == sel) gfx::FillRect(s, 6, y - 2, 308, 13, kLine);
    a.Draw(s, a.T(labels[i]), 10, y, i == sel ? kAccent : kWhite);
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
    } else {
      a.Draw(s, a.T(st.Fullscreen ? "menu.on" : "menu.off"), 130, y, kWhite);
    }
  }
  auto lines = a.wrapLine({{a.T("settings.keys"), kDim}}, 300);
  a.drawLines(s, lines, 10, y + 4);
  a.Draw(s, a.T("settings.hint"), 8, 168, kDim);
}

}  // namespace ekiroam::game
