// The travel allowance that keeps the campaign affordable, and the advance
// on it for a wallet that cannot pay the next journey. A won journey pays
// back its fares and, the first time, a day allowance, in cash; an advance
// is cash now, owed back with a fee out of the next allowances.
#pragma once

#include <vector>

#include "core/saturate.hpp"
#include "level/level.hpp"
#include "progress/wallet.hpp"

namespace ekiroam::progress {

// Yen paid on the first win of a journey, on top of its fares.
inline constexpr int kDayAllowance = 1500;
// An advance comes in whole thousands and costs a fifth on top.
inline constexpr int kAdvanceStep = 1000;
inline constexpr int kAdvanceFeePercent = 20;

// What the legs of a journey charge, per leg: the fare once for the
// leader's card or ticket, once per member where each pays his own.
struct Fares {
  int Ticket = 0;  // paper tickets, paid in cash at the machine
  int Card = 0;    // IC fares the leader's card pays
  int Own = 0;     // IC fares the followers' own cards pay
  int Total() const;
};
Fares JourneyFares(const std::vector<const level::Level*>& legs, int party);

// Yen the wallet lacks to pay the journey's fares: the tickets from cash,
// the card's fares from the card, topped up from cash in the machine's
// smallest step; 0 when it can pay.
int Shortfall(const Wallet& w, const Fares& f);

struct Allowance {
  int Fares = 0;   // fares paid back
  int Day = 0;     // the day allowance
  int Repaid = 0;  // kept back for an advance
  int Paid() const { return core::SatAdd(Fares, Day) - Repaid; }
};
// Pays a won journey's allowance into the wallet's cash.
Allowance PayAllowance(Wallet& w, const Fares& f, bool firstClear);

// The advance offered for a shortfall (0 for none), and what it costs in all.
int AdvanceFor(int shortfall);
int AdvanceOwed(int advance);
// Takes the advance for the shortfall; returns the yen given.
int TakeAdvance(Wallet& w, int shortfall);

}  // namespace ekiroam::progress
