// The composition root: the last step of start-up picks the first scene,
// and hands the level flow its way of building level scenes. It is the one
// library that sees every scene.
#include "start/start.hpp"

#include "game/game.hpp"
#include "play/level_scene.hpp"
#include "scenes/ending_scene.hpp"
#include "scenes/lang_scene.hpp"
#include "scenes/recover_scene.hpp"
#include "scenes/title_scene.hpp"

namespace ekiroam::start {

using game::Game;
using game::Options;
using game::Platform;
using game::Scene;
using play::LevelScene;
using play::newLevelSceneFor;
using scenes::LangScene;
using scenes::NewEndingScene;
using scenes::RecoverScene;
using scenes::TitleScene;

core::Result<std::unique_ptr<Game>> New(const Options& opts, const Platform& plat) {
  bool firstStart = false;
  EK_ASSIGN_OR_RETURN(std::unique_ptr<Game> g, Load(opts, plat, firstStart));
  g->openLevel = [](Game& game, level::LevelPtr lvl, const std::string& id, const rng::Seed& seed,
                    int endlessStep) {
    return std::shared_ptr<Scene>(newLevelSceneFor(game, std::move(lvl), id, seed, endlessStep));
  };

  if (g->damage) {
    g->scene = std::make_shared<RecoverScene>();  // whatever else was asked, this comes first
  } else if (opts.Ending) {
    g->scene = NewEndingScene(*g);
  } else if (opts.Endless) {
    EK_ASSIGN_OR_RETURN(auto s, game::StartEndless(*g));
    g->scene = std::move(s);
  } else if (!opts.Level.empty()) {
    EK_ASSIGN_OR_RETURN(auto s, game::StartLevel(*g, opts.Level));
    // Jumping straight into a level (tests, pictures) skips its briefing card.
    if (auto* lvl = dynamic_cast<LevelScene*>(s.get())) lvl->briefing = false;
    g->scene = std::move(s);
  } else if (firstStart) {
    g->scene = std::make_shared<LangScene>();
  } else {
    g->scene = std::make_shared<TitleScene>();
  }
  return g;
}

}  // namespace ekiroam::start
