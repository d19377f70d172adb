/*
 * Runs the review as a small state machine stepped once per tick, in which Chosen tells whether a
 * question is waiting or its answer is on show, and words the outcome from the counts this leaves.
 */
#include "play/result_review.hpp"

#include "core/format.hpp"
#include "core/wrap.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

std::optional<ReviewAnswer> ReviewQuiz::Step(const ReviewKeys& k, double dt) {
  // Must come first: past the last question, At is no valid index into Items.
  if (Done()) return std::nullopt;
  if (k.Skip) {
    Skipped = true;
    return std::nullopt;
  }
  const lang::ReviewItem& q = Items[At];
  const int n = std::ssize(q.Choices);
  if (Chosen >= 0) {
    // The answer on show: Enter or its time moves on.
    ShownFor += dt;
    if (k.Confirm || ShownFor >= kReviewFeedbackSec) {
      ++At;
      Cursor = 0;
      Left = lang::kReviewSeconds;
      Chosen = -1;
      ShownFor = 0;
    }
    return std::nullopt;
  }
  if (n > 0 && k.Move != 0) Cursor = core::WrapIndex(Cursor + k.Move, n);
  int chosen = -1;
  if (k.Pick >= 0 && k.Pick < n)
    chosen = k.Pick;
  else if (k.Confirm && n > 0)
    chosen = Cursor;
  Left -= dt;
  // An answer given on the very tick the time runs out still counts.
  if (chosen < 0 && Left > 0) return std::nullopt;
  Chosen = chosen < 0 ? n : chosen;
  if (chosen >= 0) Cursor = chosen;
  ++Answered;
  if (Chosen == q.Right) ++RightCount;
  // Reports the raw choice, so a timeout is -1 here although Chosen holds n.
  return ReviewAnswer{At, chosen};
}

std::string ReviewSummary(const ui::Assets& a, const ReviewQuiz& q, bool point) {
  const int skipped = q.SkippedCount();
  if (q.Answered == 0)
    return skipped > 0 ? core::Sprintf(a.TN("result.review_skipped_all", skipped), skipped) : "";
  if (skipped > 0)
    return core::Sprintf(a.TN("result.review_skipped", skipped), q.RightCount, q.Answered, skipped);
  return core::Sprintf(a.T(point ? "result.review_point" : "result.review"), q.RightCount, q.Answered);
}

}  // namespace ekiroam::play
