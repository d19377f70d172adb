#include "scenes/ending_scene.hpp"

#include <algorithm>
#include <cmath>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "game/game.hpp"
#include "game/word_export.hpp"
#include "scenes/items_scene.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/skills_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "scenes/words_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::game {

namespace {

// The shared look of the list screens.
void listFrame(const Assets& a, gfx::Image& s, const std::string& title, const std::string& summary) {
  s.Fill(kBg);
  gfx::FillRect(s, 0, 0, kScreenW, 22, kTopBar);
  a.DrawBig(s, title, 8, 5, kWhite);
  a.Draw(s, summary, 312 - a.Width(summary), 6, kAccent);
}

// Moves the selection cyclically and keeps it inside the visible window.
void scroll(const Input& in, int n, int visible, int& sel, int& top) {
  if (n == 0) return;
  int d = menuMove(in);
  if (d != 0) sel = ((sel + d) % n + n) % n;
  if (sel < top) top = sel;
  if (sel >= top + visible) top = sel - visible + 1;
}

int slotIndex(const std::string& slot) {
  for (size_t i = 0; i < progress::Slots.size(); ++i)
    if (progress::Slots[i] == slot) return static_cast<int>(i);
  return static_cast<int>(progress::Slots.size());
}

}  // namespace

std::string effectText(const Game& g, const progress::Effect& e) {
  const Assets& a = *g.Assets;
  std::vector<std::string> parts;
  for (const auto& [name, factor] : e.Stats)  // std::map: byte order of the names
    parts.push_back(core::Sprintf("%s %+.0f%%", a.T("stat." + name), (factor - 1) * 100));
  if (e.Kana) parts.push_back(a.T("effect.kana"));
  if (e.FogRadius > 0) parts.push_back(core::Sprintf(a.T("effect.fog"), e.FogRadius));
  if (e.Landmarks) parts.push_back(a.T("effect.landmarks"));
  if (e.FreeGates) parts.push_back(a.T("effect.free_gates"));
  if (!e.RevealLevel.empty()) parts.push_back(core::Sprintf(a.T("effect.reveal"), e.RevealLevel));
  if (e.Battery) parts.push_back(a.T("effect.battery"));
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ", ";
    out += parts[i];
  }
  return out;
}

// ---- Skills ----

std::shared_ptr<SkillsScene> NewSkillsScene(Game& g) {
  auto s = std::make_shared<SkillsScene>();
  s->skills = g.Catalog.Skills;
  std::stable_sort(s->skills.begin(), s->skills.end(),
                   [](const progress::Skill& a, const progress::Skill& b) {
                     if (a.Branch != b.Branch) return a.Branch < b.Branch;
                     return a.Requires.size() < b.Requires.size();
                   });
  return s;
}

core::Status SkillsScene::Update(Game& g) {
  if (backJustPressed(g.input) || letterJustPressed(g.input, 't')) {
    g.Return();
    return core::Ok();
  }
  scroll(g.input, static_cast<int>(skills.size()), 8, sel, top);
  if (skills.empty() || !confirmJustPressed(g.input)) return core::Ok();
  const progress::Skill& sk = skills[static_cast<size_t>(sel)];
  const Assets& a = *g.Assets;
  if (g.Progress->Has(sk.ID)) {
    msg = a.T("skills.already");
  } else if (g.Progress->Unlock(g.Catalog, sk.ID)) {
    msg = core::Sprintf(a.T("skills.unlocked"), sk.Name.Get(a.lang));
    g.Save();
  } else if (g.Progress->SkillPoints < sk.Cost) {
    msg = core::Sprintf(a.TN("skills.need_points", sk.Cost), sk.Cost);
  } else {
    msg = a.T("skills.need_req");
  }
  return core::Ok();
}

void SkillsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const progress::Progress& p = *g.Progress;
  listFrame(a, s, a.T("skills.title"),
            core::Sprintf("%s %d   %s %d  %s %d", a.T("map.skill_points"), p.SkillPoints, a.T("map.level"),
                          p.Level(), a.T("skills.to_next"), progress::XPToNext(p.XP)));
  for (int row = 0; row < 8 && top + row < static_cast<int>(skills.size()); ++row) {
    const int i = top + row;
    const progress::Skill& sk = skills[static_cast<size_t>(i)];
    const int y = 30 + 12 * row;
    if (i == sel) gfx::FillRect(s, 4, y - 1, 312, 12, kLine);
    a.Draw(s, a.fitText(sk.Branch, 70), 8, y, kDim);
    const bool owned = p.Has(sk.ID);
    gfx::Color c = owned ? kGreen : p.CanUnlock(g.Catalog, sk.ID) ? kAccent : kDim;
    a.Draw(s, a.fitText(sk.Name.Get(a.lang), 108), 80, y, c);
    if (!sk.Requires.empty()) {
      std::string req = "← ";
      for (size_t k = 0; k < sk.Requires.size(); ++k) {
        if (k > 0) req += ", ";
        const progress::Skill* r = g.Catalog.Skill(sk.Requires[k]);
        req += r != nullptr ? r->Name.Get(a.lang) : sk.Requires[k];
      }
      a.Draw(s, a.fitText(req, 80), 190, y, kDim);
    }
    std::string mark = owned ? "✓" : repeatText("●", sk.Cost);
    a.Draw(s, mark, 312 - a.Width(mark), y, c);
  }
  if (!skills.empty())
    a.drawLines(s, a.wrapLine({{skills[static_cast<size_t>(sel)].Desc.Get(a.lang), kWhite}}, 304), 8, 130);
  if (!msg.empty()) a.Draw(s, msg, 8, 154, kAccent);
  a.Draw(s, a.T("skills.hint"), 8, 167, kDim);
}

// ---- Items ----

std::shared_ptr<ItemsScene> NewItemsScene(Game& g) {
  auto s = std::make_shared<ItemsScene>();
  for (const auto& it : g.Catalog.Items)
    if (g.Progress->Own(it.ID)) s->items.push_back(it);
  std::stable_sort(s->items.begin(), s->items.end(), [](const progress::Item& a, const progress::Item& b) {
    int sa = slotIndex(a.Slot), sb = slotIndex(b.Slot);
    if (sa != sb) return sa < sb;
    return a.Price < b.Price;
  });
  return s;
}

core::Status ItemsScene::Update(Game& g) {
  if (backJustPressed(g.input) || letterJustPressed(g.input, 'i')) {
    g.Return();
    return core::Ok();
  }
  scroll(g.input, static_cast<int>(items.size()), 8, sel, top);
  if (items.empty() || !confirmJustPressed(g.input)) return core::Ok();
  const progress::Item& it = items[static_cast<size_t>(sel)];
  const Assets& a = *g.Assets;
  const progress::Item* worn = g.Progress->Worn(g.Catalog, it.Slot);
  if (worn != nullptr && worn->ID == it.ID) {
    g.Progress->Unequip(it.Slot);
    msg = core::Sprintf(a.T("items.removed"), it.Name.Get(a.lang));
  } else {
    g.Progress->Equip(g.Catalog, it.ID);
    msg = core::Sprintf(a.T("items.worn"), it.Name.Get(a.lang));
  }
  g.Save();
  return core::Ok();
}

void ItemsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  int owned = 0;
  for (const auto& it : g.Catalog.Items)
    if (g.Progress->Own(it.ID)) ++owned;
  listFrame(a, s, a.T("items.title"),
            core::Sprintf("%d/%d %s   %s %s", owned, static_cast<int>(g.Catalog.Items.size()),
                          a.T("items.owned"), a.T("hud.cash"), a.Yen(g.Wallet->Cash)));
  if (items.empty()) a.Draw(s, a.T("items.none"), 8, 30, kDim);
  for (int row = 0; row < 8 && top + row < static_cast<int>(items.size()); ++row) {
    const int i = top + row;
    const progress::Item& it = items[static_cast<size_t>(i)];
    const int y = 30 + 12 * row;
    if (i == sel) gfx::FillRect(s, 4, y - 1, 312, 12, kLine);
    a.Draw(s, a.T("slot." + it.Slot), 8, y, kDim);
    const progress::Item* worn = g.Progress->Worn(g.Catalog, it.Slot);
    const bool wearing = worn != nullptr && worn->ID == it.ID;
    a.Draw(s, a.fitText(it.Name.Get(a.lang), 88), 60, y, wearing ? kGreen : kWhite);
    std::string right = wearing ? a.T("items.wearing") : "";
    int rightW = right.empty() ? 0 : a.Width(right) + 4;
    a.Draw(s, a.fitText(effectText(g, it.Effect), 162 - rightW), 150, y, kDim);
    if (wearing) a.Draw(s, right, 312 - a.Width(right), y, kGreen);
  }
  progress::Aggregate agg = g.Effects();
  std::vector<std::string> stat;
  for (size_t k = 0; k < progress::StatNames.size(); ++k)
    stat.push_back(a.T("stat." + std::string(progress::StatNames[k])));
  // Five stats do not fit one line in every language: then the rest goes on
  // a second line, broken between two stats, and both move up a little to
  // stay clear of the message.
  std::vector<std::string> totals{
      core::Sprintf("%s: %s %.0f%%", a.T("items.total"), stat[0], agg.Stats[0] * 100)};
  for (size_t k = 1; k < stat.size(); ++k) {
    std::string part = core::Sprintf("%s %.0f%%", stat[k], agg.Stats[k] * 100);
    if (a.Width(totals.back() + "  " + part) <= 304)
      totals.back() += "  " + part;
    else
      totals.push_back(part);
  }
  if (totals.size() > 2) totals.resize(2);
  const int totalsY = totals.size() > 1 ? 130 : 134;
  for (size_t k = 0; k < totals.size(); ++k)
    a.Draw(s, totals[k], 8, totalsY + 12 * static_cast<int>(k), kDim);
  if (!msg.empty()) a.Draw(s, msg, 8, 154, kAccent);
  a.Draw(s, a.T("items.hint"), 8, 167, kDim);
}

// ---- Words ----

std::shared_ptr<WordsScene> NewWordsScene(Game& g) {
  auto s = std::make_shared<WordsScene>();
  for (const auto& w : g.Assets->Dict->Words())
    if (const lang::Entry* e = g.Assets->Dict->Lookup(w)) s->entries.push_back(e);
  std::sort(s->entries.begin(), s->entries.end(), [](const lang::Entry* a, const lang::Entry* b) {
    if (a->Tier != b->Tier) return a->Tier < b->Tier;
    return a->Word < b->Word;
  });
  return s;
}

// The deck goes to the user's data folder; the message names the file, or
// why it could not be written (the log has the whole error).
static void exportWords(WordsScene& w, Game& g) {
  const Assets& a = *g.Assets;
  std::string path = DefaultWordsPath();
  core::Result<int> n = core::Failf("game: varken $XDG_DATA_HOME eller $HOME är en absolut sökväg");
  if (!path.empty()) {
    if (auto st = core::MakeDirs(core::DirName(path)); !st)
      n = core::Fail(st.error());
    else
      n = ExportWords(g, path);
  }
  w.msgFailed = !n;
  if (n) {
    w.msg = core::Sprintf(a.T("words.exported"), *n, ShortPath(path));
    g.Play("confirm", 0.4);
  } else {
    core::Logf("kunde inte exportera orden: %v", n.error());
    w.msg = core::Sprintf(a.T("words.export_failed"), n.error().Message());
  }
}

core::Status WordsScene::Update(Game& g) {
  if (backJustPressed(g.input) || wordsJustPressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  if (letterJustPressed(g.input, 'e')) {
    exportWords(*this, g);
    return core::Ok();
  }
  scroll(g.input, static_cast<int>(entries.size()), 9, sel, top);
  if (entries.empty() || !confirmJustPressed(g.input)) return core::Ok();
  const lang::Entry& e = *entries[static_cast<size_t>(sel)];
  const Assets& a = *g.Assets;
  msgFailed = false;
  if (g.Know->Knows(e.Word)) {
    msg = a.T("words.already");
  } else if (g.Know->Buy(&e)) {
    msg = core::Sprintf(a.T("words.bought"), e.Word, e.Translation(a.lang));
    g.Save();
  } else {
    msg = core::Sprintf(a.TN("words.too_expensive", std::max(1, e.Tier)), std::max(1, e.Tier));
  }
  return core::Ok();
}

void WordsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const lang::Knowledge& k = *g.Know;
  const int n = static_cast<int>(entries.size());
  listFrame(a, s, a.T("words.title"),
            core::Sprintf("%s %d   %s Lv%d  %d/%d %s", a.T("words.points"), k.Points, a.T("hud.japanese"),
                          k.Level(), k.Count(), a.Dict->Len(), a.TN("hud.words", a.Dict->Len())));
  int row = 0;
  for (; row < 9 && top + row < n; ++row) {
    const lang::Entry& e = *entries[static_cast<size_t>(top + row)];
    const int y = 30 + 12 * row;
    if (top + row == sel) gfx::FillRect(s, 4, y - 1, 312, 12, kLine);
    const bool known = k.Knows(e.Word);
    a.Draw(s, a.fitText(e.Word, 82), 8, y, known ? kAccent : kWhite);
    a.Draw(s, a.fitText(e.Romaji, 86), 92, y, kDim);
    std::string mark;
    gfx::Color mc = kAccent;
    if (known) {
      mark = "✓";
      mc = kGreen;
    } else if (int pr = k.ProgressOf(e.Word); pr > 0) {
      mark = core::Sprintf("%d/%d", pr, 3);
    } else {
      int price = std::max(1, e.Tier);
      mark = repeatText("●", price);
      mc = k.Points >= price ? kAccent : kDim;
    }
    a.Draw(s, a.fitText(e.Translation(a.lang), 128 - a.Width(mark)), 180, y, kWhite);
    a.Draw(s, mark, 312 - a.Width(mark), y, mc);
  }
  if (n > 9) a.Draw(s, core::Sprintf("%d-%d / %d", top + 1, top + row, n), 8, 142, kDim);
  if (!msg.empty()) a.Draw(s, a.fitText(msg, 304), 8, 154, msgFailed ? kRed : kAccent);
  a.Draw(s, a.T("words.hint"), 8, 167, kDim);
}

// ---- Tutorial ----

core::Status TutorialScene::Update(Game& g) {
  if (backJustPressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  int step = confirmJustPressed(g.input) ? 1 : miniMoveXY(g.input).first;
  if (step == 0) return core::Ok();
  if (page + step > 4) {
    g.Return();
    return core::Ok();
  }
  page = std::max(0, page + step);
  g.Play("confirm", 0.4);
  return core::Ok();
}

void TutorialScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  s.Fill(kBg);
  gfx::FillRect(s, 0, 0, kScreenW, 22, kTopBar);
  const std::string key = core::Sprintf("tutorial.p%d", page + 1);
  a.DrawBig(s, a.T(key + ".title"), 8, 5, kWhite);
  a.Draw(s, core::Sprintf(a.T("tutorial.page"), page + 1, 5), 250, 8, kDim);
  int y = 28;
  const std::string body = a.T(key);
  size_t start = 0;
  while (start <= body.size()) {
    size_t nl = body.find('\n', start);
    if (nl == std::string::npos) nl = body.size();
    auto lines = a.wrapLine({{body.substr(start, nl - start), kWhite}}, 304);
    a.drawLines(s, lines, 8, y);
    y += 12 * static_cast<int>(lines.size()) + 3;
    start = nl + 1;
  }
  if (page == 0) {
    const std::pair<char, const char*> tiles[] = {
        {level::TileSign, "tile.sign"},       {level::TileGate, "tile.gate"},
        {level::TileMachine, "tile.machine"}, {level::TileToilet, "tile.toilet"},
        {level::TileKiosk, "tile.kiosk"},     {'P', "tile.platform"}};
    for (int i = 0; i < 6; ++i) {
      const int x = 12 + 52 * i;
      auto it = a.Tiles.find(tiles[i].first);
      if (it != a.Tiles.end()) {
        gfx::DrawOptions op;
        op.X = x, op.Y = y, op.ScaleX = 2, op.ScaleY = 2;
        gfx::DrawImage(s, it->second, op);
      }
      // A label wider than its column keeps to the screen.
      const std::string label = a.T(tiles[i].second);
      a.Draw(s, label, std::min(x, 316 - a.Width(label)), y + 34, kDim);
    }
  } else if (page == 1) {
    std::vector<line> lines;
    lines.push_back(highlightLine("14番線 山手線 渋谷方面 → 南東口 改札", "渋谷", kGreen, kDim));
    std::vector<span> sample = {{"→ ", kDim}, {a.T("tutorial.p2.sample"), kWhite}};
    for (auto& l : a.wrapLine(sample, 292)) lines.push_back(std::move(l));
    const int h = 12 * static_cast<int>(lines.size()) + 8;
    gfx::FillRect(s, 8, y, 304, h, kPanel);
    notePanel("sample sign", 8, y, 304, h);
    a.drawLines(s, lines, 14, y + 4);
    closePanel();
    // Twelve pixels below the sample, closer when the text would reach the hint.
    auto after = a.wrapLine({{a.T("tutorial.p2b"), kWhite}}, 304);
    const int below = std::clamp(168 - 1 - (12 * static_cast<int>(after.size()) - 1) - (y + h), 2, 12);
    a.drawLines(s, after, 8, y + h + below);
  }
  a.Draw(s, a.T("tutorial.hint"), 8, 168, kDim);
}

// ---- Ending ----

std::shared_ptr<EndingScene> NewEndingScene(Game& g) {
  auto e = std::make_shared<EndingScene>();
  g.Play("plane", 0.8);
  const std::string credits = g.Assets->T("ending.credits");
  size_t start = 0;
  while (start <= credits.size()) {
    size_t nl = credits.find('\n', start);
    if (nl == std::string::npos) nl = credits.size();
    e->lines.push_back(credits.substr(start, nl - start));
    start = nl + 1;
  }
  return e;
}

core::Status EndingScene::Update(Game& g) {
  t += kTick;
  if (backJustPressed(g.input)) {
    g.SetScene(NewMapScene(g));
    return core::Ok();
  }
  bool next = confirmJustPressed(g.input);
  if (phase == 0 && t > 7) next = true;
  if (phase == 2 && 14 * t > 12.0 * static_cast<double>(lines.size()) + 180) next = true;
  if (next && phase < 3) {
    ++phase;
    t = 0;
    if (phase == 3) g.SetScene(NewMapScene(g));
  }
  return core::Ok();
}

void EndingScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  // The sky: twelve bands from dark blue to orange, drifting clouds, the ground.
  for (int i = 0; i < 12; ++i) {
    gfx::Color c{static_cast<uint8_t>(30 + 200 * i / 11), static_cast<uint8_t>(32 + 88 * i / 11),
                 static_cast<uint8_t>(80 - 10 * i / 11), 255};
    gfx::FillRect(s, 0, 15 * i, kScreenW, 16, c);
  }
  // (250,220,200) at alpha 120, premultiplied.
  const gfx::Color cloud{118, 104, 94, 120};
  for (int i = 0; i < 5; ++i) {
    double x = std::fmod((i + 4) * t + 73.0 * i, 380.0) - 30;
    double y = 40 + 22 * i;
    gfx::FillRect(s, x, y, 28, 6, cloud);
    gfx::FillRect(s, x + 6, y - 4, 14, 5, cloud);
  }
  gfx::FillRect(s, 0, 160, kScreenW, 20, kBg);

  if (phase == 0) {
    double p = std::min(1.0, t / 7);
    gfx::DrawOptions op;
    op.X = 400 * p - 40, op.Y = 120 - 80 * p + 3 * std::sin(2 * t), op.ScaleX = 2, op.ScaleY = 2;
    gfx::DrawImage(s, a.Plane, op);
    // The party walks below with the "up" step frames, each member a little
    // out of step, tinted as on the platforms.
    for (int i = 0; i < 5; ++i) {
      gfx::DrawOptions m;
      m.X = 110 + 20 * i, m.Y = 144 + std::fabs(2 * std::sin(i + 3 * t));
      const float* tint = followerTint(i);
      m.Color = {tint[0], tint[1], tint[2], 1};
      gfx::DrawImage(s, a.PlayerFrame(sim::DirUp, true, t + 0.3 * i), m);
    }
    a.DrawBig(s, a.T("ending.title"), 24, 20, kWhite);
    a.Draw(s, a.T("ending.sub"), 24, 44, kDim);
  } else if (phase == 1) {
    // Down to just above the key hint, so that a long list of items and the
    // story's last words both find room.
    gfx::FillRect(s, 16, 14, 288, 150, kPanel);
    gfx::FillRect(s, 16, 14, 288, 2, kGreen);
    notePanel("summary", 16, 14, 288, 150);
    a.DrawBig(s, a.T("ending.summary"), 24, 20, kGreen);
    int levels = 0, cleared = 0, score = 0;
    for (const auto& l : g.Levels) {
      if (l->Kind == "leg") continue;
      ++levels;
      if (g.Progress->Cleared(l->ID)) {
        ++cleared;
        score += g.Progress->Levels.at(l->ID).Score;
      }
    }
    // The four figures in two columns, two rows.
    int y = 44;
    a.Draw(s, core::Sprintf("%s: %d/%d", a.T("ending.levels"), cleared, levels), 24, y, kWhite);
    a.Draw(s, core::Sprintf("%s: %d/%d", a.T("ending.stars"), g.Progress->TotalStars(), 3 * levels), 164, y,
           kWhite);
    a.Draw(s, core::Sprintf("%s: %d", a.T("ending.score"), score), 24, y += 12, kWhite);
    a.Draw(s, core::Sprintf("%s: %d", a.T("ending.words"), g.Know->Count()), 164, y, kWhite);
    y += 12;
    std::vector<std::string> names;
    for (const auto& it : g.Catalog.Items)
      if (g.Progress->Own(it.ID)) names.push_back(it.Name.Get(a.lang));
    std::sort(names.begin(), names.end());
    std::string items = a.T("ending.items") + ": ";
    if (names.empty()) items += a.T("ending.none");
    for (size_t i = 0; i < names.size(); ++i) items += (i > 0 ? ", " : "") + names[i];
    auto l1 = a.wrapLine({{items, kAccent}}, 272);
    auto story = a.wrapLine({{a.T("ending.story_done"), kAccent}}, 272);
    // The items take the lines the story leaves; a longer list ends in two dots.
    const int room = std::max(1, (160 - 11 - 4 - 12 * static_cast<int>(story.size()) - y) / 12 + 1);
    if (static_cast<int>(l1.size()) > room) {
      std::string rest;
      for (size_t i = static_cast<size_t>(room) - 1; i < l1.size(); ++i)
        for (const auto& sp : l1[i]) rest += sp.text;
      l1.resize(static_cast<size_t>(room));
      l1.back() = {{a.fitText(rest, 272), kAccent}};
    }
    a.drawLines(s, l1, 24, y);
    y += 12 * static_cast<int>(l1.size()) + 4;
    a.drawLines(s, story, 24, y);
    closePanel();
  } else if (phase == 2) {
    notePanel("credits", 0, 0, 320, 160, false, true);
    for (size_t i = 0; i < lines.size(); ++i) {
      int y = kScreenH + 12 * static_cast<int>(i) - static_cast<int>(std::floor(14 * t));
      if (y < -12 || y > kScreenH) continue;
      bool heading = i == 0 || (lines[i - 1].empty() && i + 1 < lines.size() && !lines[i + 1].empty());
      int w = a.Width(lines[i]);
      a.Draw(s, lines[i], (kScreenW - w) / 2, y, heading ? kWhite : kDim);
    }
    // The lines come up from behind the ground, never over the key hint.
    gfx::FillRect(s, 0, 160, kScreenW, 20, kBg);
    notePanel("ground", 0, 160, 320, 20);
    closePanel();
  }
  a.Draw(s, a.T("ending.hint"), 8, 168, kDim);
}

}  // namespace ekiroam::game
