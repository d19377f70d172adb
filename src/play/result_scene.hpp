// The result screen: a panel over the frozen station telling what happened
// in the run and what it earned.
#pragma once

#include <string>

#include "game/flow.hpp"
#include "game/scene.hpp"
#include "play/result_review.hpp"
#include "sim/run.hpp"

namespace ekiroam::game {

// Opened over the level scene, which stays beneath it (and keeps the run
// alive) until the result screen is left.
class ResultScene : public Scene {
 public:
  ResultScene(const sim::Run& r, const LevelOutcome& o, std::string levelID, bool endlessRun)
      : run(r), outcome(o), id(std::move(levelID)), endless(endlessRun) {}
  const sim::Run& run;
  const LevelOutcome& outcome;
  std::string id;
  bool endless = false;
  // After a won level: a few due words to recall before the booking shows.
  ReviewQuiz review;
  bool reviewReady = false;   // the questions have been picked
  bool reviewBooked = false;  // the review is over and its point decided
  bool reviewPoint = false;   // all answered right: the language point was given
  int scroll = 0;             // the first body line shown
  int pages = 0;              // how far the body can scroll, as the last frame found it

  LoopRule Loop() const override { return LoopRule::Keep; }
  void Draw(Game& g, gfx::Image& screen) override;
  core::Status Update(Game& g) override;
  // Picks the review's questions once, from the words due now.
  void startReview(Game& g);

 private:
  void stepReview(Game& g);
  void drawReview(Game& g, gfx::Image& s) const;
};

}  // namespace ekiroam::game
