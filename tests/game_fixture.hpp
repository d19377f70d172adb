// The one way the game's tests build a Game: muted, on the test resources,
// and driven one tick at a time with chosen keys.
#pragma once

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "game/game.hpp"
#include "platform/api.hpp"
#include "start/start.hpp"
#include "testutil.hpp"

namespace ekiroam::game::gametest {

inline const bool kResources = testutil::UseFixtureResources();

// A muted game with the options (Save or NoSave set by the caller); null,
// with a failed expectation saying why, when it cannot start.
inline std::unique_ptr<Game> MakeGame(Options o) {
  o.Mute = true;
  auto g = start::New(o, Platform{});
  EXPECT_TRUE(g.has_value()) << (g ? "" : g.error().Message());
  return g ? std::move(*g) : nullptr;
}

// One tick with these keys pressed and nothing else.
inline core::Status Tick(Game& g, std::initializer_list<platform::Key> keys = {}) {
  g.input.Devices = platform::InputSnapshot{};
  for (auto k : keys) g.input.Devices.Press(k);
  return g.Update();
}

}  // namespace ekiroam::game::gametest
