// The SDL side under the dummy drivers: a real window and loop, events, and
// the sound device with its silent fallback.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/clock.hpp"
#include "platform/platform.hpp"
#include "platform/sdl_formats.hpp"
#include "testutil.hpp"

namespace ekiroam::platform {
namespace {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

// Counts calls and pushes SDL events from inside an update, as a user would
// act between two ticks. Stops after stopAfter updates, or (stopAfter 0)
// two updates after the tap arrived. Events reach the ticks of the next
// frame, so the checks follow what arrived rather than fixed tick numbers:
// a busy machine may run two ticks in one frame.
struct ScriptedApp : App {
  int stopAfter = 0;
  int updates = 0, draws = 0;
  int tapSeenAt = 0;  // the update that saw the tap, counting from 1
  std::vector<InputSnapshot> seen;
  WindowState window;
  core::Status failWith = core::Ok();

  core::Status Update(const InputSnapshot& in) override {
    updates++;
    seen.push_back(in);
    if (updates == 2) {
      // Space goes down and up again before the next tick.
      for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
      }
      window.Fullscreen = true;  // and the game asks for full screen
    }
    if (in.KeyPressed(Key::Space) && tapSeenAt == 0) tapSeenAt = updates;
    const bool stop = stopAfter > 0 ? updates == stopAfter : tapSeenAt > 0 && updates == tapSeenAt + 2;
    if (stop) return failWith ? core::Status(std::unexpected(Termination())) : failWith;
    if (updates > 600) return core::Fail(core::Error("the tap never arrived"));
    return core::Ok();
  }
  void Draw(gfx::Image& screen) override {
    draws++;
    EXPECT_EQ(screen.W, ScreenW);
    EXPECT_EQ(screen.H, ScreenH);
    screen.Fill({24, 20, 37, 255});
  }
  WindowState Window() const override { return window; }
};

TEST_F(Headless, LoopRunsUpdatesAndDrawsUntilTermination) {
  ScriptedApp app;
  WindowOptions opt;
  opt.State = {640, 360, false};
  gfx::Image icon(16, 16);
  icon.Fill({254, 174, 52, 255});
  opt.Icon = icon;
  ASSERT_OK(platform::Run(app, opt));
  EXPECT_GE(app.draws, 1);
  EXPECT_LE(app.draws, app.updates);  // without vsync the loop sleeps to one tick per frame
  // The tap pushed during tick 2 arrives as a press in a later tick, once,
  // and is held for that tick only.
  ASSERT_GT(app.tapSeenAt, 2);
  ASSERT_EQ(app.updates, app.tapSeenAt + 2);
  int presses = 0;
  for (const InputSnapshot& s : app.seen) presses += s.KeyPressed(Key::Space) ? 1 : 0;
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(app.seen[app.tapSeenAt - 1].KeyHeld(Key::Space));
  EXPECT_FALSE(app.seen[app.tapSeenAt].KeyHeld(Key::Space));
}

TEST_F(Headless, UpdateErrorEndsTheLoopWithIt) {
  ScriptedApp app;
  app.stopAfter = 3;
  app.failWith = core::Fail(core::Error("scen: trasig"));
  EXPECT_ERR(platform::Run(app, WindowOptions{}), "scen: trasig");
  EXPECT_EQ(app.updates, 3);
}

TEST_F(Headless, LoopCanRunAgainAfterItEnded) {
  // The entry runs one loop, but tests run several in one process: SDL's
  // subsystems must be left as they were found.
  for (int i = 0; i < 2; i++) {
    ScriptedApp app;
    app.stopAfter = 1;
    ASSERT_OK(platform::Run(app, WindowOptions{}));
    EXPECT_EQ(app.updates, 1);
  }
}

// The window's events as a desktop sends them, pushed through SDL's queue:
// Alt+Enter, a loss of focus, a minimise (restored from another thread a
// moment later) and finally closing the window.
struct WindowEventsApp : App {
  int updates = 0, draws = 0, step = 0;
  int updatesAtMinimise = 0, drawsAtMinimise = 0, updatesAfterRestore = -1, drawsAfterRestore = -1;
  bool closed = false, enterSeen = false, f11Seen = false, focusLostSeen = false;
  std::thread restorer;
  std::atomic<bool> restored{false};

  static void push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
  static void pushKey(Uint32 type, SDL_Scancode sc, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  core::Status Update(const InputSnapshot& in) override {
    updates++;
    enterSeen = enterSeen || in.KeyPressed(Key::Enter);
    if (in.KeyPressed(Key::F11)) f11Seen = true;
    if (step == 0 && updates >= 2) {
      pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
      pushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
      step = 1;
    } else if (step == 1 && f11Seen) {
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
      push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
      updatesAtMinimise = updates;
      drawsAtMinimise = draws;
      restorer = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        restored = true;
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
      });
      step = 2;
    } else if (step == 2) {
      // The loss of focus is told before the loop goes to sleep; the next
      // tick comes only once the window is back.
      if (in.FocusLost) focusLostSeen = true;
      if (restored) {
        updatesAfterRestore = updates;
        drawsAfterRestore = draws;
        push(SDL_QUIT);
        step = 3;
      }
    }
    if (updates > 600) return core::Fail(core::Error("stuck at step " + std::to_string(step)));
    return core::Ok();
  }
  void Draw(gfx::Image& screen) override {
    draws++;
    screen.Fill(gfx::Black);
  }
  WindowState Window() const override { return {}; }
  void Closing() override { closed = true; }
};

TEST_F(Headless, WindowEventsFocusMinimiseAltEnterAndClose) {
  WindowEventsApp app;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_OK(platform::Run(app, WindowOptions{}));
  if (app.restorer.joinable()) app.restorer.join();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(app.f11Seen);     // Alt+Enter is the full-screen key
  EXPECT_FALSE(app.enterSeen);  // and never Enter
  EXPECT_TRUE(app.focusLostSeen);
  EXPECT_TRUE(app.closed);
  EXPECT_GE(secs, 0.4);
  // Minimised for 0.4 s: at a steady 60 Hz that would have been some 24
  // ticks. Only the one that tells of the loss of focus ran, and nothing was
  // drawn until the window came back.
  EXPECT_LE(app.updatesAfterRestore - app.updatesAtMinimise, 4);
  EXPECT_LE(app.drawsAfterRestore - app.drawsAtMinimise, 2);
}

// A window larger than the display opens at the largest scale that fits;
// the dummy driver's display (1024×768) is made up, so there the window
// keeps the size asked for, at the start and when the game asks again: the
// benches measure the sizes they name.
TEST_F(Headless, TheDummyDisplayDoesNotShrinkTheWindow) {
  struct SizeApp : App {
    int updates = 0;
    WindowState want{ScreenW * 6, ScreenH * 6, false};
    std::vector<std::pair<int, int>> sizes;
    core::Status Update(const InputSnapshot&) override {
      SDL_Window* w = nullptr;
      for (Uint32 id = 1; id < 64 && w == nullptr; id++) w = SDL_GetWindowFromID(id);
      if (w == nullptr) return core::Fail(core::Error("no window"));
      int ww = 0, wh = 0;
      SDL_GetWindowSize(w, &ww, &wh);
      sizes.emplace_back(ww, wh);
      if (++updates == 1) want.Width = ScreenW * 5, want.Height = ScreenH * 5;
      if (updates == 2) return std::unexpected(Termination());
      return core::Ok();
    }
    void Draw(gfx::Image& screen) override { screen.Fill(gfx::Black); }
    WindowState Window() const override { return want; }
  } app;
  WindowOptions opt;
  opt.State = app.want;
  ASSERT_OK(platform::Run(app, opt));
  EXPECT_EQ(app.sizes, (std::vector<std::pair<int, int>>{{1920, 1080}, {1600, 900}}));
}

// A virtual pad that SDL maps to the standard layout, handled from inside
// the loop as a player would: plugged in, pressed, held for three ticks,
// released, unplugged. Each step waits until the previous one was seen.
struct PadApp : App {
  int updates = 0, step = 0;
  int device = -1;
  SDL_Joystick* js = nullptr;
  std::vector<InputSnapshot> seen;

  core::Status Update(const InputSnapshot& in) override {
    updates++;
    seen.push_back(in);
    const PadState* pad = in.Pads.empty() ? nullptr : &in.Pads[0];
    if (step == 0 && updates >= 2) {  // the pads open after the first frame
      SDL_VirtualJoystickDesc d{};
      d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      d.naxes = SDL_CONTROLLER_AXIS_MAX;
      d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
      d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
      d.name = "test pad";
      device = SDL_JoystickAttachVirtualEx(&d);
      js = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
      if (js == nullptr) return core::Fail(core::Error(std::string("virtual pad: ") + SDL_GetError()));
      step = 1;
    } else if (step == 1 && pad != nullptr) {
      SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
      SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
      SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, -22937);  // -0.7
      SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
      step = 2;
    } else if (step == 2 && pad != nullptr && pad->HeldTicks[PadA] == 3) {
      SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 0);
      step = 3;
    } else if (step == 3 && pad != nullptr && !pad->ButtonHeld(PadA)) {
      SDL_JoystickClose(js);
      SDL_JoystickDetachVirtual(device);
      step = 4;
    } else if (step == 4 && pad == nullptr) {
      return std::unexpected(Termination());
    }
    if (updates > 600) return core::Fail(core::Error(std::string("stuck at step ") + std::to_string(step)));
    return core::Ok();
  }
  void Draw(gfx::Image& screen) override { screen.Fill(gfx::Black); }
  WindowState Window() const override { return {}; }
};

TEST_F(Headless, PresenterSkipsAFrameThatIsOnScreenAlready) {
  WindowOptions o;
  o.State = {640, 400, false};  // 2x, with bars of 20 pixels above and below
  auto p = Presenter::Open(o);
  ASSERT_OK(p);
  gfx::Image a(ScreenW, ScreenH), b(ScreenW, ScreenH);
  a.Fill({24, 20, 37, 255});
  b.Fill({24, 20, 37, 255});
  b.Set(5, 5, {200, 100, 50, 255});
  for (auto [frame, want] :
       {std::pair{&a, true}, {&a, false}, {&b, true}, {&b, false}, {&a, true}, {&b, true}}) {
    auto shown = (*p)->Present(*frame);
    ASSERT_OK(shown);
    EXPECT_EQ(*shown, want);
  }
  // The window shows b scaled 2x in its own colours, between black bars.
  auto win = (*p)->ReadBack();
  ASSERT_OK(win);
  if ((*p)->Renderer() != "surface" && (*p)->Renderer() != "software")
    GTEST_SKIP() << "only the window surface and the software renderer read back";
  EXPECT_EQ(win->At(0, 0), gfx::Black);
  EXPECT_EQ(win->At(639, 399), gfx::Black);
  EXPECT_EQ(win->At(11, 31), (gfx::Color{200, 100, 50, 255}));
  EXPECT_EQ(win->At(12, 32), (gfx::Color{24, 20, 37, 255}));
}

TEST_F(Headless, GamepadsArriveInTheStandardLayout) {
  // The dummy window never has the focus, and SDL holds pad events back
  // from an unfocused window.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  PadApp app;
  ASSERT_OK(platform::Run(app, WindowOptions{}));
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
  // Button 0 counts its ticks from 1 and drops to 0 on release.
  std::vector<int> aTicks;
  const PadState* held = nullptr;
  for (const InputSnapshot& s : app.seen) {
    if (s.Pads.empty()) continue;
    const int t = s.Pads[0].HeldTicks[PadA];
    if (aTicks.empty() || t != 0 || aTicks.back() != 0) aTicks.push_back(t);
    if (t == 2) held = &s.Pads[0];
  }
  // Counted 1, 2, 3 ... while held, then 0. The release is asked for once 3
  // is seen, but a busy machine may run two ticks in one frame before SDL
  // delivers it, so the count may reach a little further than 3.
  ASSERT_GE(aTicks.size(), 5u);
  EXPECT_EQ(aTicks.front(), 0);
  EXPECT_EQ(aTicks.back(), 0);
  for (size_t i = 1; i + 1 < aTicks.size(); ++i) EXPECT_EQ(aTicks[i], static_cast<int>(i)) << "tick " << i;
  EXPECT_GE(aTicks[aTicks.size() - 2], 3);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->ButtonHeld(PadRight));
  EXPECT_TRUE(held->ButtonHeld(PadRT));  // a trigger pulled all the way is its button
  EXPECT_FALSE(held->ButtonHeld(PadLeft));
  EXPECT_NEAR(held->Axis(1), -0.7, 0.001);
  EXPECT_DOUBLE_EQ(held->Axis(0), 0);
  EXPECT_TRUE(app.seen.back().Pads.empty());
}

// A keyboard layout switched while the game runs reaches it, once, as SDL
// reports it: through the event queue.
TEST_F(Headless, AKeymapChangeReachesTheGameOnce) {
  struct KeymapApp : App {
    int updates = 0, seenAt = 0, seen = 0;
    core::Status Update(const InputSnapshot& in) override {
      updates++;
      if (updates == 2) {
        SDL_Event e{};
        e.type = SDL_KEYMAPCHANGED;
        SDL_PushEvent(&e);
      }
      if (in.KeymapChanged) {
        seen++;
        if (seenAt == 0) seenAt = updates;
      }
      if (seenAt > 0 && updates == seenAt + 3) return std::unexpected(Termination());
      if (updates > 600) return core::Fail(core::Error("the keymap change never arrived"));
      return core::Ok();
    }
    void Draw(gfx::Image& screen) override { screen.Fill(gfx::Black); }
    WindowState Window() const override { return {}; }
  } app;
  ASSERT_OK(platform::Run(app, WindowOptions{}));
  EXPECT_GT(app.seenAt, 2);
  EXPECT_EQ(app.seen, 1);
}

// The pointer through the real loop: a move pushed through SDL's queue
// shows it, and it hides itself once it has rested (a short delay here),
// not before.
TEST_F(Headless, ThePointerHidesAfterRestingAndComesBackOnAMove) {
  struct PointerApp : App {
    int updates = 0;
    Uint64 movedAt = 0, hiddenAt = 0;
    bool shownAfterMove = false;
    core::Status Update(const InputSnapshot& in) override {
      updates++;
      const bool shown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
      // The first place seen only places the pointer; the next is a move.
      if (updates == 2 || updates == 3) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = updates == 2 ? 10 : 14;
        e.motion.y = 10;
        e.motion.xrel = updates == 2 ? 0 : 4;
        SDL_PushEvent(&e);
      }
      if (in.MouseMoved && movedAt == 0) {
        movedAt = SDL_GetTicks64();
        shownAfterMove = shown;
      } else if (movedAt != 0 && hiddenAt == 0 && !shown) {
        hiddenAt = SDL_GetTicks64();
        return std::unexpected(Termination());
      }
      if (updates > 600) return core::Fail(core::Error("the pointer never hid"));
      return core::Ok();
    }
    void Draw(gfx::Image& screen) override { screen.Fill(gfx::Black); }
    WindowState Window() const override { return {}; }
  } app;
  WindowOptions opt;
  opt.PointerHideMs = 200;
  ASSERT_OK(platform::Run(app, opt));
  EXPECT_TRUE(app.shownAfterMove);
  ASSERT_NE(app.hiddenAt, 0u);
  EXPECT_GE(app.hiddenAt - app.movedAt, 200u);
  SDL_ShowCursor(SDL_ENABLE);  // as the other tests expect it
}

// The layout questions answer from SDL's keymap (the dummy driver's is a US
// one), also before any window is open.
TEST_F(Headless, KeyLabelsAndLettersFromTheKeymap) {
  EXPECT_EQ(KeyOfLetter('m'), Key::M);
  EXPECT_EQ(KeyOfLetter('1'), Key::Unknown);
  EXPECT_EQ(KeyLabel(Key::M), "M");
  EXPECT_EQ(KeyLabel(Key::Enter), "Return");
  EXPECT_EQ(KeyLabel(Key::Semicolon), ";");
  EXPECT_EQ(KeyLabel(Key::Unknown), "");
}

// Headless runs must never stop at a message box nobody can close.
TEST_F(Headless, NoMessageBoxUnderTheDummyDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_FALSE(ShowError("Ekiroam", "kunde inte starta"));
}

TEST_F(Headless, AudioDeviceOpensUnderTheDummyDriver) {
  testing::internal::CaptureStderr();
  auto out = OpenAudio();
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(log, "");
  const PlayerID id = out->Start(MakeClip(PCM(44100 * 2, 1000)), 0.5, true);
  EXPECT_NE(id, 0u);
  SDL_Delay(50);  // let the audio thread mix a buffer or two
  out->SetVolume(id, 0.2);
  out->Stop(id);
  out.reset();  // closes the device while a loop was playing
}

TEST_F(Headless, NoSoundDeviceFallsBackToSilenceWithOneLogLine) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  auto out = OpenAudio();
  const std::string log = testing::internal::GetCapturedStderr();
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_NE(dynamic_cast<SilentOutput*>(out.get()), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("spelet fortsätter utan ljud"), std::string::npos) << log;
  // The game plays on against it.
  EXPECT_NE(out->Start(MakeClip(PCM{1, 2}), 1, false), 0u);
}

// Idle from its third update on, with a picture that never changes after
// the first draw; a key tap after 30 updates changes it once.
struct IdleApp : App {
  int updates = 0, draws = 0;
  bool changed = true;
  core::Status Update(const InputSnapshot& in) override {
    updates++;
    if (updates == 30) {
      for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        SDL_PushEvent(&e);
      }
    }
    if (in.KeyPressed(Key::Space)) changed = true;
    if (updates == 60) return std::unexpected(Termination());
    return core::Ok();
  }
  void Draw(gfx::Image& screen) override {
    draws++;
    changed = false;
    screen.Fill({24, 20, 37, 255});
  }
  WindowState Window() const override { return {}; }
  bool PictureChanged() const override { return changed; }
  bool Idle() const override { return updates >= 3 && !changed; }
};

TEST_F(Headless, AnIdleGameIsNotDrawnAgainUntilInputChangesIt) {
  IdleApp app;
  ASSERT_OK(platform::Run(app, WindowOptions{}));
  EXPECT_EQ(app.updates, 60);
  EXPECT_EQ(app.draws, 2);  // the first frame and the one after the tap
}

TEST(SdlFormats, EveryFourByteFormatPacksTheColoursSdlReadsBack) {
  // SDL reads each packed pixel back through its own masks: what we wrote
  // must be the frame's colour in every storage format a window or renderer
  // may report, the 24-bit-in-4-bytes ones included.
  const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_ABGR8888,
                            SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888,   SDL_PIXELFORMAT_BGR888,
                            SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRX8888, SDL_PIXELFORMAT_RGBA32};
  gfx::Image img(2, 1);
  img.Set(0, 0, {200, 100, 50, 255});
  img.Set(1, 0, {1, 2, 3, 255});
  for (Uint32 f : formats) {
    const char* name = SDL_GetPixelFormatName(f);
    ASSERT_TRUE(FourBytePacked(f)) << name;
    SDL_PixelFormat* pf = SDL_AllocFormat(f);
    ASSERT_NE(pf, nullptr) << name;
    uint32_t px[2] = {0, 0};
    PackFrame(img, reinterpret_cast<uint8_t*>(px), 8, LayoutOf(f));
    for (int i = 0; i < 2; i++) {
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(px[i], pf, &r, &g, &b);
      const gfx::Color want = img.At(i, 0);
      EXPECT_EQ((gfx::Color{r, g, b, 255}), want) << name << " pixel " << i;
    }
    SDL_FreeFormat(pf);
  }
  for (Uint32 f :
       {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_ARGB2101010, SDL_PIXELFORMAT_YV12})
    EXPECT_FALSE(FourBytePacked(f)) << SDL_GetPixelFormatName(f);
}

TEST(SdlFormats, TheTextureTakesTheWindowsOwnFormatWhenTheRendererDoes) {
  const Uint32 renderer[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565};
  EXPECT_EQ(TextureFormat(renderer, SDL_PIXELFORMAT_RGB888), SDL_PIXELFORMAT_RGB888);
  EXPECT_EQ(TextureFormat(renderer, SDL_PIXELFORMAT_BGR888), SDL_PIXELFORMAT_ARGB8888);
  const Uint32 only16[] = {SDL_PIXELFORMAT_RGB565};
  EXPECT_EQ(TextureFormat(only16, SDL_PIXELFORMAT_RGB565), SDL_PIXELFORMAT_RGBA32);
  EXPECT_EQ(TextureFormat({}, SDL_PIXELFORMAT_RGB888), SDL_PIXELFORMAT_RGBA32);
}

TEST_F(Headless, ThePresenterPacksIntoTheWindowSurfacesFormat) {
  // The dummy driver's surface is XRGB8888, which the frame packing used to
  // refuse, so SDL converted every pixel on each present.
  auto p = Presenter::Open(WindowOptions{});
  ASSERT_OK(p);
  EXPECT_EQ((*p)->TextureFormat(), SDL_PIXELFORMAT_RGB888) << SDL_GetPixelFormatName((*p)->TextureFormat());
}

TEST_F(Headless, TheBackgroundDeviceOpensWhileTheGamePlaysOn) {
  testing::internal::CaptureStderr();
  auto out = OpenAudioInBackground();
  // Players may start before the device is open.
  const PlayerID id = out->Start(MakeClip(PCM(44100 * 2, 1000)), 0.5, true);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(out->WaitOpen());
  SDL_Delay(30);
  out->Stop(id);
  out.reset();  // stops at once, the device closes behind our back
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Headless, ABackgroundDeviceThatCannotOpenLogsOnceAndStaysSilent) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  auto out = OpenAudioInBackground();
  const bool opened = out->WaitOpen();
  const std::string log = testing::internal::GetCapturedStderr();
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("spelet fortsätter utan ljud"), std::string::npos) << log;
  EXPECT_NE(out->Start(MakeClip(PCM{1, 2}), 1, false), 0u);
}

}  // namespace
}  // namespace ekiroam::platform
