#include "lang/review_quiz.hpp"

#include <algorithm>

namespace ekiroam::lang {

namespace {

// A small generator of its own (splitmix64), so the review depends on the
// seed alone; lang needs no other randomness.
struct mix {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(i)]);
  }
};

uint64_t hashOf(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool isStation(const Entry& e) { return e.Kind == "station"; }

// Learned since the level end before (in the level that just ended, or
// bought before it): due at this end, but a question a minute after learning
// it is no spaced recall, and the next level's signs may well ask it first.
bool justLearned(const Knowledge& know, const std::string& w) {
  auto it = know.Reviews.find(w);
  if (it == know.Reviews.end()) return false;  // no schedule (an older save): due since ever
  const Review& r = it->second;
  return r.Reps == 0 && r.Lapses == 0 && r.Due == know.Clock;
}

// Two meanings from other words, none of them a meaning of e, none twice;
// words of e's kind first.
std::vector<std::string> distractors(const Dictionary& dict, const Entry& e, std::string_view lang, mix& g) {
  std::vector<std::string> same, other;
  for (const std::string& w : dict.Words()) {
    if (w == e.Word) continue;
    const Entry* x = dict.Lookup(w);
    const std::string& m = x->Translation(lang);
    if (m.empty() || m == e.En || m == e.Sv || m == e.Translation(lang)) continue;
    (isStation(*x) == isStation(e) ? same : other).push_back(m);
  }
  // Words() is in a fixed order; sort so repeats sit together and drop them.
  for (auto* v : {&same, &other}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
    g.shuffle(*v);
  }
  std::vector<std::string> out;
  for (auto* v : {&same, &other})
    for (const auto& m : *v) {
      if (std::ssize(out) == kReviewChoices - 1) return out;
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
  return out;
}

}  // namespace

std::vector<ReviewItem> PickReview(const Dictionary& dict, const Knowledge& know, std::string_view lang,
                                   uint64_t seed, int n) {
  mix g{seed};
  std::vector<std::string> due;
  for (const auto& w : know.DueWords())
    if (const Entry* e = dict.Lookup(w);
        e != nullptr && !e->Translation(lang).empty() && !justLearned(know, w))
      due.push_back(w);
  g.shuffle(due);
  std::stable_sort(due.begin(), due.end(), [&know](const std::string& a, const std::string& b) {
    return know.Overdue(a) > know.Overdue(b);
  });
  if (std::ssize(due) > n) due.resize(std::max(0, n));

  std::vector<ReviewItem> out;
  for (const auto& w : due) {
    const Entry& e = *dict.Lookup(w);
    mix wg{seed ^ hashOf(w)};
    ReviewItem item;
    item.Word = w;
    item.Choices = distractors(dict, e, lang, wg);
    item.Right = static_cast<int>(wg.below(item.Choices.size() + 1));
    item.Choices.insert(item.Choices.begin() + item.Right, e.Translation(lang));
    out.push_back(std::move(item));
  }
  return out;
}

bool AnswerReview(Knowledge& know, const ReviewItem& item, int choice) {
  const bool right = choice == item.Right;
  know.GradeWord(item.Word, right ? GradeExplicit : GradeLapse);
  return right;
}

int AwardReview(Knowledge& know, int right, int asked) {
  if (asked <= 0 || right < asked) return 0;
  return know.Award(kReviewPoints);
}

}  // namespace ekiroam::lang
