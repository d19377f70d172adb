// Counters that stop at their limits instead of wrapping: a save may hold
// any value of a counter's range, and adding to the largest must keep it.
#pragma once

#include <concepts>
#include <limits>

namespace ekiroam::core {

template <std::signed_integral T>
constexpr T SatAdd(T a, T b) {
  if (b > 0 && a > std::numeric_limits<T>::max() - b) return std::numeric_limits<T>::max();
  if (b < 0 && a < std::numeric_limits<T>::min() - b) return std::numeric_limits<T>::min();
  return static_cast<T>(a + b);
}

}  // namespace ekiroam::core
