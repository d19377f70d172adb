// A game on the test resources and a level scene on the drawing fixture
// station, shared by the level-screen drawing tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/files.hpp"
#include "game/game.hpp"
#include "game_fixture.hpp"
#include "gfx/png.hpp"
#include "level/level.hpp"
#include "play/level_scene.hpp"
#include "res/res.hpp"
#include "testutil.hpp"

namespace ekiroam::play::drawtest {

inline std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(EKIROAM_FIXTURES) + "/game/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A muted game that never saves, in Swedish.
inline std::unique_ptr<game::Game> makeGame() {
  game::Options o;
  o.NoSave = true;
  return game::gametest::MakeGame(o);
}

// The fixture station (parsed and validated), then changed by edit.
template <class F>
level::LevelPtr station(F&& edit) {
  auto lvl = level::Parse(readFixture("draw-station.json"));
  EXPECT_TRUE(lvl.has_value()) << (lvl ? "" : lvl.error().Message());
  if (!lvl) return nullptr;
  edit(*lvl);
  return std::make_shared<const level::Level>(std::move(*lvl));
}
inline level::LevelPtr station() {
  return station([](level::Level&) {});
}

inline std::shared_ptr<play::LevelScene> sceneOn(game::Game& g, level::LevelPtr lvl, uint64_t seed = 1) {
  return newLevelSceneFor(g, std::move(lvl), "draw-station", rng::FromInt(seed));
}

// Puts the leader on a tile, standing.
inline void standOn(LevelScene& s, level::Point p) {
  s.run->Player.Tile = p;
  s.run->Player.Target = p;
  s.run->Player.Progress = 0;
}

// Compares img with tests/golden/NAME pixel by pixel; EKIROAM_UPDATE_GOLDEN=1
// writes img there first.
inline void expectGolden(const gfx::Image& img, const std::string& name) {
  const std::string path = std::string(EKIROAM_SOURCE_DIR) + "/tests/golden/" + name;
  if (std::getenv("EKIROAM_UPDATE_GOLDEN") != nullptr) ASSERT_OK(gfx::SavePNG(path, img));
  auto bytes = core::ReadWholeFile(path);
  ASSERT_OK(bytes);
  auto want = res::DecodeImage(*bytes, name);
  ASSERT_OK(want);
  ASSERT_EQ(want->W, img.W);
  ASSERT_EQ(want->H, img.H);
  int diff = 0;
  for (int y = 0; y < img.H; ++y)
    for (int x = 0; x < img.W; ++x) diff += img.At(x, y) == want->At(x, y) ? 0 : 1;
  EXPECT_EQ(diff, 0) << name;
}

}  // namespace ekiroam::play::drawtest
