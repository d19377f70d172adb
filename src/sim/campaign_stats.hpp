// Figures of a campaign that anyone can check: per level its par, how many
// texts a player reads there and how many distinct dictionary words they
// hold; and the sums over all levels. Computed with the same loading, par
// and word splitting as a run, so the figures are the game's own.
#pragma once

#include <string>
#include <vector>

#include "lang/dictionary.hpp"
#include "level/level.hpp"

namespace ekiroam::sim {

struct LevelFigures {
  std::string ID;
  std::string Kind;
  double ParSec = 0;
  int Texts = 0;  // signs and departure-board lines with Japanese on them
  int Words = 0;  // distinct dictionary words on them
};

struct CampaignFigures {
  std::vector<LevelFigures> Levels;  // in the order given
  double ParSec = 0;                 // sum over the levels
  int Words = 0;                     // distinct words over all levels
  int Journeys = 0;                  // chains of two or more legs
};

// The Japanese texts a player reads in a level: its signs, then one
// departure-board line per train.
std::vector<std::string> ReadableTexts(const level::Level& lvl);

CampaignFigures Figures(const std::vector<level::LevelPtr>& levels, const lang::Dictionary& dict);

// One line per level, then "campaign: N stages, par M min, W words, J journeys".
std::vector<std::string> FigureLines(const CampaignFigures& f);

}  // namespace ekiroam::sim
