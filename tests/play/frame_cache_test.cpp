// The level frame keeps its texts between frames: it must look exactly as a
// fresh scene drawn from the same state does, and a frame that shows nothing
// new must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "draw_fixture.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "play/mini_draw.hpp"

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

// The clock on the top bar moves every second: the line it is on is written
// over the last second's, and cut where it stands when it is too wide (as it
// is with the test resources' untranslated keys), so its step allocates
// nothing either.
TEST(FrameCache, TheClockMovingOnAllocatesNothing) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  standOn(*s, {4, 2, 0});
  gfx::Image img(320, 180);
  for (int i = 0; i < 3; i++) {
    s->run->Time += 1;
    s->Draw(*g, img);
  }
  const gfx::Image before = img;
  s->run->Time += 1;
  const long a0 = allocations.load();
  s->Draw(*g, img);
  EXPECT_EQ(allocations.load() - a0, 0);
  EXPECT_NE(img, before);
}

// The minigame cards keep the texts they built: after each change the card
// kept by the scene looks as one drawn with nothing kept, and a card whose
// state is the same allocates nothing when drawn again.
struct cardChange {
  const char* what;
  std::function<void(Game&, sim::Run&)> apply;
};
struct cardCase {
  const char* what;
  std::function<sim::MiniGame()> make;
  std::vector<cardChange> changes;
};

template <class T>
T& mini(sim::Run& r) {
  return std::get<T>(r.Mini);
}

std::vector<cardCase> cardCases() {
  const rng::Seed seed = rng::FromInt(9);
  const std::vector<std::string> party = {"Anna", "Björn", "Cecilia"};
  auto ticket = [=] {
    return minigame::NewTicket(seed, "羽田空港", 500, {"品川", "新宿", "東京"}, 5000, party);
  };
  auto topUp = [=](minigame::TopUpStage st) {
    auto t = minigame::NewTopUp(seed, 5000, party);
    t.Stage = st;
    return t;
  };
  // A text of the language changed, as loading another language does.
  auto retext = [](const char* key, const char* text) {
    return [=](Game& g, sim::Run&) {
      g.Assets->Text[key] = text;
      ++g.Assets->TextsVersion;
    };
  };
  return {
      {"whose card",
       [=] { return topUp(minigame::TopUpPickMember); },
       {{"the wallet's card", [](Game&, sim::Run& r) { r.Wallet->Card += 1230; }},
        {"a name", [](Game&, sim::Run& r) { mini<minigame::TopUp>(r).Members[1] = "Bo"; }},
        {"a text", retext("mini.topup.member", "Vems kort?")}}},
      {"the buttons",
       [=] { return topUp(minigame::TopUpMenu); },
       {{"the wrong button", [](Game&, sim::Run& r) { mini<minigame::TopUp>(r).Penalty = 1; }}}},
      {"how much",
       [=] { return topUp(minigame::TopUpAmount); },
       {{"an amount", [](Game&, sim::Run& r) { mini<minigame::TopUp>(r).Amounts[1] = 700; }}}},
      {"the money going in",
       [=] { return topUp(minigame::TopUpInsert); },
       {{"the amount", [](Game&, sim::Run& r) { mini<minigame::TopUp>(r).Amount = 3000; }}}},
      {"ticket destinations",
       ticket,
       {{"the cash", [](Game&, sim::Run& r) { mini<minigame::Ticket>(r).Cash = 120; }},
        {"a fare", [](Game&, sim::Run& r) { mini<minigame::Ticket>(r).Options[0].Fare = 990; }},
        {"a destination", [](Game&, sim::Run& r) { mini<minigame::Ticket>(r).Options[1].Dest = "上野"; }},
        {"a text", retext("mini.ticket.hint", "Till %s, du har %d yen")}}},
      {"seats",
       [=] {
         auto t = ticket();
         t.Stage = minigame::TicketChooseSeats;
         return t;
       },
       {{"whose seat", [](Game&, sim::Run& r) { mini<minigame::Ticket>(r).Current = 2; }},
        {"a wish",
         [](Game&, sim::Run& r) {
           auto& t = mini<minigame::Ticket>(r);
           t.Prefs[0].Kind =
               t.Prefs[0].Kind == minigame::PrefBeside ? minigame::PrefAisle : minigame::PrefBeside;
           t.Prefs[0].With = 1;
         }}}},
      {"paying",
       [] {
         minigame::Payer pay;
         pay.Price = 300;
         pay.Options = {{"Anna", false, 0, 100}, {"Björn", false, 1, 2000}, {"", true, 0, 5000}};
         return pay;
       },
       {{"the price", [](Game&, sim::Run& r) { mini<minigame::Payer>(r).Price = 450; }},
        {"a card's money", [](Game&, sim::Run& r) { mini<minigame::Payer>(r).Options[1].Yen = 1500; }},
        {"the cash", [](Game&, sim::Run& r) { mini<minigame::Payer>(r).Options[2].Yen = 4000; }}}},
      {"cars",
       [=] { return minigame::NewCarPick(seed, 4, 0, 0); },
       {{"a car's crowd",
         [](Game&, sim::Run& r) {
           auto& c = mini<minigame::CarPick>(r).Cars[1];
           c.Crowd = (c.Crowd + 1) % 3;
         }},
        {"a car's number", [](Game&, sim::Run& r) { mini<minigame::CarPick>(r).Cars[2].Index = 9; }}}},
      {"the push",
       [=] { return minigame::NewCrowd(seed, 3, 2, 1.0); },
       {{"a try", [](Game&, sim::Run& r) { mini<minigame::Crowd>(r).Attempts++; }}}},
      {"the ride",
       [=] {
         auto ride = minigame::NewRideStops(seed, {"品川", "新宿", "神田", "東京"}, 3, 1);
         ride.WantsOut.assign(ride.Stops.size(), false);
         return ride;
       },
       {{"the next stop", [](Game&, sim::Run& r) { mini<minigame::Ride>(r).Index++; }},
        {"how full", [](Game&, sim::Run& r) { mini<minigame::Ride>(r).Crowd = 2; }},
        {"a passenger to let out",
         [](Game&, sim::Run& r) {
           auto& ride = mini<minigame::Ride>(r);
           ride.WantsOut.assign(ride.Stops.size(), true);
         }},
        {"a word learned", [](Game&, sim::Run& r) { r.Know->Learn("神田"); }},
        {"a text", retext("mini.ride.hint", "Stig av vid %s")}}},
  };
}

gfx::Image card(Game& g, const sim::Run& r, MiniTexts& kept) {
  gfx::Image img(320, 180);
  DrawMinigame(*g.Assets, img, r, kept);
  return img;
}

TEST(FrameCache, EveryMinigameCardShowsEachChangeAsAFreshCard) {
  for (const cardCase& c : cardCases()) {
    auto g = makeGame();
    ASSERT_TRUE(g);
    auto s = sceneOn(*g, station());
    sim::Run& r = *s->run;
    r.Mini = c.make();
    MiniTexts kept;
    gfx::Image last = card(*g, r, kept);
    for (const cardChange& ch : c.changes) {
      ch.apply(*g, r);
      const gfx::Image now = card(*g, r, kept);
      MiniTexts none;
      EXPECT_EQ(now, card(*g, r, none)) << c.what << ": " << ch.what;
      EXPECT_NE(now, last) << c.what << ": " << ch.what << " changed nothing on the card";
      last = now;
    }
  }
}

TEST(FrameCache, AMinigameCardThatShowsNothingNewAllocatesNothing) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  for (const cardCase& c : cardCases()) {
    s->run->Mini = c.make();
    MiniTexts kept;
    gfx::Image img(320, 180);
    DrawMinigame(*g->Assets, img, *s->run, kept);
    const long before = allocations.load();
    DrawMinigame(*g->Assets, img, *s->run, kept);
    EXPECT_EQ(allocations.load() - before, 0) << c.what;
  }
}

// The shop keeps its lines too: a purchase, the cash and a text of the
// language show as on a shop that has kept nothing.
TEST(FrameCache, TheShopShowsEachChangeAsAFreshShop) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  s->openShop(*g);
  ASSERT_TRUE(s->shop.has_value());
  ASSERT_FALSE(s->shop->items.empty());
  g->Wallet->Cash = 100000;
  auto draw = [&](Shop& shop) {
    gfx::Image img(320, 180);
    shop.Draw(*g, img);
    return img;
  };
  const std::string bought = s->shop->items[0].ID;
  const std::function<void()> changes[] = {
      [&] { g->Wallet->Cash -= 250; },
      [&] {
        ASSERT_TRUE(g->Progress->Buy(g->Catalog, bought, [&](int yen) { return g->Wallet->PayCash(yen); }));
      },
      [&] {
        g->Assets->Text["shop.title"] = "Kiosken";
        ++g->Assets->TextsVersion;
      },
  };
  gfx::Image last = draw(*s->shop);
  for (size_t i = 0; i < std::size(changes); ++i) {
    changes[i]();
    const gfx::Image now = draw(*s->shop);
    Shop fresh = *s->shop;
    fresh.texts = {};
    EXPECT_EQ(now, draw(fresh)) << "change " << i;
    EXPECT_NE(now, last) << "change " << i << " changed nothing";
    last = now;
  }
  gfx::Image img(320, 180);
  const long before = allocations.load();
  s->shop->Draw(*g, img);
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace ekiroam::play
