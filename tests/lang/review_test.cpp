#include <gtest/gtest.h>

#include <vector>

#include "core/format.hpp"
#include "lang/knowledge.hpp"
#include "lang/review.hpp"

namespace ekiroam::lang {
namespace {

// One word through a sequence of grades, each at a clock value and a day:
// the entry after each step, and whether the word is due then.
TEST(LangReview, ScheduleTable) {
  struct Step {
    int clock, day;
    Grade grade;
    double ivl;
    int due, reps, lapses, lastDay;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"learned at 5 is due at 6", {{5, 0, GradeLearned, 1, 6, 0, 0, 0}}},
      {"implicit then explicit",
       {{5, 0, GradeLearned, 1, 6, 0, 0, 0},
        {6, 0, GradeImplicit, 2, 8, 1, 0, 0},
        {8, 0, GradeExplicit, 5, 13, 2, 0, 0}}},
      {"a recall before due earns nothing",
       {{5, 0, GradeLearned, 1, 6, 0, 0, 0},
        {5, 0, GradeImplicit, 1, 6, 0, 0, 0},
        {6, 0, GradeImplicit, 2, 8, 1, 0, 0},
        {7, 0, GradeExplicit, 2, 8, 1, 0, 0}}},
      {"one grade per level end",
       {{0, 0, GradeLearned, 1, 1, 0, 0, 0},
        {1, 0, GradeImplicit, 2, 3, 1, 0, 0},
        {1, 0, GradeImplicit, 2, 3, 1, 0, 0},
        {1, 0, GradeLapse, 2, 3, 1, 0, 0}}},
      {"lapse shrinks, due next level end",
       {{0, 0, GradeLearned, 1, 1, 0, 0, 0},
        {1, 0, GradeExplicit, 2.5, 4, 1, 0, 0},
        {4, 1, GradeImplicit, 5, 9, 2, 0, 1},
        {9, 2, GradeLapse, 1.5, 10, 2, 1, 1}}},
      {"a lapse never goes below one",
       {{0, 0, GradeLearned, 1, 1, 0, 0, 0},
        {1, 0, GradeLapse, 1, 2, 0, 1, 0},
        {2, 0, GradeLapse, 1, 3, 0, 2, 0}}},
      {"halves round up", {{0, 0, GradeLearned, 1, 1, 0, 0, 0}, {1, 0, GradeExplicit, 2.5, 4, 1, 0, 0}}},
      {"the cap is 64",
       {{0, 0, GradeLearned, 1, 1, 0, 0, 0},
        {1, 0, GradeExplicit, 2.5, 4, 1, 0, 0},
        {4, 1, GradeExplicit, 6.25, 10, 2, 0, 1},
        {10, 2, GradeExplicit, 15.625, 26, 3, 0, 2},
        {26, 3, GradeExplicit, 39.0625, 65, 4, 0, 3},
        {65, 4, GradeExplicit, 64, 129, 5, 0, 4}}},
  };
  for (const auto& c : cases) {
    Review r;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      r = Schedule(r, s.clock, s.day, s.grade);
      SCOPED_TRACE(core::Sprintf("%s, step %d", c.name, static_cast<int>(i)));
      EXPECT_DOUBLE_EQ(r.Ivl, s.ivl);
      EXPECT_EQ(r.Due, s.due);
      EXPECT_EQ(r.Reps, s.reps);
      EXPECT_EQ(r.Lapses, s.lapses);
      EXPECT_EQ(r.Day, s.lastDay);
    }
  }
}

TEST(LangReview, DueRule) {
  struct Case {
    double ivl;
    int due, day, clock, today;
    bool want;
  } cases[] = {
      {1, 6, 0, 5, 0, false},                            // before its clock value
      {1, 6, 0, 6, 0, true},                             // at it
      {1, 6, 0, 9, 0, true},                             // overdue
      {5.9, 6, 3, 6, 3, true},                           // a short interval ignores the day
      {6, 6, 3, 6, 3, false},                            // a long one waits for another day
      {6, 6, 3, 6, 4, true},   {40, 6, 3, 5, 9, false},  // a new day does not make it due early
  };
  for (const auto& c : cases) {
    Review r;
    r.Ivl = c.ivl;
    r.Due = c.due;
    r.Day = c.day;
    EXPECT_EQ(IsDue(r, c.clock, c.today), c.want) << c.ivl << " " << c.clock << " " << c.today;
  }
}

// The schedule as the knowledge keeps it: a layer over Knows that never
// changes what is known.
TEST(LangReview, KnowledgeLayer) {
  Knowledge k;
  k.Clock = 5;
  EXPECT_FALSE(k.Due("出口"));
  EXPECT_FALSE(k.GradeWord("出口", GradeImplicit));  // not known
  k.Progress["出口"] = 2;
  ASSERT_TRUE(k.Learn("出口"));
  EXPECT_EQ(k.ProgressOf("出口"), 0);  // learned any way: out of progress
  EXPECT_FALSE(k.Due("出口"));
  EXPECT_EQ(k.Overdue("出口"), -1);
  k.EndLevel();
  EXPECT_EQ(k.Clock, 6);
  EXPECT_TRUE(k.Due("出口"));
  EXPECT_EQ(k.DueWords(), std::vector<std::string>{"出口"});
  EXPECT_TRUE(k.GradeWord("出口", GradeLapse));
  EXPECT_FALSE(k.GradeWord("出口", GradeImplicit));  // once per level end
  EXPECT_TRUE(k.Knows("出口"));
  EXPECT_EQ(k.Count(), 1);
  EXPECT_EQ(k.Reviews.at("出口").Lapses, 1);

  // A known word without a schedule (an older save) is due now, overdue by
  // nothing; grading gives it one.
  k.Words["改札"] = true;
  EXPECT_TRUE(k.Due("改札"));
  EXPECT_EQ(k.Overdue("改札"), 0);
  EXPECT_TRUE(k.GradeWord("改札", GradeImplicit));
  EXPECT_DOUBLE_EQ(k.Reviews.at("改札").Ivl, 2);
  EXPECT_EQ(k.Reviews.at("改札").Due, 8);
  k.Clock = 9;
  EXPECT_EQ(k.Overdue("改札"), 1);

  // The day comes from whoever runs the game.
  k.Reviews["改札"] = Review{10, 9, 2, 3, 0};
  k.Today = 2;
  EXPECT_FALSE(k.Due("改札"));
  k.Today = 3;
  EXPECT_TRUE(k.Due("改札"));
}

// A word due when a level starts asks for recall all through that level
// until its meaning is shown: its first grade stands, later sights grade
// nothing, and the next level shows it as its schedule says.
TEST(LangReview, RecallFormLastsTheLevel) {
  Knowledge k;
  for (const char* w : {"出口", "改札", "番線", "のりば"}) k.Learn(w);
  EXPECT_FALSE(k.ForRecall("出口"));  // learned: not due before the level ends
  k.EndLevel();
  k.StartLevel();
  for (const char* w : {"出口", "改札", "番線", "のりば"}) ASSERT_TRUE(k.Due(w)) << w;
  ASSERT_TRUE(k.GradeWord("出口", GradeImplicit));
  ASSERT_TRUE(k.GradeWord("番線", GradeExplicit));
  ASSERT_TRUE(k.GradeWord("改札", GradeLapse));
  EXPECT_FALSE(k.Due("出口"));
  EXPECT_TRUE(k.ForRecall("出口"));  // recalled: still asked for
  EXPECT_TRUE(k.ForRecall("番線"));
  EXPECT_FALSE(k.ForRecall("改札"));   // forgotten: its meaning was just shown
  EXPECT_TRUE(k.ForRecall("のりば"));  // due and not yet graded
  EXPECT_FALSE(k.ForRecall("駅"));     // not known
  for (const char* w : {"出口", "改札"}) {
    EXPECT_FALSE(k.GradeWord(w, GradeLapse)) << w;  // the first grade of the level stands
    EXPECT_FALSE(k.GradeWord(w, GradeImplicit)) << w;
  }
  EXPECT_EQ(k.Reviews.at("出口").Reps, 1);
  EXPECT_EQ(k.Reviews.at("出口").Lapses, 0);
  EXPECT_EQ(k.Reviews.at("改札").Lapses, 1);
  // Its meaning shown later in the level (help on another sign): asked for
  // no more, the grade stays, and drawings made before can tell.
  uint64_t seen = k.Learned;
  k.Reveal("番線");
  EXPECT_FALSE(k.ForRecall("番線"));
  EXPECT_GT(k.Learned, seen);
  EXPECT_EQ(k.Reviews.at("番線").Reps, 1);

  // The next level: the recalled word shows its meaning, the forgotten and
  // the ungraded ones come back due.
  seen = k.Learned;
  k.EndLevel();
  k.StartLevel();
  EXPECT_GT(k.Learned, seen);
  EXPECT_FALSE(k.ForRecall("出口"));
  EXPECT_TRUE(k.ForRecall("改札") && k.Due("改札"));
  EXPECT_TRUE(k.ForRecall("のりば") && k.Due("のりば"));
  // A level started with nothing recalled in the last one changes nothing.
  seen = k.Learned;
  k.StartLevel();
  EXPECT_EQ(k.Learned, seen);
}

}  // namespace
}  // namespace ekiroam::lang
