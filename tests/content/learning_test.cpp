// The learning figures of the campaign as ekiroam-levelcheck -learning
// prints them: the real levels played by the reading and the direct player
// with the tool's seeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/files.hpp"
#include "lang/dictionary.hpp"
#include "learning.hpp"
#include "level/level.hpp"

namespace ekiroam {
namespace {

std::string resources() {
  const char* env = std::getenv("EKIROAM_RESOURCES");
  return env && *env ? env : EKIROAM_SOURCE_DIR "/resources";
}

struct Played {
  std::string Error;
  std::vector<levelcheck::LearningFigures> Figures;
};

// One simulation for the whole file: it plays the campaign six times.
const Played& played() {
  static const Played once = [] {
    Played p;
    auto levels = level::LoadAll(resources() + "/data/levels");
    auto bytes = core::ReadWholeFile(resources() + "/text/jp-dictionary.json");
    if (!levels || !bytes) {
      p.Error = !levels ? levels.error().Message() : bytes.error().Message();
      return p;
    }
    auto dict = lang::ParseDictionary(*bytes);
    if (!dict) {
      p.Error = dict.error().Message();
      return p;
    }
    p.Figures = levelcheck::SimulateLearning(*levels, *dict, levelcheck::kLearningSeeds);
    return p;
  }();
  return once;
}

// The campaign played six times takes a quarter of an hour under the
// sanitizers; the release build runs these, and the scripted player's
// campaign tests take the same code through the sanitizers.
#ifdef EKIROAM_SANITIZED
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "too slow under the sanitizers; the release build runs it"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

const levelcheck::LearningFigures* profile(const std::string& name) {
  for (const auto& f : played().Figures)
    if (f.Profile == name) return &f;
  return nullptr;
}

TEST(Learning, BothPlayersWinTheWholeCampaign) {
  SKIP_UNDER_SANITIZERS();
  ASSERT_EQ(played().Error, "");
  for (const char* name : {"reading", "direct"}) {
    const auto* f = profile(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->Campaigns, static_cast<int>(levelcheck::kLearningSeeds.size())) << name;
    EXPECT_EQ(f->Won, f->Journeys) << name;
    EXPECT_GT(f->KnownEarly, 0) << name;
    EXPECT_GT(f->Reviewed, 0) << name;
  }
  // Reading the signs teaches several times the words of walking past them.
  EXPECT_GT(profile("reading")->Known, 3 * profile("direct")->Known);
  // The report ends on the reading player's line.
  auto lines = levelcheck::LearningLines(played().Figures);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("learning: M1 ")) << lines.back();
}

// What the schedule achieves on the campaign as it stands (M1 75 %, M2 4 %,
// M3 24 %, M4 6 % when this was first written), far from where the game was
// before it (no recall at all, 46 % of the words overdue at the end), with a
// margin for content changes: a guard against losing that.
TEST(Learning, ReadingPlayerFiguresHoldTheirGround) {
  SKIP_UNDER_SANITIZERS();
  ASSERT_EQ(played().Error, "");
  const auto* f = profile("reading");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(f->M1(), 60);
  EXPECT_LE(f->M2(), 8);
  EXPECT_LE(f->M3(), 35);
  EXPECT_GE(f->M4(), 5);  // the words spread wider now: fewer displays of a reader's words fall due
  EXPECT_LE(f->M4(), 30);
}

// The goal for the reading player: most words known by the 24th journey
// recalled three times or more, hardly any met in one journey only or left
// due at the end, and a due word's meaning held back in a tenth to a third
// of what the signs show.
TEST(Learning, ReadingPlayerMeetsTheGoal) {
  SKIP_UNDER_SANITIZERS();
  ASSERT_EQ(played().Error, "");
  const auto* f = profile("reading");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(f->M1(), 80);
  EXPECT_LE(f->M2(), 5);
  EXPECT_LE(f->M3(), 10);
  EXPECT_GE(f->M4(), 10);
  EXPECT_LE(f->M4(), 30);
}

}  // namespace
}  // namespace ekiroam
