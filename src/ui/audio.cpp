#include "ui/audio.hpp"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/format.hpp"
#include "res/res.hpp"

namespace ekiroam::ui {

namespace {

double clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

uint32_t le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

constexpr uint16_t kFormatPCM = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

// One sample of the given encoding as 16-bit.
int16_t sampleAt(std::string_view b, size_t at, uint16_t format, int bits) {
  if (format == kFormatFloat) {
    double v = 0;
    if (bits == 32) {
      float f;
      uint32_t u = le32(b, at);
      std::memcpy(&f, &u, 4);
      v = f;
    } else {
      uint64_t u = static_cast<uint64_t>(le32(b, at)) | static_cast<uint64_t>(le32(b, at + 4)) << 32;
      std::memcpy(&v, &u, 8);
    }
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  switch (bits) {
    case 8: return static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(b[at])) - 128) * 256);
    case 16: return static_cast<int16_t>(le16(b, at));
    case 24: return static_cast<int16_t>(le16(b, at + 1));  // the top two bytes
    default: return static_cast<int16_t>(le16(b, at + 2));  // 32
  }
}

}  // namespace

core::Result<std::string> readClipFile(const std::string& name) {
  return res::ReadFile("sound", name + ".wav");
}

core::Result<platform::PCM> DecodeWAV(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    return core::Failf("ingen RIFF/WAVE-fil");
  }
  bool haveFmt = false;
  uint16_t format = 0, channels = 0, bits = 0, block = 0;
  uint32_t rate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const size_t size = le32(b, at + 4);
    const size_t body = at + 8;
    const size_t avail = std::min(size, b.size() - body);
    if (id == "fmt ") {
      if (avail < 16) return core::Failf("fmt-delen är för kort (%d byte)", static_cast<int>(avail));
      format = le16(b, body);
      channels = le16(b, body + 2);
      rate = static_cast<uint32_t>(le32(b, body + 4));
      block = le16(b, body + 12);
      bits = le16(b, body + 14);
      if (format == kFormatExtensible) {
        if (avail < 26) return core::Failf("fmt-delen är för kort (%d byte)", static_cast<int>(avail));
        format = le16(b, body + 24);  // the first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt) return core::Failf("data kommer före fmt");
      if (channels == 0) return core::Failf("0 kanaler");
      // Clips are never resampled: another rate would play at the wrong speed.
      if (rate != static_cast<uint32_t>(platform::SampleRate))
        return core::Failf("%d Hz, spelet kräver %d Hz", static_cast<long long>(rate), platform::SampleRate);
      const bool ok = (format == kFormatPCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                      (format == kFormatFloat && (bits == 32 || bits == 64));
      if (!ok) return core::Failf("formatet %d med %d bitar stöds inte", format, bits);
      const size_t bytesPer = bits / 8;
      if (block < bytesPer * channels) return core::Failf("ogiltig blockstorlek %d", block);
      // A size past the end of the file (streamed writers) keeps the whole frames there are.
      const size_t frames = avail / block;
      platform::PCM out(frames * 2);
      if (frames == 0) return out;  // an empty data chunk: a silent clip
      if (format == kFormatPCM && bits == 16 && channels == 2 && block == 4 &&
          std::endian::native == std::endian::little) {
        // Already the game's own format (all the shipped clips are): taken as it is.
        std::memcpy(out.data(), b.data() + body, frames * 4);
        return out;
      }
      for (size_t f = 0; f < frames; f++) {
        const size_t p = body + f * block;
        const int16_t l = sampleAt(b, p, format, bits);
        const int16_t r = channels == 1 ? l : sampleAt(b, p + bytesPer, format, bits);
        out[f * 2] = l, out[f * 2 + 1] = r;
      }
      return out;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
    if (at < body) break;           // a size that wraps around
  }
  if (!haveFmt) return core::Failf("fmt-delen saknas");
  return core::Failf("data-delen saknas");
}

core::Result<Audio> newAudio(bool mute, const OutputFactory& open, const ClipReader& read) {
  Audio a;
  if (mute) return a;
  a.ctx = open ? open() : nullptr;
  if (!a.ctx) a.ctx = std::make_unique<platform::SilentOutput>();
  for (const char* name : AllSounds) {
    EK_ASSIGN_OR_RETURN(auto bytes, read(name));
    auto pcm = DecodeWAV(bytes);
    if (!pcm) return core::Failf("ljud %s: %w", name, pcm.error());
    a.clips.emplace(name, std::make_shared<const platform::PCM>(std::move(*pcm)));
  }
  return a;
}

void Audio::Play(std::string_view name, double volume) {
  if (!ctx || !(volume > 0)) return;
  auto it = clips.find(name);
  if (it == clips.end()) return;
  const double v = clamp01(effects * volume * master);
  if (v > 0) ctx->Start(it->second, v, false);
}

void Audio::Loop(std::string_view name, double volume) {
  if (!ctx) return;
  if (!(volume > 0)) {
    StopLoop();
    return;
  }
  if (loop != 0 && loopName == name) {
    loopBase = volume;
    ctx->SetVolume(loop, clamp01(volume * music * master));
    return;
  }
  StopLoop();
  auto it = clips.find(name);
  if (it == clips.end()) return;
  const platform::PlayerID id = ctx->Start(it->second, clamp01(music * volume * master), true);
  if (id == 0) return;  // no player: no loop, and nothing to report
  loop = id;
  loopName = std::string(name);
  loopBase = volume;
}

void Audio::StopLoop() {
  if (ctx && loop != 0) ctx->Stop(loop);
  loop = 0;
  loopName.clear();
  loopBase = 0;
}

void Audio::SetVolumes(double m, double e, double mu) {
  master = clamp01(m), effects = clamp01(e), music = clamp01(mu);
  if (ctx && loop != 0) ctx->SetVolume(loop, clamp01(music * loopBase * master));
}

std::string melodyFor(std::string_view melody, std::string_view station, std::string_view id) {
  if (!melody.empty()) return "melody-" + std::string(melody);
  uint32_t h = 2166136261u;
  for (std::string_view part : {station, id}) {
    for (char c : part) {
      h ^= static_cast<uint8_t>(c);
      h *= 16777619u;
    }
  }
  return std::string("melody-") + static_cast<char>('a' + h % 4);
}

std::string MelodyFor(const level::Level& lvl) { return melodyFor(lvl.Melody, lvl.Station, lvl.ID); }

}  // namespace ekiroam::ui
