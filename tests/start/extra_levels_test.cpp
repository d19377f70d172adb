// The player's own levels: checked at start-up like the campaign's, shown on
// the map as extra stages that are always open, a broken one skipped.
#include "game/extra_levels.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/game.hpp"
#include "game_fixture.hpp"
#include "scenes/map_scene.hpp"
#include "testutil.hpp"

namespace ekiroam::game {

using scenes::NewMapScene;

namespace {

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

const char* kOwn = R"({"id": "own", "name": {"en": "My station"}, "grid": ["#####", "#SGP#", "#####"],
  "trains": [{"platform": "P", "correct": true}]})";

class ExtraLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.Path().empty());
    levels = tmp.Path() + "/data/ekiroam/levels";
    std::filesystem::create_directories(levels);
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old != nullptr) oldData = old;
    hadData = old != nullptr;
    setenv("XDG_DATA_HOME", (tmp.Path() + "/data").c_str(), 1);
  }
  void TearDown() override {
    if (hadData)
      setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  std::unique_ptr<Game> game() {
    Options o;
    o.NoSave = true;
    o.Save = tmp.Path() + "/save.json";
    return gametest::MakeGame(o);
  }

  testutil::TempDir tmp{"ekiroam-extra"};
  std::string levels, oldData;
  bool hadData = false;
};

TEST_F(ExtraLevelsTest, OwnLevelsAreExtraStagesAndBrokenOnesAreSkipped) {
  EXPECT_EQ(ExtraLevelsDir(), levels);
  write(levels + "/own.json", kOwn);
  write(levels + "/broken.json", R"({"id": "broken", )");
  // The campaign's id, and a side level: neither can stand on the map alone.
  write(levels + "/test-gate.json", R"({"id": "test-gate", "grid": ["#####", "#SGP#", "#####"],
    "trains": [{"platform": "P", "correct": true}]})");
  write(levels + "/aside.json", R"({"id": "aside", "kind": "side", "parent": "own", "grid": ["#####", "#SGP#",
    "#####"], "trains": [{"platform": "P", "correct": true}]})");
  auto g = game();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->Extras.size(), 1u);
  EXPECT_EQ(g->Extras[0]->ID, "own");
  ASSERT_EQ(g->ExtraProblems.size(), 3u);
  // The files that fail to load first, in name order, then the ones left out.
  const std::string want[] = {"level: ogiltig JSON: " + levels + "/broken.json:1:",
                              levels + "/aside.json: level aside: en egen bana är en huvudbana",
                              levels + "/test-gate.json: level test-gate: kampanjen har redan"};
  for (size_t i = 0; i < 3; i++) EXPECT_TRUE(g->ExtraProblems[i].starts_with(want[i])) << g->ExtraProblems[i];
  // The campaign is untouched: its levels are its own, the id still its.
  EXPECT_EQ(g->LevelByID("test-gate"), [&] {
    for (const auto& l : g->Levels)
      if (l->ID == "test-gate") return l.get();
    return static_cast<const level::Level*>(nullptr);
  }());

  auto m = NewMapScene(*g);
  ASSERT_FALSE(m->mains.empty());
  EXPECT_EQ(m->mains.back()->ID, "own");
  EXPECT_EQ(m->extrasFrom, m->mains.size() - 1);
  EXPECT_TRUE(m->open(*g, m->mains.back().get())) << "an extra stage is always open";
  EXPECT_FALSE(m->isExtra(m->mains.front().get()));
  // The test texts have no map keys: the message is there and counts the files.
  EXPECT_NE(m->msg.find('3'), std::string::npos) << m->msg;

  auto s = game::StartLevel(*g, "own");
  EXPECT_TRUE(s.has_value()) << (s ? "" : s.error().Message());
}

// An item the catalogue lacks skips the level, and a journey whose leg has
// one skips the journey whole: its first part would end nowhere.
TEST_F(ExtraLevelsTest, UnknownItemsSkipTheJourney) {
  write(levels + "/own.json", kOwn);
  write(levels + "/gift.json", R"({"id": "gift", "grid": ["#####", "#SGP#", "#####"],
    "trains": [{"platform": "P", "correct": true}], "rewards": {"items": ["no-such-cap"]}})");
  write(levels + "/trip.json", R"({"id": "trip", "next": "trip-2", "grid": ["#####", "#SGP#", "#####"],
    "trains": [{"platform": "P", "correct": true}]})");
  write(levels + "/trip-2.json", R"({"id": "trip-2", "kind": "leg", "grid": ["#####", "#SGP#", "#####"],
    "trains": [{"platform": "P", "correct": true}], "shop": ["no-such-map"]})");
  auto g = game();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->Extras.size(), 1u);
  EXPECT_EQ(g->Extras[0]->ID, "own");
  const std::vector<std::string> want = {
      levels + "/gift.json: level gift: rewards.items: okänt föremål \"no-such-cap\"",
      levels + "/trip-2.json: level trip-2: shop: okänt föremål \"no-such-map\""};
  EXPECT_EQ(g->ExtraProblems, want);
}

// Neither a missing folder nor an empty one is a problem.
TEST_F(ExtraLevelsTest, NoFolderOrAnEmptyOneNoExtras) {
  for (bool remove : {false, true}) {
    if (remove) std::filesystem::remove_all(tmp.Path() + "/data");
    auto g = game();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->Extras.empty());
    EXPECT_TRUE(g->ExtraProblems.empty()) << g->ExtraProblems.front();
    EXPECT_TRUE(NewMapScene(*g)->msg.empty());
  }
}

}  // namespace
}  // namespace ekiroam::game
