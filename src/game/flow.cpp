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

core::Result<std::shared_ptr<Scene>> Game::startLevel(const std::string& id) {
  if (LevelByID(id) == nullptr) return core::Failf("okänd bana %q", id);
  rng::Seed seed;
  if (fixedSeed != 0) {
    seed = rng::FromInt(fixedSeed);
  } else if (State->Current && State->Current->LevelID == id) {
    seed = State->Current->Seed;  // an interrupted level is replayed alike
  } else {
    seed = rng::NewSeed();
  }
  // A campaign level is read afresh: a start works on its own copy. One of
  // the player's own was checked at start-up against the campaign's network.
  level::LevelPtr lvl = ExtraByID(id);
  if (!lvl) {
    EK_ASSIGN_OR_RETURN(auto fresh, level::LoadFile(core::JoinPath(Assets->LevelsDir, id + ".json")));
    lvl = std::move(fresh);
  }
  auto scene = openLevel(*this, std::move(lvl), id, seed, -1);
  save::RunRef ref;
  ref.LevelID = id;
  ref.Seed = seed;
  State->Current = ref;
  Save();
  return scene;
}

sim::RunOptions Game::runOptions(const std::string& id, const rng::Seed& seed,
                                 std::vector<level::LevelPtr>& chain, bool endlessGoal) {
  progress::Aggregate agg = Effects();
  if (agg.Kana) Know->Kana = true;
  Know->Today = today();
  // An endless goal is booked under its base level's id but is a journey of
  // its own: the base level's leg chain is not part of it.
  chain.clear();
  if (!endlessGoal) chain = ChainOf(id);
  sim::RunOptions o;
  o.Dict = Assets->Dict.get();
  o.Know = Know;
  o.Wallet = Wallet;
  o.Debuffs = Profile->Debuffs;
  o.Seed = seed;
  o.Extra = agg.Stats;
  o.FogRadius = agg.FogRadius;
  o.Landmarks = agg.Landmarks;
  o.FreeGates = agg.FreeGates;
  o.RevealAll = agg.Reveal.contains(id);
  o.InfiniteBattery = agg.Battery;
  o.Mode = Mode;
  for (size_t i = 1; i < chain.size(); ++i) o.Chain.push_back(chain[i].get());
  o.ExtraParty = Progress->NGPlus;
  o.LeaderName = Assets->T("party.leader");
  return o;
}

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

bool Game::isLastMain(const std::string& id) const {
  const level::Level* last = nullptr;
  for (const auto& l : Levels) {
    if (l->Kind == "side" || l->Kind == "leg") continue;
    if (last == nullptr || l->Order > last->Order) last = l.get();
  }
  return last != nullptr && last->ID == id;
}

progress::Fares Game::journeyFares(const std::string& id) const {
  std::vector<const level::Level*> legs;
  for (const auto& l : level::ChainOf(Levels, id)) legs.push_back(l.get());
  const level::Level* first = legs.empty() ? nullptr : legs.front();
  const int party =
      first == nullptr ? 1 : std::clamp(core::SatAdd(first->Party, Progress->NGPlus), 1, level::kMaxParty);
  return progress::JourneyFares(legs, party);
}

LevelOutcome Game::levelEnded(const sim::Run& run, const std::string& id) {
  LevelOutcome out;
  for (const auto& d : run.NewDebuffs) Profile->Add(d.Kind, d.LevelsLeft);
  Profile->EndLevel();
  std::map<std::string, bool> before;
  for (const auto& l : Levels) before[l->ID] = Progress->Unlocked(Levels, l->ID);
  const bool cleared = run.Outcome == sim::OutcomeWon;
  out.FirstClear = Progress->RecordLevel(id, cleared, run.Stars, run.Score.Total);
  if (cleared) {
    // The travel allowance: the fares back, and the day allowance on a
    // first win; an endless goal rides its one level.
    const progress::Fares fares =
        Endless ? progress::JourneyFares({run.Level}, run.Party.Size()) : journeyFares(id);
    out.Allowance = progress::PayAllowance(*Wallet, fares, out.FirstClear && !Endless);
    out.XP = progress::XPFor(run.Score.Total, run.Stars);
    out.LevelUps = Progress->AddXP(out.XP);
    if (out.FirstClear) {
      if (const level::Level* l = LevelByID(id)) {
        for (const auto& item : l->Rewards.Items)
          if (Progress->Give(Catalog, item)) out.NewItems.push_back(item);
        out.NewPoints = l->Rewards.SkillPoints;
        Progress->SkillPoints = core::SatAdd(Progress->SkillPoints, out.NewPoints);
      }
    }
    for (const auto& l : Levels)
      if (!before[l->ID] && Progress->Unlocked(Levels, l->ID)) out.Unlocked.push_back(l->ID);
    if (isLastMain(id) && !Progress->StoryCleared) {
      Progress->StoryCleared = true;
      out.StoryCleared = true;
    }
  }
  Know->EndLevel();
  State->Current.reset();
  Save();
  return out;
}

int Game::today() const {
  if (fixedDay) return *fixedDay;
  const core::Time now = core::Now();
  // Days since the zero time, in the local zone: the day changes at local
  // midnight.
  return static_cast<int>((now.sec + now.offset) / 86400);
}

void Game::newGamePlus() {
  Progress->NewGamePlus();
  *Wallet = save::New().Wallet;
  Profile->Debuffs.clear();
  State->Current.reset();
  Save();
}

core::Result<std::shared_ptr<Scene>> Game::startEndless() {
  EndlessRun er;
  er.Seed = fixedSeed != 0 ? rng::FromInt(fixedSeed) : rng::NewSeed();
  // The run exists only once its first goal could be planned, so a failed
  // start leaves no stale endless run behind.
  std::optional<EndlessRun> before = std::exchange(Endless, er);
  auto scene = endlessGoalScene();
  if (!scene) Endless = std::move(before);
  return scene;
}

core::Result<std::shared_ptr<Scene>> Game::endlessGoalScene() {
  if (!Endless) return core::Failf("endless: inget oändligt lopp pågår");
  EK_ASSIGN_OR_RETURN(auto goal,
                      endless::Plan(Levels, Endless->Seed, Endless->Step, Know->DueWords(), Endless->From));
  rng::Seed seed = Endless->Seed.Derive(core::Sprintf("run:%d", Endless->Step));
  return openLevel(*this, goal.Level, goal.Base, seed, Endless->Step);
}

bool Game::endEndless() {
  bool best = false;
  if (Endless && Endless->Goals > 0) {
    save::EndlessRecord rec;
    rec.Score = Endless->Score;
    rec.Goals = Endless->Goals;
    rec.Seed = Endless->Seed;
    rec.When = core::Now();
    best = State->AddEndless(rec);
    Save();
  }
  Endless.reset();
  return best;
}

void Game::endlessGoalEnded(const sim::Run& run, LevelOutcome& out) {
  if (!Endless) return;
  // A reached goal counts and leads on to the next one; a failed goal ends
  // the journey, which is recorded when it reached any goal at all.
  if (run.Outcome == sim::OutcomeWon) {
    Endless->Goals = core::SatAdd(Endless->Goals, 1);
    Endless->Score = core::SatAdd(Endless->Score, run.Score.Total);
    Endless->From = endless::Arrival{run.Level->To, run.Level->ID};
    ++Endless->Step;
    return;
  }
  out.EndlessOver = true;
  out.EndlessBest = endEndless();
}

void Game::toggleMode() {
  Mode = Mode == nav::ModeSigns ? nav::ModeList : nav::ModeSigns;
  State->NavMode = Mode == nav::ModeSigns ? "signs" : "list";
  Save();
}

void Game::startChatter(int noise) { Audio.Loop("chatter", noise * 0.2); }

}  // namespace ekiroam::game
