#include <algorithm>
#include <cmath>

#include "sim/run.hpp"

namespace ekiroam::sim {

void Run::checkLimits() {
  if (Outcome != OutcomePlaying) return;
  if (timeLimit > 0 && Time > timeLimit) {
    Mini = std::monostate{};
    PendingTrain = nullptr;
    finish(nullptr, false, "result.lost_time_up");
    return;
  }
  if (maxMissed > 0 && MissedTrains > maxMissed) finish(nullptr, false, "result.lost_missed_trains");
}

void Run::finish(const level::Train* train, bool won, const std::string& reason) {
  if (Outcome != OutcomePlaying) return;  // a run ends once
  gradeLeft();
  Boarded = train;
  if (train != nullptr) Rides.push_back(train);
  if (CarChosen) {
    if (CarChosen->Crowd == 0) calmCars++;
    if (CarChosen->Crowd == 2) crowdedRide = true;
  }
  NewDebuffs = earnedDebuffs();
  if (!won) {
    Outcome = OutcomeLost;
    LostReason = reason;
    return;
  }
  Outcome = OutcomeWon;
  computeScore();
  Stars = StarsFor(Time);
  Know->Award(Stars);
  PointsEarned = Stars;
  if (Stars >= 2) {
    for (const auto& w : Dict->WordsIn(Level->Destination.Get("ja")))
      if (Know->Learn(w)) LearnedDest.push_back(w);
  }
}

void Run::computeScore() {
  ScoreBreakdown s;
  s.Time = static_cast<int>(std::floor(500 * std::min(1.0, parSec / std::max(Time, 0.001))));
  int spent = SpentThisRun() / 10;
  s.Money = spent < 300 ? 300 - spent : 0;
  s.Meters = static_cast<int>(std::floor(200 * Party.AvgMeters()));
  s.Explore = static_cast<int>(std::floor(100 * (Fog.Explored(*Level) + exploreSum) / (legsDone + 1)));
  s.Car = 50 * calmCars;
  s.Penalty = 50 * MissedTrains + 10 * Rescans + 30 * Grumpy + 20 * EarlyBoard + 20 * Blocked +
              (WomenOnlyViolation ? 200 : 0);
  int sum = s.Car + s.Time + s.Money + s.Meters + s.Explore;
  s.Bonus = static_cast<int>(Mode) == 1 ? sum * 50 / 100 : 0;
  s.Total = sum + s.Bonus - s.Penalty;
  if (s.Total < 1) s.Total = 0;
  Score = s;
}

std::vector<Debuff> Run::earnedDebuffs() {
  std::vector<Debuff> out;
  if (Steps >= 150) out.push_back(Debuff{"sore_feet", 1});
  if (Time >= 300) out.push_back(Debuff{"tired", 1});
  for (size_t i = 0; i < Party.Members.size(); i++) {
    if (Party.Members[i].Meters.Food <= 0) {
      out.push_back(Debuff{"hangry", 1});
      break;
    }
  }
  if (poisoned) out.push_back(Debuff{"food_poisoning", 2});
  if (crowdedRide) {
    auto g = Seed.Derive("sweaty").New();
    if (g.Float() < 0.6 / Stats[StatLuck]) out.push_back(Debuff{"sweaty", 1});
  }
  return out;
}

}  // namespace ekiroam::sim
