// Start-up: loading every resource and drawing the first frame as the binary
// does, and building the level scene of the largest level and of a generated
// station four times the size of 011-shinjuku; with the peak heap of each and
// the size of the crowd's path tables.
#include <memory>

#include "bench_util.hpp"
#include "game/game.hpp"
#include "platform/api.hpp"
#include "play/level_scene.hpp"
#include "rng/rng.hpp"
#include "sim/crowd.hpp"
#include "start/start.hpp"

namespace {

using namespace ekiroam;

// Sounds are decoded as for a real device; the output plays nothing.
game::Platform silentPlatform() {
  game::Platform p;
  p.OpenAudio = [] { return std::unique_ptr<platform::AudioOutput>(new platform::SilentOutput()); };
  return p;
}

game::Options benchOptions() {
  game::Options o;
  o.NoSave = true;
  o.Save = "/nonexistent/ekiroam-bench/save.json";
  return o;
}

// New (all resources, levels, catalogue, texts, sounds, fonts) and the first
// Update and Draw, as the binary does before its first present; with the
// argument 1 muted (no clips read).
void BM_StartupToFirstFrame(benchmark::State& state) {
  bench::UseRepoResources();
  bench::Timings t;
  int64_t peak = 0;
  game::Options o = benchOptions();
  o.Mute = state.range(0) != 0;
  for (auto _ : state) {
    bench::ResetPeak();
    const int64_t base = bench::Heap().Live;
    t.Start();
    auto g = start::New(o, silentPlatform());
    if (!g) {
      state.SkipWithError(g.error().Message().c_str());
      return;
    }
    (void)(*g)->Update();
    (*g)->Draw();
    t.Stop();
    peak = std::max(peak, bench::Heap().Peak - base);
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  t.Report(state);
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Heap bytes of the crowd's path tables of a scene.
double pathTableMB(const play::LevelScene& s) {
  for (const auto& n : s.run->NPCs)
    if (n.paths) return static_cast<double>(n.paths->Bytes()) / (1 << 20);
  return 0;
}

void levelScene(benchmark::State& state, const level::LevelPtr& lvl) {
  bench::UseRepoResources();
  auto g = start::New(benchOptions(), silentPlatform());
  if (!g) {
    state.SkipWithError(g.error().Message().c_str());
    return;
  }
  bench::Timings t;
  int64_t peak = 0;
  double tables = 0;
  for (auto _ : state) {
    bench::ResetPeak();
    const int64_t base = bench::Heap().Live;
    t.Start();
    auto s = play::newLevelSceneFor(**g, lvl, lvl->ID, rng::FromInt(7));
    t.Stop();
    peak = std::max(peak, bench::Heap().Peak - base);
    tables = pathTableMB(*s);
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["path_tables_MB"] = tables;
  t.Report(state);
}

void BM_LevelSceneShinjuku(benchmark::State& state) {
  bench::UseRepoResources();
  auto lvl = level::LoadFile(bench::RepoPath("resources/data/levels/011-shinjuku.json"));
  if (!lvl) {
    state.SkipWithError(lvl.error().Message().c_str());
    return;
  }
  levelScene(state, *lvl);
}
BENCHMARK(BM_LevelSceneShinjuku)->Unit(benchmark::kMillisecond);

void BM_LevelScene4x(benchmark::State& state) { levelScene(state, bench::FourTimesShinjuku()); }
BENCHMARK(BM_LevelScene4x)->Unit(benchmark::kMillisecond);

}  // namespace
