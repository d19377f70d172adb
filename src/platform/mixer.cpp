#include "platform/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace ekiroam::platform {

namespace {
float clampVolume(double v) { return static_cast<float>(std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0)); }

// Adds n samples of src at volume to acc: each rounded half away from zero,
// as lroundf would, but inline (the library call was most of the mixing).
void addScaled(int32_t* acc, const int16_t* src, size_t n, float volume) {
  if (volume == 1.0f) {
    for (size_t i = 0; i < n; i++) acc[i] += src[i];
    return;
  }
  for (size_t i = 0; i < n; i++) {
    // The float product is exact in a double, and so is adding the half.
    const double p = static_cast<double>(static_cast<float>(src[i]) * volume);
    acc[i] += static_cast<int32_t>(p < 0 ? p - 0.5 : p + 0.5);
  }
}
}  // namespace

Mixer::Mixer() {
  // Room up front so the audio thread seldom allocates.
  inbox_.reserve(64);
  work_.reserve(64);
  voices_.reserve(64);
}

void Mixer::push(Command c) {
  std::lock_guard<std::mutex> lock(mu_);
  inbox_.push_back(std::move(c));
}

PlayerID Mixer::Start(std::shared_ptr<const Clip> clip, double volume, bool loop) {
  if (!clip) return 0;
  const PlayerID id = ++last_;
  push({Op::Start, id, std::move(clip), clampVolume(volume), loop});
  return id;
}

void Mixer::SetVolume(PlayerID id, double volume) {
  if (id != 0) push({Op::Volume, id, nullptr, clampVolume(volume), false});
}

void Mixer::Stop(PlayerID id) {
  if (id != 0) push({Op::Stop, id, nullptr, 0, false});
}

void Mixer::Mix(int16_t* out, int frames) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    work_.swap(inbox_);
  }
  for (Command& c : work_) {
    switch (c.op) {
      case Op::Start:
        if (c.clip->Samples.size() >= 2) voices_.push_back({c.id, std::move(c.clip), 0, c.volume, c.loop});
        break;
      case Op::Volume:
        for (Voice& v : voices_) {
          if (v.id == c.id) v.volume = c.volume;
        }
        break;
      case Op::Stop: std::erase_if(voices_, [&](const Voice& v) { return v.id == c.id; }); break;
    }
  }
  work_.clear();

  const size_t n = static_cast<size_t>(std::max(frames, 0)) * 2;
  acc_.assign(n, 0);
  for (Voice& v : voices_) {
    const std::span<const int16_t> pcm = v.clip->Samples;
    const size_t total = pcm.size() / 2;
    // In stretches up to the clip's end, again from its start when it loops.
    for (size_t i = 0; i < n && v.frame < total;) {
      const size_t count = std::min((n - i) / 2, total - v.frame);
      addScaled(acc_.data() + i, pcm.data() + v.frame * 2, count * 2, v.volume);
      i += count * 2;
      v.frame += count;
      if (v.frame == total && v.loop) v.frame = 0;
    }
  }
  // Players that reached their end are done.
  std::erase_if(voices_, [](const Voice& v) { return v.frame >= v.clip->Samples.size() / 2; });
  for (size_t i = 0; i < n; i++) out[i] = static_cast<int16_t>(std::clamp(acc_[i], -32768, 32767));
}

}  // namespace ekiroam::platform
