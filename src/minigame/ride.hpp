// The ride: stop after stop, get off at the right one, and make way for
// passengers who want out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "minigame/game.hpp"
#include "rng/rng.hpp"

namespace ekiroam::minigame {

struct Ride : Base {
  std::vector<std::string> Stops;  // station names
  int Dest = -1;                   // index of the destination in Stops, -1 when absent
  int Index = 0;                   // current stop
  double Timer = 0;                // seconds until the train leaves this stop
  double StopSec = 0;              // seconds per stop
  int GotOff = -1;                 // where the player got off, -1
  int Crowd = 0;                   // 0 to 2
  std::vector<bool> WantsOut;      // per stop: a passenger must get out there
  bool LetPass = false;            // the player made way at this stop
  int Blocked = 0;                 // passengers not let out
  bool Terminus = false;           // the last stop is where the train ends: everyone gets off

  std::string_view Current() const;
  bool NeedsLetPass() const;
  void Update(const Input& in, double dt) override;
};

// A ride without a line network: the stops are drawn from the name pool, the
// destination placed among them when the train is the right one.
Ride NewRide(rng::Seed seed, const std::string& dest, const std::vector<std::string>& pool, int stopCount,
             bool correct, int crowd);
// A ride along the network's stops; dest is the destination's index or -1.
Ride NewRideStops(rng::Seed seed, const std::vector<std::string>& stops, int dest, int crowd);

}  // namespace ekiroam::minigame
