// One tick plus one draw of the screens that are on most: a level (011-shinjuku)
// and the title screen, with the allocations of each frame; and the final copy
// of the frame into a window, with SDL's dummy video driver.
#include <cstdlib>
#include <memory>

#include "bench_util.hpp"
#include "game/app.hpp"
#include "game/game.hpp"
#include "gfx/image.hpp"
#include "platform/platform.hpp"
#include "play/start.hpp"
#include "scenes/title_scene.hpp"

namespace {

using namespace ekiroam;

std::unique_ptr<game::Game> newGame(const std::string& level) {
  bench::UseRepoResources();
  game::Options o;
  o.Mute = true;
  o.NoSave = true;
  o.Save = "/nonexistent/ekiroam-bench/save.json";  // never read, never written
  o.Seed = 1;
  o.Level = level;
  auto g = play::New(o, game::Platform{});
  if (!g) {
    std::fprintf(stderr, "game: %s\n", g.error().Message().c_str());
    std::abort();
  }
  return std::move(*g);
}

// Runs frames of g as the loop does, timing each and counting its allocations.
void frames(benchmark::State& state, game::Game& g) {
  game::GameApp app(g);
  gfx::Image screen(platform::ScreenW, platform::ScreenH);
  platform::InputSnapshot none;
  // Settle first: the scene's first frames build what it keeps.
  for (int i = 0; i < 120; i++) {
    (void)app.Update(none);
    app.Draw(screen);
  }
  bench::Timings t;
  const bool sites = std::getenv("EKIROAM_ALLOC_SITES") != nullptr;
  bench::TraceAllocations(sites);
  const int64_t allocs0 = bench::Heap().Allocations;
  for (auto _ : state) {
    t.Start();
    if (auto st = app.Update(none); !st) state.SkipWithError(st.error().Message().c_str());
    app.Draw(screen);
    t.Stop();
  }
  if (sites) bench::PrintAllocationSites();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Heap().Allocations - allocs0) / static_cast<double>(state.iterations());
  t.Report(state);
}

void BM_FrameShinjuku(benchmark::State& state) {
  auto g = newGame("011-shinjuku");
  frames(state, *g);
}
BENCHMARK(BM_FrameShinjuku)->Unit(benchmark::kMicrosecond);

void BM_FrameTitle(benchmark::State& state) {
  auto g = newGame("");
  g->scene = std::make_shared<scenes::TitleScene>();
  frames(state, *g);
}
BENCHMARK(BM_FrameTitle)->Unit(benchmark::kMicrosecond);

// The frame into a window of w × h (range 0 and 1). Every other frame
// differs, as a moving scene's frames do; with range 2 set every frame is
// the same, as on a screen that does not move. SDL_VIDEODRIVER chooses the
// driver (dummy unless set).
void BM_Present(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  platform::WindowOptions o;
  o.State.Width = static_cast<int>(state.range(0));
  o.State.Height = static_cast<int>(state.range(1));
  o.Resizable = false;
  auto p = platform::Presenter::Open(o);
  if (!p) {
    state.SkipWithError(p.error().Message().c_str());
    return;
  }
  gfx::Image a(platform::ScreenW, platform::ScreenH), b(platform::ScreenW, platform::ScreenH);
  a.Fill({30, 40, 50, 255});
  b.Fill({30, 40, 50, 255});
  b.Set(100, 100, gfx::White);
  state.SetLabel((*p)->Renderer());
  const bool still = state.range(2) != 0;
  bench::Timings t;
  bool odd = false;
  for (auto _ : state) {
    t.Start();
    if (auto st = (*p)->Present(odd ? b : a); !st) state.SkipWithError(st.error().Message().c_str());
    t.Stop();
    odd = !still && !odd;
  }
  t.Report(state);
}
BENCHMARK(BM_Present)
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
