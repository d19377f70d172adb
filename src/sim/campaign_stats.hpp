// Figures of a campaign that anyone can check: per level its par, how many
// texts a player reads there, how many distinct dictionary words they hold
// and how many of those the player meets there for the first time; per word
// the number of journeys it appears in; and the sums over all levels.
// Computed with the same loading, par and word splitting as a run, so the
// figures are the game's own.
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
  int Texts = 0;     // signs and departure-board lines with Japanese on them
  int Words = 0;     // distinct dictionary words on them
  int NewWords = 0;  // of those, the words no level played earlier shows (names left out)
};

struct WordFigures {
  std::string Word;
  int Journeys = 0;  // the journeys with at least one level that shows it
};

struct CampaignFigures {
  std::vector<LevelFigures> Levels;  // in the order given
  double ParSec = 0;                 // sum over the levels
  int Words = 0;                     // distinct words over all levels, names left out
  int Journeys = 0;                  // every level that is no leg, with its legs
  // Per word (names left out): fewest journeys first, then by bytes.
  std::vector<WordFigures> Spread;
  double SpreadPercent = 0;  // share of Words that appear in three or more journeys
  int MaxNewWords = 0;       // the most new words any one level brings
};

// The Japanese texts a player reads in a level: its signs, then one
// departure-board line per train.
std::vector<std::string> ReadableTexts(const level::Level& lvl);

// A name (of a station, line or place, or any entry whose reading the signs
// write with a capital, such as an exit) is learnt with its place, not as a
// word of the language.
bool IsName(const lang::Entry& e);

// The levels in the order the campaign plays them: by order; at one order the
// main journey first, then the side journeys by id; each journey's legs right
// after its first level. Legs no journey reaches come last.
std::vector<level::LevelPtr> PlayOrder(const std::vector<level::LevelPtr>& levels);

CampaignFigures Figures(const std::vector<level::LevelPtr>& levels, const lang::Dictionary& dict);

// One line per level, one per word ("word W: J journeys"), then "campaign: N
// stages, par M min, W words, J journeys, S % of words in 3+ journeys, new
// words per level at most K".
std::vector<std::string> FigureLines(const CampaignFigures& f);

}  // namespace ekiroam::sim
