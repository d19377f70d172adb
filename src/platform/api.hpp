// What the game sees of the platform, with no SDL in sight: the input
// snapshot of one tick, the audio output interface and the loop's view of
// the game. Header-only, so that the game and its tests include it without
// linking the SDL side.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "gfx/image.hpp"

namespace ekiroam::platform {

// The logical screen: every frame is this size.
inline constexpr int ScreenW = 320;
inline constexpr int ScreenH = 180;
inline constexpr int TicksPerSecond = 60;
inline constexpr double TickSec = 1.0 / TicksPerSecond;  // the game advances in ticks of this

// Keyboard keys by physical position (a US layout names them).
// clang-format off
enum class Key : uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Enter, Space, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight,
  Minus, Equal, Comma, Period, Slash, Semicolon, Quote, BracketLeft, BracketRight, Backslash, Backquote,
  Count
};
// clang-format on
inline constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

// W3C standard gamepad layout numbering.
enum PadButton : int {
  PadA = 0,  // bottom face button
  PadB = 1,  // right face button
  PadX = 2,  // left face button
  PadY = 3,  // top face button
  PadLB = 4,
  PadRB = 5,
  PadLT = 6,
  PadRT = 7,
  PadBack = 8,  // left centre button (back/select)
  PadStart = 9,
  PadLStick = 10,
  PadRStick = 11,
  PadUp = 12,
  PadDown = 13,
  PadLeft = 14,
  PadRight = 15,
  PadGuide = 16,
  // The left stick pushed beyond half way, as buttons, so that a menu moves
  // once per push: set by the tracker from axes 0 and 1.
  PadStickUp = 17,
  PadStickDown = 18,
  PadStickLeft = 19,
  PadStickRight = 20,
};
inline constexpr int PadButtonCount = 21;
// Axes: 0 left stick x, 1 left stick y (negative = up), 2 right x, 3 right y.
inline constexpr int PadAxisCount = 4;

// One gamepad that the platform offers in the standard layout.
struct PadState {
  int ID = 0;  // stays the same while the pad is connected
  std::array<bool, PadButtonCount> Held{};
  // Ticks the button has been held, this one included; 0 when up. A button
  // pressed and released between two ticks counts as held for one tick.
  std::array<int, PadButtonCount> HeldTicks{};
  std::array<double, PadAxisCount> Axes{};  // each −1..1

  bool ButtonHeld(int b) const { return b >= 0 && b < PadButtonCount && Held[static_cast<size_t>(b)]; }
  bool ButtonJustPressed(int b) const {
    return b >= 0 && b < PadButtonCount && HeldTicks[static_cast<size_t>(b)] == 1;
  }
  double Axis(int a) const { return a >= 0 && a < PadAxisCount ? Axes[static_cast<size_t>(a)] : 0.0; }
};

// The devices as one tick sees them.
struct InputSnapshot {
  // Down in this tick. A key pressed and released since the last tick is
  // reported held (and pressed) for this one tick, so no tap is lost.
  std::bitset<KeyCount> Held;
  // Went down since the last tick.
  std::bitset<KeyCount> Pressed;
  std::vector<PadState> Pads;
  // The window has the keyboard focus; FocusLost: it lost it since the
  // last tick (even when it came back in between).
  bool Focused = true;
  bool FocusLost = false;
  // The keyboard layout changed since the last tick: the keys' labels (and
  // where each letter sits) may be others now.
  bool KeymapChanged = false;
  // The mouse pointer on the logical screen (-1, -1 when off the frame);
  // moved since the last tick; the left button clicked since the last tick
  // (at MouseX, MouseY).
  int MouseX = -1, MouseY = -1;
  bool MouseMoved = false;
  bool Clicked = false;
  // The left button is down (or was clicked since the last tick).
  bool MouseHeld = false;

  bool KeyHeld(Key k) const { return Held.test(static_cast<size_t>(k)); }
  bool KeyPressed(Key k) const { return Pressed.test(static_cast<size_t>(k)); }
  // For tests and scripted drivers.
  void Press(Key k) {
    Held.set(static_cast<size_t>(k));
    Pressed.set(static_cast<size_t>(k));
  }
  void Hold(Key k) { Held.set(static_cast<size_t>(k)); }
};

// Decoded sound: interleaved 16-bit stereo samples (left, right) at 44100 Hz.
using PCM = std::vector<int16_t>;
inline constexpr int SampleRate = 44100;

// A sound ready to play: Samples (as in PCM) lie in Storage, which lives as
// long as the clip: decoded samples, or a clip file mapped straight into
// memory.
struct Clip {
  std::span<const int16_t> Samples;
  std::shared_ptr<const void> Storage;
};
// A clip that holds decoded samples.
inline std::shared_ptr<const Clip> MakeClip(PCM samples) {
  auto pcm = std::make_shared<const PCM>(std::move(samples));
  return std::make_shared<const Clip>(Clip{*pcm, pcm});
}

// Identifies a started player; 0 is none.
using PlayerID = uint64_t;

// The sound output. Called from the game thread only; mixing happens
// elsewhere. Players that do not loop end by themselves.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts a player of clip at volume (0..1), repeating the whole clip
  // endlessly when loop is set. 0 when no player could be created.
  virtual PlayerID Start(std::shared_ptr<const Clip> clip, double volume, bool loop) = 0;
  // Changes a running player's volume; unknown or ended players are ignored.
  virtual void SetVolume(PlayerID id, double volume) = 0;
  // Stops and forgets a player; unknown or ended players are ignored.
  virtual void Stop(PlayerID id) = 0;
};

// An output that plays nothing: the fallback when no sound device opens.
class SilentOutput final : public AudioOutput {
 public:
  PlayerID Start(std::shared_ptr<const Clip>, double, bool) override { return ++last_; }
  void SetVolume(PlayerID, double) override {}
  void Stop(PlayerID) override {}

 private:
  PlayerID last_ = 0;
};

// The window the game asks for. The loop applies a change as soon as the
// value differs from the one it applied last, so a user's own resizing stays
// until the game asks for another size.
struct WindowState {
  int Width = ScreenW * 4, Height = ScreenH * 4;
  bool Fullscreen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The pointer hides itself after this long without moving (milliseconds).
inline constexpr uint32_t kPointerHideMs = 3000;

// How the window opens.
struct WindowOptions {
  std::string Title = "Ekiroam";
  std::optional<gfx::Image> Icon;
  WindowState State;
  bool Resizable = true;
  bool VSync = true;
  uint32_t PointerHideMs = kPointerHideMs;
};

// The regular end of the program: returned by Update to stop the loop with
// success, as opposed to a real error.
inline core::Error Termination() { return core::Error("ekiroam: regular termination"); }
inline bool IsTermination(const core::Error& e) {
  return e.Cause() == nullptr && e.Message() == "ekiroam: regular termination";
}

// The game as the loop drives it: Update exactly 60 times per second of real
// time, Draw once per displayed frame, both on the loop's thread.
class App {
 public:
  virtual ~App() = default;
  // One tick. Termination() ends the loop with success; any other error
  // ends it with that error.
  virtual core::Status Update(const InputSnapshot& input) = 0;
  // Paints the whole ScreenW×ScreenH frame.
  virtual void Draw(gfx::Image& screen) = 0;
  // The window size and full-screen state wanted now.
  virtual WindowState Window() const = 0;
  // The window was closed (or the program asked to stop from outside): the
  // loop ends with success right after this returns.
  virtual void Closing() {}
  // False when the picture is the one drawn last: the loop then neither
  // draws nor compares it.
  virtual bool PictureChanged() const { return true; }
  // Nothing but input can change the picture: the loop may wait for an
  // event instead of ticking, and runs one tick when one comes.
  virtual bool Idle() const { return false; }
  // The ticks to come that leave the picture as it is without input: the
  // loop may wait that long (for an event at most), then run them all.
  virtual int QuietTicks() const { return 0; }
};

}  // namespace ekiroam::platform
