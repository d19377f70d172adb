// The cost of one simulation tick on a large, busy station: 80×45 cells on
// three floors, crowd 3, six platforms whose trains arrive every 13–20 s so
// passengers keep pouring out. Extra wanderers (the benchmark argument) show
// how the cost grows with the number of people.
//
// Besides the mean that Google Benchmark reports, every tick is timed on its
// own and the 50th and 99th percentiles and the maximum are reported as
// counters (µs), with the average number of people on the station. The
// generated station four times the size of 011-shinjuku is stepped the same
// way, with the size its path tables reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.hpp"
#include "core/format.hpp"
#include "level/level.hpp"
#include "minigame/carpick.hpp"
#include "rng/rng.hpp"
#include "run_peer.hpp"
#include "sim/run.hpp"

namespace {

using namespace ekiroam;

constexpr int kW = 80, kH = 45, kFloors = 3;

std::string bigLevelJSON() {
  std::vector<std::vector<std::string>> floors(kFloors, std::vector<std::string>(kH, std::string(kW, '.')));
  for (int z = 0; z < kFloors; z++) {
    auto& g = floors[z];
    for (int x = 0; x < kW; x++) g[0][x] = g[kH - 1][x] = g[kH - 2][x] = g[kH - 3][x] = '#';
    for (int y = 0; y < kH; y++) g[y][0] = g[y][kW - 1] = '#';
    // Pillars make the walks bend.
    for (int y = 4; y < 38; y += 6)
      for (int x = 6; x < kW - 6; x += 8) g[y][x] = g[y][x + 1] = '#';
    // The platform edge: two platforms per floor along the tracks.
    const char* letters = "PpQqRr";
    for (int x = 2; x < kW - 2; x++) g[kH - 4][x] = x < kW / 2 ? letters[2 * z] : letters[2 * z + 1];
    g[kH - 4][kW / 2] = '#';
    // Walking lanes along two corridors.
    for (int x = 3; x < kW - 3; x++) {
      if (g[24][x] == '.') g[24][x] = '>';
      if (g[26][x] == '.') g[26][x] = '<';
    }
  }
  // Floor 0: the concourse outside the gates (rows 1-19), the gate line at
  // row 20, the inside area below it.
  auto& g0 = floors[0];
  for (int x = 1; x < kW - 1; x++) g0[20][x] = (x % 10 == 5) ? 'G' : '#';
  g0[2][2] = 'S';
  g0[3][20] = 'K';
  g0[3][60] = 'K';
  g0[10][30] = 'W';
  g0[10][50] = 'T';
  g0[15][12] = 'i';
  g0[15][68] = 'i';
  g0[30][20] = 'i';
  // Stairs: floor 0 up to floor 1 at two places, floor 1 up to floor 2.
  g0[30][4] = 'U';
  g0[30][75] = 'U';
  floors[1][30][4] = 'D';
  floors[1][30][75] = 'D';
  floors[1][12][40] = 'U';
  floors[2][12][40] = 'D';
  floors[1][30][20] = 'W';
  floors[2][20][20] = 'K';

  std::string s = R"({"id":"bench","crowd":3,"parSec":120,"floors":[)";
  for (int z = 0; z < kFloors; z++) {
    s += core::Sprintf(R"(%s{"name":"%dF","grid":[)", z ? "," : "", z + 1);
    for (int y = 0; y < kH; y++) s += core::Sprintf(R"(%s"%s")", y ? "," : "", floors[z][y]);
    s += "]}";
  }
  s += R"(],"signs":[)";
  s += R"({"x":12,"y":15,"z":0,"text":{"ja":"改札 出口","en":"Gate Exit"}},)";
  s += R"({"x":68,"y":15,"z":0,"text":{"ja":"東京 方面","en":"For Tokyo"}},)";
  s += R"({"x":20,"y":30,"z":0,"text":{"ja":"1番線 山手線","en":"Track 1"}}],)";
  s += R"("trains":[)";
  const char* letters = "PpQqRr";
  const int intervals[] = {13, 15, 16, 17, 18, 20};
  const double dwells[] = {5.5, 6, 7, 8, 9, 10};
  for (int i = 0; i < 6; i++) {
    s += core::Sprintf(R"(%s{"platform":"%c","track":"%d","correct":%s,"destination":{"ja":"東京"},)"
                       R"("schedule":{"offsetSec":%d,"intervalSec":%d,"dwellSec":%v}})",
                       i ? "," : "", letters[i], i + 1, i == 0 ? "true" : "false", 2 + i, intervals[i],
                       dwells[i]);
  }
  s += "]}";
  return s;
}

const level::Level& bigLevel() {
  static std::unique_ptr<level::Level> lvl = [] {
    auto r = level::Parse(bigLevelJSON());
    if (!r) {
      fprintf(stderr, "bench level: %s\n", r.error().Message().c_str());
      std::abort();
    }
    return std::make_unique<level::Level>(std::move(*r));
  }();
  return *lvl;
}

std::unique_ptr<sim::Run> busyRun(int extraPeople, const level::Level& lvl = bigLevel()) {
  sim::RunOptions o;
  o.Seed = rng::FromInt(7);
  o.FreeGates = true;
  auto run = sim::NewRun(lvl, o);
  auto more = sim::spawnNPCs(lvl, extraPeople, sim::RunPeer::npcRand(*run));
  for (auto& n : more) run->NPCs.push_back(std::move(n));
  return run;
}

// The leader walks a fixed figure so the fog and reading code run too.
sim::Dir leaderDir(long tick) {
  static constexpr sim::Dir figure[] = {sim::DirRight, sim::DirDown, sim::DirLeft, sim::DirUp};
  return figure[(tick / 90) % 4];
}

void stepRun(benchmark::State& state, sim::Run& run) {
  long tick = 0;
  // A minute of play first so that trains have stopped and passengers walk.
  for (; tick < 3600; tick++) run.Step(1.0 / 60, leaderDir(tick), false);
  bench::Timings t;
  double people = 0;
  for (auto _ : state) {
    t.Start();
    run.Step(1.0 / 60, leaderDir(tick), false);
    t.Stop();
    people += static_cast<double>(run.NPCs.size());
    tick++;
  }
  state.counters["people"] = people / static_cast<double>(state.iterations());
  for (const auto& n : run.NPCs)
    if (n.paths) {
      state.counters["path_tables_MB"] = static_cast<double>(n.paths->Bytes()) / (1 << 20);
      break;
    }
  t.Report(state);
}

void BM_Step(benchmark::State& state) {
  auto run = busyRun(static_cast<int>(state.range(0)));
  stepRun(state, *run);
}

void BM_Step4x(benchmark::State& state) {
  static const level::LevelPtr lvl = bench::FourTimesShinjuku();
  auto run = busyRun(static_cast<int>(state.range(0)), *lvl);
  stepRun(state, *run);
}

void BM_StepMini(benchmark::State& state) {
  auto run = busyRun(static_cast<int>(state.range(0)));
  for (long tick = 0; tick < 3600; tick++) run->Step(1.0 / 60, leaderDir(tick), false);
  // Car picking waits for a confirm that never comes, so the game stays open
  // while the clock, the party and the crowd go on.
  run->Mini = minigame::NewCarPick(sim::RunPeer::miniSeed(*run), 8, 0, 1.5);
  bench::Timings t;
  double people = 0;
  minigame::Input none{};
  for (auto _ : state) {
    t.Start();
    run->StepMini(1.0 / 60, none);
    t.Stop();
    people += static_cast<double>(run->NPCs.size());
  }
  if (!run->MiniOpen()) state.SkipWithError("the minigame ended");
  state.counters["people"] = people / static_cast<double>(state.iterations());
  t.Report(state);
}

BENCHMARK(BM_Step)->Arg(0)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step4x)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepMini)->Arg(0)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
