// The layout of every screen, in both languages, in the states a player can
// reach: while a scene draws, the box of every text is recorded (with the
// panel it is drawn on), and each frame must show every text whole — none
// over another, none off the screen or out of its panel, none cut with two
// dots where the whole text had room — and no HUD panel over the leader or
// his party. The content is the game's own resources folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "autoplay/careful_player.hpp"
#include "core/format.hpp"
#include "core/utf8.hpp"
#include "game/game.hpp"
#include "gfx/png.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "play/level_scene.hpp"
#include "play/pause_scene.hpp"
#include "play/result_scene.hpp"
#include "run_peer.hpp"
#include "scenes/ending_scene.hpp"
#include "scenes/items_scene.hpp"
#include "scenes/keys_scene.hpp"
#include "scenes/lang_scene.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/recover_scene.hpp"
#include "scenes/settings_scene.hpp"
#include "scenes/skills_scene.hpp"
#include "scenes/title_scene.hpp"
#include "scenes/tutorial_scene.hpp"
#include "scenes/words_scene.hpp"
#include "start/start.hpp"
#include "testutil.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using game::Action;
using game::ActionLabelKey;
using game::Game;
using game::kActions;
using game::LevelOutcome;
using game::Options;
using game::Platform;
using game::SaveDamage;
using game::Scene;
using scenes::KeysScene;
using scenes::kTutorialPages;
using scenes::kWordsOrders;
using scenes::LangScene;
using scenes::NewEndingScene;
using scenes::NewItemsScene;
using scenes::NewMapScene;
using scenes::NewSkillsScene;
using scenes::NewWordsScene;
using scenes::RecoverScene;
using scenes::SettingsScene;
using scenes::TitleScene;
using scenes::TutorialScene;
using scenes::WordsOrder;
using ui::activeProbe;
using ui::layoutProbe;
using ui::probeBox;
using ui::probeCut;
using ui::probeText;

namespace {

struct rect {
  int x0, y0, x1, y1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
rect boxOf(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
rect meet(rect a, rect b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
bool inside(rect in, rect out) {
  return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
}

std::string quoted(const probeText& t) {
  return core::Sprintf("%q at (%d, %d) %d wide", t.text, t.x, t.y, t.w);
}

// Two texts side by side on a row keep at least this many pixels between
// them, or they read as one word.
constexpr int kMinGap = 2;

// Pieces of one line may touch where they read on as one: at a blank or a
// punctuation mark, or between Japanese and Japanese or a number (Japanese
// is written without blanks). A Latin word or a mark such as ● or ✓ next to
// another text needs its gap.
bool readsOn(std::string_view left, std::string_view right) {
  if (left.empty() || right.empty()) return true;
  size_t last = left.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(left[last]) & 0xC0) == 0x80) --last;
  const char32_t l = core::DecodeRune(left, last).first, r = core::DecodeRune(right, 0).first;
  auto stop = [](char32_t c) {
    return (c < 0x80 && (std::isspace(static_cast<int>(c)) || std::ispunct(static_cast<int>(c)))) ||
           (c >= 0x3000 && c <= 0x303F) || c == U'・' || (c >= 0xFF01 && c <= 0xFF0F);
  };
  if (stop(l) || stop(r)) return true;
  auto digit = [](char32_t c) { return c >= '0' && c <= '9'; };
  const bool jl = core::IsJapanese(l), jr = core::IsJapanese(r);
  return (jl && (jr || digit(r))) || (jr && digit(l));
}

// The space between a and b when they share a row, a on the left; -1 when
// they do not or b is not to the right of a.
int gapAfter(rect a, rect b) {
  if (std::min(a.y1, b.y1) <= std::max(a.y0, b.y0) || b.x0 < a.x1) return -1;
  return b.x0 - a.x1;
}

// Every fault of one recorded frame, each on a line of its own.
std::vector<std::string> faultsOf(const layoutProbe& p) {
  std::vector<std::string> out;
  const rect screen{0, 0, 320, 180};
  auto panelRect = [&](int i) {
    const probeBox& b = p.panels[static_cast<size_t>(i)];
    return boxOf(b.x, b.y, b.w, b.h);
  };
  auto clips = [&](const probeText& t) {
    return t.panel >= 0 && p.panels[static_cast<size_t>(t.panel)].clips;
  };
  // A panel drawn between two texts that hides the place where they meet.
  auto hidden = [&](const probeText& under, const probeText& over, rect where) {
    for (size_t i = 0; i < p.panels.size(); ++i)
      if (p.panels[i].seq > under.seq && p.panels[i].seq < over.seq &&
          inside(where, panelRect(static_cast<int>(i))))
        return true;
    return false;
  };
  // Recorded boxes that some panel drawn later covers entirely are not on
  // show and cannot collide with anything.
  auto covered = [&](const probeText& t) {
    for (size_t i = 0; i < p.panels.size(); ++i)
      if (p.panels[i].seq > t.seq && static_cast<int>(i) != t.panel &&
          inside(boxOf(t.x, t.y, t.w, t.h), panelRect(static_cast<int>(i))))
        return true;
    return false;
  };
  for (size_t i = 0; i < p.texts.size(); ++i) {
    const probeText& a = p.texts[i];
    const rect ra = boxOf(a.x, a.y, a.w, a.h);
    if (!clips(a) && !inside(ra, screen) && !covered(a)) out.push_back("off the screen: " + quoted(a));
    if (a.panel >= 0 && !clips(a) && !inside(ra, panelRect(a.panel)))
      out.push_back(
          core::Sprintf("out of the %s panel: %s", p.panels[static_cast<size_t>(a.panel)].name, quoted(a)));
    for (size_t j = i + 1; j < p.texts.size(); ++j) {
      const probeText& b = p.texts[j];
      rect m = meet(ra, boxOf(b.x, b.y, b.w, b.h));
      if (a.text == b.text && a.x == b.x && a.y == b.y) continue;  // drawn twice in one place: one text
      if (clips(a) && clips(b) && a.panel == b.panel) continue;    // one scrolling text in two copies
      if (!m.empty()) {
        if (!hidden(a, b, m)) out.push_back("overlap: " + quoted(a) + " and " + quoted(b));
        continue;
      }
      // Touching: the space between them, as wide as the gap they lack.
      const rect rb = boxOf(b.x, b.y, b.w, b.h);
      for (auto [l, r, left, right] : {std::tuple{ra, rb, &a, &b}, std::tuple{rb, ra, &b, &a}}) {
        const int gap = gapAfter(l, r);
        if (gap < 0 || gap >= kMinGap) continue;
        // A cut text always keeps its gap: its two dots would run on.
        const bool cut = std::any_of(p.cuts.begin(), p.cuts.end(), [&](const probeCut& c) {
          return !c.cut.empty() && c.cut == left->text;
        });
        if (!cut && readsOn(left->text, right->text)) continue;
        const rect between{l.x1 - 1, std::max(l.y0, r.y0), r.x0 + 1, std::min(l.y1, r.y1)};
        const probeText& under = left->seq < right->seq ? *left : *right;
        const probeText& over = left->seq < right->seq ? *right : *left;
        if (!hidden(under, over, between) && !covered(a) && !covered(b))
          out.push_back(core::Sprintf("no gap (%d px): %s before %s", gap, quoted(*left), quoted(*right)));
      }
    }
  }
  // A cut text whose whole would have had room where it stands.
  for (const probeCut& c : p.cuts) {
    if (c.cut.empty()) continue;
    for (const probeText& t : p.texts) {
      if (t.text != c.cut) continue;
      const rect whole = boxOf(t.x, t.y, c.fullW, t.h);
      bool room = inside(whole, t.panel >= 0 ? panelRect(t.panel) : screen) && inside(whole, screen);
      // The whole would also have to keep its gap to the next text.
      const rect spaced{whole.x0, whole.y0, whole.x1 + kMinGap, whole.y1};
      for (const probeText& o : p.texts)
        if (&o != &t && !meet(spaced, boxOf(o.x, o.y, o.w, o.h)).empty()) room = false;
      if (room) out.push_back(core::Sprintf("cut although it fits: %q as %q", c.full, c.cut));
    }
  }
  // A HUD panel is see-through: a text of the HUD beneath a later HUD panel
  // (a tip, the ticker, the info box, the minimap, a banner) still shows
  // through and reads as two texts on top of each other, or not at all.
  for (const probeText& t : p.texts) {
    if (t.panel < 0 || !p.panels[static_cast<size_t>(t.panel)].hud) continue;
    for (size_t i = 0; i < p.panels.size(); ++i) {
      const probeBox& b = p.panels[i];
      if (!b.hud || b.seq < t.seq || static_cast<int>(i) == t.panel) continue;
      if (!meet(boxOf(t.x, t.y, t.w, t.h), panelRect(static_cast<int>(i))).empty())
        out.push_back(core::Sprintf("under the %s panel: %s", b.name, quoted(t)));
    }
  }
  // No HUD panel over the leader and his party.
  for (const probeBox& k : p.keepClear) {
    const rect rk = meet(boxOf(k.x, k.y, k.w, k.h), screen);
    if (rk.empty()) continue;
    for (const probeBox& b : p.panels)
      if (b.hud && b.seq > k.seq && !meet(rk, boxOf(b.x, b.y, b.w, b.h)).empty())
        out.push_back(core::Sprintf("the %s covers %s at (%d, %d)", b.name, k.name, k.x, k.y));
  }
  return out;
}

// One state of the game, in one language: the frames of its scenes.
struct shooter {
  Game& g;
  std::string state;
  std::vector<std::string> faults;

  // A scene drawn over another one, as the game stacks them.
  void over(const std::string& scene, std::shared_ptr<Scene> under, Scene& s) {
    g.under = {std::move(under)};
    shot(scene, s);
    g.under.clear();
  }

  void shot(const std::string& scene, Scene& s) {
    layoutProbe probe;
    activeProbe = &probe;
    gfx::Image img(320, 180);
    s.Draw(g, img);
    activeProbe = nullptr;
    auto found = faultsOf(probe);
    // EKIROAM_LAYOUT_PRINT=text lists every text of the frames whose scene name holds it.
    if (const char* want = std::getenv("EKIROAM_LAYOUT_PRINT");
        want != nullptr && scene.find(want) != std::string::npos)
      for (const auto& t : probe.texts)
        std::printf("%s / %s: %s\n", scene.c_str(), g.Assets->lang.c_str(), quoted(t).c_str());
    for (const auto& f : found)
      faults.push_back(core::Sprintf("%s / %s / %s: %s", scene, state, g.Assets->lang, f));
    // EKIROAM_LAYOUT_SHOTS=folder keeps a picture of every frame that failed
    // (of every frame with EKIROAM_LAYOUT_ALL=1), to look at.
    const bool all = std::getenv("EKIROAM_LAYOUT_ALL") != nullptr;
    if (const char* dir = std::getenv("EKIROAM_LAYOUT_SHOTS"); dir != nullptr && (all || !found.empty())) {
      std::string name;
      for (char c : scene + "-" + g.Assets->lang)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      (void)gfx::SavePNG(std::string(dir) + "/" + name + ".png", img);  // a picture to look at; no check
    }
  }
};

struct state {
  std::string name;
  std::function<void(Game&, shooter&)> run;
};

std::unique_ptr<Game> newGame(const std::string& lang, const std::string& save) {
  Options o;
  o.Mute = true;
  o.NoSave = true;
  o.Save = save;
  o.Seed = 1;  // the walks meet the same crowd and signs on every run
  auto r = start::New(o, Platform{});
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().Message());
  if (!r) return nullptr;
  std::unique_ptr<Game> g = std::move(*r);
  g->State->Settings = save::DefaultSettings();
  g->State->Settings->Lang = lang;
  g->ApplySettings();
  return g;
}

// ---- states of the save

void clearLevels(Game& g, size_t mains) {
  size_t n = 0;
  for (const auto& l : g.Levels) {
    if (l->Kind == "leg") continue;
    if (l->Kind != "side" && n++ >= mains) continue;
    g.Progress->RecordLevel(l->ID, true, 3, 480);
  }
}
void clearStory(Game& g) {
  clearLevels(g, 1000);
  g.Progress->StoryCleared = true;
  g.Progress->XP = 123456;
  g.Progress->SkillPoints = 12;
  g.Know->Points = 345;
  g.Wallet->Cash = 123456;
  save::EndlessRecord rec;
  rec.Score = 98765;
  rec.Goals = 23;
  g.State->AddEndless(rec);
}
void ownEverything(Game& g) {
  for (const auto& it : g.Catalog.Items) g.Progress->Give(g.Catalog, it.ID);
  for (const auto& it : g.Catalog.Items) g.Progress->Equip(g.Catalog, it.ID);
}
void threeDebuffs(Game& g) { g.Profile->Debuffs = {{"sore_feet", 3}, {"tired", 2}, {"blisters", 1}}; }
void knowWords(Game& g, int n) {
  for (const auto& w : g.Assets->Dict->Words()) {
    if (n-- <= 0) break;
    g.Know->Learn(w);
  }
}

// Every selection of the map: each main level and each of its side levels.
void allOfMap(Game& g, shooter& sh, bool ngQuestion) {
  auto m = NewMapScene(g);
  for (size_t i = 0; i < m->mains.size(); ++i) {
    m->sel = static_cast<int>(i);
    const auto& sides = m->sides[m->mains[i]->ID];
    for (size_t k = 0; k <= sides.size(); ++k) {
      m->side = static_cast<int>(k);
      m->confirmNG = ngQuestion;
      m->msg = ngQuestion ? g.Assets->T("map.ngplus_confirm") : "";
      sh.shot("map " + m->current()->ID, *m);
      if (!ngQuestion && !g.Progress->Unlocked(g.Levels, m->current()->ID)) {
        m->msg = g.Assets->T("map.locked");
        sh.shot("map locked " + m->current()->ID, *m);
        m->msg.clear();
      }
    }
  }
}

void menus(Game& g, shooter& sh) {
  TitleScene title;
  sh.shot("title", title);
  title.confirm = true;
  title.sel = 3;
  sh.shot("title quit", title);
  LangScene lang;
  sh.shot("language", lang);
  // A damaged save, with and without a dated backup.
  for (bool backup : {true, false}) {
    g.damage =
        SaveDamage{"/home/someone/.config/ekiroam/save.json",
                   "sparfilen /home/someone/.config/ekiroam/save.json är trasig: parse error at line 1, "
                   "column 14: syntax error while parsing object key - unexpected end of input",
                   backup, backup ? *core::ParseRFC3339("2027-01-02T15:40:00+01:00") : core::Time{},
                   "ekiroam -recover backup"};
    RecoverScene recover;
    sh.shot(backup ? "recover" : "recover without backup", recover);
  }
  g.damage.reset();
  auto map = NewMapScene(g);
  SettingsScene settings;
  for (int i = 0; i < 8; ++i) {
    settings.sel = i;
    sh.over(core::Sprintf("settings row %d", i), map, settings);
  }
  // The keys screen: the first rows, the last ones, waiting for a key and
  // refusing one.
  KeysScene keys;
  sh.shot("keys", keys);
  keys.sel = kActions;
  keys.top = kActions + 1 - 10;
  keys.msg = g.Assets->T("keys.defaults_done");
  sh.shot("keys end", keys);
  keys.sel = static_cast<int>(Action::Confirm);
  keys.top = 0;
  keys.slot = 1;
  keys.waiting = true;
  keys.msg = g.Assets->T("keys.press");
  sh.shot("keys waiting", keys);
  keys.waiting = false;
  keys.refused = true;
  keys.msg = core::Sprintf(g.Assets->T("keys.taken"), "W", g.Assets->T(ActionLabelKey(Action::NewGame)));
  sh.shot("keys refused", keys);
  auto skills = NewSkillsScene(g);
  for (size_t i = 0; i < skills->skills.size(); ++i) {
    skills->sel = static_cast<int>(i);
    skills->top = std::max(0, skills->sel - 7);
    skills->msg = g.Assets->T(i % 2 ? "skills.need_req" : "skills.already");
    sh.shot(core::Sprintf("skills row %d", static_cast<int>(i)), *skills);
  }
  skills->msg.clear();  // the legend of the dots takes the message row
  sh.shot("skills legend", *skills);
  // A legend is there to be read whole: it never needs the two dots.
  for (const char* key : {"skills.legend", "words.legend"})
    EXPECT_LE(g.Assets->Width(g.Assets->T(key)), 304) << key << " in " << g.Assets->lang;
  auto items = NewItemsScene(g);
  sh.shot("items", *items);
  if (!items->items.empty()) {
    items->sel = static_cast<int>(items->items.size()) - 1;
    items->top = std::max(0, items->sel - 7);
    items->msg = core::Sprintf(g.Assets->T("items.removed"), items->items.back().Name.Get(g.Assets->lang));
    sh.shot("items last", *items);
  }
  auto words = NewWordsScene(g);
  words->msg = core::Sprintf(g.Assets->TN("words.too_expensive", 3), 3);
  sh.shot("words first page", *words);
  words->sel = static_cast<int>(words->entries.size()) - 1;
  words->top = std::max(0, words->sel - 8);
  sh.shot("words last page", *words);
  // Every order with and without the filter, the search field open and
  // closed, a search that finds nothing and a purchase asked about.
  words = NewWordsScene(g);
  for (int o = 0; o < kWordsOrders; ++o)
    for (bool met : {false, true}) {
      words->order = static_cast<WordsOrder>(o);
      words->metOnly = met;
      words->refresh(g);
      sh.shot(core::Sprintf("words order %d met %v", o, met), *words);
    }
  words->metOnly = false;
  words->typing = true;
  words->query = "xxxxxxxxxxxxxxxxxxxxxxxx";  // the longest query kept
  words->refresh(g);
  sh.shot("words search nothing found", *words);
  words->query = "eki";
  words->refresh(g);
  sh.shot("words search typing", *words);
  words->typing = false;
  sh.shot("words search kept", *words);
  words->query.clear();
  words->refresh(g);
  words->msg = core::Sprintf(g.Assets->TN("words.buy_ask", 5), "運転見合わせ", 5);
  sh.shot("words buy asked", *words);
  TutorialScene tut;
  for (int p = 0; p < kTutorialPages; ++p) {
    tut.page = p;
    sh.shot(core::Sprintf("tutorial page %d", p + 1), tut);
  }
  tut.page = 0;
  tut.offered = true;
  sh.shot("tutorial offered on the first start", tut);
  auto end = NewEndingScene(g);
  for (double t : {0.0, 3.0, 6.9}) {
    end->t = t;
    sh.shot(core::Sprintf("ending flight %.1f", t), *end);
  }
  end->phase = 1;
  sh.shot("ending summary", *end);
  end->phase = 2;
  for (double t = 0; 14 * t < 12.0 * static_cast<double>(end->lines.size()) + 180; t += 1.5) {
    end->t = t;
    sh.shot(core::Sprintf("credits %.1f", t), *end);
  }
}

// ---- level states

std::shared_ptr<LevelScene> levelOf(Game& g, const std::string& id) {
  auto s = game::StartLevel(g, id);
  EXPECT_TRUE(s.has_value()) << id << ": " << (s ? "" : s.error().Message());
  return s ? std::dynamic_pointer_cast<LevelScene>(*s) : nullptr;
}

// The level with the longest name or the longest destination in this language.
std::string longest(Game& g, bool destination) {
  std::string best;
  int w = -1;
  for (const auto& l : g.Levels) {
    int lw = g.Assets->Width(destination ? l->Destination.Get("romaji") : l->Name.Get(g.Assets->lang));
    if (lw > w) w = lw, best = l->ID;
  }
  return best;
}

void minigames(Game& g, shooter& sh) {
  auto s = levelOf(g, "001-flygplatsen");
  if (!s) return;
  sim::Run& r = *s->run;
  const rng::Seed seed = rng::FromInt(9);
  const std::vector<std::string> party = {"Anna", "Björn", "Cecilia", "Davidsson"};
  auto put = [&](sim::MiniGame m, const std::string& name) {
    r.Mini = std::move(m);
    sh.shot(name, *s);
  };
  for (auto st :
       {minigame::TopUpMenu, minigame::TopUpAmount, minigame::TopUpInsert, minigame::TopUpPickMember}) {
    minigame::TopUp t = minigame::NewTopUp(seed, 5000, party);
    t.Stage = st;
    t.Penalty = 1;
    put(std::move(t), core::Sprintf("top-up stage %d", static_cast<int>(st)));
  }
  put(minigame::NewTicket(seed, "羽田空港", 500, {"品川", "新宿", "渋谷", "上野"}, 5000, party),
      "ticket destinations");
  minigame::Ticket seats =
      minigame::NewTicket(seed, "羽田空港", 500, {"品川", "新宿", "渋谷", "上野"}, 5000, party);
  seats.Stage = minigame::TicketChooseSeats;
  put(std::move(seats), "ticket seats");
  minigame::Payer payer;
  payer.Price = 300;
  payer.Options = {{"Anna", false, 0, 100}, {"Davidsson", false, 3, 2000}, {"", true, 0, 5000}};
  payer.Refused = true;
  put(std::move(payer), "kiosk payment");
  put(minigame::NewCarPick(seed, 8, 4, 1.0), "car choice alighting");
  put(minigame::NewCarPick(seed, 4, 2, 0), "car choice");
  put(minigame::NewCrowd(seed, 3, 2, 1.0), "full car");
  for (int crowd : {0, 2}) {
    minigame::Ride ride = minigame::NewRideStops(
        seed, {"浜松町", "天王洲アイル", "大井競馬場前", "流通センター", "羽田空港第3ターミナル", "羽田空港"},
        5, crowd);
    ride.Index = 1;
    put(std::move(ride), core::Sprintf("ride crowd %d", crowd));
  }
  r.Mini = std::monostate{};
  s->openShop(g);
  s->shop->msg = core::Sprintf(g.Assets->T("shop.bought"), "Xxxxxxxxxxxxxx");
  sh.shot("shop", *s);
}

// The result of a run of the level with this ending; the booking as the
// game makes it.
void result(Game& g, shooter& sh, std::shared_ptr<LevelScene> s, const std::string& name,
            const std::function<void(LevelScene&)>& end,
            const std::function<void(LevelOutcome&)>& booked = nullptr) {
  if (!s) return;
  end(*s);
  s->outcome = game::LevelEnded(g, *s->run, s->id);
  if (s->endless) game::EndlessGoalEnded(g, *s->run, s->outcome);
  if (booked) booked(s->outcome);
  ResultScene res(*s->run, s->outcome, s->id, s->endless);
  sh.over("result " + name, s, res);
}

// The review after a won level, over the longest due words and meanings of
// the dictionary: asking, the time running out, each kind of answer, and the
// booking after it with the language point earned.
void review(Game& g, shooter& sh, const std::function<void(LevelScene&)>& won) {
  auto s = levelOf(g, "003-ueno");
  if (!s) return;
  won(*s);
  s->outcome = game::LevelEnded(g, *s->run, s->id);
  ResultScene res(*s->run, s->outcome, s->id, false);
  res.reviewReady = true;
  const auto& a = *g.Assets;
  std::vector<const lang::Entry*> byWord, byMeaning;
  for (const auto& w : a.Dict->Words()) byWord.push_back(a.Dict->Lookup(w));
  byMeaning = byWord;
  std::sort(byWord.begin(), byWord.end(),
            [&](auto* x, auto* y) { return a.Width(x->Word) > a.Width(y->Word); });
  std::sort(byMeaning.begin(), byMeaning.end(), [&](auto* x, auto* y) {
    return a.Width(x->Translation(a.lang)) > a.Width(y->Translation(a.lang));
  });
  for (int i = 0; i < 3; ++i)
    res.review.Items.push_back({byWord[static_cast<size_t>(i)]->Word,
                                {byMeaning[0]->Translation(a.lang), byMeaning[1]->Translation(a.lang),
                                 byMeaning[2]->Translation(a.lang)},
                                i});
  sh.over("review asking", s, res);
  res.review.Cursor = 2;
  res.review.Left = 2;
  sh.over("review time running out", s, res);
  for (int chosen : {0, 1, 3}) {  // right, wrong, out of time
    res.review.Chosen = chosen;
    sh.over(core::Sprintf("review answer %d", chosen), s, res);
  }
  res.review.At = 3;
  res.review.Answered = 3;
  res.review.RightCount = 3;
  res.reviewPoint = true;
  sh.over("review done, result", s, res);
  // Skipped after one answer: the summary says how many were left.
  for (int answered : {1, 0}) {
    res.review.At = static_cast<size_t>(answered);
    res.review.Answered = answered;
    res.review.RightCount = answered;
    res.review.Skipped = true;
    res.reviewPoint = false;
    sh.over(core::Sprintf("review skipped after %d, result", answered), s, res);
  }
}

void results(Game& g, shooter& sh) {
  const auto won = [&](LevelScene& s) {
    sim::Run& r = *s.run;
    r.Boarded = r.Level->Trains.empty() ? nullptr : &r.Level->Trains[0];
    r.Time = 61.5;
    sim::RunPeer::finish(r, r.Boarded, true, "");
    r.LearnedDest = {"羽田", "空港"};
    r.PointsEarned = 12;
  };
  // A first clear with reward items and several levels unlocked at once.
  result(g, sh, levelOf(g, "001-flygplatsen"), "first clear with unlocks", won, [&](LevelOutcome& o) {
    o.NewItems = {"breathable-shirt", "water-bottle", "commuter-blazer"};
    o.Unlocked = {"002-kanda", "s01-asakusa", "011-shinjuku", "014-shin-osaka"};
    o.LevelUps = 1;
    o.NewPoints = 2;
  });
  // Endless goals: one reached (the journey goes on) and one failed (over).
  for (bool reached : {true, false}) {
    g.fixedSeed = reached ? 3 : 4;
    auto e = game::StartEndless(g);
    ASSERT_TRUE(e.has_value()) << e.error().Message();
    result(g, sh, std::dynamic_pointer_cast<LevelScene>(*e),
           reached ? "endless goal reached" : "endless over", [&](LevelScene& s) {
             if (reached)
               won(s);
             else
               sim::RunPeer::finish(*s.run, nullptr, false, "result.lost_time");
           });
  }
  result(g, sh, levelOf(g, "003-ueno"), "won", [&](LevelScene& s) {
    won(s);
    s.run->NewDebuffs = {{"sore_feet", 2}, {"tired", 1}};
  });
  review(g, sh, won);
  for (const char* reason :
       {"result.lost_time", "result.lost_missed", "result.lost_wrong_train", "result.lost_wrong_direction",
        "result.lost_too_far", "result.lost_missed_stop", "result.lost_wrong_stop"}) {
    result(g, sh, levelOf(g, "003-ueno"), reason, [&](LevelScene& s) {
      sim::Run& r = *s.run;
      const bool train = std::string(reason).find("wrong") != std::string::npos ||
                         std::string(reason).find("far") != std::string::npos ||
                         std::string(reason).find("stop") != std::string::npos;
      sim::RunPeer::finish(r, train && !r.Level->Trains.empty() ? &r.Level->Trains.back() : nullptr, false,
                           reason);
      r.NewDebuffs = {{"blisters", 2}};
    });
  }
}

void pauses(Game& g, shooter& sh) {
  auto s = levelOf(g, longest(g, false));
  if (!s) return;
  PauseScene pause(false);
  for (int i = 0; i < 4; ++i) {
    pause.sel = i;
    pause.confirm = i == 3;
    sh.over(core::Sprintf("pause row %d", i), s, pause);
  }
}

// A level's HUD: at its start (the welcome tip), and with a gate refusal, a
// wrong lane and a word just learned.
void hudStates(Game& g, shooter& sh, const std::string& id) {
  auto s = levelOf(g, id);
  if (!s) return;
  s->tips.Update(g, *s->run, s->endless);
  sh.shot("level start " + id, *s);
  if (s->briefing) {  // the card first, then the station under it
    s->briefing = false;
    sh.shot("level start after the briefing " + id, *s);
  }
  sim::Run& r = *s->run;
  s->tips.key = "tip.due";  // the longest tip
  sh.shot("level tip on words that come back " + id, *s);
  r.Time = 8;
  s->tips.Update(g, *s->run, s->endless);
  for (const char* flash : {"hud.gate_denied", "hud.missed_train", "hud.wrong_ticket"}) {
    r.FlashKey = flash;
    r.FlashAt = r.Time;
    r.DeniedAt = r.Time;
    r.WrongLane = true;
    sh.shot(std::string("level ") + flash + " " + id, *s);
  }
}

// A walk through a level, drawn every frame; each frame must keep the
// leader and his party clear of the HUD.
void walk(Game& g, shooter& sh, const std::string& id, bool crowded) {
  auto s = levelOf(g, id);
  if (!s) return;
  sim::Run& r = *s->run;
  s->briefing = false;  // the walk steps the run itself; the card is drawn in the level-start states
  if (crowded)
    for (auto& m : r.Party.Members) m.Meters.Food = 10;
  autoplay::Player w(r);
  for (int tick = 0; tick < 60 * 240 && r.Outcome == sim::OutcomePlaying; ++tick) {
    s->world.Update(g, *s->run);
    s->tips.Update(g, *s->run, s->endless);
    if (r.MiniOpen())
      r.StepMini(1.0 / 60, w.Decide());
    else if (!w.Walk())
      break;
    s->animT = r.Player.Moving() ? s->animT + 1.0 / 60 : 0;
    s->followPlayer();
    sh.shot(core::Sprintf("walk %s %.2fs", id, r.Time), *s);
  }
}

std::vector<state> states() {
  return {
      {"fresh save",
       [](Game& g, shooter& sh) {
         menus(g, sh);
         allOfMap(g, sh, false);
       }},
      {"middle of the campaign",
       [](Game& g, shooter& sh) {
         clearLevels(g, 6);
         knowWords(g, 40);
         allOfMap(g, sh, false);
       }},
      {"story cleared, endless record, cycle 1, all items, three debuffs",
       [](Game& g, shooter& sh) {
         clearStory(g);
         g.Progress->NGPlus = 1;
         ownEverything(g);
         threeDebuffs(g);
         knowWords(g, 100000);
         menus(g, sh);
         allOfMap(g, sh, false);
         allOfMap(g, sh, true);
       }},
      {"story cleared, cycle 20",
       [](Game& g, shooter& sh) {
         clearStory(g);
         g.Progress->NGPlus = 20;
         threeDebuffs(g);
         allOfMap(g, sh, true);
       }},
      {"an empty wallet: the map offers advances, a win repays one",
       [](Game& g, shooter& sh) {
         clearLevels(g, 18);
         g.Wallet->Card = 0;
         g.Wallet->Cash = 0;
         allOfMap(g, sh, false);
         g.Wallet->Owed = 2400;
         result(g, sh, levelOf(g, "021-tokyo-shinkansen"), "won, repaying an advance", [](LevelScene& s) {
           sim::Run& r = *s.run;
           r.Time = 100;
           sim::RunPeer::finish(r, r.Level->Trains.empty() ? nullptr : &r.Level->Trains[0], true, "");
         });
       }},
      {"minigames", minigames},
      {"results", results},
      // The hints naming the pad's buttons, after the pad was used last.
      {"pad hints",
       [](Game& g, shooter& sh) {
         g.padLast = true;
         g.ApplySettings();  // the hints name the pad now
         clearStory(g);
         menus(g, sh);
         allOfMap(g, sh, true);
         minigames(g, sh);
         results(g, sh);
         pauses(g, sh);
         hudStates(g, sh, "001-flygplatsen");
       }},
      {"pause", pauses},
      {"longest level name and destination",
       [](Game& g, shooter& sh) {
         threeDebuffs(g);
         hudStates(g, sh, longest(g, false));
         hudStates(g, sh, longest(g, true));
         hudStates(g, sh, "001-flygplatsen");
       }},
      {"walk through 001-flygplatsen", [](Game& g, shooter& sh) { walk(g, sh, "001-flygplatsen", false); }},
      {"walk through 003-ueno", [](Game& g, shooter& sh) { walk(g, sh, "003-ueno", true); }},
      {"walk through 011-shinjuku", [](Game& g, shooter& sh) { walk(g, sh, "011-shinjuku", true); }},
      // The generated stations, large and busy: their timetables are long.
      {"walk through 015-shibuya-tokyu",
       [](Game& g, shooter& sh) { walk(g, sh, "015-shibuya-tokyu", true); }},
      {"walk through s10-shinjuku", [](Game& g, shooter& sh) { walk(g, sh, "s10-shinjuku", true); }},
      {"walk through s13-shinagawa", [](Game& g, shooter& sh) { walk(g, sh, "s13-shinagawa", true); }},
      {"walk through 021-tokyo-shinkansen",
       [](Game& g, shooter& sh) { walk(g, sh, "021-tokyo-shinkansen", true); }},
  };
}

// The check itself, on hand-made frames of one row: a text at x 10, 40 px
// wide, and a neighbour to its right.
TEST(LayoutCheck, NeighboursOnARowKeepTheirGap) {
  struct tc {
    const char* name;
    std::string left, right;
    int rightX;
    int cutFullW;  // > 0: left is a cut of a text this wide
    std::string fault;
  };
  const tc cases[] = {
      {"a gap of two", "Keihin", "●", 52, 0, ""},
      {"a word against a mark", "Keihin", "●", 50, 0, "no gap (0 px)"},
      {"one pixel apart", "Keihin", "●", 51, 0, "no gap (1 px)"},
      {"overlapping", "Keihin", "●", 49, 0, "overlap"},
      {"Japanese reads on", "中央線", "快速", 50, 0, ""},
      {"a number reads on", "4", "番線", 50, 0, ""},
      {"a blank reads on", "東京", " → ", 50, 0, ""},
      {"punctuation reads on", "渋谷", ". Follow", 50, 0, ""},
      {"kana against romaji", "きちじょうじ", "Kichijoji", 50, 0, "no gap (0 px)"},
      {"a cut against its neighbour", "Minatom..", "Minatomirai", 50, 60, "no gap (0 px)"},
      {"a cut that keeps its gap", "Minatom..", "Minatomirai", 52, 60, ""},
      {"a cut whose whole fits with its gap", "Minatom..", "Minatomirai", 80, 60, "cut although it fits"},
      {"a cut whose whole would touch", "Minatom..", "Minatomirai", 71, 60, ""},
  };
  for (const tc& c : cases) {
    layoutProbe p;
    p.texts.push_back({c.left, 10, 20, 40, 12, -1, 0});
    p.texts.push_back({c.right, c.rightX, 20, 20, 12, -1, 1});
    if (c.cutFullW > 0) p.cuts.push_back({"Minatomirai", c.left, c.cutFullW});
    const auto faults = faultsOf(p);
    if (c.fault.empty()) {
      EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults[0]);
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.name;
      EXPECT_TRUE(faults[0].starts_with(c.fault)) << c.name << ": " << faults[0];
    }
  }
}

void PrintTo(const state& s, std::ostream* os) { *os << s.name; }

class Layout : public ::testing::TestWithParam<state> {};

TEST_P(Layout, EveryTextReadableAndThePartyInSight) {
  testutil::TempDir tmp("ekiroam-layout");
  for (const char* lang : {"sv", "en"}) {
    auto g = newGame(lang, tmp.Path() + "/save.json");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Assets->lang, lang);
    shooter sh{*g, GetParam().name, {}};
    GetParam().run(*g, sh);
    std::string all;
    for (size_t i = 0; i < sh.faults.size() && i < 400; ++i) all += sh.faults[i] + "\n";
    EXPECT_TRUE(sh.faults.empty()) << sh.faults.size() << " faults:\n" << all;
  }
}

std::string stateName(const ::testing::TestParamInfo<state>& info) {
  std::string s;
  for (char c : info.param.name) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::ValuesIn(states()), stateName);

}  // namespace
}  // namespace ekiroam::play
