// The level frame keeps its texts between frames: it must look exactly as a
// fresh scene drawn from the same state does, and a frame that shows nothing
// new must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "draw_fixture.hpp"

namespace {
std::atomic<long> allocations{0};

// Out of line, so that the compiler does not pair the malloc and free inside
// the standard allocators with its own idea of new and delete.
[[gnu::noinline]] void* counted(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void release(void* p) { std::free(p); }
}  // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace ekiroam::play {

using game::Game;
using ui::Assets;

namespace {

using namespace drawtest;

gfx::Image drawn(Game& g, LevelScene& s) {
  gfx::Image img(320, 180);
  s.Draw(g, img);
  return img;
}

// The same run state drawn by a scene that has never drawn before.
gfx::Image fresh(Game& g, const LevelScene& s) {
  auto other = sceneOn(g, s.owned);
  other->run->Time = s.run->Time;
  other->run->Player = s.run->Player;
  other->run->Party = s.run->Party;
  other->run->Mode = s.run->Mode;
  other->run->NPCs.clear();
  // The tip shown, but none of the texts the parts keep between frames.
  other->tips.key = s.tips.key;
  other->tips.since = s.tips.since;
  other->tips.seen = s.tips.seen;
  other->animT = s.animT;
  other->cam = s.cam;
  return drawn(g, *other);
}

TEST(FrameCache, EveryChangeShowsAsInAFreshScene) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  s->run->NPCs.clear();
  standOn(*s, {4, 2, 0});
  s->run->Time = 20.2;
  const gfx::Image before = drawn(*g, *s);
  ASSERT_EQ(before, fresh(*g, *s));
  // Most changes show on the test resources' screen; the ones marked false
  // fall in the part of the second line that the untranslated keys push out.
  struct Change {
    const char* what;
    bool shows;
    void (*apply)(Game&, LevelScene&);
  } changes[] = {
      {"card", true, [](Game&, LevelScene& ls) { ls.run->Wallet->Card -= 170; }},
      {"cash", false, [](Game&, LevelScene& ls) { ls.run->Wallet->Cash += 1000; }},
      {"the shown second", true, [](Game&, LevelScene& ls) { ls.run->Time += 1; }},
      {"a ticket", false, [](Game&, LevelScene& ls) { ls.run->Wallet->Ticket = "170"; }},
      {"the phone", false,
       [](Game&, LevelScene& ls) { ls.run->Wallet->Phone = true, ls.run->Wallet->Battery = 64; }},
      {"the battery", false, [](Game&, LevelScene& ls) { ls.run->Wallet->Battery = 12; }},
      {"a word learned", false, [](Game&, LevelScene& ls) { ls.run->Know->Learn("駅"); }},
      {"the mode", true,
       [](Game&, LevelScene& ls) {
         ls.run->Mode = ls.run->Mode == nav::ModeSigns ? nav::ModeList : nav::ModeSigns;
       }},
      {"an urge", true, [](Game&, LevelScene& ls) { ls.run->Party.Members[0].Urge = sim::UrgeThirsty; }},
      {"another urge", true, [](Game&, LevelScene& ls) { ls.run->Party.Members[0].Urge = sim::UrgeHungry; }},
      {"a tip", true, [](Game&, LevelScene& ls) { ls.tips.key = "tip.start", ls.tips.since = ls.run->Time; }},
      {"the language", true, [](Game& game, LevelScene&) { ASSERT_OK(game.Assets->LoadLang("en")); }},
  };
  gfx::Image last = before;
  for (const auto& c : changes) {
    c.apply(*g, *s);
    const gfx::Image now = drawn(*g, *s);
    if (c.shows) {
      EXPECT_NE(now, last) << c.what << " changed nothing on screen";
    }
    EXPECT_EQ(now, fresh(*g, *s)) << c.what;
    last = now;
  }
}

TEST(FrameCache, AFrameThatShowsNothingNewAllocatesNothing) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  standOn(*s, {4, 2, 0});
  s->run->Party.Members[0].Urge = sim::UrgeThirsty;  // the info box shows a line
  gfx::Image img(320, 180);
  s->Draw(*g, img);
  s->Draw(*g, img);
  const long before = allocations.load();
  s->Draw(*g, img);
  EXPECT_EQ(allocations.load() - before, 0);

  // Ticks with the crowd walking: most frames change no text at all.
  int allocating = 0;
  for (int i = 0; i < 600; i++) {
    ASSERT_OK(s->Update(*g));
    const long a0 = allocations.load();
    s->Draw(*g, img);
    allocating += allocations.load() != a0;
  }
  EXPECT_LE(allocating, 60) << "frames that allocated while drawing";
}

}  // namespace
}  // namespace ekiroam::play
