#include "game/game.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/files.hpp"
#include "game/locale.hpp"
#include "game/start_error.hpp"
#include "game_fixture.hpp"
#include "save/save.hpp"
#include "scenes/ending_scene.hpp"
#include "scenes/keys_scene.hpp"
#include "scenes/lang_scene.hpp"
#include "scenes/recover_scene.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/title_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "start/start.hpp"
#include "testutil.hpp"
#include "ui/colors.hpp"
#include "ui/pad_glyphs.hpp"

namespace ekiroam::game {

using scenes::KeysScene;
using scenes::LangScene;
using scenes::RecoverScene;
using scenes::SettingsScene;
using scenes::TitleScene;
using scenes::TutorialScene;
using start::New;

namespace {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.Path().empty());
    dir = tmp.Path();
  }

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

// A damaged save no longer blocks the game: it asks, writes nothing until
// the choice, and keeps the damaged file under a new name.
TEST_F(GameTest, DamagedSaveOffersTheBackupOrAFreshStart) {
  const std::string path = dir + "/save.json";
  save::State good = save::New();
  good.Progress.XP = 42;
  good.Settings->Lang = "en";
  ASSERT_OK(save::Store(path, good));
  ASSERT_OK(save::Store(path, good));
  const std::string damaged = "{\"knowledge\": {\"points\": -5}}";
  ASSERT_OK(core::WriteFileAtomic(path, damaged));
  auto readFile = [](const std::string& p) { return core::ReadWholeFile(p).value_or("<none>"); };

  {
    // -nosave may not move files: the start fails and says what to run.
    Options o;
    o.Save = path;
    o.NoSave = true;
    o.Mute = true;
    auto g = New(o, Platform{});
    ASSERT_FALSE(g.has_value());
    const std::string& m = g.error().Message();
    EXPECT_TRUE(m.starts_with("sparfilen " + path + " är trasig: ")) << m;
    EXPECT_NE(m.find("säkerhetskopia: " + path + ".bak"), std::string::npos) << m;
    EXPECT_NE(m.find("-recover backup"), std::string::npos) << m;
  }

  Options o;
  o.Level = "test-gate";  // asked for, but the damaged save comes first
  auto g = make(o);
  ASSERT_TRUE(g);
  auto* rs = dynamic_cast<RecoverScene*>(g->scene.get());
  ASSERT_NE(rs, nullptr);
  ASSERT_TRUE(g->damage.has_value());
  EXPECT_TRUE(g->damage->backup);
  for (int i = 0; i < 5; ++i) ASSERT_OK(tick(*g, {platform::Key::F11}));
  EXPECT_EQ(readFile(path), damaged);  // nothing written before the choice
  g->Draw();
  ASSERT_OK(tick(*g));
  EXPECT_TRUE(g->Idle());                       // nothing on it moves: it waits for the choice
  ASSERT_OK(tick(*g, {platform::Key::Enter}));  // the backup is the first row
  ASSERT_OK(tick(*g));
  EXPECT_NE(dynamic_cast<TitleScene*>(g->scene.get()), nullptr);
  EXPECT_EQ(g->Progress->XP, 42);
  EXPECT_EQ(g->Assets->lang, "en");
  EXPECT_FALSE(g->damage.has_value());
  auto names = core::ListDir(dir, "save.json.damaged-*");
  ASSERT_OK(names);
  ASSERT_EQ(names->size(), 1u);
  EXPECT_EQ(readFile(dir + "/" + (*names)[0]), damaged);
  bool found = false;
  auto now = save::Load(path, found);
  ASSERT_OK(now);
  EXPECT_EQ(now->Progress.XP, 42);

  // From the command line, without asking: afresh leads to the language choice.
  g.reset();  // one game per save
  ASSERT_OK(core::WriteFileAtomic(path, damaged));
  Options fresh;
  fresh.Recover = "fresh";
  auto f = make(fresh);
  ASSERT_TRUE(f);
  EXPECT_NE(dynamic_cast<LangScene*>(f->scene.get()), nullptr);
  EXPECT_EQ(f->Progress->XP, 0);
  names = core::ListDir(dir, "save.json.damaged-*");
  ASSERT_OK(names);
  EXPECT_EQ(names->size(), 2u);
}

// Without a backup the offer starts on "afresh", and the backup row cannot
// be chosen.
TEST_F(GameTest, DamagedSaveWithoutBackupOffersAFreshStart) {
  const std::string path = dir + "/save.json";
  ASSERT_OK(core::WriteFileAtomic(path, "{"));
  auto g = make({});
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->damage.has_value());
  EXPECT_FALSE(g->damage->backup);
  ASSERT_OK(tick(*g));
  auto* rs = dynamic_cast<RecoverScene*>(g->scene.get());
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->sel, 1);
  ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
  ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
  EXPECT_EQ(rs->sel, 1);  // round past the quit row and the missing backup
  ASSERT_OK(tick(*g, {platform::Key::Enter}));
  ASSERT_OK(tick(*g));
  EXPECT_NE(dynamic_cast<LangScene*>(g->scene.get()), nullptr);
  EXPECT_EQ(core::ListDir(dir, "save.json.damaged-*").value_or(std::vector<std::string>{}).size(), 1u);
}

// The system's language, as the C library picks the messages' locale; the
// language screen starts on it.
TEST_F(GameTest, LanguageScreenPreselectsTheSystemLanguage) {
  struct {
    const char *all, *messages, *lang;
    std::string want;
  } cases[] = {
      {nullptr, nullptr, "sv_SE.UTF-8", "sv"},
      {nullptr, nullptr, "en_GB", "en"},
      {nullptr, nullptr, "de_DE.UTF-8", ""},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, "en_US.UTF-8", "sv_SE.UTF-8", "en"},  // LC_MESSAGES before LANG
      {"sv_FI@euro", "en_US.UTF-8", "de_DE", "sv"},   // LC_ALL before both
      {"", nullptr, "en", "en"},                      // an empty variable is not set
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    testutil::ClearLocale();
    if (c.all != nullptr) setenv("LC_ALL", c.all, 1);
    if (c.messages != nullptr) setenv("LC_MESSAGES", c.messages, 1);
    if (c.lang != nullptr) setenv("LANG", c.lang, 1);
    EXPECT_EQ(SystemLanguage(), c.want) << (c.lang ? c.lang : "-");
    EXPECT_EQ(LangScene().sel, c.want == "en" ? 1 : 0) << (c.lang ? c.lang : "-");
  }
  testutil::ClearLocale();
  // Chosen from a preselected English, the title follows in English.
  setenv("LANG", "en_US.UTF-8", 1);
  auto g = make({});
  testutil::ClearLocale();
  ASSERT_TRUE(g);
  ASSERT_OK(tick(*g, {platform::Key::Enter}));
  EXPECT_EQ(g->State->Settings->Lang, "en");
}

// The message box of a failed start: the log's text, then what to do about
// that kind of failure, in Swedish or (for any other language) English.
TEST_F(GameTest, StartErrorBoxSaysWhatToDo) {
  struct {
    std::string message, lang, title, advice;
  } cases[] = {
      {"res: hittade ingen \"resources\"-mapp", "sv", "Ekiroam kunde inte starta", "EKIROAM_RESOURCES"},
      {"res: hittade ingen \"resources\"-mapp", "en", "Ekiroam could not start", "Reinstall the game"},
      {"sparfilen /s.json är från en nyare version (2 > 1)", "en", "Ekiroam could not start",
       "newer version of the game"},
      {"sparfilen /s.json är trasig: x; säkerhetskopia: /s.json.bak", "sv", "Ekiroam kunde inte starta",
       "säkerhetskopian och kommandot"},
      {"level 001: okänd ruta", "", "Ekiroam could not start", "files is damaged"},
      {"okänd bana \"x\"", "de", "Ekiroam could not start", "standard error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartErrorTitle(c.lang), c.title);
    const std::string text = StartErrorText(core::Error(c.message), c.lang);
    EXPECT_NE(text.find("\n\n" + c.message + "\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.advice), std::string::npos) << text;
  }
}

// Rebinding on the keys screen: the key works, every hint names it, a taken
// key is refused with the action that has it, and the choice is saved.
TEST_F(GameTest, RebindingAKeyChangesTheHints) {
  using platform::Key;
  auto g = make({});
  ASSERT_TRUE(g);
  g->State->Settings->Lang = "en";
  g->ApplySettings();
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), "H: help");
  EXPECT_EQ(g->Assets->T("title.quit_confirm"), "Press Enter again to quit");
  auto keys = std::make_shared<KeysScene>();
  g->scene = keys;
  for (int i = 0; i < static_cast<int>(Action::Help); ++i) ASSERT_OK(tick(*g, {Key::ArrowDown}));
  ASSERT_EQ(keys->sel, static_cast<int>(Action::Help));
  ASSERT_OK(tick(*g, {Key::Enter}));
  EXPECT_TRUE(keys->waiting);
  // Waiting for the key is waiting for input: nothing to draw meanwhile,
  // and the key's answer is drawn.
  g->Draw();
  ASSERT_OK(tick(*g));
  EXPECT_TRUE(g->Idle());
  EXPECT_FALSE(g->pictureStale);
  ASSERT_OK(tick(*g, {Key::M}));  // the minimap's
  EXPECT_TRUE(g->pictureStale);
  EXPECT_FALSE(keys->waiting);
  EXPECT_TRUE(keys->refused);
  EXPECT_EQ(keys->msg, "M is already the key for “Minimap”");
  EXPECT_EQ(g->keys.Of(Action::Help)[0], Key::H);
  ASSERT_OK(tick(*g, {Key::Enter}));
  ASSERT_OK(tick(*g, {Key::J}));
  EXPECT_FALSE(keys->refused);
  EXPECT_EQ(g->keys.Of(Action::Help)[0], Key::J);
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), "J: help");
  Input in;
  in.Keys = &g->keys;
  in.Devices.Press(Key::J);
  EXPECT_TRUE(helpJustPressed(in));
  in.Devices = {};
  in.Devices.Press(Key::H);
  EXPECT_FALSE(helpJustPressed(in));
  // Kept for the next start, the other keys as they were.
  g.reset();  // one game per save
  auto again = make({});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->keys.Of(Action::Help)[0], Key::J);
  EXPECT_EQ(again->State->Settings->Keys.size(), 1u);
  EXPECT_EQ(again->Assets->T("hud.help_prompt"), "J: help");
  // A change of language fills the new texts with the same keys.
  again->State->Settings->Lang = "sv";
  again->ApplySettings();
  EXPECT_EQ(again->Assets->T("hud.help_prompt"), "J: hjälp");
  // Back to the defaults: the last row.
  auto k2 = std::make_shared<KeysScene>();
  again->scene = k2;
  ASSERT_OK(tick(*again, {Key::ArrowUp}));
  ASSERT_EQ(k2->sel, kActions);
  ASSERT_OK(tick(*again, {Key::Enter}));
  EXPECT_EQ(again->keys.Of(Action::Help)[0], Key::H);
  EXPECT_TRUE(again->State->Settings->Keys.empty());
  EXPECT_EQ(core::ReadWholeFile(dir + "/save.json").value_or("").find("\"keys\""), std::string::npos);
}

// The keyboard layout switched from US to Dvorak while the game runs: on
// the system's word the default letters move to the keys that carry them
// now, the player's own key stays where it is, and the hints read the new
// labels.
TEST_F(GameTest, AKeyboardLayoutSwitchedWhilePlayingIsFollowed) {
  using platform::Key;
  auto dvorak = std::make_shared<bool>(false);
  const std::string us = "qwertyuiopasdfghjkl;zxcvbnm", dv = "',.pyfgcrlaoeuidhtns;qjkxbm";
  auto keyAt = [](char c) {
    return c == ';' ? Key::Semicolon : static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
  };
  auto g = make({});
  ASSERT_TRUE(g);
  g->layout.KeyOfLetter = [=](char letter) {
    const size_t i = (*dvorak ? dv : us).find(letter);
    return i == std::string::npos ? Key::Unknown : keyAt(us[i]);
  };
  g->layout.Label = [=](Key k) {
    for (size_t i = 0; i < us.size(); ++i)
      if (keyAt(us[i]) == k) {
        const char c = (*dvorak ? dv : us)[i];
        return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
      }
    return std::string();
  };
  g->State->Settings->Lang = "en";
  g->State->Settings->Keys = {{"help", {"J", ""}}};
  g->ApplySettings();
  g->scene = std::make_shared<CountingScene>();
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), "J: help");
  EXPECT_EQ(g->keys.Of(Action::Items)[0], Key::I);
  *dvorak = true;
  ASSERT_OK(tick(*g));  // nobody said so yet
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), "J: help");
  g->input.Devices = {};
  g->input.Devices.KeymapChanged = true;
  ASSERT_OK(g->Update());
  EXPECT_EQ(g->keys.Of(Action::Help)[0], Key::J);
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), "H: help");  // what Dvorak prints on that key
  EXPECT_EQ(g->keys.Of(Action::Items)[0], Key::G);        // where Dvorak has its I
  EXPECT_EQ(g->Assets->KeyNames["key_items"], "I");
  EXPECT_EQ(g->Assets->KeyNames["key2_up"], ",");  // movement stays by position
  EXPECT_TRUE(g->pictureStale);
}

// The hints name the pad's buttons once the pad was used, and the keys
// again after a key.
TEST_F(GameTest, HintsFollowTheDeviceUsedLast) {
  auto g = make({});
  ASSERT_TRUE(g);
  g->State->Settings->Lang = "en";
  g->ApplySettings();
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), "H: help");
  g->scene = std::make_shared<CountingScene>();  // no menu to act on the presses
  platform::PadState pad;
  pad.ID = 3;
  pad.Held[platform::PadA] = true;
  pad.HeldTicks[platform::PadA] = 1;
  g->input.Devices = {};
  g->input.Devices.Pads.push_back(pad);
  ASSERT_OK(g->Update());
  using ui::PadGlyph;
  const std::string y = ui::PadGlyphText(PadGlyph::Y);
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), y + ": help");
  EXPECT_EQ(g->Assets->T("title.quit_confirm"), "Press " + ui::PadGlyphText(PadGlyph::A) + " again to quit");
  // The fonts draw the button's picture in its place, in its own colours.
  gfx::Image img(60, 14);
  g->Assets->Draw(img, g->Assets->T("hud.help_prompt"), 1, 1, ui::kDim);
  const gfx::Image pic = ui::PadGlyphPicture(PadGlyph::Y);
  EXPECT_EQ(img.At(1 + 4, 2 + 4), pic.At(4, 4));
  EXPECT_EQ(g->Assets->Width(y), pic.W + 1);
  ASSERT_OK(tick(*g));  // nothing pressed: the pad's names stay
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), y + ": help");
  ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
  EXPECT_EQ(g->Assets->T("hud.help_prompt"), "H: help");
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

TEST_F(GameTest, TheTitleIsDrawnOnlyInTicksThatMoveItsTrain) {
  auto g = make({});
  ASSERT_TRUE(g);
  g->scene = std::make_shared<TitleScene>();
  ASSERT_OK(tick(*g));
  g->Draw();
  gfx::Image shown = g->frame, now = g->frame;
  int drawn = 0;
  for (int i = 0; i < 120; ++i) {
    // A key now and then: its tick is drawn, quiet or not.
    const bool key = i % 50 == 49;
    if (key) {
      ASSERT_OK(tick(*g, {platform::Key::ArrowDown}));
      EXPECT_TRUE(g->pictureStale) << i;
    } else {
      ASSERT_OK(tick(*g));
    }
    EXPECT_FALSE(g->Idle());
    if (g->pictureStale) {
      g->Draw();
      shown = g->frame;
      drawn++;
    }
    // Whatever the tick, a full draw now paints what is on screen.
    g->scene->Draw(*g, now);
    ASSERT_EQ(now.Pix, shown.Pix) << "tick " << i;
  }
  // 40 pixels a second for two seconds: about 80 of the 120 ticks move it.
  EXPECT_GE(drawn, 78);
  EXPECT_LE(drawn, 84);
}

TEST_F(GameTest, TheEndingIsDrawnOnlyInTicksThatMoveItsCloudsOrCredits) {
  auto g = make({});
  ASSERT_TRUE(g);
  auto end = scenes::NewEndingScene(*g);
  end->phase = 1;  // the summary, then Enter: the credits
  g->scene = end;
  ASSERT_OK(tick(*g));
  g->Draw();
  gfx::Image shown = g->frame, now = g->frame;
  int drawn[2] = {0, 0};
  for (int i = 0; i < 240; ++i) {
    const int phase = end->phase;
    if (i == 120) {
      ASSERT_OK(tick(*g, {platform::Key::Enter}));
      EXPECT_TRUE(g->pictureStale);
    } else {
      ASSERT_OK(tick(*g));
    }
    if (g->pictureStale) {
      g->Draw();
      shown = g->frame;
      drawn[phase - 1]++;
    }
    // Whatever the tick, a full draw now paints what is on screen.
    g->scene->Draw(*g, now);
    ASSERT_EQ(now.Pix, shown.Pix) << "tick " << i;
  }
  EXPECT_EQ(end->phase, 2);
  // Five clouds at 4 to 8 pixels a second cross at most 60 pixel columns in
  // two seconds (the key's tick is drawn besides); the credits rise 28 rows.
  EXPECT_LE(drawn[0], 61);
  EXPECT_LE(drawn[1], 60 + 28);
  EXPECT_GE(drawn[1], 27);
}

TEST_F(GameTest, ScriptsAndTheSmokeCounterKeepTheGameTicking) {
  Options o;
  o.Smoke = 100;
  auto smoke = make(o);
  ASSERT_TRUE(smoke);
  ASSERT_OK(tick(*smoke));
  EXPECT_FALSE(smoke->Idle());
  smoke.reset();  // one game per save at a time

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
  g.reset();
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
  EXPECT_EQ(g->State->NavMode, "");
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
  auto g = New(o, Platform{});
  ASSERT_FALSE(g.has_value());
  EXPECT_EQ(g.error().Message(), "okänd bana \"x\"");
  o.Level.clear();
  o.Script = "wait";
  g = New(o, Platform{});
  ASSERT_FALSE(g.has_value());
  EXPECT_EQ(g.error().Message(), "script: 'wait N'");
  std::ofstream(dir + "/save.json") << "{broken";
  o.Script.clear();
  // With -nosave nothing may be set aside, so a broken save still stops the
  // start (without it the game offers to recover, see below).
  o.NoSave = true;
  g = New(o, Platform{});
  ASSERT_FALSE(g.has_value());
  EXPECT_EQ(g.error().Message().rfind("sparfilen " + dir + "/save.json är trasig: ", 0), 0u);
  // A broken save file is never overwritten.
  std::ifstream in(dir + "/save.json");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "{broken");
}

TEST_F(GameTest, ScriptShootsTheLanguageScreen) {
  Options o;
  std::string shot = dir + "/shots/menu.png";
  o.Script = "wait 10; shot " + shot + "; quit";
  auto g = make(o);
  ASSERT_TRUE(g);
  testing::internal::CaptureStdout();
  core::Status st;
  int ticks = 0;
  while ((st = tick(*g)).has_value() && ticks < 100) ++ticks;
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(st.has_value());
  EXPECT_TRUE(platform::IsTermination(st.error())) << st.error().Message();
  EXPECT_EQ(ticks, 11);  // ten waiting ticks, the shot, then quit
  EXPECT_EQ(out, "skärmdump: " + shot + "\n");
  auto png = core::ReadWholeFile(shot);
  ASSERT_OK(png);
  ASSERT_GT(png->size(), 24u);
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

// A language whose texts cannot be read (here: no file at all) leaves the
// one shown, and the settings and the save say so.
TEST_F(GameTest, AFailedLanguageSwitchKeepsTheLanguageShown) {
  auto g = make({});
  ASSERT_TRUE(g);
  g->State->Settings->Lang = "de";
  g->ApplySettings();
  g->Save();
  EXPECT_EQ(g->Assets->lang, "sv");
  EXPECT_EQ(g->Assets->T("menu.quit"), "Avsluta");
  EXPECT_EQ(g->State->Settings->Lang, "sv");
  bool found = false;
  auto saved = save::Load(dir + "/save.json", found);
  ASSERT_OK(saved);
  EXPECT_EQ(saved->Settings->Lang, "sv");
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
  while (g->script->i == 2 && ticks < 1000) {
    ASSERT_OK(tick(*g));
    ++ticks;
  }
  EXPECT_EQ(walker->moved, 2);
}

// A screenshot aimed at the save or its backup, by name or through a link,
// ends the script and leaves both as they were.
TEST_F(GameTest, ScreenshotNeverReplacesTheSave) {
  const std::string save = dir + "/save.json";
  save::State state = save::New();
  ASSERT_OK(save::Store(save, state));
  ASSERT_OK(save::Store(save, state));  // the first one is now the backup
  ASSERT_OK(core::StatPath(save + ".bak"));
  ASSERT_EQ(::symlink("save.json", (dir + "/link.png").c_str()), 0);
  for (const std::string& target : {save, save + ".bak", dir + "/link.png"}) {
    SCOPED_TRACE(target);
    const std::string before = core::ReadWholeFile(save).value_or("?"),
                      backup = core::ReadWholeFile(save + ".bak").value_or("?");
    Options o;
    o.Script = "wait 2; shot " + target + "; quit";
    auto g = make(o);
    ASSERT_TRUE(g);
    core::Status st;
    while ((st = tick(*g)).has_value()) {
    }
    ASSERT_FALSE(platform::IsTermination(st.error())) << "the script ran on";
    const std::string kept = target == save + ".bak" ? save + ".bak" : save;
    EXPECT_EQ(st.error().Message(),
              "script: skärmdump " + target + ": det är sparfilen " + kept + "; välj ett annat filnamn");
    EXPECT_EQ(core::ReadWholeFile(save).value_or(""), before);
    EXPECT_EQ(core::ReadWholeFile(save + ".bak").value_or(""), backup);
  }
}

// A screenshot that cannot be written whole (here over the file-size limit)
// is an error, prints no line and leaves no partial file behind.
TEST_F(GameTest, FailedScreenshotIsNotReported) {
  gfx::Image frame(320, 180);
  for (size_t k = 0; k < frame.Pix.size(); ++k) frame.Pix[k] = static_cast<uint8_t>(k * 7919 >> 3);
  const std::string shot = dir + "/big.png";
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  testing::internal::CaptureStdout();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  core::Status st = saveShot(frame, shot);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(st.has_value());
  EXPECT_EQ(st.error().Message().rfind("write " + shot + ".tmp.", 0), 0u) << st.error().Message();
  EXPECT_EQ(out, "");
  EXPECT_NE(::access(shot.c_str(), F_OK), 0);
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
  g->scene = std::make_shared<BlackScene>();
  const std::string good = g->savePath;
  ASSERT_OK(core::WriteFileAtomic(dir + "/blocker", "a file where a folder should be"));
  g->savePath = dir + "/blocker/save.json";
  g->Save();
  EXPECT_EQ(g->saveError, "mkdir " + dir + "/blocker: not a directory");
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
