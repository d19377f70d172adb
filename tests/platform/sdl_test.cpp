// The SDL side under the dummy drivers: a real window and loop, events, and
// the sound device with its silent fallback.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.hpp"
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

// Counts calls, stops after a number of updates, and can push SDL events
// from inside an update as a user would between two ticks.
struct ScriptedApp : App {
  int stopAfter = 5;
  int updates = 0, draws = 0;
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
    if (updates == stopAfter) return failWith ? core::Status(std::unexpected(Termination())) : failWith;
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
  EXPECT_EQ(app.updates, 5);
  EXPECT_GE(app.draws, 1);
  EXPECT_LE(app.draws, app.updates);  // without vsync the loop sleeps to one tick per frame
  // The tap pushed during tick 2 arrives as a press in tick 3, and only there.
  ASSERT_EQ(app.seen.size(), 5u);
  EXPECT_FALSE(app.seen[1].KeyPressed(Key::Space));
  EXPECT_TRUE(app.seen[2].KeyPressed(Key::Space));
  EXPECT_FALSE(app.seen[3].KeyPressed(Key::Space));
  EXPECT_FALSE(app.seen[3].KeyHeld(Key::Space));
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

TEST_F(Headless, AudioDeviceOpensUnderTheDummyDriver) {
  testing::internal::CaptureStderr();
  auto out = OpenAudio();
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(log, "");
  const PlayerID id = out->Start(std::make_shared<const PCM>(PCM(44100 * 2, 1000)), 0.5, true);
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
  EXPECT_NE(out->Start(std::make_shared<const PCM>(PCM{1, 2}), 1, false), 0u);
}

}  // namespace
}  // namespace ekiroam::platform
