#include "minigame/ride.hpp"

#include <algorithm>

#include "minigame/rand_src.hpp"

namespace ekiroam::minigame {

namespace {

const char* const noName = "・・・";

// What both kinds of ride share once the stops are known.
void setUp(Ride& g, randSrc& r, int crowd) {
  g.Crowd = std::clamp(crowd, 0, 2);
  g.StopSec = g.Timer = 2.5 - 0.5 * g.Crowd;
  g.GotOff = -1;
  static const double wantsOut[] = {0.0, 0.4, 0.7};
  g.WantsOut.assign(g.Stops.size(), false);
  for (int i = 0; i < std::ssize(g.Stops); i++) {
    if (i == g.Dest) continue;
    g.WantsOut[i] = r.Float() < wantsOut[g.Crowd];
  }
}

}  // namespace

Ride NewRide(rng::Seed seed, const std::string& dest, const std::vector<std::string>& pool, int stopCount,
             bool correct, int crowd) {
  randSrc r = newRand(seed, "ride");
  std::vector<std::string> names = pool;
  r.shuffle(std::ssize(names), [&](int i, int j) { std::swap(names[i], names[j]); });
  int n = std::max(2, stopCount);
  Ride g;
  g.Dest = correct ? 1 + r.intn(n - 1) : -1;
  size_t next = 0;
  for (int i = 0; i < n; i++) {
    if (i == g.Dest) {
      g.Stops.push_back(dest);
    } else if (next < names.size()) {
      g.Stops.push_back(names[next++]);
    } else {
      g.Stops.push_back(noName);
    }
  }
  setUp(g, r, crowd);
  return g;
}

Ride NewRideStops(rng::Seed seed, const std::vector<std::string>& stops, int dest, int crowd) {
  randSrc r = newRand(seed, "ride");
  Ride g;
  g.Stops = stops;
  while (g.Stops.size() < 2) g.Stops.push_back(noName);
  g.Dest = dest >= 0 && dest < std::ssize(g.Stops) ? dest : -1;
  setUp(g, r, crowd);
  return g;
}

std::string_view Ride::Current() const {
  return Index >= 0 && Index < std::ssize(Stops) ? std::string_view(Stops[Index]) : "";
}

bool Ride::NeedsLetPass() const {
  return Index >= 0 && Index < std::ssize(WantsOut) && WantsOut[Index] && !LetPass;
}

void Ride::Update(const Input& in, double dt) {
  if (done) return;
  if (in.Confirm) {
    GotOff = Index;
    end(Index == Dest);
    return;
  }
  if (in.MoveX == -1 && NeedsLetPass()) LetPass = true;
  Timer -= dt;
  if (Timer > timeEps) return;
  if (Terminus && Index == Dest && Index == std::ssize(Stops) - 1) {
    // The train goes no further: the party gets off here with everyone else.
    GotOff = Index;
    end(true);
    return;
  }
  if (NeedsLetPass()) Blocked++;
  Index++;
  Timer = StopSec;
  LetPass = false;
  if (Index >= std::ssize(Stops)) {
    // Past the last stop: the player never got off.
    Index = std::ssize(Stops) - 1;
    GotOff = -1;
    end(false);
  }
}

}  // namespace ekiroam::minigame
