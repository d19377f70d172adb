// Turns device events into one input snapshot per tick. No SDL here: the loop
// translates SDL's events into these calls, and tests call them directly.
#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "platform/api.hpp"

namespace ekiroam::platform {

class InputTracker {
 public:
  void KeyDown(Key k);
  void KeyUp(Key k);
  // Releases every key, e.g. when the window loses focus and the key-ups
  // would never arrive.
  void ReleaseKeys();
  // The window gained or lost the keyboard focus; losing it releases the keys.
  void Focus(bool focused);
  // The system's keyboard layout changed.
  void KeymapChanged() { keymapChanged_ = true; }
  // A loss of focus that no snapshot has reported yet.
  bool FocusPending() const { return lostSince_; }

  // The pointer moved to, or the left button went down at, a point of the
  // logical screen (-1, -1 when off the frame). Only a pointer that went
  // somewhere else counts as moving: the first place seen, and the first
  // after the window was away (hidden, focus lost), only places it, since a
  // window that comes up under a resting pointer is told where it is too.
  void MouseMove(int x, int y);
  void MouseClick(int x, int y);
  // The left button went up.
  void MouseRelease() { mouseDown_ = false; }
  // The window went out of sight: where the pointer is next seen is no move.
  void MouseAway() { placed_ = false; }

  void PadAdded(int id);
  void PadRemoved(int id);
  void PadButton(int id, int button, bool down);
  // value −1..1; the triggers (axes of the device, buttons 6 and 7 of the
  // standard layout) come in through PadButton.
  void PadAxis(int id, int axis, double value);

  // The snapshot for the next tick; starts a new tick's edge detection.
  InputSnapshot Tick();

 private:
  struct Pad {
    int id = 0;
    std::array<bool, PadButtonCount> down{};
    std::array<bool, PadButtonCount> pressedSince{};
    std::array<int, PadButtonCount> ticks{};
    std::array<double, PadAxisCount> axes{};
  };
  Pad* pad(int id);

  std::bitset<KeyCount> down_;
  std::bitset<KeyCount> pressedSince_;
  std::vector<Pad> pads_;  // in the order they were connected
  bool focused_ = true, lostSince_ = false, keymapChanged_ = false;
  int mouseX_ = -1, mouseY_ = -1;
  bool placed_ = false, moved_ = false, clicked_ = false, mouseDown_ = false;
};

}  // namespace ekiroam::platform
