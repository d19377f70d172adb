/*
 * Plays a run tick by tick: while a minigame is open, decide reads its state and returns the keys
 * for that tick, and otherwise walk steps the leader along a stored tile path. The path outlives
 * the tick and is rebuilt only when stalePlan rejects it, so the searches do not run on every
 * step. Both halves act on the same run by reference, and the counters waits and presses carry
 * over between ticks to space out key presses.
 */
#include "autoplay/careful_player.hpp"

#include <variant>

#include "minigame/crowd.hpp"
#include "minigame/ride.hpp"

namespace ekiroam::autoplay {

// X is compared before Y, so a diagonal pair gives a horizontal step. Z is ignored: two tiles that
// differ only in floor give DirNone.
sim::Dir DirTo(Point a, Point b) {
  if (b.X > a.X) return sim::DirRight;
  if (b.X < a.X) return sim::DirLeft;
  if (b.Y > a.Y) return sim::DirDown;
  if (b.Y < a.Y) return sim::DirUp;
  return sim::DirNone;
}

// True also covers a spent tick budget, so callers must read the run's Outcome to learn how it
// ended.
bool Player::Play(int maxTicks) {
  for (int tick = 0; tick < maxTicks && r.Outcome == sim::OutcomePlaying; tick++) {
    if (r.MiniOpen()) {
      r.StepMini(kTick, decide());
      continue;
    }
    if (!walk()) return false;
  }
  return true;
}

// A paper ticket comes first; the train otherwise, unless the gates on the
// way refuse the card (then the machine, see plan).
Player::Goal Player::want() const {
  return r.Level->TicketRequired && r.Wallet->Ticket.empty() ? GoalTicket : GoalTrain;
}

// Tickets and top-ups share the 'T' tiles. An empty result means no train was accepted for this
// leg, and leads to an empty path.
std::vector<Point> Player::goals(Goal g) const {
  const auto& L = *r.Level;
  if (g != GoalTrain) return L.Find('T');
  std::vector<Point> out;
  for (char letter : std::string(level::platformTiles)) {
    const level::Train* t = L.TrainAt(letter);
    if (t && choose(*t, r.LegIndex))
      for (auto p : L.Find(letter)) out.push_back(p);
  }
  return out;
}

// Searches once per goal tile; on equal lengths the first found stays. Empty means unreachable.
std::vector<Point> Player::shortest(Goal g) const {
  std::vector<Point> best;
  for (auto to : goals(g)) {
    auto p = r.Level->Path(r.Player.Tile, to, [&](Point q) { return r.PathCanEnter(q); });
    if (!p.empty() && (best.empty() || p.size() < best.size())) best = p;
  }
  return best;
}

void Player::plan() {
  planned = want();
  path = shortest(planned);
  // Topping up is tried only after the train search fails with the gates refusing the card. If the
  // machine is unreachable too, path stays empty and walk reports it.
  if (path.empty() && planned == GoalTrain && !r.Level->TicketRequired && !r.CanPassGate()) {
    planned = GoalTopUp;
    path = shortest(planned);
  }
  plannedOn = r.Level;
}

bool Player::stalePlan() const {
  if (plannedOn != r.Level || path.empty()) return true;
  // want never returns GoalTopUp, so comparing against it would discard a top-up plan every tick;
  // that plan holds until the gates accept the card.
  return planned == GoalTopUp ? r.CanPassGate() : planned != want();
}

// One walking tick; false when there is nowhere to go.
bool Player::walk() {
  if (stalePlan()) {
    plan();
    if (path.empty()) {
      Stuck = "no path on " + r.Level->ID + " from (" + std::to_string(r.Player.Tile.X) + "," +
              std::to_string(r.Player.Tile.Y) + "," + std::to_string(r.Player.Tile.Z) + ") to the " +
              (planned == GoalTrain ? "chosen platform" : "ticket machine");
      return false;
    }
  }
  if (!r.Player.Moving() && r.Player.Tile == path.back()) {
    // At the goal: use the machine, or board once the doors are open.
    bool act = false;
    // Acts on every 30th waiting tick, half a second apart. The counter is not reset on arrival,
    // so the first press may come up to 29 ticks later.
    if (planned != GoalTrain) {
      act = (waits++ % 30) == 0;
    } else if (auto here = r.PlatformHere(); here && here->Boardable) {
      act = (waits++ % 10) == 0;
    }
    r.Step(kTick, sim::DirNone, act);
    return true;
  }
  // In mid-step the tile being entered counts, so the direction given is the one to take after it.
  Point here = r.Player.Moving() ? r.Player.Target : r.Player.Tile;
  size_t i = 0;
  while (i < path.size() && !(path[i] == here)) i++;
  if (i == path.size()) {  // pushed off the path (stairs, a passer-by): plan again
    // An empty path makes stalePlan true, so the next tick plans from the new tile.
    path.clear();
    r.Step(kTick, sim::DirNone, false);
    return true;
  }
  // Stairs carry the leader to the other floor by themselves.
  size_t j = i + 1;
  while (j < path.size() && path[j].X == here.X && path[j].Y == here.Y) here = path[j++];
  // From (2,3,0) with (2,3,1) and (3,3,1) ahead, the loop has skipped to (2,3,1), so this steps
  // right.
  r.Step(kTick, j < path.size() ? DirTo(here, path[j]) : sim::DirNone, false);
  return true;
}

minigame::Input Player::decide() {
  minigame::Input in;
  if (auto* pick = std::get_if<minigame::CarPick>(&r.Mini)) {
    // The countdown ends within a rounding of zero; pressing earlier is boarding early.
    if (pick->Alighting > 1e-6 || !pressNow()) return in;
    const int want = calmestCar(*pick);
    if (pick->Cursor != want)
      in.MoveX = 1;
    else
      in.Confirm = true;
  } else if (auto* push = std::get_if<minigame::Crowd>(&r.Mini)) {
    in.Confirm = push->InZone();
  } else if (auto* ride = std::get_if<minigame::Ride>(&r.Mini)) {
    if (ride->NeedsLetPass())
      in.MoveX = -1;
    else
      in.Confirm = ride->Dest >= 0 && ride->Index == ride->Dest;
  } else if (auto* t = std::get_if<minigame::Ticket>(&r.Mini)) {
    if (pressNow()) ticket(*t, in);
  } else if (auto* up = std::get_if<minigame::TopUp>(&r.Mini)) {
    topUp(*up, in);
  }
  return in;
}

// Ties keep the lowest index: crowds 5, 3, 3 give car 1. With no permitted car the result is 0.
int Player::calmestCar(const minigame::CarPick& pick) const {
  const bool men = r.Party.HasMen();
  int best = -1;
  for (size_t i = 0; i < pick.Cars.size(); i++) {
    const auto& c = pick.Cars[i];
    if (men && c.WomenOnly) continue;
    if (best < 0 || c.Crowd < pick.Cars[best].Crowd) best = static_cast<int>(i);
  }
  return best < 0 ? 0 : best;
}

void Player::ticket(minigame::Ticket& t, minigame::Input& in) {
  if (t.Stage == minigame::TicketChooseDest) {
    const std::string dest = r.Level->Destination.Get("ja");
    int want = 0;
    for (size_t i = 0; i < t.Options.size(); i++)
      if (t.Options[i].Dest == dest) want = static_cast<int>(i);
    if (t.Cursor != want)
      in.Move = 1;
    else
      in.Confirm = true;
    return;
  }
  // A free seat that meets the current member's wish, else any free seat.
  const minigame::SeatPref* pref = nullptr;
  for (const auto& p : t.Prefs)
    if (p.Member == t.Current) pref = &p;
  // Row -1 means no seat chosen yet, and ends all three loops once it changes. Pass 0 honours the
  // wish, pass 1 takes any free seat.
  minigame::Seat want{-1, 0};
  for (int pass = 0; pass < 2 && want.Row < 0; pass++)
    for (int row = 0; row < 3 && want.Row < 0; row++)
      for (int col = 0; col < 4 && want.Row < 0; col++) {
        const minigame::Seat s{row, col};
        if (t.SeatTaken(s)) continue;
        if (pass == 0 && pref) {
          // Tried on a copy, so the game's own assignments stay untouched.
          auto seated = t.Assigned;
          seated[t.Current] = s;
          if (pref->Kind == minigame::PrefBeside && seated[pref->With].Row < 0) {
            // Flipping the lowest bit pairs columns 0 with 1 and 2 with 3.
            if (t.SeatTaken(minigame::Seat{row, col ^ 1})) continue;  // keep the partner's seat free
          } else if (!pref->Satisfied(seated)) {
            continue;
          }
        }
        want = s;
      }
  if (t.Seat.Row != want.Row)
    in.Move = 1;
  else if (t.Seat.Col != want.Col)
    in.MoveX = 1;
  else
    in.Confirm = true;
}

// Whose card is short of the fare: 0 the leader's (the wallet's), i member i's.
int Player::shortCard() const {
  const int fare = r.Level->FareYen;
  // The leader's balance is read from the wallet, so the loop starts at member 1.
  if (r.Wallet->Card < fare) return 0;
  for (size_t i = 1; i < r.Party.Members.size(); i++)
    if (r.Party.Members[i].Card < fare) return static_cast<int>(i);
  return 0;
}

void Player::topUp(minigame::TopUp& t, minigame::Input& in) {
  if (t.Stage == minigame::TopUpInsert) {
    // Held on every tick, without passing through pressNow.
    in.Hold = true;
    return;
  }
  if (t.Penalty > 0 || !pressNow()) return;
  int want = 0;
  if (t.Stage == minigame::TopUpPickMember) {
    want = shortCard();
  } else if (t.Stage == minigame::TopUpMenu) {
    for (size_t i = 0; i < t.Buttons.size(); i++)
      if (t.Buttons[i] == "チャージ") want = static_cast<int>(i);
    if (t.Cursor != want) {
      in.MoveX = 1;
      return;
    }
  }
  // Amounts: the smallest (the first) always covers a fare.
  if (t.Cursor != want)
    in.Move = 1;
  else
    in.Confirm = true;
}

}  // namespace ekiroam::autoplay
