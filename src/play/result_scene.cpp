#include "play/result_scene.hpp"

#include <algorithm>
#include <cctype>

#include "core/format.hpp"
#include "core/log.hpp"
#include "game/game.hpp"
#include "scenes/ending_scene.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/words_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::game {

namespace {}  // namespace

core::Status ResultScene::Update(Game& g) {
  if (wordsJustPressed(g.input)) {
    g.OpenOver(NewWordsScene(g));
  } else if (endless) {
    // An endless journey goes on with its next goal; R has nothing to restart.
    if (!confirmJustPressed(g.input) && !backJustPressed(g.input)) return core::Ok();
    if (!outcome.EndlessOver && g.Endless && !backJustPressed(g.input)) {
      auto s = g.endlessGoalScene();
      if (s) {
        g.SetScene(std::move(*s));
        return core::Ok();
      }
      core::Logf("endless: %v", s.error());
    }
    g.endEndless();
    g.SetScene(NewMapScene(g));
  } else if (letterJustPressed(g.input, 'r')) {
    EK_ASSIGN_OR_RETURN(auto s, g.startLevel(id));
    g.SetScene(std::move(s));
  } else if (confirmJustPressed(g.input) || backJustPressed(g.input)) {
    if (outcome.StoryCleared)
      g.SetScene(NewEndingScene(g));
    else
      g.SetScene(NewMapScene(g));
  }
  return core::Ok();
}

namespace {

std::string lower(std::string s) {
  // Only ASCII letters change: the Swedish å, ä and ö are already lower case
  // in every text that is lowered here.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace

void ResultScene::Draw(Game& g, gfx::Image& s) {
  if (Scene* level = g.Under()) level->Draw(g, s);
  const Assets& a = *g.Assets;
  const LevelOutcome& oc = outcome;
  const bool won = run.Outcome == sim::OutcomeWon;
  const gfx::Color head = won ? kGreen : kRed;
  gfx::FillRect(s, 20, 30, 280, 144, kPanel);
  gfx::FillRect(s, 20, 30, 280, 3, head);
  notePanel("result", 20, 30, 280, 144);
  a.DrawBig(s, a.T(won ? "level.cleared" : "level.lost"), 28, 36, head);
  if (won) {
    std::string stars;
    for (int i = 0; i < 3; ++i) stars += i < run.Stars ? "★" : "☆";
    a.DrawBig(s, stars, 284 - a.Width(stars), 36, kAccent);
  }

  int y = 54;
  if (!won && run.Boarded == nullptr) {
    a.Draw(s, a.T(run.LostReason), 28, 54, kWhite);
    y = 66;
  }
  if (const level::Train* t = run.Boarded) {
    a.Draw(s,
           core::Sprintf("%s%s  %s  %s%s", t->Track, a.T("hud.track_suffix_ja"), t->Line.Get("ja"),
                         t->Destination.Get("ja"), a.T("hud.for_ja")),
           28, y, kAccent);
    y += 12;
    if (!won) {
      std::string reason = a.T(run.LostReason);
      const char* detail = nullptr;
      if (run.LostReason == "result.lost_wrong_train") detail = "result.wrong_detail";
      if (run.LostReason == "result.lost_wrong_direction") detail = "result.wrong_direction_detail";
      if (run.LostReason == "result.lost_too_far") detail = "result.too_far_detail";
      if (run.LostReason == "result.lost_passes") detail = "result.passes_detail";
      if (detail != nullptr)
        reason += " " + core::Sprintf(a.T(detail), t->Destination.Get("romaji"),
                                      run.Level->Destination.Get("romaji"));
      for (const auto& l : a.wrapLine({{reason, kWhite}}, 264)) {
        a.drawLines(s, {l}, 28, y);
        y += 12;
      }
    }
  }

  a.Draw(s,
         a.fitFigures(core::Sprintf("%s %.1fs (%s %.0fs)  %s %d  %s %.0f %%", a.T("hud.time"), run.Time,
                                    a.T("result.par"), run.ParSec(), a.T("hud.steps"), run.Steps,
                                    a.T("result.explored"), 100.0 * run.Fog.Explored(*run.Level)),
                      264),
         28, y + 4, kWhite);
  a.Draw(s,
         a.fitFigures(core::Sprintf("%s %d  %s %s  %s %s  %s %d", a.T("result.gates"), run.GatePasses,
                                    a.T("hud.card"), a.Yen(run.Wallet->Card), a.T("result.spent"),
                                    a.Yen(run.SpentThisRun()), a.T("result.missed_short"), run.MissedTrains),
                      264),
         28, y + 16, kWhite);
  y += 28;

  // Every line ends above the key hint (the last at y 149 or higher up,
  // one line higher when new ailments follow); a text with more lines than
  // there is room for ends its last line with two dots.
  const int lastY = run.NewDebuffs.empty() ? 149 : 137;
  auto drawWrapped = [&](const std::string& text, gfx::Color c, size_t maxLines) {
    auto lines = a.wrapLine({{text, c}}, 264);
    const size_t room = y > lastY ? 0 : static_cast<size_t>((lastY - y) / 12 + 1);
    const size_t keep = std::min({lines.size(), maxLines, room});
    if (keep < lines.size() && keep > 0) {
      std::string rest;
      for (size_t i = keep - 1; i < lines.size(); ++i)
        for (const auto& sp : lines[i]) rest += sp.text;
      lines[keep - 1] = {{a.fitText(rest, 264), c}};
    }
    lines.resize(keep);
    a.drawLines(s, lines, 28, y);
    y += 12 * static_cast<int>(lines.size());
  };

  if (won) {
    const sim::ScoreBreakdown& sc = run.Score;
    std::vector<std::string> parts = {
        core::Sprintf("%s %d", lower(a.T("hud.time")), sc.Time),
        core::Sprintf("%s %d", a.T("result.money"), sc.Money),
        core::Sprintf("%s %d", a.T("result.meters"), sc.Meters),
        core::Sprintf("%s %d", a.T("result.map"), sc.Explore),
        core::Sprintf("%s %d", a.T("result.car"), sc.Car),
    };
    if (sc.Bonus > 0) parts.push_back(core::Sprintf("%s %d", a.T("result.bonus"), sc.Bonus));
    std::string score = core::Sprintf("%s %d = %s", a.T("result.score"), sc.Total, join(parts, " + "));
    if (sc.Penalty >= 1) score += core::Sprintf(" - %s %d", a.T("result.penalty"), sc.Penalty);
    drawWrapped(score, kWhite, 2);

    std::string langLine = core::Sprintf("+%d %s", run.PointsEarned, a.T("result.lang_points"));
    if (!run.LearnedDest.empty())
      langLine += "   " + a.T("hud.learned") + ": " + join(run.LearnedDest, " ") + " (" +
                  a.T("result.destination") + ")";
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
    if (!oc.NewItems.empty()) {
      std::vector<std::string> names;
      for (const auto& id : oc.NewItems)
        if (const progress::Item* it = g.Catalog.Item(id)) names.push_back(it->Name.Get(a.lang));
      rewards += "  " + a.T("result.new_items") + ": " + join(names, ", ");
    }
    if (!oc.Unlocked.empty()) {
      std::vector<std::string> names;
      for (const auto& id : oc.Unlocked)
        if (const level::Level* l = g.LevelByID(id)) names.push_back(l->Name.Get(a.lang));
      rewards += "  " + a.T("result.unlocked") + ": " + join(names, ", ");
    }
    // The language line leaves the rewards (new items, unlocked levels)
    // their two lines where the panel is short of room.
    const int rewardLines = std::min<int>(2, static_cast<int>(a.wrapLine({{rewards, kGreen}}, 264).size()));
    const int room = y > lastY ? 0 : (lastY - y) / 12 + 1;
    drawWrapped(langLine, kAccent, static_cast<size_t>(std::max(1, room - rewardLines)));
    drawWrapped(rewards, kGreen, 2);
  }

  if (!run.NewDebuffs.empty()) {
    std::vector<std::string> parts;
    for (const auto& d : run.NewDebuffs)
      parts.push_back(core::Sprintf("%s (%d)", a.T("debuff." + d.Kind), d.LevelsLeft));
    a.Draw(s, a.fitText(a.T("result.new_debuffs") + ": " + join(parts, ", "), 264), 28, y, kRed);
    y += 12;
  }
  if (y <= 149) {
    const lang::Knowledge& k = *g.Know;
    a.Draw(s,
           core::Sprintf("%s Lv%d  %d %s  %s %d  (%d %s)", a.T("hud.japanese"), k.Level(), k.Count(),
                         a.TN("hud.words", k.Count()), a.T("words.points"), k.Points, k.Helps,
                         a.TN("result.helps", k.Helps)),
           28, y, kDim);
  }
  std::string hint =
      endless ? (oc.EndlessOver ? "result.hint_endless_over" : "result.hint_endless") : "result.hint";
  a.Draw(s, a.fitFigures(a.T(hint), 272), 28, 161, kDim);  // closes up its blanks before leaving the panel
  closePanel();
}

}  // namespace ekiroam::game
