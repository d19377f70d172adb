// ekiroam-levelcheck -learning: the whole campaign played through the
// simulation by two scripted players, to measure how the review schedule
// spaces the words they learn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/dictionary.hpp"
#include "level/level.hpp"

namespace ekiroam::levelcheck {

// Calendar days pass with play: one every this many minutes of a
// campaign's own run time (each campaign is a player of its own).
inline constexpr double kMinutesPerDay = 30;
// The seeds -learning plays, one campaign each.
inline const std::vector<uint64_t> kLearningSeeds = {1, 2, 3};
// M1 counts the words known after this many journeys.
inline constexpr int kEarlyJourneys = 24;

struct LearningFigures {
  std::string Profile;
  int Campaigns = 0;  // one per seed
  int Journeys = 0, Won = 0;
  double Minutes = 0;       // run time
  int Known = 0;            // known at the end, summed over the seeds
  int KnownEarly = 0;       // known after kEarlyJourneys journeys
  int Spaced = 0;           // of those, with 3 or more graded recalls at the end
  int OneShot = 0;          // known words whose every exposure lies in one journey
  int Overdue = 0;          // known early and due, unreviewed, at the end
  int Shown = 0, Held = 0;  // known-word displays, and those that held the meaning back
  int Reviewed = 0;         // words asked on the result screen
  int InPlay = 0;           // recalls graded in play (signs, boards, tickets, stops)
  double M1() const;
  double M2() const;
  double M3() const;
  double M4() const;
};

// The campaign's journeys in the order a player meets them: main and side
// levels by order, main first, then by id; legs ride along with their
// journey.
std::vector<const level::Level*> CampaignOrder(const std::vector<level::LevelPtr>& levels);

// Plays the campaign once per seed with each profile: "reading" (stops on
// every sign on the way and walks to the unread signs on its side of the
// gates while the run is within 0.9 of par) and "direct" (walks straight to
// the train). Each journey starts with the start wallet; a won level is
// followed by the result screen's review, answered right.
std::vector<LearningFigures> SimulateLearning(const std::vector<level::LevelPtr>& levels,
                                              const lang::Dictionary& dict,
                                              const std::vector<uint64_t>& seeds);

// The report: a few lines per profile, and last the line
// "learning: M1 N %, M2 N %, M3 N %, M4 N %" of the reading profile.
std::vector<std::string> LearningLines(const std::vector<LearningFigures>& figures);

}  // namespace ekiroam::levelcheck
