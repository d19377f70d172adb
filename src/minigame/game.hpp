// The minigames that interrupt walking: the interface the run steps them
// through, the input they read, and the small records the run takes back
// from them (the car picked, the way of paying). The games know nothing of
// the run; StepMini of the run feeds them and applies their ending.
#pragma once

#include <string>

#include "core/wrap.hpp"

namespace ekiroam::minigame {

// One tick of minigame keys; Move and MoveX are presses of this tick.
struct Input {
  int Move = 0;          // -1 up, +1 down
  int MoveX = 0;         // -1 left, +1 right
  bool Confirm = false;  // confirm pressed this tick
  bool Hold = false;     // confirm held down
  bool Cancel = false;   // back pressed this tick
};

class Game {
 public:
  virtual ~Game() = default;
  virtual bool Done() const = 0;
  virtual bool Success() const = 0;
  // Advances the game by dt seconds; does nothing once done.
  virtual void Update(const Input& in, double dt) = 0;
};

// What every game shares: it ends by setting done, and success with it when won.
struct Base : Game {
  bool done = false;
  bool success = false;

  bool Done() const override { return done; }
  bool Success() const override { return success; }
  void end(bool won) {
    done = true;
    success = won;
  }
};

// One car of a train at the platform.
struct Car {
  int Index = 0;  // 1-based car number
  int Crowd = 0;  // 0 empty, 1 some standing, 2 packed
  bool WomenOnly = false;

  bool operator==(const Car&) const = default;
};

// One way of paying at a kiosk when every member has an own card.
struct PayOption {
  std::string Name;  // the payer's name; empty for cash
  bool Cash = false;
  int Member = 0;  // index of the paying member; 0 is the leader's wallet card
  int Yen = 0;     // money that source holds

  bool operator==(const PayOption&) const = default;
};

// Cursor movement wraps around; with no entries the cursor is 0.
inline int wrap(int old, int step, int n) {
  if (n <= 0) return 0;
  return core::WrapIndex(old + step, n);
}

}  // namespace ekiroam::minigame
