// The one Game object: it owns everything that lives longer than one screen
// and forwards each tick and frame to the current scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "game/assets.hpp"
#include "game/audio.hpp"
#include "game/flow.hpp"
#include "game/input.hpp"
#include "game/options.hpp"
#include "game/scene.hpp"
#include "game/script.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"
#include "nav/network.hpp"
#include "platform/api.hpp"
#include "progress/catalog.hpp"
#include "progress/progress.hpp"
#include "rng/rng.hpp"
#include "save/save.hpp"
#include "sim/run.hpp"

namespace ekiroam::game {

inline constexpr int kScreenW = 320;
inline constexpr int kScreenH = 180;

// An endless run in progress.
struct EndlessRun {
  rng::Seed Seed{};
  int Step = 0;
  int Score = 0;
  int Goals = 0;
};

// What the entry hands to New besides the options.
struct Platform {
  // Opens the sound device; called only when the game is not muted.
  OutputFactory OpenAudio;
  std::string Version = "dev";
  std::string BuildKind = "release";
};

struct Game {
  std::unique_ptr<game::Assets> Assets;
  std::unique_ptr<save::State> State;
  lang::Knowledge* Know = nullptr;
  sim::Wallet* Wallet = nullptr;
  sim::Profile* Profile = nullptr;
  progress::Progress* Progress = nullptr;
  progress::Catalog Catalog;
  std::vector<level::LevelPtr> Levels;
  game::Audio Audio;  // plays nothing when muted
  nav::Mode Mode{};
  std::optional<EndlessRun> Endless;

  std::string savePath;
  int flagScale = 1;
  uint64_t fixedSeed = 0;
  std::shared_ptr<Scene> scene;
  std::shared_ptr<Scene> next;
  int smokeLeft = 0;
  std::optional<game::script> script;
  gfx::Image frame;

  // The platform's side: this tick's input, the window wanted, the version.
  game::Input input;
  platform::WindowState window;
  std::string version = "dev";
  std::string buildKind = "release";

  // One tick: the smoke counter, a pending switch, F11, the script, the scene.
  core::Status Update();
  // The current scene paints the frame.
  void Draw();
  // Requests a switch at the start of the next tick and picks the loop.
  void SetScene(std::shared_ptr<Scene> s);
  // Writes the save file (when a path is set); a failure is logged.
  void Save();
  void applySettings();
  // Sound helpers that accept an absent Audio.
  void Play(const std::string& name, double volume);

  // ---- the level flow (flow.cpp)
  const level::Level* LevelByID(const std::string& id) const;
  progress::Aggregate Effects() const;
  core::Result<std::shared_ptr<Scene>> startLevel(const std::string& id);
  // The options of a new run of the level booked under id; keeps the leg
  // chain alive in chain. An endless goal rides no chain.
  sim::RunOptions runOptions(const std::string& id, const rng::Seed& seed,
                             std::vector<level::LevelPtr>& chain, bool endlessGoal = false);
  LevelOutcome levelEnded(const sim::Run& run, const std::string& id);
  void newGamePlus();
  // Starts a new endless run (seeded by -seed when given) and builds its
  // first goal's scene.
  core::Result<std::shared_ptr<Scene>> startEndless();
  core::Result<std::shared_ptr<Scene>> endlessGoalScene();
  // Closes the endless run; records it when it reached a goal. True when
  // that record is a new best.
  bool endEndless();
  // Books an ended endless goal into the run: on to the next goal, or over.
  void endlessGoalEnded(const sim::Run& run, LevelOutcome& out);
  void toggleMode();
  void startChatter(int noise);
  bool isLastMain(const std::string& id) const;
};

core::Result<std::unique_ptr<Game>> New(const Options& opts, const Platform& plat);

}  // namespace ekiroam::game
