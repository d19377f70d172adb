// The player's word knowledge: learned words, sightings, language points and
// the kana skill. One record lives for the whole game and is saved whole.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/json.hpp"
#include "lang/dictionary.hpp"
#include "lang/review.hpp"

namespace ekiroam::lang {

// Sightings of a word that teach it.
inline constexpr int kSightingsToLearn = 3;
// Learned words containing kana that teach reading kana.
inline constexpr int kKanaWordsForSkill = 3;

// Where a word was first met and how often it has been read since; kept for
// the word export, so a learner's cards can say where each word came from,
// and for the learning figures.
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
  std::map<std::string, Sighting> Met;    // every word read in a station
  int Clock = 0;                          // level ends so far, won or lost
  std::map<std::string, Review> Reviews;  // the schedule of known words
  // The local calendar day, set by whoever runs the game (the game from the
  // local time, tests and simulations as they please); not saved.
  int Today = 0;
  // Learn's running count of learned words with kana, valid while Words
  // has kanaCountedAt entries; not saved.
  int kanaLearned = 0;
  size_t kanaCountedAt = 0;
  // Goes up with every word Learn teaches and every grade GradeWord gives,
  // so what was drawn from the knowledge can tell it is out of date (with
  // Clock and Today, which decide what is due); not saved.
  uint64_t Learned = 0;
  // The words recalled since the current level started. They were due when
  // it started and keep their recall form to its end (until their meaning is
  // shown), though their first grade is the one that counts; not saved.
  std::set<std::string> Recalled;

  bool Knows(const std::string& word) const;
  // False when already known; sets Kana once three learned words hold kana.
  // A learned word leaves progress and is scheduled for the next level end.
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

  // --- the review schedule, a layer over Knows
  // The schedule of a known word (due now when it has none); nullopt for a
  // word not known.
  std::optional<Review> ReviewOf(const std::string& word) const;
  // A known word that is due now.
  bool Due(const std::string& word) const;
  // A known word shown in Japanese, for recall: due now, or recalled since
  // the level started (so it was due then). A word due when a level starts
  // asks for recall wherever it shows in that level, until its meaning is
  // shown (a lapse, or Reveal).
  bool ForRecall(const std::string& word) const;
  // The word's meaning was shown: it no longer asks for recall in this
  // level. Grades nothing.
  void Reveal(const std::string& word);
  // Grades a due word (GradeLearned: any known word); false when nothing
  // changed because the word is not known or not due.
  bool GradeWord(const std::string& word, Grade g);
  // How many level ends the word is overdue by (0 when due at this one);
  // -1 when not due.
  int Overdue(const std::string& word) const;
  // The known words due now, in word order.
  std::vector<std::string> DueWords() const;
  // One level end: the clock moves on by one.
  void EndLevel();
  // A level starts: the words recalled in earlier ones show as usual again.
  void StartLevel();
};

// The saved members, in file order. Met, clock and review are left out while
// empty (zero), so saves from before they were kept stay as they were.
template <class V, core::json::Of<Knowledge> K>
V& Fields(V& v, K& k) {
  return v.Field("words", k.Words)
      .Field("progress", k.Progress)
      .Field("points", k.Points)
      .Field("kana", k.Kana)
      .Field("helps", k.Helps)
      .Optional("met", k.Met)
      .Optional("clock", k.Clock)
      .Optional("review", k.Reviews);
}
core::Status Decode(const core::json::Json& j, Knowledge& k);

// max(1, tier) points.
int Price(const Entry& e);

}  // namespace ekiroam::lang
