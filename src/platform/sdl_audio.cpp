// The sound device through SDL: 44100 Hz, signed 16-bit stereo, fed by the
// mixer on SDL's audio thread.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/log.hpp"
#include "platform/mixer.hpp"
#include "platform/platform.hpp"
#include "platform/sdl_init.hpp"

namespace ekiroam::platform {

namespace {

// Devices still closing on their own threads. Some drivers have one device
// only, so a new one waits until the old one is shut.
struct Closing {
  std::mutex mu;
  std::condition_variable done;
  int count = 0;  // guarded by mu
};
Closing& closing() {
  static Closing c;
  return c;
}

class DeviceOutput final : public BackgroundAudio {
 public:
  DeviceOutput() = default;
  DeviceOutput(const DeviceOutput&) = delete;
  DeviceOutput& operator=(const DeviceOutput&) = delete;
  ~DeviceOutput() override {
    if (opener_.joinable()) opener_.join();
    if (dev_ == 0) return;
    // Pausing takes the device's lock, so once it returns the callback is
    // not running and will not run again: the mixer may go. Closing waits
    // for SDL to drain its buffers (some 50 ms the player would sit through
    // at quit), so that happens on a thread nobody waits for; a process that
    // ends first takes the device with it.
    SDL_PauseAudioDevice(dev_, 1);
    {
      std::lock_guard lock(closing().mu);
      closing().count++;
    }
    std::thread([dev = dev_] {
      SDL_CloseAudioDevice(dev);
      {
        std::lock_guard lock(SdlInitLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
      SDL_TLSCleanup();
      std::lock_guard lock(closing().mu);
      closing().count--;
      closing().done.notify_all();
    }).detach();
  }

  // Opens the device now (wait) or on a thread of its own.
  void Open(bool wait) {
    if (wait) {
      open();
      return;
    }
    opener_ = std::thread([this] {
      open();
      SDL_TLSCleanup();  // SDL keeps per-thread data (its error text) for threads it did not start
    });
  }

  bool WaitOpen() override {
    std::unique_lock lock(mu_);
    settledCv_.wait(lock, [this] { return state_ != State::Opening; });
    return state_ == State::Open;
  }

  PlayerID Start(std::shared_ptr<const Clip> clip, double volume, bool loop) override {
    // Without a device nothing would ever mix the players away.
    if (failed_.load(std::memory_order_acquire)) return ++silent_;
    return mixer_.Start(std::move(clip), volume, loop);
  }
  void SetVolume(PlayerID id, double volume) override { mixer_.SetVolume(id, volume); }
  void Stop(PlayerID id) override { mixer_.Stop(id); }

 private:
  enum class State { Opening, Open, Failed };

  void open() {
    std::string why = tryOpen();
    if (!why.empty()) {
      core::Logf("ljud: ingen ljudenhet kunde öppnas (%s), spelet fortsätter utan ljud", why);
      failed_.store(true, std::memory_order_release);
    }
    std::lock_guard lock(mu_);
    state_ = why.empty() ? State::Open : State::Failed;
    settledCv_.notify_all();
  }

  // The reason when the device cannot be opened.
  std::string tryOpen() {
    {
      std::unique_lock lock(closing().mu);
      closing().done.wait(lock, [] { return closing().count == 0; });
    }
    {
      std::lock_guard lock(SdlInitLock());
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    }
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough for effects to feel immediate
    want.callback = &DeviceOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants another format.
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev_ == 0) {
      std::string why = SDL_GetError();
      std::lock_guard lock(SdlInitLock());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return why;
    }
    SDL_PauseAudioDevice(dev_, 0);
    return "";
  }

  static void SDLCALL callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<DeviceOutput*>(userdata);
    self->mixer_.Mix(reinterpret_cast<int16_t*>(stream), len / 4);
  }

  Mixer mixer_;
  SDL_AudioDeviceID dev_ = 0;  // written by the opener before state_ settles
  std::thread opener_;
  std::mutex mu_;
  std::condition_variable settledCv_;
  State state_ = State::Opening;  // guarded by mu_
  std::atomic<bool> failed_{false};
  PlayerID silent_ = 1'000'000'000;  // ids handed out after a failed open
};

}  // namespace

std::unique_ptr<AudioOutput> OpenAudio() {
  auto out = std::make_unique<DeviceOutput>();
  out->Open(true);
  if (!out->WaitOpen()) return std::make_unique<SilentOutput>();
  return out;
}

std::unique_ptr<BackgroundAudio> OpenAudioInBackground() {
  auto out = std::make_unique<DeviceOutput>();
  out->Open(false);
  return out;
}

}  // namespace ekiroam::platform
