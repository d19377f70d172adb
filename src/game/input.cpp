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

namespace {

// The standard-layout button of the single-letter actions; -1 for none.
// One button may serve several actions that no screen asks for together.
int padButtonOf(Action a) {
  switch (a) {
    case Action::Shop:     // in a level, at a kiosk
    case Action::Retry:    // on the result screen
    case Action::Export:   // on the words screen
    case Action::Endless:  // on the map
      return platform::PadX;
    case Action::Skills: return platform::PadLB;
    case Action::Items: return platform::PadRB;
    case Action::Mode: return platform::PadLT;
    case Action::Phone: return platform::PadRT;
    case Action::Settings: return platform::PadStart;
    case Action::NewGame: return platform::PadBack;
    default: return -1;
  }
}

}  // namespace

bool pausePressed(const Input& in) { return gamepadJustPressed(in, platform::PadStart); }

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
  return actionJustPressed(in, Action::Words) || gamepadJustPressed(in, platform::PadY);
}

bool mapJustPressed(const Input& in) {
  return actionJustPressed(in, Action::Minimap) || gamepadJustPressed(in, platform::PadBack);
}

bool waitJustPressed(const Input& in) {
  return actionJustPressed(in, Action::Wait) || gamepadJustPressed(in, platform::PadX);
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
  if (gamepadJustPressed(in, platform::PadUp) || gamepadJustPressed(in, platform::PadStickUp)) return -1;
  if (gamepadJustPressed(in, platform::PadDown) || gamepadJustPressed(in, platform::PadStickDown)) return 1;
  return 0;
}

std::pair<int, int> miniMoveXY(const Input& in) {
  auto pad = [&](int dpad, int stick) {
    return gamepadJustPressed(in, dpad) || gamepadJustPressed(in, stick);
  };
  const bool left = actionJustPressed(in, Action::Left) || pad(platform::PadLeft, platform::PadStickLeft);
  const bool right = actionJustPressed(in, Action::Right) || pad(platform::PadRight, platform::PadStickRight);
  const bool up = actionJustPressed(in, Action::Up) || pad(platform::PadUp, platform::PadStickUp);
  const bool down = actionJustPressed(in, Action::Down) || pad(platform::PadDown, platform::PadStickDown);
  return {left ? -1 : right ? 1 : 0, up ? -1 : down ? 1 : 0};
}

bool letterJustPressed(const Input& in, char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  for (int a = 0; a < kActions; ++a) {
    const Action act = static_cast<Action>(a);
    if (ScriptName(act) == std::string_view(&letter, 1))
      return actionJustPressed(in, act) || gamepadJustPressed(in, padButtonOf(act));
  }
  // A screen's own letter that no action has (F on the words screen): that
  // key, as the script names it.
  if (letter < 'a' || letter > 'z') return false;
  const Key k = static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
  return in.Script.Pressed(std::string_view(&letter, 1)) || in.Devices.KeyPressed(k);
}

int pointerRow(const Input& in, int x0, int x1, int y0, int h, int n, bool& clicked) {
  clicked = false;
  const platform::InputSnapshot& d = in.Devices;
  if ((!d.MouseMoved && !d.Clicked) || h <= 0) return -1;
  if (d.MouseX < x0 || d.MouseX >= x1 || d.MouseY < y0) return -1;
  const int row = (d.MouseY - y0) / h;
  if (row >= n) return -1;
  clicked = d.Clicked;
  return row;
}

bool clickedIn(const Input& in, int x, int y, int w, int h) {
  const platform::InputSnapshot& d = in.Devices;
  return d.Clicked && d.MouseX >= x && d.MouseX < x + w && d.MouseY >= y && d.MouseY < y + h;
}

bool fullscreenJustPressed(const Input& in) { return in.Devices.KeyPressed(Key::F11); }

}  // namespace ekiroam::game
