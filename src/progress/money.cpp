#include "progress/money.hpp"

#include <algorithm>

#include <limits>

#include "core/saturate.hpp"

namespace ekiroam::progress {

namespace {

int satMul(int a, int b) {
  const long long p = static_cast<long long>(a) * b;
  return static_cast<int>(
      std::clamp<long long>(p, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int Fares::Total() const { return core::SatAdd(core::SatAdd(Ticket, Card), Own); }

Fares JourneyFares(const std::vector<const level::Level*>& legs, int party) {
  Fares f;
  const int n = std::max(party, 1);
  for (const level::Level* l : legs) {
    if (l == nullptr) continue;
    const int fare = std::max(l->FareYen, 0);
    if (l->TicketRequired) {
      f.Ticket = core::SatAdd(f.Ticket, l->IndividualCards ? satMul(fare, n) : fare);
    } else {
      f.Card = core::SatAdd(f.Card, fare);
      if (l->IndividualCards) f.Own = core::SatAdd(f.Own, satMul(fare, n - 1));
    }
  }
  return f;
}

int Shortfall(const Wallet& w, const Fares& f) {
  const int card = w.CardUsable() ? std::max(w.Card, 0) : 0;
  int cash = f.Ticket;
  if (f.Card > card) {
    const int missing = f.Card - card;
    cash = core::SatAdd(cash, (missing + kAdvanceStep - 1) / kAdvanceStep * kAdvanceStep);
  }
  return std::max(0, cash - std::max(w.Cash, 0));
}

Allowance PayAllowance(Wallet& w, const Fares& f, bool firstClear) {
  Allowance a;
  a.Fares = f.Total();
  a.Day = firstClear ? kDayAllowance : 0;
  a.Repaid = std::min(std::max(w.Owed, 0), core::SatAdd(a.Fares, a.Day));
  w.Owed -= a.Repaid;
  w.Cash = core::SatAdd(w.Cash, a.Paid());
  return a;
}

int AdvanceFor(int shortfall) {
  if (shortfall <= 0) return 0;
  return satMul((shortfall - 1) / kAdvanceStep + 1, kAdvanceStep);
}

int AdvanceOwed(int advance) { return core::SatAdd(advance, advance / 100 * kAdvanceFeePercent); }

int TakeAdvance(Wallet& w, int shortfall) {
  const int yen = AdvanceFor(shortfall);
  w.Cash = core::SatAdd(w.Cash, yen);
  w.Owed = core::SatAdd(w.Owed, AdvanceOwed(yen));
  return yen;
}

}  // namespace ekiroam::progress
