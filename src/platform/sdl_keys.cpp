#include "platform/sdl_keys.hpp"

#include <array>

#include "platform/platform.hpp"

namespace ekiroam::platform {

Key KeyFromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  }
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_UP: return Key::ArrowUp;
    case SDL_SCANCODE_DOWN: return Key::ArrowDown;
    case SDL_SCANCODE_LEFT: return Key::ArrowLeft;
    case SDL_SCANCODE_RIGHT: return Key::ArrowRight;
    case SDL_SCANCODE_LSHIFT: return Key::ShiftLeft;
    case SDL_SCANCODE_RSHIFT: return Key::ShiftRight;
    case SDL_SCANCODE_LCTRL: return Key::ControlLeft;
    case SDL_SCANCODE_RCTRL: return Key::ControlRight;
    case SDL_SCANCODE_LALT: return Key::AltLeft;
    case SDL_SCANCODE_RALT: return Key::AltRight;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equal;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    case SDL_SCANCODE_LEFTBRACKET: return Key::BracketLeft;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::BracketRight;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    default: return Key::Unknown;
  }
}

int StandardButton(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadA;
    case SDL_CONTROLLER_BUTTON_B: return PadB;
    case SDL_CONTROLLER_BUTTON_X: return PadX;
    case SDL_CONTROLLER_BUTTON_Y: return PadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadLB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadRB;
    case SDL_CONTROLLER_BUTTON_BACK: return PadBack;
    case SDL_CONTROLLER_BUTTON_START: return PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadLStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadRStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadRight;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadGuide;
    default: return -1;
  }
}

int StandardAxis(SDL_GameControllerAxis a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return 0;
    case SDL_CONTROLLER_AXIS_LEFTY: return 1;
    case SDL_CONTROLLER_AXIS_RIGHTX: return 2;
    case SDL_CONTROLLER_AXIS_RIGHTY: return 3;
    default: return -1;
  }
}

int TriggerButton(SDL_GameControllerAxis a) {
  if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return PadLT;
  if (a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return PadRT;
  return -1;
}

namespace {

// SDL knows the layout once its video part runs; the game asks before the
// window opens, so the first question starts it (and it stays).
bool keymapReady() {
  static const bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return ready;
}

SDL_Scancode scancodeOf(Key k) {
  static const auto table = [] {
    std::array<SDL_Scancode, KeyCount> t{};
    for (int sc = SDL_NUM_SCANCODES - 1; sc > 0; --sc) {  // the lowest scancode of a key wins
      const Key key = KeyFromScancode(static_cast<SDL_Scancode>(sc));
      if (key != Key::Unknown) t[static_cast<size_t>(key)] = static_cast<SDL_Scancode>(sc);
    }
    return t;
  }();
  const size_t i = static_cast<size_t>(k);
  return i < table.size() ? table[i] : SDL_SCANCODE_UNKNOWN;
}

}  // namespace

std::string KeyLabel(Key k) {
  const SDL_Scancode sc = scancodeOf(k);
  if (sc == SDL_SCANCODE_UNKNOWN || !keymapReady()) return "";
  const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(sc));
  return name != nullptr ? name : "";
}

Key KeyOfLetter(char letter) {
  if (letter < 'a' || letter > 'z' || !keymapReady()) return Key::Unknown;
  return KeyFromScancode(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(letter)));
}

double AxisValue(Sint16 raw) { return raw < 0 ? raw / 32768.0 : raw / 32767.0; }

}  // namespace ekiroam::platform
