// The level flow: starting a level with the right seed, turning the player's
// progression into the options of a run, booking the end of a level, new
// game plus, the endless run and the navigation mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "level/level.hpp"
#include "progress/money.hpp"
#include "rng/rng.hpp"
#include "sim/run.hpp"

namespace ekiroam::game {

struct Game;
class Scene;

// The booking of one level end, kept by the level scene and shown by the
// result screen.
struct LevelOutcome {
  int XP = 0;
  int LevelUps = 0;
  bool FirstClear = false;
  std::vector<std::string> NewItems;
  int NewPoints = 0;
  std::vector<std::string> Unlocked;
  bool StoryCleared = false;
  bool EndlessOver = false;
  bool EndlessBest = false;
  progress::Allowance Allowance;  // paid on a win
};

// Builds the scene of a new run of the level booked under id, with the
// seed of -seed, of the interrupted run, or a new one; the save remembers it.
core::Result<std::shared_ptr<Scene>> StartLevel(Game& g, const std::string& id);
// The options of a new run of the level booked under id; keeps the leg
// chain alive in chain. An endless goal rides no chain.
sim::RunOptions NewRunOptions(Game& g, const std::string& id, const rng::Seed& seed,
                              std::vector<level::LevelPtr>& chain, bool endlessGoal = false);
// Books the end of a level, won or lost: results, rewards, and one tick
// of the knowledge's review clock.
LevelOutcome LevelEnded(Game& g, const sim::Run& run, const std::string& id);
// The fares of the journey that starts at the level, for its party.
progress::Fares JourneyFares(const Game& g, const std::string& id);
// The party a journey starting at the level sets out with: the level's own,
// one more for each new-game-plus cycle, within the largest party.
int JourneyParty(const Game& g, const level::Level& l);
// The calendar day of the review schedule now.
int Today(const Game& g);
// Whether id is the last level of the story.
bool IsLastMain(const Game& g, const std::string& id);
void NewGamePlus(Game& g);
// Starts a new endless run (seeded by -seed when given) and builds its
// first goal's scene.
core::Result<std::shared_ptr<Scene>> StartEndless(Game& g);
core::Result<std::shared_ptr<Scene>> EndlessGoalScene(Game& g);
// Closes the endless run; records it when it reached a goal. True when
// that record is a new best.
bool EndEndless(Game& g);
// Books an ended endless goal into the run: on to the next goal, or over.
void EndlessGoalEnded(Game& g, const sim::Run& run, LevelOutcome& out);
// Signs or list: the navigation mode, kept in the save.
void ToggleMode(Game& g);
// The station's crowd murmur, as loud as the level's noise.
void StartChatter(Game& g, int noise);

}  // namespace ekiroam::game
