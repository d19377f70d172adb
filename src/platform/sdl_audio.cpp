// The sound device through SDL: 44100 Hz, signed 16-bit stereo, fed by the
// mixer on SDL's audio thread.
#include <SDL.h>

#include "core/log.hpp"
#include "platform/mixer.hpp"
#include "platform/platform.hpp"

namespace ekiroam::platform {

namespace {

class DeviceOutput final : public AudioOutput {
 public:
  DeviceOutput() = default;
  DeviceOutput(const DeviceOutput&) = delete;
  DeviceOutput& operator=(const DeviceOutput&) = delete;
  ~DeviceOutput() override {
    // Closing waits for a running callback, so the mixer outlives it.
    if (dev_ != 0) SDL_CloseAudioDevice(dev_);
    if (inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The reason when the device cannot be opened.
  std::string Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    inited_ = true;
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
    if (dev_ == 0) return SDL_GetError();
    SDL_PauseAudioDevice(dev_, 0);
    return "";
  }

  PlayerID Start(std::shared_ptr<const PCM> pcm, double volume, bool loop) override {
    return mixer_.Start(std::move(pcm), volume, loop);
  }
  void SetVolume(PlayerID id, double volume) override { mixer_.SetVolume(id, volume); }
  void Stop(PlayerID id) override { mixer_.Stop(id); }

 private:
  static void SDLCALL callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<DeviceOutput*>(userdata);
    self->mixer_.Mix(reinterpret_cast<int16_t*>(stream), len / 4);
  }

  Mixer mixer_;
  SDL_AudioDeviceID dev_ = 0;
  bool inited_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenAudio() {
  auto out = std::make_unique<DeviceOutput>();
  if (std::string why = out->Open(); !why.empty()) {
    out.reset();
    core::Logf("ljud: ingen ljudenhet kunde öppnas (%s), spelet fortsätter utan ljud", why);
    return std::make_unique<SilentOutput>();
  }
  return out;
}

}  // namespace ekiroam::platform
