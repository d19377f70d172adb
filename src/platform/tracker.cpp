#include "platform/tracker.hpp"

#include <algorithm>

namespace ekiroam::platform {

void InputTracker::KeyDown(Key k) {
  const size_t i = static_cast<size_t>(k);
  if (i == 0 || i >= KeyCount) return;
  if (!down_.test(i)) pressedSince_.set(i);
  down_.set(i);
}

void InputTracker::KeyUp(Key k) {
  const size_t i = static_cast<size_t>(k);
  if (i < KeyCount) down_.reset(i);
}

void InputTracker::ReleaseKeys() { down_.reset(); }

void InputTracker::Focus(bool focused) {
  if (!focused) {
    ReleaseKeys();
    mouseDown_ = false;
    placed_ = false;
    if (focused_) lostSince_ = true;
  }
  focused_ = focused;
}

void InputTracker::MouseMove(int x, int y) {
  if (placed_ && (x != mouseX_ || y != mouseY_)) moved_ = true;
  mouseX_ = x, mouseY_ = y;
  placed_ = true;
}

void InputTracker::MouseClick(int x, int y) {
  MouseMove(x, y);
  clicked_ = true;
  mouseDown_ = true;
}

InputTracker::Pad* InputTracker::pad(int id) {
  for (Pad& p : pads_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void InputTracker::PadAdded(int id) {
  if (pad(id) != nullptr) return;
  Pad p;
  p.id = id;
  pads_.push_back(p);
}

void InputTracker::PadRemoved(int id) {
  std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
}

void InputTracker::PadButton(int id, int button, bool down) {
  Pad* p = pad(id);
  if (p == nullptr || button < 0 || button >= PadButtonCount) return;
  const size_t b = static_cast<size_t>(button);
  if (down && !p->down[b]) p->pressedSince[b] = true;
  p->down[b] = down;
}

void InputTracker::PadAxis(int id, int axis, double value) {
  Pad* p = pad(id);
  if (p == nullptr || axis < 0 || axis >= PadAxisCount) return;
  const double v = std::clamp(value, -1.0, 1.0);
  p->axes[static_cast<size_t>(axis)] = v;
  // The stick's directions as buttons, with a little slack on the way back
  // so that a stick resting near half way does not flicker.
  if (axis > 1) return;
  const int neg = axis == 0 ? PadStickLeft : PadStickUp, pos = axis == 0 ? PadStickRight : PadStickDown;
  auto set = [&](int b, bool on) {
    if (on && !p->down[static_cast<size_t>(b)]) PadButton(id, b, true);
    if (!on && p->down[static_cast<size_t>(b)]) PadButton(id, b, false);
  };
  set(neg, v < -0.5 || (p->down[static_cast<size_t>(neg)] && v < -0.4));
  set(pos, v > 0.5 || (p->down[static_cast<size_t>(pos)] && v > 0.4));
}

InputSnapshot InputTracker::Tick() {
  InputSnapshot s;
  // A tap that began and ended since the last tick still shows, for one tick.
  s.Held = down_ | pressedSince_;
  s.Pressed = pressedSince_;
  pressedSince_.reset();
  s.MouseX = mouseX_, s.MouseY = mouseY_;
  s.MouseMoved = moved_;
  s.Clicked = clicked_;
  s.MouseHeld = mouseDown_ || clicked_;
  moved_ = clicked_ = false;
  s.Focused = focused_;
  s.FocusLost = lostSince_;
  lostSince_ = false;
  s.KeymapChanged = keymapChanged_;
  keymapChanged_ = false;
  s.Pads.reserve(pads_.size());
  for (Pad& p : pads_) {
    PadState ps;
    ps.ID = p.id;
    ps.Axes = p.axes;
    for (size_t b = 0; b < static_cast<size_t>(PadButtonCount); b++) {
      const bool held = p.down[b] || p.pressedSince[b];
      const int ticks = p.pressedSince[b] ? 1 : (held ? p.ticks[b] + 1 : 0);
      ps.Held[b] = held;
      ps.HeldTicks[b] = ticks;
      p.ticks[b] = p.down[b] ? ticks : 0;
      p.pressedSince[b] = false;
    }
    s.Pads.push_back(ps);
  }
  return s;
}

}  // namespace ekiroam::platform
