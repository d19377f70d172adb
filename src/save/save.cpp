#include "save/save.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/json.hpp"

namespace ekiroam::save {

namespace json = core::json;
using core::Errorf;
using core::Fail;
using core::Ok;
using core::Result;
using core::Status;

namespace {

// The knowledge and word maps are bounded by the dictionary, the results by
// the levels; this leaves a wide margin while still refusing absurd files.
constexpr size_t kMaxSaveFile = 64u << 20;

// The decoding view of the state: the embedded records whose absence
// migrate repairs note whether the file had them.
template <class T>
struct present {
  T* v;
  bool found = false;
};

struct debuffList {
  std::vector<progress::Debuff>* v;
};

struct seedField {
  rng::Seed* v;
};

Status Decode(const json::Json& j, seedField& f) {
  // Two numbers: the A and B words. Missing entries stay 0, extra ones are
  // ignored, as for any fixed-size array.
  if (!j.is_array()) return Fail(json::TypeError("lista", j));
  uint64_t words[2] = {0, 0};
  for (size_t k = 0; k < j.size() && k < 2; ++k) {
    unsigned long long w = 0;
    if (!j[k].is_null()) {
      if (auto st = json::Decode(j[k], w); !st)
        return Fail(Errorf("element %d: %w", static_cast<int>(k), st.error()));
    }
    words[k] = w;
  }
  f.v->A = words[0];
  f.v->B = words[1];
  return Ok();
}

Status Decode(const json::Json& j, debuffList& f) {
  if (!j.is_array()) return Fail(json::TypeError("lista", j));
  std::vector<progress::Debuff> out;
  for (size_t k = 0; k < j.size(); ++k) {
    progress::Debuff d{};
    if (!j[k].is_null()) {
      auto st = json::Object(j[k]).Field("kind", d.Kind).Field("levelsLeft", d.LevelsLeft).Done();
      if (!st) return Fail(Errorf("element %d: %w", static_cast<int>(k), st.error()));
    }
    out.push_back(std::move(d));
  }
  *f.v = std::move(out);
  return Ok();
}

Status Decode(const json::Json& j, present<lang::Knowledge>& f) {
  f.found = true;
  auto& k = *f.v;
  return json::Object(j)
      .Field("words", k.Words)
      .Field("progress", k.Progress)
      .Field("points", k.Points)
      .Field("kana", k.Kana)
      .Field("helps", k.Helps)
      .Field("met", k.Met)
      .Done();
}

Status Decode(const json::Json& j, present<progress::Wallet>& f) {
  f.found = true;
  auto& w = *f.v;
  return json::Object(j)
      .Field("card", w.Card)
      .Field("cash", w.Cash)
      .Field("phone", w.Phone)
      .Field("battery", w.Battery)
      .Field("ticket", w.Ticket)
      .Field("ticketFare", w.TicketFare)
      .Field("ticketCount", w.TicketCount)
      .Field("spent", w.Spent)
      .Done();
}

Status Decode(const json::Json& j, present<progress::Profile>& f) {
  f.found = true;
  debuffList list{&f.v->Debuffs};
  return json::Object(j).Field("debuffs", list).Done();
}

Status Decode(const json::Json& j, present<progress::Progress>& f) {
  f.found = true;
  return progress::Decode(j, *f.v);
}

struct decoded {
  State s;
  bool know = false, wallet = false, profile = false, progress = false;
};

Status decodeState(const json::Json& j, decoded& d) {
  State& s = d.s;
  present<lang::Knowledge> know{&s.Know};
  present<progress::Wallet> wallet{&s.Wallet};
  present<progress::Profile> profile{&s.Profile};
  present<progress::Progress> prog{&s.Progress};
  auto st = json::Object(j)
                .Field("version", s.Version)
                .Field("savedAt", s.SavedAt)
                .Field("knowledge", know)
                .Field("wallet", wallet)
                .Field("profile", profile)
                .Field("progress", prog)
                .Field("current", s.Current)
                .Field("navMode", s.NavMode)
                .Field("endless", s.Endless)
                .Field("settings", s.Settings)
                .Done();
  d.know = know.found;
  d.wallet = wallet.found;
  d.profile = profile.found;
  d.progress = prog.found;
  return st;
}

// Brings a state read from any earlier version up to the current one and
// fills in what the file left out.
Status migrate(decoded& d) {
  State& s = d.s;
  if (s.Version > CurrentVersion)
    return Fail(Errorf("sparfilen är från en nyare version (%d > %d)", s.Version, CurrentVersion));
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

Status Decode(const json::Json& j, RunRef& r) {
  seedField seed{&r.Seed};
  return json::Object(j).Field("levelId", r.LevelID).Field("seed", seed).Field("started", r.Started).Done();
}

Status Decode(const json::Json& j, EndlessRecord& r) {
  seedField seed{&r.Seed};
  return json::Object(j)
      .Field("score", r.Score)
      .Field("goals", r.Goals)
      .Field("seed", seed)
      .Field("when", r.When)
      .Done();
}

Status Decode(const json::Json& j, Settings& s) {
  return json::Object(j)
      .Field("master", s.Master)
      .Field("effects", s.Effects)
      .Field("music", s.Music)
      .Field("lang", s.Lang)
      .Field("scale", s.Scale)
      .Field("fullscreen", s.Fullscreen)
      .Done();
}

void Settings::normalize() {
  Master = std::clamp(Master, 0, 10);
  Effects = std::clamp(Effects, 0, 10);
  Music = std::clamp(Music, 0, 10);
  if (Lang != "sv" && Lang != "en") Lang = "sv";
  Scale = std::clamp(Scale, 0, 6);
}

progress::Wallet StartWallet() {
  progress::Wallet w{};
  w.Card = 2000;
  w.Cash = 5000;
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

Result<State> Load(const std::string& path, bool& found) {
  found = false;
  auto bytes = core::ReadWholeFileLimited(path, kMaxSaveFile);
  if (!bytes) {
    if (core::IsNotExist(bytes.error())) return New();
    return Fail(bytes.error());
  }
  found = true;
  auto j = json::Parse(*bytes, kMaxSaveFile);
  if (!j) return Fail(Errorf("sparfilen %s är trasig: %w", path, j.error()));
  decoded d;
  if (auto st = decodeState(*j, d); !st) return Fail(Errorf("sparfilen %s är trasig: %w", path, st.error()));
  EK_TRY(migrate(d));
  return std::move(d.s);
}

Status Store(const std::string& path, State& s) {
  // The stamp is kept only when the file was written, so a failed store
  // leaves the state in memory as it was.
  const int oldVersion = s.Version;
  const core::Time oldSavedAt = s.SavedAt;
  s.Version = CurrentVersion;
  s.SavedAt = core::Now();
  Status st = core::MakeDirs(core::DirName(path));
  if (st) st = core::WriteFileAtomic(path, Encode(s));
  if (!st) {
    s.Version = oldVersion;
    s.SavedAt = oldSavedAt;
  }
  return st;
}

}  // namespace ekiroam::save
