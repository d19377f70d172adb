#include "game/input.hpp"

namespace ekiroam::game {

using platform::Key;

namespace {

bool pressed(const Input& in, Key a, Key b) { return in.Devices.KeyPressed(a) || in.Devices.KeyPressed(b); }
bool held(const Input& in, Key a, Key b) { return in.Devices.KeyHeld(a) || in.Devices.KeyHeld(b); }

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
  if (held(in, Key::ArrowUp, Key::W)) return sim::DirUp;
  if (held(in, Key::ArrowDown, Key::S)) return sim::DirDown;
  if (held(in, Key::ArrowLeft, Key::A)) return sim::DirLeft;
  if (held(in, Key::ArrowRight, Key::D)) return sim::DirRight;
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

bool confirmJustPressed(const Input& in) {
  return in.Script.Pressed("enter") || pressed(in, Key::Enter, Key::Space) ||
         gamepadJustPressed(in, platform::PadA);
}

bool backJustPressed(const Input& in) {
  return in.Script.Pressed("esc") || in.Devices.KeyPressed(Key::Escape) ||
         gamepadJustPressed(in, platform::PadB);
}

bool helpJustPressed(const Input& in) {
  return in.Script.Pressed("h") || in.Devices.KeyPressed(Key::H) || gamepadJustPressed(in, platform::PadY);
}

bool wordsJustPressed(const Input& in) {
  return in.Script.Pressed("l") || in.Devices.KeyPressed(Key::L) ||
         gamepadJustPressed(in, platform::PadRight);
}

bool mapJustPressed(const Input& in) {
  return in.Script.Pressed("m") || in.Devices.KeyPressed(Key::M) || gamepadJustPressed(in, platform::PadBack);
}

bool waitJustPressed(const Input& in) {
  return in.Script.Pressed("z") || in.Devices.KeyPressed(Key::Z) || gamepadJustPressed(in, platform::PadX);
}

bool confirmHeld(const Input& in) {
  return in.Script.Pressed("enter") || in.Script.Hold || held(in, Key::Enter, Key::Space) ||
         padHeld(in, platform::PadA);
}

int menuMove(const Input& in) {
  if (in.Script.Pressed("up")) return -1;
  if (in.Script.Pressed("down")) return 1;
  if (pressed(in, Key::ArrowUp, Key::W)) return -1;
  if (pressed(in, Key::ArrowDown, Key::S)) return 1;
  if (gamepadJustPressed(in, platform::PadUp)) return -1;
  if (gamepadJustPressed(in, platform::PadDown)) return 1;
  return 0;
}

std::pair<int, int> miniMoveXY(const Input& in) {
  const bool left = in.Script.Pressed("left") || pressed(in, Key::ArrowLeft, Key::A) ||
                    gamepadJustPressed(in, platform::PadLeft);
  const bool right = in.Script.Pressed("right") || pressed(in, Key::ArrowRight, Key::D) ||
                     gamepadJustPressed(in, platform::PadRight);
  const bool up =
      in.Script.Pressed("up") || pressed(in, Key::ArrowUp, Key::W) || gamepadJustPressed(in, platform::PadUp);
  const bool down = in.Script.Pressed("down") || pressed(in, Key::ArrowDown, Key::S) ||
                    gamepadJustPressed(in, platform::PadDown);
  return {left ? -1 : right ? 1 : 0, up ? -1 : down ? 1 : 0};
}

bool letterJustPressed(const Input& in, char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return false;
  const Key k = static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
  return in.Script.Pressed(std::string_view(&letter, 1)) || in.Devices.KeyPressed(k);
}

bool fullscreenJustPressed(const Input& in) { return in.Devices.KeyPressed(Key::F11); }

}  // namespace ekiroam::game
