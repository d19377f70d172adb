// The save file: the whole persistent state of one player in one JSON file.
// Load reads it once at start and repairs what is missing; Store writes it
// after every lasting change so that the file on disk is always either the
// whole old save or the whole new one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "core/json.hpp"
#include "core/time.hpp"
#include "lang/knowledge.hpp"
#include "progress/progress.hpp"
#include "progress/wallet.hpp"
#include "rng/rng.hpp"

namespace ekiroam::save {

inline constexpr int CurrentVersion = 1;
inline constexpr size_t MaxEndless = 5;

struct Settings {
  int Master = 0;  // volume steps 0..10
  int Effects = 0;
  int Music = 0;
  std::string Lang;  // "sv" or "en"
  int Scale = 0;     // 0..6; 0: the command line's scale applies
  bool Fullscreen = false;
  bool BackgroundSound = false;  // keep playing while another window has the focus
  // The player's own keys: action name → key names; actions left out keep
  // their default keys.
  std::map<std::string, std::vector<std::string>> Keys{};

  // Clamps every member into its range.
  void normalize();
  bool operator==(const Settings&) const = default;
};

// The level that was started and not finished.
struct RunRef {
  std::string LevelID;
  rng::Seed Seed{};
  core::Time Started;  // the game leaves it at the zero time
};

struct EndlessRecord {
  int Score = 0;
  int Goals = 0;
  rng::Seed Seed{};
  core::Time When;
};

struct State {
  int Version = 0;
  core::Time SavedAt;
  lang::Knowledge Know;
  progress::Wallet Wallet;
  progress::Profile Profile;
  progress::Progress Progress;
  std::optional<RunRef> Current;
  std::string NavMode;                 // "list" or "signs"; empty means list
  std::vector<EndlessRecord> Endless;  // best first, at most MaxEndless
  std::optional<save::Settings> Settings;

  // Adds a finished endless run; true when it beats every earlier one.
  bool AddEndless(const EndlessRecord& r);
  // The best endless run, or nullptr.
  const EndlessRecord* BestEndless() const;
};

Settings DefaultSettings();
// The wallet of a first start and of every new-game-plus cycle: card 200 yen,
// cash 6800 yen, no phone, a full battery, no ticket, nothing spent.
progress::Wallet StartWallet();
// The state of a first start.
State New();

// "save.json" in the folder "ekiroam" of the user's configuration folder.
core::Result<std::string> DefaultPath();

// Reads the save file. A missing file gives the fresh state with found =
// false; a damaged or newer file is an error (with found = true), and the
// caller must then leave the file alone. damaged, when given, tells a file
// that holds no valid save (bad JSON, wrong types, counters out of range)
// from a newer one or one that cannot be read.
core::Result<State> Load(const std::string& path, bool& found, bool* damaged = nullptr);
// Checks every counter of a decoded state against its range (balances,
// experience and points 0 or more, stars 0–3, a battery of 0–100).
core::Status CheckRanges(const State& s);
// Stamps the state with the version and the current time and writes it
// atomically. The file it replaces, when that is a save that loads, is
// first kept as the backup (BackupPath), itself written atomically.
core::Status Store(const std::string& path, State& s);
// The one backup beside the save: "save.json.bak".
std::string BackupPath(const std::string& path);

// Recovering from a damaged save: nothing is deleted. SetAside moves the
// damaged file to a name no file has yet ("save.json.damaged-20270102-1615",
// then "-2", "-3" ...) and returns that name.
core::Result<std::string> SetAside(const std::string& path);
// The backup's state, after the damaged save was set aside (aside: where it
// went) and the backup written in its place. Fails, moving nothing, when the
// backup does not load.
core::Result<State> RecoverFromBackup(const std::string& path, std::string& aside);
// A fresh state, after the damaged save was set aside.
core::Result<State> RecoverFresh(const std::string& path, std::string& aside);

// The file's text for a state, exactly as Store writes it.
std::string Encode(const State& s);

// A seed is saved as the array of its two words.
template <class S>
struct SeedRef {
  S* v;
};
template <class S>
SeedRef(S*) -> SeedRef<S>;

// The saved members of each record, in file order (see core/json.hpp); the
// records of other layers list theirs beside them.
template <class V, core::json::Of<RunRef> R>
V& Fields(V& v, R& r) {
  SeedRef seed{&r.Seed};
  return v.Field("levelId", r.LevelID).Field("seed", seed).Field("started", r.Started);
}
template <class V, core::json::Of<EndlessRecord> R>
V& Fields(V& v, R& r) {
  SeedRef seed{&r.Seed};
  return v.Field("score", r.Score).Field("goals", r.Goals).Field("seed", seed).Field("when", r.When);
}
template <class V, core::json::Of<Settings> S>
V& Fields(V& v, S& s) {
  return v.Field("master", s.Master)
      .Field("effects", s.Effects)
      .Field("music", s.Music)
      .Field("lang", s.Lang)
      .Field("scale", s.Scale)
      .Field("fullscreen", s.Fullscreen)
      .Optional("backgroundSound", s.BackgroundSound)
      .Optional("keys", s.Keys);
}
template <class V, core::json::Of<State> S>
V& Fields(V& v, S& s) {
  return v.Field("version", s.Version)
      .Field("savedAt", s.SavedAt)
      .Field("knowledge", s.Know)
      .Field("wallet", s.Wallet)
      .Field("profile", s.Profile)
      .Field("progress", s.Progress)
      .Optional("current", s.Current)
      .Optional("navMode", s.NavMode)
      .Optional("endless", s.Endless)
      .Optional("settings", s.Settings);
}

core::Status Decode(const core::json::Json& j, SeedRef<rng::Seed>& s);
core::Status Decode(const core::json::Json& j, RunRef& r);
core::Status Decode(const core::json::Json& j, EndlessRecord& r);
core::Status Decode(const core::json::Json& j, Settings& s);

}  // namespace ekiroam::save
