// The SDL side of the platform: the window and fixed-rate loop, and the
// sound device. The declarations here include no SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/error.hpp"
#include "platform/api.hpp"

namespace ekiroam::platform {

// Opens the window and runs the loop until the window is closed (success),
// Update returns Termination() (success) or another error (returned).
core::Status Run(App& app, const WindowOptions& options);

// Shows a message box with an error (SDL_ShowSimpleMessageBox) for a player
// who started the game without a terminal. Under the dummy video driver
// (tests, headless runs) nothing is shown; false then, or when no box could
// be shown.
bool ShowError(const std::string& title, const std::string& text);

// The keyboard layout: the label SDL gives the key at a position ("M",
// "Return"; "" when it cannot tell), and where the key labelled with a
// lower-case letter sits (Unknown when no key has that label).
std::string KeyLabel(Key k);
Key KeyOfLetter(char letter);

// The sound device: 44100 Hz, signed 16-bit stereo, mixing started players
// on SDL's audio thread. When no device opens, a silent output is returned
// and one line is logged, so the game plays on.
std::unique_ptr<AudioOutput> OpenAudio();

// The same device, opened on a thread of its own so that the first frame
// need not wait for it (a sound server can take tens of milliseconds to
// answer). Players started before it is open sound from when it is; when it
// cannot open, one line is logged and the output stays silent. Closing it
// does not wait for SDL to drain the device.
class BackgroundAudio : public AudioOutput {
 public:
  // Blocks until the device is open (true) or has failed (false).
  virtual bool WaitOpen() = 0;
};
std::unique_ptr<BackgroundAudio> OpenAudioInBackground();

// A window that only shows frames, as the loop shows them: for measuring what
// a present costs with a given driver and window size.
class Presenter {
 public:
  static core::Result<std::unique_ptr<Presenter>> Open(const WindowOptions& options);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  // False when the frame was skipped: the same as the one on screen.
  core::Result<bool> Present(const gfx::Image& frame);
  // The SDL renderer in use ("software", "opengl", …).
  std::string Renderer() const;
  // The SDL pixel format of the texture the frame is packed into.
  uint32_t TextureFormat() const;
  // The window's pixels after the last present (where the renderer can read
  // them back: the software one can).
  core::Result<gfx::Image> ReadBack();

 private:
  struct Impl;
  explicit Presenter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ekiroam::platform
