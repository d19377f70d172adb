// The one Game object: it owns everything that lives longer than one screen
// and forwards each tick and frame to the current scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "core/files.hpp"
#include "endless/endless.hpp"
#include "game/bindings.hpp"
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
#include "ui/assets.hpp"
#include "ui/audio.hpp"

namespace ekiroam::game {

// The tick, as the platform defines it.
inline constexpr double kTick = platform::TickSec;

// An endless run in progress.
struct EndlessRun {
  rng::Seed Seed{};
  int Step = 0;
  int Score = 0;
  int Goals = 0;
  endless::Arrival From;  // where the last reached goal ended; the next starts near it
};

// What the entry hands to New besides the options.
struct Platform {
  // Opens the sound device; called only when the game is not muted.
  ui::OutputFactory OpenAudio;
  // The keyboard layout, for the default keys and the keys' names.
  KeyLayout Keys;
  std::string Version = "dev";
  std::string BuildKind = "release";
};

// Builds the scene that plays a level (of the id it is booked under, with
// the seed; endlessStep >= 0 marks that goal of the endless run). The level
// scene lives in a library above this one, so New hands it in.
using LevelOpener = std::function<std::shared_ptr<Scene>(Game& g, level::LevelPtr lvl, const std::string& id,
                                                         const rng::Seed& seed, int endlessStep)>;

// A damaged save found at start: the game plays nothing and writes nothing
// until the player chooses to start from the backup or afresh.
struct SaveDamage {
  std::string path;     // the damaged save
  std::string why;      // why it does not load
  bool backup = false;  // a backup that loads lies beside it
  core::Time backupSaved;
  std::string command;  // what starts from the backup (or afresh) from a terminal
};

// What to do about a damaged save at path, for the log and the message box:
// the backup and the commands that start from it or afresh.
std::string RecoverAdvice(const std::string& path, bool backup, const Options& opts);
// The command that starts with -recover how ("backup" or "fresh").
std::string RecoverCommand(const Options& opts, const std::string& how);

struct Game {
  std::unique_ptr<ui::Assets> Assets;
  std::unique_ptr<save::State> State;
  lang::Knowledge* Know = nullptr;
  progress::Wallet* Wallet = nullptr;
  progress::Profile* Profile = nullptr;
  progress::Progress* Progress = nullptr;
  progress::Catalog Catalog;
  std::vector<level::LevelPtr> Levels;
  // The player's own levels (extra_levels.hpp): extra stages on the map.
  std::vector<level::LevelPtr> Extras;
  std::vector<std::string> ExtraProblems;  // the files skipped, one line each
  ui::Audio Audio;                         // plays nothing when muted
  nav::Mode Mode{};
  std::optional<EndlessRun> Endless;

  std::string savePath;  // where Save writes; empty with -nosave
  std::string saveFile;  // the save that was read, also with -nosave
  core::FileLock saveLock;
  std::optional<SaveDamage> damage;
  // Where the words screen exports to when the command line named a file.
  std::string exportPath;
  // Why the last Save failed; shown over every screen until a save succeeds.
  std::string saveError;
  int flagScale = 1;
  uint64_t fixedSeed = 0;
  // The calendar day the review schedule counts in; the local day when unset.
  std::optional<int> fixedDay;
  std::shared_ptr<Scene> scene;
  std::shared_ptr<Scene> next;
  // The scenes that others were opened over, innermost last; each waits
  // there, alive, until the scene above it returns.
  std::vector<std::shared_ptr<Scene>> under;
  enum class switchKind { Replace, Over, Back } nextKind = switchKind::Replace;
  LevelOpener openLevel;
  int smokeLeft = 0;
  std::optional<game::script> script;
  gfx::Image frame;
  // The frame may no longer show the state: set by every tick that could
  // have changed the picture, cleared by Draw.
  bool pictureStale = true;
  // The ticks after the last one that leave the picture as it is, without
  // input: the scene's QuietTicks when nothing else counts ticks.
  int quietTicks = 0;

  // The platform's side: this tick's input, the window wanted, the version.
  game::Input input;
  platform::WindowState window;
  std::string version = "dev";
  std::string buildKind = "release";
  bool focused = true;  // the window had the focus in the last tick
  KeyLayout layout;
  Bindings keys;         // from the settings; input.Keys points here
  bool padLast = false;  // the last input came from a pad: the hints name its buttons

  // One tick: the smoke counter, a pending switch, F11, the script, the scene.
  core::Status Update();
  // The current scene paints the frame.
  void Draw();
  // Nothing but input can change the picture now: a still scene, no pending
  // switch, nothing counting ticks (a script, its time limit, -smoke), no
  // key or button down.
  bool Idle() const;
  // Ticks to come that change nothing on screen without input (see
  // Scene::QuietTicks): the loop may wait them out.
  int QuietTicks() const { return quietTicks; }
  // The notice of a failed save, over whatever the frame shows.
  void drawSaveNotice(gfx::Image& screen) const;
  // The save or its backup when path names one of them, by whatever name
  // or link; "" otherwise. Files the game writes on request (pictures, the
  // words deck) never go there.
  std::string SaveFileAt(const std::string& path) const;
  // Requests a switch at the start of the next tick and picks the loop.
  // The scenes waiting beneath are dropped when the switch takes place.
  void SetScene(std::shared_ptr<Scene> s);
  // Like SetScene, but the current scene waits beneath s until s returns.
  void OpenOver(std::shared_ptr<Scene> s);
  // Goes back to the scene the current one was opened over; nothing
  // happens when there is none.
  void Return();
  // The scene the current one was opened over, or nullptr.
  Scene* Under() const;
  // Writes the save file (when a path is set); a failure is logged.
  void Save();
  void ApplySettings();
  // Sets the damaged save aside and goes on from its backup or from a fresh
  // state, which is then saved; gives where the damaged file went.
  core::Result<std::string> RecoverSave(bool fromBackup);
  // Sound helpers that accept an absent Audio.
  void Play(const std::string& name, double volume);

  // ---- questions of the level flow (flow.cpp; its operations are in flow.hpp)
  const level::Level* LevelByID(const std::string& id) const;
  // The player's own level of this id, or null.
  level::LevelPtr ExtraByID(const std::string& id) const;
  // The level and the legs after it, from the campaign or the player's own.
  std::vector<level::LevelPtr> ChainOf(const std::string& id) const;
  progress::Aggregate Effects() const;
  // The beginner condition, for the tips and the highlighted destination:
  // the first level has never been cleared.
  bool Beginner() const;
  // Tips still show: fewer than kTipLevels main levels are cleared, so the
  // ideas of the first levels (card, ticket, transfer) are still new.
  bool WantsTips() const;
  static constexpr int kTipLevels = 3;

 private:
  // No switch pending, nothing counting ticks, no key or button down.
  bool leftAlone() const;
  // Update's tick itself.
  core::Status step();
  // The volumes of the settings; silent while the window is in the
  // background, unless the settings keep the sound there.
  void applyVolumes();
  // The key names of the hints, for the keyboard or the pad.
  void applyKeyNames();
  // The keyboard layout changed: the default letters and the names again.
  void followKeymap();
};

// Loads everything in the fixed order; the scene is left empty and
// firstStart tells whether there was no save file.
core::Result<std::unique_ptr<Game>> Load(const Options& opts, const Platform& plat, bool& firstStart);

}  // namespace ekiroam::game
