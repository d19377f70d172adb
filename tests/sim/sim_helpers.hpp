// Helpers shared by the simulation tests: levels written inline as a grid,
// runs built on them, and a driver that walks the leader tile by tile.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/format.hpp"
#include "lang/dictionary.hpp"
#include "level/level.hpp"
#include "nav/network.hpp"
#include "progress/wallet_fixture.hpp"
#include "sim/run.hpp"
#include "testutil.hpp"

namespace ekiroam::simtest {

// A level from one floor's rows, with extra top-level JSON members (each
// "key": value, comma separated) and the trains list.
inline std::string LevelJSON(const std::vector<std::string>& rows, const std::string& extra = "",
                             const std::string& trains = R"([{"platform":"P","correct":true}])") {
  std::string s = R"({"id":"t","grid":[)";
  for (size_t i = 0; i < rows.size(); i++) s += core::Sprintf("%s%q", i ? "," : "", rows[i]);
  s += "],\"trains\":" + trains;
  if (!extra.empty()) s += "," + extra;
  return s + "}";
}

// A level with several floors, each given by its rows.
inline std::string FloorsJSON(const std::vector<std::vector<std::string>>& floors,
                              const std::string& extra = "",
                              const std::string& trains = R"([{"platform":"P","correct":true}])") {
  std::string s = R"({"id":"t","floors":[)";
  for (size_t z = 0; z < floors.size(); z++) {
    s += core::Sprintf("%s{\"name\":\"%dF\",\"grid\":[", z ? "," : "", z + 1);
    for (size_t i = 0; i < floors[z].size(); i++) s += core::Sprintf("%s%q", i ? "," : "", floors[z][i]);
    s += "]}";
  }
  s += "],\"trains\":" + trains;
  if (!extra.empty()) s += "," + extra;
  return s + "}";
}

inline std::unique_ptr<level::Level> Parse(const std::string& json) {
  auto r = level::Parse(json);
  if (!r) {
    ADD_FAILURE() << "level: " << r.error().Message() << "\n" << json;
    return nullptr;
  }
  return std::make_unique<level::Level>(std::move(*r));
}

inline std::unique_ptr<lang::Dictionary> FixtureDictionary() {
  auto bytes = core::ReadWholeFile(testutil::Fixture("sim/dictionary.json"));
  if (!bytes) {
    ADD_FAILURE() << bytes.error().Message();
    return nullptr;
  }
  auto d = lang::ParseDictionary(*bytes);
  if (!d) {
    ADD_FAILURE() << d.error().Message();
    return nullptr;
  }
  return std::make_unique<lang::Dictionary>(std::move(*d));
}

constexpr double kTick = 1.0 / 60;

using progress::MakeWallet;

// Steps the run for the given seconds of ticks holding dir.
inline void Hold(sim::Run& r, sim::Dir dir, double seconds) {
  int n = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < n; i++) r.Step(kTick, dir, false);
}

// Walks one tile in dir and stops there; false when the leader did not
// arrive within two seconds.
inline bool WalkTile(sim::Run& r, sim::Dir dir) {
  level::Point from = r.Player.Tile;
  for (int i = 0; i < 120; i++) {
    r.Step(kTick, r.Player.Moving() ? sim::DirNone : dir, false);
    if (!(r.Player.Tile == from) && !r.Player.Moving()) return true;
    if (!r.Player.Moving() && i > 0 && r.Player.Tile == from) return false;
  }
  return false;
}

inline void Press(sim::Run& r) { r.Step(kTick, sim::DirNone, true); }

}  // namespace ekiroam::simtest
