// The short review after a won level: a few due words, each shown in
// Japanese with three meanings to choose from, against the clock. It keeps
// only its own state; the result screen feeds it the keys and grades the
// answers it reports.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lang/review_quiz.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

// How long an answer stays on show before the next question.
inline constexpr double kReviewFeedbackSec = 1.5;

// The keys of one tick, as the quiz reads them.
struct ReviewKeys {
  int Move = 0;   // −1 up, +1 down
  int Pick = -1;  // a choice picked directly (0, 1, 2), −1 none
  bool Confirm = false;
  bool Skip = false;  // leaves the review; what is left stays due
};

// An answer given: the question and the choice taken, −1 when its time ran
// out.
struct ReviewAnswer {
  size_t Item = 0;
  int Choice = -1;
};

struct ReviewQuiz {
  std::vector<lang::ReviewItem> Items;
  size_t At = 0;  // the question on show
  int Cursor = 0;
  double Left = lang::kReviewSeconds;  // seconds left for this question
  // -1 while the question waits for an answer; then the choice taken
  // (Choices.size() for a timeout) while the answer is on show.
  int Chosen = -1;
  double ShownFor = 0;
  int RightCount = 0;
  int Answered = 0;
  bool Skipped = false;

  bool Done() const { return Skipped || At >= Items.size(); }
  // One tick of dt seconds; the answer given in it, if any.
  std::optional<ReviewAnswer> Step(const ReviewKeys& k, double dt);
  // The questions left unanswered by a skip.
  int SkippedCount() const { return Skipped ? static_cast<int>(std::ssize(Items)) - Answered : 0; }
};

// The review's part of the result's language line: how many of the answered
// were right (with the point for a clean sweep), and how many were skipped;
// "" when nothing was asked.
std::string ReviewSummary(const ui::Assets& a, const ReviewQuiz& q, bool point);

}  // namespace ekiroam::play
