#include "scenes/map_scene.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "core/saturate.hpp"
#include "game/game.hpp"
#include "scenes/items_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/skills_scene.hpp"
#include "scenes/title_scene.hpp"
#include "scenes/words_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::scenes {

using game::backJustPressed;
using game::clickedIn;
using game::confirmJustPressed;
using game::Input;
using game::letterJustPressed;
using game::miniMoveXY;
using game::wordsJustPressed;
using ui::closePanel;
using ui::kPanel;
using ui::notePanel;
using ui::noteText;
using ui::repeatText;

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
  m->extrasFrom = m->mains.size();
  for (const auto& l : g.Extras)
    if (!l->IsLeg()) m->mains.push_back(l);
  if (!g.ExtraProblems.empty())
    m->msg = core::Sprintf(g.Assets->TN("map.extra_skipped", std::ssize(g.ExtraProblems)),
                           std::ssize(g.ExtraProblems));
  m->sel = 0;
  for (size_t i = 0; i < m->mains.size(); ++i) {
    if (!g.Progress->Cleared(m->mains[i]->ID)) {
      m->sel = static_cast<int>(i);
      break;
    }
  }
  return m;
}

bool MapScene::isExtra(const level::Level* l) const {
  for (size_t i = extrasFrom; i < mains.size(); ++i)
    if (mains[i].get() == l) return true;
  return false;
}

bool MapScene::open(const Game& g, const level::Level* l) const {
  return isExtra(l) || g.Progress->Unlocked(g.Levels, l->ID);
}

const level::Level* MapScene::current() const {
  if (mains.empty()) return nullptr;
  const level::Level* m = mains[static_cast<size_t>(sel)].get();
  if (side >= 1) {
    auto it = sides.find(m->ID);
    if (it != sides.end() && std::ssize(it->second) >= side)
      return it->second[static_cast<size_t>(side - 1)].get();
  }
  return m;
}

namespace {

// Places the squares of m into m.squares.
const std::vector<mapNode>& placeSquares(MapScene& m) {
  std::vector<mapNode>& out = m.squares;
  out.clear();
  const int n = std::ssize(m.mains);
  // A long campaign spreads over the whole width, so neighbouring squares
  // never touch.
  const bool wide = n >= 2 && 248 / (n - 1) < 16;
  const int x0 = wide ? 12 : 36, span = wide ? 296 : 248;
  for (int i = 0; i < n; ++i) {
    int x = n < 2 ? x0 : x0 + (i * span) / (n - 1);
    // A few pixels below the status block, so its longest lines keep clear
    // of the side levels and the stars keep clear of the level's name.
    int y = i % 2 == 0 ? 108 : 120;
    const level::Level* l = m.mains[static_cast<size_t>(i)].get();
    out.push_back({l, x, y, true});
    if (auto it = m.sides.find(l->ID); it != m.sides.end()) {
      for (size_t k = 0; k < it->second.size(); ++k)
        out.push_back({it->second[k].get(), x + 18 * static_cast<int>(k) + 12, i % 2 == 0 ? 82 : 94, false});
    }
  }
  return out;
}

}  // namespace

namespace {

// The map's letter keys and Esc: the screens they open and what they change.
// True when the key ended this tick's handling.
bool letterKeys(MapScene& m, Game& g) {
  const Input& in = g.input;
  const bool story = g.Progress->StoryCleared;
  if (backJustPressed(in)) {
    g.SetScene(std::make_shared<TitleScene>());
    return true;
  }
  if (wordsJustPressed(in)) {
    g.OpenOver(NewWordsScene(g));
    return true;
  }
  if (letterJustPressed(in, 't')) {
    g.OpenOver(NewSkillsScene(g));
    return true;
  }
  if (letterJustPressed(in, 'i')) {
    g.OpenOver(NewItemsScene(g));
    return true;
  }
  if (letterJustPressed(in, 'b')) {
    // An advance on the allowance when the wallet cannot pay the journey.
    if (const level::Level* l = m.current(); l != nullptr && m.open(g, l)) {
      const int missing = progress::Shortfall(*g.Wallet, game::JourneyFares(g, l->ID));
      if (missing > 0) {
        const int yen = progress::TakeAdvance(*g.Wallet, missing);
        g.Save();
        m.msg = core::Sprintf(g.Assets->T("map.advance_taken"), g.Assets->Yen(yen),
                              g.Assets->Yen(g.Wallet->Owed));
      }
    }
    return true;
  }
  if (letterJustPressed(in, 'p')) {
    g.Wallet->Phone = !g.Wallet->Phone;
    g.Save();
  } else if (letterJustPressed(in, 'n')) {
    game::ToggleMode(g);
  } else if (letterJustPressed(in, 's')) {
    g.OpenOver(std::make_shared<SettingsScene>());
    return true;
  } else if (story && letterJustPressed(in, 'o')) {
    auto s = game::StartEndless(g);
    if (s)
      g.SetScene(std::move(*s));
    else
      m.msg = s.error().Message();
    return true;
  } else if (story && letterJustPressed(in, 'g')) {
    if (m.confirmNG) {
      game::NewGamePlus(g);
      g.SetScene(NewMapScene(g));
    } else {
      m.confirmNG = true;
      m.msg = g.Assets->T("map.ngplus_confirm");
    }
    return true;
  }
  return false;
}

// A click on a square selects its level; true when it was the selected one,
// which starts it as confirm would.
bool clickSquare(MapScene& m, const Input& in) {
  if (!in.Devices.Clicked) return false;
  int mainIndex = -1;
  for (const auto& nd : placeSquares(m)) {
    if (nd.main) ++mainIndex;
    const int half = nd.main ? 7 : 5;
    if (!clickedIn(in, nd.x - half - 1, nd.y - half - 1, 2 * half + 2, 2 * half + 2)) continue;
    int sideIndex = 0;
    if (!nd.main)
      if (auto it = m.sides.find(m.mains[static_cast<size_t>(mainIndex)]->ID); it != m.sides.end())
        for (size_t k = 0; k < it->second.size(); ++k)
          if (it->second[k].get() == nd.lvl) sideIndex = static_cast<int>(k) + 1;
    if (mainIndex == m.sel && sideIndex == m.side) return true;
    m.sel = mainIndex;
    m.side = sideIndex;
    m.msg.clear();
    return false;
  }
  return false;
}

// Left and right go round the main levels; up and down through the side
// levels of the selected one.
void moveSelection(MapScene& m, int dx, int dy) {
  if (m.mains.empty()) return;
  if (dx != 0) {
    m.sel = core::WrapIndex(m.sel + dx, std::ssize(m.mains));
    m.side = 0;
  }
  if (dy != 0) {
    int count = 0;
    if (auto it = m.sides.find(m.mains[static_cast<size_t>(m.sel)]->ID); it != m.sides.end())
      count = std::ssize(it->second);
    m.side = std::clamp(m.side - dy, 0, count);
  }
}

// A key, button or click in this tick other than G (modifier keys alone do
// not count).
bool otherThanG(const Input& in) {
  if (letterJustPressed(in, 'g')) return false;
  auto keys = in.Devices.Pressed;
  for (platform::Key k : {platform::Key::ShiftLeft, platform::Key::ShiftRight, platform::Key::ControlLeft,
                          platform::Key::ControlRight, platform::Key::AltLeft, platform::Key::AltRight})
    keys.reset(static_cast<size_t>(k));
  if (keys.any() || !in.Script.Keys.empty() || in.Devices.Clicked) return true;
  for (const platform::PadState& p : in.Devices.Pads)
    for (int b = 0; b < platform::PadButtonCount; ++b)
      if (p.ButtonJustPressed(b)) return true;
  return false;
}

void startSelected(MapScene& m, Game& g) {
  const level::Level* l = m.current();
  if (l == nullptr) return;
  if (!m.open(g, l)) {
    m.msg = g.Assets->T("map.locked");
    return;
  }
  auto s = game::StartLevel(g, l->ID);
  if (s)
    g.SetScene(std::move(*s));
  else
    m.msg = s.error().Message();
}

}  // namespace

core::Status MapScene::Update(Game& g) {
  // The new-game-plus question waits for a second G: any other key first
  // withdraws it, so a G much later does not start a new cycle at once.
  if (confirmNG && otherThanG(g.input)) {
    confirmNG = false;
    msg.clear();
  }
  if (letterKeys(*this, g)) return core::Ok();
  const Input& in = g.input;
  auto [dx, dy] = miniMoveXY(in);
  const bool onSelected = clickSquare(*this, in);
  const bool conf = confirmJustPressed(in) || onSelected;
  if (confirmNG && (conf || dx != 0 || dy != 0)) {
    confirmNG = false;
    msg.clear();
  }
  // A message stays until the player moves on.
  if (dx != 0 || dy != 0) msg.clear();
  moveSelection(*this, dx, dy);
  if (conf) startSelected(*this, g);
  return core::Ok();
}

namespace {

void drawHead(const Assets& a, const progress::Progress& p, gfx::Image& s) {
  s.Fill(kBg);
  gfx::FillRect(s, 0, 0, kScreenW, kTopBarH, kTopBar);
  a.DrawBig(s, a.T("game.title"), kMargin, 5, kWhite);
  std::string head = core::Sprintf("%s %d  %s %d/%d  ★ %d", a.T("map.level"), p.Level(), a.T("map.xp"), p.XP,
                                   core::SatAdd(p.XP, progress::XPToNext(p.XP)), p.TotalStars());
  a.Draw(s, head, kTextRight - a.Width(head), 6, kAccent);
}

// Lines: main to main, main to its sides.
void drawPaths(const MapScene& m, const std::vector<mapNode>& ns, gfx::Image& s) {
  const mapNode* prevMain = nullptr;
  const mapNode* lastMain = nullptr;
  for (const auto& nd : ns) {
    if (nd.main) {
      // The extra stages stand apart from the campaign's path.
      if (prevMain != nullptr && !m.isExtra(nd.lvl))
        gfx::DrawLine(s, prevMain->x, prevMain->y, nd.x, nd.y, 2, kLine);
      prevMain = &nd;
      lastMain = &nd;
    } else if (lastMain != nullptr) {
      gfx::DrawLine(s, lastMain->x, lastMain->y, nd.x, nd.y, 2, kLine);
    }
  }
}

// The best stars of a cleared level, as small accent marks.
void drawStars(const progress::Progress& p, const mapNode& nd, int half, gfx::Image& s) {
  // Under a main level's square and as narrow as it, so they never reach
  // the neighbouring levels.
  auto it = p.Levels.find(nd.lvl->ID);
  const int stars = std::clamp(it == p.Levels.end() ? 0 : it->second.Stars, 0, 3);
  // A side level's stand as dots inside its square: beside and below it
  // there are other levels.
  const int len = 4 * stars - 1;
  if (nd.main) {
    const int x0 = nd.x - len / 2, y0 = nd.y + half + 2;
    for (int k = 0; k < stars; ++k) gfx::FillRect(s, x0 + 4 * k, y0, 3, 3, kAccent);
    if (stars > 0 && ui::activeProbe != nullptr) noteText("[stars " + nd.lvl->ID + "]", x0, y0, len, 3);
  } else {
    const int x0 = nd.x - (3 * stars - 1) / 2;
    for (int k = 0; k < stars; ++k) gfx::FillRect(s, x0 + 3 * k, nd.y - 1, 2, 2, kAccent);
  }
}

void drawSquare(const MapScene& m, const Game& g, const mapNode& nd, bool selected, gfx::Image& s) {
  const progress::Progress& p = *g.Progress;
  const int size = nd.main ? 14 : 10;
  const int half = size / 2;
  const bool unlocked = m.open(g, nd.lvl);
  const bool cleared = p.Cleared(nd.lvl->ID);
  gfx::Color c = cleared ? kGreen : m.isExtra(nd.lvl) ? kAccent : unlocked ? kWhite : kDim;
  gfx::FillRect(s, nd.x - half, nd.y - half, size, size, c);
  // The squares take part in the layout check like texts: nothing may overlap them.
  if (ui::activeProbe != nullptr) noteText("[" + nd.lvl->ID + "]", nd.x - half, nd.y - half, size, size);
  if (selected) {
    gfx::FillRect(s, nd.x - half - 2, nd.y - half - 3, size + 4, 2, kAccent);
    gfx::FillRect(s, nd.x - half - 2, nd.y + half + 1, size + 4, 2, kAccent);
  }
  if (cleared) {
    drawStars(p, nd, half, s);
  } else if (!unlocked) {
    // A padlock.
    gfx::FillRect(s, nd.x - 3, nd.y - 1, 6, 5, kPanel);
    gfx::FillRect(s, nd.x - 2, nd.y - 4, 4, 3, kPanel);
    gfx::FillRect(s, nd.x - 1, nd.y - 3, 2, 2, kDim);
  }
}

// What the status block left for the lines below it.
struct statusBlock {
  int msgX = 0;           // where a message beside the status starts
  int dy = 0;             // the row under the block
  std::string phoneMode;  // the second line
};

// Endless mode and new game plus, once the story is cleared: both entries on
// one line when they fit; otherwise the new-game-plus entry (with its key)
// stands at the right of the line above, or on a line of its own, never cut
// away. Returns the row under them.
int drawStoryEntries(const Assets& a, Game& g, const std::string& phoneMode, gfx::Image& s) {
  const progress::Progress& p = *g.Progress;
  std::string endless = a.T("map.endless");
  if (const save::EndlessRecord* best = g.State->BestEndless())
    endless += " (" + core::Sprintf(a.TN("map.endless_best", best->Goals), best->Score, best->Goals) + ")";
  std::string ng = a.T("map.ngplus");
  if (p.NGPlus >= 1) ng += " (" + core::Sprintf(a.T("map.ngplus_level"), p.NGPlus) + ")";
  if (a.Width(endless + "   " + ng) <= kTextW) {
    a.Draw(s, endless + "   " + ng, kMargin, 54, kAccent);
    return 66;
  }
  a.Draw(s, a.fitText(endless, kTextW), kMargin, 54, kAccent);
  if (kMargin + a.Width(phoneMode) + 12 <= kTextRight - a.Width(ng)) {
    a.Draw(s, ng, kTextRight - a.Width(ng), 42, kAccent);
    return 66;
  }
  a.Draw(s, a.fitText(ng, kTextW), kMargin, 66, kAccent);
  return 78;
}

// The wallet and points, the phone and mode, the story's entries, the debuffs.
statusBlock drawStatus(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const progress::Progress& p = *g.Progress;
  statusBlock out;
  std::string status = core::Sprintf("%s %d  %s %d  %s %s  %s %s", a.T("map.skill_points"), p.SkillPoints,
                                     a.T("words.points"), g.Know->Points, a.T("hud.card"),
                                     a.Yen(g.Wallet->Card), a.T("hud.cash"), a.Yen(g.Wallet->Cash));
  if (g.Wallet->Owed > 0) status += core::Sprintf("  %s %s", a.T("map.owed"), a.Yen(g.Wallet->Owed));
  a.Draw(s, status, kMargin, 30, kDim);
  // The message beside it moves right when large figures make the status long.
  out.msgX = std::max(150, kMargin + a.Width(status) + 8);
  std::string mode = g.Mode == nav::ModeSigns ? "signs" : "list";
  out.phoneMode = core::Sprintf(a.T("menu.phone"), a.T(g.Wallet->Phone ? "menu.on" : "menu.off")) + "   " +
                  core::Sprintf(a.T("menu.mode"), a.T("mode." + mode));
  a.Draw(s, out.phoneMode, kMargin, 42, kDim);
  out.dy = p.StoryCleared ? drawStoryEntries(a, g, out.phoneMode, s) : 54;
  if (!g.Profile->Debuffs.empty()) {
    // A long list is cut at the screen's edge; the level nodes lie below.
    const std::string line = a.T("hud.debuffs") + ": " + debuffsText(a, g.Profile->Debuffs);
    a.Draw(s, a.fitText(line, kTextW), kMargin, out.dy, kRed);
  }
  return out;
}

}  // namespace

// The selected level's name, and a line of its journey and difficulty.
const MapScene::levelLines& MapScene::levelLinesFor(Game& g, const level::Level* cur) {
  const Assets& a = *g.Assets;
  const bool resume = g.State->Current && g.State->Current->LevelID == cur->ID;
  levelLines& ll = levelLines_;
  if (ll.of == cur && a.KeptLayoutHolds(ll.version) && ll.resume == resume) return ll;
  ll.of = cur;
  ll.version = a.TextsVersion;
  ll.resume = resume;
  std::string name = cur->Name.Get(a.lang) + "  " + cur->Name.Get("ja");
  if (cur->Kind == "side") name = a.T("map.side") + ": " + name;
  if (isExtra(cur)) name = a.T("map.extra") + ": " + name;
  auto chain = g.ChainOf(cur->ID);
  const level::Level* last = chain.empty() ? cur : chain.back().get();
  int diff = std::clamp(cur->Difficulty, 0, 5);
  // A line too long for the screen closes up its blanks, then leaves out
  // the destination's Japanese name (the level's own stands above), and
  // only then is cut.
  std::string stars = repeatText("★", diff) + repeatText("☆", 5 - diff);
  auto detail = [&](bool ja, bool withStars) {
    std::string info =
        core::Sprintf("→ %s%s", ja ? last->Destination.Get("ja") + " " : "", last->Destination.Get("romaji"));
    if (withStars) info += "   " + stars;
    info += core::Sprintf("   %s %d", a.T("map.party"), game::JourneyParty(g, *cur));
    if (chain.size() > 1) info += core::Sprintf("   %s %d", a.T("map.transfers"), std::ssize(chain) - 1);
    if (resume) info += "   " + a.T("map.resume");
    return a.fitFigures(info, kTextW);
  };
  // Still too long: the difficulty moves up to the end of the name line.
  std::string info = detail(true, true);
  if (info.ends_with("..")) info = detail(false, true);
  ll.starsRight = info.ends_with("..") && kMargin + a.Width(name) + 12 + a.Width(stars) <= kTextRight;
  if (ll.starsRight) {
    info = detail(true, false);
    if (info.ends_with("..")) info = detail(false, false);
  }
  // A player's own level may have a name longer than the line.
  ll.name = a.fitText(name, kTextW);
  ll.stars = std::move(stars);
  ll.info = std::move(info);
  return ll;
}

namespace {

// Why the selected level cannot start, or the message of the last action.
void drawMessage(const MapScene& m, Game& g, const level::Level* cur, const statusBlock& st, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const bool isOpen = cur != nullptr && m.open(g, cur);
  const int shortfall = isOpen ? progress::Shortfall(*g.Wallet, game::JourneyFares(g, cur->ID)) : 0;
  if (cur != nullptr && !isOpen) {
    // Beside the status, on a second line when the line below leaves room.
    auto lines = a.wrapLine({{a.T("map.locked"), kRed}}, kScreenW - st.msgX);
    if (lines.size() > 1 && (lines.size() > 2 || kMargin + a.Width(st.phoneMode) + 8 > st.msgX))
      lines = {{{a.fitText(a.T("map.locked"), kScreenW - st.msgX), kRed}}};
    a.drawLines(s, lines, st.msgX, 30);
    return;
  }
  if (cur == nullptr || (m.msg.empty() && shortfall <= 0)) return;
  // A message (an error, the new-game-plus question, a wallet short of the
  // journey's fares) on a panel of its own under the status block, over the
  // level line, so it is read whole.
  std::string text = m.msg;
  if (text.empty()) {
    const int adv = progress::AdvanceFor(shortfall);
    text = core::Sprintf(a.T("map.short"), a.Yen(shortfall), a.Yen(adv), a.Yen(progress::AdvanceOwed(adv)));
  }
  auto lines = a.wrapLine({{text, kRed}}, 296);
  const int h = heightOf(lines) + 6;
  const int y = st.dy + (g.Profile->Debuffs.empty() ? 0 : 12) + 2;
  gfx::FillRect(s, kMargin, y, kTextW, h, kPanel);
  gfx::FillRect(s, kMargin, y, 2, h, kRed);
  notePanel("message", kMargin, y, kTextW, h);
  a.drawLines(s, lines, 14, y + 3);
  closePanel();
}

}  // namespace

void MapScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  drawHead(a, *g.Progress, s);
  const auto& ns = placeSquares(*this);
  drawPaths(*this, ns, s);
  const level::Level* cur = current();
  for (const auto& nd : ns) drawSquare(*this, g, nd, nd.lvl == cur, s);
  const statusBlock st = drawStatus(g, s);
  if (cur != nullptr) {
    const levelLines& ll = levelLinesFor(g, cur);
    a.Draw(s, ll.name, kMargin, 134, kWhite);
    if (ll.starsRight) a.Draw(s, ll.stars, kTextRight - a.Width(ll.stars), 134, kDim);
    a.Draw(s, ll.info, kMargin, 146, kDim);
  }
  // One pixel lower than the old place, so the detail line's box ends above it.
  a.Draw(s, a.T("map.hint"), kMargin, 157, kDim);
  a.Draw(s, a.T("map.hint2"), kMargin, kHintY, kDim);
  drawMessage(*this, g, cur, st, s);
}

}  // namespace ekiroam::scenes
