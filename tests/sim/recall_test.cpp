// Due known words met in a run: shown for recall on signs, boards, ticket
// destinations and ride stops, and graded by what the player does there.
#include <gtest/gtest.h>

#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using level::Point;
using simtest::Hold;
using simtest::kTick;
using simtest::LevelJSON;
using simtest::Parse;
using simtest::WalkTile;

const Point kSign{2, 1, 0};

class Recall : public ::testing::Test {
 protected:
  void SetUp() override {
    dict = simtest::FixtureDictionary();
    ASSERT_TRUE(dict);
    know = lang::Knowledge{};
    // 出口 is known and due (it has no schedule yet), 番線 known and not due,
    // 改札 unknown.
    know.Words = {{"出口", true}, {"番線", true}};
    know.Reviews["番線"] = lang::Review{1, 5, 0, 0, 0};
    know.Clock = 3;
  }
  std::unique_ptr<sim::Run> run(const std::string& signText, const std::string& extra = "",
                                double focus = 1e-9) {
    lvl = Parse(LevelJSON(
        {"#######", "#SiT.P#", "#######"},
        core::Sprintf(R"("signs":[{"x":2,"y":1,"z":0,"text":{"ja":%q,"en":"Exit"}}])", signText) + extra));
    if (!lvl) return nullptr;
    RunOptions o;
    o.Dict = dict.get();
    o.Know = &know;
    o.Extra = {1, 1, focus, 1, 1};  // by default no sightings: the rolls stay out of the way
    return NewRun(*lvl, o);
  }
  std::unique_ptr<lang::Dictionary> dict;
  std::unique_ptr<level::Level> lvl;
  lang::Knowledge know;
};

TEST_F(Recall, LeavingASignRecallsItsDueWordsOnce) {
  auto r = run("出口番線改札");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->DueHere().empty());  // not on the sign
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_EQ(r->DueHere(), std::vector<std::string>{"出口"});
  EXPECT_EQ(r->Recall.Shown, 2);  // 出口 and 番線
  EXPECT_EQ(r->Recall.Held, 1);
  Hold(*r, DirNone, 1);  // standing on: nothing graded yet
  EXPECT_FALSE(know.Reviews.contains("出口"));

  ASSERT_TRUE(WalkTile(*r, DirRight));
  ASSERT_TRUE(know.Reviews.contains("出口"));
  EXPECT_DOUBLE_EQ(know.Reviews["出口"].Ivl, lang::kImplicitGrowth);
  EXPECT_EQ(know.Reviews["出口"].Reps, 1);
  EXPECT_EQ(know.Reviews["番線"], (lang::Review{1, 5, 0, 0, 0}));  // not due: a re-read earns nothing
  EXPECT_EQ(r->Recall.Implicit, 1);

  // Back on the sign in the same level: the word no longer due still asks
  // for recall, but earns no second grade.
  ASSERT_TRUE(WalkTile(*r, DirLeft));
  EXPECT_EQ(r->DueHere(), std::vector<std::string>{"出口"});
  EXPECT_EQ(r->Recall.Held, 2);
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_EQ(know.Reviews["出口"].Reps, 1);
  EXPECT_EQ(r->Recall.Implicit, 1);
  EXPECT_TRUE(know.Knows("出口"));

  // The next level shows it with its meaning again: its interval has not
  // passed.
  r.reset();
  know.EndLevel();
  r = run("出口番線改札");
  ASSERT_TRUE(r);
  ASSERT_TRUE(WalkTile(*r, DirRight));
  EXPECT_TRUE(r->DueHere().empty());
  EXPECT_EQ(r->Recall.Held, 0);
}

TEST_F(Recall, HelpRevealsDueWordsAtOnceAsLapses) {
  struct Case {
    std::string text;
    bool waits;  // an unknown word on the sign still takes the usual wait
  } cases[] = {{"出口番線", false}, {"出口改札", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    auto r = run(c.text);
    ASSERT_TRUE(r);
    ASSERT_TRUE(WalkTile(*r, DirRight));
    EXPECT_FALSE(r->DueRevealed(kSign));
    ASSERT_TRUE(r->AskHelp());
    EXPECT_TRUE(r->DueRevealed(kSign));
    EXPECT_EQ(r->Help.Active, c.waits);
    EXPECT_EQ(know.Reviews["出口"].Lapses, 1);
    EXPECT_EQ(know.Reviews["出口"].Due, 4);
    EXPECT_TRUE(know.Knows("出口"));
    EXPECT_TRUE(r->DueHere().empty());
    EXPECT_EQ(r->Recall.Lapses, 1);
    // Walking on after the reveal grades nothing more.
    ASSERT_TRUE(WalkTile(*r, DirRight));
    EXPECT_EQ(know.Reviews["出口"].Reps, 0);
    EXPECT_EQ(r->Recall.Implicit, 0);
  }

  // A word recalled earlier in the level: help shows its meaning at once
  // and the first grade stands.
  SetUp();
  auto r = run("出口番線");
  ASSERT_TRUE(r);
  ASSERT_TRUE(WalkTile(*r, DirRight));
  ASSERT_TRUE(WalkTile(*r, DirRight));
  ASSERT_EQ(know.Reviews["出口"].Reps, 1);
  ASSERT_TRUE(WalkTile(*r, DirLeft));
  ASSERT_EQ(r->DueHere(), std::vector<std::string>{"出口"});
  ASSERT_TRUE(r->AskHelp());
  EXPECT_FALSE(r->Help.Active);
  EXPECT_TRUE(r->DueHere().empty());
  EXPECT_EQ(know.Reviews["出口"].Lapses, 0);
  EXPECT_EQ(r->Recall.Lapses, 0);
}

TEST_F(Recall, LearningByHelpSchedulesTheWordAndLeavesProgress) {
  auto r = run("改札", "", 1);
  ASSERT_TRUE(r);
  know.Progress["改札"] = 1;
  ASSERT_TRUE(WalkTile(*r, DirRight));
  ASSERT_TRUE(r->AskHelp());
  Hold(*r, DirNone, 7);
  ASSERT_TRUE(know.Knows("改札"));
  EXPECT_EQ(know.ProgressOf("改札"), 0);
  EXPECT_FALSE(know.Progress.contains("改札"));
  EXPECT_EQ(know.Reviews["改札"], (lang::Review{1, 4, 0, 0, 0}));  // due at the next level end
  EXPECT_FALSE(know.Due("改札"));
}

TEST_F(Recall, TheRunEndingOnASignRecallsItsWords) {
  auto r = run("出口");
  ASSERT_TRUE(r);
  ASSERT_TRUE(WalkTile(*r, DirRight));
  // Boarding ends the run elsewhere; ending it while the words wait for a
  // grade still books them.
  r->Mini = minigame::Ride{};
  auto& ride = std::get<minigame::Ride>(r->Mini);
  ride.Stops = {"新橋", "東京"};
  ride.Dest = 1;
  ride.Index = 1;
  ride.GotOff = 1;
  ride.end(true);
  r->StepMini(kTick, {});
  EXPECT_EQ(r->Outcome, OutcomeWon);
  EXPECT_EQ(know.Reviews["出口"].Reps, 1);
}

TEST_F(Recall, TicketAndRideGradeTheStationNames) {
  // 東京 is the destination, 新橋 and 品川 other stations; all three known and due.
  know.Words = {{"東京", true}, {"新橋", true}, {"品川", true}};
  struct Case {
    std::string name;
    bool ride;
    std::string chosen;  // ticket: the destination bought
    int gotOff;          // ride: where the player got off (-1: rode on)
    int dest;            // ride: the destination's stop, shown as reached
    lang::Grade tokyo, shimbashi;
    int shinagawaReps;
  } cases[] = {
      {"the right ticket", false, "東京", 0, 0, lang::GradeExplicit, lang::GradeImplicit, 1},
      {"a wrong ticket", false, "新橋", 0, 0, lang::GradeLapse, lang::GradeImplicit, 1},
      {"off at the destination", true, "", 1, 1, lang::GradeExplicit, lang::GradeImplicit, 0},
      {"off too early", true, "", 0, 1, lang::GradeLearned, lang::GradeImplicit, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    know.Reviews.clear();
    know.Clock = 3;
    auto r = run("番線", R"(,"destination":{"ja":"東京","en":"Tokyo"},"ticketRequired":true)");
    ASSERT_TRUE(r);
    if (c.ride) {
      minigame::Ride g;
      g.Stops = {"新橋", "東京", "品川"};
      g.Dest = c.dest;
      g.Index = c.gotOff;
      g.GotOff = c.gotOff;
      g.end(c.gotOff == c.dest);
      r->Mini = std::move(g);
    } else {
      minigame::Ticket g;
      g.Options = {{"新橋", 150}, {"東京", 160}, {"品川", 170}};
      g.Cash = 10000;
      g.Chosen = minigame::TicketOption{c.chosen, 160};
      g.end(true);
      r->Mini = std::move(g);
    }
    r->StepMini(kTick, {});
    auto graded = [&](const std::string& w) {
      if (!know.Reviews.contains(w)) return lang::GradeLearned;  // standing for "not graded"
      const lang::Review& rev = know.Reviews[w];
      if (rev.Lapses > 0) return lang::GradeLapse;
      return rev.Ivl == lang::kExplicitGrowth ? lang::GradeExplicit : lang::GradeImplicit;
    };
    EXPECT_EQ(graded("東京"), c.tokyo);
    EXPECT_EQ(graded("新橋"), c.shimbashi);
    EXPECT_EQ(know.Reviews.contains("品川") ? know.Reviews["品川"].Reps : 0, c.shinagawaReps);
  }
}

}  // namespace
}  // namespace ekiroam::sim
