// Level pictures for authors: the fixture level's floors drawn by the world
// drawing with their marks and legend.
#include "world/preview.hpp"

#include <gtest/gtest.h>

#include "draw_fixture.hpp"
#include "testutil.hpp"

namespace ekiroam::play {
namespace {

// Regenerate with:  EKIROAM_UPDATE_GOLDEN=1 build/play_tests --gtest_filter=Preview.*
TEST(Preview, GoldenPictureOfTheFixtureLevel) {
  auto levels = level::LoadAll(testutil::Fixture("render/data/levels"));
  ASSERT_OK(levels);
  ASSERT_EQ(levels->size(), 1u);
  auto g = world::NewPreviewGame(*levels);
  ASSERT_OK(g);
  auto floors = world::RenderLevel(**g, levels->front());
  ASSERT_EQ(floors.size(), 2u);
  EXPECT_EQ(floors[0].Name, "B1");
  EXPECT_EQ(floors[1].Name, "1F");
  // 1:1: the map is 16 pixels a tile, the legend below it.
  for (const auto& f : floors) EXPECT_GT(f.Image.H, 7 * 16);
  EXPECT_GE(floors[0].Image.W, 10 * 16);

  drawtest::expectGolden(floors[0].Image, "level_render.png");
}

}  // namespace
}  // namespace ekiroam::play
