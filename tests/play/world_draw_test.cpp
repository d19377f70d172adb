#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/files.hpp"
#include "draw_fixture.hpp"
#include "gfx/png.hpp"
#include "minigame/carpick.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "nav/network.hpp"
#include "res/res.hpp"
#include "ui/audio.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using ui::activeProbe;
using ui::AllSounds;
using ui::layoutProbe;
using ui::MelodyFor;
using ui::newAudio;

namespace {

using drawtest::makeGame;
using drawtest::sceneOn;
using drawtest::standOn;
using drawtest::station;
using level::Point;

TEST(WorldDraw, TracksRailsAndRoadsFollowTheWallsBehindTheTrack) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());

  ASSERT_EQ(s->world.tracks.size(), 3u);
  EXPECT_EQ(s->world.tracks[0].tile, 'P');
  EXPECT_EQ(s->world.tracks[0].platform, (Point{1, 4, 0}));
  EXPECT_EQ(s->world.tracks[0].track, (Point{1, 5, 0}));
  EXPECT_TRUE(s->world.tracks[0].horizontal);
  EXPECT_FALSE(s->world.tracks[0].bus);
  EXPECT_EQ(s->world.tracks[1].platform, (Point{2, 4, 0}));
  EXPECT_EQ(s->world.tracks[2].tile, 'Q');
  // The bus stop in the corner has its road in the wall to its right.
  EXPECT_EQ(s->world.tracks[2].platform, (Point{10, 1, 0}));
  EXPECT_EQ(s->world.tracks[2].track, (Point{11, 1, 0}));
  EXPECT_FALSE(s->world.tracks[2].horizontal);
  EXPECT_TRUE(s->world.tracks[2].bus);

  // Rails run eight cells either side of both track cells, except where the
  // floor of row 6 lies behind the track (columns 1 and 2).
  std::set<Point> rails;
  for (int x = -7; x <= 10; ++x)
    if (x != 1 && x != 2) rails.insert({x, 5, 0});
  EXPECT_EQ(s->world.rails, rails);
  // The bus road runs down the outer wall column, beyond the grid too.
  std::set<Point> roads;
  for (int y = -7; y <= 9; ++y) roads.insert({11, y, 0});
  EXPECT_EQ(s->world.roads, roads);
}

TEST(WorldDraw, PostersComeFromClutterOrOverload) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto none = sceneOn(*g, station());
  EXPECT_TRUE(none->world.posters.empty());

  auto three = sceneOn(*g, station([](level::Level& l) { l.Clutter = 3; }), 7);
  auto loud = sceneOn(*g, station([](level::Level& l) {
    l.Clutter = 1;
    l.Overload = true;
  }),
                      7);
  EXPECT_FALSE(three->world.posters.empty());
  // Overload posters as clutter 3 would, whatever the clutter says.
  EXPECT_EQ(three->world.posters, loud->world.posters);
  for (const auto& [p, idx] : three->world.posters) {
    EXPECT_EQ(three->level->At(p), '#');
    EXPECT_GE(idx, 0);
    EXPECT_LT(idx, 3);
    bool edge = false;
    for (const Point& n : three->level->Neighbors(p)) edge = edge || three->level->At(n) != '#';
    EXPECT_TRUE(edge) << p.X << "," << p.Y;
  }
}

TEST(WorldDraw, DustRisesOnTheLeadersFloorAndIsCapped) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  // Train P arrives at 20 s: the arriving phase raises dust at both tiles.
  s->run->Time = 20.2;
  ASSERT_EQ(s->run->PlatformPhase('P').first, level::PhaseArriving);
  s->world.Update(*g, *s->run);
  EXPECT_EQ(s->world.particles.size(), 2u);
  EXPECT_EQ(s->world.lastPhase['P'], level::PhaseArriving);
  for (const auto& p : s->world.particles) {
    EXPECT_GE(p.vx, 60);  // horizontal track: it blows along the rails
    EXPECT_GT(p.life, 0.3);
    EXPECT_LE(p.life, 0.7);
  }
  for (int i = 0; i < 60; ++i) s->world.Update(*g, *s->run);
  EXPECT_LE(s->world.particles.size(), 40u);
  EXPECT_FALSE(s->world.particles.empty());

  // Dwelling raises none; what flies dies within 0.7 s.
  s->run->Time = 30;
  for (int i = 0; i < 45; ++i) s->world.Update(*g, *s->run);
  EXPECT_TRUE(s->world.particles.empty());

  // On another floor nothing is added (the leader's floor is 0 here, so move
  // him off it).
  s->run->Time = 20.2;
  s->run->Player.Tile.Z = s->run->Player.Target.Z = 1;
  s->world.Update(*g, *s->run);
  EXPECT_TRUE(s->world.particles.empty());
}

TEST(MiniDraw, CarsShareTheWidthUpToSixtyFourPixels) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  const gfx::Color grey{230, 234, 240, 255}, pink{255, 160, 205, 255};
  // The car bodies stand at y 84 to 113 inside the frame at (12, 28).
  struct Case {
    int cars, women;
    int lastX0, lastX1;  // the last car's first and one-past-last column
  };
  for (const Case& c : {Case{1, 0, 20, 84}, Case{8, 8, 265, 296}}) {
    s->run->Mini = minigame::NewCarPick(rng::FromInt(3), c.cars, c.women, 0);
    gfx::Image img(320, 180);
    s->Draw(*g, img);
    const gfx::Color body = c.women ? pink : grey;
    EXPECT_EQ(img.At(c.lastX0, 100), body) << c.cars;
    EXPECT_EQ(img.At(c.lastX1 - 1, 100), body) << c.cars;
    EXPECT_NE(img.At(c.lastX1, 100), body) << c.cars;
    EXPECT_NE(img.At(c.lastX0 - 1, 100), body) << c.cars;
  }
  s->run->Mini = std::monostate{};
}

TEST(MiniDraw, CarCursorShowsOnceThePassengersAreOff) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  const gfx::Color accent{254, 174, 52, 255};
  auto* pick = &s->run->Mini.emplace<minigame::CarPick>(minigame::NewCarPick(rng::FromInt(3), 3, 0, 1.5));
  // The cursor starts on the middle car (x 88 to 151); its bar sits at y 80.
  gfx::Image img(320, 180);
  s->Draw(*g, img);
  EXPECT_NE(img.At(100, 80), accent);
  // Ninety ticks of 1/60 s end the 1.5 s wait, whatever rounding is left.
  for (int i = 0; i < 90; ++i) pick->Update(minigame::Input{}, 1.0 / 60);
  s->Draw(*g, img);
  EXPECT_EQ(img.At(100, 80), accent);
  s->run->Mini = std::monostate{};
}

// Records the effects started; every clip is a silent WAV whose length in
// frames is its place in AllSounds plus one, so a start names its clip.
struct ClipRecorder : platform::AudioOutput {
  std::vector<std::pair<std::string, double>>* plays;
  explicit ClipRecorder(std::vector<std::pair<std::string, double>>* p) : plays(p) {}
  platform::PlayerID Start(std::shared_ptr<const platform::Clip> clip, double volume, bool loop) override {
    if (!loop) plays->push_back({AllSounds[clip->Samples.size() / 2 - 1], volume});
    return static_cast<platform::PlayerID>(plays->size() + 1);
  }
  void SetVolume(platform::PlayerID, double) override {}
  void Stop(platform::PlayerID) override {}
};

std::string silentWAV(size_t frames) {
  auto u16 = [](uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  };
  auto u32 = [&](uint32_t v) { return u16(v & 0xffff) + u16(v >> 16); };
  std::string data(frames * 4, '\0');
  std::string fmt = u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
  std::string body = "WAVEfmt " + u32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
                     u32(static_cast<uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

std::vector<std::pair<std::string, double>> phaseSounds(int noise) {
  std::vector<std::pair<std::string, double>> plays;
  auto g = makeGame();
  if (!g) return plays;
  auto audio = newAudio(
      false, [&] { return std::make_unique<ClipRecorder>(&plays); },
      [](const std::string& name) -> core::Result<std::string> {
        for (size_t i = 0; i < AllSounds.size(); ++i)
          if (name == AllSounds[i]) return silentWAV(i + 1);
        return core::Failf("no clip %s", name);
      });
  EXPECT_TRUE(audio.has_value());
  if (!audio) return plays;
  g->Audio = std::move(*audio);
  auto s = sceneOn(*g, station([&](level::Level& l) { l.Noise = noise; }));
  standOn(*s, {1, 4, 0});
  // One full cycle of both vehicles, tick by tick.
  for (int tick = 1; tick <= 60 * 60; ++tick) {
    s->run->Time = tick / 60.0;
    s->world.Update(*g, *s->run);
  }
  return plays;
}

TEST(WorldDraw, PhaseChangesSoundByVehicleAndDistance) {
  auto plays = phaseSounds(0);
  std::map<std::string, std::vector<double>> got;
  for (const auto& [name, vol] : plays) got[name].push_back(vol);
  auto s = sceneOn(*makeGame(), station());
  const std::string melody = MelodyFor(*s->level);
  // The train on the leader's platform at full volume; the bus stop is
  // sqrt(9² + 3²) = 9.49 tiles away: 1 − 9.49/12.
  const double far = 1 - std::hypot(9, 3) / 12;
  ASSERT_EQ(got.size(), 5u) << ::testing::PrintToString(plays);
  EXPECT_EQ(got["melody-approach"], std::vector<double>{1.0});
  EXPECT_EQ(got["announce"], std::vector<double>{1.0});
  EXPECT_EQ(got[melody], std::vector<double>{1.0});
  ASSERT_EQ(got["bus-horn"].size(), 1u);
  EXPECT_NEAR(got["bus-horn"][0], far, 1e-9);
  // Door chimes: the train leaving, and the bus starting to close.
  ASSERT_EQ(got["door-chime"].size(), 2u);
  std::sort(got["door-chime"].begin(), got["door-chime"].end());
  EXPECT_NEAR(got["door-chime"][0], far, 1e-9);
  EXPECT_EQ(got["door-chime"][1], 1.0);

  // A loud station makes the effects quieter: 0.4 beside the leader at noise 3.
  int approaches = 0;
  for (const auto& [name, vol] : phaseSounds(3)) {
    if (name != "melody-approach") continue;
    ++approaches;
    EXPECT_NEAR(vol, 0.4, 1e-9);
  }
  EXPECT_EQ(approaches, 1);
}

// The frame of the fixture station with a train in, the party on the
// platform and the HUD over it.
// Regenerate with:  EKIROAM_UPDATE_GOLDEN=1 build/play_tests --gtest_filter=WorldDraw.Golden*
// A train on a line with a colour wears it as a stripe; without one (or off
// the network) it keeps the sprite's own band.
TEST(WorldDraw, TrainsWearTheirLineColour) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto net = nav::Parse(R"({"stations":[{"id":"a","name":{"ja":"東京"}},{"id":"b","name":{"ja":"神田"}}],
    "lines":[{"id":"red","name":{"ja":"山手線"},"color":"#ff0000","stations":["a","b"]},
             {"id":"plain","name":{"ja":"山手線"},"stations":["a","b"]}]})");
  ASSERT_OK(net);
  auto redPixels = [&](const std::string& lineID) {
    auto s = sceneOn(*g, station([&](level::Level& l) {
      l.Net = *net;
      l.Trains[0].LineID = lineID;
    }));
    standOn(*s, {2, 4, 0});
    s->run->Time = 25.0;  // the train dwells at P
    s->followPlayer();
    gfx::Image img(320, 180);
    s->Draw(*g, img);
    int n = 0;
    for (int y = 0; y < img.H; ++y)
      for (int x = 0; x < img.W; ++x) n += img.At(x, y) == gfx::Color{255, 0, 0, 255} ? 1 : 0;
    return n;
  };
  EXPECT_GT(redPixels("red"), 20);
  EXPECT_EQ(redPixels("plain"), 0);
  EXPECT_EQ(redPixels("unknown"), 0);
}

// The ride shows its train's line colour under the panel's edge (y 31 to 33
// in the frame at (12, 28)) and between the stops (y 95); without a colour
// the stops are joined in the plain line colour.
TEST(MiniDraw, RideShowsTheLineColour) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto net = nav::Parse(R"({"stations":[{"id":"a","name":{"ja":"東京"}},{"id":"b","name":{"ja":"神田"}}],
    "lines":[{"id":"red","name":{"ja":"山手線"},"color":"#ff0000","stations":["a","b"]}]})");
  ASSERT_OK(net);
  const gfx::Color red{255, 0, 0, 255};
  for (const char* lineID : {"red", "none"}) {
    auto s = sceneOn(*g, station([&](level::Level& l) {
      l.Net = *net;
      l.Trains[0].LineID = lineID;
    }));
    s->run->PendingTrain = &s->level->Trains[0];
    s->run->Mini = minigame::NewRideStops(rng::FromInt(3), {"東京", "神田", "東京"}, 1, 0);
    gfx::Image img(320, 180);
    s->Draw(*g, img);
    const bool coloured = std::string(lineID) == "red";
    EXPECT_EQ(img.At(100, 32) == red, coloured) << lineID;
    EXPECT_EQ(img.At(12 + 14 + 5, 95) == red, coloured) << lineID;
    s->run->Mini = std::monostate{};
    s->run->PendingTrain = nullptr;
  }
}

// A stop and a ticket destination due for review carry the "?" of recall,
// and the stop's reading is not given away; a known word not due shows its
// meaning.
TEST(MiniDraw, DueStopsAndDestinationsAreForRecall) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  lang::Knowledge& k = *g->Know;
  k.Learn("東京");
  k.EndLevel();
  k.Learn("神田");  // due at the next level end
  auto drawn = [&] {
    layoutProbe probe;
    activeProbe = &probe;
    gfx::Image img(320, 180);
    s->Draw(*g, img);
    activeProbe = nullptr;
    std::set<std::string> out;
    for (const auto& t : probe.texts) out.insert(t.text);
    return out;
  };
  s->run->Mini = minigame::NewRideStops(rng::FromInt(3), {"東京", "神田"}, 1, 0);
  auto texts = drawn();
  EXPECT_TRUE(texts.contains("東京?"));
  EXPECT_FALSE(texts.contains("Tokyo"));  // the romaji hint of an easy level
  std::get<minigame::Ride>(s->run->Mini).Index = 1;
  texts = drawn();
  EXPECT_TRUE(texts.contains("Kanda"));
  EXPECT_FALSE(texts.contains("神田?"));

  s->run->Mini = minigame::NewTicket(rng::FromInt(3), "東京", 170, {"神田"}, 5000, {"Anna"});
  texts = drawn();
  EXPECT_TRUE(texts.contains("東京?"));
  EXPECT_TRUE(texts.contains("神田"));
  s->run->Mini = std::monostate{};
}

TEST(WorldDraw, GoldenFrameOfAStationWithATrainIn) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  standOn(*s, {2, 4, 0});
  s->run->Party.Reset({2, 4, 0});
  s->run->Time = 25.0;
  s->animT = 0;
  s->followPlayer();
  gfx::Image img(320, 180);
  s->Draw(*g, img);

  // A spot check that holds whatever the art: the info box has something to
  // say there, so its panel is drawn at the bottom or top.
  EXPECT_FALSE(s->hud.InfoLines(*g->Assets, *s->run, s->View()).lines.empty());

  drawtest::expectGolden(img, "level_frame.png");
}

// In a crowd the leader wears a small accent arrow above his head; alone
// he does not.
TEST(WorldDraw, TheLeaderIsMarkedWhilePassersByAreNear) {
  auto g = makeGame();
  ASSERT_TRUE(g);
  auto s = sceneOn(*g, station());
  s->run->NPCs.clear();
  standOn(*s, {4, 2, 0});
  s->followPlayer();
  auto accentAbove = [&] {
    gfx::Image img(320, 180);
    const world::WorldFrame f = s->world.Draw(*g, img, *s->run, s->cam, s->animT);
    const IntRect lead = f.Party[0];
    int n = 0;
    for (int y = lead.MinY - 8; y < lead.MinY; ++y)
      for (int x = lead.MinX; x < lead.MaxX; ++x) n += img.At(x, y) == gfx::Color{254, 174, 52, 255};
    return n;
  };
  EXPECT_EQ(accentAbove(), 0);
  sim::NPC npc;
  npc.Mover.Tile = npc.Mover.Target = {6, 2, 0};
  s->run->NPCs.push_back(npc);
  EXPECT_EQ(accentAbove(), 7 + 5 + 3 + 1);                                // the arrow's four rows
  s->run->NPCs[0].Mover.Tile = s->run->NPCs[0].Mover.Target = {9, 2, 0};  // five tiles off: alone again
  EXPECT_EQ(accentAbove(), 0);
}

}  // namespace
}  // namespace ekiroam::play
