// A wallet with the given balances, for the tests of the wallet and of the
// runs that pay from it.
#pragma once

#include "progress/wallet.hpp"

namespace ekiroam::progress {

inline Wallet MakeWallet(int card, int cash, bool phone = false, double battery = 0, int spent = 0) {
  Wallet w;
  w.Card = card;
  w.Cash = cash;
  w.Phone = phone;
  w.Battery = battery;
  w.Spent = spent;
  return w;
}

}  // namespace ekiroam::progress
