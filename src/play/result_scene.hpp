// The result screen: a panel over the frozen station telling what happened
// in the run and what it earned.
#pragma once

#include <string>
#include <vector>

#include "game/flow.hpp"
#include "game/scene.hpp"
#include "play/result_review.hpp"
#include "scenes/kept.hpp"
#include "sim/run.hpp"

namespace ekiroam::play {

// Opened over the level scene, which stays beneath it (and keeps the run
// alive) until the result screen is left.
class ResultScene : public game::Scene {
 public:
  ResultScene(const sim::Run& r, const game::LevelOutcome& o, std::string levelID, bool endlessRun)
      : run(r), outcome(o), id(std::move(levelID)), endless(endlessRun) {}
  const sim::Run& run;
  const game::LevelOutcome& outcome;
  std::string id;
  bool endless = false;
  // After a won level: a few due words to recall before the booking shows.
  ReviewQuiz review;
  bool reviewReady = false;   // the questions have been picked
  bool reviewBooked = false;  // the review is over and its point decided
  bool reviewPoint = false;   // all answered right: the language point was given
  int scroll = 0;             // the first body line shown
  int pages = 0;              // how far the body can scroll, as the last frame found it

  game::LoopRule Loop() const override { return game::LoopRule::Keep; }
  // Over the frozen station only the review's clock moves; once it is over
  // (or there is none) the screen waits for a key.
  bool Still() const override { return reviewReady && review.Done(); }
  void Draw(game::Game& g, gfx::Image& screen) override;
  core::Status Update(game::Game& g) override;
  // Picks the review's questions once, from the words due now.
  void startReview(game::Game& g);

 private:
  void stepReview(game::Game& g);
  void drawReview(game::Game& g, gfx::Image& s);

  // The question on show laid out once, not in every frame its clock runs:
  // what it was laid out for, and its texts.
  struct reviewTexts {
    int version = -1;
    size_t at = 0;
    int chosen = -2;
    std::string count, hint;
    std::vector<std::string> choices;
    std::vector<ui::line> feedback;  // a wrong answer or the time run out
  } reviewTexts_;
  const reviewTexts& reviewTextsFor(const ui::Assets& a);
  // The frozen station under the review; only an answer changes what it shows.
  scenes::keptBelow below_;
};

}  // namespace ekiroam::play
