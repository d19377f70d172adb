#include "game/flow.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/saturate.hpp"
#include "core/time.hpp"
#include "endless/endless.hpp"
#include "game/game.hpp"

namespace ekiroam::game {

const level::Level* Game::LevelByID(const std::string& id) const {
  for (const auto& l : Levels)
    if (l->ID == id) return l.get();
  return ExtraByID(id).get();
}

level::LevelPtr Game::ExtraByID(const std::string& id) const {
  for (const auto& l : Extras)
    if (l->ID == id) return l;
  return nullptr;
}

std::vector<level::LevelPtr> Game::ChainOf(const std::string& id) const {
  return level::ChainOf(ExtraByID(id) ? Extras : Levels, id);
}

progress::Aggregate Game::Effects() const { return Progress->Effects(Catalog); }

bool Game::Beginner() const {
  auto it = Progress->Levels.find("001-flygplatsen");
  return it == Progress->Levels.end() || !it->second.Cleared;
}

bool Game::WantsTips() const {
  int cleared = 0;
  for (const auto& l : Levels) {
    if (l->Kind != "main") continue;
    auto it = Progress->Levels.find(l->ID);
    if (it != Progress->Levels.end() && it->second.Cleared) ++cleared;
  }
  return cleared < kTipLevels;
}

core::Result<std::shared_ptr<Scene>> StartLevel(Game& g, const std::string& id) {
  if (g.LevelByID(id) == nullptr) return core::Failf("okänd bana %q", id);
  rng::Seed seed;
  if (g.fixedSeed != 0) {
    seed = rng::FromInt(g.fixedSeed);
  } else if (g.State->Current && g.State->Current->LevelID == id) {
    seed = g.State->Current->Seed;  // an interrupted level is replayed alike
  } else {
    seed = rng::NewSeed();
  }
  // A campaign level is read afresh: a start works on its own copy. One of
  // the player's own was checked at start-up against the campaign's network.
  level::LevelPtr lvl = g.ExtraByID(id);
  if (!lvl) {
    EK_ASSIGN_OR_RETURN(auto fresh, level::LoadFile(core::JoinPath(g.Assets->LevelsDir, id + ".json")));
    lvl = std::move(fresh);
  }
  auto scene = g.openLevel(g, std::move(lvl), id, seed, -1);
  save::RunRef ref;
  ref.LevelID = id;
  ref.Seed = seed;
  g.State->Current = ref;
  g.Save();
  return scene;
}

sim::RunOptions NewRunOptions(Game& g, const std::string& id, const rng::Seed& seed,
                              std::vector<level::LevelPtr>& chain, bool endlessGoal) {
  progress::Aggregate agg = g.Effects();
  if (agg.Kana) g.Know->Kana = true;
  g.Know->Today = Today(g);
  // An endless goal is booked under its base level's id but is a journey of
  // its own: the base level's leg chain is not part of it.
  chain.clear();
  if (!endlessGoal) chain = g.ChainOf(id);
  sim::RunOptions o;
  o.Dict = g.Assets->Dict.get();
  o.Know = g.Know;
  o.Wallet = g.Wallet;
  o.Debuffs = g.Profile->Debuffs;
  o.Seed = seed;
  o.Extra = agg.Stats;
  o.FogRadius = agg.FogRadius;
  o.Landmarks = agg.Landmarks;
  o.FreeGates = agg.FreeGates;
  o.RevealAll = agg.Reveal.contains(id);
  o.InfiniteBattery = agg.Battery;
  o.Mode = g.Mode;
  for (size_t i = 1; i < chain.size(); ++i) o.Chain.push_back(chain[i].get());
  o.ExtraParty = g.Progress->NGPlus;
  o.LeaderName = g.Assets->T("party.leader");
  return o;
}

bool IsLastMain(const Game& g, const std::string& id) {
  const level::Level* last = nullptr;
  for (const auto& l : g.Levels) {
    if (l->Kind == "side" || l->Kind == "leg") continue;
    if (last == nullptr || l->Order > last->Order) last = l.get();
  }
  return last != nullptr && last->ID == id;
}

progress::Fares JourneyFares(const Game& g, const std::string& id) {
  std::vector<const level::Level*> legs;
  for (const auto& l : level::ChainOf(g.Levels, id)) legs.push_back(l.get());
  const level::Level* first = legs.empty() ? nullptr : legs.front();
  return progress::JourneyFares(legs, first == nullptr ? 1 : JourneyParty(g, *first));
}

int JourneyParty(const Game& g, const level::Level& l) {
  return std::clamp(core::SatAdd(l.Party, g.Progress->NGPlus), 1, level::kMaxParty);
}

LevelOutcome LevelEnded(Game& g, const sim::Run& run, const std::string& id) {
  LevelOutcome out;
  for (const auto& d : run.NewDebuffs) g.Profile->Add(d.Kind, d.LevelsLeft);
  g.Profile->EndLevel();
  std::map<std::string, bool> before;
  for (const auto& l : g.Levels) before[l->ID] = g.Progress->Unlocked(g.Levels, l->ID);
  const bool cleared = run.Outcome == sim::OutcomeWon;
  out.FirstClear = g.Progress->RecordLevel(id, cleared, run.Stars, run.Score.Total);
  if (cleared) {
    // The travel allowance: the fares back, and the day allowance on a
    // first win; an endless goal rides its one level.
    const progress::Fares fares =
        g.Endless ? progress::JourneyFares({run.Level}, run.Party.Size()) : JourneyFares(g, id);
    out.Allowance = progress::PayAllowance(*g.Wallet, fares, out.FirstClear && !g.Endless);
    out.XP = progress::XPFor(run.Score.Total, run.Stars);
    out.LevelUps = g.Progress->AddXP(out.XP);
    if (out.FirstClear) {
      if (const level::Level* l = g.LevelByID(id)) {
        for (const auto& item : l->Rewards.Items)
          if (g.Progress->Give(g.Catalog, item)) out.NewItems.push_back(item);
        out.NewPoints = l->Rewards.SkillPoints;
        g.Progress->SkillPoints = core::SatAdd(g.Progress->SkillPoints, out.NewPoints);
      }
    }
    for (const auto& l : g.Levels)
      if (!before[l->ID] && g.Progress->Unlocked(g.Levels, l->ID)) out.Unlocked.push_back(l->ID);
    if (IsLastMain(g, id) && !g.Progress->StoryCleared) {
      g.Progress->StoryCleared = true;
      out.StoryCleared = true;
    }
  }
  g.Know->EndLevel();
  g.State->Current.reset();
  g.Save();
  return out;
}

int Today(const Game& g) {
  if (g.fixedDay) return *g.fixedDay;
  const core::Time now = core::Now();
  // Days since the zero time, in the local zone: the day changes at local
  // midnight.
  return static_cast<int>((now.sec + now.offset) / 86400);
}

void NewGamePlus(Game& g) {
  g.Progress->NewGamePlus();
  *g.Wallet = save::New().Wallet;
  g.Profile->Debuffs.clear();
  g.State->Current.reset();
  g.Save();
}

core::Result<std::shared_ptr<Scene>> StartEndless(Game& g) {
  EndlessRun er;
  er.Seed = g.fixedSeed != 0 ? rng::FromInt(g.fixedSeed) : rng::NewSeed();
  // The run exists only once its first goal could be planned, so a failed
  // start leaves no stale endless run behind.
  std::optional<EndlessRun> before = std::exchange(g.Endless, er);
  auto scene = EndlessGoalScene(g);
  if (!scene) g.Endless = std::move(before);
  return scene;
}

core::Result<std::shared_ptr<Scene>> EndlessGoalScene(Game& g) {
  if (!g.Endless) return core::Failf("endless: inget oändligt lopp pågår");
  EK_ASSIGN_OR_RETURN(auto goal, endless::Plan(g.Levels, g.Endless->Seed, g.Endless->Step, g.Know->DueWords(),
                                               g.Endless->From));
  rng::Seed seed = g.Endless->Seed.Derive(core::Sprintf("run:%d", g.Endless->Step));
  return g.openLevel(g, goal.Level, goal.Base, seed, g.Endless->Step);
}

bool EndEndless(Game& g) {
  bool best = false;
  if (g.Endless && g.Endless->Goals > 0) {
    save::EndlessRecord rec;
    rec.Score = g.Endless->Score;
    rec.Goals = g.Endless->Goals;
    rec.Seed = g.Endless->Seed;
    rec.When = core::Now();
    best = g.State->AddEndless(rec);
    g.Save();
  }
  g.Endless.reset();
  return best;
}

void EndlessGoalEnded(Game& g, const sim::Run& run, LevelOutcome& out) {
  if (!g.Endless) return;
  // A reached goal counts and leads on to the next one; a failed goal ends
  // the journey, which is recorded when it reached any goal at all.
  if (run.Outcome == sim::OutcomeWon) {
    g.Endless->Goals = core::SatAdd(g.Endless->Goals, 1);
    g.Endless->Score = core::SatAdd(g.Endless->Score, run.Score.Total);
    g.Endless->From = endless::Arrival{run.Level->To, run.Level->ID};
    ++g.Endless->Step;
    return;
  }
  out.EndlessOver = true;
  out.EndlessBest = EndEndless(g);
}

void ToggleMode(Game& g) {
  g.Mode = g.Mode == nav::ModeSigns ? nav::ModeList : nav::ModeSigns;
  g.State->NavMode = g.Mode == nav::ModeSigns ? "signs" : "list";
  g.Save();
}

void StartChatter(Game& g, int noise) { g.Audio.Loop("chatter", noise * 0.2); }

}  // namespace ekiroam::game
