#include "lang/review.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ekiroam::lang {

namespace {

// Clock values stay below INT_MAX however long the interval.
int after(int clock, double ivl) {
  const double d = std::floor(ivl + 0.5);  // halves round up
  if (static_cast<double>(clock) + d >= static_cast<double>(INT_MAX)) return INT_MAX;
  return clock + static_cast<int>(d);
}

}  // namespace

core::Status Decode(const core::json::Json& j, Review& r) { return core::json::DecodeFields(j, r); }

Review Unscheduled(int clock) {
  Review r;
  r.Due = clock;
  return r;
}

bool IsDue(const Review& r, int clock, int today) {
  if (clock < r.Due) return false;
  return r.Ivl < kDayInterval || today > r.Day;
}

Review Schedule(const Review& r, int clock, int today, Grade g) {
  if (g == GradeLearned) {
    Review out;
    out.Due = after(clock, 1);
    out.Day = today;
    return out;
  }
  if (!IsDue(r, clock, today)) return r;
  Review out = r;
  if (g == GradeLapse) {
    out.Lapses = r.Lapses < INT_MAX ? r.Lapses + 1 : INT_MAX;
    out.Ivl = std::max(kMinInterval, r.Ivl * kLapseShrink);
    out.Due = after(clock, 1);
    return out;
  }
  const double growth = g == GradeExplicit ? kExplicitGrowth : kImplicitGrowth;
  out.Ivl = std::clamp(r.Ivl * growth, kMinInterval, kMaxInterval);
  out.Due = after(clock, out.Ivl);
  out.Day = today;
  out.Reps = r.Reps < INT_MAX ? r.Reps + 1 : INT_MAX;
  return out;
}

}  // namespace ekiroam::lang
