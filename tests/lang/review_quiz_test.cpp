#include <gtest/gtest.h>

#include <set>

#include "lang/review_quiz.hpp"

namespace ekiroam::lang {
namespace {

// A dictionary where some words share a meaning: the right word's meanings
// in either language must never be offered as a wrong choice.
Dictionary quizDictionary() {
  Dictionary d;
  d.AddAll({
      Entry{"のりば", "のりば", "noriba", "boarding point", "påstigning", 1, ""},
      Entry{"乗り場", "のりば", "noriba", "platform area", "påstigning", 1, ""},  // same Swedish meaning
      Entry{"駅", "えき", "eki", "station", "station", 1, ""},
      Entry{"ステーション", "", "suteeshon", "station", "station", 1, ""},  // same meaning, both languages
      Entry{"出口", "でぐち", "deguchi", "exit", "utgång", 1, ""},
      Entry{"エグジット", "", "egujitto", "way out", "exit", 1, ""},  // Swedish meaning = 出口's English one
      Entry{"入口", "いりぐち", "iriguchi", "entrance", "ingång", 1, ""},
      Entry{"改札", "かいさつ", "kaisatsu", "ticket gate", "spärr", 1, ""},
      Entry{"東京", "とうきょう", "Tokyo", "Tokyo", "Tokyo", 1, "station"},
      Entry{"渋谷", "しぶや", "Shibuya", "Shibuya", "Shibuya", 1, "station"},
      Entry{"品川", "しながわ", "Shinagawa", "Shinagawa", "Shinagawa", 1, "station"},
      Entry{"無意味", "", "", "", "", 1, ""},  // no meaning: never asked, never offered
  });
  return d;
}

// Words due by how many level ends they are overdue.
Knowledge dueBy(const std::vector<std::pair<std::string, int>>& words, int clock = 10) {
  Knowledge k;
  k.Clock = clock;
  for (const auto& [w, over] : words) {
    k.Words[w] = true;
    k.Reviews[w] = Review{1, clock - over, 0, 0, 0};
  }
  return k;
}

TEST(LangReviewQuiz, PicksTheMostOverdueWithThreeHonestChoices) {
  Dictionary d = quizDictionary();
  Knowledge k = dueBy({{"のりば", 1}, {"駅", 4}, {"東京", 2}, {"出口", 0}, {"無意味", 9}});
  k.Reviews["出口"].Reps = 1;  // recalled before: no word just learned
  k.Words["入口"] = true;
  k.Reviews["入口"] = Review{1, 11, 0, 0, 0};  // known, not due
  for (const char* lang : {"sv", "en"}) {
    SCOPED_TRACE(lang);
    // Four due words with a meaning, three asked: the most overdue.
    auto items = PickReview(d, k, lang, 7, 3);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Word, "駅");
    EXPECT_EQ(items[1].Word, "東京");
    EXPECT_EQ(items[2].Word, "のりば");
    // Over many seeds, so that a synonym would be drawn if it could be.
    for (uint64_t seed = 0; seed < 40; ++seed)
      for (const auto& it : PickReview(d, k, lang, seed, 10)) {
        SCOPED_TRACE(it.Word + " seed " + std::to_string(seed));
        const Entry& e = *d.Lookup(it.Word);
        ASSERT_EQ(it.Choices.size(), 3u);
        ASSERT_GE(it.Right, 0);
        ASSERT_LT(it.Right, 3);
        EXPECT_EQ(it.Choices[it.Right], e.Translation(lang));
        EXPECT_EQ(std::set<std::string>(it.Choices.begin(), it.Choices.end()).size(), 3u);
        for (int i = 0; i < 3; ++i) {
          if (i == it.Right) continue;
          EXPECT_NE(it.Choices[i], e.En);
          EXPECT_NE(it.Choices[i], e.Sv);
          EXPECT_NE(it.Choices[i], "");
        }
      }
    // A station is offered other stations.
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(items[1].Choices[i] == "Tokyo" || items[1].Choices[i] == "Shibuya" ||
                  items[1].Choices[i] == "Shinagawa")
          << items[1].Choices[i];
    // The same inputs give the same review.
    auto again = PickReview(d, k, lang, 7, 3);
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(again[i].Word, items[i].Word);
      EXPECT_EQ(again[i].Choices, items[i].Choices);
      EXPECT_EQ(again[i].Right, items[i].Right);
    }
  }
  EXPECT_EQ(PickReview(d, k, "sv", 7, 1).size(), 1u);
  EXPECT_TRUE(PickReview(d, Knowledge{}, "sv", 7).empty());
}

// A word learned in the level just ended waits for the next one; a word
// forgotten in it, or known without a schedule, is asked at once.
TEST(LangReviewQuiz, WordsJustLearnedWaitForTheNextLevel) {
  Dictionary d = quizDictionary();
  Knowledge k;
  k.Clock = 4;
  k.Learn("駅");
  k.Words["出口"] = true;  // from an older save
  k.Words["改札"] = true;
  k.Reviews["改札"] = Review{1, 5, 0, 2, 1};  // forgotten in this level
  k.EndLevel();
  ASSERT_TRUE(k.Due("駅"));
  std::set<std::string> asked;
  for (const auto& it : PickReview(d, k, "en", 1)) asked.insert(it.Word);
  EXPECT_EQ(asked, (std::set<std::string>{"出口", "改札"}));
  // Not recalled in the next level: asked at its end, before the word
  // without a schedule (never more than due now).
  k.EndLevel();
  auto items = PickReview(d, k, "en", 1);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].Word, "出口");
}

TEST(LangReviewQuiz, AnswersGradeAndAllRightEarnsAPoint) {
  Dictionary d = quizDictionary();
  Knowledge k = dueBy({{"駅", 2}, {"出口", 1}});
  auto items = PickReview(d, k, "en", 3);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(AnswerReview(k, items[0], items[0].Right));
  EXPECT_DOUBLE_EQ(k.Reviews[items[0].Word].Ivl, kExplicitGrowth);
  EXPECT_EQ(k.Reviews[items[0].Word].Reps, 1);
  EXPECT_FALSE(AnswerReview(k, items[1], -1));  // timed out
  EXPECT_EQ(k.Reviews[items[1].Word].Lapses, 1);
  EXPECT_TRUE(k.Knows(items[1].Word));
  EXPECT_TRUE(k.DueWords().empty());

  struct Case {
    int right, asked, points;
  } cases[] = {{3, 3, 1}, {2, 3, 0}, {1, 1, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    Knowledge p;
    EXPECT_EQ(AwardReview(p, c.right, c.asked), c.points) << c.right << "/" << c.asked;
    EXPECT_EQ(p.Points, c.points);
  }
}

}  // namespace
}  // namespace ekiroam::lang
