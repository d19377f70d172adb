// Sound effects and the one looping sound (map music or a level's murmur).
// Every clip is made ready once at start (decoded, or its file mapped), so
// playing opens no file. An absent Audio (the -mute option, or a
// default-constructed one) accepts every call and does nothing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "level/level.hpp"
#include "platform/api.hpp"

namespace ekiroam::ui {

// The clips, in the order they are loaded (the four departure melodies last).
inline constexpr std::array<const char*, 22> AllSounds = {
    "melody-approach", "announce", "door-chime", "chatter",  "music-map", "gate-beep", "gate-deny", "kiosk",
    "toilet",          "learn",    "confirm",    "cancel",   "transfer",  "win",       "lose",      "staff",
    "plane",           "bus-horn", "melody-a",   "melody-b", "melody-c",  "melody-d",
};

// Opens the platform's sound output; called only when sound is wanted.
using OutputFactory = std::function<std::unique_ptr<platform::AudioOutput>()>;
// Reads the bytes of the clip file "sound/<name>.wav" of the resource folder.
using ClipReader = std::function<core::Result<std::string>(const std::string& name)>;
// The reader through the resource folder.
core::Result<std::string> readClipFile(const std::string& name);
// Makes the clip of a name ready to play.
using ClipLoader =
    std::function<core::Result<std::shared_ptr<const platform::Clip>>(const std::string& name)>;

class Audio {
 public:
  // Absent: every operation does nothing.
  Audio() = default;

  bool Present() const { return ctx != nullptr; }

  // One effect at clamp(effects × volume × master); effects overlap freely
  // and end by themselves. Nothing for volume ≤ 0 or an unknown clip.
  void Play(std::string_view name, double volume);
  // The looping sound. The loop already playing under this name only
  // changes its volume and keeps running; another name replaces it; volume
  // ≤ 0 stops it. An unknown clip leaves no loop playing.
  void Loop(std::string_view name, double volume);
  void StopLoop();
  // Each clamped to 0..1; the running loop follows at once, effects already
  // playing keep their volume.
  void SetVolumes(double master, double effects, double music);

  double Master() const { return master; }
  double Effects() const { return effects; }
  double Music() const { return music; }
  // The clip name of the loop now playing, "" when none.
  const std::string& LoopName() const { return loopName; }
  bool HasClip(std::string_view name) const { return clips.find(name) != clips.end(); }

 private:
  friend core::Result<Audio> loadAudio(bool mute, const OutputFactory& open, const ClipLoader& load);

  std::unique_ptr<platform::AudioOutput> ctx;
  std::map<std::string, std::shared_ptr<const platform::Clip>, std::less<>> clips;
  platform::PlayerID loop = 0;
  std::string loopName;
  double loopBase = 0;
  double master = 1, effects = 1, music = 1;
};

// Absent when mute (nothing is opened or read); otherwise opens the output
// and makes all clips of AllSounds ready in order (this form decodes them). A clip that cannot be read
// fails with the reader's error, one that is no valid WAV with
// "ljud NAME: cause".
core::Result<Audio> newAudio(bool mute, const OutputFactory& open, const ClipReader& read);
// The same through the resource folder, each clip by LoadClipFile.
core::Result<Audio> newAudio(bool mute, const OutputFactory& open);

// The clip "sound/<name>.wav" of the resource folder: when it is in the
// game's own format (16-bit stereo at its rate) the file is mapped read-only
// and played from where its samples lie, nothing copied or read before it
// sounds; else it is read whole and decoded. An error as newAudio reports it.
core::Result<std::shared_ptr<const platform::Clip>> LoadClipFile(const std::string& name);

// WAV to 16-bit stereo at the file's own rate (no resampling): mono is
// doubled, beyond two channels the first two are kept; 8-, 24- and 32-bit
// integer and 32- and 64-bit float samples are converted.
core::Result<platform::PCM> DecodeWAV(std::string_view bytes);

// The departure melody of a level: "melody-" + its Melody when set (a name
// without a clip stays silent), else one of melody-a..d chosen by the 32-bit
// FNV-1a hash of Station followed by ID, so a station keeps its melody.
std::string MelodyFor(const level::Level& lvl);
std::string melodyFor(std::string_view melody, std::string_view station, std::string_view id);

}  // namespace ekiroam::ui
