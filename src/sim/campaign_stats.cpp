#include "sim/campaign_stats.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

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

bool IsName(const lang::Entry& e) {
  if (e.Kind == "station" || e.Kind == "place" || e.Kind == "line") return true;
  // Other names (exits, streets, buildings) keep their signs' capital.
  return !e.Romaji.empty() && e.Romaji[0] >= 'A' && e.Romaji[0] <= 'Z';
}

std::vector<level::LevelPtr> PlayOrder(const std::vector<level::LevelPtr>& levels) {
  std::vector<level::LevelPtr> heads;
  for (const level::LevelPtr& l : levels)
    if (l != nullptr && !l->IsLeg()) heads.push_back(l);
  std::stable_sort(heads.begin(), heads.end(), [](const level::LevelPtr& a, const level::LevelPtr& b) {
    if (a->Order != b->Order) return a->Order < b->Order;
    if (a->IsSide() != b->IsSide()) return !a->IsSide();
    return a->ID < b->ID;
  });
  std::vector<level::LevelPtr> out;
  std::unordered_set<const level::Level*> placed;
  for (const level::LevelPtr& h : heads)
    for (const level::LevelPtr& l : level::ChainOf(levels, h->ID))
      if (placed.insert(l.get()).second) out.push_back(l);
  for (const level::LevelPtr& l : levels)
    if (l != nullptr && placed.insert(l.get()).second) out.push_back(l);
  return out;
}

namespace {

std::set<std::string> wordsOf(const level::Level& l, const lang::Dictionary& dict) {
  std::set<std::string> words;
  for (const std::string& text : ReadableTexts(l))
    for (std::string& w : dict.WordsIn(text)) words.insert(std::move(w));
  return words;
}

}  // namespace

CampaignFigures Figures(const std::vector<level::LevelPtr>& levels, const lang::Dictionary& dict) {
  CampaignFigures f;
  std::map<const level::Level*, std::set<std::string>> words;
  for (const level::LevelPtr& l : levels) {
    if (l == nullptr) continue;
    LevelFigures lf{.ID = l->ID, .Kind = l->Kind, .ParSec = parFor(*l)};
    lf.Texts = std::ssize(ReadableTexts(*l));
    words[l.get()] = wordsOf(*l, dict);
    lf.Words = std::ssize(words[l.get()]);
    f.ParSec += lf.ParSec;
    f.Levels.push_back(std::move(lf));
  }

  auto named = [&dict](const std::string& w) {
    const lang::Entry* e = dict.Lookup(w);
    return e != nullptr && IsName(*e);
  };
  // New words, in the order the campaign plays the levels.
  std::set<std::string> seen;
  std::map<const level::Level*, int> fresh;
  for (const level::LevelPtr& l : PlayOrder(levels)) {
    int n = 0;
    for (const std::string& w : words[l.get()])
      if (!named(w) && seen.insert(w).second) ++n;
    fresh[l.get()] = n;
    f.MaxNewWords = std::max(f.MaxNewWords, n);
  }
  for (size_t i = 0, k = 0; i < levels.size(); ++i)
    if (levels[i] != nullptr) f.Levels[k++].NewWords = fresh[levels[i].get()];
  f.Words = std::ssize(seen);

  // The journeys each word appears in.
  std::map<std::string, int> spread;
  for (const std::string& w : seen) spread[w] = 0;
  for (const level::LevelPtr& l : levels) {
    if (l == nullptr || l->IsLeg()) continue;
    ++f.Journeys;
    std::set<std::string> in;
    for (const level::LevelPtr& leg : level::ChainOf(levels, l->ID))
      in.insert(words[leg.get()].begin(), words[leg.get()].end());
    for (const std::string& w : in)
      if (!named(w)) ++spread[w];
  }
  int wide = 0;
  for (const auto& [w, n] : spread) {
    f.Spread.push_back({w, n});
    if (n >= 3) ++wide;
  }
  std::stable_sort(f.Spread.begin(), f.Spread.end(),
                   [](const WordFigures& a, const WordFigures& b) { return a.Journeys < b.Journeys; });
  if (f.Words > 0) f.SpreadPercent = 100.0 * wide / f.Words;
  return f;
}

std::vector<std::string> FigureLines(const CampaignFigures& f) {
  std::vector<std::string> out;
  for (const LevelFigures& l : f.Levels)
    out.push_back(core::Sprintf("%s %s par %.0fs, %d texts, %d words, %d new", l.ID, l.Kind, l.ParSec,
                                l.Texts, l.Words, l.NewWords));
  for (const WordFigures& w : f.Spread)
    out.push_back(core::Sprintf("word %s: %d journeys", w.Word, w.Journeys));
  out.push_back(
      core::Sprintf("campaign: %d stages, par %.0f min, %d words, %d journeys, %.0f %% of words in 3+ "
                    "journeys, new words per "
                    "level at most %d",
                    std::ssize(f.Levels), std::floor(f.ParSec / 60), f.Words, f.Journeys,
                    std::floor(f.SpreadPercent), f.MaxNewWords));
  return out;
}

}  // namespace ekiroam::sim
