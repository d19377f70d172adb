#include "save/save.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/log.hpp"

namespace ekiroam::save {

namespace json = core::json;
using core::Errorf;
using core::Fail;
using core::Failf;
using core::Ok;
using core::Result;
using core::Status;

namespace {

// The knowledge and word maps are bounded by the dictionary, the results by
// the levels; this leaves a wide margin while still refusing absurd files.
constexpr size_t kMaxSaveFile = 64u << 20;

// Reads the state's members like json::Object and notes which of the
// embedded records the file held, so migrate can repair the missing ones.
class stateReader {
 public:
  explicit stateReader(const json::Json& j) : j_(j), obj_(j) {}

  template <class T>
  stateReader& Field(std::string_view key, T& out) {
    if (j_.is_object())
      if (const json::Json* m = json::Member(j_, key); m != nullptr && !m->is_null()) found_.insert(key);
    obj_.Field(key, out);
    return *this;
  }
  template <class T>
  stateReader& Optional(std::string_view key, T& out) {
    return Field(key, out);
  }
  bool Found(std::string_view key) const { return found_.contains(key); }
  Status Done() const { return obj_.Done(); }

 private:
  const json::Json& j_;
  json::Object obj_;
  std::set<std::string_view> found_;
};

struct decoded {
  State s;
  bool know = false, wallet = false, profile = false, progress = false;
};

Status decodeState(const json::Json& j, decoded& d) {
  stateReader r(j);
  auto st = Fields(r, d.s).Done();
  d.know = r.Found("knowledge");
  d.wallet = r.Found("wallet");
  d.profile = r.Found("profile");
  d.progress = r.Found("progress");
  return st;
}

// Brings a state read from any earlier version up to the current one and
// fills in what the file left out.
Status migrate(decoded& d, const std::string& path) {
  State& s = d.s;
  if (s.Version > CurrentVersion)
    return Failf("sparfilen %s är från en nyare version (%d > %d)", path, s.Version, CurrentVersion);
  s.Version = CurrentVersion;
  if (!s.Settings) s.Settings = DefaultSettings();
  s.Settings->normalize();
  if (!d.know) s.Know = lang::Knowledge{};
  if (!d.wallet) s.Wallet = StartWallet();
  if (!d.profile) s.Profile = progress::Profile{};
  if (!d.progress) s.Progress = progress::New();
  return Ok();
}

}  // namespace

Status Decode(const json::Json& j, SeedRef<rng::Seed>& f) {
  // Two numbers: the A and B words. Missing entries stay 0, extra ones are
  // ignored, as for any fixed-size array.
  if (!j.is_array()) return Fail(json::TypeError("lista", j));
  uint64_t words[2] = {0, 0};
  for (size_t k = 0; k < j.size() && k < 2; ++k) {
    unsigned long long w = 0;
    if (!j[k].is_null()) {
      if (auto st = json::Decode(j[k], w); !st)
        return Failf("element %d: %w", static_cast<int>(k), st.error());
    }
    words[k] = w;
  }
  f.v->A = words[0];
  f.v->B = words[1];
  return Ok();
}

Status Decode(const json::Json& j, RunRef& r) { return core::json::DecodeFields(j, r); }

Status Decode(const json::Json& j, EndlessRecord& r) { return core::json::DecodeFields(j, r); }

Status Decode(const json::Json& j, Settings& s) { return core::json::DecodeFields(j, s); }

void Settings::normalize() {
  Master = std::clamp(Master, 0, 10);
  Effects = std::clamp(Effects, 0, 10);
  Music = std::clamp(Music, 0, 10);
  if (Lang != "sv" && Lang != "en") Lang = "sv";
  Scale = std::clamp(Scale, 0, 6);
}

progress::Wallet StartWallet() {
  progress::Wallet w{};
  // The card holds the fare of the first card journey (Kanda, 180 yen) and
  // little more, so the next one (Ueno) starts at a ticket machine: topping
  // up is learnt where the game first asks for it. The rest is cash.
  w.Card = 200;
  w.Cash = 6800;
  w.Phone = false;
  w.Battery = 100.0;
  return w;
}

Settings DefaultSettings() {
  Settings s;
  s.Master = 8;
  s.Effects = 8;
  s.Music = 6;
  s.Lang = "sv";
  s.Scale = 0;
  s.Fullscreen = false;
  return s;
}

State New() {
  State s;
  s.Version = CurrentVersion;
  s.Wallet = StartWallet();
  s.Progress = progress::New();
  s.Settings = DefaultSettings();
  return s;
}

bool State::AddEndless(const EndlessRecord& r) {
  bool best = Endless.empty() || r.Score > Endless.front().Score;
  Endless.push_back(r);
  std::stable_sort(Endless.begin(), Endless.end(),
                   [](const EndlessRecord& a, const EndlessRecord& b) { return a.Score > b.Score; });
  if (Endless.size() > MaxEndless) Endless.resize(MaxEndless);
  return best;
}

const EndlessRecord* State::BestEndless() const { return Endless.empty() ? nullptr : &Endless.front(); }

Result<std::string> DefaultPath() {
  std::string dir = core::UserDir("XDG_CONFIG_HOME", ".config");
  if (dir.empty())
    return Fail(core::Error(
        "save: ingen konfigurationsmapp: varken $XDG_CONFIG_HOME eller $HOME är en absolut sökväg"));
  return core::JoinPath(core::JoinPath(dir, "ekiroam"), "save.json");
}

std::string BackupPath(const std::string& path) { return path + ".bak"; }

namespace {

// The state in a save file's bytes; damaged tells a file that is no valid
// save apart from one that is merely newer than this program.
Result<State> parseSave(const std::string& path, const std::string& bytes, bool& damaged) {
  damaged = true;
  auto j = json::Parse(bytes, kMaxSaveFile);
  if (!j) return Failf("sparfilen %s är trasig: %w", path, j.error());
  decoded d;
  if (auto st = decodeState(*j, d); !st) return Failf("sparfilen %s är trasig: %w", path, st.error());
  damaged = false;
  EK_TRY(migrate(d, path));
  damaged = true;
  if (auto st = CheckRanges(d.s); !st) return Failf("sparfilen %s är trasig: %w", path, st.error());
  damaged = false;
  return std::move(d.s);
}

// The file about to be replaced becomes the backup, when it is a save that
// loads: a damaged file never pushes out the last good backup.
void keepBackup(const std::string& path) {
  auto bytes = core::ReadWholeFileLimited(path, kMaxSaveFile);
  if (!bytes) return;  // no save yet, or none that could be kept
  bool damaged = false;
  if (!parseSave(path, *bytes, damaged)) return;
  // Without a backup the save itself is still worth writing.
  if (auto st = core::WriteFileAtomic(BackupPath(path), *bytes); !st)
    core::Logf("ingen säkerhetskopia av sparfilen: %v", st.error());
}

}  // namespace

Result<State> Load(const std::string& path, bool& found, bool* damaged) {
  found = false;
  if (damaged != nullptr) *damaged = false;
  auto bytes = core::ReadWholeFileLimited(path, kMaxSaveFile);
  if (!bytes) {
    if (core::IsNotExist(bytes.error())) return New();
    // A file far larger than any save holds none: damaged like any other,
    // so the player is offered the backup instead of a game that will not start.
    if (auto info = core::StatPath(path);
        info && !info->isDir && info->size > static_cast<long long>(kMaxSaveFile)) {
      found = true;
      if (damaged != nullptr) *damaged = true;
      return Failf("sparfilen %s är trasig: %w", path, bytes.error());
    }
    return Fail(bytes.error());
  }
  found = true;
  bool bad = false;
  auto st = parseSave(path, *bytes, bad);
  if (!st && damaged != nullptr) *damaged = bad;
  return st;
}

Status Store(const std::string& path, State& s) {
  // The stamp is kept only when the file was written, so a failed store
  // leaves the state in memory as it was.
  const int oldVersion = s.Version;
  const core::Time oldSavedAt = s.SavedAt;
  s.Version = CurrentVersion;
  s.SavedAt = core::Now();
  Status st = core::MakeDirs(core::DirName(path));
  if (st) {
    keepBackup(path);
    st = core::WriteFileAtomic(path, Encode(s));
  }
  if (!st) {
    s.Version = oldVersion;
    s.SavedAt = oldSavedAt;
  }
  return st;
}

}  // namespace ekiroam::save
