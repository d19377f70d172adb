// The run's view of trains and platforms: the answers of the platform
// queries of Run (PlatformHere, NearTrack). The queries themselves, boarding
// and the ticket machine are methods of Run (trains.cpp).
#pragma once

#include "level/level.hpp"

namespace ekiroam::sim {

// The train at the platform under the leader.
struct PlatformInfo {
  const level::Train* Train = nullptr;
  bool Boardable = false;
  double Seconds = 0;  // until departure while at the platform, else until the next arrival
};

// The nearest platform tile on the leader's floor within a radius.
struct TrackInfo {
  const level::Train* Train = nullptr;
  level::Point At{};
  level::Phase Phase{};
  int Distance = 0;
  bool Found = false;
  double Progress = 0;
};

}  // namespace ekiroam::sim
