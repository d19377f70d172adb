// The scene in which a level is played: it owns one run and steps it once
// per tick from the player's input, and owns the parts of the screen over
// it, one per file:
//   world/world_view.hpp   the station, the people and their dust and sounds
//   play/hud.hpp           the top bar, the info box and the track hint
//   play/tips.hpp          the tip or ticker, the transfer banner, the briefing card
//   play/minimap.hpp       the minimap and its departures
//   play/mini_draw.hpp     the minigame screens
//   play/shop.hpp          the kiosk shop
// level_scene.cpp has the scene itself: its ticks, its sounds, the order of
// the frame and the script's questions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <experimental/propagate_const>

#include "game/flow.hpp"
#include "game/game.hpp"
#include "game/scene.hpp"
#include "lang/render.hpp"
#include "level/level.hpp"
#include "play/frame.hpp"
#include "play/hud.hpp"
#include "play/mini_draw.hpp"
#include "play/minimap.hpp"
#include "play/shop.hpp"
#include "play/tips.hpp"
#include "rng/rng.hpp"
#include "sim/run.hpp"
#include "world/world_view.hpp"

namespace ekiroam::play {

using game::LevelOutcome;
using game::LoopRule;
using game::PlayerTiler;
using game::Scene;
using game::TrainWaiter;

// What the sound logic saw in the previous tick.
struct sfxState {
  bool init = false;
  int gatePasses = 0;
  int served = 0;
  int staffCalls = 0;
  double deniedAt = -1;
  double noExitAt = -1;
  double learnedAt = -1;
  double transferAt = -1;
  double flashAt = -1;
  bool facility = false;
  bool mini = false;
  sim::Outcome outcome = sim::OutcomePlaying;
};

class LevelScene : public Scene, public TrainWaiter, public PlayerTiler {
 public:
  std::string id;
  const level::Level* level = nullptr;  // the run's current leg
  // Seen as const from the scene's const members, so they cannot change
  // the run even by accident; Update steps it.
  std::experimental::propagate_const<std::unique_ptr<sim::Run>> run;
  bool endless = false;
  int endlessStep = 0;  // the goal's index in its endless run, kept for its result
  sfxState sfx;
  bool highlight = false;
  sim::Camera cam;
  double animT = 0;
  bool hideMap = false;
  bool briefing = false;  // the level's briefing card is up: the run waits for a key
  bool fastWait = false;  // time runs kWaitSpeed times as fast until the train comes
  static constexpr int kWaitSpeed = 4;
  LevelOutcome outcome;
  bool booked = false;  // the outcome is booked once, when the run ends

  // The parts of the screen.
  world::WorldView world;
  Hud hud;
  Tips tips;
  Minimap minimap;
  std::optional<Shop> shop;
  MiniTexts miniTexts;  // what the minigame cards keep between frames

  // The levels the run points into: the first leg and the rest of the chain.
  level::LevelPtr owned;
  std::vector<level::LevelPtr> chain;

  LoopRule Loop() const override { return LoopRule::Keep; }
  // The briefing card and the shop hold the run: nothing moves until a key.
  bool Still() const override { return briefing || shop.has_value(); }
  core::Status Update(Game& g) override;
  // The frame in its order: the world, the HUD, the bands, the minimap, a
  // minigame, the shop and the briefing card, each given what the frame
  // holds so far.
  void Draw(Game& g, gfx::Image& screen) override;

  // What the scene tells its parts this frame.
  sceneView View() const;
  void rebind(Game& g);
  void followPlayer();
  void updateSfx(Game& g);
  void openShop(Game& g);

  // The script's questions.
  TrainWaiter* Waiter() override { return this; }
  PlayerTiler* Tiler() override { return this; }
  bool ForceUrge(const std::string& name) override;
  bool LevelOver() override;
  bool MiniPick(const std::string& text) override;
  bool RideAtDest() override;
  std::string TrackPhaseName() override;
  bool TrainHere() override;
  bool PlayerMoving() override;
  level::Point PlayerTile() override;
};

// endlessStep >= 0 marks the scene as that goal of the endless run.
std::shared_ptr<LevelScene> newLevelSceneFor(Game& g, level::LevelPtr lvl, const std::string& id,
                                             const rng::Seed& seed, int endlessStep = -1);

}  // namespace ekiroam::play
