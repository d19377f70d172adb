#include "game/input.hpp"

namespace ekiroam::game {

using platform::Key;

namespace {

const Bindings& keysOf(const Input& in) {
  static const Bindings us = DefaultBindings(KeyLayout{});
  return in.Keys != nullptr ? *in.Keys : us;
}

// A key bound to the action went down in this tick, or is down.
bool pressed(const Input& in, Action a) {
  for (Key k : keysOf(in).Of(a))
    if (k != Key::Unknown && in.Devices.KeyPressed(k)) return true;
  return false;
}
bool held(const Input& in, Action a) {
  for (Key k : keysOf(in).Of(a))
    if (k != Key::Unknown && in.Devices.KeyHeld(k)) return true;
  return false;
}

bool padHeld(const Input& in, int button) {
  for (const platform::PadState& p : in.Devices.Pads) {
    if (p.ButtonHeld(button)) return true;
  }
  return false;
}

sim::Dir padDir(const platform::PadState& p) {
  if (p.ButtonHeld(platform::PadUp)) return sim::DirUp;
  if (p.ButtonHeld(platform::PadDown)) return sim::DirDown;
  if (p.ButtonHeld(platform::PadLeft)) return sim::DirLeft;
  if (p.ButtonHeld(platform::PadRight)) return sim::DirRight;
  const double x = p.Axis(0), y = p.Axis(1);
  if (y < -0.5) return sim::DirUp;
  if (y > 0.5) return sim::DirDown;
  if (x < -0.5) return sim::DirLeft;
  if (x > 0.5) return sim::DirRight;
  return sim::DirNone;
}

}  // namespace

sim::Dir dirInput(const Input& in) {
  if (in.Script.Dir != sim::DirNone) return in.Script.Dir;
  if (held(in, Action::Up)) return sim::DirUp;
  if (held(in, Action::Down)) return sim::DirDown;
  if (held(in, Action::Left)) return sim::DirLeft;
  if (held(in, Action::Right)) return sim::DirRight;
  for (const platform::PadState& p : in.Devices.Pads) {
    if (sim::Dir d = padDir(p); d != sim::DirNone) return d;
  }
  return sim::DirNone;
}

bool gamepadJustPressed(const Input& in, int button) {
  for (const platform::PadState& p : in.Devices.Pads) {
    if (p.ButtonJustPressed(button)) return true;
  }
  return false;
}

bool actionJustPressed(const Input& in, Action a) {
  return in.Script.Pressed(ScriptName(a)) || pressed(in, a);
}

bool confirmJustPressed(const Input& in) {
  return actionJustPressed(in, Action::Confirm) || gamepadJustPressed(in, platform::PadA);
}

bool backJustPressed(const Input& in) {
  return actionJustPressed(in, Action::Back) || gamepadJustPressed(in, platform::PadB);
}

bool helpJustPressed(const Input& in) {
  return actionJustPressed(in, Action::Help) || gamepadJustPressed(in, platform::PadY);
}

bool wordsJustPressed(const Input& in) {
  return actionJustPressed(in, Action::Words) || gamepadJustPressed(in, platform::PadRight);
}

bool mapJustPressed(const Input& in) {
  return actionJustPressed(in, Action::Minimap) || gamepadJustPressed(in, platform::PadBack);
}

bool confirmHeld(const Input& in) {
  return in.Script.Pressed("enter") || in.Script.Hold || held(in, Action::Confirm) ||
         padHeld(in, platform::PadA);
}

int menuMove(const Input& in) {
  if (in.Script.Pressed("up")) return -1;
  if (in.Script.Pressed("down")) return 1;
  if (pressed(in, Action::Up)) return -1;
  if (pressed(in, Action::Down)) return 1;
  if (gamepadJustPressed(in, platform::PadUp)) return -1;
  if (gamepadJustPressed(in, platform::PadDown)) return 1;
  return 0;
}

std::pair<int, int> miniMoveXY(const Input& in) {
  const bool left = actionJustPressed(in, Action::Left) || gamepadJustPressed(in, platform::PadLeft);
  const bool right = actionJustPressed(in, Action::Right) || gamepadJustPressed(in, platform::PadRight);
  const bool up = actionJustPressed(in, Action::Up) || gamepadJustPressed(in, platform::PadUp);
  const bool down = actionJustPressed(in, Action::Down) || gamepadJustPressed(in, platform::PadDown);
  return {left ? -1 : right ? 1 : 0, up ? -1 : down ? 1 : 0};
}

bool letterJustPressed(const Input& in, char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  for (int a = 0; a < kActions; ++a) {
    const Action act = static_cast<Action>(a);
    if (ScriptName(act) == std::string_view(&letter, 1)) return actionJustPressed(in, act);
  }
  return false;
}

bool fullscreenJustPressed(const Input& in) { return in.Devices.KeyPressed(Key::F11); }

}  // namespace ekiroam::game
