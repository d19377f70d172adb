#include "minigame/crowd.hpp"

#include <algorithm>

#include "minigame/rand_src.hpp"

namespace ekiroam::minigame {

Crowd NewCrowd(rng::Seed seed, int maxTries, int crowd, double luck) {
  randSrc r = newRand(seed, "crowd");
  double L = std::clamp(luck, 0.5, 2.0);
  double C = std::clamp(static_cast<double>(crowd), 0.0, 2.0);
  double w = std::clamp(0.22 * L * (1.3 - 0.4 * C), 0.1, 0.6);
  Crowd g;
  g.ZoneLo = r.between(0.1, 0.9 - w);
  g.Speed = r.between(0.9, 1.5);
  g.ZoneHi = g.ZoneLo + w;
  g.Pos = 0;
  g.dir = 1;
  g.MaxTries = std::max(1, maxTries);
  return g;
}

void Crowd::Update(const Input& in, double dt) {
  if (done) return;
  if (in.Cancel) {
    end(false);
    return;
  }
  Pos += dt * dir * Speed;
  while (Pos < 0 || Pos > 1) {
    Pos = Pos < 0 ? -Pos : 2 - Pos;
    dir = -dir;
  }
  if (in.Confirm) {
    Attempts++;
    if (InZone()) {
      end(true);
    } else if (Attempts >= MaxTries) {
      end(false);
    }
  }
}

}  // namespace ekiroam::minigame
