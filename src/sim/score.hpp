// What a won run is worth; a lost run's breakdown stays all zero.
#pragma once

#include "core/format.hpp"

namespace ekiroam::sim {

struct ScoreBreakdown {
  int Time = 0;
  int Money = 0;
  int Meters = 0;
  int Explore = 0;
  int Car = 0;
  int Bonus = 0;
  int Penalty = 0;
  int Total = 0;

  bool operator==(const ScoreBreakdown&) const = default;
};

inline void FormatRecord(const ScoreBreakdown& s, core::FmtRecord& r) {
  r.Add("Time", s.Time).Add("Money", s.Money).Add("Meters", s.Meters).Add("Explore", s.Explore);
  r.Add("Car", s.Car).Add("Bonus", s.Bonus).Add("Penalty", s.Penalty).Add("Total", s.Total);
}

}  // namespace ekiroam::sim
