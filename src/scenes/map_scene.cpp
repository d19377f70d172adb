#include "scenes/map_scene.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/items_scene.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/skills_scene.hpp"
#include "scenes/title_scene.hpp"
#include "scenes/words_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::game {

std::shared_ptr<MapScene> NewMapScene(Game& g) {
  auto m = std::make_shared<MapScene>();
  for (const auto& l : g.Levels) {
    if (l->Kind == "leg") continue;
    if (l->Kind == "side")
      m->sides[l->Parent].push_back(l);
    else
      m->mains.push_back(l);
  }
  std::stable_sort(m->mains.begin(), m->mains.end(),
                   [](const level::LevelPtr& a, const level::LevelPtr& b) { return a->Order < b->Order; });
  m->sel = 0;
  for (size_t i = 0; i < m->mains.size(); ++i) {
    if (!g.Progress->Cleared(m->mains[i]->ID)) {
      m->sel = static_cast<int>(i);
      break;
    }
  }
  return m;
}

const level::Level* MapScene::current() const {
  if (mains.empty()) return nullptr;
  const level::Level* m = mains[static_cast<size_t>(sel)].get();
  if (side >= 1) {
    auto it = sides.find(m->ID);
    if (it != sides.end() && static_cast<int>(it->second.size()) >= side)
      return it->second[static_cast<size_t>(side - 1)].get();
  }
  return m;
}

namespace {

struct mapNode {
  const level::Level* lvl;
  int x, y;
  bool main;
};

std::vector<mapNode> nodes(const MapScene& m) {
  std::vector<mapNode> out;
  const int n = static_cast<int>(m.mains.size());
  for (int i = 0; i < n; ++i) {
    int x = n < 2 ? 36 : 36 + (i * 248) / (n - 1);
    int y = i % 2 == 0 ? 104 : 116;
    const level::Level* l = m.mains[static_cast<size_t>(i)].get();
    out.push_back({l, x, y, true});
    if (auto it = m.sides.find(l->ID); it != m.sides.end()) {
      for (size_t k = 0; k < it->second.size(); ++k)
        out.push_back({it->second[k].get(), x + 18 * static_cast<int>(k) + 12, i % 2 == 0 ? 76 : 88, false});
    }
  }
  return out;
}

}  // namespace

core::Status MapScene::Update(Game& g) {
  const Input& in = g.input;
  const bool story = g.Progress->StoryCleared;
  if (backJustPressed(in)) {
    g.SetScene(std::make_shared<TitleScene>());
    return core::Ok();
  }
  if (wordsJustPressed(in)) {
    g.OpenOver(NewWordsScene(g));
    return core::Ok();
  }
  if (letterJustPressed(in, 't')) {
    g.OpenOver(NewSkillsScene(g));
    return core::Ok();
  }
  if (letterJustPressed(in, 'i')) {
    g.OpenOver(NewItemsScene(g));
    return core::Ok();
  }
  if (letterJustPressed(in, 'p')) {
    g.Wallet->Phone = !g.Wallet->Phone;
    g.Save();
  } else if (letterJustPressed(in, 'n')) {
    g.toggleMode();
  } else if (letterJustPressed(in, 's')) {
    g.OpenOver(std::make_shared<SettingsScene>());
    return core::Ok();
  } else if (story && letterJustPressed(in, 'o')) {
    auto s = g.startEndless();
    if (s)
      g.SetScene(std::move(*s));
    else
      msg = s.error().Message();
    return core::Ok();
  } else if (story && letterJustPressed(in, 'g')) {
    if (confirmNG) {
      g.newGamePlus();
      g.SetScene(NewMapScene(g));
    } else {
      confirmNG = true;
      msg = g.Assets->T("map.ngplus_confirm");
    }
    return core::Ok();
  }

  auto [dx, dy] = miniMoveXY(in);
  const bool conf = confirmJustPressed(in);
  if (confirmNG && (conf || dx != 0 || dy != 0)) {
    confirmNG = false;
    msg.clear();
  }
  if (!mains.empty()) {
    const int n = static_cast<int>(mains.size());
    if (dx != 0) {
      sel = ((sel + dx) % n + n) % n;
      side = 0;
    }
    if (dy != 0) {
      int count = 0;
      if (auto it = sides.find(mains[static_cast<size_t>(sel)]->ID); it != sides.end())
        count = static_cast<int>(it->second.size());
      side = std::clamp(side - dy, 0, count);
    }
  }
  if (conf) {
    if (const level::Level* l = current()) {
      if (g.Progress->Unlocked(g.Levels, l->ID)) {
        auto s = g.startLevel(l->ID);
        if (s)
          g.SetScene(std::move(*s));
        else
          msg = s.error().Message();
      } else {
        msg = g.Assets->T("map.locked");
      }
    }
  }
  return core::Ok();
}

void MapScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const progress::Progress& p = *g.Progress;
  s.Fill(kBg);
  gfx::FillRect(s, 0, 0, kScreenW, 22, kTopBar);
  a.DrawBig(s, a.T("game.title"), 8, 5, kWhite);
  std::string head = core::Sprintf("%s %d  %s %d/%d  ★ %d", a.T("map.level"), p.Level(), a.T("map.xp"), p.XP,
                                   p.XP + progress::XPToNext(p.XP), p.TotalStars());
  a.Draw(s, head, 312 - a.Width(head), 6, kAccent);

  auto ns = nodes(*this);
  // Lines: main to main, main to its sides.
  const mapNode* prevMain = nullptr;
  const mapNode* lastMain = nullptr;
  for (const auto& nd : ns) {
    if (nd.main) {
      if (prevMain != nullptr) gfx::DrawLine(s, prevMain->x, prevMain->y, nd.x, nd.y, 2, kLine);
      prevMain = &nd;
      lastMain = &nd;
    } else if (lastMain != nullptr) {
      gfx::DrawLine(s, lastMain->x, lastMain->y, nd.x, nd.y, 2, kLine);
    }
  }
  const level::Level* cur = current();
  for (const auto& nd : ns) {
    const int size = nd.main ? 14 : 10;
    const int half = size / 2;
    const bool unlocked = p.Unlocked(g.Levels, nd.lvl->ID);
    const bool cleared = p.Cleared(nd.lvl->ID);
    gfx::Color c = cleared ? kGreen : unlocked ? kWhite : kDim;
    gfx::FillRect(s, nd.x - half, nd.y - half, size, size, c);
    // The squares take part in the layout check like texts: nothing may overlap them.
    noteText("[" + nd.lvl->ID + "]", nd.x - half, nd.y - half, size, size);
    if (nd.lvl == cur) {
      gfx::FillRect(s, nd.x - half - 2, nd.y - half - 3, size + 4, 2, kAccent);
      gfx::FillRect(s, nd.x - half - 2, nd.y + half + 1, size + 4, 2, kAccent);
    }
    if (cleared) {
      auto it = p.Levels.find(nd.lvl->ID);
      int stars = it == p.Levels.end() ? 0 : it->second.Stars;
      std::string st = repeatText("★", stars);
      a.Draw(s, st, nd.x - a.Width(st) / 2.0, nd.y + half + 2, kAccent);
    } else if (!unlocked) {
      gfx::FillRect(s, nd.x - 3, nd.y - 1, 6, 5, kPanel);
      gfx::FillRect(s, nd.x - 2, nd.y - 4, 4, 3, kPanel);
      gfx::FillRect(s, nd.x - 1, nd.y - 3, 2, 2, kDim);
    }
  }

  const std::string status =
      core::Sprintf("%s %d  %s %d  %s %d¥", a.T("map.skill_points"), p.SkillPoints, a.T("words.points"),
                    g.Know->Points, a.T("hud.cash"), g.Wallet->Cash);
  a.Draw(s, status, 8, 30, kDim);
  // The message beside it moves right when large figures make the status long.
  const int msgX = std::max(150, 8 + a.Width(status) + 8);
  std::string mode = g.Mode == nav::ModeSigns ? "signs" : "list";
  a.Draw(s,
         core::Sprintf(a.T("menu.phone"), a.T(g.Wallet->Phone ? "menu.on" : "menu.off")) + "   " +
             core::Sprintf(a.T("menu.mode"), a.T("mode." + mode)),
         8, 42, kDim);
  int dy = 54;
  if (p.StoryCleared) {
    std::string line = a.T("map.endless");
    if (const save::EndlessRecord* best = g.State->BestEndless())
      line += " (" + core::Sprintf(a.TN("map.endless_best", best->Goals), best->Score, best->Goals) + ")";
    line += "   " + a.T("map.ngplus");
    if (p.NGPlus >= 1) line += " (" + core::Sprintf(a.T("map.ngplus_level"), p.NGPlus) + ")";
    a.Draw(s, a.fitText(line, 304), 8, 54, kAccent);
    dy = 66;
  }
  if (!g.Profile->Debuffs.empty()) {
    std::string line = a.T("hud.debuffs") + ": ";
    for (size_t i = 0; i < g.Profile->Debuffs.size(); ++i) {
      const auto& d = g.Profile->Debuffs[i];
      if (i > 0) line += ", ";
      line += core::Sprintf("%s (%d)", a.T("debuff." + d.Kind), d.LevelsLeft);
    }
    // A long list is cut at the screen's edge; the level nodes lie below.
    a.Draw(s, a.fitText(line, 304), 8, dy, kRed);
  }

  if (cur != nullptr) {
    std::string name = cur->Name.Get(a.lang) + "  " + cur->Name.Get("ja");
    if (cur->Kind == "side") name = a.T("map.side") + ": " + name;
    a.Draw(s, name, 8, 134, kWhite);
    auto chain = level::ChainOf(g.Levels, cur->ID);
    const level::Level* last = chain.empty() ? cur : chain.back().get();
    int diff = std::clamp(cur->Difficulty, 0, 5);
    std::string info =
        core::Sprintf("→ %s %s   %s   %s %d", last->Destination.Get("ja"), last->Destination.Get("romaji"),
                      repeatText("★", diff) + repeatText("☆", 5 - diff), a.T("map.party"), cur->Party);
    if (chain.size() > 1)
      info += core::Sprintf("   %s %d", a.T("map.transfers"), static_cast<int>(chain.size()) - 1);
    if (g.State->Current && g.State->Current->LevelID == cur->ID) info += "   " + a.T("map.resume");
    a.Draw(s, a.fitText(info, 304), 8, 146, kDim);
    if (!p.Unlocked(g.Levels, cur->ID)) {
      a.Draw(s, a.fitText(a.T("map.locked"), 312 - msgX), msgX, 30, kRed);
    } else if (!msg.empty()) {
      a.drawLines(s, a.wrapLine({{msg, kRed}}, 312 - msgX), msgX, 30);
    }
  }
  a.Draw(s, a.T("map.hint"), 8, 156, kDim);
  a.Draw(s, a.T("map.hint2"), 8, 168, kDim);
}

}  // namespace ekiroam::game
