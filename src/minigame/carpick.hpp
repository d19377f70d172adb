// Picking a car on the platform: wait for the passengers to get off, then
// choose one of the train's cars.
#pragma once

#include <optional>
#include <vector>

#include "minigame/game.hpp"
#include "rng/rng.hpp"

namespace ekiroam::minigame {

struct CarPick : Base {
  std::vector<Car> Cars;
  int Cursor = 0;
  double Alighting = 0;  // seconds left while passengers get off
  int Early = 0;         // presses made during that time
  std::optional<Car> Chosen;

  void Update(const Input& in, double dt) override;
};

// cars below 1 count as 1; womenOnlyCar is a 1-based car number, 0 for none.
CarPick NewCarPick(rng::Seed seed, int cars, int womenOnlyCar, double alighting);

}  // namespace ekiroam::minigame
