// The screen interface of the game, and the questions the script runner may
// ask of a scene that plays a level.
#pragma once

#include <string>

#include "core/error.hpp"
#include "gfx/image.hpp"
#include "level/level.hpp"
#include "platform/api.hpp"

namespace ekiroam::game {

struct Game;
class TrainWaiter;
class PlayerTiler;

// The looping sound a scene wants when it becomes current.
enum class LoopRule { MapMusic, Keep, Stop };

class Scene {
 public:
  virtual ~Scene() = default;
  virtual LoopRule Loop() const { return LoopRule::Stop; }
  // Paints the whole screen; the frame is not cleared between frames.
  virtual void Draw(Game& g, gfx::Image& screen) = 0;
  // One tick (1/60 s). An error ends the program; Termination() ends it normally.
  virtual core::Status Update(Game& g) = 0;
  // The script's questions: a scene that plays a level answers them; the
  // others have none, and the script's waiting steps pass over them.
  virtual TrainWaiter* Waiter() { return nullptr; }
  // A still scene's picture changes only in answer to input: with none, it
  // is neither drawn again nor its time counted, and the loop waits for an
  // event. A scene with any animation, timer or clock is not still.
  virtual bool Still() const { return false; }
  // A moving scene whose picture changes more slowly than the ticks: how
  // many of the ticks after this one leave the picture as it is now when no
  // input comes (0: the next may change it). Those ticks still run; they are
  // neither drawn nor, where the window can wait, woken for one by one.
  virtual int QuietTicks() const { return 0; }
  virtual PlayerTiler* Tiler() { return nullptr; }
};

// The most quiet ticks worth counting: the loop waits at most this long
// (0.2 s) in one go, within what it catches up after a wait.
inline constexpr int kMaxQuietTicks = 12;

// For a picture that is a function of a clock advancing a tick a time: the
// ticks after t in which sig gives what it gives at t, up to kMaxQuietTicks.
template <class Sig>
int TicksAlike(double t, double tick, const Sig& sig) {
  const auto now = sig(t);
  int n = 0;
  while (n < kMaxQuietTicks && sig(t + (n + 1) * tick) == now) n++;
  return n;
}

// Offered by the level scene for the script's waiting steps.
class TrainWaiter {
 public:
  virtual ~TrainWaiter() = default;
  virtual bool ForceUrge(const std::string& name) = 0;
  virtual bool LevelOver() = 0;
  virtual bool MiniPick(const std::string& text) = 0;
  virtual bool RideAtDest() = 0;
  virtual std::string TrackPhaseName() = 0;
  virtual bool TrainHere() = 0;
};

class PlayerTiler {
 public:
  virtual ~PlayerTiler() = default;
  virtual bool PlayerMoving() = 0;
  virtual level::Point PlayerTile() = 0;
};

}  // namespace ekiroam::game
