#include "game/game.hpp"

#include <future>
#include <set>

#include "ui/colors.hpp"
#include "ui/screen.hpp"

#include <cerrno>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "game/extra_levels.hpp"
#include "game/locale.hpp"
#include "res/res.hpp"

namespace ekiroam::game {

using ui::kScreenH;
using ui::kScreenW;

namespace {

core::Result<progress::Catalog> loadCatalog() {
  EK_ASSIGN_OR_RETURN(auto skills, res::ReadFile({"data", "skills.json"}));
  EK_ASSIGN_OR_RETURN(auto items, res::ReadFile({"data", "items.json"}));
  return progress::LoadCatalog(skills, items);
}

}  // namespace

namespace {

// The sound, the catalogue and every level. Reading and decoding the clips
// runs beside the catalogue and the levels; its error still comes first.
core::Status loadContent(Game& g, const Options& opts, const Platform& plat) {
  // Audio, absent when muted.
  auto audioLoad = std::async(std::launch::async, [&opts, &plat] {
    return ui::newAudio(opts.Mute, plat.OpenAudio ? plat.OpenAudio : ui::OutputFactory([] {
                          return std::unique_ptr<platform::AudioOutput>(new platform::SilentOutput());
                        }));
  });
  auto cat = loadCatalog();
  core::Result<std::vector<level::LevelPtr>> levels = std::vector<level::LevelPtr>{};
  if (cat) levels = level::LoadAll(g.Assets->LevelsDir);
  auto audio = audioLoad.get();
  if (!audio) return core::Fail(audio.error());
  g.Audio = std::move(*audio);

  // The catalogue.
  if (!cat) return core::Fail(cat.error());
  g.Catalog = std::move(*cat);

  // Every level.
  if (!levels) return core::Fail(levels.error());
  g.Levels = std::move(*levels);
  for (const level::LevelPtr& l : g.Levels) EK_TRY(progress::CheckItems(g.Catalog, *l));
  EK_TRY(progress::CheckReveals(g.Catalog, g.Levels));
  // The player's own levels: a broken one is logged and skipped.
  ExtraLevels extras = LoadExtraLevels(ExtraLevelsDir(), g.Levels);
  // One with an item the catalogue lacks is skipped with the journey it is part of.
  std::set<std::string> badItems, skipped;
  for (const level::LevelPtr& l : extras.Levels)
    if (auto st = progress::CheckItems(g.Catalog, *l); !st) {
      extras.Problems.push_back(core::JoinPath(ExtraLevelsDir(), l->ID + ".json") + ": " +
                                st.error().Message());
      badItems.insert(l->ID);
    }
  for (const level::LevelPtr& l : extras.Levels)
    for (const level::LevelPtr& leg : level::ChainOf(extras.Levels, l->ID))
      if (badItems.contains(leg->ID)) skipped.insert(l->ID);
  std::erase_if(extras.Levels, [&](const level::LevelPtr& l) { return skipped.contains(l->ID); });
  for (const std::string& p : extras.Problems) core::Logf("egen bana hoppas över: %s", p);
  g.Extras = std::move(extras.Levels);
  g.ExtraProblems = std::move(extras.Problems);
  return core::Ok();
}

// One game per save: the lock is taken before the save is read and held
// while the game runs. A lock file that cannot be made (a folder we may not
// write) only costs the protection; the save itself reports its own
// failures later.
core::Status lockSave(Game& g, const std::string& path) {
  const std::string lockPath = core::ResolveLinks(path) + ".lock";
  if (auto mk = core::MakeDirs(core::DirName(lockPath)); !mk)
    core::Logf("sparfilen låses inte: %v", mk.error());
  else if (auto lock = core::LockFile(lockPath); lock)
    g.saveLock = std::move(*lock);
  else if (lock.error().Errno() == EWOULDBLOCK)
    return core::Failf("sparfilen %s används redan av ett annat spel; avsluta det först", path);
  else
    core::Logf("sparfilen låses inte: %v", lock.error());
  return core::Ok();
}

// Reads the save at path into the game; found tells whether there was one.
// A damaged save leaves the game on a fresh state with the damage noted,
// for the player to choose how to recover.
core::Status readSave(Game& g, const Options& opts, const std::string& path, bool& found) {
  bool damaged = false;
  auto state = save::Load(path, found, &damaged);
  if (!state && damaged) {
    bool backupFound = false;
    auto backup = save::Load(save::BackupPath(path), backupFound);
    SaveDamage d{path, state.error().Message(), backup.has_value() && backupFound, {}, ""};
    if (d.backup) d.backupSaved = backup->SavedAt;
    d.command = RecoverCommand(opts, d.backup ? "backup" : "fresh");
    const std::string advice = RecoverAdvice(path, d.backup, opts);
    // Recovering writes files, which -nosave forbids.
    if (opts.NoSave) return core::Failf("%v; %s", state.error(), advice);
    core::Logf("%v; %s", state.error(), advice);
    // Until the player chooses, the damaged file stays as it is.
    g.damage = std::move(d);
    state = save::New();
    // The save's language is lost with it: ask in the system's.
    if (std::string lang = SystemLanguage(); !lang.empty()) state->Settings->Lang = lang;
  }
  if (!state) return core::Fail(state.error());
  if (found && !g.damage) core::Logf("sparfil läst: %s", path);
  g.State = std::make_unique<save::State>(std::move(*state));
  g.Know = &g.State->Know;
  g.Wallet = &g.State->Wallet;
  g.Profile = &g.State->Profile;
  g.Progress = &g.State->Progress;
  return core::Ok();
}

// State from the command line.
void applyStartOptions(Game& g, const Options& opts) {
  // Words known from the start have no schedule yet: they are due at once.
  for (const auto& w : opts.Know)
    if (g.Know->Learn(w)) g.Know->Reviews.erase(w);
  g.Know->Today = Today(g);
  if (opts.Points > 0) g.Know->Points = opts.Points;
  for (const auto& k : opts.Debuffs) g.Profile->Add(k, 1);
  if (opts.Phone) g.Wallet->Phone = true;
  if (opts.Card >= 0) g.Wallet->Card = opts.Card;
}

}  // namespace

core::Result<std::unique_ptr<Game>> Load(const Options& opts, const Platform& plat, bool& firstStart) {
  auto g = std::make_unique<Game>();
  g->version = plat.Version;
  g->buildKind = plat.BuildKind;
  g->layout = plat.Keys;
  g->input.Keys = &g->keys;

  // Assets.
  EK_ASSIGN_OR_RETURN(auto assets, ui::LoadAssets());
  g->Assets = std::move(assets);

  // The frame and the counters.
  g->frame = gfx::Image(kScreenW, kScreenH);
  g->smokeLeft = opts.Smoke;
  g->fixedSeed = opts.Seed;

  // The script.
  if (!opts.Script.empty()) {
    EK_ASSIGN_OR_RETURN(auto sc, loadScript(opts.Script, opts.ScriptTimeout));
    g->script = std::move(sc);
  }
  EK_TRY(loadContent(*g, opts, plat));

  // The save file.
  std::string path = opts.Save;
  if (path.empty()) {
    EK_ASSIGN_OR_RETURN(auto def, save::DefaultPath());
    path = def;
  }
  if (!opts.NoSave) EK_TRY(lockSave(*g, path));
  g->saveFile = path;
  bool found = false;
  EK_TRY(readSave(*g, opts, path, found));

  // Navigation mode; the option wins for this run only.
  g->Mode = g->State->NavMode == "signs" ? nav::ModeSigns : nav::ModeList;
  if (!opts.Mode.empty()) g->Mode = opts.Mode == "signs" ? nav::ModeSigns : nav::ModeList;

  // The window scale, the settings, and where saves go.
  g->flagScale = opts.Scale >= 2 ? opts.Scale : 1;
  g->ApplySettings();
  if (!opts.NoSave && !g->damage) g->savePath = path;
  g->exportPath = opts.ExportWords;
  if (g->damage && !opts.Recover.empty()) {
    // Chosen on the command line: no need to ask.
    EK_TRY(g->RecoverSave(opts.Recover == "backup"));
    found = opts.Recover == "backup";
  }
  applyStartOptions(*g, opts);
  firstStart = !found;
  return g;
}

namespace {

// Anything down or moved on a device this tick.
bool devicesActive(const platform::InputSnapshot& in) {
  // A new keyboard layout renames the keys in the hints.
  if (in.Held.any() || in.Pressed.any() || in.MouseMoved || in.Clicked || in.MouseHeld || in.KeymapChanged)
    return true;
  for (const auto& p : in.Pads) {
    for (bool b : p.Held)
      if (b) return true;
    for (double a : p.Axes)
      if (a > 0.25 || a < -0.25) return true;
  }
  return false;
}

}  // namespace

bool Game::Idle() const { return scene && scene->Still() && leftAlone(); }

bool Game::leftAlone() const {
  // A script still at work, a script's time limit and the smoke countdown
  // all count ticks.
  const bool counting = smokeLeft > 0 || (script && (!script->done() || script->limitTicks > 0));
  return !next && !counting && !devicesActive(input.Devices);
}

core::Status Game::Update() {
  EK_TRY(step());
  quietTicks = scene && leftAlone() ? scene->QuietTicks() : 0;
  return core::Ok();
}

core::Status Game::step() {
  // A tick the scene foretold as quiet changes nothing, unless input came.
  const bool quiet = quietTicks > 0 && leftAlone();
  if (!Idle() && !quiet) pictureStale = true;
  if (smokeLeft > 0) {
    --smokeLeft;
    if (smokeLeft == 0) return std::unexpected(platform::Termination());
  }
  if (next) {
    switch (nextKind) {
      case switchKind::Replace: under.clear(); break;
      case switchKind::Over: under.push_back(std::move(scene)); break;
      case switchKind::Back: under.pop_back(); break;
    }
    scene = std::move(next);
    next.reset();
    nextKind = switchKind::Replace;
  }
  if (input.Devices.Focused != focused) {
    focused = input.Devices.Focused;
    applyVolumes();
  }
  if (fullscreenJustPressed(input)) {
    State->Settings->Fullscreen = !State->Settings->Fullscreen;
    ApplySettings();
    Save();
  }
  if (input.Devices.KeymapChanged) followKeymap();
  if (script) EK_TRY(script->tick(*this));
  // The hints follow the device the player used last.
  bool pad = padLast;
  if (input.Devices.Pressed.any()) pad = false;
  for (const platform::PadState& p : input.Devices.Pads)
    for (int b = 0; b < platform::PadButtonCount; ++b)
      if (p.ButtonJustPressed(b)) pad = true;
  if (pad != padLast) {
    padLast = pad;
    applyKeyNames();
  }
  if (!scene) return core::Ok();
  return scene->Update(*this);
}

void Game::Draw() {
  if (scene) scene->Draw(*this, frame);
  drawSaveNotice(frame);
  pictureStale = false;
}

// A save that failed (a full or read-only disk) is not only logged: the
// player must not go on believing the progress is kept.
std::string Game::SaveFileAt(const std::string& path) const {
  if (saveFile.empty()) return "";
  for (const std::string& kept : {saveFile, save::BackupPath(saveFile)})
    if (core::SameFile(path, kept)) return kept;
  return "";
}

void Game::drawSaveNotice(gfx::Image& screen) const {
  if (saveError.empty()) return;
  const int y = kScreenH - 14;
  gfx::FillRect(screen, 0, y, kScreenW, 14, ui::kBg);
  gfx::FillRect(screen, 0, y, kScreenW, 1, ui::kRed);
  Assets->Draw(screen, Assets->fitText(Assets->T("notice.save_failed"), ui::kWideW), ui::kInset, y + 2,
               ui::kRed);
}

void Game::SetScene(std::shared_ptr<Scene> s) {
  if (s) {
    switch (s->Loop()) {
      case LoopRule::MapMusic: Audio.Loop("music-map", 0.6); break;
      case LoopRule::Keep: break;
      case LoopRule::Stop: Audio.StopLoop(); break;
    }
  }
  next = std::move(s);
  nextKind = switchKind::Replace;
}

void Game::OpenOver(std::shared_ptr<Scene> s) {
  SetScene(std::move(s));
  if (next) nextKind = switchKind::Over;
}

void Game::Return() {
  if (under.empty()) return;
  SetScene(under.back());
  nextKind = switchKind::Back;
}

Scene* Game::Under() const { return under.empty() ? nullptr : under.back().get(); }

void Game::Save() {
  if (savePath.empty()) return;
  if (auto st = save::Store(savePath, *State); !st) {
    core::Logf("kunde inte spara: %v", st.error());
    saveError = st.error().Message();
  } else {
    saveError.clear();
  }
}

void Game::ApplySettings() {
  if (!State->Settings) State->Settings = save::DefaultSettings();
  const save::Settings& s = *State->Settings;
  applyVolumes();
  keys = BindingsFrom(s.Keys, layout);
  if (!s.Lang.empty() && s.Lang != Assets->lang) {
    if (auto st = Assets->LoadLang(s.Lang); !st) {
      core::Logf("språk %s: %v", s.Lang, st.error());
      // The settings name the language shown, so the save keeps no switch
      // that did not happen.
      State->Settings->Lang = Assets->lang;
    }
  }
  applyKeyNames();
  int scale = s.Scale > 0 ? s.Scale : flagScale;
  window.Width = kScreenW * scale;
  window.Height = kScreenH * scale;
  window.Fullscreen = s.Fullscreen;
}

std::string RecoverCommand(const Options& opts, const std::string& how) {
  std::string cmd = "ekiroam";
  if (!opts.Save.empty()) cmd += core::Sprintf(" -save %q", opts.Save);
  return cmd + " -recover " + how;
}

std::string RecoverAdvice(const std::string& path, bool backup, const Options& opts) {
  const std::string keep = "den trasiga filen sparas undan under nytt namn";
  if (!backup)
    return core::Sprintf("ingen säkerhetskopia (%s); börja om med: %s (%s)", save::BackupPath(path),
                         RecoverCommand(opts, "fresh"), keep);
  return core::Sprintf("säkerhetskopia: %s; starta från den med: %s, eller börja om med: %s (%s)",
                       save::BackupPath(path), RecoverCommand(opts, "backup"), RecoverCommand(opts, "fresh"),
                       keep);
}

core::Result<std::string> Game::RecoverSave(bool fromBackup) {
  if (!damage) return core::Failf("sparfilen är inte trasig");
  const std::string path = damage->path;
  std::string aside;
  EK_ASSIGN_OR_RETURN(save::State s,
                      fromBackup ? save::RecoverFromBackup(path, aside) : save::RecoverFresh(path, aside));
  core::Logf("den trasiga sparfilen ligger nu i %s; %s", aside,
             fromBackup ? "spelet fortsätter från säkerhetskopian" : "spelet börjar om");
  // The records the game points into stay where they are.
  *State = std::move(s);
  damage.reset();
  savePath = path;
  ApplySettings();
  Save();
  return aside;
}

void Game::followKeymap() {
  // The player's own keys stay where they are; the default letters move to
  // the keys that carry them now, and every hint reads the new labels.
  keys = BindingsFrom(State->Settings ? State->Settings->Keys : save::DefaultSettings().Keys, layout);
  applyKeyNames();
}

void Game::applyKeyNames() {
  auto names = padLast ? PadNames() : KeyNames(keys, layout);
  if (names != Assets->KeyNames) Assets->SetKeyNames(std::move(names));
}

void Game::applyVolumes() {
  const save::Settings s = State->Settings ? *State->Settings : save::DefaultSettings();
  const double master = focused || s.BackgroundSound ? s.Master / 10.0 : 0.0;
  Audio.SetVolumes(master, s.Effects / 10.0, s.Music / 10.0);
}

void Game::Play(const std::string& name, double volume) { Audio.Play(name, volume); }

}  // namespace ekiroam::game
