// One tick while a minigame is open: the clock, the battery, the party and
// the crowd go on, the leader stands, and the game's ending is applied to
// the run in the tick the game reports done.
#include <algorithm>
#include <memory>

#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "sim/run.hpp"

namespace ekiroam::sim {

namespace {

// The loss of a ride that did not end at the destination.
std::string rideLoss(const level::Train* train, const minigame::Ride& ride) {
  if (train != nullptr && train->Correct)
    return ride.GotOff < 0 ? "result.lost_missed_stop" : "result.lost_wrong_stop";
  nav::Verdict v = train != nullptr ? train->Verdict : nav::VerdictUnjudged;
  if (v == nav::VerdictWrongDirection) return "result.lost_wrong_direction";
  if (v == nav::VerdictTooFar) return "result.lost_too_far";
  if (v == nav::VerdictPasses) return "result.lost_passes";
  return "result.lost_wrong_train";
}

}  // namespace

void Run::StepMini(double dt, const minigame::Input& in) {
  if (Outcome != OutcomePlaying || !Mini) return;
  Time += dt;
  if (!opts.InfiniteBattery) Wallet->Drain(dt);
  // Unlike walking, lines the party logs now do not become the notice.
  Party.Advance(dt, Time);
  stepNPCs(dt);
  Mini->Update(in, dt);
  if (!Mini->Done()) {
    checkLimits();
    return;
  }

  // Take the game out first: its ending may open the next one.
  std::unique_ptr<minigame::Game> game = std::move(Mini);
  sim::MiniKind kind = MiniKind;
  MiniKind = MiniNone;
  const bool won = game->Success();

  switch (kind) {
    case MiniTopUp: {
      auto* g = dynamic_cast<minigame::TopUp*>(game.get());
      if (g == nullptr || !won || Wallet->Cash < g->Amount) break;
      if (g->Member <= 0) {
        Wallet->TopUp(g->Amount);
      } else if (g->Member < Party.Size()) {
        Wallet->Cash -= g->Amount;
        Party.Members[g->Member].Card += g->Amount;
      } else {
        break;
      }
      TopUps++;
      break;
    }
    case MiniPayer: {
      auto* g = dynamic_cast<minigame::Payer*>(game.get());
      if (g == nullptr || !won || !g->Chosen) break;
      const minigame::PayOption& o = *g->Chosen;
      if (o.Cash) {
        purchaseAtKiosk([this](int yen) { return Wallet->PayCash(yen); });
      } else if (o.Member == 0) {
        purchaseAtKiosk([this](int yen) { return Wallet->PayCard(yen); });
      } else {
        purchaseAtKiosk(payFrom(o.Member));
      }
      break;
    }
    case MiniCarPick: {
      auto* g = dynamic_cast<minigame::CarPick*>(game.get());
      if (g != nullptr && won && g->Chosen) {
        carPicked(*g->Chosen, g->Early);
      } else {
        PendingTrain = nullptr;  // stepped back; no penalty
      }
      break;
    }
    case MiniCrowd:
      if (won) {
        startRide();
      } else {
        MissedTrains++;
        PendingTrain = nullptr;
        flash("hud.missed_train");
      }
      break;
    case MiniRide: {
      auto* g = dynamic_cast<minigame::Ride*>(game.get());
      const level::Train* train = PendingTrain;
      PendingTrain = nullptr;
      if (g == nullptr) break;
      Blocked += g->Blocked;
      if (!won) {
        finish(train, false, rideLoss(train, *g));
        break;
      }
      if (LegIndex < static_cast<int>(opts.Chain.size()) && opts.Chain[LegIndex] != nullptr) {
        if (train != nullptr) Rides.push_back(train);
        if (CarChosen) {
          if (CarChosen->Crowd == 0) calmCars++;
          if (CarChosen->Crowd == 2) crowdedRide = true;
        }
        startLeg(*opts.Chain[LegIndex]);
      } else {
        finish(train, true, "");
      }
      break;
    }
    case MiniTicket: {
      auto* g = dynamic_cast<minigame::Ticket*>(game.get());
      if (g == nullptr || !won || !g->Chosen) break;
      int n = Level->IndividualCards ? Party.Size() : 1;
      if (Wallet->PayCash(n * g->Chosen->Fare)) {
        Wallet->Ticket = g->Chosen->Dest;
        Wallet->TicketFare = g->Chosen->Fare;
        Wallet->TicketCount = n;
      }
      if (!g->Unhappy.empty()) {
        Grumpy += static_cast<int>(g->Unhappy.size());
        for (int i : g->Unhappy)
          if (i >= 0 && i < Party.Size()) {
            auto& food = Party.Members[i].Meters.Food;
            food = std::max(0.0, food - 25);
          }
        flash("hud.grumpy");
      }
      break;
    }
    default: break;
  }
}

}  // namespace ekiroam::sim
