// The floor of this stack: what a minimal SDL2 program costs doing the least
// the game's loop could do. bench/idle.sh measures it beside the game, so a
// scene's cost reads as a multiple of it.
//
//   ekiroam_floor present   a still 320×180 frame presented at 60 Hz, scaled as the game scales it
//   ekiroam_floor wake      a 60 Hz wake-up that presents nothing
//   ekiroam_floor wait      waits for events only
//   ekiroam_floor MODE sound  the same with a sound device open as the game opens it
//                             (44100 Hz, 16-bit stereo, 1024 frames), fed silence
//
// Runs until it is killed or its window is closed. The window size is the
// game's: SCALE (default 4) times 320×180. SAMPLES sets the sound device's
// buffer in frames (default 1024, the game's), to weigh a larger buffer's
// fewer wake-ups against its longer delay.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

bool pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0)
    if (e.type == SDL_QUIT) return false;
  return true;
}

void sleepToNextTick(std::chrono::steady_clock::time_point& next) {
  next += std::chrono::microseconds(16667);
  const auto now = std::chrono::steady_clock::now();
  if (next < now) next = now;
  std::this_thread::sleep_until(next);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "present";
  const char* scaleText = std::getenv("SCALE");
  const int scale = scaleText != nullptr && std::atoi(scaleText) > 0 ? std::atoi(scaleText) : 4;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  if (argc > 2 && std::strcmp(argv[2], "sound") == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    const char* samplesText = std::getenv("SAMPLES");
    want.samples = static_cast<Uint16>(
        samplesText != nullptr && std::atoi(samplesText) > 0 ? std::atoi(samplesText) : 1024);
    want.callback = [](void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<size_t>(len)); };
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) return 1;
    SDL_PauseAudioDevice(dev, 0);
  }
  SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                                     180 * scale, SDL_WINDOW_RESIZABLE);
  if (win == nullptr) return 1;
  auto next = std::chrono::steady_clock::now();
  if (std::strcmp(mode, "wait") == 0) {
    SDL_Event e;
    while (SDL_WaitEvent(&e) != 0)
      if (e.type == SDL_QUIT) break;
  } else if (std::strcmp(mode, "wake") == 0) {
    while (pump()) sleepToNextTick(next);
  } else {
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (ren == nullptr) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (ren == nullptr) return 1;
    SDL_Texture* tex =
        SDL_CreateTexture(ren, SDL_GetWindowPixelFormat(win), SDL_TEXTUREACCESS_STREAMING, 320, 180);
    if (tex == nullptr) return 1;
    std::vector<Uint32> px(320 * 180, 0x00181425);
    SDL_UpdateTexture(tex, nullptr, px.data(), 320 * 4);
    while (pump()) {
      const auto before = std::chrono::steady_clock::now();
      SDL_RenderCopy(ren, tex, nullptr, nullptr);
      SDL_RenderPresent(ren);
      // A present that did not wait for vsync leaves the rest of the frame to sleep.
      if (std::chrono::steady_clock::now() - before < std::chrono::milliseconds(8)) {
        sleepToNextTick(next);
      } else {
        next = std::chrono::steady_clock::now();
      }
    }
  }
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
