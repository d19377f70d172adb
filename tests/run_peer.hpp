// The tests' way into a run's own bookkeeping and the step's helpers,
// which the screens never see: RunPeer::finish(run, ...) calls run.finish,
// RunPeer::calmCars(run) is run.calmCars.
#pragma once

#include <utility>

#include "sim/run.hpp"

namespace ekiroam::sim {

#define EK_RUN_FIELD(name)                     \
  static auto& name(Run& r) { return r.name; } \
  static const auto& name(const Run& r) { return r.name; }
#define EK_RUN_CALL(name)                        \
  template <class... A>                          \
  static decltype(auto) name(Run& r, A&&... a) { \
    return r.name(std::forward<A>(a)...);        \
  }

struct RunPeer {
  EK_RUN_FIELD(calmCars)
  EK_RUN_FIELD(crowdedRide)
  EK_RUN_FIELD(exploreSum)
  EK_RUN_FIELD(legsDone)
  EK_RUN_FIELD(timeLimit)
  EK_RUN_FIELD(maxMissed)
  EK_RUN_FIELD(inside)
  EK_RUN_FIELD(checkedIn)
  EK_RUN_FIELD(gateFromIn)
  EK_RUN_FIELD(lastTile)
  EK_RUN_FIELD(parSec)
  EK_RUN_FIELD(baseSpeed)
  EK_RUN_FIELD(miniCount)
  EK_RUN_FIELD(poisoned)
  EK_RUN_FIELD(spentStart)
  EK_RUN_FIELD(opts)
  EK_RUN_FIELD(npcRand)
  EK_RUN_FIELD(platformPhase)
  EK_RUN_CALL(startLeg)
  EK_RUN_CALL(miniSeed)
  EK_RUN_CALL(flash)
  EK_RUN_CALL(checkIn)
  EK_RUN_CALL(arrive)
  EK_RUN_CALL(passGates)
  EK_RUN_CALL(stepHelp)
  EK_RUN_CALL(stepToilet)
  EK_RUN_CALL(stepStaff)
  EK_RUN_CALL(readHere)
  EK_RUN_CALL(act)
  EK_RUN_CALL(isInside)
  EK_RUN_CALL(standingOn)
  EK_RUN_CALL(tryBoard)
  EK_RUN_CALL(carPicked)
  EK_RUN_CALL(startRide)
  EK_RUN_CALL(networkStops)
  EK_RUN_CALL(stationPool)
  EK_RUN_CALL(startMachine)
  EK_RUN_CALL(checkLimits)
  EK_RUN_CALL(finish)
  EK_RUN_CALL(computeScore)
  EK_RUN_CALL(earnedDebuffs)
  EK_RUN_CALL(buyAtKiosk)
  EK_RUN_CALL(payOptions)
  EK_RUN_CALL(purchaseAtKiosk)
  EK_RUN_CALL(payFrom)
  EK_RUN_CALL(stepNPCs)
};

#undef EK_RUN_FIELD
#undef EK_RUN_CALL

}  // namespace ekiroam::sim
