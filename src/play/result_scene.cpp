#include "play/result_scene.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/log.hpp"
#include "core/utf8.hpp"
#include "game/game.hpp"
#include "scenes/ending_scene.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/words_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using game::Game;
using game::Input;
using game::LevelOutcome;
using scenes::NewEndingScene;
using scenes::NewMapScene;
using scenes::NewWordsScene;
using ui::Assets;
using ui::closePanel;
using ui::kAccent;
using ui::kDim;
using ui::kGreen;
using ui::kLine;
using ui::kPanel;
using ui::kRed;
using ui::kWhite;
using ui::line;
using ui::notePanel;

namespace {

// The panel over the frozen station, the text on it from kTextX.
constexpr int kPanelX = 20, kPanelY = 30, kPanelW = 280, kPanelH = 144;
constexpr int kTextX = kPanelX + 8;
// The width of a line across the panel, and of the body's lines, which leave
// room for the arrows that page.
constexpr int kLineW = kPanelW - 16;
constexpr int kBodyW = 256;
// The key hint at the panel's foot.
constexpr int kHintY = 161;

// Answers 1, 2 and 3 by their number.
int pickedChoice(const Input& in) {
  for (int i = 0; i < lang::kReviewChoices && i < 9; ++i) {
    const char name[2] = {static_cast<char>('1' + i), 0};
    const auto key = static_cast<platform::Key>(static_cast<int>(platform::Key::Digit1) + i);
    if (in.Script.Pressed(name) || in.Devices.KeyPressed(key)) return i;
  }
  return -1;
}

}  // namespace

void ResultScene::startReview(Game& g) {
  if (reviewReady) return;
  reviewReady = true;
  if (endless || run.Outcome != sim::OutcomeWon) return;
  review.Items = lang::PickReview(*g.Assets->Dict, *g.Know, g.Assets->lang, run.Seed.Derive("review").A);
}

void ResultScene::stepReview(Game& g) {
  const Input& in = g.input;
  ReviewKeys k;
  k.Move = menuMove(in);
  k.Pick = pickedChoice(in);
  k.Confirm = confirmJustPressed(in);
  k.Skip = backJustPressed(in);
  auto answer = review.Step(k, 1.0 / 60);
  if (answer) {
    const bool right = lang::AnswerReview(*g.Know, review.Items[answer->Item], answer->Choice);
    g.Play(right ? "confirm" : "cancel", 0.5);
  }
  // At the end (or when skipped) the point for a clean sweep: every word of
  // the review, not only those answered, must have been right.
  if (review.Done() && review.Answered > 0 && !reviewBooked) {
    reviewBooked = true;
    reviewPoint = lang::AwardReview(*g.Know, review.RightCount, std::ssize(review.Items)) > 0;
  }
  if (answer || review.Done()) g.Save();
}

core::Status ResultScene::Update(Game& g) {
  startReview(g);
  if (!review.Done()) {
    stepReview(g);
    return core::Ok();
  }
  // A result longer than the panel scrolls a line at a time.
  scroll = std::clamp(scroll + menuMove(g.input), 0, pages);
  if (wordsJustPressed(g.input)) {
    g.OpenOver(NewWordsScene(g));
  } else if (endless) {
    // An endless journey goes on with its next goal; R has nothing to restart.
    if (!confirmJustPressed(g.input) && !backJustPressed(g.input)) return core::Ok();
    if (!outcome.EndlessOver && g.Endless && !backJustPressed(g.input)) {
      auto s = game::EndlessGoalScene(g);
      if (s) {
        g.SetScene(std::move(*s));
        return core::Ok();
      }
      core::Logf("endless: %v", s.error());
    }
    game::EndEndless(g);
    g.SetScene(NewMapScene(g));
  } else if (letterJustPressed(g.input, 'r')) {
    EK_ASSIGN_OR_RETURN(auto s, game::StartLevel(g, id));
    g.SetScene(std::move(s));
  } else if (confirmJustPressed(g.input) || backJustPressed(g.input)) {
    if (outcome.StoryCleared)
      g.SetScene(NewEndingScene(g));
    else
      g.SetScene(NewMapScene(g));
  }
  return core::Ok();
}

const ResultScene::reviewTexts& ResultScene::reviewTextsFor(const Assets& a) {
  reviewTexts& t = reviewTexts_;
  const bool sameQuestion = a.KeptLayoutHolds(t.version) && t.at == review.At;
  if (sameQuestion && t.chosen == review.Chosen) return t;
  const lang::ReviewItem& q = review.Items[review.At];
  if (!sameQuestion) {
    t.count = core::Sprintf("%d/%d", static_cast<int>(review.At) + 1, std::ssize(review.Items));
    t.hint = a.fitFigures(a.T("review.hint"), kPanelW - 8);
    t.choices.clear();
    for (const auto& c : q.Choices) t.choices.push_back(a.fitText(c, 250));
  }
  t.feedback.clear();
  if (review.Chosen >= 0 && review.Chosen != q.Right) {
    const bool late = review.Chosen == std::ssize(q.Choices);
    const std::string& meaning = q.Choices[static_cast<size_t>(q.Right)];
    t.feedback = a.wrapLine(
        {{core::Sprintf(a.T(late ? "review.timeout" : "review.wrong"), q.Word, meaning), kRed}}, kLineW);
    if (t.feedback.size() > 2) t.feedback.resize(2);
  }
  t.version = a.TextsVersion;
  t.at = review.At;
  t.chosen = review.Chosen;
  return t;
}

void ResultScene::drawReview(Game& g, gfx::Image& s) {
  below_.draw(g, s, review.Answered);
  const Assets& a = *g.Assets;
  const reviewTexts& tx = reviewTextsFor(a);
  const lang::ReviewItem& q = review.Items[review.At];
  gfx::FillRect(s, kPanelX, kPanelY, kPanelW, kPanelH, kPanel);
  gfx::FillRect(s, kPanelX, kPanelY, kPanelW, 3, kAccent);
  notePanel("review", kPanelX, kPanelY, kPanelW, kPanelH);
  a.DrawBig(s, a.T("review.title"), kTextX, 36, kAccent);
  a.Draw(s, tx.count, kPanelX + kPanelW - 8 - a.Width(tx.count), 38, kDim);
  a.DrawBig(s, q.Word, kTextX, 56, kWhite);
  const bool answered = review.Chosen >= 0;
  static constexpr std::string_view kNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (size_t i = 0; i < tx.choices.size(); ++i) {
    const int y = 80 + 13 * static_cast<int>(i);
    const int idx = static_cast<int>(i);
    gfx::Color c = kWhite;
    if (answered && idx == q.Right)
      c = kGreen;
    else if (answered && idx == review.Chosen)
      c = kRed;
    else if (answered)
      c = kDim;
    if (!answered && idx == review.Cursor) {
      gfx::FillRect(s, 26, y - 1, 268, 12, kLine);
      c = kAccent;
    }
    if (i < std::size(kNumbers)) a.Draw(s, kNumbers[i], 30, y, kDim);
    a.Draw(s, tx.choices[i], 42, y, c);
  }
  if (answered) {
    if (review.Chosen == q.Right)
      a.Draw(s, a.T("review.right"), kTextX, 124, kGreen);
    else
      a.drawLines(s, tx.feedback, kTextX, 124);
  } else {
    // The time left as a bar that runs out.
    const double p = std::clamp(review.Left / lang::kReviewSeconds, 0.0, 1.0);
    gfx::FillRect(s, kTextX, 127, kLineW, 4, kLine);
    gfx::FillRect(s, kTextX, 127, std::floor(kLineW * p), 4, review.Left < 3 ? kRed : kAccent);
  }
  a.Draw(s, tx.hint, kTextX, kHintY, kDim);
  closePanel();
}

namespace {

// The headline: cleared or lost, the stars, and on a loss what went wrong
// (the train boarded and why it was the wrong one). Returns the row below.
int drawHeadline(const Assets& a, const sim::Run& run, gfx::Image& s) {
  const bool won = run.Outcome == sim::OutcomeWon;
  const gfx::Color head = won ? kGreen : kRed;
  gfx::FillRect(s, kPanelX, kPanelY, kPanelW, kPanelH, kPanel);
  gfx::FillRect(s, kPanelX, kPanelY, kPanelW, 3, head);
  notePanel("result", kPanelX, kPanelY, kPanelW, kPanelH);
  a.DrawBig(s, a.T(won ? "level.cleared" : "level.lost"), kTextX, 36, head);
  if (won) {
    std::string stars;
    for (int i = 0; i < 3; ++i) stars += i < run.Stars ? "★" : "☆";
    a.DrawBig(s, stars, kPanelX + kPanelW - 16 - a.Width(stars), 36, kAccent);
  }
  int y = 54;
  if (!won && run.Boarded == nullptr) {
    a.Draw(s, a.T(run.LostReason), kTextX, 54, kWhite);
    y = 66;
  }
  const level::Train* t = run.Boarded;
  if (t == nullptr) return y;
  a.Draw(s,
         core::Sprintf("%s%s  %s  %s%s", t->Track, a.T("hud.track_suffix_ja"), t->Line.Get("ja"),
                       t->Destination.Get("ja"), a.T("hud.for_ja")),
         kTextX, y, kAccent);
  y += 12;
  if (won) return y;
  std::string reason = a.T(run.LostReason);
  const char* detail = nullptr;
  if (run.LostReason == "result.lost_wrong_train") detail = "result.wrong_detail";
  if (run.LostReason == "result.lost_wrong_direction") detail = "result.wrong_direction_detail";
  if (run.LostReason == "result.lost_too_far") {
    // On a loop the long way round is mended by the other direction, not a faster line.
    const nav::Line* ridden = run.Level->Net ? run.Level->Net->Line(t->LineID) : nullptr;
    detail = ridden != nullptr && ridden->Loop ? "result.too_far_loop_detail" : "result.too_far_detail";
  }
  if (run.LostReason == "result.lost_passes") detail = "result.passes_detail";
  if (detail != nullptr)
    reason +=
        " " + core::Sprintf(a.T(detail), t->Destination.Get("romaji"), run.Level->Destination.Get("romaji"));
  for (const auto& l : a.wrapLine({{reason, kWhite}}, kLineW)) {
    a.drawLines(s, {l}, kTextX, y);
    y += 12;
  }
  return y;
}

// The lines below the headline: everything wraps and nothing is cut.
struct bodyText {
  const Assets& a;
  std::vector<line> lines;

  void add(const std::string& text, gfx::Color c) {
    for (auto& l : a.wrapLine({{text, c}}, kBodyW)) lines.push_back(std::move(l));
  }
  // Parts such as "wellbeing 40" stay whole on their line.
  void addParts(const std::string& lead, const std::vector<std::string>& parts, const std::string& sep,
                gfx::Color c) {
    std::string cur = lead;
    for (size_t i = 0; i < parts.size(); ++i) {
      std::string next = cur + (i == 0 ? "" : sep) + parts[i];
      if (!cur.empty() && cur != lead && a.Width(next) > kBodyW) {
        add(cur + (i == 0 ? "" : sep.substr(0, sep.find_last_not_of(' ') + 1)), c);
        cur = parts[i];
      } else {
        cur = std::move(next);
      }
    }
    if (!cur.empty()) add(cur, c);
  }
};

// The run's figures: time, steps, the map explored, gates, money, trains missed.
void addFigures(bodyText& b, const sim::Run& run) {
  const Assets& a = b.a;
  b.addParts(
      "",
      {core::Sprintf("%s %.1fs (%s %.0fs)", a.T("hud.time"), run.Time, a.T("result.par"), run.ParSec()),
       core::Sprintf("%s %d", a.T("hud.steps"), run.Steps),
       core::Sprintf("%s %.0f %%", a.T("result.explored"), 100.0 * run.Fog.Explored(*run.Level))},
      "  ", kWhite);
  b.addParts("",
             {core::Sprintf("%s %d", a.T("result.gates"), run.GatePasses),
              core::Sprintf("%s %s", a.T("hud.card"), a.Yen(run.Wallet->Card)),
              core::Sprintf("%s %s", a.T("result.spent"), a.Yen(run.SpentThisRun())),
              core::Sprintf("%s %d", a.T("result.missed_short"), run.MissedTrains)},
             "  ", kWhite);
}

// The score as the sum of its parts.
void addScore(bodyText& b, const sim::ScoreBreakdown& sc) {
  const Assets& a = b.a;
  std::vector<std::string> parts = {
      core::Sprintf("%s %d", core::AsciiLower(a.T("hud.time")), sc.Time),
      core::Sprintf("%s %d", a.T("result.money"), sc.Money),
      core::Sprintf("%s %d", a.T("result.meters"), sc.Meters),
      core::Sprintf("%s %d", a.T("result.map"), sc.Explore),
      core::Sprintf("%s %d", a.T("result.car"), sc.Car),
  };
  if (sc.Bonus > 0) parts.push_back(core::Sprintf("%s %d", a.T("result.bonus"), sc.Bonus));
  if (sc.Penalty >= 1) parts.back() += core::Sprintf(" - %s %d", a.T("result.penalty"), sc.Penalty);
  b.addParts(core::Sprintf("%s %d = ", a.T("result.score"), sc.Total), parts, " + ", kWhite);
}

// What a cleared level earned: experience, the allowance, level-ups, new
// items and the levels it opened.
void addRewards(bodyText& b, Game& g, const sim::Run& run, const LevelOutcome& oc) {
  const Assets& a = b.a;
  std::string rewards = core::Sprintf("+%d %s", oc.XP, a.T("map.xp"));
  if (oc.Allowance.Fares + oc.Allowance.Day > 0) {
    std::string money = core::Sprintf(a.T("result.allowance"), a.Yen(oc.Allowance.Paid()));
    if (oc.Allowance.Repaid > 0)
      money += " " + core::Sprintf(a.T("result.allowance_repaid"), a.Yen(oc.Allowance.Repaid));
    rewards = money + core::Sprintf(a.T("result.cash_now"), a.Yen(run.Wallet->Cash)) + "  " + rewards;
  }
  if (oc.LevelUps > 0) {
    rewards += core::Sprintf("  %s %d (+%d %s)", a.T("result.level_up"), g.Progress->Level(),
                             oc.LevelUps + oc.NewPoints, a.T("map.skill_points"));
  } else if (oc.NewPoints >= 1) {
    rewards += core::Sprintf("  +%d %s", oc.NewPoints, a.T("map.skill_points"));
  }
  b.add(rewards, kGreen);
  if (!oc.NewItems.empty()) {
    std::vector<std::string> names;
    for (const auto& item : oc.NewItems)
      if (const progress::Item* it = g.Catalog.Item(item)) names.push_back(it->Name.Get(a.lang));
    b.add(a.T("result.new_items") + ": " + core::Join(names, ", "), kGreen);
  }
  if (!oc.Unlocked.empty()) {
    std::vector<std::string> names;
    for (const auto& unlocked : oc.Unlocked)
      if (const level::Level* l = g.LevelByID(unlocked)) names.push_back(l->Name.Get(a.lang));
    b.add(a.T("result.unlocked") + ": " + core::Join(names, ", "), kGreen);
  }
}

// The player's Japanese as it stands now.
void addKnowledge(bodyText& b, const lang::Knowledge& k) {
  const Assets& a = b.a;
  b.add(core::Sprintf("%s Lv%d  %d %s  %s %d  (%d %s)", a.T("hud.japanese"), k.Level(), k.Count(),
                      a.TN("hud.words", k.Count()), a.T("words.points"), k.Points, k.Helps,
                      a.TN("result.helps", k.Helps)),
        kDim);
}

// The body's rows from top down to the key hint (the last at y 149), from
// the first shown; where it runs longer than the panel, the arrow keys page
// through it. Sets how far it can scroll.
void drawBody(const Assets& a, const std::vector<line>& body, int top, int& scroll, int& pages,
              gfx::Image& s) {
  const int rows = std::max(1, (149 - top) / 12 + 1);
  const int most = std::max<int>(0, std::ssize(body) - rows);
  pages = most;
  scroll = std::clamp(scroll, 0, most);
  for (int i = 0; i < rows && scroll + i < std::ssize(body); ++i)
    a.drawLines(s, {body[static_cast<size_t>(scroll + i)]}, kTextX, top + 12 * i);
  if (most > 0) {
    // Which way there is more to read.
    if (scroll > 0) a.Draw(s, "▲", 290, top, kAccent);
    if (scroll < most) a.Draw(s, "▼", 290, top + 12 * (rows - 1), kAccent);
  }
}

}  // namespace

void ResultScene::Draw(Game& g, gfx::Image& s) {
  startReview(g);
  if (!review.Done()) {
    drawReview(g, s);
    return;
  }
  if (Scene* level = g.Under()) level->Draw(g, s);
  const Assets& a = *g.Assets;
  const int y = drawHeadline(a, run, s);
  bodyText body{a, {}};
  addFigures(body, run);
  if (run.Outcome == sim::OutcomeWon) {
    addScore(body, run.Score);
    // Each part of the language line stays whole when the line must wrap.
    std::vector<std::string> langParts{core::Sprintf("+%d %s", run.PointsEarned, a.T("result.lang_points"))};
    if (std::string said = ReviewSummary(a, review, reviewPoint); !said.empty())
      langParts.push_back(std::move(said));
    if (!run.LearnedDest.empty())
      langParts.push_back(a.T("hud.learned") + ": " + core::Join(run.LearnedDest, " ") + " (" +
                          a.T("result.destination") + ")");
    body.addParts("", langParts, "   ", kAccent);
    addRewards(body, g, run, outcome);
  }
  if (!run.NewDebuffs.empty())
    body.add(a.T("result.new_debuffs") + ": " + scenes::debuffsText(a, run.NewDebuffs), kRed);
  addKnowledge(body, *g.Know);
  drawBody(a, body.lines, y + 4, scroll, pages, s);
  std::string hint =
      endless ? (outcome.EndlessOver ? "result.hint_endless_over" : "result.hint_endless") : "result.hint";
  // Closes up its blanks before leaving the panel.
  a.Draw(s, a.fitFigures(a.T(hint), kPanelW - 8), kTextX, kHintY, kDim);
  closePanel();
}

}  // namespace ekiroam::play
