// The ticket machine on ticket levels: choose the destination, and on levels
// with seat choice a seat for every member, minding their wishes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "minigame/game.hpp"
#include "rng/rng.hpp"

namespace ekiroam::minigame {

struct TicketOption {
  std::string Dest;
  int Fare = 0;  // yen per person

  bool operator==(const TicketOption&) const = default;
};

// A car of three rows of four seats, two on each side of the aisle.
struct Seat {
  int Row = -1;  // 0 to 2, -1 for none
  int Col = 0;   // 0 to 3

  bool Window() const { return Col == 0 || Col == 3; }
  bool Aisle() const { return Col == 1 || Col == 2; }
  bool Left() const { return Col < 2; }
  bool Right() const { return Col > 1; }
  bool Beside(const Seat& o) const { return Row == o.Row && Col / 2 == o.Col / 2 && Col != o.Col; }
  bool operator==(const Seat&) const = default;
};

enum PrefKind : int { PrefWindow = 0, PrefAisle = 1, PrefLeft = 2, PrefRight = 3, PrefBeside = 4 };

struct SeatPref {
  int Member = 0;  // who wants it
  PrefKind Kind = PrefWindow;
  int With = 0;  // the partner for PrefBeside

  bool Satisfied(const std::vector<Seat>& assigned) const;
};

enum TicketStage : int { TicketChooseDest = 0, TicketChooseSeats = 1 };

struct Ticket : Base {
  std::vector<TicketOption> Options;
  int Cursor = 0;
  std::optional<TicketOption> Chosen;
  int Cash = 0;  // yen available per person
  TicketStage Stage = TicketChooseDest;
  std::vector<std::string> Members;  // empty without seat choice
  std::vector<SeatPref> Prefs;
  std::vector<minigame::Seat> Assigned;  // one per member; Row -1 while unseated
  int Current = 0;                       // member being seated
  minigame::Seat Seat;                   // the seat cursor
  std::vector<int> Unhappy;              // members whose wish was not met

  bool SeatTaken(const minigame::Seat& s) const;
  void Update(const Input& in, double dt) override;
};

// The fare of another destination on the machine's list: the journey's fare
// times 0.5 to 1.46 by draw (0 to 48), rounded to 10 yen, so that the price
// never tells the destination apart.
int OtherFare(int fare, int draw);

// fare: the journey's fare per person, as the gates charge it; members: the
// names when the level has seat choice, else empty.
Ticket NewTicket(rng::Seed seed, const std::string& dest, int fare, const std::vector<std::string>& pool,
                 int cash, const std::vector<std::string>& members);

}  // namespace ekiroam::minigame
