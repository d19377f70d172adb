#include "minigame/ticket.hpp"

#include <algorithm>

#include "minigame/rand_src.hpp"

namespace ekiroam::minigame {

bool SeatPref::Satisfied(const std::vector<Seat>& assigned) const {
  if (Member < 0 || Member >= std::ssize(assigned)) return false;
  const Seat& s = assigned[Member];
  if (s.Row < 0) return false;
  switch (Kind) {
    case PrefWindow: return s.Window();
    case PrefAisle: return s.Aisle();
    case PrefLeft: return s.Left();
    case PrefRight: return s.Right();
    case PrefBeside: {
      if (With < 0 || With >= std::ssize(assigned)) return false;
      const Seat& p = assigned[With];
      return p.Row >= 0 && s.Beside(p);
    }
    default: return true;
  }
}

int OtherFare(int fare, int draw) {
  const long long f = std::max(fare, 0);
  const long long yen = (f * (50 + 2 * static_cast<long long>(draw)) / 100 + 5) / 10 * 10;
  return static_cast<int>(std::clamp<long long>(yen, 10, 1'000'000));
}

Ticket NewTicket(rng::Seed seed, const std::string& dest, int fare, const std::vector<std::string>& pool,
                 int cash, const std::vector<std::string>& members) {
  randSrc r = newRand(seed, "ticket");
  Ticket g;
  g.Cash = cash;
  // The destination costs what the gates would charge for it; each draw
  // stays taken so that the seat wishes come out as before.
  r.intn(49);
  g.Options.push_back({dest, std::max(fare, 0)});
  for (const auto& name : pool) g.Options.push_back({name, OtherFare(fare, r.intn(49))});
  r.shuffle(std::ssize(g.Options), [&](int i, int j) { std::swap(g.Options[i], g.Options[j]); });
  // Twelve seats: a bigger party could never be seated.
  int n = std::ssize(members);
  if (n >= 1 && n <= 12) {
    g.Members = members;
    if (n >= 2) {
      for (int i = 1; i < n; i++) {
        SeatPref p{.Member = i, .Kind = static_cast<PrefKind>(r.intn(5)), .With = 0};
        if (p.Kind == PrefBeside) {
          int j = r.intn(n - 1);
          p.With = j >= i ? j + 1 : j;
        }
        g.Prefs.push_back(p);
      }
    }
    g.Assigned.assign(n, minigame::Seat{-1, 0});
  }
  g.Seat = minigame::Seat{0, 0};
  return g;
}

bool Ticket::SeatTaken(const minigame::Seat& s) const {
  return std::any_of(Assigned.begin(), Assigned.end(),
                     [&](const minigame::Seat& a) { return a.Row >= 0 && a == s; });
}

void Ticket::Update(const Input& in, double) {
  if (done) return;
  if (in.Cancel) {
    end(false);
    return;
  }
  if (Stage == TicketChooseDest) {
    int n = std::ssize(Options);
    if (in.Move != 0) Cursor = wrap(Cursor, in.Move, n);
    if (!in.Confirm || n == 0 || Options[Cursor].Fare > Cash) return;
    Chosen = Options[Cursor];
    if (Members.empty()) {
      end(true);
    } else {
      Stage = TicketChooseSeats;
    }
    return;
  }
  if (in.Move != 0) Seat.Row = wrap(Seat.Row, in.Move, 3);
  if (in.MoveX != 0) Seat.Col = wrap(Seat.Col, in.MoveX, 4);
  if (!in.Confirm || SeatTaken(Seat) || Current >= std::ssize(Assigned)) return;
  Assigned[Current++] = Seat;
  if (Current < std::ssize(Assigned)) return;
  for (const auto& p : Prefs)
    if (!p.Satisfied(Assigned)) Unhappy.push_back(p.Member);
  end(true);
}

}  // namespace ekiroam::minigame
