#include "game/game.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/files.hpp"
#include "game_fixture.hpp"
#include "scenes/lang_scene.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/title_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "testutil.hpp"

namespace ekiroam::game {
namespace {

// GoogleTest builds a new fixture object for each test, so every test starts in its own directory
// without a save file.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path would turn dir + "/save.json" into a file at the root of the file system; a
    // fatal failure in SetUp keeps the test body from running.
    ASSERT_FALSE(tmp.Path().empty());
    dir = tmp.Path();
  }

  // The options are taken by value, so filling in Save does not change the caller's copy. Callers
  // check the returned pointer, since a failed start gives null.
  std::unique_ptr<Game> make(Options o) {
    if (o.Save.empty()) o.Save = dir + "/save.json";
    return gametest::MakeGame(o);
  }
  core::Status tick(Game& g, std::initializer_list<platform::Key> keys = {}) {
    return gametest::Tick(g, keys);
  }

  testutil::TempDir tmp{"ekiroam-game"};
  std::string dir;
};

// Counts its updates.
struct CountingScene : Scene {
  int updates = 0;
  void Draw(Game&, gfx::Image&) override {}
  core::Status Update(Game&) override {
    ++updates;
    return core::Ok();
  }
};

TEST_F(GameTest, FirstStartAsksForTheLanguageThenOffersTheTutorial) {
  auto g = make({});
  ASSERT_TRUE(g);
  EXPECT_NE(dynamic_cast<LangScene*>(g->scene.get()), nullptr);
  EXPECT_EQ(g->Levels.size(), 4u);
  EXPECT_EQ(g->savePath, dir + "/save.json");
  // Choose English: the texts change and the title follows in the next tick.
  ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
  ASSERT_OK(tick(*g, {platform::Key::Enter}));
  EXPECT_EQ(g->State->Settings->Lang, "en");
  EXPECT_EQ(g->Assets->T("menu.quit"), "Quit");
  ASSERT_OK(tick(*g));
  EXPECT_NE(dynamic_cast<TitleScene*>(g->scene.get()), nullptr);
  // The tutorial opens over the title by itself; one key (Esc) skips it.
  ASSERT_OK(tick(*g));
  ASSERT_OK(tick(*g));
  auto* tut = dynamic_cast<TutorialScene*>(g->scene.get());
  ASSERT_NE(tut, nullptr);
  EXPECT_TRUE(tut->offered);
  ASSERT_OK(tick(*g, {platform::Key::Escape}));
  ASSERT_OK(tick(*g));
  EXPECT_NE(dynamic_cast<TitleScene*>(g->scene.get()), nullptr);
  ASSERT_OK(tick(*g));
  EXPECT_NE(dynamic_cast<TitleScene*>(g->scene.get()), nullptr);  // offered once only
  // The choice was saved, so the next start opens on the title.
  g.reset();
  auto again = make({});
  ASSERT_TRUE(again);
  EXPECT_NE(dynamic_cast<TitleScene*>(again->scene.get()), nullptr);
  EXPECT_EQ(again->Assets->T("menu.quit"), "Quit");
}

TEST_F(GameTest, SmokeCounterAndSceneSwitches) {
  Options o;
  o.Smoke = 3;
  auto g = make(o);
  ASSERT_TRUE(g);
  auto counting = std::make_shared<CountingScene>();
  g->scene = counting;
  ASSERT_OK(tick(*g));
  ASSERT_OK(tick(*g));
  auto third = tick(*g);
  ASSERT_FALSE(third.has_value());
  EXPECT_TRUE(platform::IsTermination(third.error()));
  EXPECT_EQ(counting->updates, 2);

  g.reset();
  auto h = make({});
  auto a = std::make_shared<CountingScene>(), b = std::make_shared<CountingScene>();
  h->SetScene(a);
  h->SetScene(b);
  ASSERT_OK(tick(*h));
  EXPECT_EQ(h->scene, b);
  EXPECT_EQ(a->updates, 0);
  EXPECT_EQ(b->updates, 1);
}

TEST_F(GameTest, AStillSceneIsIdleAndUndrawnUntilInputComes) {
  auto g = make({});
  ASSERT_TRUE(g);
  // The language screen is still: once drawn and with nothing touched, the
  // loop may stop drawing and ticking.
  ASSERT_OK(tick(*g));
  EXPECT_TRUE(g->pictureStale);
  g->Draw();
  ASSERT_OK(tick(*g));
  EXPECT_TRUE(g->Idle());
  EXPECT_FALSE(g->pictureStale);
  // A key held (no press) keeps it awake and the picture is drawn again.
  g->input.Devices = platform::InputSnapshot{};
  g->input.Devices.Hold(platform::Key::ArrowDown);
  EXPECT_FALSE(g->Idle());
  ASSERT_OK(g->Update());
  EXPECT_TRUE(g->pictureStale);
  g->Draw();
  // So does a pad stick pushed past its dead zone.
  g->input.Devices = platform::InputSnapshot{};
  g->input.Devices.Pads.push_back(platform::PadState{});
  g->input.Devices.Pads[0].Axes[1] = -0.6;
  EXPECT_FALSE(g->Idle());
  g->input.Devices.Pads[0].Axes[1] = 0.1;
  EXPECT_TRUE(g->Idle());
  // A scene switch is pending until the next tick: not idle meanwhile.
  ASSERT_OK(tick(*g, {platform::Key::Enter}));  // picks a language, the title follows
  EXPECT_FALSE(g->Idle());
  ASSERT_OK(tick(*g));
  EXPECT_NE(dynamic_cast<TitleScene*>(g->scene.get()), nullptr);
  // It offers the tutorial at once (a still screen); Esc goes back to it.
  ASSERT_OK(tick(*g));
  ASSERT_NE(dynamic_cast<TutorialScene*>(g->scene.get()), nullptr);
  ASSERT_OK(tick(*g, {platform::Key::Escape}));
  ASSERT_OK(tick(*g));
  EXPECT_NE(dynamic_cast<TitleScene*>(g->scene.get()), nullptr);
  // The title moves: never idle, always drawn.
  g->Draw();
  ASSERT_OK(tick(*g));
  EXPECT_FALSE(g->Idle());
  EXPECT_TRUE(g->pictureStale);
}

TEST_F(GameTest, ScriptsAndTheSmokeCounterKeepTheGameTicking) {
  Options o;
  o.Smoke = 100;
  auto smoke = make(o);
  ASSERT_TRUE(smoke);
  ASSERT_OK(tick(*smoke));
  EXPECT_FALSE(smoke->Idle());

  o = {};
  o.Script = "wait 2";
  o.Save = dir + "/script.json";  // each game its own save: a save is one game's at a time
  auto g = make(o);
  ASSERT_TRUE(g);
  ASSERT_OK(tick(*g));
  EXPECT_FALSE(g->Idle());  // waiting counts ticks
  ASSERT_OK(tick(*g));
  ASSERT_OK(tick(*g));
  EXPECT_TRUE(g->Idle());  // done, and no time limit to count towards
  o.ScriptTimeout = 60;
  o.Save = dir + "/limited.json";
  auto limited = make(o);
  ASSERT_TRUE(limited);
  for (int i = 0; i < 3; i++) ASSERT_OK(tick(*limited));
  EXPECT_FALSE(limited->Idle());
}

TEST_F(GameTest, CommandLineState) {
  Options o;
  o.Know = {"東京", "改札"};
  o.Points = 7;
  o.Card = 0;
  o.Phone = true;
  // The same debuff given twice must end up as a single entry.
  o.Debuffs = {"tired", "tired"};
  o.Mode = "signs";
  o.NoSave = true;
  o.Scale = 0;
  auto g = make(o);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->Know->Knows("東京"));
  EXPECT_TRUE(g->Know->Knows("改札"));
  EXPECT_EQ(g->Know->Points, 7);
  EXPECT_EQ(g->Wallet->Card, 0);
  EXPECT_TRUE(g->Wallet->Phone);
  ASSERT_EQ(g->Profile->Debuffs.size(), 1u);
  EXPECT_EQ(g->Profile->Debuffs[0].LevelsLeft, 1);
  EXPECT_EQ(g->Mode, nav::ModeSigns);
  // The mode from the command line sets g->Mode and leaves State->NavMode empty.
  EXPECT_EQ(g->State->NavMode, "");
  // make has filled in a save path, so this shows that NoSave wins over Save.
  EXPECT_TRUE(g->savePath.empty());
  EXPECT_EQ(g->window.Width, 320);
  EXPECT_EQ(g->window.Height, 180);
  // -nosave: F11 toggles full screen but writes nothing.
  ASSERT_OK(tick(*g, {platform::Key::F11}));
  EXPECT_TRUE(g->window.Fullscreen);
  EXPECT_FALSE(core::StatPath(dir + "/save.json").has_value());
}

TEST_F(GameTest, StartErrors) {
  Options o;
  o.Save = dir + "/save.json";
  o.Mute = true;
  o.Level = "x";
  // New is called directly because the test needs its error. Each case clears the previous bad
  // option first, so an error can only come from the one under test.
  auto g = New(o, Platform{});
  ASSERT_FALSE(g.has_value());
  EXPECT_EQ(g.error().Message(), "okänd bana \"x\"");
  o.Level.clear();
  o.Script = "wait";
  g = New(o, Platform{});
  ASSERT_FALSE(g.has_value());
  EXPECT_EQ(g.error().Message(), "script: 'wait N'");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before New reads it.
  std::ofstream(dir + "/save.json") << "{broken";
  o.Script.clear();
  g = New(o, Platform{});
  ASSERT_FALSE(g.has_value());
  // rfind with position 0 is a prefix test; the parser's own text after the colon is left open.
  EXPECT_EQ(g.error().Message().rfind("sparfilen " + dir + "/save.json är trasig: ", 0), 0u);
  // A broken save file is never overwritten.
  std::ifstream in(dir + "/save.json");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "{broken");
}

TEST_F(GameTest, ScriptShootsTheLanguageScreen) {
  Options o;
  // The shots folder does not exist in the fresh directory, so taking the picture has to create
  // it.
  std::string shot = dir + "/shots/menu.png";
  o.Script = "wait 10; shot " + shot + "; quit";
  auto g = make(o);
  ASSERT_TRUE(g);
  testing::internal::CaptureStdout();
  core::Status st;
  // Counts only ticks that succeed, so the one that quits is not included. The cap of 100 turns a
  // stuck script into a failed assertion instead of an endless loop.
  int ticks = 0;
  while ((st = tick(*g)).has_value() && ticks < 100) ++ticks;
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(st.has_value());
  EXPECT_TRUE(platform::IsTermination(st.error())) << st.error().Message();
  EXPECT_EQ(ticks, 11);  // ten waiting ticks, the shot, then quit
  EXPECT_EQ(out, "skärmdump: " + shot + "\n");
  auto png = core::ReadWholeFile(shot);
  ASSERT_OK(png);
  // In a PNG the width is at byte 16 and the height at byte 20, after the signature and the IHDR
  // chunk's length and name. The size check keeps the reads below inside the data.
  ASSERT_GT(png->size(), 24u);
  // Reads a big-endian number. The casts matter where char is signed: 960 is 00 00 03 C0, and C0
  // would otherwise become -64 and spoil the result instead of adding 192 to 3 * 256.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>((*png)[at]) << 24) |
           (static_cast<unsigned char>((*png)[at + 1]) << 16) |
           (static_cast<unsigned char>((*png)[at + 2]) << 8) | static_cast<unsigned char>((*png)[at + 3]);
  };
  EXPECT_EQ(be32(16), 960u);
  EXPECT_EQ(be32(20), 540u);
}

TEST_F(GameTest, SettingsChangeAndPersist) {
  auto g = make({});
  ASSERT_TRUE(g);
  auto title = std::make_shared<TitleScene>();
  g->under.push_back(title);
  g->scene = std::make_shared<SettingsScene>();
  g->State->Settings->Master = 0;
  ASSERT_OK(tick(*g, {platform::Key::ArrowLeft}));  // stays 0, still saved
  EXPECT_EQ(g->State->Settings->Master, 0);
  EXPECT_TRUE(core::StatPath(dir + "/save.json").has_value());
  ASSERT_OK(tick(*g, {platform::Key::ArrowRight}));
  EXPECT_EQ(g->State->Settings->Master, 1);
  for (int i = 0; i < 4; ++i) ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
  ASSERT_OK(tick(*g, {platform::Key::ArrowRight}));  // scale 0 -> 1
  EXPECT_EQ(g->State->Settings->Scale, 1);
  EXPECT_EQ(g->window.Width, 320);
  ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
  ASSERT_OK(tick(*g, {platform::Key::Enter}));
  EXPECT_TRUE(g->State->Settings->Fullscreen);
  EXPECT_TRUE(g->window.Fullscreen);
  ASSERT_OK(tick(*g, {platform::Key::Escape}));
  ASSERT_OK(tick(*g));
  EXPECT_EQ(g->scene, title);
  g.reset();
  auto again = make({});
  EXPECT_EQ(again->State->Settings->Master, 1);
  EXPECT_TRUE(again->State->Settings->Fullscreen);
}

// One game per save: a second one on the same file, also through a link, is
// refused while the first runs; -nosave and a later start are not.
TEST_F(GameTest, SecondGameOnOneSaveIsRefused) {
  auto first = make({});
  ASSERT_TRUE(first);
  ASSERT_EQ(::symlink("save.json", (dir + "/link.json").c_str()), 0);
  for (const std::string& path : {dir + "/save.json", dir + "/link.json"}) {
    Options o;
    o.Save = path;
    o.Mute = true;
    auto second = New(o, Platform{});
    ASSERT_FALSE(second.has_value()) << path;
    EXPECT_EQ(second.error().Message(),
              "sparfilen " + path + " används redan av ett annat spel; avsluta det först");
  }
  Options readOnly;
  readOnly.NoSave = true;
  EXPECT_TRUE(make(readOnly));
  first.reset();
  EXPECT_TRUE(make({}));
}

TEST_F(GameTest, TitleQuitAsksFirst) {
  auto g = make({});
  auto title = std::make_shared<TitleScene>();
  g->scene = title;
  // The entries run from 0 to 3: Up from the first lands on 3, and Down from 3 at the end of the
  // test lands on 0.
  ASSERT_OK(tick(*g, {platform::Key::ArrowUp}));  // wraps to quit
  EXPECT_EQ(title->sel, 3);
  ASSERT_OK(tick(*g, {platform::Key::Enter}));
  EXPECT_TRUE(title->confirm);
  ASSERT_OK(tick(*g, {platform::Key::Escape}));
  EXPECT_FALSE(title->confirm);
  ASSERT_OK(tick(*g, {platform::Key::Enter}));
  auto st = tick(*g, {platform::Key::Enter});
  ASSERT_FALSE(st.has_value());
  EXPECT_TRUE(platform::IsTermination(st.error()));
  // Quitting is only a returned status, so the same game can still be ticked afterwards, and the
  // question no longer catches the keys.
  ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
  EXPECT_EQ(title->sel, 0);
}

// A player that stands still, walks into a wall or walks one tile per call.
struct FakeWalker : Scene, PlayerTiler {
  level::Point tile{1, 1, 0};
  bool walls = true;
  int moved = 0;
  void Draw(Game&, gfx::Image&) override {}
  core::Status Update(Game& g) override {
    // Up means a smaller Y. The whole step happens within one update, so PlayerMoving can stay
    // false.
    if (!walls && g.input.Script.Dir == sim::DirUp) {
      --tile.Y;
      ++moved;
    }
    return core::Ok();
  }
  PlayerTiler* Tiler() override { return this; }
  bool PlayerMoving() override { return false; }
  level::Point PlayerTile() override { return tile; }
};

TEST_F(GameTest, ScriptPushAndMove) {
  Options o;
  // push holds the direction for a number of ticks, whether or not the player gets anywhere; move
  // counts tiles. script->i is the index of the current step, so after three ticks of push it is
  // already 1.
  o.Script = "push up 3; move up 3; move up 2; wait 1";
  auto g = make(o);
  ASSERT_TRUE(g);
  auto walker = std::make_shared<FakeWalker>();
  g->scene = walker;
  for (int i = 0; i < 3; ++i) {
    ASSERT_OK(tick(*g));
    EXPECT_EQ(g->input.Script.Dir, sim::DirUp);
  }
  EXPECT_EQ(g->script->i, 1u);
  // Against a wall: the tile never changes, so the step gives up after 121 ticks.
  int ticks = 0;
  while (g->script->i == 1 && ticks < 500) {
    ASSERT_OK(tick(*g));
    ++ticks;
  }
  EXPECT_EQ(ticks, 121);
  // Walking freely: exactly two tiles, then the step ends.
  walker->walls = false;
  // ticks goes on from 121, so the cap leaves 879 ticks for this step.
  while (g->script->i == 2 && ticks < 1000) {
    ASSERT_OK(tick(*g));
    ++ticks;
  }
  EXPECT_EQ(walker->moved, 2);
}

// A screenshot that cannot be written whole (here over the file-size limit)
// is an error, prints no line and leaves no partial file behind.
TEST_F(GameTest, FailedScreenshotIsNotReported) {
  gfx::Image frame(320, 180);
  // A varied pattern keeps the compressed picture above the limit of 4096 bytes; a flat one could
  // fit, and the write would succeed.
  for (size_t k = 0; k < frame.Pix.size(); ++k) frame.Pix[k] = static_cast<uint8_t>(k * 7919 >> 3);
  const std::string shot = dir + "/big.png";
  // By default this signal kills the process when a file grows past the limit. Ignored, it lets
  // the write fail with an ordinary error, so it must be set before the limit is lowered.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered, because an ordinary process cannot raise its hard limit again.
  // The limit covers the whole process, so it is restored right after the call, before any
  // assertion.
  small.rlim_cur = 4096;
  testing::internal::CaptureStdout();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  core::Status st = saveShot(frame, shot);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(st.has_value());
  // The name in the error shows that the picture is written to a temporary file beside the target;
  // its ending varies, hence the prefix test.
  EXPECT_EQ(st.error().Message().rfind("write " + shot + ".tmp.", 0), 0u) << st.error().Message();
  EXPECT_EQ(out, "");
  EXPECT_NE(::access(shot.c_str(), F_OK), 0);
  // The pattern also catches a leftover temporary file, not just the final name.
  auto left = core::ListDir(dir, "big.png*");
  ASSERT_OK(left);
  EXPECT_TRUE(left->empty());
}

// Paints the whole frame black.
struct BlackScene : Scene {
  void Draw(Game&, gfx::Image& img) override { gfx::FillRect(img, 0, 0, img.W, img.H, {0, 0, 0, 255}); }
  core::Status Update(Game&) override { return core::Ok(); }
};

// A save that fails is shown over every screen, and stays until a save
// succeeds again; the file that was there is kept.
TEST_F(GameTest, FailedSaveStaysOnScreenUntilASaveSucceeds) {
  auto g = make({});
  ASSERT_TRUE(g);
  // On a black picture, red pixels can only come from what the game draws over the scene.
  g->scene = std::make_shared<BlackScene>();
  const std::string good = g->savePath;
  // A plain file in the folder's place makes the save fail even for root, whom a read-only folder
  // would not stop.
  ASSERT_OK(core::WriteFileAtomic(dir + "/blocker", "a file where a folder should be"));
  g->savePath = dir + "/blocker/save.json";
  g->Save();
  EXPECT_EQ(g->saveError, "mkdir " + dir + "/blocker: not a directory");
  // Counts the pixels of exactly this red in one row near the bottom. A full row means the band
  // spans the frame and no text crosses it there.
  auto redRow = [&] {
    int red = 0;
    for (int x = 0; x < g->frame.W; ++x)
      red += g->frame.At(x, g->frame.H - 14) == gfx::Color{228, 59, 68, 255};
    return red;
  };
  g->Draw();
  EXPECT_EQ(redRow(), g->frame.W);
  ASSERT_OK(tick(*g));  // still there on the next frame
  g->Draw();
  EXPECT_EQ(redRow(), g->frame.W);
  g->savePath = good;
  g->Save();
  EXPECT_EQ(g->saveError, "");
  // The scene repaints every pixel first, so the old band vanishes once saveError is empty.
  g->Draw();
  EXPECT_EQ(redRow(), 0);
}

// A station where no train ever comes and no ride ever ends.
struct NoTrains : Scene, TrainWaiter {
  TrainWaiter* Waiter() override { return this; }
  void Draw(Game&, gfx::Image&) override {}
  core::Status Update(Game&) override { return core::Ok(); }
  bool ForceUrge(const std::string&) override { return false; }
  bool LevelOver() override { return false; }
  bool MiniPick(const std::string&) override { return false; }
  bool RideAtDest() override { return false; }
  std::string TrackPhaseName() override { return "away"; }
  bool TrainHere() override { return false; }
};

// -script-timeout ends a wait that can never end with an error after that
// many seconds of play, naming the step; the script may come from a file.
TEST_F(GameTest, ScriptTimeoutAndScriptFile) {
  // Line breaks around a step are dropped: the file gives three steps, and the error names the
  // second as plain "waittrain".
  ASSERT_OK(core::WriteFileAtomic(dir + "/steps.txt", "wait 2;\nwaittrain\n;quit"));
  struct Case {
    std::string script, err;
  };
  const std::vector<Case> cases = {
      {"wait 2; waitstop; quit", "script: inte klart efter 1 s, fastnade i steg 2 av 3: \"waitstop\""},
      {"@" + dir + "/steps.txt", "script: inte klart efter 1 s, fastnade i steg 2 av 3: \"waittrain\""},
      {"wait 2", "script: spelet pågår fortfarande efter 1 s (skriptet slutade utan quit)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Options o;
    o.Script = c.script;
    // The limit is counted in ticks, not by the clock: the loop below runs as fast as it can and
    // still gets exactly 60 good ticks.
    o.ScriptTimeout = 1;
    auto g = make(o);
    ASSERT_TRUE(g);
    g->scene = std::make_shared<NoTrains>();
    core::Status st;
    int ticks = 0;
    while ((st = tick(*g)).has_value() && ticks < 1000) ++ticks;
    ASSERT_FALSE(st.has_value());
    EXPECT_EQ(ticks, 60);  // one second of play, then the error
    EXPECT_EQ(st.error().Message(), c.err);
  }
  Options o;
  o.Script = "@" + dir + "/none.txt";
  o.Save = dir + "/save.json";
  o.Mute = true;
  auto g = New(o, Platform{});
  ASSERT_FALSE(g.has_value());
  EXPECT_EQ(g.error().Message(), "script: open " + dir + "/none.txt: no such file or directory");
}

}  // namespace
}  // namespace ekiroam::game
