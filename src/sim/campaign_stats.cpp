#include "sim/campaign_stats.hpp"

#include <cmath>
#include <set>

#include "core/format.hpp"
#include "sim/run.hpp"

namespace ekiroam::sim {

std::vector<std::string> ReadableTexts(const level::Level& lvl) {
  std::vector<std::string> out;
  for (const auto& s : lvl.Signs) {
    std::string ja = s.Text.Get("ja");
    if (lang::IsJapanese(ja)) out.push_back(std::move(ja));
  }
  for (const auto& t : lvl.Trains) out.push_back(t.BoardText());
  return out;
}

CampaignFigures Figures(const std::vector<level::LevelPtr>& levels, const lang::Dictionary& dict) {
  CampaignFigures f;
  std::set<std::string> all;
  for (const level::LevelPtr& l : levels) {
    if (l == nullptr) continue;
    LevelFigures lf{l->ID, l->Kind, parFor(*l), 0, 0};
    std::set<std::string> words;
    for (const std::string& text : ReadableTexts(*l)) {
      ++lf.Texts;
      for (std::string& w : dict.WordsIn(text)) words.insert(std::move(w));
    }
    lf.Words = static_cast<int>(words.size());
    all.insert(words.begin(), words.end());
    f.ParSec += lf.ParSec;
    // A journey starts at a level that is no leg itself and has a next leg.
    if (!l->IsLeg() && !l->Next.empty()) ++f.Journeys;
    f.Levels.push_back(std::move(lf));
  }
  f.Words = static_cast<int>(all.size());
  return f;
}

std::vector<std::string> FigureLines(const CampaignFigures& f) {
  std::vector<std::string> out;
  for (const LevelFigures& l : f.Levels)
    out.push_back(
        core::Sprintf("%s %s par %.0fs, %d texts, %d words", l.ID, l.Kind, l.ParSec, l.Texts, l.Words));
  out.push_back(core::Sprintf("campaign: %d stages, par %.0f min, %d words, %d journeys",
                              static_cast<int>(f.Levels.size()), std::floor(f.ParSec / 60), f.Words,
                              f.Journeys));
  return out;
}

}  // namespace ekiroam::sim
