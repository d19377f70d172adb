#include "ui/audio.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>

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

// The fmt fields and the place of the data chunk of a WAV file, as far as
// bytes holds them; error set for a file that is none.
struct wavChunks {
  std::string error;
  bool haveData = false;
  uint16_t format = 0, channels = 0, bits = 0, block = 0;
  uint32_t rate = 0;
  size_t body = 0, size = 0;  // the data chunk: where its bytes start, its size as written
};

wavChunks walkChunks(std::string_view b) {
  wavChunks w;
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    w.error = "ingen RIFF/WAVE-fil";
    return w;
  }
  bool haveFmt = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const size_t size = le32(b, at + 4);
    const size_t body = at + 8;
    const size_t avail = std::min(size, b.size() - body);
    if (id == "fmt ") {
      if (avail < 16) {
        w.error = core::Sprintf("fmt-delen är för kort (%d byte)", static_cast<int>(avail));
        return w;
      }
      w.format = le16(b, body);
      w.channels = le16(b, body + 2);
      w.rate = static_cast<uint32_t>(le32(b, body + 4));
      w.block = le16(b, body + 12);
      w.bits = le16(b, body + 14);
      if (w.format == kFormatExtensible) {
        if (avail < 26) {
          w.error = core::Sprintf("fmt-delen är för kort (%d byte)", static_cast<int>(avail));
          return w;
        }
        w.format = le16(b, body + 24);  // the first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt) w.error = "data kommer före fmt";
      w.haveData = true;
      w.body = body;
      w.size = size;
      return w;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
    if (at < body) break;           // a size that wraps around
  }
  w.error = haveFmt ? "data-delen saknas" : "fmt-delen saknas";
  return w;
}

// Already the game's own format (all the shipped clips are): 16-bit stereo
// little-endian samples at its rate, taken as they are.
bool ownFormat(const wavChunks& w) {
  return w.format == kFormatPCM && w.bits == 16 && w.channels == 2 && w.block == 4 &&
         w.rate == static_cast<uint32_t>(platform::SampleRate) && std::endian::native == std::endian::little;
}

// The clip of a file's bytes decoded; an error names the clip.
core::Result<std::shared_ptr<const platform::Clip>> decodeClip(const std::string& name,
                                                               std::string_view bytes) {
  auto pcm = DecodeWAV(bytes);
  if (!pcm) return core::Failf("ljud %s: %w", name, pcm.error());
  return platform::MakeClip(std::move(*pcm));
}

// The clip file at path mapped read-only, its samples where they lie in the
// file: none when it cannot be mapped or is not in the game's own format.
// The pages are read in as the clip plays (the kernel is asked to read them
// ahead now), so starting costs neither a copy nor memory of its own. A file
// cut short under a running game would fault as it plays; installs replace
// their files rather than rewrite them in place.
std::shared_ptr<const platform::Clip> mapOwnFormat(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* at = MAP_FAILED;
  size_t size = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<size_t>(st.st_size) <= res::SizeLimit(path)) {
    size = static_cast<size_t>(st.st_size);
    at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);  // the mapping keeps the file open
  if (at == MAP_FAILED) return nullptr;
  std::shared_ptr<const void> storage(at, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
  const std::string_view bytes(static_cast<const char*>(at), size);
  const wavChunks w = walkChunks(bytes);
  // Chunks start at even offsets, so the samples are aligned; checked all the same.
  if (!w.error.empty() || !ownFormat(w) || w.body % alignof(int16_t) != 0) return nullptr;
  const size_t frames = std::min(w.size, size - w.body) / 4;
  ::madvise(at, size, MADV_WILLNEED);
  const auto* samples = reinterpret_cast<const int16_t*>(bytes.data() + w.body);
  return std::make_shared<const platform::Clip>(
      platform::Clip{std::span<const int16_t>(samples, frames * 2), std::move(storage)});
}

}  // namespace

core::Result<std::string> readClipFile(const std::string& name) {
  return res::ReadFile("sound", name + ".wav");
}

core::Result<platform::PCM> DecodeWAV(std::string_view b) {
  const wavChunks w = walkChunks(b);
  if (!w.error.empty()) return core::Fail(core::Error(w.error));
  const auto [format, channels, bits, block, rate] =
      std::tuple{w.format, w.channels, w.bits, w.block, w.rate};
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
  const size_t frames = std::min(w.size, b.size() - w.body) / block;
  platform::PCM out(frames * 2);
  if (frames == 0) return out;  // an empty data chunk: a silent clip
  if (ownFormat(w)) {
    std::memcpy(out.data(), b.data() + w.body, frames * 4);
    return out;
  }
  for (size_t f = 0; f < frames; f++) {
    const size_t p = w.body + f * block;
    const int16_t l = sampleAt(b, p, format, bits);
    const int16_t r = channels == 1 ? l : sampleAt(b, p + bytesPer, format, bits);
    out[f * 2] = l, out[f * 2 + 1] = r;
  }
  return out;
}

core::Result<std::shared_ptr<const platform::Clip>> LoadClipFile(const std::string& name) {
  if (auto path = res::Path({"sound", name + ".wav"}); path) {
    if (auto clip = mapOwnFormat(*path)) return clip;
  }
  EK_ASSIGN_OR_RETURN(auto bytes, readClipFile(name));
  return decodeClip(name, bytes);
}

// Behind both forms of newAudio (the friend of Audio).
core::Result<Audio> loadAudio(bool mute, const OutputFactory& open, const ClipLoader& load) {
  Audio a;
  if (mute) return a;
  a.ctx = open ? open() : nullptr;
  if (!a.ctx) a.ctx = std::make_unique<platform::SilentOutput>();
  for (const char* name : AllSounds) {
    EK_ASSIGN_OR_RETURN(auto clip, load(name));
    a.clips.emplace(name, std::move(clip));
  }
  return a;
}

core::Result<Audio> newAudio(bool mute, const OutputFactory& open, const ClipReader& read) {
  return loadAudio(mute, open,
                   [&read](const std::string& name) -> core::Result<std::shared_ptr<const platform::Clip>> {
                     EK_ASSIGN_OR_RETURN(auto bytes, read(name));
                     return decodeClip(name, bytes);
                   });
}

core::Result<Audio> newAudio(bool mute, const OutputFactory& open) {
  return loadAudio(mute, open, LoadClipFile);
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
