// One tick while a minigame is open: the clock, the battery, the party and
// the crowd go on, the leader stands, and the game's ending is applied to
// the run in the tick the game reports done.
#include <algorithm>
#include <variant>

#include "core/overloaded.hpp"
#include "sim/run.hpp"

namespace ekiroam::sim {

namespace {

// The loss of a ride that did not end at the destination.
std::string rideLoss(const level::Train* train, const minigame::Ride& ride) {
  if (train != nullptr && train->Correct)
    return ride.GotOff < 0 ? "result.lost_missed_stop" : "result.lost_wrong_stop";
  // A null train counts as unjudged and, like a verdict not tested below, ends as the wrong-train
  // reason.
  nav::Verdict v = train != nullptr ? train->Verdict : nav::VerdictUnjudged;
  if (v == nav::VerdictWrongDirection) return "result.lost_wrong_direction";
  if (v == nav::VerdictTooFar) return "result.lost_too_far";
  if (v == nav::VerdictPasses) return "result.lost_passes";
  return "result.lost_wrong_train";
}

}  // namespace

void Run::StepMini(double dt, const minigame::Input& in) {
  if (Outcome != OutcomePlaying || !MiniOpen()) return;
  Time += dt;
  if (!opts.InfiniteBattery) Wallet->Drain(dt);
  // Unlike walking, lines the party logs now do not become the notice.
  Party.Advance(dt, Time);
  stepNPCs(dt);
  const bool done = std::visit(core::Overloaded{[](std::monostate) { return true; },
                                                [&](minigame::Game& g) {
                                                  g.Update(in, dt);
                                                  return g.Done();
                                                }},
                               Mini);
  if (!done) {
    checkLimits();
    return;
  }

  // Take the game out first: its ending may open the next one.
  MiniGame game = std::move(Mini);
  Mini = std::monostate{};
  std::visit(core::Overloaded{[](std::monostate) {}, [this](const auto& g) { endMini(g); }}, game);
}

void Run::endMini(const minigame::TopUp& g) {
  if (!g.Success() || Wallet->Cash < g.Amount) return;
  if (g.Member <= 0) {
    Wallet->TopUp(g.Amount);
  } else if (g.Member < Party.Size()) {
    Wallet->TopUpMember(Party.Members[g.Member].Card, g.Amount);
  } else {
    return;
  }
  TopUps++;
}

void Run::endMini(const minigame::Payer& g) {
  if (!g.Success() || !g.Chosen) return;
  const minigame::PayOption& o = *g.Chosen;
  if (o.Cash) {
    purchaseAtKiosk([this](int yen) { return Wallet->PayCash(yen); });
  } else if (o.Member == 0) {
    purchaseAtKiosk([this](int yen) { return Wallet->PayCard(yen); });
  } else {
    purchaseAtKiosk(payFrom(o.Member));
  }
}

void Run::endMini(const minigame::CarPick& g) {
  if (g.Success() && g.Chosen) {
    carPicked(*g.Chosen, g.Early);
  } else {
    PendingTrain = nullptr;  // stepped back; no penalty
  }
}

void Run::endMini(const minigame::Crowd& g) {
  if (g.Success()) {
    startRide();
  } else {
    MissedTrains++;
    PendingTrain = nullptr;
    flash("hud.missed_train");
  }
}

void Run::endMini(const minigame::Ride& g) {
  gradeRide(g);
  const level::Train* train = PendingTrain;
  PendingTrain = nullptr;
  Blocked += g.Blocked;
  if (!g.Success()) {
    finish(train, false, rideLoss(train, g));
    return;
  }
  if (LegIndex < std::ssize(opts.Chain) && opts.Chain[LegIndex] != nullptr) {
    if (train != nullptr) Rides.push_back(train);
    if (CarChosen) {
      if (CarChosen->Crowd == 0) calmCars++;
      if (CarChosen->Crowd == 2) crowdedRide = true;
    }
    startLeg(*opts.Chain[LegIndex]);
  } else {
    finish(train, true, "");
  }
}

void Run::endMini(const minigame::Ticket& g) {
  gradeTicket(g);
  if (!g.Success() || !g.Chosen) return;
  int n = Level->IndividualCards ? Party.Size() : 1;
  if (Wallet->PayCash(n * g.Chosen->Fare)) {
    Wallet->Ticket = g.Chosen->Dest;
    Wallet->TicketFare = g.Chosen->Fare;
    Wallet->TicketCount = n;
  }
  if (g.Unhappy.empty()) return;
  Grumpy += std::ssize(g.Unhappy);
  for (int i : g.Unhappy)
    if (i >= 0 && i < Party.Size()) {
      auto& food = Party.Members[i].Meters.Food;
      food = std::max(0.0, food - 25);
    }
  flash("hud.grumpy");
}

}  // namespace ekiroam::sim
