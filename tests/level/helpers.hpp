// Levels for the tests, built as JSON trees and patched per case.
#pragma once

#include <ostream>
#include <string>

#include "core/json.hpp"
#include "level/level.hpp"
#include "testutil.hpp"

namespace ekiroam::level {
// Readable points in failure messages.
inline void PrintTo(const Point& p, std::ostream* os) { *os << core::Sprintf("(%d,%d,%d)", p.X, p.Y, p.Z); }
}  // namespace ekiroam::level

namespace ekiroam::level::test {

using Json = core::json::Json;

// A small valid level: start, gate, one platform behind it with its train.
inline Json BaseLevel() {
  return Json::parse(R"({
    "id": "t",
    "grid": ["#####",
             "#S#P#",
             "#.G.#",
             "#####"],
    "trains": [{"platform": "P", "correct": true}]
  })");
}

// Parses a tree; the test fails with the message when it does not load.
inline Level MustParse(const Json& j) {
  auto r = Parse(j.dump());
  EXPECT_TRUE(r.has_value()) << r.error().Message() << "\n" << j.dump();
  return r ? std::move(*r) : Level{};
}

inline Level GridLevel(const std::vector<std::string>& rows) {
  Json j = BaseLevel();
  j["grid"] = rows;
  return MustParse(j);
}

}  // namespace ekiroam::level::test
