// The money side of a journey (IC card, cash, phone, paper ticket) and the
// lasting after-effects of hard journeys. Wallet and Profile outlive runs and
// are stored in the save file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace ekiroam::progress {

// A phone's battery loses one per cent every this many seconds of play, so a
// full phone lasts fifteen minutes.
inline constexpr double kBatterySecPerPercent = 9;

// A run changes money only through these operations: the card, the cash, the
// members' own cards (which live with the party) and the phone's battery.
struct Wallet {
  int Card = 0;  // IC card balance (the leader's card)
  int Cash = 0;
  bool Phone = false;   // the card lives on a phone
  double Battery = 0;   // phone battery in percent
  std::string Ticket;   // destination of the paper ticket held; empty for none
  int TicketFare = 0;   // fare paid per person for it
  int TicketCount = 0;  // people the ticket covers
  int Spent = 0;        // money spent, ever (fares, kiosk, tickets; not top-ups)
  int Owed = 0;         // an advance on the travel allowance still to pay back

  // The card can pay: a plastic card, or a phone with battery left.
  bool CardUsable() const { return !Phone || Battery > 0; }
  // A phone with battery left, which also speeds the leader up.
  bool PhoneOn() const { return Phone && Battery > 0; }
  bool CanPayCard(int yen) const { return CardUsable() && Card >= yen; }
  bool PayCard(int yen);
  bool PayCash(int yen);
  // Pays from a member's own card (card is that member's balance); it counts
  // as spending like the leader's card.
  bool PayMember(int& card, int yen);
  // Moves cash onto the card, or onto a member's own card; not spending.
  bool TopUp(int yen);
  bool TopUpMember(int& card, int yen);
  // dt seconds of play on the phone's battery.
  void Drain(double dt);

  bool operator==(const Wallet&) const = default;
};

// Five multipliers around 1, in the order of progress::StatNames.
using Stats = std::array<double, 5>;
enum StatIndex : int { StatSpeed = 0, StatThirst = 1, StatFocus = 2, StatToilet = 3, StatLuck = 4 };
inline constexpr Stats neutralStats = {1, 1, 1, 1, 1};

using DebuffKind = std::string;

struct Debuff {
  DebuffKind Kind;
  int LevelsLeft = 0;  // levels it still lasts

  bool operator==(const Debuff&) const = default;
};

// The multipliers of a debuff kind; null for a kind without effect.
const Stats* debuffStats(const DebuffKind& kind);

struct Profile {
  std::vector<Debuff> Debuffs;

  // A kind already present keeps the larger count; a new kind is appended.
  void Add(const DebuffKind& kind, int levels);
  bool Has(const DebuffKind& kind) const;
  // Counts every debuff down one level; returns the kinds that ran out.
  std::vector<DebuffKind> EndLevel();
  progress::Stats Stats() const;

  bool operator==(const Profile&) const = default;
};

// Five 1s multiplied by the row of every debuff in the list.
Stats StatsOf(const std::vector<Debuff>& debuffs);

// The saved members, in file order (see core/json.hpp).
template <class V, core::json::Of<Wallet> W>
V& Fields(V& v, W& w) {
  return v.Field("card", w.Card)
      .Field("cash", w.Cash)
      .Field("phone", w.Phone)
      .Field("battery", w.Battery)
      .Field("ticket", w.Ticket)
      .Field("ticketFare", w.TicketFare)
      .Field("ticketCount", w.TicketCount)
      .Field("spent", w.Spent)
      .Field("owed", w.Owed);
}
template <class V, core::json::Of<Debuff> D>
V& Fields(V& v, D& d) {
  return v.Field("kind", d.Kind).Field("levelsLeft", d.LevelsLeft);
}
template <class V, core::json::Of<Profile> P>
V& Fields(V& v, P& p) {
  return v.Field("debuffs", p.Debuffs);
}

core::Status Decode(const core::json::Json& j, Wallet& w);
core::Status Decode(const core::json::Json& j, Debuff& d);
core::Status Decode(const core::json::Json& j, Profile& p);

}  // namespace ekiroam::progress
