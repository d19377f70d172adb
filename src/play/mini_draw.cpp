// The minigame screens laid over the station: the card charger, the ticket
// machine with its seat map, the kiosk payment, the choice of car, the push
// into a full car and the ride with its stop display. Each has a big
// Japanese heading as a real station would show, a title in the player's
// language, the game's state and a key hint. They only read the game.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/overloaded.hpp"
#include "core/utf8.hpp"
#include "game/game.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/rand_src.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "play/draw_kit.hpp"
#include "play/level_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using ui::closePanel;
using ui::kAccent;
using ui::kCyan;
using ui::kDim;
using ui::kGreen;
using ui::kLine;
using ui::kPanel;
using ui::kRed;
using ui::kWhite;
using ui::notePanel;
using ui::recallLine;
using ui::shownLine;

namespace {

constexpr gfx::Color kHigh{90, 105, 136, 255};  // highlighted button, taken seat
constexpr gfx::Color kPink{255, 150, 200, 255};

const char* crowdName(int c) {
  static const char* names[3] = {"low", "mid", "high"};
  return names[std::clamp(c, 0, 2)];
}

std::string firstRune(const std::string& s) {
  if (s.empty()) return "";
  return s.substr(0, core::DecodeRune(s, 0).second);
}

struct miniCtx {
  const Assets& a;
  gfx::Image& screen;
  const sim::Run& run;
  const level::Level& lvl;
  int x0, y0, x1, y1;

  int left() const { return x0 + 8; }
  void heading(const std::string& jp, gfx::Color c, const std::string& titleKey, int titleX) const {
    a.DrawBig(screen, jp, x0 + 8, y0 + 8, c);
    a.Draw(screen, a.T(titleKey), titleX, y0 + 10, kWhite);
  }
  void hint(const std::string& key, gfx::Color c = kDim) const {
    a.Draw(screen, a.T(key), x0 + 8, y1 - 16, c);
  }
  void cursorBar(int x, int y, int w) const { gfx::FillRect(screen, x, y - 1, w, 12, kLine); }
  // A Japanese text as the player can read it, on one line; a word due for
  // review carries the "?" of recall.
  void jp(const std::string& text, int x, int y) const {
    lang::Rendering r = lang::Render(*a.Dict, run.Know, text, a.lang);
    a.drawLines(screen, {recallLine(r.Japanese, kWhite)}, x, y);
  }
};

void drawTopUp(const miniCtx& c, const minigame::TopUp& t) {
  const Assets& a = c.a;
  c.heading("チャージ", kAccent, "mini.topup.title", c.x0 + 68);
  const int y = c.y0 + 28;
  switch (t.Stage) {
    case minigame::TopUpPickMember: {
      a.Draw(c.screen, a.T("mini.topup.member"), c.left(), y, kDim);
      for (size_t i = 0; i < t.Members.size(); ++i) {
        int ry = c.y0 + 44 + 12 * static_cast<int>(i);
        int bal =
            i == 0 ? c.run.Wallet->Card : (i < c.run.Party.Members.size() ? c.run.Party.Members[i].Card : 0);
        bool cur = static_cast<int>(i) == t.Cursor;
        if (cur) c.cursorBar(c.x0 + 6, ry, 200);
        a.Draw(c.screen, core::Sprintf("%-8s %6s", t.Members[i], a.Yen(bal)), c.left(), ry,
               cur ? kAccent : kWhite);
      }
      break;
    }
    case minigame::TopUpMenu: {
      a.Draw(c.screen, a.T("mini.topup.pick"), c.left(), y, kDim);
      for (size_t i = 0; i < t.Buttons.size(); ++i) {
        int bx = i % 2 == 0 ? c.x0 : c.x0 + 140;
        int by = c.y0 + 26 * static_cast<int>(i / 2);
        gfx::FillRect(c.screen, bx + 8, by + 44, 132, 22, static_cast<int>(i) == t.Cursor ? kHigh : kLine);
        c.jp(t.Buttons[i], bx + 14, by + 49);
      }
      if (t.Penalty > 0) a.Draw(c.screen, "ピッ！  " + a.T("mini.topup.wrong"), c.x0 + 8, c.y0 + 100, kRed);
      break;
    }
    case minigame::TopUpAmount: {
      a.Draw(c.screen, a.T("mini.topup.amount"), c.left(), y, kDim);
      for (size_t i = 0; i < t.Amounts.size(); ++i) {
        int ry = c.y0 + 44 + 12 * static_cast<int>(i);
        bool cur = static_cast<int>(i) == t.Cursor;
        if (cur) c.cursorBar(c.x0 + 6, ry, 120);
        a.Draw(c.screen, core::Sprintf("%d円  (%s)", t.Amounts[i], a.Yen(t.Amounts[i])), c.left(), ry,
               cur ? kAccent : kWhite);
      }
      break;
    }
    case minigame::TopUpInsert: {
      a.Draw(c.screen, core::Sprintf(a.T("mini.topup.feed"), t.Amount), c.left(), y, kWhite);
      int w = c.x1 - c.x0 - 16;
      gfx::FillRect(c.screen, c.left(), c.y0 + 48, w, 8, kLine);
      gfx::FillRect(c.screen, c.left(), c.y0 + 48, std::floor(w * std::clamp(t.Fill, 0.0, 1.0)), 8, kGreen);
      break;
    }
  }
  c.hint("mini.cancel");
}

std::string prefText(const Assets& a, const minigame::Ticket& t, const minigame::SeatPref& p) {
  switch (p.Kind) {
    case minigame::PrefWindow: return a.T("seat.window");
    case minigame::PrefAisle: return a.T("seat.aisle");
    case minigame::PrefLeft: return a.T("seat.left");
    case minigame::PrefRight: return a.T("seat.right");
    case minigame::PrefBeside: {
      std::string who =
          p.With >= 0 && static_cast<size_t>(p.With) < t.Members.size() ? t.Members[p.With] : "";
      return core::Sprintf(a.T("seat.with"), who);
    }
  }
  return "";
}

void drawSeats(const miniCtx& c, const minigame::Ticket& t, int x, int y) {
  const Assets& a = c.a;
  std::string current =
      t.Current >= 0 && static_cast<size_t>(t.Current) < t.Members.size() ? t.Members[t.Current] : "";
  a.Draw(c.screen, core::Sprintf(a.T("mini.seat.hint"), current), x, y, kDim);
  a.Draw(c.screen, a.T("seat.front"), x + 2, y + 14, kDim);
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 4; ++col) {
      int bx = x + 24 * col + (col >= 2 ? 10 : 0), by = y + 26 + 21 * r;
      int owner = -1;
      for (size_t m = 0; m < t.Assigned.size(); ++m)
        if (t.Assigned[m].Row == r && t.Assigned[m].Col == col) owner = static_cast<int>(m);
      gfx::FillRect(c.screen, bx, by, 22, 18, owner >= 0 ? kHigh : kLine);
      if (t.Seat.Row == r && t.Seat.Col == col) {
        gfx::FillRect(c.screen, bx, by, 22, 2, kAccent);
        gfx::FillRect(c.screen, bx, by + 16, 22, 2, kAccent);
      }
      if (owner >= 0 && static_cast<size_t>(owner) < t.Members.size())
        a.Draw(c.screen, firstRune(t.Members[owner]), bx + 8, y + 29 + 21 * r, kWhite);
    }
  }
  a.Draw(c.screen, a.T("mini.seat.prefs"), x + 120, y + 16, kDim);
  for (size_t i = 0; i < t.Prefs.size(); ++i) {
    const auto& p = t.Prefs[i];
    std::string who =
        p.Member >= 0 && static_cast<size_t>(p.Member) < t.Members.size() ? t.Members[p.Member] : "";
    a.Draw(c.screen, who + ": " + prefText(a, t, p), x + 120, y + 28 + 12 * static_cast<int>(i),
           p.Member == t.Current ? kAccent : kWhite);
  }
  a.Draw(c.screen, a.T("mini.cancel"), x, c.y1 - 16, kDim);
}

void drawTicket(const miniCtx& c, const minigame::Ticket& t) {
  const Assets& a = c.a;
  c.heading("きっぷ", kAccent, "mini.ticket.title", c.x0 + 56);
  if (t.Stage == minigame::TicketChooseSeats) {
    drawSeats(c, t, c.x0 + 8, c.y0 + 28);
    return;
  }
  a.Draw(c.screen, core::Sprintf(a.T("mini.ticket.hint"), c.lvl.Destination.Get("romaji"), t.Cash), c.left(),
         c.y0 + 28, kDim);
  for (size_t i = 0; i < t.Options.size(); ++i) {
    const auto& o = t.Options[i];
    int ry = c.y0 + 44 + 12 * static_cast<int>(i);
    if (static_cast<int>(i) == t.Cursor)
      gfx::FillRect(c.screen, c.x0 + 6, ry - 1, c.x1 - c.x0 - 12, 12, kLine);
    c.jp(o.Dest, c.left(), ry);
    std::string fare = core::Sprintf("%d円", o.Fare);
    a.Draw(c.screen, fare, c.x1 - 10 - a.Width(fare), ry, o.Fare > t.Cash ? kDim : kWhite);
  }
  c.hint("mini.cancel");
}

void drawPayer(const miniCtx& c, const minigame::Payer& p) {
  const Assets& a = c.a;
  c.heading("支払い", kAccent, "mini.payer.title", c.x0 + 68);
  a.Draw(c.screen, core::Sprintf(a.T("mini.payer.price"), p.Price), c.left(), c.y0 + 28, kDim);
  for (size_t i = 0; i < p.Options.size(); ++i) {
    const auto& o = p.Options[i];
    int ry = c.y0 + 44 + 12 * static_cast<int>(i);
    bool can = o.Yen >= p.Price;
    bool cur = static_cast<int>(i) == p.Cursor;
    if (cur) c.cursorBar(c.x0 + 6, ry, 220);
    std::string text = o.Cash ? core::Sprintf("%-8s %6s %s", a.T("mini.payer.cash"), a.Yen(o.Yen), "")
                              : core::Sprintf("%-8s %6s %s", o.Name, a.Yen(o.Yen), a.T("mini.payer.card"));
    gfx::Color col = !can ? kRed : (cur ? kAccent : kWhite);
    a.Draw(c.screen, text, c.left(), ry, col);
  }
  if (p.Refused)
    a.Draw(c.screen, a.T("mini.payer.short"), c.left(), c.y0 + 48 + 12 * static_cast<int>(p.Options.size()),
           kRed);
  c.hint("mini.payer.hint");
}

void drawCarPick(const miniCtx& c, const minigame::CarPick& cp) {
  const Assets& a = c.a;
  c.heading("乗車", kAccent, "mini.car.title", c.x0 + 44);
  // The game ends the wait with a rounding rest left over; a plain "> 0"
  // would keep the wait shown, and the cursor hidden, for good.
  const bool alighting = cp.Alighting > minigame::timeEps;
  if (alighting) {
    a.Draw(c.screen, a.T("mini.car.alighting"), c.left(), c.y0 + 32, kAccent);
    int w = c.x1 - c.x0 - 16;
    gfx::FillRect(c.screen, c.left(), c.y0 + 46, w, 4, kLine);
    gfx::FillRect(c.screen, c.left(), c.y0 + 46, std::floor(w * std::clamp(1 - cp.Alighting / 1.5, 0.0, 1.0)),
                  4, kAccent);
  } else {
    a.Draw(c.screen, a.T("mini.car.pick"), c.left(), c.y0 + 32, kDim);
  }
  const int n = static_cast<int>(cp.Cars.size());
  const int w = std::min(64, (c.x1 - c.x0 - 16) / std::max(1, n) - 4);
  for (int i = 0; i < n; ++i) {
    const auto& car = cp.Cars[static_cast<size_t>(i)];
    int cx = c.x0 + 8 + i * (w + 4);
    gfx::FillRect(c.screen, cx, c.y0 + 56, w, 30,
                  car.WomenOnly ? gfx::Color{255, 160, 205, 255} : gfx::Color{230, 234, 240, 255});
    gfx::FillRect(c.screen, cx, c.y0 + 86, w, 3, kRed);
    if (!alighting && i == cp.Cursor) gfx::FillRect(c.screen, cx, c.y0 + 52, w, 2, kAccent);
    a.Draw(c.screen, core::Sprintf("%d%s", car.Index, a.T("hud.car_suffix_ja")), cx + 3, c.y0 + 58,
           gfx::Color{24, 20, 37, 255});
    for (int k = 0; k < car.Crowd + 1; ++k) {
      int fx = cx + 4 + 7 * k;
      gfx::FillRect(c.screen, fx, c.y0 + 72, 4, 10, gfx::Color{60, 70, 100, 255});
      gfx::FillRect(c.screen, fx, c.y0 + 69, 4, 3, gfx::Color{240, 200, 160, 255});
    }
    // A label keeps to its car's width, so narrow cars do not mix their
    // labels up: the women-only sign shortens to 女性 ("women").
    if (car.WomenOnly)
      a.Draw(c.screen, a.Width("女性専用") <= w + 2 ? "女性専用" : "女性", cx + 2, c.y0 + 90, kPink);
    else
      a.Draw(c.screen, a.fitText(a.T(std::string("car.crowd.") + crowdName(car.Crowd)), w + 2), cx + 2,
             c.y0 + 90, kDim);
    gfx::FillRect(c.screen, cx + w / 2 - 6, c.y0 + 104, 12, 2, kAccent);
    gfx::FillRect(c.screen, cx + w / 2 - 1, c.y0 + 106, 2, 4, kAccent);
  }
  // The warning only where the train has a women-only car.
  const bool womenCar =
      std::any_of(cp.Cars.begin(), cp.Cars.end(), [](const minigame::Car& car) { return car.WomenOnly; });
  if (womenCar && c.run.Party.HasMen()) a.Draw(c.screen, a.T("mini.car.men"), c.x0 + 8, c.y1 - 28, kAccent);
  c.hint("mini.car.hint");
}

void drawCrowd(const miniCtx& c, const minigame::Crowd& g) {
  const Assets& a = c.a;
  c.heading("満員", kRed, "mini.crowd.title", c.x0 + 44);
  a.Draw(c.screen, core::Sprintf(a.T("mini.crowd.hint"), g.MaxTries - g.Attempts), c.left(), c.y0 + 32, kDim);
  const double w = c.x1 - c.x0 - 16;
  const double x = c.left();
  gfx::FillRect(c.screen, x, c.y0 + 54, w, 14, kLine);
  gfx::FillRect(c.screen, std::floor(x + w * g.ZoneLo), c.y0 + 54, std::floor(w * (g.ZoneHi - g.ZoneLo)), 14,
                kGreen);
  gfx::FillRect(c.screen, std::floor(x + w * g.Pos) - 1, c.y0 + 51, 3, 20, kWhite);
}

void drawRide(const miniCtx& c, const minigame::Ride& r) {
  const Assets& a = c.a;
  // The stop the train stands at (get off here), and the next one announced
  // a stop ahead, as the car's display does.
  c.heading("", kDim, "mini.ride.title", c.x0 + 8);
  const std::string name = r.Current();
  a.DrawBig(c.screen, name, c.left(), c.y0 + 30, kWhite);
  lang::Rendering ren = lang::Render(*a.Dict, c.run.Know, name, a.lang);
  if (translationShown(ren))
    a.drawLines(c.screen, {recallLine(ren.Translated, kWhite)}, c.x0 + 20 + a.Width(name) * 12 / 10,
                c.y0 + 32);
  // A stop whose name is to be recalled gives no reading away.
  if (!ren.HasDue && lang::ShowEnglish(c.lvl.ID, r.Index, 77, c.lvl.Difficulty))
    if (const lang::Entry* e = a.Dict->Lookup(name)) a.Draw(c.screen, e->Romaji, c.left(), c.y0 + 46, kCyan);
  // The line's colour as a stripe under the panel's edge and along the stops,
  // as a train's door display shows it.
  const level::Train* train = c.run.PendingTrain;
  const std::optional<gfx::Color> stripe = train != nullptr ? lineColor(c.lvl, *train) : std::nullopt;
  if (stripe) gfx::FillRect(c.screen, c.x0, c.y0 + 3, c.x1 - c.x0, 3, *stripe);
  const int n = static_cast<int>(r.Stops.size());
  for (int i = 0; i < n; ++i) {
    if (i + 1 < n) gfx::FillRect(c.screen, c.x0 + 14 + 22 * i, c.y0 + 67, 14, 2, stripe.value_or(kLine));
  }
  for (int i = 0; i < n; ++i) {
    gfx::Color col = i < r.Index ? kLine : (i == r.Index ? kWhite : kDim);
    gfx::FillRect(c.screen, c.x0 + 11 + 22 * i, c.y0 + 64, 6, 8, col);
  }
  const int w = c.x1 - c.x0 - 16;
  gfx::FillRect(c.screen, c.left(), c.y0 + 78, w, 3, kLine);
  double p = r.StopSec > 0 ? 1 - r.Timer / r.StopSec : 0;
  gfx::FillRect(c.screen, c.left(), c.y0 + 78, std::floor(w * std::clamp(p, 0.0, 1.0)), 3, kAccent);
  if (r.Index + 1 < n) {
    lang::Rendering next =
        lang::Render(*a.Dict, c.run.Know, "次は" + r.Stops[static_cast<size_t>(r.Index + 1)], a.lang);
    line l = shownLine(next.Japanese, kAccent, false);
    if (translationShown(next)) {
      line t = recallLine(next.Translated, kDim);
      l.push_back({"   ", kDim});
      l.insert(l.end(), t.begin(), t.end());
    }
    // One line: what does not fit of the translation is left out.
    if (a.wrapLine(l, c.x1 - 8 - c.left()).size() > 1) l = shownLine(next.Japanese, kAccent, false);
    a.drawLines(c.screen, {l}, c.left(), c.y0 + 84);
  }
  std::string hint = a.T("mini.ride.hint");
  std::string dest = c.lvl.Destination.Get("romaji");
  if (const std::string ja = c.lvl.Destination.Get("ja"); !ja.empty() && ja != dest) dest += " " + ja;
  if (!dest.empty())
    if (size_t k = hint.find("%s"); k != std::string::npos) hint.replace(k, 2, dest);
  // The hint names the stop and wraps rather than lose its end; making way
  // has its own line above it when it is needed.
  auto lines = a.wrapLine({{hint, kGreen}}, c.x1 - 8 - c.left());
  if (lines.size() > 2) lines.resize(2);
  const int hintY = c.y1 - 4 - 12 * static_cast<int>(lines.size());
  a.drawLines(c.screen, lines, c.left(), hintY);
  if (r.NeedsLetPass()) {
    const auto pass = a.wrapLine({{a.T("mini.ride.let_pass"), kRed}}, c.x1 - 8 - c.left());
    a.drawLines(c.screen, pass, c.left(), hintY - 2 - 12 * static_cast<int>(pass.size()));
  } else if (r.Crowd > 0)
    a.Draw(
        c.screen,
        core::Sprintf("%s: %s", a.T("mini.ride.crowd"), a.T(std::string("car.crowd.") + crowdName(r.Crowd))),
        c.left(), hintY - 14, kDim);
}

}  // namespace

void LevelScene::drawMini(Game& g, gfx::Image& screen, const sim::Run& r) const {
  if (!r.MiniOpen()) return;
  gfx::FillRect(screen, 12, 28, 296, 142, kPanel);
  gfx::FillRect(screen, 12, 28, 296, 3, kAccent);
  notePanel("minigame", 12, 28, 296, 142);
  miniCtx c{*g.Assets, screen, r, *level, 12, 28, 308, 170};
  std::visit(core::Overloaded{[](std::monostate) {}, [&](const minigame::TopUp& t) { drawTopUp(c, t); },
                              [&](const minigame::Ticket& t) { drawTicket(c, t); },
                              [&](const minigame::Payer& p) { drawPayer(c, p); },
                              [&](const minigame::CarPick& p) { drawCarPick(c, p); },
                              [&](const minigame::Crowd& p) { drawCrowd(c, p); },
                              [&](const minigame::Ride& r) { drawRide(c, r); }},
             r.Mini);
  closePanel();
}

}  // namespace ekiroam::play
