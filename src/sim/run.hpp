// One play of a level (or of a journey of chained levels): the leader, the
// party, the wallet, the crowd, the fog, the active minigame and the result.
// The level scene steps it once per tick: Step while no minigame is active,
// StepMini while one is.
//
// The public part is the record the screens and the level flow read, with
// const queries for every figure they show; only the level scene steps it.
// The private part is the step's own bookkeeping and helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"
#include "level/level.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/game.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "nav/network.hpp"
#include "progress/wallet.hpp"
#include "rng/rng.hpp"
#include "sim/crowd.hpp"
#include "sim/movement.hpp"
#include "sim/party.hpp"
#include "sim/score.hpp"
#include "sim/trains.hpp"

namespace ekiroam::sim {

// The lasting records a run spends from and is slowed by; they outlive the
// run and are saved, so they belong to progress.
using progress::Debuff;
using progress::DebuffKind;
using progress::debuffStats;
using progress::neutralStats;
using progress::Profile;
using progress::StatFocus;
using progress::StatLuck;
using progress::Stats;
using progress::StatsOf;
using progress::StatSpeed;
using progress::StatThirst;
using progress::StatToilet;
using progress::Wallet;

struct RunOptions {
  double Speed = 0;                        // tiles per second; <= 0 means 6
  const lang::Dictionary* Dict = nullptr;  // absent: an empty dictionary
  lang::Knowledge* Know = nullptr;         // absent: an empty knowledge; written in place
  progress::Wallet* Wallet = nullptr;      // absent: a fresh wallet; spent from in place
  std::vector<Debuff> Debuffs;             // persistent debuffs in force
  rng::Seed Seed{};
  progress::Stats Extra{};                 // skill and item multipliers; all zero means none
  int FogRadius = 0;                       // added to the base fog radius 3
  bool Landmarks = false;                  // facilities show through the fog
  bool FreeGates = false;                  // gates always open and charge nothing
  bool RevealAll = false;                  // the whole level uncovered at each leg's start
  bool InfiniteBattery = false;            // the phone battery never drains
  nav::Mode Mode{};                        // navigation mode
  std::vector<const level::Level*> Chain;  // further legs in riding order
  int ExtraParty = 0;                      // members added to the level's party size
  std::string LeaderName;                  // the leader's name shown to the player; empty: the first name
};

enum Outcome : int { OutcomePlaying = 0, OutcomeWon = 1, OutcomeLost = 2 };

enum MiniKind : int {
  MiniNone = 0,
  MiniTopUp = 1,
  MiniTicket = 2,
  MiniCrowd = 3,
  MiniRide = 4,
  MiniCarPick = 5,
  MiniPayer = 6,
};

// The open minigame: none or exactly one of the six, in the order of
// MiniKind, so the kind is read from the game itself and cannot disagree.
using MiniGame = std::variant<std::monostate, minigame::TopUp, minigame::Ticket, minigame::Crowd,
                              minigame::Ride, minigame::CarPick, minigame::Payer>;
static_assert(std::is_same_v<std::variant_alternative_t<MiniPayer, MiniGame>, minigame::Payer>);

// The three waits (staff at a one-way gate, help at a sign, a toilet) count
// down only while the leader stands still on At.
struct StaffState {
  bool Active = false;
  level::Point At{};
  double Remaining = 0;
  double Total = 0;
};
struct HelpState {
  bool Active = false;
  level::Point At{};
  double Remaining = 0;
  double Total = 0;
};
struct FacilityState {
  bool Active = false;
  level::Point At{};
  double Remaining = 0;
  double Total = 0;
  int Count = 0;  // members being served
};

// How known words were shown and graded in a run: displays of known words
// (signs and boards read, ticket destinations, ride stops), those that held
// the meaning back because the word was due, and the grades given.
struct RecallCounts {
  int Shown = 0;
  int Held = 0;
  int Implicit = 0;
  int Explicit = 0;
  int Lapses = 0;
};

struct Run {
  const level::Level* Level = nullptr;  // the current leg's level
  Mover Player;                         // the leader
  progress::Wallet* Wallet = nullptr;   // shared with the options
  double Time = 0;                      // run time, summed over all legs
  int Steps = 0;                        // tiles walked by the leader
  int GatePasses = 0;                   // check-ins
  double DeniedAt = -1;                 // last refusal at a gate
  sim::Outcome Outcome = OutcomePlaying;
  const level::Train* Boarded = nullptr;  // the train of the final ride
  nav::Mode Mode{};
  int LegIndex = 0;
  double TransferAt = -1;
  std::vector<const level::Train*> Rides;
  bool StaffUnlocked = false;
  StaffState Staff;
  int StaffCalls = 0;
  double NoExitAt = -1;
  const lang::Dictionary* Dict = nullptr;
  lang::Knowledge* Know = nullptr;
  HelpState Help;
  std::map<level::Point, bool> Revealed;  // signs translated by asking for help
  std::string Learned;                    // last word learned
  double LearnedAt = -1;
  rng::Seed Seed{};
  std::map<level::Point, int> Visits;   // times each sign tile was read
  std::vector<std::string> Progressed;  // last reading's progress lines
  double ProgressedAt = -1;
  int FloorChanges = 0;
  int Stars = 0;
  int PointsEarned = 0;
  std::vector<std::string> LearnedDest;
  sim::Fog Fog;
  sim::Party Party;
  FacilityState Facility;
  int Served = 0;
  std::string Notice;
  double NoticeAt = -1;
  MiniGame Mini;
  const level::Train* PendingTrain = nullptr;
  int MissedTrains = 0;
  int TopUps = 0;
  int Rescans = 0;
  double RescanUntil = 0;
  std::string LostReason;
  std::string FlashKey;
  double FlashAt = -1;
  progress::Stats Stats{};
  int Grumpy = 0;
  ScoreBreakdown Score;
  std::vector<Debuff> NewDebuffs;
  std::optional<minigame::Car> CarChosen;
  int EarlyBoard = 0;
  bool WomenOnlyViolation = false;
  int Blocked = 0;
  std::vector<NPC> NPCs;
  double BumpedAt = -1;
  bool WrongLane = false;
  RecallCounts Recall;

  bool MiniOpen() const { return Mini.index() != MiniNone; }
  sim::MiniKind MiniKind() const { return static_cast<sim::MiniKind>(Mini.index()); }

  Run() = default;
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // --- legs and limits (run.cpp)
  int Legs() const;
  int LegNo() const { return LegIndex + 1; }
  bool IsLastLeg() const;
  level::Text FinalDestination() const;
  int TimeLimit() const { return timeLimit; }
  int MaxMissed() const { return maxMissed; }
  double ParSec() const { return parSec; }
  // What this run has spent so far (fares, tickets, kiosk, shop).
  int SpentThisRun() const { return Wallet->Spent - spentStart; }
  int StarsFor(double seconds) const;
  double TimeLeft() const;

  // --- one tick of walking (run.cpp)
  void Step(double dt, Dir dir, bool act);
  bool CanEnter(level::Point p);
  bool PathCanEnter(level::Point p) const;
  // The gates let the party through now: a ticket for each who needs one,
  // or the fare on every card (and a phone card with battery).
  bool CanPassGate() const;
  bool CheckedIn() const { return checkedIn; }
  bool NeedsStaff() const;
  bool AskHelp();
  const level::SignText* SignHere() const;
  bool SignRevealed(level::Point p) const;
  // The known words of the sign or board under the standing leader that are
  // shown in Japanese for recall (due, or due when the level started), in
  // text order without repeats. Help reveals them at once (a lapse each for
  // those still due); walking on grades the due ones recalled.
  std::vector<std::string> DueHere() const;
  // Help revealed the due words of the sign at p in this leg.
  bool DueRevealed(level::Point p) const;
  std::vector<const Member*> MembersWithoutFare() const;
  bool Flashing(double seconds) const;
  double StaffProgress() const;
  double HelpProgress() const;
  double FacilityProgress() const;

  // --- the waits and prices the screens show: the figures the step uses
  static constexpr double kStaffWait = 10;  // seconds staff take to open a one-way gate
  double HelpWait() const;                  // seconds a help request at a sign takes now
  double StaffWait() const { return kStaffWait; }
  int ToiletCount() const;    // members a toilet would serve now
  double ToiletWait() const;  // seconds the toilet takes for them
  int KioskCount() const;     // members the kiosk would serve now
  int KioskPrice() const;     // yen the kiosk charges for them

  // --- trains, platforms and boarding (trains.cpp)
  std::pair<level::Phase, double> PlatformPhase(char letter) const;
  bool TrainVisible(char letter) const;
  std::optional<PlatformInfo> PlatformHere() const;
  // The leader stands still on a platform whose train is on its way (not at
  // the doors): the time until it comes may be sped through.
  bool CanWaitForTrain() const;
  TrackInfo NearTrack(int radius) const;
  std::vector<const level::Train*> NextTrains() const;
  std::vector<std::string> TerminalLines() const;

  // --- one tick while a minigame is open (step_mini.cpp)
  void StepMini(double dt, const minigame::Input& in);

 private:
  friend std::unique_ptr<Run> NewRun(const level::Level& lvl, const RunOptions& options);
  // The tests reach the step's own state and helpers through their peer.
  friend struct RunPeer;

  int calmCars = 0;
  bool crowdedRide = false;
  double exploreSum = 0;
  int legsDone = 0;
  int timeLimit = 0;
  int maxMissed = 0;
  std::map<level::Point, bool> inside;
  bool checkedIn = false;
  bool gateFromIn = false;
  level::Point lastTile{};
  double parSec = 0;
  double baseSpeed = 0;
  int miniCount = 0;
  bool poisoned = false;
  int spentStart = 0;
  // The due words read on dueAt, graded recalled when the leader leaves it.
  level::Point dueAt{};
  std::vector<std::string> dueShown;
  std::map<level::Point, bool> dueRevealed;
  RunOptions opts;
  rng::Rand npcRand;
  std::map<char, level::Phase> platformPhase;
  // The platform tiles with a train, in NearTrack's order, of the level
  // they were gathered for: asked every frame, so gathered once per leg.
  struct platformCell {
    const level::Train* train;
    level::Point at;
  };
  mutable const level::Level* platformCellsOf = nullptr;
  mutable std::vector<platformCell> platformCells;
  // Where the passengers of a train that stands in get off (each platform
  // letter's tiles) and what they walk to (the entrances), of the level
  // they were found in: found once per leg, not at every train.
  const level::Level* alightOf = nullptr;
  std::map<char, std::vector<level::Point>> alightTiles;
  std::vector<level::Point> alightEntrances;
  // Storage for what the options left out (dictionary, knowledge, wallet).
  std::unique_ptr<lang::Dictionary> ownDict;
  std::unique_ptr<lang::Knowledge> ownKnow;
  std::unique_ptr<progress::Wallet> ownWallet;

  // --- legs, walking, reading and grading (run.cpp)
  void startLeg(const level::Level& next);
  rng::Seed miniSeed();
  void flash(const std::string& key);
  void checkIn();
  void arrive();
  void passGates(level::Point from);
  void stepHelp(double dt);
  void stepToilet(double dt);
  void stepStaff(double dt);
  void readHere();
  // The words of text shown for recall, in text order without repeats.
  std::vector<std::string> dueIn(std::string_view text) const;
  // Counts a display of text's known words; gives those shown for recall.
  std::vector<std::string> showKnown(std::string_view text);
  void grade(const std::vector<std::string>& words, lang::Grade g);
  void gradeLeft();
  void gradeTicket(const minigame::Ticket& g);
  void gradeRide(const minigame::Ride& g);
  void act();
  bool isInside(level::Point p) const;
  bool standingOn(level::Point at) const;

  // --- boarding, the ride and the ticket machine (trains.cpp)
  void tryBoard(const level::Train& train);
  void carPicked(const minigame::Car& car, int early);
  void startRide();
  std::pair<std::vector<std::string>, int> networkStops(const level::Train& train) const;
  // n station names other than exclude, shuffled by the seed; with
  // preferDue, those holding due words come first.
  std::vector<std::string> stationPool(const std::string& exclude, int n, bool preferDue = false) const;
  void startMachine();

  // --- what a finished minigame does to the run, one per game (step_mini.cpp)
  void endMini(const minigame::TopUp& g);
  void endMini(const minigame::Payer& g);
  void endMini(const minigame::CarPick& g);
  void endMini(const minigame::Crowd& g);
  void endMini(const minigame::Ride& g);
  void endMini(const minigame::Ticket& g);

  // --- the limits, the end and the score (score.cpp)
  void checkLimits();
  void finish(const level::Train* train, bool won, const std::string& reason);
  void computeScore();
  std::vector<Debuff> earnedDebuffs();

  // --- the kiosk (kiosk.cpp)
  void buyAtKiosk();
  std::vector<minigame::PayOption> payOptions() const;
  void purchaseAtKiosk(const std::function<bool(int)>& pay);
  std::function<bool(int)> payFrom(int member);

  // --- the crowd (crowd.cpp)
  void stepNPCs(double dt);
  void findAlighting();
};

// Builds a run of the level. The level holds exactly one start tile.
std::unique_ptr<Run> NewRun(const level::Level& lvl, const RunOptions& options);

// Up to this difficulty a ride's stop shows for at least kFairStopSec
// seconds, however full the car.
inline constexpr int kFairRideDifficulty = 3;
inline constexpr double kFairStopSec = 3;

// The par time of a level: its ParSec, or one derived from the walk from the
// start to the right platform and the length of the ride.
double parFor(const level::Level& lvl);

// Display name of a network station: "ja", else "romaji", else "en".
std::string stationDisplayName(const nav::Network* net, const std::string& id);

}  // namespace ekiroam::sim
