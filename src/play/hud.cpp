// The HUD over the station: the top bar with level, destination, Japanese
// level, time, money and the party's need meters; the info box that says
// what matters where the leader stands; urge badges; the track hint; the
// advertisement ticker of overloaded levels; and the beginner tips.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/utf8.hpp"
#include "game/game.hpp"
#include "lang/render.hpp"
#include "play/draw_kit.hpp"
#include "play/level_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using ui::closePanel;
using ui::highlightLine;
using ui::kAccent;
using ui::kBg;
using ui::kCyan;
using ui::kDim;
using ui::kGreen;
using ui::kLine;
using ui::kPanel;
using ui::kRed;
using ui::kScreenW;
using ui::kTile;
using ui::kWhite;
using ui::notePanel;
using ui::recallLine;
using ui::shownLine;
using ui::span;

namespace {

constexpr gfx::Color kTopBand{24, 20, 37, 200};
constexpr int kTipSec = 7;

// The advertisements of the ticker are texts hud.ad_1, hud.ad_2, … up to
// the first number the language lacks.
std::string adKey(int i) { return "hud.ad_" + std::to_string(i); }

std::string firstRune(const std::string& s) {
  if (s.empty()) return "";
  auto [cp, n] = core::DecodeRune(s, 0);
  (void)cp;
  return s.substr(0, n);
}

std::string lower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

void addWrapped(const Assets& a, std::vector<line>& out, const std::vector<span>& spans) {
  for (auto& l : a.wrapLine(spans, 312)) out.push_back(std::move(l));
}

// One info line; a text too long for the box wraps as the flash does
// instead of running off the screen.
void addLine(const Assets& a, std::vector<line>& out, std::string text, gfx::Color c) {
  addWrapped(a, out, {{std::move(text), c}});
}

// The due word overdue the longest (the first in word order among equals).
const lang::Entry* longestDue(const lang::Dictionary& dict, const lang::Knowledge& k) {
  const lang::Entry* best = nullptr;
  int most = -1;
  for (const auto& w : k.DueWords())
    if (const lang::Entry* e = dict.Lookup(w); e != nullptr && k.Overdue(w) > most)
      best = e, most = k.Overdue(w);
  return best;
}

}  // namespace

infoResult LevelScene::infoLines(const Assets& a, const sim::Run& r) const {
  infoResult out;
  out.bar = kLine;
  const lang::Knowledge* know = r.Know;
  const lang::Dictionary& dict = *a.Dict;
  const level::Point L = r.Player.Tile;
  const level::Tile c = level->At(L);
  const bool standing = !r.Player.Moving();
  const bool hint = lang::ShowEnglish(level->ID, L.X, L.Y, level->Difficulty);
  const std::string destJA = level->Destination.Get("ja");
  const bool readings = know != nullptr && know->ShowsReadings();

  // The Japanese and translated lines of a board or sign text; true when a
  // word of it is due for review, which holds its English hint back.
  auto japanese = [&](const std::string& text, const lang::Knowledge* k) {
    const lang::Rendering& ren = renders.Get(dict, k, text, a.lang);
    if (highlight)
      addWrapped(a, out.lines, highlightLine(text, destJA, kGreen, kDim));
    else
      addWrapped(a, out.lines, shownLine(ren.Japanese, kWhite, k != nullptr && readings));
    if (translationShown(ren)) addWrapped(a, out.lines, recallLine(ren.Translated, kWhite));
    return ren.HasDue;
  };

  // 1. A train calls at this platform.
  if (auto here = r.PlatformHere(); here && here->Train != nullptr) {
    const level::Train& t = *here->Train;
    double s = std::ceil(here->Seconds);
    const bool recall = japanese(t.BoardText(), know);
    if (hint && !recall)
      addWrapped(a, out.lines,
                 {{core::Sprintf("%s: Track %s  %s for %s", a.T("hud.english"), t.Track, t.Line.Get("en"),
                                 t.Destination.Get("en")),
                   kCyan}});
    auto phase = r.PlatformPhase(c).first;
    if (phase == level::PhaseClosing) {
      addLine(a, out.lines, core::Sprintf("%s  %.0f s", a.T("hud.closing"), s), kAccent);
      out.bar = kAccent;
    } else if (here->Boardable) {
      addLine(a, out.lines, core::Sprintf("%s %.0f s     %s", a.T("hud.departs_in"), s, a.T("hud.board")),
              kGreen);
      out.bar = kGreen;
    } else if (phase == level::PhaseArriving) {
      addLine(a, out.lines, a.T("hud.arriving"), kAccent);
      out.bar = kAccent;
    } else if (phase == level::PhaseApproaching) {
      addLine(a, out.lines, core::Sprintf(a.T("hud.approaching"), s), kAccent);
      out.bar = kAccent;
    } else if (phase == level::PhaseLeaving) {
      addLine(a, out.lines, core::Sprintf("%s   %s %.0f s", a.T("hud.leaving"), a.T("hud.next_train_in"), s),
              kDim);
      out.bar = kLine;
    } else {
      addLine(a, out.lines, core::Sprintf("%s %.0f s", a.T("hud.next_train_in"), s), kAccent);
      out.bar = kAccent;
    }
    if (fastWait)
      addLine(a, out.lines, core::Sprintf(a.T("hud.waiting_fast"), kWaitSpeed), kDim);
    else if (r.CanWaitForTrain())
      addLine(a, out.lines, core::Sprintf(a.T("hud.wait_prompt"), kWaitSpeed), kDim);
    return out;
  }

  const level::SignText* sign = standing ? level->SignAt(L) : nullptr;

  // 2. A train comes in beside the leader.
  sim::TrackInfo near = r.NearTrack(2);
  if (near.Found && near.Distance > 0 && near.Phase == level::PhaseApproaching && sign == nullptr) {
    addLine(a, out.lines, a.T("hud.train_near"), kAccent);
    out.bar = kAccent;
    return out;
  }

  // 3. A sign underfoot.
  if (sign != nullptr) {
    bool revealed = r.SignRevealed(L);
    out.bar = revealed ? kAccent : kLine;
    const bool recall = japanese(sign->Text.Get("ja"), revealed ? nullptr : know);
    // The sentence's English waits while a word of it is to be recalled.
    if (hint && !recall)
      addWrapped(a, out.lines, {{a.T("hud.english") + ": " + sign->Text.Get("en"), kCyan}});
    if (r.Help.Active) {
      addLine(a, out.lines, a.T("hud.help_progress"), kDim);
      out.progress = true;
    } else if (!revealed && !r.DueHere().empty()) {
      addLine(a, out.lines, a.T("hud.help_due"), kDim);  // no wait for words the player knows
    } else if (!revealed) {
      addLine(a, out.lines, core::Sprintf(a.T("hud.help_prompt"), r.HelpWait()), kDim);
    }
    return out;
  }

  // 4. By the tile under the leader.
  if (c == level::TileGate) {
    if (r.Staff.Active) {
      addLine(a, out.lines, a.T("hud.staff_busy"), kDim);
      out.bar = kGreen;
      out.progress = true;
      return out;
    }
    if (r.NoExitAt >= 0 && r.Time - r.NoExitAt < 2) {
      addWrapped(a, out.lines, {{core::Sprintf(a.T("hud.no_exit"), r.StaffWait()), kRed}});
      out.bar = kRed;
      return out;
    }
    if (level->OneWayGates && r.CheckedIn() && !r.StaffUnlocked) {
      addWrapped(a, out.lines, {{core::Sprintf(a.T("hud.staff_prompt"), r.StaffWait()), kAccent}});
      out.bar = kAccent;
      return out;
    }
    if (level->OneWayGates && r.StaffUnlocked) {
      addWrapped(a, out.lines, {{a.T("hud.unlocked_prompt"), kGreen}});
      out.bar = kGreen;
      return out;
    }
  } else if (c == level::TileKiosk) {
    if (int m = r.KioskCount(); m > 0) {
      addLine(a, out.lines,
              core::Sprintf(a.T("hud.kiosk_prompt"), m, r.KioskPrice()) + "   " + a.T("hud.shop_prompt"),
              kGreen);
      out.bar = kGreen;
    } else {
      addLine(a, out.lines, a.T("hud.kiosk_none") + "   " + a.T("hud.shop_prompt"), kDim);
      out.bar = kLine;
    }
    return out;
  } else if (c == level::TileMachine) {
    auto term = r.TerminalLines();
    if (!term.empty()) {
      addLine(a, out.lines, a.T("hud.terminal"), kDim);
      for (const auto& t : term) {
        addWrapped(a, out.lines, recallLine(renders.Get(dict, know, t, a.lang).Translated, kWhite));
      }
    }
    const progress::Wallet& w = *r.Wallet;
    if (level->TicketRequired)
      addLine(a, out.lines, core::Sprintf(a.T("hud.machine_ticket"), w.Cash), kGreen);
    else
      addLine(a, out.lines, core::Sprintf(a.T("hud.machine_topup"), w.Card, w.Cash), kGreen);
    out.bar = kGreen;
    return out;
  } else if (c == level::TileToilet) {
    if (r.Facility.Active) {
      addLine(a, out.lines, a.T("hud.toilet_busy"), kDim);
      out.bar = kGreen;
      out.progress = true;
      return out;
    }
    if (int m = r.ToiletCount(); m > 0) {
      addLine(a, out.lines, core::Sprintf(a.T("hud.toilet_prompt"), m, r.ToiletWait()), kGreen);
      out.bar = kGreen;
    } else {
      addLine(a, out.lines, a.T("hud.toilet_none"), kDim);
      out.bar = kLine;
    }
    return out;
  }

  // Any other tile: why the last gate said no.
  if (r.DeniedAt >= 0 && r.Time - r.DeniedAt < 2) {
    const progress::Wallet& w = *r.Wallet;
    std::string why;
    auto missing = r.MembersWithoutFare();
    if (level->TicketRequired && w.Ticket.empty()) {
      why = a.T("hud.need_ticket");
    } else if (level->TicketRequired) {
      why = a.T("hud.need_all_tickets");
    } else if (w.Phone && w.Battery <= 0) {
      why = a.T("hud.phone_dead");
    } else if (!missing.empty()) {
      std::string names;
      for (size_t i = 0; i < missing.size(); ++i) names += (i ? ", " : "") + missing[i]->Name;
      why = core::Sprintf(a.T("hud.need_all_cards"), names);
    } else {
      why = a.T("hud.gate_denied");
    }
    addLine(a, out.lines, why, kRed);
    out.bar = kRed;
  }
  return out;
}

void LevelScene::drawMeters(Game& g, gfx::Image& screen, const sim::Run& r) const {
  const Assets& a = *g.Assets;
  const auto& members = r.Party.Members;
  const int n = static_cast<int>(members.size());
  for (int i = 0; i < n; ++i) {
    const sim::Member& m = members[static_cast<size_t>(i)];
    int x = 316 + 14 * (i - n);
    a.Draw(screen, firstRune(m.Name), x + 2, 0, kDim);
    const double vals[3] = {m.Meters.Food, m.Meters.Drink, m.Meters.Toilet};
    const gfx::Color cols[3] = {kAccent, kCyan, kGreen};
    for (int k = 0; k < 3; ++k) {
      int y = 13 + 3 * k;
      gfx::FillRect(screen, x, y, 11, 2, kLine);
      double v = std::clamp(vals[k], 0.0, 100.0);
      gfx::FillRect(screen, x, y, std::floor(11 * v / 100), 2, vals[k] < 25 ? kRed : cols[k]);
    }
  }
}

int LevelScene::drawUrge(Game& g, gfx::Image& screen, const sim::Member& m, int x, int y) const {
  const Assets& a = *g.Assets;
  std::string text;
  gfx::Color col = kDim;
  switch (m.Urge) {
    case sim::UrgeToilet: text = "WC", col = kRed; break;
    case sim::UrgeThirsty: text = "飲", col = kCyan; break;
    case sim::UrgeHungry: text = "食", col = kAccent; break;
    case sim::UrgeDistracted: text = "?", col = kDim; break;
    default:
      if (m.Meters.Min() <= 0) text = "!!", col = kRed;
      break;
  }
  if (text.empty()) return y;
  int w = a.Width(text);
  // Badges of members standing close together stack upwards instead of
  // covering each other; the same badge over the same spot is shown once.
  IntRect r{x - w / 2 + 7, y - 12, x - w / 2 + 9 + w, y};
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [b, bt] : badges) {
      if (!overlaps(r, b)) continue;
      if (bt == text && b.MaxY == r.MaxY) return r.MinY + 1;
      r.MinY = b.MinY - 12, r.MaxY = b.MinY, moved = true;
      break;
    }
  }
  badges.push_back({r, text});
  gfx::FillRect(screen, r.MinX, r.MinY + 1, w + 2, 11, kPanel);
  a.Draw(screen, text, r.MinX + 1, r.MinY, col);
  return r.MinY + 1;
}

void LevelScene::drawLeaderMark(gfx::Image& screen, int x, int above) const {
  // A little accent arrow pointing down at his head (or at his badge when
  // he wears one), outlined in the background colour so it reads on any floor.
  const int top = above - 7;
  gfx::FillRect(screen, x + 4, top - 1, 9, 2, kBg);
  for (int r = 0; r < 4; ++r) {
    gfx::FillRect(screen, x + 5 + r - 1, top + r + 1, 9 - 2 * r, 1, kBg);
    gfx::FillRect(screen, x + 5 + r, top + r, 7 - 2 * r, 1, kAccent);
  }
}

void LevelScene::textsForLevel() const {
  if (texts.level == level) return;
  texts = textCache{};
  texts.level = level;
  // The departures in track order.
  for (const auto& t : level->Trains) {
    depLine d;
    d.train = &t;
    texts.deps.push_back(std::move(d));
  }
  std::stable_sort(texts.deps.begin(), texts.deps.end(), [](const depLine& p, const depLine& q) {
    return trackBefore(p.train->Track, q.train->Track);
  });
}

void LevelScene::drawModeHint(const Assets& a, gfx::Image& screen, const sim::Run& r) const {
  textsForLevel();
  if (!texts.modeValid || texts.mode != r.Mode || texts.modeLang != a.lang) {
    texts.modeValid = true;
    texts.mode = r.Mode;
    texts.modeLang = a.lang;
    texts.modeHint = modeHintText(a, r);
  }
  const std::string& text = texts.modeHint;
  if (text.empty()) return;
  hintTop = 162;
  hintRect = IntRect{0, 162, a.Width(text) + 8, 180};
  const gfx::Color col = r.Mode == nav::ModeSigns ? kAccent : kGreen;
  gfx::FillRect(screen, 0, 162, a.Width(text) + 8, 18, kPanel);
  notePanel("track hint", 0, 162, a.Width(text) + 8, 18, true);
  a.Draw(screen, text, 4, 165, col);
  closePanel();
}

// The line that says which train to take; empty when the level names none.
std::string LevelScene::modeHintText(const Assets& a, const sim::Run& r) const {
  if (r.Mode == nav::ModeSigns) return a.T("hud.mode_signs");
  std::vector<const level::Train*> correct;
  for (const auto& t : level->Trains)
    if (t.Correct) correct.push_back(&t);
  if (correct.empty()) return "";
  std::string text = core::Sprintf("%s %s %s %s", a.T("hud.take"), lower(a.T("hud.track")), correct[0]->Track,
                                   correct[0]->Line.Get("romaji"));
  if (correct.size() >= 2) text += core::Sprintf(" (+%d)", static_cast<int>(correct.size()) - 1);
  return text;
}

hudTopText LevelScene::layoutTop(const Assets& a, const sim::Run& r, const Game&, hudTopKey key,
                                 double left) const {
  hudTopText out;
  const int n = key.members;
  const lang::Knowledge& know = *r.Know;

  // Line 1: title, destination, Japanese level.
  std::string title = level->Name.Get(a.lang);
  if (level->NumFloors() > 1) title += " " + level->FloorName(key.z);
  if (r.Legs() > 1) title += core::Sprintf(" %d/%d", r.LegNo(), r.Legs());
  // The goal this scene plays, also on its result screen after the run moved
  // on; named by the station it starts from, as the base level's own title
  // may name another destination.
  if (endless) {
    std::string from =
        level->Net ? level->Net->StationName(level->Station, a.lang == "ja" ? "ja" : "romaji") : "";
    if (from.empty()) from = level->Name.Get(a.lang);
    title = core::Sprintf("#%d %s", endlessStep + 1, from);
    if (level->NumFloors() > 1) title += " " + level->FloorName(key.z);
  }
  std::string k = a.T("hud.destination") + ": ";
  // Where to get off this leg, in romaji and Japanese from the start; on a
  // journey the final destination follows it.
  std::string d = level->Destination.Get("romaji");
  // The title has half the bar, or its whole length when that still leaves
  // the shortest destination its room.
  int titleRoom = std::max((316 - 14 * n) / 2, std::min(a.Width(title), 312 - 14 * n - 16 - a.Width(k + d)));
  if (a.Width(title) <= titleRoom + 8) titleRoom = a.Width(title);  // two dots would save next to nothing
  out.title = a.fitText(title, titleRoom);
  out.aw = a.Width(out.title);
  const int aw = out.aw;

  std::string j = " " + level->Destination.Get("ja");
  std::string v = r.IsLastLeg() ? "" : " → " + r.FinalDestination().Get("romaji");
  const std::string cands[4] = {k + d + j + v, k + d + j, k + d + v, k + d};
  std::string dest = cands[3];
  for (const auto& cand : cands) {
    if (aw + a.Width(cand) + 16 <= 312 - 14 * n) {
      dest = cand;
      break;
    }
  }
  // A destination a little too long for its place moves closer to the
  // title before it is cut; it never reaches into the need meters.
  const int gap = aw + a.Width(dest) + 16 > 312 - 14 * n && aw + a.Width(dest) + 8 <= 312 - 14 * n ? 8 : 16;
  out.dest = a.fitText(dest, 312 - 14 * n - aw - gap);
  out.destX = aw + gap;
  out.bw = a.Width(out.dest) + gap - 16;
  const int bw = out.bw;

  std::string jp = core::Sprintf("%s Lv%d·%d", a.T("hud.japanese"), know.Level(), know.Count());
  if (aw + bw + a.Width(jp) + 28 > 312 - 14 * n) jp = core::Sprintf("Lv%d", know.Level());
  out.showJP = aw + bw + a.Width(jp) + 28 <= 312 - 14 * n;
  out.jp = std::move(jp);

  // Line 2: time, money and what else limits the run.
  const progress::Wallet& w = *r.Wallet;
  std::string time;
  if (!key.limited) {
    time = core::Sprintf("%s %3.0fs", a.T("hud.time"), r.Time);
  } else {
    int secs = static_cast<int>(left);
    time = core::Sprintf("%s %d:%02d", a.T("hud.time_left"), secs / 60, secs % 60);
  }
  std::string money = core::Sprintf("%s  %s %s  %s %s", time, a.T("hud.card"), a.Yen(w.Card),
                                    a.T("hud.cash_short"), a.Yen(w.Cash));
  std::vector<std::string> extras;
  if (r.MaxMissed() > 0)
    extras.push_back(core::Sprintf("%s %d/%d", a.T("hud.missed_short"), r.MissedTrains, r.MaxMissed()));
  if (!w.Ticket.empty()) extras.push_back(a.T("hud.ticket") + " " + w.Ticket);
  if (w.Phone) extras.push_back(core::Sprintf("%s %.0f%%", a.T("hud.phone"), w.Battery));
  std::string info;
  while (true) {
    info = money;
    for (const auto& e : extras) info += "  " + e;
    if (extras.empty() || 312 - 14 * n >= a.Width(info) + 4) break;
    extras.pop_back();
  }
  out.info = a.fitText(info, 308 - 14 * n);
  out.infoRed = key.limited && left < 30;
  out.key = std::move(key);
  return out;
}

void LevelScene::drawHUD(Game& g, gfx::Image& screen, const sim::Run& r) const {
  const Assets& a = *g.Assets;
  const int n = static_cast<int>(r.Party.Members.size());
  const lang::Knowledge& know = *r.Know;
  const int z = r.Player.Tile.Z;

  gfx::FillRect(screen, 0, 0, kScreenW, 24, kTopBand);
  notePanel("top bar", 0, 0, 320, 24);

  // The texts of the two top lines change a few times a second at most:
  // they are laid out again only when something they show has changed.
  const progress::Wallet& w = *r.Wallet;
  const bool limited = r.TimeLimit() >= 1;
  const double left = limited ? std::max(0.0, r.TimeLimit() - r.Time) : 0;
  hudTopKey key{level,
                a.lang,
                z,
                r.LegNo(),
                r.Legs(),
                endless ? endlessStep : -1,
                n,
                know.Level(),
                know.Count(),
                know.ShowsDestinationJP(),
                r.IsLastLeg(),
                limited,
                limited ? static_cast<double>(static_cast<int>(left)) : std::nearbyint(r.Time),
                w.Card,
                w.Cash,
                r.MaxMissed(),
                r.MissedTrains,
                w.Ticket,
                w.Phone,
                w.Phone ? std::nearbyint(w.Battery) : 0.0};
  if (!hudTop || !(hudTop->key == key)) hudTop = layoutTop(a, r, g, std::move(key), left);
  const hudTopText& top = *hudTop;
  a.Draw(screen, top.title, 4, 0, kWhite);
  a.Draw(screen, top.dest, top.destX, 0, kAccent);
  if (top.showJP) a.Draw(screen, top.jp, top.aw + top.bw + 28, 0, kDim);
  a.Draw(screen, top.info, 4, 12, top.infoRed ? kRed : kDim);

  drawMeters(g, screen, r);
  closePanel();

  // The info box and, placed around it, the minimap.
  hintTop = kScreenH;
  hintRect = IntRect{};
  if (r.Outcome != sim::OutcomePlaying || r.MiniOpen() || shop || briefing) {
    // No box this frame, so a tip must not make room for one.
    infoBox = IntRect{};
    return;
  }
  infoResult res = infoLines(a, r);
  // The box's lines are kept from frame to frame and overwritten in place,
  // so a box that shows the same text allocates nothing.
  size_t used = 0;
  auto put = [&](std::string_view text, gfx::Color c) {
    // A text too long for the box wraps as the flash does instead of
    // running off the screen.
    if (a.Width(text) > 312) {
      for (auto& l : a.wrapLine({{std::string(text), c}}, 312)) {
        if (used == boxLines.size()) boxLines.emplace_back();
        boxLines[used++] = std::move(l);
      }
      return;
    }
    if (used == boxLines.size()) boxLines.emplace_back();
    line& l = boxLines[used++];
    l.resize(1);
    l[0].text.assign(text);
    l[0].col = c;
  };
  auto putLine = [&](line&& l) {
    if (used == boxLines.size()) boxLines.emplace_back();
    boxLines[used++] = std::move(l);
  };
  auto putWrapped = [&](const std::vector<span>& spans) {
    for (auto& l : a.wrapLine(spans, 312)) putLine(std::move(l));
  };
  for (auto& l : res.lines) putLine(std::move(l));
  if (a.Dict) {
    const lang::Entry* e = a.Dict->Lookup(r.Learned);
    if (!r.Learned.empty() && e != nullptr && r.LearnedAt >= 0 && r.Time - r.LearnedAt < 3)
      put(core::Sprintf("%s: %s = %s (%s)", a.T("hud.learned"), r.Learned, e->Translation(a.lang), e->Romaji),
          kAccent);
  }
  if (!r.Progressed.empty() && r.ProgressedAt >= 0 && r.Time - r.ProgressedAt < 2.5) {
    std::string s = a.T("hud.progress") + ": ";
    for (size_t i = 0; i < r.Progressed.size(); ++i) s += (i ? ", " : "") + r.Progressed[i];
    put(s, kAccent);
  }
  {
    // The urges last for seconds: their line is made again when one changes.
    const auto& ms = r.Party.Members;
    bool same = texts.urgeLang == a.lang && texts.urgeCount == ms.size() && ms.size() <= texts.urges.size();
    for (size_t i = 0; same && i < ms.size(); ++i) same = texts.urges[i] == ms[i].Urge;
    if (!same) {
      std::string s;
      for (const auto& m : ms) {
        if (m.Urge == sim::UrgeNone) continue;
        if (!s.empty()) s += "   ";
        s += m.Name + ": " + a.T("urge." + sim::String(m.Urge));
      }
      texts.urgeLang = a.lang;
      texts.urgeCount = ms.size();
      for (size_t i = 0; i < ms.size() && i < texts.urges.size(); ++i) texts.urges[i] = ms[i].Urge;
      texts.urgeLine = std::move(s);
    }
    if (!texts.urgeLine.empty()) put(texts.urgeLine, kAccent);
  }
  if (r.FlashAt >= 0 && r.Time - r.FlashAt < 2.5 && r.FlashKey != "hud.transfer_done")
    putWrapped({{a.T(r.FlashKey), r.FlashKey == "hud.rescan" ? kAccent : kRed}});
  if (r.WrongLane)
    put(a.T("hud.wrong_lane"), kAccent);
  else if (r.BumpedAt >= 0 && r.Time - r.BumpedAt < 1)
    put(a.T("hud.bump"), kDim);
  if (r.Time < 6 && g.Profile != nullptr && !g.Profile->Debuffs.empty()) {
    std::string s = a.T("hud.debuffs") + ": ";
    for (size_t i = 0; i < g.Profile->Debuffs.size(); ++i) {
      const auto& db = g.Profile->Debuffs[i];
      s += (i ? ", " : "") + core::Sprintf("%s (%d)", a.T("debuff." + db.Kind), db.LevelsLeft);
    }
    put(s, kRed);
  }

  boxLines.resize(used);
  const std::vector<line>& lines = boxLines;
  if (lines.empty()) {
    drawModeHint(a, screen, r);
    infoBox = IntRect{};
    if (!hideMap) drawMinimap(g, screen, r);
    return;
  }
  const int extra = res.progress ? 16 : 8;
  int h = 12 * static_cast<int>(lines.size()) + extra;
  int y = kScreenH - h;
  auto [lx, ly] = r.Player.WorldPos(kTile);
  if (kScreenH - h < static_cast<int>(std::trunc(ly - cam.Y)) + 32) y = 24;
  // Never over the party: the box goes to the half of the screen they are
  // not in, and where both would cover someone, to the one that keeps the
  // leader in sight.
  const IntRect atBottom{0, kScreenH - h, kScreenW, kScreenH}, atTop{0, 24, kScreenW, 24 + h};
  if (coversParty(y == 24 ? atTop : atBottom)) {
    const IntRect& other = y == 24 ? atBottom : atTop;
    if (!coversParty(other)) {
      y = other.MinY;
    } else {
      // Too tall for either half beside the party: the box keeps its first
      // lines (what matters where the leader stands) in the larger free
      // band above or below them.
      int partyTop = 180, partyBottom = 24;
      for (const IntRect& p : partyRects)
        partyTop = std::min(partyTop, p.MinY), partyBottom = std::max(partyBottom, p.MaxY);
      const int below = 180 - partyBottom, above = partyTop - 24;
      const int fit = (std::max(below, above) - extra) / 12;
      if (fit >= 1) {
        if (static_cast<int>(boxLines.size()) > fit) boxLines.resize(static_cast<size_t>(fit));
        h = 12 * static_cast<int>(lines.size()) + extra;
        y = below >= above ? 180 - h : 24;
      } else if (!partyRects.empty() && !overlaps(other, partyRects[0])) {
        y = other.MinY;
      }
    }
  }
  infoBox = IntRect{0, y, kScreenW, y + h};
  if (!hideMap) drawMinimap(g, screen, r);

  gfx::FillRect(screen, 0, y, kScreenW, h, kPanel);
  gfx::FillRect(screen, 0, y, kScreenW, 2, res.bar);
  notePanel("info box", 0, y, kScreenW, h, true);
  a.drawLines(screen, lines, 4, y + 4);
  closePanel();
  if (res.progress) {
    double p = r.HelpProgress();
    if (r.Facility.Active) p = r.FacilityProgress();
    if (r.Staff.Active) p = r.StaffProgress();
    gfx::FillRect(screen, 4, y + h - 7, 312, 4, kLine);
    gfx::FillRect(screen, 4, y + h - 7, std::floor(312 * std::clamp(p, 0.0, 1.0)), 4, kAccent);
  }
}

void LevelScene::drawTicker(Game& g, gfx::Image& screen, const sim::Run& r) const {
  if (!level->Overload || r.MiniOpen() || r.Outcome != sim::OutcomePlaying || !tips.key.empty()) return;
  const Assets& a = *g.Assets;
  if (texts.tickerW < 0 || texts.tickerLang != a.lang) {
    texts.ticker.clear();
    texts.tickerLang = a.lang;
    for (int i = 1; a.Text.contains(adKey(i)); ++i) texts.ticker += a.T(adKey(i)) + "   ★   ";
    // Between the advertisements, the entry of the word longest due: a word
    // the station's signs may not bring back.
    if (const lang::Entry* e = longestDue(*a.Dict, *g.Know))
      texts.ticker +=
          core::Sprintf(a.T("hud.ad_word"), e->Word, e->Romaji, e->Translation(a.lang)) + "   ★   ";
    texts.tickerW = a.Width(texts.ticker);
  }
  const std::string& text = texts.ticker;
  const int w = texts.tickerW;
  if (w == 0) return;
  const bool blue = std::fmod(r.Time, 1.0) < 0.5;
  const int y = tickerRect(r).MinY;
  gfx::FillRect(screen, 0, y, kScreenW, 14,
                blue ? gfx::Color{40, 60, 140, 230} : gfx::Color{120, 30, 60, 230});
  notePanel("ticker", 0, y, 320, 14, true, true);
  const gfx::Color col = blue ? kWhite : gfx::Color{255, 230, 120, 255};
  const double o = std::fmod(30 * r.Time, static_cast<double>(w + kScreenW));
  for (double x : {kScreenW - o, kScreenW - o + w})
    if (x < kScreenW && x + w > 0) a.Draw(screen, text, std::floor(x), y + 1, col);
  closePanel();
}

std::string LevelScene::tipText(const Assets& a, const std::string& key) const {
  std::string s = a.T(key);
  auto replace = [&](const std::string& from, const std::string& to) {
    for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size()))
      s.replace(i, from.size(), to);
  };
  replace("{dest}", level->Destination.Get("romaji"));
  replace("{ja}", level->Destination.Get("ja"));
  return s;
}

namespace {

// No known word has been recalled or forgotten yet: the first word shown for
// recall needs the tip that explains it.
bool neverRecalled(const lang::Knowledge& k) {
  for (const auto& [w, rv] : k.Reviews)
    if (rv.Reps > 0 || rv.Lapses > 0) return false;
  return true;
}

}  // namespace

void LevelScene::updateTips(Game& g) {
  const sim::Run& r = *run;
  // The beginner's tips follow the game's rule for them; the tip on words
  // that come back goes with the first sign that holds one, whenever that is.
  const bool beginner = !endless && g.WantsTips();
  const bool firstRecall = !endless && !r.DueHere().empty() && neverRecalled(*g.Know);
  if (!beginner && !firstRecall && tips.key != "tip.due") {
    tips.key.clear();
    return;
  }
  // A tip that found no room beside the party keeps its seven seconds.
  if (!tips.key.empty() && tips.waiting) tips.since += 1.0 / 60.0;
  if (!tips.key.empty() && r.Time - tips.since < kTipSec) return;
  tips.key.clear();
  bool urge = false;
  for (const auto& m : r.Party.Members) urge = urge || m.Urge != sim::UrgeNone;
  auto here = r.PlatformHere();
  const bool machine = !r.Player.Moving() && level->At(r.Player.Tile) == level::TileMachine;
  const bool ticket = level->TicketRequired;
  const std::pair<const char*, bool> table[] = {
      {"tip.start", beginner},
      {"tip.due", firstRecall},
      {"tip.sign", beginner && r.SignHere() != nullptr},
      {"tip.party", beginner && urge},
      {ticket ? "tip.gate_ticket" : "tip.gate", beginner && (r.DeniedAt >= 0 || r.GatePasses > 0)},
      {ticket ? "tip.machine_ticket" : "tip.machine_topup", beginner && machine},
      {"tip.platform", beginner && here.has_value() && here->Train != nullptr},
      {"tip.transfer", beginner && r.TransferAt >= 0},
  };
  for (const auto& [key, cond] : table) {
    if (!cond || tips.seen.count(key)) continue;
    tips.key = key;
    tips.since = r.Time;
    tips.seen.insert(key);
    return;
  }
}

const std::vector<line>& LevelScene::tipLinesFor(const Assets& a) const {
  textsForLevel();
  if (texts.tipLines.empty() || texts.tipKey != tips.key || texts.tipLang != a.lang) {
    texts.tipKey = tips.key;
    texts.tipLang = a.lang;
    texts.tipLines =
        a.wrapLine(highlightLine(tipText(a, tips.key), level->Destination.Get("ja"), kGreen, kWhite), 304);
  }
  return texts.tipLines;
}

void LevelScene::drawTip(Game& g, gfx::Image& screen, const sim::Run& r) const {
  if (tips.key.empty() || r.MiniOpen() || r.Outcome != sim::OutcomePlaying) return;
  const Assets& a = *g.Assets;
  const auto& lines = tipLinesFor(a);
  // With no room beside the party the tip waits for it to move on.
  const IntRect at = tipRect(r, static_cast<int>(lines.size()));
  tips.waiting = at.MaxY <= at.MinY;
  if (tips.waiting) return;
  const int y = at.MinY, h = at.MaxY - at.MinY;
  gfx::FillRect(screen, 4, y, 312, h, kPanel);
  gfx::FillRect(screen, 4, y, 2, h, kAccent);
  notePanel("tip", 4, y, 312, h, true);
  a.drawLines(screen, lines, 10, y + 3);
  closePanel();
}

void LevelScene::drawBriefing(Game& g, gfx::Image& screen) const {
  const Assets& a = *g.Assets;
  const std::string text = level->Briefing.Get(a.lang);
  auto lines = a.wrapLine(highlightLine(text, level->Destination.Get("ja"), kGreen, kWhite), 280);
  const int h = std::min(144, 12 * static_cast<int>(lines.size()) + 44);
  const int y = (kScreenH - h) / 2 + 6;
  if (static_cast<int>(lines.size()) > (h - 44) / 12) lines.resize(static_cast<size_t>((h - 44) / 12));
  gfx::FillRect(screen, 12, y, 296, h, kPanel);
  gfx::FillRect(screen, 12, y, 296, 3, kAccent);
  notePanel("briefing", 12, y, 296, h);
  a.Draw(screen, a.T("brief.title"), 20, y + 6, kAccent);
  a.drawLines(screen, lines, 20, y + 22);
  a.Draw(screen, a.T("brief.hint"), 20, y + h - 16, kDim);
  closePanel();
}

std::optional<IntRect> LevelScene::bandFor(int x0, int x1, int h, int gap) const {
  // Under the top bar (or under a box there); when that covers the party,
  // at the bottom (or above a box there). A box at the bottom reaches the
  // foot of the screen, however tall it is.
  const bool box = infoBox.MaxY > infoBox.MinY;
  const int top = box && infoBox.MinY < 90 ? infoBox.MaxY + 2 : 26;
  // Either place must also lie on the screen below the top bar and keep
  // clear of a box tall enough to reach the other half.
  auto fits = [&](const IntRect& r) {
    return r.MinY >= 24 && r.MaxY <= kScreenH && !(box && overlaps(r, infoBox)) && !coversParty(r);
  };
  if (IntRect r{x0, top, x1, top + h}; fits(r)) return r;
  const int low = (box && infoBox.MinY >= 90 ? infoBox.MinY : hintTop) - gap - h;
  if (IntRect r{x0, low, x1, low + h}; fits(r)) return r;
  return std::nullopt;
}

IntRect LevelScene::tipRect(const sim::Run& r, int lines) const {
  if (lines <= 0 || tips.key.empty() || r.MiniOpen() || r.Outcome != sim::OutcomePlaying) return {};
  return bandFor(4, 316, 12 * lines + 6, 2).value_or(IntRect{});
}

std::string LevelScene::bannerText(const Assets& a, const sim::Run& r) const {
  if (r.TransferAt < 0 || r.Time - r.TransferAt >= 3 || r.MiniOpen() || r.Outcome != sim::OutcomePlaying)
    return "";
  return a.T("hud.transfer_done");
}

IntRect LevelScene::bannerRect(const Assets& a, const sim::Run& r) const {
  const std::string text = bannerText(a, r);
  if (text.empty()) return {};
  const int w = a.Width(text) + 16, x = (320 - w) / 2;
  // In the middle of the screen, clear of the party and of the bands laid
  // out before it: the info box, the tip and the ticker.
  std::vector<IntRect> avoid = partyRects;
  if (infoBox.MaxY > infoBox.MinY) avoid.push_back(infoBox);
  const int tipCount = tips.key.empty() ? 0 : static_cast<int>(tipLinesFor(a).size());
  for (const IntRect& band : {tipRect(r, tipCount), tickerRect(r), hintRect})
    if (band.MaxY > band.MinY) avoid.push_back(band);
  if (auto at = slideClear(x, w, 20, 60, 176, avoid)) return *at;
  if (auto at = slideClear(x, w, 20, 60, 26, avoid)) return *at;
  return {};
}

IntRect LevelScene::tickerRect(const sim::Run& r) const {
  if (!level->Overload || r.MiniOpen() || r.Outcome != sim::OutcomePlaying || !tips.key.empty()) return {};
  // Where it covers the party both ways it keeps its place under the top bar.
  const bool box = infoBox.MaxY > infoBox.MinY;
  const int top = box && infoBox.MinY < 90 ? infoBox.MaxY + 2 : 26;
  return bandFor(0, 320, 14, 0).value_or(IntRect{0, top, 320, top + 14});
}

}  // namespace ekiroam::play
