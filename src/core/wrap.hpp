// An index taken round a cycle: a selection moved past one end of a menu or
// a list comes in at the other.
#pragma once

namespace ekiroam::core {

// i taken round a cycle of n places (n > 0): -1 is n - 1, n is 0.
constexpr int WrapIndex(int i, int n) { return ((i % n) + n) % n; }

}  // namespace ekiroam::core
