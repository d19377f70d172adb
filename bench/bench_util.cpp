/*
 * Sums up per-iteration times as counters, points the program at the repository's resources and
 * builds the enlarged station. The station is made by editing the level's JSON and parsing the
 * result like any other level; a failure there ends the process.
 */
#include "bench_util.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/files.hpp"

namespace ekiroam::bench {

void Timings::Report(benchmark::State& state) {
  if (us_.empty()) return;
  std::sort(us_.begin(), us_.end());
  state.counters["p50_us"] = us_[us_.size() / 2];
  // Indexes into the sorted times: with 200 samples p50 is element 100 and p99 element 198.
  state.counters["p99_us"] = us_[std::min(us_.size() - 1, us_.size() * 99 / 100)];
  state.counters["max_us"] = us_.back();
  us_.clear();
}

std::string RepoPath(const std::string& rel) { return std::string(EKIROAM_SOURCE_DIR) + "/" + rel; }

void UseRepoResources() {
  static const bool once = [] {
    // The final 1 replaces a value already set in the environment.
    setenv("EKIROAM_RESOURCES", RepoPath("resources").c_str(), 1);
    return true;
  }();
  (void)once;
}

level::LevelPtr FourTimesShinjuku() {
  auto bytes = core::ReadWholeFile(RepoPath("resources/data/levels/011-shinjuku.json"));
  if (!bytes) {
    std::fprintf(stderr, "4x level: %s\n", bytes.error().Message().c_str());
    std::abort();
  }
  auto j = nlohmann::json::parse(*bytes);
  for (auto& f : j["floors"]) {
    nlohmann::json grid = nlohmann::json::array();
    for (const auto& row : f["grid"]) {
      std::string top, bottom;
      for (char c : row.get<std::string>()) {
        // The entrance and the sign posts stay one tile each: a level has
        // one entrance, and every post has its own sign.
        const bool single = c == 'S' || c == 'i';
        // The braces make a two-character string, such as "S."; the parentheses repeat c twice.
        top += single ? std::string{c, '.'} : std::string(2, c);
        bottom += single ? std::string("..") : std::string(2, c);
      }
      grid.push_back(top);
      grid.push_back(bottom);
    }
    f["grid"] = grid;
  }
  for (const char* list : {"signs", "announcements"}) {
    if (!j.contains(list)) continue;
    for (auto& s : j[list]) {
      // Doubling gives the top left cell of the 2×2 block, where a single post was kept: (12, 15)
      // becomes (24, 30). The floor number stays.
      if (s.contains("x")) s["x"] = 2 * s["x"].get<int>();
      if (s.contains("y")) s["y"] = 2 * s["y"].get<int>();
    }
  }
  j["id"] = "shinjuku-4x";
  auto lvl = level::Parse(j.dump());
  if (!lvl) {
    std::fprintf(stderr, "4x level: %s\n", lvl.error().Message().c_str());
    std::abort();
  }
  return std::make_shared<const level::Level>(std::move(*lvl));
}

}  // namespace ekiroam::bench
