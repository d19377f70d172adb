// The first-start language choice.
#include "scenes/lang_scene.hpp"

#include "game/game.hpp"
#include "game/locale.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/title_scene.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

using game::SystemLanguage;

namespace {

constexpr menuColumn kMenu{.w = 130, .y = 72, .pitch = 13, .bar = 14, .n = 2};

}  // namespace

LangScene::LangScene() {
  const std::string sys = SystemLanguage();
  for (int i = 0; i < 2; ++i)
    if (sys == kLanguages[i]) sel = i;
}

core::Status LangScene::Update(Game& g) {
  if (menuStep(g.input, kMenu, sel)) {
    if (!g.State->Settings) g.State->Settings = save::DefaultSettings();
    g.State->Settings->Lang = kLanguages[sel];
    g.ApplySettings();
    g.Save();
    g.Play("confirm", 0.6);
    // A new player is offered the tutorial at once; Esc skips it.
    auto title = std::make_shared<TitleScene>();
    title->offerTutorial = true;
    g.SetScene(std::move(title));
  }
  return core::Ok();
}

void LangScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  background(s);
  a.DrawBig(s, a.T("game.title"), 16, 10, kAccent);
  a.Draw(s, "Välj språk  /  Choose language", 16, 50, kWhite);
  for (int i = 0; i < kMenu.n; ++i)
    drawMenuRow(a, s, kMenu, i, a.T(std::string("lang.") + kLanguages[i]), i == sel);
  a.Draw(s, "Pilar + Enter  /  Arrows + Enter", 16, kMenu.rowY(kMenu.n) + 8, kDim);
}

}  // namespace ekiroam::scenes
