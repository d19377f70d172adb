// The software mixer behind the sound device. The game thread starts, turns
// and stops players; the audio thread mixes. They meet only in a short queue
// of commands: the lock is held to push one command or to swap the queue
// out, never while mixing. No SDL here.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/api.hpp"

namespace ekiroam::platform {

class Mixer final : public AudioOutput {
 public:
  Mixer();
  // Game thread.
  PlayerID Start(std::shared_ptr<const Clip> clip, double volume, bool loop) override;
  void SetVolume(PlayerID id, double volume) override;
  void Stop(PlayerID id) override;

  // Audio thread: fills frames stereo frames (2·frames samples) of out.
  void Mix(int16_t* out, int frames);
  // Players still sounding, as the audio thread last saw them.
  size_t Voices() const { return voices_.size(); }

 private:
  enum class Op { Start, Volume, Stop };
  struct Command {
    Op op = Op::Start;
    PlayerID id = 0;
    std::shared_ptr<const Clip> clip;
    float volume = 0;
    bool loop = false;
  };
  struct Voice {
    PlayerID id = 0;
    std::shared_ptr<const Clip> clip;
    size_t frame = 0;
    float volume = 0;
    bool loop = false;
  };
  void push(Command c);

  std::mutex mu_;
  std::vector<Command> inbox_;  // guarded by mu_
  PlayerID last_ = 0;           // game thread only
  std::vector<Command> work_;   // audio thread only
  std::vector<Voice> voices_;   // audio thread only
  std::vector<int32_t> acc_;    // audio thread only
};

}  // namespace ekiroam::platform
