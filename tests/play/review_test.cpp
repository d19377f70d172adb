// The review on the result screen: the quiz's answers, its clock and its
// skip, and the screen driven by keys as a script drives it, grading each
// answer and giving the language point for a clean sweep.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/files.hpp"
#include "core/json.hpp"
#include "draw_fixture.hpp"
#include "play/result_review.hpp"
#include "play/result_scene.hpp"
#include "run_peer.hpp"

namespace ekiroam::play {

using game::Game;
using game::Input;

namespace {

using drawtest::makeGame;
using drawtest::sceneOn;
using drawtest::station;

// n questions whose right choice is their index modulo 3.
ReviewQuiz quizOf(int n) {
  ReviewQuiz q;
  for (int i = 0; i < n; ++i) q.Items.push_back({"語" + std::to_string(i), {"a", "b", "c"}, i % 3});
  return q;
}

TEST(ReviewQuiz, AnswersTimeAndSkip) {
  const double dt = 1.0 / 60;
  const struct {
    const char* name;
    ReviewKeys keys;
    bool right;
    int chosen;
  } cases[] = {
      {"the right one by its number", {0, 0, false, false}, true, 0},
      {"a wrong one by its number", {0, 2, false, false}, false, 2},
      {"Enter on the cursor, moved up round the top", {-1, -1, true, false}, false, 2},
      {"Enter on the cursor where it starts", {0, -1, true, false}, true, 0},
      {"a number out of range is no answer", {0, 5, false, false}, false, -1},
  };
  for (const auto& c : cases) {
    ReviewQuiz q = quizOf(2);
    auto ans = q.Step(c.keys, dt);
    EXPECT_EQ(ans.has_value(), c.chosen >= 0) << c.name;
    EXPECT_EQ(q.Chosen, c.chosen) << c.name;
    if (ans) {
      EXPECT_EQ(ans->Item, 0u) << c.name;
      EXPECT_EQ(ans->Choice, c.chosen) << c.name;
      EXPECT_EQ(q.RightCount, c.right ? 1 : 0) << c.name;
    }
  }

  // Unanswered, the question times out after its ten seconds as wrong; the
  // answer stays on show, then the next question comes with a fresh clock.
  ReviewQuiz q = quizOf(2);
  int ticks = 0;
  std::optional<ReviewAnswer> ans;
  while (!ans && ticks < 1000) ans = q.Step({}, dt), ++ticks;
  ASSERT_TRUE(ans.has_value());
  EXPECT_NEAR(ticks, lang::kReviewSeconds * 60, 1);
  EXPECT_EQ(ans->Choice, -1);
  EXPECT_EQ(q.Chosen, 3);  // out of time
  for (int i = 0; i < kReviewFeedbackSec * 60 + 1 && q.At == 0; ++i) q.Step({}, dt);
  EXPECT_EQ(q.At, 1u);
  EXPECT_EQ(q.Left, lang::kReviewSeconds);
  // The second answered right: one of two, so no clean sweep.
  ans = q.Step({0, 1, false, false}, dt);
  ASSERT_TRUE(ans.has_value());
  EXPECT_EQ(ans->Item, 1u);
  EXPECT_EQ(q.RightCount, 1);
  q.Step({0, -1, true, false}, dt);  // Enter moves on at once
  EXPECT_TRUE(q.Done());
  EXPECT_EQ(q.RightCount, 1);

  // Skipped: done, with nothing more answered.
  q = quizOf(3);
  q.Step({0, 0, false, false}, dt);
  q.Step({0, -1, false, true}, dt);
  EXPECT_TRUE(q.Done());
  EXPECT_EQ(q.Answered, 1);
}

// The result line's review part, in the game's own texts: answered, right,
// and how many a skip left unasked.
TEST(ReviewQuiz, SummarySaysHowManyWereSkipped) {
  const struct {
    int items, answered, right;
    bool skipped, point;
    const char *en, *sv;
  } cases[] = {
      {2, 2, 2, false, true, "review 2/2 right: +1 language point", "repetition 2/2 rätt: +1 språkpoäng"},
      {3, 3, 1, false, false, "review 1/3 right", "repetition 1/3 rätt"},
      {5, 1, 1, true, false, "review 1/1 right, 4 skipped", "repetition 1/1 rätt, 4 överhoppade"},
      {3, 2, 1, true, false, "review 1/2 right, 1 skipped", "repetition 1/2 rätt, 1 överhoppad"},
      {3, 3, 3, true, true, "review 3/3 right: +1 language point", "repetition 3/3 rätt: +1 språkpoäng"},
      {5, 0, 0, true, false, "review: 5 skipped", "repetition: 5 överhoppade"},
      {1, 0, 0, true, false, "review: 1 skipped", "repetition: 1 överhoppad"},
      {0, 0, 0, false, false, "", ""},
  };
  for (const char* lang : {"en", "sv"}) {
    ui::Assets a;
    auto bytes = core::ReadWholeFile(std::string(EKIROAM_SOURCE_DIR) + "/resources/text/" + lang + ".json");
    ASSERT_TRUE(bytes.has_value()) << lang;
    ASSERT_OK(core::json::Unmarshal(*bytes, a.RawText));
    a.lang = lang;
    a.SetKeyNames({});
    for (const auto& c : cases) {
      ReviewQuiz q = quizOf(c.items);
      q.Answered = c.answered;
      q.RightCount = c.right;
      q.Skipped = c.skipped;
      EXPECT_EQ(ReviewSummary(a, q, c.point), std::string(lang) == "en" ? c.en : c.sv)
          << lang << ": " << c.answered << " of " << c.items;
    }
  }
}

class ResultReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = makeGame();
    ASSERT_TRUE(g);
    s = sceneOn(*g, station());
    lang::Knowledge& k = *g->Know;
    k.Learn("東京");
    k.Learn("改札");
    k.EndLevel();  // learned a level before this one: due at its end
  }
  // Ends the run, books it as the game does and opens the result screen.
  std::unique_ptr<ResultScene> finish(bool won) {
    sim::RunPeer::finish(*s->run, won ? &s->level->Trains[0] : nullptr, won, won ? "" : "result.lost_time");
    s->outcome = game::LevelEnded(*g, *s->run, s->id);
    return std::make_unique<ResultScene>(*s->run, s->outcome, s->id, false);
  }
  void press(ResultScene& r, std::initializer_list<const char*> keys) {
    g->input = Input{};
    for (const char* k : keys) g->input.Script.Keys.insert(k);
    ASSERT_TRUE(r.Update(*g).has_value());
  }

  std::unique_ptr<Game> g;
  std::shared_ptr<LevelScene> s;
};

TEST_F(ResultReviewTest, AllRightEarnsALanguagePoint) {
  auto r = finish(true);  // both words due, a level overdue
  lang::Knowledge& k = *g->Know;
  ASSERT_EQ(k.DueWords().size(), 2u);
  const int points = k.Points;
  r->startReview(*g);
  ASSERT_EQ(r->review.Items.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const lang::ReviewItem q = r->review.Items[i];
    const std::string number(1, static_cast<char>('1' + q.Right));
    press(*r, {number.c_str()});
    EXPECT_FALSE(k.Due(q.Word)) << q.Word;  // recalled: scheduled further on
    EXPECT_EQ(k.ReviewOf(q.Word)->Reps, 1) << q.Word;
    press(*r, {"enter"});  // past the answer
  }
  EXPECT_TRUE(r->review.Done());
  EXPECT_EQ(k.Points, points + 1);
  EXPECT_TRUE(r->reviewPoint);
}

TEST_F(ResultReviewTest, AWrongAnswerIsALapseAndSkipLeavesTheRestDue) {
  auto r = finish(true);
  lang::Knowledge& k = *g->Know;
  const int points = k.Points;
  r->startReview(*g);
  ASSERT_EQ(r->review.Items.size(), 2u);
  const lang::ReviewItem first = r->review.Items[0];
  const std::string wrong(1, static_cast<char>('1' + (first.Right + 1) % 3));
  press(*r, {wrong.c_str()});
  EXPECT_EQ(k.ReviewOf(first.Word)->Lapses, 1);
  EXPECT_FALSE(k.Due(first.Word));  // due again at the next level end
  EXPECT_TRUE(k.Knows(first.Word));
  press(*r, {"esc"});
  EXPECT_TRUE(r->review.Done());
  EXPECT_TRUE(k.Due(r->review.Items[1].Word));
  EXPECT_EQ(k.Points, points);
  // The screen is the result's again: Esc now leaves it.
  press(*r, {"esc"});
  EXPECT_NE(g->next, nullptr);
}

TEST_F(ResultReviewTest, NoReviewAfterALostLevel) {
  auto r = finish(false);
  ASSERT_FALSE(g->Know->DueWords().empty());
  r->startReview(*g);
  EXPECT_TRUE(r->review.Items.empty());
  EXPECT_TRUE(r->review.Done());
}

// A result longer than its panel scrolls a line at a time with Up and Down,
// no further than its first and last lines; the shown lines move with it.
TEST_F(ResultReviewTest, ALongResultScrollsWithUpAndDown) {
  auto r = finish(false);  // lost: no review before the booking shows
  // More ailments than the panel has lines for (the screen reads them live).
  for (int i = 0; i < 6; ++i)
    for (const char* kind : {"sore_feet", "tired", "hangry", "sweaty"})
      s->run->NewDebuffs.push_back({kind, 1 + i});
  r->startReview(*g);
  ASSERT_TRUE(r->review.Done());
  // Each frame drawn afresh: the panel blends over what lies beneath.
  auto frame = [&] {
    gfx::Image img(320, 180);
    r->Draw(*g, img);
    return img.Pix;
  };
  const auto first = frame();
  ASSERT_GT(r->pages, 1) << "the result fits its panel; the test needs a longer one";
  const int most = r->pages;
  struct {
    const char* key;
    int presses, want;
  } steps[] = {
      {"up", 1, 0},              // already at the top
      {"down", 1, 1},            // one line on
      {"down", most + 3, most},  // never past the last line
      {"up", 1, most - 1},       // and back
      {"up", most + 3, 0},       // never before the first
  };
  for (const auto& st : steps) {
    for (int i = 0; i < st.presses; ++i) {
      press(*r, {st.key});
      frame();  // as each tick draws, which is where the screen learns its length
    }
    EXPECT_EQ(r->scroll, st.want) << st.key << " x" << st.presses;
    EXPECT_EQ(g->next, nullptr) << "scrolling left the screen";
  }
  // Scrolled away and back, the panel shows what it showed at first; one
  // line down it does not.
  EXPECT_TRUE(frame() == first);
  press(*r, {"down"});
  EXPECT_FALSE(frame() == first);
}

}  // namespace
}  // namespace ekiroam::play
