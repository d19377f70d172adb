#include "play/hud.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/utf8.hpp"
#include "play/draw_kit.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"
#include "ui/screen.hpp"

namespace ekiroam::play {

using ui::kTextRight;

namespace {

constexpr gfx::Color kTopBand{24, 20, 37, 200};
constexpr int kMeterW = 14;  // one member's need meters at the right end of the top bar

void drawMeters(const Assets& a, gfx::Image& screen, const sim::Run& r) {
  const auto& members = r.Party.Members;
  const int n = std::ssize(members);
  for (int i = 0; i < n; ++i) {
    const sim::Member& m = members[static_cast<size_t>(i)];
    int x = kWideRight + kMeterW * (i - n);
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

// Line 1 of the top bar: title, destination, Japanese level, side by side
// before the need meters of n members.
void layoutTitle(hudTopText& out, const Assets& a, const sim::Run& r, const sceneView& v, int z, int n) {
  const level::Level& lvl = v.level;
  const int room = kTextRight - kMeterW * n;  // the line's texts end here
  std::string title = lvl.Name.Get(a.lang);
  if (lvl.NumFloors() > 1) title += " " + lvl.FloorName(z);
  if (r.Legs() > 1) title += core::Sprintf(" %d/%d", r.LegNo(), r.Legs());
  // The goal this scene plays, also on its result screen after the run moved
  // on; named by the station it starts from, as the base level's own title
  // may name another destination.
  if (v.endless) {
    std::string from = lvl.Net ? lvl.Net->StationName(lvl.Station, a.lang == "ja" ? "ja" : "romaji") : "";
    if (from.empty()) from = lvl.Name.Get(a.lang);
    title = core::Sprintf("#%d %s", v.endlessStep + 1, from);
    if (lvl.NumFloors() > 1) title += " " + lvl.FloorName(z);
  }
  std::string k = a.T("hud.destination") + ": ";
  // Where to get off this leg, in romaji and Japanese from the start; on a
  // journey the final destination follows it.
  std::string d = lvl.Destination.Get("romaji");
  // The title has half the bar, or its whole length when that still leaves
  // the shortest destination its room.
  int titleRoom =
      std::max((kWideRight - kMeterW * n) / 2, std::min(a.Width(title), room - 16 - a.Width(k + d)));
  if (a.Width(title) <= titleRoom + 8) titleRoom = a.Width(title);  // two dots would save next to nothing
  out.title = a.fitText(title, titleRoom);
  out.aw = a.Width(out.title);
  const int aw = out.aw;

  std::string j = " " + lvl.Destination.Get("ja");
  std::string far = r.IsLastLeg() ? "" : " → " + r.FinalDestination().Get("romaji");
  const std::string cands[4] = {k + d + j + far, k + d + j, k + d + far, k + d};
  std::string dest = cands[3];
  for (const auto& cand : cands) {
    if (aw + a.Width(cand) + 16 <= room) {
      dest = cand;
      break;
    }
  }
  // A destination a little too long for its place moves closer to the
  // title before it is cut; it never reaches into the need meters.
  const int gap = aw + a.Width(dest) + 16 > room && aw + a.Width(dest) + 8 <= room ? 8 : 16;
  out.dest = a.fitText(dest, room - aw - gap);
  out.destX = aw + gap;
  out.bw = a.Width(out.dest) + gap - 16;
  const int bw = out.bw;

  const lang::Knowledge& know = *r.Know;
  std::string jp = core::Sprintf("%s Lv%d·%d", a.T("hud.japanese"), know.Level(), know.Count());
  if (aw + bw + a.Width(jp) + 28 > room) jp = core::Sprintf("Lv%d", know.Level());
  out.showJP = aw + bw + a.Width(jp) + 28 <= room;
  out.jp = std::move(jp);
}

// Line 2: time, money and what else limits the run, as much as fits. It is
// written over the last second's strings, so the clock's every step formats
// in place.
void layoutInfo(hudTopText& out, const Assets& a, const sim::Run& r, bool limited, double left, int n) {
  const int room = kTextRight - kMeterW * n;
  const progress::Wallet& w = *r.Wallet;
  if (!limited) {
    core::SprintfTo(out.time, "%s %3.0fs", a.T("hud.time"), r.Time);
  } else {
    int secs = static_cast<int>(left);
    core::SprintfTo(out.time, "%s %d:%02d", a.T("hud.time_left"), secs / 60, secs % 60);
  }
  core::SprintfTo(out.money, "%s  %s %s  %s %s", out.time, a.T("hud.card"), a.Yen(w.Card),
                  a.T("hud.cash_short"), a.Yen(w.Cash));
  size_t extras = 0;
  if (r.MaxMissed() > 0)
    core::SprintfTo(out.extras[extras++], "%s %d/%d", a.T("hud.missed_short"), r.MissedTrains, r.MaxMissed());
  if (!w.Ticket.empty()) out.extras[extras++].assign(a.T("hud.ticket")).append(" ").append(w.Ticket);
  if (w.Phone) core::SprintfTo(out.extras[extras++], "%s %.0f%%", a.T("hud.phone"), w.Battery);
  std::string& info = out.info;
  while (true) {
    info.assign(out.money);
    for (size_t i = 0; i < extras; ++i) info.append("  ").append(out.extras[i]);
    if (extras == 0 || room >= a.Width(info) + 4) break;
    --extras;
  }
  a.fitInPlace(info, room - 4);
  out.infoRed = limited && left < 30;
}

}  // namespace

void Hud::drawTop(Game& g, gfx::Image& screen, const sim::Run& r, const sceneView& v) {
  const Assets& a = *g.Assets;
  const lang::Knowledge& know = *r.Know;
  gfx::FillRect(screen, 0, 0, kScreenW, kHudBarH, kTopBand);
  notePanel("top bar", 0, 0, kScreenW, kHudBarH);

  // The texts of the two top lines change a few times a second at most:
  // they are laid out again only when something they show has changed.
  const progress::Wallet& w = *r.Wallet;
  const bool limited = r.TimeLimit() >= 1;
  const double left = limited ? std::max(0.0, r.TimeLimit() - r.Time) : 0;
  const int members = std::ssize(r.Party.Members);
  hudTitleKey title{&v.level,
                    a.TextsVersion,
                    a.lang,
                    r.Player.Tile.Z,
                    r.LegNo(),
                    r.Legs(),
                    v.endless ? v.endlessStep : -1,
                    members,
                    know.Level(),
                    know.Count(),
                    know.ShowsDestinationJP(),
                    r.IsLastLeg()};
  if (top_.titleKey != title) {
    layoutTitle(top_, a, r, v, title.z, members);
    top_.titleKey = std::move(title);
  }
  // Line 2 changes every second: its key is compared and kept field by
  // field, so that nothing is copied while the clock runs.
  const double shownTime = limited ? static_cast<double>(static_cast<int>(left)) : std::nearbyint(r.Time);
  const double battery = w.Phone ? std::nearbyint(w.Battery) : 0.0;
  hudInfoKey& k = top_.infoKey;
  if (k.textsVersion != a.TextsVersion || k.members != members || k.limited != limited ||
      k.shownTime != shownTime || k.card != w.Card || k.cash != w.Cash || k.maxMissed != r.MaxMissed() ||
      k.missed != r.MissedTrains || k.ticket != w.Ticket || k.phone != w.Phone || k.battery != battery) {
    layoutInfo(top_, a, r, limited, left, members);
    k.textsVersion = a.TextsVersion, k.members = members, k.limited = limited, k.shownTime = shownTime;
    k.card = w.Card, k.cash = w.Cash, k.maxMissed = r.MaxMissed(), k.missed = r.MissedTrains;
    k.ticket.assign(w.Ticket), k.phone = w.Phone, k.battery = battery;
  }
  const hudTopText& top = top_;
  a.Draw(screen, top.title, kInset, 0, kWhite);
  a.Draw(screen, top.dest, top.destX, 0, kAccent);
  if (top.showJP) a.Draw(screen, top.jp, top.aw + top.bw + 28, 0, kDim);
  a.Draw(screen, top.info, kInset, kLineH, top.infoRed ? kRed : kDim);

  drawMeters(a, screen, r);
  closePanel();
}

infoResult Hud::InfoLines(const Assets& a, const sim::Run& r, const sceneView& v) {
  infoResult out;
  boxWriter w(a, out.lines);
  const infoMeta meta = WriteInfo(w, a, r, v, renders_);
  w.Finish();
  out.bar = meta.bar;
  out.progress = meta.progress;
  return out;
}

const std::string& Hud::urgeLine(const Assets& a, const sim::Run& r) {
  // The urges last for seconds: their line is made again when one changes.
  const auto& ms = r.Party.Members;
  bool same = urgeLang_ == a.lang && urgeCount_ == ms.size() && ms.size() <= urges_.size();
  for (size_t i = 0; same && i < ms.size(); ++i) same = urges_[i] == ms[i].Urge;
  if (same) return urgeLine_;
  std::string s;
  for (const auto& m : ms) {
    if (m.Urge == sim::UrgeNone) continue;
    if (!s.empty()) s += "   ";
    s += m.Name + ": " + a.T("urge." + sim::String(m.Urge));
  }
  urgeLang_ = a.lang;
  urgeCount_ = ms.size();
  for (size_t i = 0; i < ms.size() && i < urges_.size(); ++i) urges_[i] = ms[i].Urge;
  urgeLine_ = std::move(s);
  return urgeLine_;
}

// Under what the place says, the run's passing messages: a word just
// learned, skills that grew, the party's urges, a flash, a wrong lane or a
// bump, and at the start the debuffs the party carries.
void Hud::writeMessages(Game& g, boxWriter& out, const sim::Run& r) {
  const Assets& a = *g.Assets;
  if (a.Dict) {
    const lang::Entry* e = a.Dict->Lookup(r.Learned);
    if (!r.Learned.empty() && e != nullptr && r.LearnedAt >= 0 && r.Time - r.LearnedAt < 3)
      out.Text(
          core::Sprintf("%s: %s = %s (%s)", a.T("hud.learned"), r.Learned, e->Translation(a.lang), e->Romaji),
          kAccent);
  }
  if (!r.Progressed.empty() && r.ProgressedAt >= 0 && r.Time - r.ProgressedAt < 2.5) {
    std::string s = a.T("hud.progress") + ": ";
    for (size_t i = 0; i < r.Progressed.size(); ++i) s += (i ? ", " : "") + r.Progressed[i];
    out.Text(s, kAccent);
  }
  if (const std::string& urges = urgeLine(a, r); !urges.empty()) out.Text(urges, kAccent);
  if (r.FlashAt >= 0 && r.Time - r.FlashAt < 2.5 && r.FlashKey != "hud.transfer_done")
    out.Spans({{a.T(r.FlashKey), r.FlashKey == "hud.rescan" ? kAccent : kRed}});
  if (r.WrongLane)
    out.Text(a.T("hud.wrong_lane"), kAccent);
  else if (r.BumpedAt >= 0 && r.Time - r.BumpedAt < 1)
    out.Text(a.T("hud.bump"), kDim);
  if (r.Time < 6 && g.Profile != nullptr && !g.Profile->Debuffs.empty()) {
    out.Text(a.T("hud.debuffs") + ": " + scenes::debuffsText(a, g.Profile->Debuffs), kRed);
  }
}

infoMeta Hud::writeBox(Game& g, const sim::Run& r, const sceneView& v) {
  boxWriter out(*g.Assets, boxLines_);
  const infoMeta meta = WriteInfo(out, *g.Assets, r, v, renders_);
  writeMessages(g, out, r);
  out.Finish();
  return meta;
}

std::pair<int, int> Hud::placeBox(const sim::Run& r, const sceneView& v, const world::WorldFrame& seen,
                                  int extra) {
  int h = kLineH * std::ssize(boxLines_) + extra;
  int y = kScreenH - h;
  // A box at the bottom that would come closer than a tile under the
  // leader's feet goes to the top.
  auto [lx, ly] = r.Player.WorldPos(kTile);
  if (kScreenH - h < static_cast<int>(std::trunc(ly - v.cam.Y)) + 2 * kTile) y = kHudBarH;
  // Never over the party: the box goes to the half of the screen they are
  // not in, and where both would cover someone, to the one that keeps the
  // leader in sight.
  const IntRect atBottom{0, kScreenH - h, kScreenW, kScreenH}, atTop{0, kHudBarH, kScreenW, kHudBarH + h};
  if (!seen.CoversParty(y == kHudBarH ? atTop : atBottom)) return {y, h};
  const IntRect& other = y == kHudBarH ? atBottom : atTop;
  if (!seen.CoversParty(other)) return {other.MinY, h};
  // Too tall for either half beside the party: the box keeps its first
  // lines (what matters where the leader stands) in the larger free band
  // above or below them.
  int partyTop = kScreenH, partyBottom = kHudBarH;
  for (const IntRect& p : seen.Party)
    partyTop = std::min(partyTop, p.MinY), partyBottom = std::max(partyBottom, p.MaxY);
  const int below = kScreenH - partyBottom, above = partyTop - kHudBarH;
  const int fit = (std::max(below, above) - extra) / kLineH;
  if (fit >= 1) {
    if (std::ssize(boxLines_) > fit) boxLines_.resize(static_cast<size_t>(fit));
    h = kLineH * std::ssize(boxLines_) + extra;
    return {below >= above ? kScreenH - h : kHudBarH, h};
  }
  if (!seen.Party.empty() && !Overlaps(other, seen.Party[0])) return {other.MinY, h};
  return {y, h};
}

void Hud::drawBox(const Assets& a, gfx::Image& screen, const sim::Run& r, const infoMeta& meta, int y,
                  int h) const {
  gfx::FillRect(screen, 0, y, kScreenW, h, kPanel);
  gfx::FillRect(screen, 0, y, kScreenW, 2, meta.bar);
  notePanel("info box", 0, y, kScreenW, h, true);
  a.drawLines(screen, boxLines_, kInset, y + 4);
  closePanel();
  if (!meta.progress) return;
  double p = r.HelpProgress();
  if (r.Facility.Active) p = r.FacilityProgress();
  if (r.Staff.Active) p = r.StaffProgress();
  gfx::FillRect(screen, kInset, y + h - 7, kWideW, 4, kLine);
  gfx::FillRect(screen, kInset, y + h - 7, std::floor(kWideW * std::clamp(p, 0.0, 1.0)), 4, kAccent);
}

namespace {

// The line that says which train to take; empty when the level names none.
std::string modeHintText(const Assets& a, const sim::Run& r, const level::Level& lvl) {
  if (r.Mode == nav::ModeSigns) return a.T("hud.mode_signs");
  std::vector<const level::Train*> correct;
  for (const auto& t : lvl.Trains)
    if (t.Correct) correct.push_back(&t);
  if (correct.empty()) return "";
  std::string text = core::Sprintf("%s %s %s %s", a.T("hud.take"), core::AsciiLower(a.T("hud.track")),
                                   correct[0]->Track, correct[0]->Line.Get("romaji"));
  if (correct.size() >= 2) text += core::Sprintf(" (+%d)", std::ssize(correct) - 1);
  return text;
}

}  // namespace

hudFrame Hud::drawModeHint(const Assets& a, gfx::Image& screen, const sim::Run& r, const sceneView& v) {
  if (modeLevel_ != &v.level || mode_ != r.Mode || modeLang_ != a.lang) {
    modeLevel_ = &v.level;
    mode_ = r.Mode;
    modeLang_ = a.lang;
    modeHint_ = modeHintText(a, r, v.level);
  }
  const std::string& text = modeHint_;
  hudFrame out;
  if (text.empty()) return out;
  const int w = a.Width(text) + 8, top = kScreenH - 18;
  out.hintTop = top;
  out.hint = IntRect{0, top, w, kScreenH};
  const gfx::Color col = r.Mode == nav::ModeSigns ? kAccent : kGreen;
  gfx::FillRect(screen, 0, top, w, 18, kPanel);
  notePanel("track hint", 0, top, w, 18, true);
  a.Draw(screen, text, kInset, top + 3, col);
  closePanel();
  return out;
}

hudFrame Hud::Draw(Game& g, gfx::Image& screen, const sim::Run& r, const sceneView& v,
                   const world::WorldFrame& seen) {
  const Assets& a = *g.Assets;
  drawTop(g, screen, r, v);
  // Under a minigame, the shop, the briefing card or the result there is no
  // box, so a tip must not make room for one.
  if (!v.open) return {};
  const infoMeta meta = writeBox(g, r, v);
  if (boxLines_.empty()) return drawModeHint(a, screen, r, v);
  auto [y, h] = placeBox(r, v, seen, meta.progress ? 16 : 8);
  drawBox(a, screen, r, meta, y, h);
  hudFrame out;
  out.infoBox = IntRect{0, y, kScreenW, y + h};
  return out;
}

}  // namespace ekiroam::play
