#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

#include "core/format.hpp"
#include "game/app.hpp"
#include "game/game.hpp"
#include "game_fixture.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "play/level_scene.hpp"
#include "play/mini_draw.hpp"
#include "play/pause_scene.hpp"
#include "play/result_scene.hpp"
#include "run_peer.hpp"
#include "scenes/ending_scene.hpp"
#include "scenes/items_scene.hpp"
#include "scenes/keys_scene.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/title_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "scenes/words_scene.hpp"
#include "start/start.hpp"
#include "testutil.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::game {

using play::ClickMinigame;
using play::LevelScene;
using play::newLevelSceneFor;
using play::PauseScene;
using play::ResultScene;
using scenes::KeysScene;
using scenes::kTutorialPages;
using scenes::MapScene;
using scenes::NewEndingScene;
using scenes::NewItemsScene;
using scenes::NewMapScene;
using scenes::NewWordsScene;
using scenes::SettingsScene;
using scenes::TitleScene;
using scenes::TutorialScene;
using start::New;
using ui::activeProbe;
using ui::layoutProbe;

namespace {

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.Path().empty());
    dir = tmp.Path();
    Options o;
    o.Save = dir + "/save.json";
    g = gametest::MakeGame(o);
    ASSERT_TRUE(g);
  }

  core::Status tick(std::initializer_list<platform::Key> keys = {}) { return gametest::Tick(*g, keys); }
  std::shared_ptr<LevelScene> start(const std::string& id) {
    auto s = game::StartLevel(*g, id);
    EXPECT_TRUE(s.has_value()) << (s ? "" : s.error().Message());
    if (!s) return nullptr;
    g->scene = *s;
    return std::dynamic_pointer_cast<LevelScene>(*s);
  }
  // The level started, then paused with Escape.
  std::shared_ptr<PauseScene> pausedLevel(const std::string& id) {
    if (!start(id) || !tick() || !tick({platform::Key::Escape}) || !tick()) return nullptr;
    return std::dynamic_pointer_cast<PauseScene>(g->scene);
  }
  // A run ended as cleared with this score and stars.
  std::unique_ptr<sim::Run> endedRun(const std::string& id, bool won, int total, int stars) {
    sim::RunOptions o;
    auto run = sim::NewRun(*g->LevelByID(id), o);
    run->Outcome = won ? sim::OutcomeWon : sim::OutcomeLost;
    run->Score.Total = total;
    run->Stars = stars;
    return run;
  }

  testutil::TempDir tmp{"ekiroam-flow"};
  std::string dir;
  std::unique_ptr<Game> g;
};

TEST_F(FlowTest, StartLevelChoosesTheSeedAndRemembersTheStart) {
  EXPECT_ERR(game::StartLevel(*g, "nope"), "okänd bana \"nope\"");
  auto first = start("test-gate");
  ASSERT_TRUE(first);
  ASSERT_TRUE(g->State->Current.has_value());
  EXPECT_EQ(g->State->Current->LevelID, "test-gate");
  rng::Seed seed = g->State->Current->Seed;
  EXPECT_EQ(first->run->Seed, seed);
  // Leaving and starting the same level again replays the same seed.
  auto again = start("test-gate");
  EXPECT_EQ(again->run->Seed, seed);
  // A fixed seed wins.
  g->fixedSeed = 5;
  auto fixed = start("test-kiosk");
  EXPECT_EQ(fixed->run->Seed, rng::FromInt(5));
  // The start was saved.
  bool found = false;
  auto st = save::Load(dir + "/save.json", found);
  ASSERT_OK(st);
  ASSERT_TRUE(st->Current.has_value());
  EXPECT_EQ(st->Current->LevelID, "test-kiosk");
}

TEST_F(FlowTest, LevelEndedBooksExperienceRewardsAndUnlocks) {
  EXPECT_FALSE(g->Progress->Unlocked(g->Levels, "test-last"));
  // A failed attempt first: an attempt, nothing else.
  auto lost = endedRun("test-kiosk", false, 500, 0);
  LevelOutcome o1 = game::LevelEnded(*g, *lost, "test-kiosk");
  EXPECT_EQ(o1.XP, 0);
  EXPECT_FALSE(o1.FirstClear);
  EXPECT_EQ(g->Progress->Levels["test-kiosk"].Attempts, 1);
  EXPECT_EQ(o1.Allowance.Paid(), 0);
  const int cash = g->Wallet->Cash;
  // Every level end, won or lost, moves the review clock on.
  EXPECT_EQ(g->Know->Clock, 1);
  // Then the clear: score 95 and 2 stars give 9 + 50 experience.
  auto won = endedRun("test-kiosk", true, 95, 2);
  g->State->Current = save::RunRef{"test-kiosk", {}, {}};
  LevelOutcome o2 = game::LevelEnded(*g, *won, "test-kiosk");
  EXPECT_EQ(o2.XP, 59);
  EXPECT_TRUE(o2.FirstClear);
  EXPECT_EQ(o2.NewItems, (std::vector<std::string>{"cap"}));
  EXPECT_EQ(o2.NewPoints, 2);
  EXPECT_EQ(o2.Unlocked, (std::vector<std::string>{"test-last"}));
  EXPECT_FALSE(o2.StoryCleared);
  EXPECT_FALSE(g->State->Current.has_value());
  EXPECT_EQ(g->Progress->Levels["test-kiosk"].Attempts, 2);
  // The travel allowance: the fare back and the day allowance, in cash.
  const int fare = g->LevelByID("test-kiosk")->FareYen;
  EXPECT_EQ(o2.Allowance.Fares, fare);
  EXPECT_EQ(o2.Allowance.Day, progress::kDayAllowance);
  EXPECT_EQ(g->Wallet->Cash, cash + fare + progress::kDayAllowance);
  // A second clear gives experience again but never the rewards.
  int points = g->Progress->SkillPoints;
  LevelOutcome o3 = game::LevelEnded(*g, *won, "test-kiosk");
  EXPECT_FALSE(o3.FirstClear);
  EXPECT_TRUE(o3.NewItems.empty());
  EXPECT_EQ(o3.NewPoints, 0);
  EXPECT_EQ(g->Progress->SkillPoints, points);
  EXPECT_EQ(o3.Allowance.Fares, fare);
  EXPECT_EQ(o3.Allowance.Day, 0);
  EXPECT_EQ(g->Know->Clock, 3);
  bool found = false;
  auto saved = save::Load(dir + "/save.json", found);
  ASSERT_OK(saved);
  EXPECT_EQ(saved->Know.Clock, 3);
  // The day the schedule counts in reaches the knowledge with a run's options.
  g->fixedDay = 41;
  std::vector<level::LevelPtr> chain;
  game::NewRunOptions(*g, "test-kiosk", rng::FromInt(1), chain);
  EXPECT_EQ(g->Know->Today, 41);
  // The last main level completes the story once.
  auto last = endedRun("test-last", true, 10, 1);
  EXPECT_TRUE(game::IsLastMain(*g, "test-last"));
  EXPECT_TRUE(game::LevelEnded(*g, *last, "test-last").StoryCleared);
  EXPECT_FALSE(game::LevelEnded(*g, *last, "test-last").StoryCleared);
}

// Counters a save holds at their largest values stay there: clearing a
// level, paying, learning and drawing the map never wrap them negative, and
// what is saved then loads again.
TEST_F(FlowTest, CountersAtTheirLimitsStayThere) {
  constexpr int kMax = std::numeric_limits<int>::max();
  g->Progress->SkillPoints = kMax;
  g->Progress->XP = kMax;
  g->Know->Points = kMax;
  g->Know->Helps = kMax;
  g->Wallet->Spent = kMax;
  g->Wallet->Card = kMax;
  g->Wallet->Cash = kMax;
  auto won = endedRun("test-kiosk", true, kMax, 3);
  LevelOutcome o = game::LevelEnded(*g, *won, "test-kiosk");
  EXPECT_EQ(o.NewPoints, 2);
  EXPECT_EQ(g->Progress->SkillPoints, kMax);
  EXPECT_EQ(g->Progress->XP, kMax);
  EXPECT_EQ(g->Know->Award(7), 7);
  EXPECT_EQ(g->Know->Points, kMax);
  EXPECT_TRUE(g->Wallet->PayCash(100));
  EXPECT_EQ(g->Wallet->Spent, kMax);
  EXPECT_TRUE(g->Wallet->TopUp(1000));
  EXPECT_EQ(g->Wallet->Card, kMax);
  g->scene = std::make_shared<MapScene>();
  g->Draw();  // the experience line adds to XP
  bool found = false;
  auto st = save::Load(dir + "/save.json", found);
  ASSERT_OK(st);
  EXPECT_EQ(st->Progress.SkillPoints, kMax);
  EXPECT_EQ(st->Know.Points, kMax);
}

TEST_F(FlowTest, DebuffsAreMergedThenCountedDown) {
  g->Profile->Add("tired", 3);
  auto run = endedRun("test-gate", false, 0, 0);
  run->NewDebuffs = {{"tired", 1}, {"sore_feet", 2}};
  game::LevelEnded(*g, *run, "test-gate");
  ASSERT_EQ(g->Profile->Debuffs.size(), 2u);
  EXPECT_EQ(g->Profile->Debuffs[0].Kind, "tired");
  EXPECT_EQ(g->Profile->Debuffs[0].LevelsLeft, 2);
  EXPECT_EQ(g->Profile->Debuffs[1].LevelsLeft, 1);
}

TEST_F(FlowTest, EndlessGoalsLeadOnUntilOneFails) {
  g->Endless = EndlessRun{rng::FromInt(3), 0, 0, 0, {}};
  LevelOutcome won;
  game::EndlessGoalEnded(*g, *endedRun("test-gate", true, 120, 3), won);
  EXPECT_FALSE(won.EndlessOver);
  ASSERT_TRUE(g->Endless.has_value());
  EXPECT_EQ(g->Endless->Step, 1);
  EXPECT_EQ(g->Endless->Goals, 1);
  EXPECT_EQ(g->Endless->Score, 120);
  EXPECT_EQ(g->Endless->From.Base, "test-gate");  // the next goal is planned from near here
  LevelOutcome lost;
  game::EndlessGoalEnded(*g, *endedRun("test-gate", false, 0, 0), lost);
  EXPECT_TRUE(lost.EndlessOver);
  EXPECT_TRUE(lost.EndlessBest);
  EXPECT_FALSE(g->Endless.has_value());
  ASSERT_NE(g->State->BestEndless(), nullptr);
  EXPECT_EQ(g->State->BestEndless()->Goals, 1);
  EXPECT_EQ(g->State->BestEndless()->Score, 120);
  // A journey that failed its first goal records nothing.
  g->Endless = EndlessRun{rng::FromInt(4), 0, 0, 0, {}};
  LevelOutcome none;
  game::EndlessGoalEnded(*g, *endedRun("test-gate", false, 0, 0), none);
  EXPECT_TRUE(none.EndlessOver);
  EXPECT_FALSE(none.EndlessBest);
  EXPECT_EQ(g->State->Endless.size(), 1u);
}

TEST_F(FlowTest, AnEndlessGoalRidesNoLegChain) {
  // test-gate leads on to test-kiosk; an endless goal booked under it does not.
  auto withNext = std::make_shared<level::Level>(*g->LevelByID("test-gate"));
  withNext->Next = "test-kiosk";
  for (auto& l : g->Levels)
    if (l->ID == "test-gate") l = withNext;
  std::vector<level::LevelPtr> chain;
  EXPECT_EQ(game::NewRunOptions(*g, "test-gate", rng::FromInt(1), chain).Chain.size(), 1u);
  EXPECT_EQ(game::NewRunOptions(*g, "test-gate", rng::FromInt(1), chain, true).Chain.size(), 0u);
  EXPECT_TRUE(chain.empty());
  auto goal = newLevelSceneFor(*g, withNext, "test-gate", rng::FromInt(1), 0);
  EXPECT_TRUE(goal->endless);
  EXPECT_EQ(goal->run->Legs(), 1);
}

TEST_F(FlowTest, AFailedEndlessStartLeavesNoEndlessRun) {
  // The test levels have no network, so no goal can be planned.
  auto s = game::StartEndless(*g);
  ASSERT_FALSE(s.has_value());
  EXPECT_FALSE(g->Endless.has_value());
}

TEST_F(FlowTest, SettingsFromThePauseMenuKeepTheLevelsSound) {
  Options o;
  o.Save = dir + "/loud.json";
  auto r = New(o, Platform{});  // not muted: the silent output keeps the loop's name
  ASSERT_TRUE(r.has_value()) << r.error().Message();
  g = std::move(*r);
  auto s = start("test-gate");
  ASSERT_TRUE(s);
  g->SetScene(s);
  ASSERT_OK(tick());
  const std::string levelSound = g->Audio.LoopName();
  ASSERT_NE(levelSound, "music-map");
  ASSERT_OK(tick({platform::Key::Escape}));  // pause
  ASSERT_OK(tick());
  ASSERT_TRUE(std::dynamic_pointer_cast<PauseScene>(g->scene));
  ASSERT_OK(tick({platform::Key::ArrowDown}));
  ASSERT_OK(tick({platform::Key::ArrowDown}));
  ASSERT_OK(tick({platform::Key::Enter}));  // settings
  ASSERT_OK(tick());
  ASSERT_TRUE(std::dynamic_pointer_cast<SettingsScene>(g->scene));
  EXPECT_EQ(g->Audio.LoopName(), levelSound);
  ASSERT_OK(tick({platform::Key::Escape}));  // back to the pause menu, then the level
  ASSERT_OK(tick({platform::Key::Escape}));
  ASSERT_OK(tick());
  EXPECT_EQ(g->scene, s);
  EXPECT_EQ(g->Audio.LoopName(), levelSound);
  // Over the map the settings keep the map music.
  g->SetScene(NewMapScene(*g));
  ASSERT_OK(tick());
  g->OpenOver(std::make_shared<SettingsScene>());
  ASSERT_OK(tick());
  EXPECT_EQ(g->Audio.LoopName(), "music-map");
}

// The texts a scene draws in one frame.
std::vector<ui::probeText> drawnTexts(Game& g, Scene& scene) {
  layoutProbe probe;
  activeProbe = &probe;
  gfx::Image img(320, 180);
  scene.Draw(g, img);
  activeProbe = nullptr;
  return probe.texts;
}

std::vector<std::string> textsOf(Game& g, Scene& scene) {
  std::vector<std::string> out;
  for (const auto& t : drawnTexts(g, scene)) out.push_back(t.text);
  return out;
}

bool anyStartsWith(const std::vector<std::string>& texts, const std::string& prefix) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(prefix); });
}

TEST_F(FlowTest, ResultShowsWhatThisRunSpent) {
  for (const auto& [k, v] : {std::pair{"result.gates", "Spärrar"},
                             {"hud.card", "Kort"},
                             {"result.spent", "Betalt"},
                             {"result.missed_short", "Missade"}})
    g->Assets->Text[k] = v;
  g->Wallet->Spent = 5000;  // spent in earlier levels
  auto s = start("test-gate");
  ASSERT_TRUE(s);
  g->Wallet->Spent += 200;  // one fare in this run
  sim::RunPeer::finish(*s->run, nullptr, false, "result.lost_time");
  ASSERT_OK(tick());
  ASSERT_OK(tick());
  auto result = std::dynamic_pointer_cast<ResultScene>(g->scene);
  ASSERT_TRUE(result);
  auto texts = textsOf(*g, *result);
  const std::string spent = g->Assets->T("result.spent") + " 200¥";
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [&](const std::string& t) { return t.find(spent) != std::string::npos; }))
      << spent << " in " << ::testing::PrintToString(texts);
}

TEST_F(FlowTest, AnEndlessGoalsTopBarKeepsItsOwnNumber) {
  g->Endless = EndlessRun{rng::FromInt(3), 2, 0, 0, {}};
  auto goal = newLevelSceneFor(*g, std::make_shared<level::Level>(*g->LevelByID("test-gate")), "test-gate",
                               rng::FromInt(1), 2);
  EXPECT_TRUE(anyStartsWith(textsOf(*g, *goal), "#3 "));
  ++g->Endless->Step;  // won: the run moved on to the next goal
  EXPECT_TRUE(anyStartsWith(textsOf(*g, *goal), "#3 "));
  g->Endless.reset();  // lost: the run is over
  EXPECT_TRUE(anyStartsWith(textsOf(*g, *goal), "#3 "));
  // A plain level shows no number even while an endless run exists.
  g->Endless = EndlessRun{};
  auto plain = start("test-gate");
  EXPECT_FALSE(anyStartsWith(textsOf(*g, *plain), "#"));
}

TEST_F(FlowTest, LevelSceneTicksPausesAndEnds) {
  auto s = start("test-gate");
  ASSERT_TRUE(s);
  ASSERT_OK(tick());
  EXPECT_TRUE(s->sfx.init);
  EXPECT_TRUE(s->highlight);  // the beginner level has not been cleared
  // Back opens the pause menu over the level, which then stands still.
  ASSERT_OK(tick({platform::Key::Escape}));
  double t = s->run->Time;
  ASSERT_OK(tick());
  auto pause = std::dynamic_pointer_cast<PauseScene>(g->scene);
  ASSERT_TRUE(pause);
  EXPECT_EQ(g->Under(), s.get());
  ASSERT_OK(tick());
  EXPECT_EQ(s->run->Time, t);
  ASSERT_OK(tick({platform::Key::Escape}));
  ASSERT_OK(tick());
  EXPECT_EQ(g->scene, s);
  // The end of the run is booked once and the result screen follows.
  sim::RunPeer::finish(*s->run, nullptr, false, "result.lost_time");
  ASSERT_OK(tick());
  ASSERT_OK(tick());
  auto result = std::dynamic_pointer_cast<ResultScene>(g->scene);
  ASSERT_TRUE(result);
  EXPECT_EQ(g->Progress->Levels["test-gate"].Attempts, 1);
  // A lost run has no review: the result waits for a key, not drawn again meanwhile.
  ASSERT_OK(tick());
  EXPECT_TRUE(g->Idle());
  // Confirm leads to the map.
  ASSERT_OK(tick({platform::Key::Enter}));
  ASSERT_OK(tick());
  EXPECT_TRUE(std::dynamic_pointer_cast<MapScene>(g->scene));
  EXPECT_EQ(g->Progress->Levels["test-gate"].Attempts, 1);
}

// The ways out of a level before its end: through the pause menu to the map,
// quitting from it, or closing the window.
enum class way { leave, quit, close };

void leaveThePausedLevel(Game& game, way w) {
  using platform::Key;
  ASSERT_TRUE(std::dynamic_pointer_cast<PauseScene>(game.scene));
  if (w == way::leave) {
    ASSERT_OK(gametest::Tick(game, {Key::ArrowDown}));
    ASSERT_OK(gametest::Tick(game, {Key::Enter}));
  } else if (w == way::quit) {
    for (int i = 0; i < 3; ++i) ASSERT_OK(gametest::Tick(game, {Key::ArrowDown}));
    ASSERT_OK(gametest::Tick(game, {Key::Enter}));
    auto st = gametest::Tick(game, {Key::Enter});
    ASSERT_FALSE(st.has_value());
    EXPECT_TRUE(platform::IsTermination(st.error()));
  } else {
    GameApp(game).Closing();
  }
}

// Leaving a level early keeps what the attempt learned, however it is left.
TEST_F(FlowTest, LeavingALevelKeepsWhatTheAttemptLearned) {
  using platform::Key;
  for (way w : {way::leave, way::quit, way::close}) {
    SCOPED_TRACE(static_cast<int>(w));
    Options o;
    o.Save = dir + core::Sprintf("/left-%d.json", static_cast<int>(w));
    auto game = gametest::MakeGame(o);
    ASSERT_TRUE(game);
    auto lvl = game::StartLevel(*game, "test-gate");
    ASSERT_TRUE(lvl.has_value());
    game->scene = *lvl;
    // What the run writes into the shared knowledge as it goes.
    game->Know->AddProgress("出口");
    game->Know->Learn("改札");
    game->Know->Helps = 2;
    ASSERT_OK(gametest::Tick(*game, {Key::Escape}));
    ASSERT_OK(gametest::Tick(*game));
    leaveThePausedLevel(*game, w);
    bool found = false;
    auto saved = save::Load(o.Save, found);
    ASSERT_OK(saved);
    EXPECT_EQ(saved->Know.ProgressOf("出口"), 1);
    EXPECT_TRUE(saved->Know.Knows("改札"));
    EXPECT_EQ(saved->Know.Helps, 2);
    // The level stays open, to start again with the same seed.
    ASSERT_TRUE(saved->Current.has_value());
    EXPECT_EQ(saved->Current->LevelID, "test-gate");
  }
}

// An endless journey left in the middle of a goal is over, and the goals it
// reached are booked however the player leaves.
TEST_F(FlowTest, LeavingAnEndlessGoalBooksTheJourney) {
  using platform::Key;
  for (way w : {way::leave, way::quit, way::close}) {
    SCOPED_TRACE(static_cast<int>(w));
    Options o;
    o.Save = dir + core::Sprintf("/endless-%d.json", static_cast<int>(w));
    auto game = gametest::MakeGame(o);
    ASSERT_TRUE(game);
    game->Endless = EndlessRun{rng::FromInt(7), 2, 150, 2, {}};
    game->scene = newLevelSceneFor(*game, std::make_shared<level::Level>(*game->LevelByID("test-gate")),
                                   "test-gate", rng::FromInt(1), 2);
    ASSERT_OK(gametest::Tick(*game, {Key::Escape}));
    ASSERT_OK(gametest::Tick(*game));
    leaveThePausedLevel(*game, w);
    EXPECT_FALSE(game->Endless.has_value());
    bool found = false;
    auto saved = save::Load(o.Save, found);
    ASSERT_OK(saved);
    ASSERT_EQ(saved->Endless.size(), 1u);
    EXPECT_EQ(saved->Endless[0].Goals, 2);
    EXPECT_EQ(saved->Endless[0].Score, 150);
  }
}

// A level pauses itself when the window loses the focus; the sound goes
// quiet in the background unless the settings keep it.
TEST_F(FlowTest, LosingTheFocusPausesTheLevelAndMutes) {
  auto s = start("test-gate");
  ASSERT_TRUE(s);
  ASSERT_OK(tick());
  EXPECT_DOUBLE_EQ(g->Audio.Master(), 0.8);
  auto away = [&](bool lost) {
    g->input.Devices = platform::InputSnapshot{};
    g->input.Devices.Focused = false;
    g->input.Devices.FocusLost = lost;
    return g->Update();
  };
  ASSERT_OK(away(true));
  EXPECT_DOUBLE_EQ(g->Audio.Master(), 0.0);
  ASSERT_OK(away(false));
  ASSERT_TRUE(std::dynamic_pointer_cast<PauseScene>(g->scene));
  const double t = s->run->Time;
  ASSERT_OK(away(false));
  EXPECT_EQ(s->run->Time, t);
  // Back in front: still paused, sound back.
  ASSERT_OK(tick());
  EXPECT_DOUBLE_EQ(g->Audio.Master(), 0.8);
  EXPECT_TRUE(std::dynamic_pointer_cast<PauseScene>(g->scene));

  // The settings' row keeps the sound playing in the background, and saves.
  auto settings = std::make_shared<SettingsScene>();
  g->scene = settings;
  settings->sel = 6;
  ASSERT_OK(tick({platform::Key::Enter}));
  EXPECT_TRUE(g->State->Settings->BackgroundSound);
  ASSERT_OK(away(true));
  EXPECT_DOUBLE_EQ(g->Audio.Master(), 0.8);
  bool found = false;
  auto saved = save::Load(g->savePath, found);
  ASSERT_OK(saved);
  EXPECT_TRUE(saved->Settings->BackgroundSound);
}

// The mouse: menus choose the clicked row, the map's squares select a level
// and start the selected one, the words screen's rows select and buy.
TEST_F(FlowTest, MouseClicksMenusSquaresAndRows) {
  auto click = [&](int x, int y) {
    g->input.Devices = platform::InputSnapshot{};
    g->input.Devices.MouseX = x, g->input.Devices.MouseY = y;
    g->input.Devices.Clicked = g->input.Devices.MouseMoved = true;
    return g->Update();
  };
  // The title's third row (settings) sits 12 pixels below the second.
  auto title = std::make_shared<TitleScene>();
  g->scene = title;
  g->Draw();
  ASSERT_OK(tick());
  ASSERT_OK(click(60, 30 + 12 * 1 + 6 + 24 + 4));  // one premise line in the test texts
  ASSERT_OK(tick());
  EXPECT_TRUE(std::dynamic_pointer_cast<SettingsScene>(g->scene)) << title->sel;

  // The map: a click on the second level's square selects it, a click on
  // the first selects that, and a second click there starts it.
  auto map = NewMapScene(*g);
  g->scene = map;
  ASSERT_GE(map->mains.size(), 2u);
  const int n = static_cast<int>(map->mains.size());
  const int x1 = 36 + 248 / (n - 1);
  ASSERT_OK(click(x1, 120));
  EXPECT_EQ(map->sel, 1);
  ASSERT_OK(click(200, 60));  // nowhere: nothing changes
  EXPECT_EQ(map->sel, 1);
  ASSERT_OK(click(36, 108));
  EXPECT_EQ(map->sel, 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<MapScene>(g->scene));
  ASSERT_OK(click(36, 108));
  ASSERT_OK(tick());
  EXPECT_TRUE(std::dynamic_pointer_cast<LevelScene>(g->scene));

  // The pause menu's second row leaves for the map.
  ASSERT_OK(tick({platform::Key::Escape}));
  ASSERT_OK(tick());
  ASSERT_TRUE(std::dynamic_pointer_cast<PauseScene>(g->scene));
  ASSERT_OK(click(100, 66 + 14 + 5));
  ASSERT_OK(tick());
  EXPECT_TRUE(std::dynamic_pointer_cast<MapScene>(g->scene));

  // The words screen: the first click selects the row, the second buys.
  auto words = NewWordsScene(*g);
  g->scene = words;
  ASSERT_GE(words->entries.size(), 2u);
  ASSERT_OK(click(100, 30 + 12 + 3));
  EXPECT_EQ(words->sel, 1);
  EXPECT_TRUE(words->msg.empty());
  ASSERT_OK(click(100, 30 + 12 + 3));
  EXPECT_FALSE(words->msg.empty());  // bought, or what it would cost
}

// The pause and settings menus take the pointer on the rows where they are
// drawn: on a row's bar it selects that row and a click chooses it; beside
// the bars nothing happens.
TEST_F(FlowTest, MouseOnThePauseAndSettingsRows) {
  auto point = [&](int x, int y, bool click) {
    g->input.Devices = platform::InputSnapshot{};
    g->input.Devices.MouseX = x, g->input.Devices.MouseY = y;
    g->input.Devices.MouseMoved = true;
    g->input.Devices.Clicked = click;
    return g->Update();
  };
  auto pause = pausedLevel("test-gate");
  ASSERT_TRUE(pause);
  // Rows from y 68, 14 apart, the bars from x 44 to 276 and two pixels above.
  struct pointing {
    int x, y, sel;
  };
  for (const pointing& p : {pointing{275, 66 + 14 * 3 + 13, 3}, pointing{44, 66, 0},
                            pointing{100, 66 + 14, 1}, pointing{43, 66 + 14 * 3, 1}, pointing{276, 66, 1},
                            pointing{100, 65, 1}, pointing{100, 66 + 14 * 4, 1}}) {
    ASSERT_OK(point(p.x, p.y, false));
    EXPECT_EQ(pause->sel, p.sel) << p.x << "," << p.y;
  }
  ASSERT_OK(point(100, 66 + 14 * 2 + 1, true));  // "settings"
  ASSERT_OK(tick());
  auto settings = std::dynamic_pointer_cast<SettingsScene>(g->scene);
  ASSERT_TRUE(settings);
  // Its rows from y 30, 13 apart, the bars from x 6 to 314; a click on the
  // last opens the keys screen.
  ASSERT_OK(point(313, 28 + 13 * 4, false));
  EXPECT_EQ(settings->sel, 4);
  ASSERT_OK(point(5, 28 + 13 * 2, false));
  EXPECT_EQ(settings->sel, 4);
  ASSERT_OK(point(6, 28 + 13 * 7 + 12, true));
  ASSERT_OK(tick());
  EXPECT_TRUE(std::dynamic_pointer_cast<KeysScene>(g->scene));
}

// The minigames' choices under the mouse: a click on a destination, a way
// to pay or a car moves the cursor there; a click beside them does nothing.
TEST_F(FlowTest, MouseChoosesInTheMinigames) {
  auto s = start("test-gate");
  ASSERT_TRUE(s);
  const rng::Seed seed = rng::FromInt(9);
  const std::vector<std::string> party = {"Anna", "Björn"};
  s->run->Mini = minigame::NewTicket(seed, "羽田空港", 500, {"品川", "新宿", "渋谷", "上野"}, 5000, party);
  EXPECT_TRUE(ClickMinigame(*s->run, 100, 72 + 12 * 2 + 3));
  EXPECT_EQ(std::get<minigame::Ticket>(s->run->Mini).Cursor, 2);
  EXPECT_FALSE(ClickMinigame(*s->run, 100, 60));  // the hint line above the rows
  EXPECT_EQ(std::get<minigame::Ticket>(s->run->Mini).Cursor, 2);

  minigame::Payer payer;
  payer.Price = 300;
  payer.Options = {{"Anna", false, 0, 1000}, {"Björn", false, 1, 2000}, {"", true, 0, 5000}};
  s->run->Mini = payer;
  EXPECT_TRUE(ClickMinigame(*s->run, 60, 72 + 12 * 1 + 1));
  EXPECT_EQ(std::get<minigame::Payer>(s->run->Mini).Cursor, 1);

  s->run->Mini = minigame::NewCarPick(seed, 4, 2, 0);
  const int n = static_cast<int>(std::get<minigame::CarPick>(s->run->Mini).Cars.size());
  ASSERT_GE(n, 3);
  const int w = std::min(64, 280 / n - 4);
  EXPECT_TRUE(ClickMinigame(*s->run, 20 + 2 * (w + 4) + 5, 90));
  EXPECT_EQ(std::get<minigame::CarPick>(s->run->Mini).Cursor, 2);
  EXPECT_FALSE(ClickMinigame(*s->run, 20 + w + 1, 90));  // between two cars

  // Through the scene: a click on a car boards it as Enter would.
  g->input.Devices = platform::InputSnapshot{};
  g->input.Devices.Clicked = true;
  g->input.Devices.MouseX = 25, g->input.Devices.MouseY = 90;
  ASSERT_OK(g->Update());
  EXPECT_FALSE(std::holds_alternative<minigame::CarPick>(s->run->Mini));
}

// Every choice of every minigame card can be clicked: a click in the middle
// of its box moves the cursor there, and the card then draws the selection
// inside that box (only the two boxes whose selection changed differ from
// the picture with the first choice selected), so the drawing and the hit
// areas keep to one geometry.
TEST_F(FlowTest, EveryMinigameChoiceIsClickableWhereItIsDrawn) {
  auto s = start("test-gate");
  ASSERT_TRUE(s);
  const rng::Seed seed = rng::FromInt(9);
  const std::vector<std::string> party = {"Anna", "Björn"};
  auto ticket = [&] {
    return minigame::NewTicket(seed, "羽田空港", 500, {"品川", "新宿", "渋谷", "上野"}, 5000, party);
  };
  struct Case {
    const char* what;
    std::function<sim::MiniGame()> make;
    std::function<int(const sim::Run&)> cursor;
  } cases[] = {
      {"ticket destinations", ticket,
       [](const sim::Run& r) { return std::get<minigame::Ticket>(r.Mini).Cursor; }},
      {"seats",
       [&] {
         auto t = ticket();
         t.Stage = minigame::TicketChooseSeats;
         t.Seat = {0, 0};
         return t;
       },
       [](const sim::Run& r) {
         const auto& t = std::get<minigame::Ticket>(r.Mini);
         return t.Seat.Row * 4 + t.Seat.Col;
       }},
      {"top-up: whose card",
       [&] {
         return minigame::NewTopUp(seed, 5000, {"Anna", "Björn", "Cilla"});
       },
       [](const sim::Run& r) { return std::get<minigame::TopUp>(r.Mini).Cursor; }},
      {"top-up: the buttons", [&] { return minigame::NewTopUp(seed, 5000, {}); },
       [](const sim::Run& r) { return std::get<minigame::TopUp>(r.Mini).Cursor; }},
      {"top-up: how much",
       [&] {
         auto t = minigame::NewTopUp(seed, 5000, {});
         t.Stage = minigame::TopUpAmount;
         return t;
       },
       [](const sim::Run& r) { return std::get<minigame::TopUp>(r.Mini).Cursor; }},
      {"paying",
       [] {
         minigame::Payer payer;
         payer.Price = 300;
         payer.Options = {{"Anna", false, 0, 1000}, {"Björn", false, 1, 2000}, {"", true, 0, 5000}};
         return payer;
       },
       [](const sim::Run& r) { return std::get<minigame::Payer>(r.Mini).Cursor; }},
      {"cars", [&] { return minigame::NewCarPick(seed, 4, 2, 0); },
       [](const sim::Run& r) { return std::get<minigame::CarPick>(r.Mini).Cursor; }},
  };
  auto picture = [&] {
    gfx::Image img(320, 180);
    play::DrawMinigame(*g->Assets, img, *s->run, s->miniTexts);
    return img;
  };
  for (const Case& c : cases) {
    s->run->Mini = c.make();
    const std::vector<play::MiniBox> boxes = play::MinigameChoices(*s->run);
    ASSERT_GE(boxes.size(), 3u) << c.what;
    gfx::Image first;
    for (int i = 0; i < std::ssize(boxes); ++i) {
      s->run->Mini = c.make();
      const play::MiniBox& b = boxes[static_cast<size_t>(i)];
      ASSERT_TRUE(ClickMinigame(*s->run, b.X + b.W / 2, b.Y + b.H / 2)) << c.what << " " << i;
      ASSERT_EQ(c.cursor(*s->run), i) << c.what;
      if (i == 0) {
        first = picture();
        continue;
      }
      const gfx::Image now = picture();
      int inside = 0, outside = 0;
      for (int y = 0; y < now.H; ++y)
        for (int x = 0; x < now.W; ++x)
          if (now.At(x, y) != first.At(x, y)) (b.Has(x, y) || boxes[0].Has(x, y) ? inside : outside)++;
      EXPECT_GT(inside, 0) << c.what << " " << i << ": the selection is not drawn in its box";
      EXPECT_EQ(outside, 0) << c.what << " " << i << ": the selection is drawn outside its box";
    }
    // Beside every choice, nothing is chosen and the cursor stays.
    s->run->Mini = c.make();
    const int was = c.cursor(*s->run);
    EXPECT_FALSE(ClickMinigame(*s->run, boxes[0].X - 2, boxes[0].Y - 2)) << c.what;
    EXPECT_EQ(c.cursor(*s->run), was) << c.what;
  }

  // The top-up machine sulking after a wrong button moves for no click.
  auto sulking = minigame::NewTopUp(seed, 5000, {});
  sulking.Penalty = 1;
  s->run->Mini = sulking;
  const play::MiniBox other = play::MinigameChoices(*s->run)[1];
  EXPECT_FALSE(ClickMinigame(*s->run, other.X + 2, other.Y + 2));
  EXPECT_EQ(std::get<minigame::TopUp>(s->run->Mini).Cursor, 0);

  // The ride: only the stop the train stands at gets the party off; the push
  // into a full car counts anywhere on its bar.
  s->run->Mini = minigame::NewRide(seed, "東京", {"品川", "新宿", "渋谷", "上野"}, 4, true, 0);
  const auto stops = play::MinigameChoices(*s->run);
  ASSERT_EQ(stops.size(), 4u);
  EXPECT_FALSE(ClickMinigame(*s->run, stops[1].X + 5, stops[1].Y + 5));
  EXPECT_TRUE(ClickMinigame(*s->run, stops[0].X + 5, stops[0].Y + 5));
  s->run->Mini = minigame::NewCrowd(seed, 3, 1, 0);
  const auto bar = play::MinigameChoices(*s->run);
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_TRUE(ClickMinigame(*s->run, bar[0].X + bar[0].W - 1, bar[0].Y));
  EXPECT_FALSE(ClickMinigame(*s->run, bar[0].X, bar[0].Y + bar[0].H));
  // The money goes in while the button is held on the machine's slot, and
  // not while it is held elsewhere.
  auto feeding = minigame::NewTopUp(seed, 5000, {});
  feeding.Stage = minigame::TopUpInsert;
  feeding.Amount = 1000;
  s->run->Mini = feeding;
  const int cardBefore = g->Wallet->Card;
  auto holdAt = [&](int x, int y, int ticks) {
    for (int i = 0; i < ticks; ++i) {
      g->input.Devices = platform::InputSnapshot{};
      g->input.Devices.MouseHeld = true;
      g->input.Devices.MouseX = x, g->input.Devices.MouseY = y;
      ASSERT_OK(g->Update());
    }
  };
  holdAt(160, 40, 30);  // on the card's heading
  ASSERT_TRUE(std::holds_alternative<minigame::TopUp>(s->run->Mini));
  EXPECT_EQ(std::get<minigame::TopUp>(s->run->Mini).Fill, 0);
  ASSERT_TRUE(play::HoldingInMinigame(*s->run, 160, 80));
  holdAt(160, 80, 30);
  ASSERT_TRUE(std::holds_alternative<minigame::TopUp>(s->run->Mini));
  EXPECT_GT(std::get<minigame::TopUp>(s->run->Mini).Fill, 0.3);
  holdAt(160, 80, 60);
  EXPECT_FALSE(std::holds_alternative<minigame::TopUp>(s->run->Mini));
  EXPECT_EQ(g->Wallet->Card, cardBefore + 1000);

  // Through the scene: a click on the stop the train stands at gets off.
  s->run->Mini = minigame::NewRide(seed, "東京", {"品川", "新宿", "渋谷", "上野"}, 4, true, 0);
  g->input.Devices = platform::InputSnapshot{};
  g->input.Devices.Clicked = true;
  g->input.Devices.MouseX = stops[0].X + 5, g->input.Devices.MouseY = stops[0].Y + 5;
  ASSERT_OK(g->Update());
  EXPECT_FALSE(std::holds_alternative<minigame::Ride>(s->run->Mini));
}

// The pause menu keeps the frozen level's picture: every frame looks as the
// first, and a change of language draws the level again.
TEST_F(FlowTest, PauseReusesTheFrozenLevelUntilTheLanguageChanges) {
  auto pause = pausedLevel("test-gate");
  ASSERT_TRUE(pause);
  auto frame = [&](Scene& sc) {
    gfx::Image img(320, 180);
    sc.Draw(*g, img);
    return img;
  };
  const gfx::Image first = frame(*pause);
  ASSERT_OK(tick());
  EXPECT_EQ(frame(*pause), first);
  ASSERT_OK(g->Assets->LoadLang("en"));
  const gfx::Image english = frame(*pause);
  EXPECT_NE(english, first);
  PauseScene fresh(false);
  EXPECT_EQ(english, frame(fresh));
}

TEST_F(FlowTest, ShopOpensOnlyStandingOnTheKiosk) {
  auto s = start("test-kiosk");
  ASSERT_TRUE(s);
  ASSERT_OK(tick());
  ASSERT_OK(tick({platform::Key::B}));  // on the start tile: nothing
  EXPECT_FALSE(s->shop.has_value());
  s->run->Player.Tile = s->run->Player.Target = {2, 1, 0};
  EXPECT_FALSE(s->Still());
  ASSERT_OK(tick({platform::Key::B}));
  ASSERT_TRUE(s->shop.has_value());
  ASSERT_EQ(s->shop->items.size(), 1u);  // the catalogue's one purchasable item
  // The shop holds the run: with nothing pressed the game may wait for a key.
  ASSERT_OK(tick());
  EXPECT_TRUE(g->Idle());
  int cash = g->Wallet->Cash;
  ASSERT_OK(tick({platform::Key::Enter}));
  EXPECT_TRUE(g->Progress->Own("cap"));
  EXPECT_EQ(g->Wallet->Cash, cash - 400);
  EXPECT_EQ(s->shop->msg, "Köpt: Keps");
  ASSERT_OK(tick({platform::Key::Enter}));  // owned already: no money taken
  EXPECT_EQ(s->shop->msg, "Den har du redan.");
  EXPECT_EQ(g->Wallet->Cash, cash - 400);
  ASSERT_OK(tick({platform::Key::Escape}));
  EXPECT_FALSE(s->shop.has_value());
  EXPECT_FALSE(s->Still());
}

TEST_F(FlowTest, MapSelectionAndLocks) {
  auto m = NewMapScene(*g);
  g->scene = m;
  ASSERT_EQ(m->mains.size(), 3u);
  EXPECT_EQ(m->sel, 0);
  ASSERT_EQ(m->sides["test-gate"].size(), 1u);
  // Up twice on a main level with one side level stops at 1.
  ASSERT_OK(tick({platform::Key::ArrowUp}));
  ASSERT_OK(tick({platform::Key::ArrowUp}));
  EXPECT_EQ(m->side, 1);
  EXPECT_EQ(m->current()->ID, "test-side");
  // The side level is locked until its parent is cleared.
  ASSERT_OK(tick({platform::Key::Enter}));
  EXPECT_EQ(m->msg, g->Assets->T("map.locked"));
  EXPECT_EQ(g->scene, m);
  // Right moves to the next main level and back to the main line.
  ASSERT_OK(tick({platform::Key::ArrowRight}));
  EXPECT_EQ(m->sel, 1);
  EXPECT_EQ(m->side, 0);
  ASSERT_OK(tick({platform::Key::Enter}));
  ASSERT_OK(tick());
  auto lvl = std::dynamic_pointer_cast<LevelScene>(g->scene);
  ASSERT_TRUE(lvl);
  EXPECT_EQ(lvl->id, "test-kiosk");
}

// A wallet that cannot pay the selected journey is told so on the map, and
// B takes an advance that pays it; nothing is locked.
TEST_F(FlowTest, MapOffersAnAdvanceWhenTheWalletIsShort) {
  g->Wallet->Card = 0;
  g->Wallet->Cash = 0;
  auto m = NewMapScene(*g);
  g->scene = m;
  ASSERT_EQ(m->current()->ID, "test-gate");
  const progress::Fares fares = game::JourneyFares(*g, "test-gate");
  ASSERT_GT(fares.Total(), 0);
  auto texts = textsOf(*g, *m);
  const int adv = progress::AdvanceFor(progress::Shortfall(*g->Wallet, fares));
  EXPECT_GE(adv, 1000);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
    return t.find(g->Assets->Yen(adv)) != std::string::npos;
  })) << ::testing::PrintToString(texts);
  ASSERT_OK(tick({platform::Key::B}));
  EXPECT_EQ(g->Wallet->Cash, adv);
  EXPECT_EQ(g->Wallet->Owed, progress::AdvanceOwed(adv));
  EXPECT_EQ(progress::Shortfall(*g->Wallet, fares), 0);
  // Paid up: a second B takes nothing more.
  ASSERT_OK(tick({platform::Key::B}));
  EXPECT_EQ(g->Wallet->Cash, adv);
  bool found = false;
  auto st = save::Load(dir + "/save.json", found);
  ASSERT_OK(st);
  EXPECT_EQ(st->Wallet.Owed, progress::AdvanceOwed(adv));
  // The journey starts as ever.
  ASSERT_OK(tick({platform::Key::Enter}));
  ASSERT_OK(tick());
  EXPECT_TRUE(std::dynamic_pointer_cast<LevelScene>(g->scene));
}

TEST_F(FlowTest, TutorialPagesAndEndingPhases) {
  auto title = std::make_shared<TitleScene>();
  auto tut = std::make_shared<TutorialScene>();
  g->under.push_back(title);
  g->scene = tut;
  ASSERT_OK(tick({platform::Key::ArrowLeft}));
  EXPECT_EQ(tut->page, 0);
  for (int i = 0; i < kTutorialPages - 1; ++i) ASSERT_OK(tick({platform::Key::Enter}));
  EXPECT_EQ(tut->page, kTutorialPages - 1);
  ASSERT_OK(tick({platform::Key::Enter}));
  ASSERT_OK(tick());
  EXPECT_EQ(g->scene, title);

  auto end = NewEndingScene(*g);
  end->lines.assign(20, "x");
  g->scene = end;
  for (int i = 0; i < 7 * 60 + 2 && end->phase == 0; ++i) ASSERT_OK(tick());
  EXPECT_EQ(end->phase, 1);
  for (int i = 0; i < 120; ++i) ASSERT_OK(tick());
  EXPECT_EQ(end->phase, 1);  // the summary waits for confirm
  ASSERT_OK(tick({platform::Key::Enter}));
  int ticks = 0;
  while (end->phase == 2 && ticks < 5000) {
    ASSERT_OK(tick());
    ++ticks;
  }
  EXPECT_NEAR(ticks, 30 * 60, 2);  // 14·t passes 12·20 + 180 = 420 after 30 s
}

TEST_F(FlowTest, ItemTotalsStayOnScreenInLongerLanguages) {
  // Long stat names push the five totals past one line: none may run off the
  // right edge, and the rest shows on a second line.
  for (const char* k : {"stat.speed", "stat.thirst", "stat.focus", "stat.toilet"})
    g->Assets->Text[k] = "Egenskapen";
  g->Assets->Text["stat.luck"] = "Turfaktor";
  auto items = NewItemsScene(*g);
  gfx::Image img(320, 180);
  items->Draw(*g, img);
  const gfx::Color bg = img.At(319, 100);
  bool offEdge = false, second = false;
  for (int y = 128; y < 154; ++y) {
    for (int x = 313; x < 320; ++x) offEdge |= img.At(x, y) != bg;
    for (int x = 0; x < 320; ++x) second |= y >= 148 && img.At(x, y) != bg;
  }
  EXPECT_FALSE(offEdge);
  EXPECT_TRUE(second);
}

TEST_F(FlowTest, CreditsRiseFromBehindTheGround) {
  auto end = NewEndingScene(*g);
  end->lines.assign(3, "Ekiroam Ekiroam Ekiroam");
  end->phase = 2;
  gfx::Image img(320, 180);
  // At t = 1 the lines stand at y 166, 178 and 190: all in the ground band.
  end->t = 1;
  end->Draw(*g, img);
  const gfx::Color bg = img.At(319, 165);
  for (int y = 160; y < 168; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(img.At(x, y), bg) << x << "," << y;
  // Four seconds later the first line has risen into the sky.
  end->t = 5;
  end->Draw(*g, img);
  bool white = false;
  for (int y = 110; y < 124; ++y)
    for (int x = 0; x < 320; ++x) white |= img.At(x, y) == gfx::Color{255, 255, 255, 255};
  EXPECT_TRUE(white);
}

// The rightmost column where rows y0 to y1 (not included) show colour c, 0
// when none does.
int rightmostOf(const gfx::Image& img, gfx::Color c, int y0, int y1) {
  int right = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.W; ++x)
      if (img.At(x, y) == c) right = std::max(right, x);
  return right;
}

TEST_F(FlowTest, ResultFiguresStayInsideThePanel) {
  auto s = start("test-gate");
  ASSERT_TRUE(s);
  // Long labels, as some languages have them, for both lines of figures.
  for (const char* k : {"hud.time", "result.par", "hud.steps", "result.explored", "result.gates", "hud.card",
                        "result.spent", "result.missed_short"})
    g->Assets->Text[k] = "Mycketlångtord";
  sim::RunPeer::finish(*s->run, nullptr, false, "result.lost_time");
  ASSERT_OK(tick());
  ASSERT_OK(tick());
  auto result = std::dynamic_pointer_cast<ResultScene>(g->scene);
  ASSERT_TRUE(result);
  gfx::Image img(320, 180);
  result->Draw(*g, img);
  // Lost without a train: the figures stand at y 70 and 82. The panel ends
  // at x 300; white text may reach 292 at most.
  const int right = rightmostOf(img, {255, 255, 255, 255}, 70, 94);
  EXPECT_GT(right, 200);
  EXPECT_LT(right, 293);
}

TEST_F(FlowTest, MapDebuffLineStopsAtTheScreenEdge) {
  for (const char* k : {"sore_feet", "tired", "blisters", "doms", "heavy_bag", "sweaty"})
    g->Profile->Debuffs.push_back({k, 2});
  auto m = NewMapScene(*g);
  gfx::Image img(320, 180);
  m->Draw(*g, img);
  // The debuff line stands at y 54, in red; it reaches the right but is cut
  // before the edge.
  const int right = rightmostOf(img, {228, 59, 68, 255}, 54, 66);
  EXPECT_GT(right, 250);
  EXPECT_LT(right, 312);
}

// The selected level's lines: the party the journey sets out with (larger
// in new game plus), and a name too long for the line cut with "..".
TEST_F(FlowTest, MapLevelLinesStateThePartyAndFitTheName) {
  const int own = g->LevelByID("test-gate")->Party;
  for (int ng : {0, 2, 99}) {
    SCOPED_TRACE(ng);
    g->Progress->NGPlus = ng;
    const std::string party = g->Assets->T("map.party") + core::Sprintf(" %d", std::clamp(own + ng, 1, 5));
    auto texts = textsOf(*g, *NewMapScene(*g));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.starts_with("→") && t.ends_with(party); }))
        << party << " in " << ::testing::PrintToString(texts);
  }
  auto named = std::make_shared<level::Level>(*g->LevelByID("test-gate"));
  named->Name = {{"sv", std::string(400, 'A')}, {"ja", "駅"}};
  for (auto& l : g->Levels)
    if (l->ID == "test-gate") l = named;
  bool seen = false;
  for (const auto& t : drawnTexts(*g, *NewMapScene(*g))) {
    if (t.y != 134) continue;
    seen = true;
    EXPECT_TRUE(t.text.starts_with("AAAA") && t.text.ends_with("..")) << t.text;
    EXPECT_LE(t.x + t.w, ui::kTextRight) << t.text;
  }
  EXPECT_TRUE(seen);
}

// A debuff kind the texts do not know (a hand-edited save) reads as written,
// not as its text key.
TEST_F(FlowTest, MapNamesDebuffKindsTheTextsLack) {
  g->Assets->Text["hud.debuffs"] = "Krämpor";
  g->Assets->Text["debuff.tired"] = "Trött";
  g->Profile->Debuffs = {{"tired", 2}, {"heavy_rain", 99}};
  auto texts = textsOf(*g, *NewMapScene(*g));
  const std::string want = "Krämpor: Trött (2), heavy rain (99)";
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), want) != texts.end())
      << want << " in " << ::testing::PrintToString(texts);
}

// New game plus asks for G twice; any other key between withdraws the question.
TEST_F(FlowTest, MapNewGamePlusQuestionEndsAtAnyOtherKey) {
  using platform::Key;
  g->Progress->StoryCleared = true;
  for (Key other : {Key::P, Key::N, Key::S, Key::Tab}) {
    SCOPED_TRACE(static_cast<int>(other));
    auto m = NewMapScene(*g);
    g->scene = m;
    ASSERT_OK(tick({Key::G}));
    ASSERT_TRUE(m->confirmNG);
    EXPECT_EQ(m->msg, g->Assets->T("map.ngplus_confirm"));
    ASSERT_OK(tick({other}));
    EXPECT_FALSE(m->confirmNG);
    EXPECT_EQ(m->msg, "");
    ASSERT_OK(tick());
    if (g->scene != m) {  // back from the settings
      ASSERT_OK(tick({Key::Escape}));
      ASSERT_OK(tick());
    }
    ASSERT_EQ(g->scene, m);
    ASSERT_OK(tick({Key::G}));  // asks again, starts nothing
    EXPECT_TRUE(m->confirmNG);
    EXPECT_EQ(g->Progress->NGPlus, 0);
  }
  // A held Shift does not count, and the second G starts the new cycle.
  auto m = NewMapScene(*g);
  g->scene = m;
  ASSERT_OK(tick({Key::G}));
  ASSERT_OK(tick({Key::ShiftLeft}));
  ASSERT_OK(tick({Key::G}));
  EXPECT_EQ(g->Progress->NGPlus, 1);
}

TEST_F(FlowTest, MapMessageKeepsClearOfTheStatusBlock) {
  g->Assets->Text["map.skill_points"] = "FP";
  g->Assets->Text["words.points"] = "SP";
  g->Assets->Text["hud.cash"] = "Kassa";
  g->Know->Points = 12345;
  g->Wallet->Cash = 123456;
  auto m = NewMapScene(*g);
  // A message long enough for several lines of the old column beside the status.
  m->msg = "Xxxxxxxx xxxxxxxx xxxxxxxx xxxxxxxx xxxxxxxx xxxxxxxx xxxxxxxx xxxxxxxx xxxxxxxx";
  gfx::Image img(320, 180);
  m->Draw(*g, img);
  // The status lines (30 and 42) show no red message; it stands whole on its
  // panel below them, above the level's name.
  const gfx::Color red{228, 59, 68, 255};
  int first = 180, last = 0;
  for (int y = 24; y < 180; ++y)
    for (int x = 12; x < 320; ++x)
      if (img.At(x, y) == red) first = std::min(first, y), last = std::max(last, y);
  EXPECT_GE(first, 54);
  EXPECT_GT(last, first + 12);  // two lines
  EXPECT_LT(last, 134);
}

}  // namespace
}  // namespace ekiroam::game
