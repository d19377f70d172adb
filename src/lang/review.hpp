// The review schedule of a known word: when it comes back as a recall and
// how its interval grows. Time is counted in level ends (the knowledge's
// clock) and, for long intervals, in local calendar days, so that a word
// with a long interval is not served twice in one sitting.
#pragma once

#include "core/error.hpp"
#include "core/json.hpp"

namespace ekiroam::lang {

// The schedule's constants. The interval is in level ends. The implicit
// growth and the day interval were tuned on the learning simulation
// (ekiroam-levelcheck -learning): 2 and 6 rather than 1.8 and 4 leave fewer
// words overdue at the end of the campaign and give more of them three
// spaced recalls, for the reading and the direct player alike.
inline constexpr double kImplicitGrowth = 2;    // a due word passed without asking its meaning
inline constexpr double kExplicitGrowth = 2.5;  // a due word answered right in a choice
inline constexpr double kLapseShrink = 0.3;     // its meaning asked for, or answered wrong
inline constexpr double kMinInterval = 1;
inline constexpr double kMaxInterval = 64;
// From this interval on, a word is not due on the calendar day of its last
// recall.
inline constexpr double kDayInterval = 6;

enum Grade : int {
  GradeLearned = 0,   // learned in any way: ivl 1, due at the next level end
  GradeImplicit = 1,  // recalled in passing
  GradeExplicit = 2,  // recalled in a choice
  GradeLapse = 3,     // forgotten: the word stays known, the interval shrinks
};

struct Review {
  double Ivl = kMinInterval;  // interval in level ends
  int Due = 0;                // clock value from which the word is due
  int Day = 0;                // local calendar day of the last graded recall
  int Reps = 0;               // graded recalls
  int Lapses = 0;
  friend bool operator==(const Review&, const Review&) = default;
};

template <class V, core::json::Of<Review> R>
V& Fields(V& v, R& r) {
  return v.Field("ivl", r.Ivl)
      .Field("due", r.Due)
      .Field("day", r.Day)
      .Field("reps", r.Reps)
      .Field("lapses", r.Lapses);
}
core::Status Decode(const core::json::Json& j, Review& r);

// The schedule of a known word without one (older saves, words known from
// the start): due now.
Review Unscheduled(int clock);

// Whether the word is due at this clock value on this day.
bool IsDue(const Review& r, int clock, int today);

// The entry after a grade given at this clock value on this day. A recall or
// lapse of a word that is not due changes nothing: re-reads earn nothing,
// and since every grade moves the due value past the clock, a word is graded
// at most once per level end.
Review Schedule(const Review& r, int clock, int today, Grade g);

}  // namespace ekiroam::lang
