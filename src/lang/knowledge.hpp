// The player's word knowledge: learned words, sightings, language points and
// the kana skill. One record lives for the whole game and is saved whole.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "core/json.hpp"
#include "lang/dictionary.hpp"

namespace ekiroam::lang {

// Sightings of a word that teach it.
inline constexpr int kSightingsToLearn = 3;
// Learned words containing kana that teach reading kana.
inline constexpr int kKanaWordsForSkill = 3;

// Where a word was first met and how often it has been read since; kept for
// the word export, so a learner's cards can say where each word came from.
struct Sighting {
  std::string Level;    // id of the level of the first sighting
  std::string Station;  // the station as the level names it in Japanese
  int Reads = 0;        // signs and boards read that held the word
  friend bool operator==(const Sighting&, const Sighting&) = default;
};

template <class V, core::json::Of<Sighting> S>
V& Fields(V& v, S& s) {
  return v.Field("level", s.Level).Field("station", s.Station).Field("reads", s.Reads);
}
core::Status Decode(const core::json::Json& j, Sighting& s);

struct Knowledge {
  std::map<std::string, bool> Words;    // learned words
  std::map<std::string, int> Progress;  // sightings of words not yet learned
  int Points = 0;
  bool Kana = false;
  int Helps = 0;
  std::map<std::string, Sighting> Met;  // every word read in a station
  // Learn's running count of learned words with kana, valid while Words
  // has kanaCountedAt entries; not saved.
  int kanaLearned = 0;
  size_t kanaCountedAt = 0;

  bool Knows(const std::string& word) const;
  // False when already known; sets Kana once three learned words hold kana.
  bool Learn(const std::string& word);
  int Count() const;
  int Level() const;  // min(5, Count / 4)
  bool ShowsDestinationJP() const { return Level() >= 1; }
  bool ShowsReadings() const { return Level() >= 2; }
  // One sighting; true when this third sighting taught the word.
  bool AddProgress(const std::string& word);
  int ProgressOf(const std::string& word) const;
  // One reading of the word in a station: the first one records where, every
  // one counts. Independent of learning (known words are counted too).
  void Meet(const std::string& word, std::string_view level, std::string_view station);
  // Adds n points (negative counts as 0) and returns the amount added.
  int Award(int n);
  bool CanBuy(const Entry* entry) const;
  bool Buy(const Entry* entry);
};

// The saved members, in file order. Met is left out while empty, so saves
// from before it was kept stay as they were.
template <class V, core::json::Of<Knowledge> K>
V& Fields(V& v, K& k) {
  return v.Field("words", k.Words)
      .Field("progress", k.Progress)
      .Field("points", k.Points)
      .Field("kana", k.Kana)
      .Field("helps", k.Helps)
      .Optional("met", k.Met);
}
core::Status Decode(const core::json::Json& j, Knowledge& k);

// max(1, tier) points.
int Price(const Entry& e);

}  // namespace ekiroam::lang
