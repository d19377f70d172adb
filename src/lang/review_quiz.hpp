// The short review after a won level: the most overdue words, each shown in
// Japanese with three meanings to choose from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"

namespace ekiroam::lang {

// The most words one review asks. Sized on the learning simulation
// (ekiroam-levelcheck -learning): a player who reads the signs learns about
// five words a level, and the later levels bring back fewer of them than
// fall due; with three a level the due words piled up (about 80 waiting by
// the last journeys, a quarter of the early words still due at the end),
// with eight the pile stays small. A player with fewer due words is asked
// fewer.
inline constexpr int kReviewItems = 8;
inline constexpr int kReviewChoices = 3;
inline constexpr double kReviewSeconds = 10;  // to answer one word
inline constexpr int kReviewPoints = 1;       // for answering every word right

struct ReviewItem {
  std::string Word;                  // shown in Japanese
  std::vector<std::string> Choices;  // kReviewChoices meanings in the game's language
  int Right = 0;                     // the index of the word's own meaning
};

// Up to n due words that the dictionary holds, most overdue first (equal
// ones in an order drawn from the seed), leaving out the words learned since
// the level end before this one, each with its meaning and two others that
// are no meaning of the word (in either language), of words of the same kind
// where there are enough. The same inputs give the same review.
std::vector<ReviewItem> PickReview(const Dictionary& dict, const Knowledge& know, std::string_view lang,
                                   uint64_t seed, int n = kReviewItems);

// Grades one answer: the right choice is a recall in a choice, any other (a
// negative one for a question left to time out) a lapse. True when right. A
// skipped question is simply not answered.
bool AnswerReview(Knowledge& know, const ReviewItem& item, int choice);

// The language points a review earns: kReviewPoints when every one of the
// asked words (at least one) was answered right. Awards them.
int AwardReview(Knowledge& know, int right, int asked);

}  // namespace ekiroam::lang
