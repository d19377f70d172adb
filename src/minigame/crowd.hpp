// Pushing into a full car: stop a marker that runs back and forth inside the
// target zone.
#pragma once

#include "minigame/game.hpp"
#include "rng/rng.hpp"

namespace ekiroam::minigame {

struct Crowd : Base {
  double Pos = 0;  // the moving marker, 0 to 1
  int dir = 1;
  double Speed = 0;  // per second
  double ZoneLo = 0, ZoneHi = 0;
  int Attempts = 0;
  int MaxTries = 1;

  bool InZone() const { return ZoneLo <= Pos && Pos <= ZoneHi; }
  void Update(const Input& in, double dt) override;
};

// crowd is the car's crowd level (0 to 2); luck widens the zone.
Crowd NewCrowd(rng::Seed seed, int maxTries, int crowd, double luck);

}  // namespace ekiroam::minigame
