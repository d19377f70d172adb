// A game on the test resources and a level scene on the drawing fixture
// station, shared by the level-screen drawing tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/game.hpp"
#include "level/level.hpp"
#include "play/level_scene.hpp"
#include "testutil.hpp"

namespace ekiroam::game::drawtest {

inline const bool kResources = testutil::UseFixtureResources();

inline std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(EKIROAM_FIXTURES) + "/game/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A muted game that never saves, in Swedish.
inline std::unique_ptr<Game> makeGame() {
  Options o;
  o.Mute = true;
  o.NoSave = true;
  auto g = New(o, Platform{});
  EXPECT_TRUE(g.has_value()) << (g ? "" : g.error().Message());
  return g ? std::move(*g) : nullptr;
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

inline std::shared_ptr<LevelScene> sceneOn(Game& g, level::LevelPtr lvl, uint64_t seed = 1) {
  return newLevelSceneFor(g, std::move(lvl), "draw-station", rng::FromInt(seed));
}

// Puts the leader on a tile, standing.
inline void standOn(LevelScene& s, level::Point p) {
  s.run->Player.Tile = p;
  s.run->Player.Target = p;
  s.run->Player.Progress = 0;
}

}  // namespace ekiroam::game::drawtest
