#include "minigame/carpick.hpp"

#include <algorithm>

#include "minigame/rand_src.hpp"

namespace ekiroam::minigame {

CarPick NewCarPick(rng::Seed seed, int cars, int womenOnlyCar, double alighting) {
  randSrc r = newRand(seed, "carpick");
  int n = std::max(1, cars);
  CarPick g;
  bool anyEmpty = false;
  for (int i = 1; i <= n; i++) {
    double u = r.Float();
    Car c{.Index = i, .Crowd = u < 0.35 ? 0 : u < 0.75 ? 1 : 2, .WomenOnly = i == womenOnlyCar};
    anyEmpty = anyEmpty || c.Crowd == 0;
    g.Cars.push_back(c);
  }
  // A long train always has room somewhere.
  if (n > 2 && !anyEmpty) g.Cars[r.intn(n)].Crowd = 0;
  g.Cursor = n / 2;
  g.Alighting = alighting;
  return g;
}

void CarPick::Update(const Input& in, double dt) {
  if (done) return;
  if (in.Cancel) {
    end(false);
    return;
  }
  if (Alighting > timeEps) {
    Alighting -= dt;
    if (in.Confirm) Early++;
    return;
  }
  int n = std::ssize(Cars);
  if (in.MoveX != 0) Cursor = wrap(Cursor, in.MoveX, n);
  if (in.Confirm && n > 0) {
    Chosen = Cars[Cursor];
    end(true);
  }
}

}  // namespace ekiroam::minigame
