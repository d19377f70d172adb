// A careful player for the programs that play the real levels without a
// person (the content and layout tests, the level checker's learning
// figures): reads the board correctly and never dawdles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level/level.hpp"
#include "minigame/carpick.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "sim/run.hpp"

namespace ekiroam::autoplay {

using level::Point;
inline constexpr double kTick = 1.0 / 60;

// The direction of one step from a to its neighbour b (DirNone when b is a).
sim::Dir DirTo(Point a, Point b);

// Which train a player heads for on a leg: the level's right trains, or a
// chosen platform's train on the first leg (to walk into a trap).
using TrainChoice = std::function<bool(const level::Train&, int leg)>;

inline bool RightTrain(const level::Train& t, int) { return t.Correct; }

// A player who reads the board correctly and never dawdles: walks the
// shortest path, buys the ticket or tops up the card when the gates ask for
// it, boards the chosen train, takes the calmest car a man may ride in,
// pushes in on the marker, makes way for those getting off and gets off at
// the destination.
class Player {
 public:
  explicit Player(sim::Run& run, TrainChoice choice = RightTrain) : r(run), choose(std::move(choice)) {}

  // Plays until the run ends or the tick budget runs out; false with a
  // message in Stuck when the player found no way on.
  bool Play(int maxTicks);

  // One tick of walking (false when there is nowhere to go), and the keys
  // for the open minigame, for callers that step the run themselves.
  bool Walk() { return walk(); }
  minigame::Input Decide() { return decide(); }

  std::string Stuck;

 private:
  enum Goal { GoalTrain, GoalTicket, GoalTopUp };

  Goal want() const;
  std::vector<Point> goals(Goal g) const;
  std::vector<Point> shortest(Goal g) const;
  void plan();
  bool stalePlan() const;
  bool walk();
  // Menus take one press every other tick, as fingers do.
  bool pressNow() { return (presses++ % 2) == 0; }
  minigame::Input decide();
  int calmestCar(const minigame::CarPick& pick) const;
  void ticket(minigame::Ticket& t, minigame::Input& in);
  int shortCard() const;
  void topUp(minigame::TopUp& t, minigame::Input& in);

  sim::Run& r;
  TrainChoice choose;
  std::vector<Point> path;
  Goal planned = GoalTrain;
  const level::Level* plannedOn = nullptr;
  int waits = 0;
  int presses = 0;
};

}  // namespace ekiroam::autoplay
