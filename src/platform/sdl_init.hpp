// SDL's subsystem start and stop are not safe from two threads at once, and
// the sound device opens on a thread of its own while the window opens on the
// loop's: every SDL_InitSubSystem and SDL_QuitSubSystem of ours holds this.
#pragma once

#include <mutex>

namespace ekiroam::platform {

inline std::mutex& SdlInitLock() {
  static std::mutex mu;
  return mu;
}

}  // namespace ekiroam::platform
