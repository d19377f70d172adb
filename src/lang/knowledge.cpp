/*
 * Keeps the player's learned words, their review schedule and the points that buy them.
 * AddProgress and Buy both end in Learn, which marks the word known and schedules it. Due, Overdue
 * and GradeWord go through ReviewOf and judge by Clock and Today, so Today must be set before they
 * are called. Changes to what is shown raise the Learned counter.
 */
#include "lang/knowledge.hpp"

#include <algorithm>
#include <limits>

#include "core/saturate.hpp"
#include "core/utf8.hpp"

namespace ekiroam::lang {

namespace {

bool hasKana(const std::string& w) {
  for (char32_t c : core::DecodeUTF8(w))
    if (IsKana(c)) return true;
  return false;
}

}  // namespace

core::Status Decode(const core::json::Json& j, Sighting& s) { return core::json::DecodeFields(j, s); }

core::Status Decode(const core::json::Json& j, Knowledge& k) { return core::json::DecodeFields(j, k); }

// A tier of 0 or below still costs one point.
int Price(const Entry& e) { return std::max(1, e.Tier); }

// A word stored with the value false counts as not known, and asking adds no entry.
bool Knowledge::Knows(const std::string& word) const {
  auto it = Words.find(word);
  return it != Words.end() && it->second;
}

bool Knowledge::Learn(const std::string& word) {
  if (Knows(word)) return false;
  // Must be read before the next line inserts the word.
  const bool fresh = !Words.contains(word);
  Words[word] = true;
  Progress.erase(word);
  Reviews[word] = Schedule(Review{}, Clock, Today, GradeLearned);
  if (!Kana) {
    // The count goes up with each word learned here; a map that changed
    // behind Learn's back (decoded, edited) is counted once again.
    if (fresh && kanaCountedAt + 1 == Words.size()) {
      // Words already holds the new word here: 5 entries counted before plus 1 matches a size of
      // 6.
      if (hasKana(word)) ++kanaLearned;
    } else {
      // Also reached when a stored false turns true, which leaves the size unchanged.
      kanaLearned = 0;
      for (const auto& [w, known] : Words)
        if (known && hasKana(w)) ++kanaLearned;
    }
    kanaCountedAt = Words.size();
    if (kanaLearned >= kKanaWordsForSkill) Kana = true;
  }
  ++Learned;
  return true;
}

// Later sightings leave the first level and station alone; Reads stops at the int maximum instead
// of overflowing.
void Knowledge::Meet(const std::string& word, std::string_view level, std::string_view station) {
  auto [it, fresh] = Met.try_emplace(word);
  if (fresh) {
    it->second.Level = level;
    it->second.Station = station;
  }
  if (it->second.Reads < std::numeric_limits<int>::max()) ++it->second.Reads;
}

int Knowledge::Count() const {
  int n = 0;
  for (const auto& [w, known] : Words)
    if (known) ++n;
  return n;
}

// Integer division: 11 words give level 2, and 20 or more give 5.
int Knowledge::Level() const { return std::min(5, Count() / 4); }

bool Knowledge::AddProgress(const std::string& word) {
  if (Knows(word)) return false;
  int n = ++Progress[word];
  if (n < kSightingsToLearn) return false;
  Progress.erase(word);
  Learn(word);
  return true;
}

int Knowledge::ProgressOf(const std::string& word) const {
  auto it = Progress.find(word);
  return it == Progress.end() ? 0 : it->second;
}

int Knowledge::Award(int n) {
  if (n < 0) n = 0;
  Points = core::SatAdd(Points, n);
  return n;
}

// The null test comes first, so a failed Lookup can be passed straight in.
bool Knowledge::CanBuy(const Entry* entry) const {
  return entry != nullptr && !Knows(entry->Word) && Points >= Price(*entry);
}

bool Knowledge::Buy(const Entry* entry) {
  if (!CanBuy(entry)) return false;
  // CanBuy has checked the price, so Points cannot go below 0.
  Points -= Price(*entry);
  Progress.erase(entry->Word);
  Learn(entry->Word);
  return true;
}

std::optional<Review> Knowledge::ReviewOf(const std::string& word) const {
  if (!Knows(word)) return std::nullopt;
  auto it = Reviews.find(word);
  return it == Reviews.end() ? Unscheduled(Clock) : it->second;
}

bool Knowledge::Due(const std::string& word) const {
  auto r = ReviewOf(word);
  return r && IsDue(*r, Clock, Today);
}

bool Knowledge::GradeWord(const std::string& word, Grade g) {
  auto r = ReviewOf(word);
  if (!r) return false;
  if (g != GradeLearned && !IsDue(*r, Clock, Today)) return false;
  Reviews[word] = Schedule(*r, Clock, Today, g);
  // Remembering the word keeps ForRecall true even once its new schedule makes it no longer due.
  if (g == GradeImplicit || g == GradeExplicit) Recalled.insert(word);
  ++Learned;
  return true;
}

int Knowledge::Overdue(const std::string& word) const {
  auto r = ReviewOf(word);
  if (!r || !IsDue(*r, Clock, Today)) return -1;
  // With Clock at 7 and Due at 5, a due word is 2 level ends late.
  return Clock - r->Due;
}

std::vector<std::string> Knowledge::DueWords() const {
  std::vector<std::string> out;
  for (const auto& [w, known] : Words)
    if (known && Due(w)) out.push_back(w);
  return out;
}

bool Knowledge::ForRecall(const std::string& word) const {
  return Due(word) || (Knows(word) && Recalled.contains(word));
}

void Knowledge::Reveal(const std::string& word) {
  // Learned rises only if the word was in the set, so repeated calls signal no change.
  if (Recalled.erase(word) > 0) ++Learned;
}

void Knowledge::EndLevel() { Clock = core::SatAdd(Clock, 1); }

void Knowledge::StartLevel() {
  // With nothing recalled the display stays the same, so Learned is left alone.
  if (Recalled.empty()) return;
  Recalled.clear();
  ++Learned;  // what was drawn for recall shows as usual again
}

}  // namespace ekiroam::lang
