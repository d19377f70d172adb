#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/clock.hpp"
#include "platform/mixer.hpp"
#include "platform/present_path.hpp"
#include "platform/tracker.hpp"

namespace ekiroam::platform {
namespace {

constexpr double kTick = 1.0 / 60;

TEST(FrameClock, SteadyVsyncWithJitterGivesOneUpdatePerFrame) {
  FrameClock c;
  // ±0.6 ms of jitter around 60 Hz, the kind a compositor produces.
  const double jitter[] = {0.0006, -0.0005, 0.0003, -0.0006, 0.0001, 0.0, -0.0002, 0.0005};
  for (int i = 0; i < 600; i++) ASSERT_EQ(c.Advance(kTick + jitter[i % 8]), 1) << "frame " << i;
}

TEST(FrameClock, RatesStallsAndCatchUp) {
  struct Case {
    const char* what;
    std::vector<double> frames;
    std::vector<int> want;
  } cases[] = {
      {"120 Hz display: every second frame updates",
       {kTick / 2, kTick / 2, kTick / 2, kTick / 2},
       {0, 1, 0, 1}},
      {"30 Hz display: two updates a frame", {2 * kTick, 2 * kTick + 0.0004}, {2, 2}},
      {"a one-second stall catches up 250 ms at most", {1.0, kTick}, {15, 1}},
      {"a 100 ms hiccup is caught up", {0.1}, {6}},
      {"no time, no update; a negative reading counts as none", {0, -1.0}, {0, 0}},
      {"unsnapped times accumulate", {0.010, 0.010, 0.010, 0.010}, {0, 1, 0, 1}},
  };
  for (const auto& cs : cases) {
    FrameClock c;
    std::vector<int> got;
    for (double f : cs.frames) got.push_back(c.Advance(f));
    EXPECT_EQ(got, cs.want) << cs.what;
  }
}

TEST(FrameClock, UntilNextTick) {
  FrameClock c;
  EXPECT_NEAR(c.UntilNextTick(), kTick, 1e-12);
  c.Advance(0.010);
  EXPECT_NEAR(c.UntilNextTick(), kTick - 0.010, 1e-12);
}

TEST(FitWindow, AWindowLargerThanTheDisplayTakesTheLargestScaleThatFits) {
  struct Case {
    int w, h, usableW, usableH;
    std::pair<int, int> want;
  } cases[] = {
      {1920, 1080, 1280, 720, {1280, 720}},  // 6× on a 4× screen
      {1920, 1080, 1280, 690, {960, 540}},   // a panel takes 30 rows
      {1920, 1080, 1000, 1000, {960, 540}},  // too narrow for 4×
      {1280, 720, 1920, 1080, {1280, 720}},  // fits: as wished
      {960, 540, 300, 100, {320, 180}},      // never below 1×
      {1920, 1080, 0, 0, {1920, 1080}},      // no display known
      {1000, 600, 900, 900, {640, 360}},     // a user's own size, too wide
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitWindow(c.w, c.h, c.usableW, c.usableH), c.want) << c.w << "x" << c.h << " on " << c.usableW;
}

TEST(FitFrame, LargestWholeFactorCentredOrShrunk) {
  struct Case {
    int outW, outH;
    Rect want;
  } cases[] = {
      {1280, 720, {0, 0, 1280, 720}},    // 4×
      {1920, 1080, {0, 0, 1920, 1080}},  // 6×
      {2560, 1440, {0, 0, 2560, 1440}},  // 8×
      {1366, 768, {43, 24, 1280, 720}},  // black borders around 4×
      {1000, 1000, {20, 230, 960, 540}},
      {320, 180, {0, 0, 320, 180}},
      {300, 100, {61, 0, 177, 100}},  // smaller than 1×: shrunk, aspect kept
      {0, 100, {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitFrame(320, 180, c.outW, c.outH), c.want) << c.outW << "x" << c.outH;
}

TEST(InputTracker, KeysHeldPressedAndTapsBetweenTicks) {
  InputTracker t;
  t.KeyDown(Key::ArrowLeft);
  InputSnapshot s = t.Tick();
  EXPECT_TRUE(s.KeyHeld(Key::ArrowLeft));
  EXPECT_TRUE(s.KeyPressed(Key::ArrowLeft));
  s = t.Tick();  // still down: held, no longer pressed
  EXPECT_TRUE(s.KeyHeld(Key::ArrowLeft));
  EXPECT_FALSE(s.KeyPressed(Key::ArrowLeft));

  // Down and up again before the next tick: that tick still sees the press.
  t.KeyDown(Key::Space);
  t.KeyUp(Key::Space);
  s = t.Tick();
  EXPECT_TRUE(s.KeyPressed(Key::Space));
  EXPECT_TRUE(s.KeyHeld(Key::Space));
  s = t.Tick();
  EXPECT_FALSE(s.KeyPressed(Key::Space));
  EXPECT_FALSE(s.KeyHeld(Key::Space));

  // A key-down repeated by the device while held is no new press.
  t.KeyDown(Key::ArrowLeft);
  EXPECT_FALSE(t.Tick().KeyPressed(Key::ArrowLeft));

  t.ReleaseKeys();
  s = t.Tick();
  EXPECT_FALSE(s.KeyHeld(Key::ArrowLeft));
  t.KeyDown(Key::Unknown);
  EXPECT_TRUE(t.Tick().Held.none());
}

// Losing the focus releases the keys (their key-ups go elsewhere) and is
// reported once, also when the focus came back before the next tick.
TEST(InputTracker, FocusLossIsReportedOnceAndReleasesKeys) {
  InputTracker t;
  t.KeyDown(Key::W);
  EXPECT_TRUE(t.Tick().KeyHeld(Key::W));
  t.Focus(false);
  EXPECT_TRUE(t.FocusPending());
  InputSnapshot s = t.Tick();
  EXPECT_FALSE(s.KeyHeld(Key::W));
  EXPECT_FALSE(s.Focused);
  EXPECT_TRUE(s.FocusLost);
  EXPECT_FALSE(t.FocusPending());
  s = t.Tick();
  EXPECT_FALSE(s.Focused);
  EXPECT_FALSE(s.FocusLost);
  t.Focus(false);  // a second loss while away is no news
  EXPECT_FALSE(t.Tick().FocusLost);
  t.Focus(true);
  t.Focus(false);
  t.Focus(true);
  s = t.Tick();
  EXPECT_TRUE(s.Focused);
  EXPECT_TRUE(s.FocusLost);
}

// The pointer on the logical screen: window pixels through the scaled,
// centred frame; the bars are off it. Moves and clicks last one tick.
TEST(InputTracker, MouseOnTheLogicalScreen) {
  struct {
    Rect frame;
    double px, py;
    bool on;
    int x, y;
  } cases[] = {
      {{0, 0, 1280, 720}, 640, 360, true, 160, 90},  // 4x, no bars
      {{0, 0, 1280, 720}, 1279.9, 0, true, 319, 0},
      {{0, 20, 640, 360}, 10, 10, false, -1, -1},  // on the bar above
      {{0, 20, 640, 360}, 10, 21, true, 5, 0},
      {{0, 20, 640, 360}, 10, 380, false, -1, -1},  // just below the frame
  };
  for (const auto& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(ToLogical(c.frame, c.px, c.py, x, y), c.on) << c.px << "," << c.py;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  InputTracker t;
  t.MouseClick(40, 50);
  t.MouseMove(41, 52);
  InputSnapshot s = t.Tick();
  EXPECT_TRUE(s.Clicked);
  EXPECT_TRUE(s.MouseMoved);
  EXPECT_EQ(s.MouseX, 41);
  EXPECT_EQ(s.MouseY, 52);
  s = t.Tick();
  EXPECT_FALSE(s.Clicked);
  EXPECT_FALSE(s.MouseMoved);
  EXPECT_EQ(s.MouseX, 41);  // the pointer stays where it is
  // The button held until it goes up; a click that went up before the tick
  // still holds for that one tick; losing the focus lets go.
  EXPECT_TRUE(s.MouseHeld);
  t.MouseRelease();
  EXPECT_FALSE(t.Tick().MouseHeld);
  t.MouseClick(1, 1);
  t.MouseRelease();
  EXPECT_TRUE(t.Tick().MouseHeld);
  EXPECT_FALSE(t.Tick().MouseHeld);
  t.MouseClick(1, 1);
  t.Tick();
  t.Focus(false);
  EXPECT_FALSE(t.Tick().MouseHeld);
}

// A window that comes up or gets the focus back under a resting pointer is
// told where the pointer is; that must not count as a move, or a menu would
// choose the row under it.
TEST(InputTracker, OnlyAPointerThatWentSomewhereMoves) {
  struct Step {
    const char* what;
    void (*before)(InputTracker&);
    int x, y;
    bool moved;
  } steps[] = {
      {"first place seen", nullptr, 160, 90, false},
      {"the same place again", nullptr, 160, 90, false},
      {"somewhere else", nullptr, 161, 90, true},
      {"after the focus came back", [](InputTracker& t) { t.Focus(false), t.Focus(true); }, 161, 90, false},
      {"after the window was away", [](InputTracker& t) { t.MouseAway(); }, 161, 90, false},
      {"still there", nullptr, 161, 90, false},
      {"off the frame", nullptr, -1, -1, true},
      {"back on it", nullptr, 161, 90, true},
  };
  InputTracker t;
  for (const Step& s : steps) {
    if (s.before != nullptr) s.before(t);
    t.MouseMove(s.x, s.y);
    const InputSnapshot snap = t.Tick();
    EXPECT_EQ(snap.MouseMoved, s.moved) << s.what;
    EXPECT_EQ(snap.MouseX, s.x) << s.what;
  }
  // A click counts wherever the pointer was.
  t.Focus(false), t.Focus(true);
  t.MouseClick(161, 90);
  EXPECT_TRUE(t.Tick().Clicked);
}

// The pointer: shown from the start and on every move, hidden once it has
// rested the whole delay, each change told once.
TEST(PointerRest, HidesAfterRestingAndShowsOnAMove) {
  PointerRest p(3000);
  EXPECT_TRUE(p.Shown());
  EXPECT_FALSE(p.Seen(1000));  // shown already: nothing to do
  EXPECT_EQ(p.UntilHide(1500), 2500);
  EXPECT_FALSE(p.Rest(3999));
  EXPECT_TRUE(p.Shown());
  EXPECT_TRUE(p.Rest(4000));
  EXPECT_FALSE(p.Shown());
  EXPECT_EQ(p.UntilHide(4000), -1);
  EXPECT_FALSE(p.Rest(9000));  // hidden once, not again
  EXPECT_TRUE(p.Seen(9000));   // a move brings it back
  EXPECT_FALSE(p.Rest(11999));
  EXPECT_FALSE(p.Seen(11000));  // moving on keeps it and starts the rest anew
  EXPECT_FALSE(p.Rest(13999));
  EXPECT_EQ(p.UntilHide(13999), 1);
  EXPECT_TRUE(p.Rest(14000));
  EXPECT_EQ(p.UntilHide(20000), -1);
}

TEST(InputTracker, PadButtonsCountHeldTicks) {
  InputTracker t;
  t.PadAdded(7);
  t.PadButton(7, PadA, true);
  std::vector<int> ticks;
  for (int i = 0; i < 3; i++) ticks.push_back(t.Tick().Pads.at(0).HeldTicks[PadA]);
  t.PadButton(7, PadA, false);
  ticks.push_back(t.Tick().Pads.at(0).HeldTicks[PadA]);
  EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 0}));

  // Released and pressed again within one tick: a new press.
  t.PadButton(7, PadB, true);
  t.Tick();
  t.PadButton(7, PadB, false);
  t.PadButton(7, PadB, true);
  EXPECT_EQ(t.Tick().Pads[0].HeldTicks[PadB], 1);

  // A tap between ticks: held for exactly one tick.
  t.PadButton(7, PadY, true);
  t.PadButton(7, PadY, false);
  InputSnapshot s = t.Tick();
  EXPECT_TRUE(s.Pads[0].ButtonJustPressed(PadY));
  EXPECT_TRUE(s.Pads[0].ButtonHeld(PadY));
  EXPECT_FALSE(t.Tick().Pads[0].ButtonHeld(PadY));

  t.PadAxis(7, 1, -0.7);
  t.PadAxis(7, 0, 3.0);  // clamped
  s = t.Tick();
  EXPECT_DOUBLE_EQ(s.Pads[0].Axis(1), -0.7);
  EXPECT_DOUBLE_EQ(s.Pads[0].Axis(0), 1.0);
  EXPECT_EQ(s.Pads[0].ID, 7);

  // Events of unknown pads and buttons are ignored; removed pads vanish.
  t.PadButton(9, PadA, true);
  t.PadButton(7, 99, true);
  t.PadAdded(9);
  t.PadRemoved(7);
  s = t.Tick();
  ASSERT_EQ(s.Pads.size(), 1u);
  EXPECT_EQ(s.Pads[0].ID, 9);
  EXPECT_FALSE(s.Pads[0].ButtonHeld(PadA));
}

std::shared_ptr<const Clip> clip(std::vector<int16_t> samples) { return MakeClip(std::move(samples)); }

std::vector<int16_t> mix(Mixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, MixesStartedPlayersWithTheirVolumes) {
  Mixer m;
  EXPECT_EQ(mix(m, 2), (std::vector<int16_t>{0, 0, 0, 0}));  // silence when nothing plays
  const PlayerID a = m.Start(clip({1000, -1000, 2000, -2000}), 0.5, false);
  const PlayerID b = m.Start(clip({100, 100, 100, 100, 100, 100}), 1.0, false);
  EXPECT_NE(a, b);
  EXPECT_EQ(mix(m, 4), (std::vector<int16_t>{600, -400, 1100, -900, 100, 100, 0, 0}));
  EXPECT_EQ(m.Voices(), 0u);  // both reached their end and are gone
}

TEST(Mixer, LoopsVolumesStopAndClipping) {
  Mixer m;
  const PlayerID loop = m.Start(clip({10, 20, 30, 40}), 1.0, true);
  EXPECT_EQ(mix(m, 3), (std::vector<int16_t>{10, 20, 30, 40, 10, 20}));
  EXPECT_EQ(mix(m, 2), (std::vector<int16_t>{30, 40, 10, 20}));  // continues where it was
  m.SetVolume(loop, 0.5);
  EXPECT_EQ(mix(m, 1), (std::vector<int16_t>{15, 20}));
  m.SetVolume(loop, 7);  // clamped to 1
  EXPECT_EQ(mix(m, 1), (std::vector<int16_t>{10, 20}));
  m.Stop(loop);
  EXPECT_EQ(mix(m, 1), (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(m.Voices(), 0u);

  m.Start(clip({30000, -30000}), 1, false);
  m.Start(clip({30000, -30000}), 1, false);
  EXPECT_EQ(mix(m, 1), (std::vector<int16_t>{32767, -32768}));  // the sum is clipped, not wrapped
  EXPECT_EQ(m.Start(nullptr, 1, false), 0u);
  m.Start(clip({}), 1, true);  // an empty loop never sounds and never hangs the mixer
  EXPECT_EQ(mix(m, 1), (std::vector<int16_t>{0, 0}));
  m.Stop(12345);  // unknown ids are ignored
  m.SetVolume(0, 1);
}

// Every sample value at volumes whose products land on and near halves:
// rounded half away from zero, exactly as lroundf rounds the float product.
TEST(Mixer, RoundsEverySampleAsLroundf) {
  std::vector<int16_t> all;
  for (int v = -32768; v <= 32767; v++) all.push_back(static_cast<int16_t>(v));
  for (double volume : {0.5, 0.3, 0.6, 0.7, 0.999, 1.0 / 3}) {
    Mixer m;
    m.Start(clip(all), volume, false);
    const auto out = mix(m, static_cast<int>(all.size() / 2));
    const float vf = static_cast<float>(volume);
    int wrong = 0;
    for (size_t i = 0; i < all.size(); i++)
      if (out[i] != static_cast<int16_t>(std::lroundf(static_cast<float>(all[i]) * vf))) wrong++;
    EXPECT_EQ(wrong, 0) << "volume " << volume;
  }
}

TEST(LetterboxBars, CoverExactlyWhatTheFrameLeaves) {
  struct Case {
    int outW, outH;
    size_t bars;
  } cases[] = {
      {1280, 720, 0},   // 4x fills the window
      {1400, 720, 2},   // bars left and right
      {1280, 800, 2},   // bars above and below
      {1500, 1000, 4},  // both
      {200, 100, 2},    // shrunk below 1x: the aspect leaves bars
  };
  for (const auto& c : cases) {
    const Rect r = FitFrame(320, 180, c.outW, c.outH);
    const auto bars = LetterboxBars(r, c.outW, c.outH);
    EXPECT_EQ(bars.size(), c.bars) << c.outW << "x" << c.outH;
    // Every window pixel is covered once, by the frame or by one bar.
    std::vector<int> cover(static_cast<size_t>(c.outW) * c.outH, 0);
    auto paint = [&](Rect b) {
      for (int y = b.Y; y < b.Y + b.H; y++)
        for (int x = b.X; x < b.X + b.W; x++) cover[static_cast<size_t>(y) * c.outW + x]++;
    };
    paint(r);
    for (const auto& b : bars) paint(b);
    EXPECT_TRUE(std::all_of(cover.begin(), cover.end(), [](int n) { return n == 1; }))
        << c.outW << "x" << c.outH;
  }
}

TEST(PackFrame, WritesEachLayoutAndKeepsThePitch) {
  gfx::Image img(2, 2);
  img.Set(0, 0, {1, 2, 3, 255});
  img.Set(1, 0, {10, 20, 30, 40});
  img.Set(0, 1, {100, 110, 120, 130});
  const int pitch = 12;  // wider than a row: the padding stays untouched
  struct Case {
    const char* what;
    PixelLayout layout;
    uint32_t first, second;
  } cases[] = {
      {"RGBA bytes", {0, 8, 16, 24}, 0xff030201u, 0x281e140au},
      {"ARGB8888", {16, 8, 0, 24}, 0xff010203u, 0x280a141eu},
      {"RGBA8888", {24, 16, 8, 0}, 0x010203ffu, 0x0a141e28u},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out(static_cast<size_t>(pitch) * 2, 0xee);
    PackFrame(img, out.data(), pitch, c.layout);
    uint32_t v[3];
    std::memcpy(&v[0], out.data(), 4);
    std::memcpy(&v[1], out.data() + 4, 4);
    std::memcpy(&v[2], out.data() + pitch, 4);
    EXPECT_EQ(v[0], c.first) << c.what;
    EXPECT_EQ(v[1], c.second) << c.what;
    EXPECT_EQ(v[2] >> c.layout.RShift & 0xff, 100u) << c.what;
    EXPECT_EQ(out[8], 0xee) << c.what;
  }
}

// A frame of distinct pixels, so that a misplaced one shows.
gfx::Image numbered(int w, int h) {
  gfx::Image img(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      img.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x * 7 + y), 255});
  return img;
}

TEST(ChangedBands, FindTheChangedRowsNarrowedToTheirColumns) {
  const gfx::Image base = numbered(40, 100);
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed;  // pixels (x, y) made different
    std::vector<Rect> want;
  } cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{5, 7}}, {{5, 7, 1, 1}}},
      {"rows up to 8 apart join", {{3, 10}, {20, 14}, {9, 22}}, {{3, 10, 18, 13}}},
      {"rows 9 apart stay apart", {{3, 10}, {20, 19}}, {{3, 10, 1, 1}, {20, 19, 1, 1}}},
      {"the edges", {{0, 0}, {39, 99}}, {{0, 0, 1, 1}, {39, 99, 1, 1}}},
      // Ten bands are more updates than one of all they cover.
      {"many bands become one",
       {{1, 0}, {2, 10}, {3, 20}, {4, 30}, {5, 40}, {6, 50}, {7, 60}, {8, 70}, {9, 80}, {10, 99}},
       {{1, 0, 10, 100}}},
  };
  std::vector<Rect> got;
  for (const auto& c : cases) {
    gfx::Image now = base;
    for (auto [x, y] : c.changed) now.Set(x, y, {255, 0, 255, 255});
    ChangedBands(now, base.Pix, got);
    EXPECT_EQ(got, c.want) << c.what;
  }
  ChangedBands(base, std::vector<uint8_t>(16), got);  // nothing of this size on screen yet
  EXPECT_EQ(got, (std::vector<Rect>{{0, 0, 40, 100}}));
}

TEST(PackScaled, EveryWindowPixelShowsItsFramePixelAndPartsOnlyTheirOwn) {
  const gfx::Image frame = numbered(16, 9);
  const int outW = 60, outH = 40, pitch = outW * 4 + 8;
  const uint32_t untouched = 0xeeeeeeeeu;
  struct Case {
    const char* what;
    Rect fit;
  } cases[] = {
      {"2x with bars", FitFrame(16, 9, outW, outH)},
      {"1x", {3, 4, 16, 9}},
      {"shrunk", {1, 2, 11, 6}},
  };
  std::vector<uint32_t> row;
  auto pixel = [&](const std::vector<uint8_t>& px, int x, int y) {
    uint32_t v = 0;
    std::memcpy(&v, px.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4, 4);
    return v;
  };
  auto packed = [](gfx::Color c) {
    return uint32_t{c.R} | uint32_t{c.G} << 8 | uint32_t{c.B} << 16 | 255u << 24;
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> full(static_cast<size_t>(pitch) * outH), part;
    std::memcpy(full.data(), std::vector<uint32_t>(full.size() / 4, untouched).data(), full.size());
    part = full;
    PackScaled(frame, {0, 0, 16, 9}, c.fit, full.data(), pitch, PixelLayout{}, row);
    const Rect src{5, 2, 4, 3};
    const Rect w = WindowPart(src, 16, 9, c.fit);
    PackScaled(frame, src, c.fit, part.data(), pitch, PixelLayout{}, row);
    int wrong = 0, strays = 0;
    for (int y = 0; y < outH; y++) {
      for (int x = 0; x < outW; x++) {
        const bool inFit = x >= c.fit.X && x < c.fit.X + c.fit.W && y >= c.fit.Y && y < c.fit.Y + c.fit.H;
        const uint32_t want =
            inFit ? packed(frame.At((x - c.fit.X) * 16 / c.fit.W, (y - c.fit.Y) * 9 / c.fit.H)) : untouched;
        if (pixel(full, x, y) != want) wrong++;
        const bool inPart = x >= w.X && x < w.X + w.W && y >= w.Y && y < w.Y + w.H;
        // The part is exactly the window pixels that show frame pixels of src.
        if (inPart != (inFit && want != untouched && (x - c.fit.X) * 16 / c.fit.W >= src.X &&
                       (x - c.fit.X) * 16 / c.fit.W < src.X + src.W && (y - c.fit.Y) * 9 / c.fit.H >= src.Y &&
                       (y - c.fit.Y) * 9 / c.fit.H < src.Y + src.H))
          strays++;
        if (pixel(part, x, y) != (inPart ? want : untouched)) strays++;
      }
    }
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_EQ(strays, 0) << c.what;
    EXPECT_GT(w.W * w.H, 0) << c.what;
  }
}

TEST(WrapForBoxTest, BreaksAtBlanksCountingCharacters) {
  struct {
    std::string text;
    int columns;
    std::string want;
  } cases[] = {
      {"one two three", 7, "one two\nthree"},
      {"one two three", 13, "one two three"},
      {"åäö åäö", 3, "åäö\nåäö"},  // three letters, six bytes
      {"a /a/very/long/path b", 4, "a\n/a/very/long/path\nb"},
      {"first\n\nsecond line", 6, "first\n\nsecond\nline"},
      {"", 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapForBox(c.text, c.columns), c.want) << c.text;
}

TEST(PresentPath, ACpuRasterizerGoesToTheWindowSurface) {
  struct Case {
    const char* renderer;
    const char* gl;
    const char* forced;
    PresentPath want;
  } cases[] = {
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", "", PresentPath::Surface},
      {"opengl", "softpipe", "", PresentPath::Surface},
      {"opengles2", "Software Rasterizer", "", PresentPath::Surface},
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", PresentPath::Renderer},
      {"opengl", "", "", PresentPath::Renderer},   // the string could not be read: keep what works
      {"software", "", "", PresentPath::Surface},  // SDL's software renderer only writes the same surface
      {"direct3d11", "", "", PresentPath::Renderer},
      // The variable forces either way, whatever the machine has.
      {"opengl", "llvmpipe", "renderer", PresentPath::Renderer},
      {"opengl", "AMD Radeon RX 6600", "surface", PresentPath::Surface},
      {"opengl", "llvmpipe", "something else", PresentPath::Surface},
  };
  for (const auto& c : cases) {
    const PresentChoice got = ChoosePresentPath(c.renderer, c.gl, c.forced);
    EXPECT_EQ(got.Path, c.want) << c.renderer << " / " << c.gl << " / " << c.forced;
    EXPECT_FALSE(got.Why.empty());
    EXPECT_EQ(got.Why.find('\n'), std::string::npos);
  }
  EXPECT_NE(ChoosePresentPath("opengl", "llvmpipe", "").Why.find("llvmpipe"), std::string::npos);
}

}  // namespace
}  // namespace ekiroam::platform
