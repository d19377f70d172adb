// One tick plus one draw of the screens that are on most: a level (011-shinjuku)
// and the title screen, with the allocations of each frame; the same for every
// moving scene (BM_Scene/...), where a steady frame should allocate nothing;
// and the final copy of the frame into a window, with SDL's dummy video driver.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.hpp"
#include "game/app.hpp"
#include "game/game.hpp"
#include "gfx/image.hpp"
#include "gfx/png.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "platform/platform.hpp"
#include "play/level_scene.hpp"
#include "play/pause_scene.hpp"
#include "scenes/ending_scene.hpp"
#include "scenes/items_scene.hpp"
#include "scenes/keys_scene.hpp"
#include "scenes/lang_scene.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/recover_scene.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/skills_scene.hpp"
#include "scenes/title_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "scenes/words_scene.hpp"
#include "start/start.hpp"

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
  auto g = start::New(o, game::Platform{});
  if (!g) {
    std::fprintf(stderr, "game: %s\n", g.error().Message().c_str());
    std::abort();
  }
  return std::move(*g);
}

// This tick's input: nothing, or keys held and pressed by a scene's pattern.
using InputAt = std::function<platform::InputSnapshot(long tick)>;

platform::InputSnapshot noInput(long) { return {}; }

// Runs frames of g as the loop does, timing each and counting its
// allocations: one tick, and a draw when the game says the picture may have
// changed (a still screen is not drawn again until input comes).
void frames(benchmark::State& state, game::Game& g, const InputAt& input = noInput) {
  game::GameApp app(g);
  gfx::Image screen(platform::ScreenW, platform::ScreenH);
  long tick = 0;
  int64_t drawn = 0;
  auto frame = [&] {
    auto st = app.Update(input(tick++));
    if (app.PictureChanged()) {
      app.Draw(screen);
      drawn++;
    }
    return st;
  };
  // Settle first: the scene's first frames build what it keeps.
  for (int i = 0; i < 240; i++) (void)frame();
  drawn = 0;
  bench::Timings t;
  const bool sites = std::getenv("EKIROAM_ALLOC_SITES") != nullptr;
  bench::TraceAllocations(sites);
  const int64_t allocs0 = bench::Heap().Allocations;
  for (auto _ : state) {
    t.Start();
    if (auto st = frame(); !st) state.SkipWithError(st.error().Message().c_str());
    t.Stop();
  }
  if (sites) bench::PrintAllocationSites();
  // Counted before the counters themselves allocate.
  const int64_t allocs = bench::Heap().Allocations - allocs0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["drawn_per_frame"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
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

// ---- every moving scene, and the still ones answering a key now and then

play::LevelScene& levelScene(game::Game& g) { return dynamic_cast<play::LevelScene&>(*g.scene); }

// The leader walks a square, a second and a half a side, so the walk, the
// camera and the reading of signs run, over ground walked before.
platform::InputSnapshot walkSquare(long tick) {
  static constexpr platform::Key side[] = {platform::Key::ArrowRight, platform::Key::ArrowDown,
                                           platform::Key::ArrowLeft, platform::Key::ArrowUp};
  platform::InputSnapshot in;
  in.Hold(side[(tick / 90) % 4]);
  return in;
}

// A key pressed once a second: a still screen's cursor moving to and fro.
InputAt pressEverySecond(platform::Key a, platform::Key b) {
  return [a, b](long tick) {
    platform::InputSnapshot in;
    if (tick % 60 == 0) in.Press((tick / 60) % 2 == 0 ? a : b);
    return in;
  };
}

// A minigame open over the level, kept open: the run does not step it
// towards its end without the player's answer, or it is long enough.
void withMini(game::Game& g, sim::MiniGame m) { levelScene(g).run->Mini = std::move(m); }

struct sceneCase {
  const char* name;
  const char* level;  // started at this level, "" for the title
  std::function<void(game::Game&)> setup;
  InputAt input = noInput;
};

// A won run with words due, so the result screen opens on its review; no
// answers come, so each word runs out of time and shows the right meaning.
void wonWithReview(game::Game& g) {
  for (const char* w : {"東京", "改札", "出口", "新宿", "渋谷", "品川", "上野", "切符"}) g.Know->Learn(w);
  g.Know->EndLevel();  // learned a level before this one: due at its end
  levelScene(g).run->Outcome = sim::OutcomeWon;
}

const std::vector<std::string> kParty = {"Anna", "Björn", "Cecilia", "Davidsson"};

std::vector<sceneCase> sceneCases() {
  const rng::Seed seed = rng::FromInt(9);
  std::vector<std::string> stops;
  for (int i = 0; i < 40; i++) stops.push_back(i % 2 ? "浜松町" : "天王洲アイル");
  return {
      {"title", "", [](game::Game& g) { g.scene = std::make_shared<scenes::TitleScene>(); }},
      {"level", "011-shinjuku", nullptr},
      {"level_walk", "011-shinjuku", nullptr, walkSquare},
      {"ride", "011-shinjuku",
       [=](game::Game& g) { withMini(g, minigame::NewRideStops(seed, stops, 39, 2)); }},
      {"carpick", "011-shinjuku", [=](game::Game& g) { withMini(g, minigame::NewCarPick(seed, 8, 2, 0)); }},
      {"crowd", "011-shinjuku", [=](game::Game& g) { withMini(g, minigame::NewCrowd(seed, 3, 2, 1.0)); }},
      {"ticket", "011-shinjuku",
       [=](game::Game& g) {
         withMini(g,
                  minigame::NewTicket(seed, "羽田空港", 500, {"品川", "新宿", "渋谷", "上野"}, 5000, kParty));
       }},
      {"topup", "011-shinjuku", [=](game::Game& g) { withMini(g, minigame::NewTopUp(seed, 5000, kParty)); }},
      {"payer", "011-shinjuku",
       [](game::Game& g) {
         minigame::Payer pay;
         pay.Price = 300;
         pay.Options = {{"Anna", false, 0, 100}, {"Davidsson", false, 3, 2000}, {"", true, 0, 5000}};
         withMini(g, std::move(pay));
       }},
      {"shop", "011-shinjuku", [](game::Game& g) { levelScene(g).openShop(g); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      {"result", "011-shinjuku", [](game::Game& g) { levelScene(g).run->Outcome = sim::OutcomeLost; }},
      {"review", "011-shinjuku", wonWithReview},
      {"ending", "", [](game::Game& g) { g.scene = scenes::NewEndingScene(g); }},
      {"ending_summary", "",
       [](game::Game& g) {
         auto e = scenes::NewEndingScene(g);
         e->phase = 1;
         g.scene = e;
       }},
      {"ending_credits", "",
       [](game::Game& g) {
         auto e = scenes::NewEndingScene(g);
         e->phase = 2;
         g.scene = e;
       }},
      // The level's card of what is new there, up before the first run (a
      // level started from the command line goes without it).
      {"briefing", "005-shibuya", [](game::Game& g) { levelScene(g).briefing = true; }},
      {"pause", "011-shinjuku", [](game::Game& g) { g.OpenOver(std::make_shared<play::PauseScene>(false)); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      {"map", "", [](game::Game& g) { g.scene = scenes::NewMapScene(g); },
       pressEverySecond(platform::Key::ArrowRight, platform::Key::ArrowLeft)},
      {"words", "", [](game::Game& g) { g.scene = scenes::NewWordsScene(g); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      {"settings", "", [](game::Game& g) { g.scene = std::make_shared<scenes::SettingsScene>(); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      {"keys", "", [](game::Game& g) { g.scene = std::make_shared<scenes::KeysScene>(); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      {"items", "", [](game::Game& g) { g.scene = scenes::NewItemsScene(g); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      {"skills", "", [](game::Game& g) { g.scene = scenes::NewSkillsScene(g); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      {"lang", "", [](game::Game& g) { g.scene = std::make_shared<scenes::LangScene>(); },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      // A damaged save with a backup beside it, as the game finds it at start.
      {"recover", "",
       [](game::Game& g) {
         g.damage = game::SaveDamage{"/nonexistent/save.json", "save: rad 3: oväntat tecken", true,
                                     core::Time{}, "ekiroam -recover backup"};
         g.scene = std::make_shared<scenes::RecoverScene>();
       },
       pressEverySecond(platform::Key::ArrowDown, platform::Key::ArrowUp)},
      // Turning the pages to and fro: the first (tiles), the second (the sample sign).
      {"tutorial", "", [](game::Game& g) { g.scene = std::make_shared<scenes::TutorialScene>(); },
       pressEverySecond(platform::Key::ArrowRight, platform::Key::ArrowLeft)},
  };
}

// BM_Scene/<name>: a fixed number of frames, so that every run counts the
// same frames of the same scene (a ride, say, must not reach its end).
[[maybe_unused]] const bool sceneBenchmarks = [] {
  for (sceneCase c : sceneCases()) {
    benchmark::RegisterBenchmark(("BM_Scene/" + std::string(c.name)).c_str(),
                                 [c](benchmark::State& state) {
                                   auto g = newGame(c.level);
                                   if (c.setup) c.setup(*g);
                                   frames(state, *g, c.input);
                                   // EKIROAM_SCENE_SHOTS=DIR: the last frame of each, to look at.
                                   if (const char* dir = std::getenv("EKIROAM_SCENE_SHOTS")) {
                                     (void)gfx::SavePNG(std::string(dir) + "/" + c.name + ".png", g->frame);
                                   }
                                 })
        ->Iterations(1200)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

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
