// What the info box says where the leader stands, by priority: a train at
// this platform, a train coming in beside the leader, a sign underfoot, the
// tile under the leader, and on any other tile why the last gate said no.
#include <cmath>

#include "core/format.hpp"
#include "lang/render.hpp"
#include "play/draw_kit.hpp"
#include "play/hud.hpp"
#include "ui/colors.hpp"
#include "ui/screen.hpp"

namespace ekiroam::play {

using ui::highlightLine;
using ui::recallLine;
using ui::shownLine;

void boxWriter::Text(std::string_view text, gfx::Color c) {
  if (text.empty() || a_.Width(text) > kWideW) {
    Spans({{std::string(text), c}});
    return;
  }
  line& l = next();
  l.resize(1);
  l[0].text.assign(text);
  l[0].col = c;
}

void boxWriter::Spans(const std::vector<span>& spans) {
  for (auto& l : a_.wrapLine(spans, kWideW)) next() = std::move(l);
}

line& boxWriter::next() {
  if (used_ == lines_.size()) lines_.emplace_back();
  return lines_[used_++];
}

namespace {

struct infoCtx {
  boxWriter& out;
  const Assets& a;
  const sim::Run& r;
  const sceneView& v;
  lang::RenderCache& renders;
  infoMeta meta;
  bool hint = false;  // the level offers an English hint here

  // The Japanese and translated lines of a board or sign text; true when a
  // word of it is due for review, which holds its English hint back.
  bool japanese(const std::string& text, const lang::Knowledge* k) {
    const lang::Rendering& ren = renders.Get(*a.Dict, k, text, a.lang);
    const bool readings = r.Know != nullptr && r.Know->ShowsReadings();
    if (v.highlight)
      out.Spans(highlightLine(text, v.level.Destination.Get("ja"), kGreen, kDim));
    else
      out.Spans(shownLine(ren.Japanese, kWhite, k != nullptr && readings));
    if (translationShown(ren)) out.Spans(recallLine(ren.Translated, kWhite));
    return ren.HasDue;
  }
  void say(std::string_view text, gfx::Color c, gfx::Color bar) {
    out.Text(text, c);
    meta.bar = bar;
  }
};

// 1. A train calls at this platform: its board, and what it does now.
bool platformLines(infoCtx& c) {
  auto here = c.r.PlatformHere();
  if (!here || here->Train == nullptr) return false;
  const Assets& a = c.a;
  const level::Train& t = *here->Train;
  const double s = std::ceil(here->Seconds);
  const bool recall = c.japanese(t.BoardText(), c.r.Know);
  if (c.hint && !recall)
    c.out.Spans({{core::Sprintf("%s: Track %s  %s for %s", a.T("hud.english"), t.Track, t.Line.Get("en"),
                                t.Destination.Get("en")),
                  kCyan}});
  const auto phase = c.r.PlatformPhase(c.v.level.At(c.r.Player.Tile)).first;
  if (phase == level::PhaseClosing)
    c.say(core::Sprintf("%s  %.0f s", a.T("hud.closing"), s), kAccent, kAccent);
  else if (here->Boardable)
    c.say(core::Sprintf("%s %.0f s     %s", a.T("hud.departs_in"), s, a.T("hud.board")), kGreen, kGreen);
  else if (phase == level::PhaseArriving)
    c.say(a.T("hud.arriving"), kAccent, kAccent);
  else if (phase == level::PhaseApproaching)
    c.say(core::Sprintf(a.T("hud.approaching"), s), kAccent, kAccent);
  else if (phase == level::PhaseLeaving)
    c.say(core::Sprintf("%s   %s %.0f s", a.T("hud.leaving"), a.T("hud.next_train_in"), s), kDim, kLine);
  else
    c.say(core::Sprintf("%s %.0f s", a.T("hud.next_train_in"), s), kAccent, kAccent);
  if (c.v.fastWait)
    c.out.Text(core::Sprintf(a.T("hud.waiting_fast"), c.v.waitSpeed), kDim);
  else if (c.r.CanWaitForTrain())
    c.out.Text(core::Sprintf(a.T("hud.wait_prompt"), c.v.waitSpeed), kDim);
  return true;
}

// 2. A train comes in beside the leader (a sign underfoot goes first).
bool trainNearLines(infoCtx& c, const level::SignText* sign) {
  sim::TrackInfo near = c.r.NearTrack(2);
  if (!near.Found || near.Distance <= 0 || near.Phase != level::PhaseApproaching || sign != nullptr)
    return false;
  c.say(c.a.T("hud.train_near"), kAccent, kAccent);
  return true;
}

// 3. A sign underfoot: its text, its hint and how to ask for help with it.
bool signLines(infoCtx& c, const level::SignText* sign) {
  if (sign == nullptr) return false;
  const Assets& a = c.a;
  const sim::Run& r = c.r;
  const level::Point L = r.Player.Tile;
  const bool revealed = r.SignRevealed(L);
  c.meta.bar = revealed ? kAccent : kLine;
  const bool recall = c.japanese(sign->Text.Get("ja"), revealed ? nullptr : r.Know);
  // The sentence's English waits while a word of it is to be recalled.
  if (c.hint && !recall) c.out.Spans({{a.T("hud.english") + ": " + sign->Text.Get("en"), kCyan}});
  if (r.Help.Active) {
    c.out.Text(a.T("hud.help_progress"), kDim);
    c.meta.progress = true;
  } else if (!revealed && !r.DueHere().empty()) {
    c.out.Text(a.T("hud.help_due"), kDim);  // no wait for words the player knows
  } else if (!revealed) {
    c.out.Text(core::Sprintf(a.T("hud.help_prompt"), r.HelpWait()), kDim);
  }
  return true;
}

// 4a. A gate: staff on their way, a gate that will not let the party out,
// the way out of a one-way gate.
bool gateLines(infoCtx& c) {
  const Assets& a = c.a;
  const sim::Run& r = c.r;
  if (r.Staff.Active) {
    c.say(a.T("hud.staff_busy"), kDim, kGreen);
    c.meta.progress = true;
    return true;
  }
  if (r.NoExitAt >= 0 && r.Time - r.NoExitAt < 2) {
    c.say(core::Sprintf(a.T("hud.no_exit"), r.StaffWait()), kRed, kRed);
    return true;
  }
  if (c.v.level.OneWayGates && r.CheckedIn() && !r.StaffUnlocked) {
    c.say(core::Sprintf(a.T("hud.staff_prompt"), r.StaffWait()), kAccent, kAccent);
    return true;
  }
  if (c.v.level.OneWayGates && r.StaffUnlocked) {
    c.say(a.T("hud.unlocked_prompt"), kGreen, kGreen);
    return true;
  }
  return false;
}

// 4b. The kiosk, the machine and the toilet: what they offer now.
void kioskLines(infoCtx& c) {
  const Assets& a = c.a;
  if (int m = c.r.KioskCount(); m > 0)
    c.say(core::Sprintf(a.T("hud.kiosk_prompt"), m, c.r.KioskPrice()) + "   " + a.T("hud.shop_prompt"),
          kGreen, kGreen);
  else
    c.say(a.T("hud.kiosk_none") + "   " + a.T("hud.shop_prompt"), kDim, kLine);
}

void machineLines(infoCtx& c) {
  const Assets& a = c.a;
  auto term = c.r.TerminalLines();
  if (!term.empty()) {
    c.out.Text(a.T("hud.terminal"), kDim);
    for (const auto& t : term)
      c.out.Spans(recallLine(c.renders.Get(*a.Dict, c.r.Know, t, a.lang).Translated, kWhite));
  }
  const progress::Wallet& w = *c.r.Wallet;
  if (c.v.level.TicketRequired)
    c.say(core::Sprintf(a.T("hud.machine_ticket"), w.Cash), kGreen, kGreen);
  else
    c.say(core::Sprintf(a.T("hud.machine_topup"), w.Card, w.Cash), kGreen, kGreen);
}

void toiletLines(infoCtx& c) {
  const Assets& a = c.a;
  if (c.r.Facility.Active) {
    c.say(a.T("hud.toilet_busy"), kDim, kGreen);
    c.meta.progress = true;
  } else if (int m = c.r.ToiletCount(); m > 0) {
    c.say(core::Sprintf(a.T("hud.toilet_prompt"), m, c.r.ToiletWait()), kGreen, kGreen);
  } else {
    c.say(a.T("hud.toilet_none"), kDim, kLine);
  }
}

// 4. By the tile under the leader; a gate with nothing to say lets the
// refusal below show.
bool tileLines(infoCtx& c) {
  switch (c.v.level.At(c.r.Player.Tile)) {
    case level::TileGate: return gateLines(c);
    case level::TileKiosk: kioskLines(c); return true;
    case level::TileMachine: machineLines(c); return true;
    case level::TileToilet: toiletLines(c); return true;
    default: return false;
  }
}

// 3a. Why the last gate said no, for two seconds: over a sign or machine
// underfoot too, or the player in front of the gates never learns why.
bool refusalLines(infoCtx& c) {
  const Assets& a = c.a;
  const sim::Run& r = c.r;
  if (r.DeniedAt < 0 || r.Time - r.DeniedAt >= 2) return false;
  const progress::Wallet& w = *r.Wallet;
  std::string why;
  auto missing = r.MembersWithoutFare();
  if (c.v.level.TicketRequired && w.Ticket.empty()) {
    why = a.T("hud.need_ticket");
  } else if (c.v.level.TicketRequired) {
    why = a.T("hud.need_all_tickets");
  } else if (!w.CardUsable()) {
    why = a.T("hud.phone_dead");
  } else if (!missing.empty()) {
    std::string names;
    for (size_t i = 0; i < missing.size(); ++i) names += (i ? ", " : "") + missing[i]->Name;
    why = core::Sprintf(a.T("hud.need_all_cards"), names);
  } else {
    why = a.T("hud.gate_denied");
  }
  c.say(why, kRed, kRed);
  return true;
}

}  // namespace

infoMeta WriteInfo(boxWriter& out, const Assets& a, const sim::Run& r, const sceneView& v,
                   lang::RenderCache& renders) {
  infoCtx c{out, a, r, v, renders, {kLine, false}};
  const level::Point L = r.Player.Tile;
  c.hint = lang::ShowEnglish(v.level.ID, L.X, L.Y, v.level.Difficulty);
  const level::SignText* sign = !r.Player.Moving() ? v.level.SignAt(L) : nullptr;
  if (!platformLines(c) && !trainNearLines(c, sign) && !refusalLines(c) && !signLines(c, sign)) tileLines(c);
  return c.meta;
}

}  // namespace ekiroam::play
