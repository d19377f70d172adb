#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "core/format.hpp"
#include "draw_fixture.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "play/draw_kit.hpp"
#include "play/tips.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using game::Game;
using game::kTick;
using ui::activeProbe;
using ui::Assets;
using ui::kAccent;
using ui::kBg;
using ui::kDim;
using ui::kGreen;
using ui::kLine;
using ui::kRed;
using ui::kScreenH;
using ui::kWhite;
using ui::layoutProbe;
using ui::line;

namespace {

using drawtest::makeGame;
using drawtest::sceneOn;
using drawtest::standOn;
using drawtest::station;
using level::Point;

std::string text(const line& l) {
  std::string s;
  for (const auto& sp : l) s += sp.text;
  return s;
}

// Every text one frame of the scene draws, each between "|" marks.
std::string drawnTexts(Game& g, LevelScene& s) {
  layoutProbe probe;
  activeProbe = &probe;
  gfx::Image img(320, 180);
  s.Draw(g, img);
  activeProbe = nullptr;
  std::string all = "|";
  for (const auto& t : probe.texts) all += t.text + "|";
  return all;
}

// The first run time from `from` on, in 1/100 s, at which train P is in the
// phase and (when secs > 0) has about that many seconds left.
double timeWhen(const LevelScene& s, level::Phase phase, double secs = -1, double from = 0) {
  const level::Train* t = s.level->TrainAt('P');
  for (int k = 0; k < 12000; ++k) {
    double at = from + k / 100.0;
    if (t->Schedule.Phase(at).first != phase) continue;
    if (secs < 0 || std::abs(t->Schedule.Status(at).second - secs) < 0.005) return at;
  }
  ADD_FAILURE() << "no such time";
  return 0;
}

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = makeGame();
    ASSERT_TRUE(g);
  }
  const Assets& a() { return *g->Assets; }
  std::unique_ptr<Game> g;
};

TEST_F(HudTest, PlatformStatusLineFollowsThePhase) {
  auto s = sceneOn(*g, station());
  standOn(*s, {1, 4, 0});

  // Dwelling with 7.2 s left: rounded up to 8, green, with the board prompt.
  s->run->Time = timeWhen(*s, level::PhaseDwelling, 7.2);
  infoResult r = s->hud.InfoLines(a(), *s->run, s->View());
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(text(r.lines.back()),
            core::Sprintf("%s %.0f s     %s", a().T("hud.departs_in"), 8.0, a().T("hud.board")));
  EXPECT_EQ(r.lines.back()[0].col, kGreen);
  EXPECT_EQ(r.bar, kGreen);
  EXPECT_FALSE(r.progress);

  // Closing wins although the train can still be boarded.
  s->run->Time = timeWhen(*s, level::PhaseClosing);
  ASSERT_TRUE(s->run->PlatformHere()->Boardable);
  r = s->hud.InfoLines(a(), *s->run, s->View());
  EXPECT_EQ(text(r.lines.back()).rfind(a().T("hud.closing"), 0), 0u) << text(r.lines.back());
  EXPECT_EQ(r.bar, kAccent);

  // The first line is the Japanese board; in beginner mode the destination
  // stands out in green.
  s->highlight = true;
  r = s->hud.InfoLines(a(), *s->run, s->View());
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(text(r.lines[0]), s->level->TrainAt('P')->BoardText());
  bool green = false;
  for (const auto& sp : r.lines[0]) green = green || (sp.text == "東京" && sp.col == kGreen);
  EXPECT_TRUE(green);
}

TEST_F(HudTest, SignUnderfootWinsOverATrainComingNear) {
  auto s = sceneOn(*g, station());
  s->run->Time = timeWhen(*s, level::PhaseApproaching);
  standOn(*s, {4, 4, 0});  // the sign, two tiles from the platform
  infoResult r = s->hud.InfoLines(a(), *s->run, s->View());
  ASSERT_FALSE(r.lines.empty());
  for (const auto& l : r.lines) EXPECT_NE(text(l), a().T("hud.train_near"));
  EXPECT_EQ(text(r.lines.back()), core::Sprintf(a().T("hud.help_prompt"), 6.0));
  EXPECT_EQ(r.bar, kLine);

  // Walking over the sign shows the train instead.
  s->run->Player.Target = {5, 4, 0};
  s->run->Player.Progress = 0.5;
  r = s->hud.InfoLines(a(), *s->run, s->View());
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(text(r.lines[0]), a().T("hud.train_near"));
  EXPECT_EQ(r.bar, kAccent);
}

// A known word due for review stays Japanese on the translated line, marked
// in accent with a "?", and holds the sentence's English back until the
// sign is revealed; a known word not due is translated as ever.
TEST_F(HudTest, DueWordOnASignIsForRecall) {
  auto s = sceneOn(*g, station());
  standOn(*s, {4, 4, 0});
  lang::Knowledge& k = *g->Know;
  k.Learn("改札");
  const std::string english = a().T("hud.english") + ": Ticket gates";
  auto lines = [&] {
    std::vector<std::string> out;
    for (const auto& l : s->hud.InfoLines(a(), *s->run, s->View()).lines) out.push_back(text(l));
    return out;
  };
  auto translated = [&] { return s->hud.InfoLines(a(), *s->run, s->View()).lines.at(1); };
  auto has = [](const std::vector<std::string>& v, const std::string& t) {
    return std::find(v.begin(), v.end(), t) != v.end();
  };

  ASSERT_FALSE(k.Due("改札"));  // learned: due at the next level end
  EXPECT_EQ(text(translated()), g->Assets->Dict->Lookup("改札")->Translation(a().lang));
  EXPECT_TRUE(has(lines(), english));

  k.EndLevel();
  ASSERT_TRUE(k.Due("改札"));
  const line due = translated();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].text, "改札?");
  EXPECT_EQ(due[0].col, kAccent);
  EXPECT_FALSE(has(lines(), english));
  EXPECT_EQ(lines().back(), a().T("hud.help_due"));

  // Help tells the meaning at once (no wait: the word is known), and the
  // English is back.
  ASSERT_TRUE(s->run->AskHelp());
  EXPECT_FALSE(s->run->Help.Active);
  EXPECT_FALSE(k.Due("改札"));
  EXPECT_EQ(text(translated()), g->Assets->Dict->Lookup("改札")->Translation(a().lang));
  EXPECT_TRUE(has(lines(), english));
}

TEST_F(HudTest, KioskGateAndRefusalLines) {
  auto s = sceneOn(*g, station([](level::Level& l) { l.TicketRequired = true; }));
  s->run->Time = 5;  // train P is away, so nothing near the platform interferes
  ASSERT_EQ(s->run->PlatformPhase('P').first, level::PhaseAway);

  // A kiosk with two needy members: the prompt names 2 and 300 yen.
  g->Assets->Text["hud.kiosk_prompt"] = "Enter: mat åt %d (%d¥)";
  g->Assets->Text["hud.shop_prompt"] = "B: butiken";
  standOn(*s, {5, 1, 0});
  for (auto& m : s->run->Party.Members) m.Meters.Food = 10;
  ASSERT_EQ(s->run->Party.Size(), 2);
  infoResult r = s->hud.InfoLines(a(), *s->run, s->View());
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(text(r.lines[0]),
            core::Sprintf(a().T("hud.kiosk_prompt"), 2, 300) + "   " + a().T("hud.shop_prompt"));
  EXPECT_EQ(r.bar, kGreen);

  // A refusal on a ticket level names the missing tickets while one is held.
  struct Case {
    std::string ticket;
    std::string key;
  };
  for (const Case& c : {Case{"Tokyo", "hud.need_all_tickets"}, Case{"", "hud.need_ticket"}}) {
    standOn(*s, {3, 2, 0});
    s->run->Wallet->Ticket = c.ticket;
    s->run->DeniedAt = 4.5;
    r = s->hud.InfoLines(a(), *s->run, s->View());
    ASSERT_EQ(r.lines.size(), 1u) << c.key;
    EXPECT_EQ(text(r.lines[0]), a().T(c.key));
    EXPECT_EQ(r.lines[0][0].col, kRed);
    EXPECT_EQ(r.bar, kRed);
  }
  // Two seconds later the refusal is forgotten.
  s->run->Time = 6.6;
  EXPECT_TRUE(s->hud.InfoLines(a(), *s->run, s->View()).lines.empty());

  // Refused while standing on a sign in front of the gates: the reason wins
  // for its two seconds, then the sign is read again.
  auto onSign = sceneOn(*g, station([](level::Level& l) {
    l.TicketRequired = true;
    l.Signs[0].X = 3, l.Signs[0].Y = 2;
  }));
  onSign->run->Time = 5;
  onSign->run->DeniedAt = 4.5;
  standOn(*onSign, {3, 2, 0});
  r = onSign->hud.InfoLines(a(), *onSign->run, onSign->View());
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(text(r.lines[0]), a().T("hud.need_ticket"));
  onSign->run->Time = 6.6;
  r = onSign->hud.InfoLines(a(), *onSign->run, onSign->View());
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(text(r.lines[0]), a().T("hud.need_ticket"));
}

// The waits the info box promises are the run's own, debuffs included: a
// tired party (focus 0.8) waits 6 / 0.8 s for help, and the toilet takes
// 3 s for each member served.
TEST_F(HudTest, PromisedWaitsAreTheRunsOwnWhenTired) {
  g->Profile->Add("tired", 1);
  auto s = sceneOn(*g, station());
  s->run->Time = 5;
  ASSERT_EQ(s->run->PlatformPhase('P').first, level::PhaseAway);
  ASSERT_DOUBLE_EQ(s->run->HelpWait(), 7.5);

  standOn(*s, {4, 4, 0});  // the sign
  infoResult r = s->hud.InfoLines(a(), *s->run, s->View());
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(text(r.lines.back()), core::Sprintf(a().T("hud.help_prompt"), 7.5));
  ASSERT_TRUE(s->run->AskHelp());
  EXPECT_DOUBLE_EQ(s->run->Help.Total, 7.5);

  standOn(*s, {8, 1, 0});  // the toilet, both members in need
  for (auto& m : s->run->Party.Members) m.Meters.Toilet = 10;
  r = s->hud.InfoLines(a(), *s->run, s->View());
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(text(r.lines[0]), core::Sprintf(a().T("hud.toilet_prompt"), 2, 6.0));
  s->run->Step(1.0 / 60, sim::DirNone, true);
  EXPECT_DOUBLE_EQ(s->run->Facility.Total, 6.0);
}

// The translated line is left out only where it would repeat the Japanese
// one, however the two are cut into pieces.
TEST(TranslationShown, OnlyWhereItSaysSomethingElseOrAWordIsDue) {
  auto pieces = [](std::initializer_list<const char*> texts) {
    std::vector<lang::Shown> out;
    for (const char* t : texts) {
      lang::Shown p;
      p.Text = t;
      out.push_back(p);
    }
    return out;
  };
  struct Case {
    const char* name;
    lang::Rendering ren;
    bool want;
  };
  const Case cases[] = {
      {"same pieces", {pieces({"改札", "口"}), pieces({"改札", "口"})}, false},
      {"same text, cut elsewhere", {pieces({"改札", "口"}), pieces({"改", "", "札口"})}, false},
      {"both empty", {{}, pieces({""})}, false},
      {"translated", {pieces({"改札"}), pieces({"Gates"})}, true},
      {"one character more", {pieces({"改札"}), pieces({"改札", "口"})}, true},
      {"one character less", {pieces({"改札", "口"}), pieces({"改札"})}, true},
      {"the same, but a word is due", {pieces({"改札"}), pieces({"改札"}), true, true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(translationShown(c.ren), c.want) << c.name;
}

// Whether the pixels of a rectangle agree in two images.
bool sameRect(const gfx::Image& a, const gfx::Image& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!(a.At(x, y) == b.At(x, y))) return false;
  return true;
}

// Amounts of yen follow the language: "¥500" in English, "500¥" in Swedish
// and wherever the text is missing.
TEST_F(HudTest, YenIsWrittenAsTheLanguageWritesIt) {
  g->Assets->Text["fmt.yen"] = "¥%d";
  EXPECT_EQ(a().Yen(500), "¥500");
  g->Assets->Text["fmt.yen"] = "%d¥";
  EXPECT_EQ(a().Yen(-20), "-20¥");
  g->Assets->Text.erase("fmt.yen");
  EXPECT_EQ(a().Yen(7), "7¥");
}

TEST_F(HudTest, TopBarCutsALongTitleAndTurnsTheClockRed) {
  g->Assets->Text["hud.time_left"] = "Kvar";
  g->Assets->Text["hud.card"] = "Kort";
  g->Assets->Text["hud.cash_short"] = "Kassa";
  auto s = sceneOn(*g, station([](level::Level& l) {
    l.Party = 4;
    l.TimeLimitSec = 90;
    l.Name["sv"] = "Den mycket långa stationen vid världens ände";
  }));
  ASSERT_EQ(s->run->Party.Size(), 4);
  ASSERT_EQ(s->run->TimeLimit(), 90);
  s->run->Time = 61.5;
  gfx::Image hud(320, 180);
  hud.Fill(kBg);
  s->hud.Draw(*g, hud, *s->run, s->View(), {});

  // The title is cut to (316 - 4·14) / 2 = 130 pixels and ends in two dots.
  const Assets& as = a();
  const std::string title = as.fitText(s->level->Name.Get(as.lang), 130);
  ASSERT_EQ(title.substr(title.size() - 2), "..");
  ASSERT_LE(as.Width(title), 130);
  // Of 90 s, 28 s are left: shown as 0:28, in red.
  const std::string clock = as.fitText(core::Sprintf("%s %d:%02d  %s %d¥  %s %d¥", "Kvar", 0, 28, "Kort",
                                                     s->run->Wallet->Card, "Kassa", s->run->Wallet->Cash),
                                       308 - 56);
  gfx::Image want(320, 180);
  want.Fill(kBg);
  gfx::FillRect(want, 0, 0, 320, 24, gfx::Color{24, 20, 37, 200});
  as.Draw(want, title, 4, 0, kWhite);
  as.Draw(want, clock, 4, 12, kRed);
  EXPECT_TRUE(sameRect(hud, want, 0, 0, 4 + as.Width(title) + 8, 11));
  EXPECT_TRUE(sameRect(hud, want, 0, 12, 4 + as.Width(clock) + 2, 23));
}

// On the platform with the train away, Z runs time four times as fast, tick
// by tick as usual, until the doors open; a step ends it at once.
TEST_F(HudTest, WaitKeySpeedsTimeUntilTheTrainComes) {
  auto s = sceneOn(*g, station());
  standOn(*s, {1, 4, 0});
  sim::Run& r = *s->run;
  r.Time = timeWhen(*s, level::PhaseAway);
  ASSERT_TRUE(r.CanWaitForTrain());
  EXPECT_NE(
      text(s->hud.InfoLines(a(), r, s->View()).lines.back()).find(core::Sprintf(a().T("hud.wait_prompt"), 4)),
      std::string::npos);
  const double from = r.Time;
  g->input.Script.Keys = {"z"};
  ASSERT_TRUE(s->Update(*g).has_value());
  g->input.Script.Reset();
  EXPECT_TRUE(s->fastWait);
  EXPECT_NEAR(r.Time - from, 4 * kTick, 1e-9);
  for (int i = 0; i < 60 * 200 && s->fastWait; ++i) ASSERT_TRUE(s->Update(*g).has_value());
  EXPECT_FALSE(s->fastWait);
  EXPECT_TRUE(r.PlatformHere()->Boardable);  // stopped where the doors open, not past them
  const double boardFrom = r.Time;
  ASSERT_TRUE(s->Update(*g).has_value());
  EXPECT_NEAR(r.Time - boardFrom, kTick, 1e-9);  // and back to the usual pace

  // A direction pressed while waiting ends the wait before the step.
  r.Time = timeWhen(*s, level::PhaseAway, -1, r.Time + 1);
  g->input.Script.Keys = {"z"};
  ASSERT_TRUE(s->Update(*g).has_value());
  g->input.Script.Reset();
  ASSERT_TRUE(s->fastWait);
  g->input.Script.Dir = sim::DirRight;
  const double before = r.Time;
  ASSERT_TRUE(s->Update(*g).has_value());
  EXPECT_FALSE(s->fastWait);
  EXPECT_NEAR(r.Time - before, kTick, 1e-9);
}

TEST(Minimap, CornerKeepsClearOfWhatIsInItsWay) {
  auto lead = [](int x, int y) { return IntRect{x - 8, y - 8, x + 24, y + 24}; };
  const IntRect bottomBox{0, 140, 320, 180}, topTip{4, 26, 316, 62};
  struct Case {
    const char* name;
    std::vector<IntRect> avoid;
    std::optional<IntRect> want;
  };
  const Case cases[] = {
      {"free: bottom right", {lead(150, 80)}, IntRect{266, 136, 316, 176}},
      {"leader bottom right", {lead(280, 150)}, IntRect{4, 136, 54, 176}},
      {"box fills the bottom", {bottomBox, lead(150, 60)}, IntRect{266, 26, 316, 66}},
      {"box below, tip above: slides up between them",
       {bottomBox, topTip, lead(150, 100)},
       IntRect{266, 100, 316, 140}},
      {"box below, tip above, leader right: left between them",
       {bottomBox, topTip, lead(290, 100)},
       IntRect{4, 100, 54, 140}},
      {"nowhere free", {IntRect{0, 0, 320, 180}}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = freeCorner(50, 40, c.avoid);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(std::tie(got->MinX, got->MinY, got->MaxX, got->MaxY),
              std::tie(c.want->MinX, c.want->MinY, c.want->MaxX, c.want->MaxY))
        << c.name;
  }
}

TEST(Minimap, TimetableKeepsTheTrainsToTakeAndListsTracksByNumber) {
  const std::vector<bool> correct = {false, false, true, false, true};
  EXPECT_EQ(keptRows(correct, 5, true), (std::vector<size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(keptRows(correct, 3, true), (std::vector<size_t>{0, 2, 4}));
  EXPECT_EQ(keptRows(correct, 1, true), (std::vector<size_t>{2}));
  EXPECT_EQ(keptRows(correct, 2, false), (std::vector<size_t>{0, 1}));  // signs only: no giveaway
  std::vector<std::string> tracks = {"11", "12", "14", "15", "7", "8", "B", "2a", "A"};
  std::stable_sort(tracks.begin(), tracks.end(), trackBefore);
  EXPECT_EQ(tracks, (std::vector<std::string>{"A", "B", "2a", "7", "8", "11", "12", "14", "15"}));
}

TEST(Minimap, SizeFollowsTheLevel) {
  struct Case {
    int W, H, floors, trains;
    minimapSize want;
  };
  const Case cases[] = {
      {20, 12, 1, 2, {3, 66, 36 + 24 + 6}},   // 60/12 = 5 and 106/20 = 5, capped at 3
      {60, 12, 2, 1, {1, 66, 12 + 12 + 18}},  // 106/60 = 1; a floor name line
      {10, 8, 1, 0, {3, 50, 24 + 6}},         // 30 pixels of map still get a 50-pixel panel
      {0, 0, 1, 0, {3, 50, 6}},               // an empty level divides by 1
  };
  for (const Case& c : cases) {
    minimapSize got = minimapSizeOf(c.W, c.H, c.floors, c.trains);
    EXPECT_EQ(std::tie(got.cell, got.w, got.h), std::tie(c.want.cell, c.want.w, c.want.h))
        << c.W << "x" << c.H;
  }
}

TEST_F(HudTest, MinimapShowsWhatWasSeenAndWhichTrainIsIn) {
  auto s = sceneOn(*g, station());
  // Train P stands at its platform; the leader's blink is in its off phase.
  s->run->Time = 25.65;
  ASSERT_TRUE(s->run->TrainVisible('P'));
  ASSERT_FALSE(s->run->TrainVisible('Q'));
  gfx::Image img(320, 180);
  frame f;
  f.world = s->world.Draw(*g, img, *s->run, s->cam, s->animT);
  f.hud = s->hud.Draw(*g, img, *s->run, s->View(), f.world);
  ASSERT_EQ(f.hud.infoBox.MaxY, 0);  // nothing to say on the start tile

  const minimapSize size = minimapSizeOf(12, 8, 1, 2);
  ASSERT_EQ(size.cell, 3);
  // Where the frame put it, clear of the leader and of Anna beside him.
  const auto found = s->minimap.Draw(*g->Assets, img, *s->run, s->View(), f);
  ASSERT_TRUE(found.has_value());
  const IntRect at = *found;
  EXPECT_EQ(at.MaxY - at.MinY, size.h);
  for (const IntRect& p : f.world.Party) EXPECT_FALSE(Overlaps(at, p));
  const int x = at.MinX + 3, m = at.MinY + 3;  // one floor: no name line
  auto cell = [&](int cx, int cy) { return img.At(x + 3 * cx + 1, m + 3 * cy + 1); };
  EXPECT_EQ(cell(1, 1), (gfx::Color{255, 153, 76, 255}));   // Anna, orange, waits on the start
  EXPECT_EQ(cell(2, 1), kDim);                              // floor seen beside it
  EXPECT_EQ(cell(0, 0), (gfx::Color{58, 68, 102, 255}));    // a wall beside it
  EXPECT_EQ(cell(1, 4), kWhite);                            // platform P with its train
  EXPECT_EQ(cell(5, 3), (gfx::Color{44, 232, 245, 255}));   // the gate shows through the fog
  EXPECT_NE(cell(5, 1), (gfx::Color{228, 59, 68, 255}));    // the kiosk is not seen yet
  EXPECT_EQ(cell(10, 1), (gfx::Color{254, 174, 52, 255}));  // the bus stop, no bus

  // The departures: track 1 in green (at the platform), track 2 in dim.
  auto rowHas = [&](int k, gfx::Color c) {
    for (int yy = m + 24 + 12 * k + 2; yy < m + 24 + 12 * k + 12; ++yy)
      for (int xx = x; xx < at.MaxX; ++xx)
        if (img.At(xx, yy) == c) return true;
    return false;
  };
  EXPECT_TRUE(rowHas(0, kGreen));
  EXPECT_FALSE(rowHas(1, kGreen));
  EXPECT_TRUE(rowHas(1, kDim));
}

// A tip's band goes under the top bar, or, where that covers the party, just
// above the bottom's info box; it never lies over the box, also when the box
// is so tall that it starts in the upper half of the screen.
TEST(TipBand, StaysClearOfTheInfoBox) {
  struct Case {
    const char* name;
    IntRect box, party;
    std::optional<IntRect> want;
  };
  const IntRect none{}, partyHigh{100, 40, 116, 60}, partyLow{100, 150, 116, 170};
  const Case cases[] = {
      {"no box, party low", none, partyLow, IntRect{4, 26, 316, 68}},
      {"no box, party high", none, partyHigh, IntRect{4, 134, 316, 176}},  // above the track hint
      {"bottom box, party high", {0, 116, 320, 180}, partyHigh, IntRect{4, 72, 316, 114}},
      {"tall bottom box, party high", {0, 80, 320, 180}, partyHigh, std::nullopt},
      {"tall bottom box, party low", {0, 80, 320, 180}, {100, 60, 116, 76}, std::nullopt},
      {"top box, party low", {0, 24, 320, 60}, partyLow, IntRect{4, 62, 316, 104}},
  };
  for (const Case& c : cases) {
    frame f;
    f.hud.infoBox = c.box;
    f.world.Party.Push(c.party);
    f.hud.hintTop = kScreenH - 2;
    const auto got = bandFor(f, 4, 316, 42, 2);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(std::tie(got->MinX, got->MinY, got->MaxX, got->MaxY),
                std::tie(c.want->MinX, c.want->MinY, c.want->MaxX, c.want->MaxY))
          << c.name;
    }
  }
}

// The ride names the stop the train stands at and announces the next one
// ("次は…"); at the last stop there is nothing to announce.
TEST_F(HudTest, RideAnnouncesTheNextStop) {
  auto s = sceneOn(*g, station());
  auto drawn = [&](int index) {
    minigame::Ride ride = minigame::NewRideStops(rng::FromInt(1), {"新橋", "浜松町", "田町"}, 2, 0);
    ride.Index = index;
    s->run->Mini = std::move(ride);
    return drawnTexts(*g, *s);
  };
  const std::string first = drawn(0);
  EXPECT_NE(first.find("新橋"), std::string::npos) << first;
  EXPECT_NE(first.find("次は浜松町"), std::string::npos) << first;
  const std::string last = drawn(2);
  EXPECT_NE(last.find("田町"), std::string::npos) << last;
  EXPECT_EQ(last.find("次は"), std::string::npos) << last;
}

// The machines say how to pick, not only how to leave: the button grid moves
// both ways, the lists up and down; feeding the notes keeps its own line.
TEST_F(HudTest, TicketMachinesSayHowToPick) {
  auto s = sceneOn(*g, station());
  const rng::Seed seed = rng::FromInt(3);
  auto topUp = [&](minigame::TopUpStage st) {
    minigame::TopUp t = minigame::NewTopUp(seed, 5000, {"Anna", "Björn"});
    t.Stage = st;
    return sim::MiniGame(std::move(t));
  };
  struct Case {
    const char* name;
    sim::MiniGame mini;
    const char* hint;
  } cases[] = {
      {"top-up buttons", topUp(minigame::TopUpMenu), "mini.grid.hint"},
      {"top-up amounts", topUp(minigame::TopUpAmount), "mini.list.hint"},
      {"top-up card", topUp(minigame::TopUpPickMember), "mini.list.hint"},
      {"top-up notes", topUp(minigame::TopUpInsert), "mini.cancel"},
      {"ticket", minigame::NewTicket(seed, "品川", 200, {"新宿", "渋谷"}, 5000, {"Anna"}), "mini.list.hint"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    s->run->Mini = std::move(c.mini);
    const std::string all = drawnTexts(*g, *s);
    EXPECT_NE(all.find("|" + g->Assets->T(c.hint) + "|"), std::string::npos) << all;
  }
}

// A level's briefing card comes before its first run: the run waits under
// it, Enter (or Esc) closes it, and the save remembers it was shown.
TEST_F(HudTest, BriefingShowsOnceBeforeTheFirstRun) {
  auto briefed = [] {
    return station([](level::Level& l) { l.Briefing = {{"en", "New: the card"}, {"sv", "Nytt: kortet"}}; });
  };
  auto s = sceneOn(*g, briefed());
  ASSERT_TRUE(s->briefing);
  EXPECT_FALSE(g->Progress->Briefed.contains("draw-station"));  // nothing saved until it is shown
  layoutProbe probe;
  activeProbe = &probe;
  gfx::Image img(320, 180);
  s->Draw(*g, img);
  activeProbe = nullptr;
  bool shown = false;
  for (const auto& t : probe.texts) shown = shown || t.text == s->level->Briefing.Get(g->Assets->lang);
  EXPECT_TRUE(shown);
  const double t0 = s->run->Time;
  ASSERT_TRUE(s->Update(*g).has_value());
  EXPECT_EQ(s->run->Time, t0);  // the run waits
  EXPECT_TRUE(s->Still());      // and so may the loop, until a key
  g->input.Script.Keys = {"enter"};
  ASSERT_TRUE(s->Update(*g).has_value());
  g->input.Script.Reset();
  EXPECT_FALSE(s->briefing);
  EXPECT_FALSE(s->Still());
  EXPECT_TRUE(g->Progress->Briefed.at("draw-station"));
  EXPECT_FALSE(sceneOn(*g, briefed())->briefing);  // shown once
  EXPECT_FALSE(sceneOn(*g, station())->briefing);  // a level without one has none
  // The welcome tip is for levels without a card: it would tell again what the card just said.
  for (auto [lvl, welcomed] : {std::pair{briefed(), false}, std::pair{station(), true}}) {
    auto t = sceneOn(*g, lvl);
    t->tips.Update(*g, *t->run, t->endless);
    EXPECT_EQ(t->tips.key == "tip.start", welcomed) << t->tips.key;
  }
}

TEST_F(HudTest, TipsShowOnceEachForSevenSecondsInTheFirstLevels) {
  auto s = sceneOn(*g, station());
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "tip.start");
  s->run->Time = 6.9;
  standOn(*s, {4, 4, 0});
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "tip.start");
  // After seven seconds the next tip whose condition holds takes over.
  s->run->Time = 7.0;
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "tip.sign");
  s->run->Time = 14.0;
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "");  // start and sign were shown; nothing else holds

  // The text fills in the destination.
  g->Assets->Text["tip.test"] = "{dest} = {ja}";
  EXPECT_EQ(s->tips.Text(*g->Assets, *s->level, "tip.test"), "Tokyo = 東京");

  // They go on while the ideas are new: until three main levels are cleared.
  std::vector<std::string> mains;
  for (const auto& l : g->Levels)
    if (l->Kind == "main") mains.push_back(l->ID);
  ASSERT_GE(mains.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    auto later = sceneOn(*g, station());
    later->tips.Update(*g, *later->run, later->endless);
    EXPECT_EQ(later->tips.key, "tip.start") << i << " cleared";
    g->Progress->Levels[mains[i]].Cleared = true;
  }
  auto done = sceneOn(*g, station());
  done->tips.Update(*g, *done->run, done->endless);
  EXPECT_EQ(done->tips.key, "");
}

// Every main level cleared: the beginner's tips are over.
void noBeginnerTips(Game& g) {
  for (const auto& l : g.Levels)
    if (l->Kind == "main") g.Progress->Levels[l->ID].Cleared = true;
  ASSERT_FALSE(g.WantsTips());
}

// The tip on words that come back shows on the first sign with a due word,
// after the first level too, and no more once a word has been recalled.
TEST_F(HudTest, TipOnTheFirstWordToRecall) {
  noBeginnerTips(*g);
  lang::Knowledge& k = *g->Know;
  k.Learn("改札");
  auto s = sceneOn(*g, station());
  standOn(*s, {4, 4, 0});
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "");  // known, not due yet
  k.EndLevel();
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "tip.due");
  // It keeps its seven seconds although the word was recalled meanwhile.
  ASSERT_TRUE(k.GradeWord("改札", lang::GradeImplicit));
  s->run->Time = 6.9;
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "tip.due");
  s->run->Time = 7.0;
  s->tips.Update(*g, *s->run, s->endless);
  EXPECT_EQ(s->tips.key, "");

  // Due again later, on a fresh level: the player has recalled a word before.
  for (int i = 0; i < 4; ++i) k.EndLevel();
  ASSERT_TRUE(k.Due("改札"));
  auto later = sceneOn(*g, station());
  standOn(*later, {4, 4, 0});
  later->tips.Update(*g, *later->run, later->endless);
  EXPECT_EQ(later->tips.key, "");
}

// The advertisement ticker of a crowded level runs the language's
// advertisements in their order, up to the first number missing, and then
// the entry of the word longest due.
TEST_F(HudTest, TickerShowsTheWordLongestDue) {
  noBeginnerTips(*g);  // no tip in the ticker's place
  g->Assets->Text["hud.ad_1"] = "大セール 半額！";
  g->Assets->Text["hud.ad_2"] = "駅弁";
  g->Assets->Text["hud.ad_4"] = "ポイント2倍";  // after the gap: not shown
  lang::Knowledge& k = *g->Know;
  k.Learn("改札");
  k.EndLevel();
  k.Learn("東京");
  k.EndLevel();  // both due, 改札 one level end longer
  auto s = sceneOn(*g, station([](level::Level& l) { l.Overload = true; }));
  s->run->Time = 5;  // the ticker has scrolled in
  layoutProbe probe;
  activeProbe = &probe;
  gfx::Image img(320, 180);
  s->Draw(*g, img);
  activeProbe = nullptr;
  const std::string entry = core::Sprintf(a().T("hud.ad_word"), "改札", "kaisatsu",
                                          g->Assets->Dict->Lookup("改札")->Translation(a().lang));
  const std::string want = "大セール 半額！   ★   駅弁   ★   " + entry + "   ★   ";
  bool found = false;
  for (const auto& t : probe.texts) found = found || t.text == want;
  EXPECT_TRUE(found) << want;
}

}  // namespace
}  // namespace ekiroam::play
