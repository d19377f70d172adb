// Each minigame screen has a big Japanese heading as a real station would
// show, a title in the player's language, the game's state and a key hint.
// They only read the run.
#include "play/mini_draw.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/overloaded.hpp"
#include "game/game.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/payer.hpp"
#include "minigame/rand_src.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "play/draw_kit.hpp"
#include "play/frame.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"
#include "world/world_view.hpp"

namespace ekiroam::play {

using ui::recallLine;
using ui::shownLine;

namespace {

constexpr gfx::Color kHigh{90, 105, 136, 255};  // highlighted button, taken seat
constexpr gfx::Color kPink{255, 150, 200, 255};

// Gives the ending of a "car.crowd." text key. Levels outside 0 to 2 take the nearest name, so 5
// reads as "high" and the array is never overrun.
const char* crowdName(int c) {
  static const char* names[3] = {"low", "mid", "high"};
  return names[std::clamp(c, 0, 2)];
}

// Where the cards put their choices: the drawing below and a click's hit
// test (MinigameChoices) both take their boxes from here.
constexpr int kX0 = kCardX, kY0 = kCardY;
// A row of a list (whose card, how much, where to, how to pay): its cursor
// bar, the text one pixel below its top.
MiniBox rowBox(int i, int w) { return {kX0 + 6, kY0 + 43 + kLineH * i, w, kLineH}; }
constexpr int kMemberRowW = 200, kAmountRowW = 120, kPayRowW = 220, kDestRowW = kCardW - 12;
// The top-up machine's four buttons, two by two.
MiniBox buttonBox(int i) { return {kX0 + 8 + 140 * (i % 2), kY0 + 44 + 26 * (i / 2), 132, 22}; }
// A seat of the car's three rows of four, the aisle between its second and
// third column.
constexpr int kSeatsY = kY0 + 28;
MiniBox seatBox(int row, int col) {
  return {kX0 + 8 + 24 * col + (col >= 2 ? 10 : 0), kSeatsY + 26 + 21 * row, 22, 18};
}
// A car of n side by side: the cursor's mark, below it the body and the red
// stripe under that.
int carWidth(int n) { return std::min(64, (kCardW - 16) / std::max(1, n) - 4); }
MiniBox carBox(int i, int n) { return {kX0 + 8 + i * (carWidth(n) + 4), kY0 + 52, carWidth(n), 37}; }
// A stop's place on the ride's display: its mark in the middle, the line to
// the next stop from there.
MiniBox stopBox(int i) { return {kX0 + 8 + 22 * i, kY0 + 60, 12, 16}; }
// The bar of the push into a full car.
constexpr MiniBox kPushBar{kX0 + 8, kY0 + 54, kCardW - 16, 14};
// The top-up machine's slot, filling as the money goes in.
constexpr MiniBox kFeedBar{kX0 + 8, kY0 + 48, kCardW - 16, 8};

void fill(gfx::Image& screen, const MiniBox& b, gfx::Color c) {
  gfx::FillRect(screen, b.X, b.Y, b.W, b.H, c);
}

struct miniCtx {
  const Assets& a;
  gfx::Image& screen;
  const sim::Run& run;
  const level::Level& lvl;
  int x0, y0, x1, y1;
  MiniTexts& kept;

  const lang::Rendering& render(std::string_view text) const {
    return kept.renders.Get(*a.Dict, run.Know, text, a.lang);
  }
  // A text of the card, built by make from keys only when they change.
  template <class Make, class... K>
  const std::string& text(textPlace at, Make&& make, const K&... keys) const {
    return kept.texts.Text(at, make, keys...);
  }
  // Lines built from a rendering: made again when it was.
  template <class Make, class... K>
  const std::vector<line>& lines(textPlace at, const lang::Rendering& ren, Make&& make,
                                 const K&... keys) const {
    return kept.texts.Lines(at, make, kept.renders.Stamp(ren), keys...);
  }

  int left() const { return x0 + 8; }
  void heading(std::string_view jp, gfx::Color c, std::string_view titleKey, int titleX) const {
    a.DrawBig(screen, jp, x0 + 8, y0 + 8, c);
    a.Draw(screen, a.T(titleKey), titleX, y0 + 10, kWhite);
  }
  void hint(std::string_view key, gfx::Color c = kDim) const { a.Draw(screen, a.T(key), x0 + 8, y1 - 16, c); }
  // A Japanese text as the player can read it, on one line; a word due for
  // review carries the "?" of recall.
  void jp(std::string_view text, int row, int x, int y) const {
    const lang::Rendering& ren = render(text);
    a.drawLines(screen,
                lines({"jp", row}, ren, [&] { return std::vector<line>{recallLine(ren.Japanese, kWhite)}; }),
                x, y);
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
        const MiniBox row = rowBox(static_cast<int>(i), kMemberRowW);
        int bal =
            i == 0 ? c.run.Wallet->Card : (i < c.run.Party.Members.size() ? c.run.Party.Members[i].Card : 0);
        bool cur = static_cast<int>(i) == t.Cursor;
        if (cur) fill(c.screen, row, kLine);
        const std::string& name = t.Members[i];
        a.Draw(c.screen,
               c.text(
                   {"topup.member", static_cast<int>(i)},
                   [&] { return core::Sprintf("%-8s %6s", name, a.Yen(bal)); }, name, bal),
               c.left(), row.Y + 1, cur ? kAccent : kWhite);
      }
      break;
    }
    case minigame::TopUpMenu: {
      a.Draw(c.screen, a.T("mini.topup.pick"), c.left(), y, kDim);
      for (size_t i = 0; i < t.Buttons.size(); ++i) {
        const MiniBox b = buttonBox(static_cast<int>(i));
        fill(c.screen, b, static_cast<int>(i) == t.Cursor ? kHigh : kLine);
        c.jp(t.Buttons[i], static_cast<int>(i), b.X + 6, b.Y + 5);
      }
      if (t.Penalty > 0)
        a.Draw(c.screen, c.text("topup.wrong", [&] { return "ピッ！  " + a.T("mini.topup.wrong"); }),
               c.x0 + 8, c.y0 + 100, kRed);
      break;
    }
    case minigame::TopUpAmount: {
      a.Draw(c.screen, a.T("mini.topup.amount"), c.left(), y, kDim);
      for (size_t i = 0; i < t.Amounts.size(); ++i) {
        const MiniBox row = rowBox(static_cast<int>(i), kAmountRowW);
        bool cur = static_cast<int>(i) == t.Cursor;
        if (cur) fill(c.screen, row, kLine);
        const int yen = t.Amounts[i];
        a.Draw(c.screen,
               c.text(
                   {"topup.amount", static_cast<int>(i)},
                   [&] { return core::Sprintf("%d円  (%s)", yen, a.Yen(yen)); }, yen),
               c.left(), row.Y + 1, cur ? kAccent : kWhite);
      }
      break;
    }
    case minigame::TopUpInsert: {
      a.Draw(c.screen,
             c.text(
                 "topup.feed", [&] { return core::Sprintf(a.T("mini.topup.feed"), t.Amount); }, t.Amount),
             c.left(), y, kWhite);
      const MiniBox& bar = kFeedBar;
      fill(c.screen, bar, kLine);
      gfx::FillRect(c.screen, bar.X, bar.Y, std::floor(bar.W * std::clamp(t.Fill, 0.0, 1.0)), bar.H, kGreen);
      break;
    }
  }
  // A new player is told how to pick; feeding the notes has its own line.
  const char* hint = "mini.list.hint";
  if (t.Stage == minigame::TopUpMenu) hint = "mini.grid.hint";
  if (t.Stage == minigame::TopUpInsert) hint = "mini.cancel";
  c.hint(hint);
}

// A member's name, "" for none.
std::string_view memberName(const minigame::Ticket& t, int m) {
  return m >= 0 && m < std::ssize(t.Members) ? std::string_view(t.Members[static_cast<size_t>(m)]) : "";
}

std::string prefText(const Assets& a, const minigame::Ticket& t, const minigame::SeatPref& p) {
  switch (p.Kind) {
    case minigame::PrefWindow: return a.T("seat.window");
    case minigame::PrefAisle: return a.T("seat.aisle");
    case minigame::PrefLeft: return a.T("seat.left");
    case minigame::PrefRight: return a.T("seat.right");
    case minigame::PrefBeside: return core::Sprintf(a.T("seat.with"), memberName(t, p.With));
  }
  return "";
}

void drawSeats(const miniCtx& c, const minigame::Ticket& t, int x, int y) {
  const Assets& a = c.a;
  const std::string_view current = memberName(t, t.Current);
  a.Draw(c.screen,
         c.text(
             "seat.hint", [&] { return core::Sprintf(a.T("mini.seat.hint"), current); }, current),
         x, y, kDim);
  a.Draw(c.screen, a.T("seat.front"), x + 2, y + 14, kDim);
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 4; ++col) {
      const MiniBox b = seatBox(r, col);
      int owner = -1;
      for (size_t m = 0; m < t.Assigned.size(); ++m)
        if (t.Assigned[m].Row == r && t.Assigned[m].Col == col) owner = static_cast<int>(m);
      fill(c.screen, b, owner >= 0 ? kHigh : kLine);
      if (t.Seat.Row == r && t.Seat.Col == col) {
        gfx::FillRect(c.screen, b.X, b.Y, b.W, 2, kAccent);
        gfx::FillRect(c.screen, b.X, b.Y + b.H - 2, b.W, 2, kAccent);
      }
      if (owner >= 0 && owner < std::ssize(t.Members))
        a.Draw(c.screen, firstRune(t.Members[owner]), b.X + 8, b.Y + 3, kWhite);
    }
  }
  a.Draw(c.screen, a.T("mini.seat.prefs"), x + 120, y + 16, kDim);
  for (size_t i = 0; i < t.Prefs.size(); ++i) {
    const auto& p = t.Prefs[i];
    const std::string_view who = memberName(t, p.Member);
    const std::string& text = c.text(
        {"seat.pref", static_cast<int>(i)}, [&] { return std::string(who) + ": " + prefText(a, t, p); }, who,
        p.Kind, memberName(t, p.With));
    a.Draw(c.screen, text, x + 120, y + 28 + 12 * static_cast<int>(i),
           p.Member == t.Current ? kAccent : kWhite);
  }
  a.Draw(c.screen, a.T("mini.cancel"), x, c.y1 - 16, kDim);
}

void drawTicket(const miniCtx& c, const minigame::Ticket& t) {
  const Assets& a = c.a;
  c.heading("きっぷ", kAccent, "mini.ticket.title", c.x0 + 56);
  if (t.Stage == minigame::TicketChooseSeats) {
    drawSeats(c, t, c.left(), kSeatsY);
    return;
  }
  const std::string& hint = c.text(
      "ticket.hint",
      [&] { return core::Sprintf(a.T("mini.ticket.hint"), c.lvl.Destination.Get("romaji"), t.Cash); }, &c.lvl,
      t.Cash);
  a.Draw(c.screen, hint, c.left(), c.y0 + 28, kDim);
  for (size_t i = 0; i < t.Options.size(); ++i) {
    const auto& o = t.Options[i];
    const MiniBox row = rowBox(static_cast<int>(i), kDestRowW);
    const int ry = row.Y + 1;
    if (static_cast<int>(i) == t.Cursor) fill(c.screen, row, kLine);
    c.jp(o.Dest, static_cast<int>(i), c.left(), ry);
    const std::string& fare = c.text(
        {"ticket.fare", static_cast<int>(i)}, [&] { return core::Sprintf("%d円", o.Fare); }, o.Fare);
    a.Draw(c.screen, fare, c.x1 - 10 - a.Width(fare), ry, o.Fare > t.Cash ? kDim : kWhite);
  }
  c.hint("mini.list.hint");
}

void drawPayer(const miniCtx& c, const minigame::Payer& p) {
  const Assets& a = c.a;
  c.heading("支払い", kAccent, "mini.payer.title", c.x0 + 68);
  a.Draw(c.screen,
         c.text(
             "payer.price", [&] { return core::Sprintf(a.T("mini.payer.price"), p.Price); }, p.Price),
         c.left(), c.y0 + 28, kDim);
  for (size_t i = 0; i < p.Options.size(); ++i) {
    const auto& o = p.Options[i];
    const MiniBox row = rowBox(static_cast<int>(i), kPayRowW);
    const int ry = row.Y + 1;
    bool can = o.Yen >= p.Price;
    bool cur = static_cast<int>(i) == p.Cursor;
    if (cur) fill(c.screen, row, kLine);
    const std::string& text = c.text(
        {"payer.option", static_cast<int>(i)},
        [&] {
          return o.Cash ? core::Sprintf("%-8s %6s %s", a.T("mini.payer.cash"), a.Yen(o.Yen), "")
                        : core::Sprintf("%-8s %6s %s", o.Name, a.Yen(o.Yen), a.T("mini.payer.card"));
        },
        o.Cash, o.Name, o.Yen);
    gfx::Color col = !can ? kRed : (cur ? kAccent : kWhite);
    a.Draw(c.screen, text, c.left(), ry, col);
  }
  if (p.Refused)
    a.Draw(c.screen, a.T("mini.payer.short"), c.left(), c.y0 + 48 + kLineH * std::ssize(p.Options), kRed);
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
  const int n = std::ssize(cp.Cars);
  const int w = carWidth(n);
  for (int i = 0; i < n; ++i) {
    const auto& car = cp.Cars[static_cast<size_t>(i)];
    const MiniBox b = carBox(i, n);
    const int cx = b.X;
    gfx::FillRect(c.screen, cx, b.Y + 4, w, 30,
                  car.WomenOnly ? gfx::Color{255, 160, 205, 255} : gfx::Color{230, 234, 240, 255});
    gfx::FillRect(c.screen, cx, b.Y + 34, w, 3, kRed);
    if (!alighting && i == cp.Cursor) gfx::FillRect(c.screen, cx, b.Y, w, 2, kAccent);
    a.Draw(c.screen,
           c.text(
               {"car.name", i}, [&] { return core::Sprintf("%d%s", car.Index, a.T("hud.car_suffix_ja")); },
               car.Index),
           cx + 3, b.Y + 6, gfx::Color{24, 20, 37, 255});
    for (int k = 0; k < car.Crowd + 1; ++k) {
      int fx = cx + 4 + 7 * k;
      gfx::FillRect(c.screen, fx, b.Y + 20, 4, 10, gfx::Color{60, 70, 100, 255});
      gfx::FillRect(c.screen, fx, b.Y + 17, 4, 3, gfx::Color{240, 200, 160, 255});
    }
    // A label keeps to its car's width, so narrow cars do not mix their
    // labels up: the women-only sign shortens to 女性 ("women").
    if (car.WomenOnly)
      a.Draw(c.screen, a.Width("女性専用") <= w + 2 ? "女性専用" : "女性", cx + 2, b.Y + 38, kPink);
    else
      a.Draw(c.screen,
             c.text(
                 {"car.crowd", i},
                 [&] { return a.fitText(a.T(std::string("car.crowd.") + crowdName(car.Crowd)), w + 2); },
                 car.Crowd, w),
             cx + 2, b.Y + 38, kDim);
    gfx::FillRect(c.screen, cx + w / 2 - 6, b.Y + 52, 12, 2, kAccent);
    gfx::FillRect(c.screen, cx + w / 2 - 1, b.Y + 54, 2, 4, kAccent);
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
  const int left = g.MaxTries - g.Attempts;
  a.Draw(c.screen,
         c.text(
             "crowd.hint", [&] { return core::Sprintf(a.T("mini.crowd.hint"), left); }, left),
         c.left(), c.y0 + 32, kDim);
  const MiniBox& bar = kPushBar;
  const double w = bar.W;
  const double x = bar.X;
  fill(c.screen, bar, kLine);
  gfx::FillRect(c.screen, std::floor(x + w * g.ZoneLo), bar.Y, std::floor(w * (g.ZoneHi - g.ZoneLo)), bar.H,
                kGreen);
  gfx::FillRect(c.screen, std::floor(x + w * g.Pos) - 1, bar.Y - 3, 3, bar.H + 6, kWhite);
}

// Under the stops: the next stop, and at the bottom the hint with above it
// the call to make way or how full the car is.
void drawRideLines(const miniCtx& c, const minigame::Ride& r) {
  const Assets& a = c.a;
  const int width = c.x1 - 8 - c.left();
  if (r.Index + 1 < std::ssize(r.Stops)) {
    const std::string& stop = r.Stops[static_cast<size_t>(r.Index + 1)];
    const lang::Rendering& next = c.render(c.text(
        "ride.next.name", [&] { return "次は" + stop; }, stop));
    const auto& shown = c.lines(
        "ride.next", next,
        [&] {
          line l = shownLine(next.Japanese, kAccent, false);
          if (translationShown(next)) {
            line t = recallLine(next.Translated, kDim);
            l.push_back({"   ", kDim});
            l.insert(l.end(), t.begin(), t.end());
          }
          // One line: what does not fit of the translation is left out.
          if (a.wrapLine(l, width).size() > 1) l = shownLine(next.Japanese, kAccent, false);
          return std::vector<line>{std::move(l)};
        },
        width);
    a.drawLines(c.screen, shown, c.left(), c.y0 + 84);
  }
  // The hint names the stop and wraps rather than lose its end; making way
  // has its own line above it when it is needed.
  const auto& lines = c.kept.texts.Lines(
      "ride.hint",
      [&] {
        std::string hint = a.T("mini.ride.hint");
        std::string dest = c.lvl.Destination.Get("romaji");
        if (const std::string ja = c.lvl.Destination.Get("ja"); !ja.empty() && ja != dest) dest += " " + ja;
        if (!dest.empty())
          if (size_t k = hint.find("%s"); k != std::string::npos) hint.replace(k, 2, dest);
        auto out = a.wrapLine({{hint, kGreen}}, width);
        if (out.size() > 2) out.resize(2);
        return out;
      },
      &c.lvl, width);
  const int hintY = c.y1 - 4 - kLineH * std::ssize(lines);
  a.drawLines(c.screen, lines, c.left(), hintY);
  if (r.NeedsLetPass()) {
    const auto& pass = c.kept.texts.Lines(
        "ride.pass",
        [&] {
          return a.wrapLine({{a.T("mini.ride.let_pass"), kRed}}, width);
        },
        width);
    a.drawLines(c.screen, pass, c.left(), hintY - 2 - kLineH * std::ssize(pass));
  } else if (r.Crowd > 0) {
    const std::string& crowd = c.text(
        "ride.crowd",
        [&] {
          return core::Sprintf("%s: %s", a.T("mini.ride.crowd"),
                               a.T(std::string("car.crowd.") + crowdName(r.Crowd)));
        },
        r.Crowd);
    a.Draw(c.screen, crowd, c.left(), hintY - 14, kDim);
  }
}

void drawRide(const miniCtx& c, const minigame::Ride& r) {
  const Assets& a = c.a;
  // The stop the train stands at (get off here), and the next one announced
  // a stop ahead, as the car's display does.
  c.heading("", kDim, "mini.ride.title", c.x0 + 8);
  const std::string_view name = r.Current();
  a.DrawBig(c.screen, name, c.left(), c.y0 + 30, kWhite);
  const lang::Rendering& ren = c.render(name);
  if (translationShown(ren))
    a.drawLines(
        c.screen,
        c.lines("ride.stop", ren, [&] { return std::vector<line>{recallLine(ren.Translated, kWhite)}; }),
        c.x0 + 20 + a.Width(name) * 12 / 10, c.y0 + 32);
  // A stop whose name is to be recalled gives no reading away.
  if (!ren.HasDue && lang::ShowEnglish(c.lvl.ID, r.Index, 77, c.lvl.Difficulty))
    if (const lang::Entry* e = a.Dict->Lookup(name)) a.Draw(c.screen, e->Romaji, c.left(), c.y0 + 46, kCyan);
  // The line's colour as a stripe under the panel's edge and along the stops,
  // as a train's door display shows it.
  const level::Train* train = c.run.PendingTrain;
  const std::optional<gfx::Color> stripe = train != nullptr ? world::LineColor(c.lvl, *train) : std::nullopt;
  if (stripe) gfx::FillRect(c.screen, c.x0, c.y0 + 3, c.x1 - c.x0, 3, *stripe);
  const int n = std::ssize(r.Stops);
  for (int i = 0; i + 1 < n; ++i) {
    const MiniBox b = stopBox(i);
    gfx::FillRect(c.screen, b.X + b.W / 2, b.Y + 7, 14, 2, stripe.value_or(kLine));
  }
  for (int i = 0; i < n; ++i) {
    const MiniBox b = stopBox(i);
    gfx::Color col = i < r.Index ? kLine : (i == r.Index ? kWhite : kDim);
    gfx::FillRect(c.screen, b.X + 3, b.Y + 4, 6, 8, col);
  }
  const int w = c.x1 - c.x0 - 16;
  gfx::FillRect(c.screen, c.left(), c.y0 + 78, w, 3, kLine);
  double p = r.StopSec > 0 ? 1 - r.Timer / r.StopSec : 0;
  gfx::FillRect(c.screen, c.left(), c.y0 + 78, std::floor(w * std::clamp(p, 0.0, 1.0)), 3, kAccent);
  drawRideLines(c, r);
}

}  // namespace

void DrawMinigame(const Assets& a, gfx::Image& screen, const sim::Run& r, MiniTexts& kept) {
  if (!r.MiniOpen()) return;
  kept.texts.Begin(a.TextsVersion);
  gfx::FillRect(screen, kCardX, kCardY, kCardW, kCardH, kPanel);
  gfx::FillRect(screen, kCardX, kCardY, kCardW, 3, kAccent);
  notePanel("minigame", kCardX, kCardY, kCardW, kCardH);
  miniCtx c{a, screen, r, *r.Level, kCardX, kCardY, kCardX + kCardW, kCardY + kCardH, kept};
  std::visit(core::Overloaded{[](std::monostate) {}, [&](const minigame::TopUp& t) { drawTopUp(c, t); },
                              [&](const minigame::Ticket& t) { drawTicket(c, t); },
                              [&](const minigame::Payer& p) { drawPayer(c, p); },
                              [&](const minigame::CarPick& p) { drawCarPick(c, p); },
                              [&](const minigame::Crowd& p) { drawCrowd(c, p); },
                              [&](const minigame::Ride& ride) { drawRide(c, ride); }},
             r.Mini);
  closePanel();
}

bool MiniBox::Has(int x, int y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }

std::vector<MiniBox> MinigameChoices(const sim::Run& r) {
  std::vector<MiniBox> out;
  auto rows = [&](int n, int w) {
    for (int i = 0; i < n; ++i) out.push_back(rowBox(i, w));
  };
  std::visit(core::Overloaded{[](std::monostate) {},
                              [&](const minigame::TopUp& t) {
                                if (t.Stage == minigame::TopUpPickMember)
                                  rows(std::ssize(t.Members), kMemberRowW);
                                if (t.Stage == minigame::TopUpMenu)
                                  for (int i = 0; i < std::ssize(t.Buttons); ++i) out.push_back(buttonBox(i));
                                if (t.Stage == minigame::TopUpAmount)
                                  rows(std::ssize(t.Amounts), kAmountRowW);
                              },
                              [&](const minigame::Ticket& t) {
                                if (t.Stage == minigame::TicketChooseDest)
                                  rows(std::ssize(t.Options), kDestRowW);
                                if (t.Stage == minigame::TicketChooseSeats)
                                  for (int row = 0; row < 3; ++row)
                                    for (int col = 0; col < 4; ++col) out.push_back(seatBox(row, col));
                              },
                              [&](const minigame::Payer& p) { rows(std::ssize(p.Options), kPayRowW); },
                              [&](const minigame::CarPick& cp) {
                                if (cp.Alighting > minigame::timeEps) return;
                                for (int i = 0; i < std::ssize(cp.Cars); ++i)
                                  out.push_back(carBox(i, std::ssize(cp.Cars)));
                              },
                              [&](const minigame::Crowd&) { out.push_back(kPushBar); },
                              [&](const minigame::Ride& ride) {
                                for (int i = 0; i < std::ssize(ride.Stops); ++i) out.push_back(stopBox(i));
                              }},
             r.Mini);
  return out;
}

bool HoldingInMinigame(const sim::Run& r, int x, int y) {
  const auto* t = std::get_if<minigame::TopUp>(&r.Mini);
  return t != nullptr && t->Stage == minigame::TopUpInsert && kFeedBar.Has(x, y);
}

bool ClickMinigame(sim::Run& r, int x, int y) {
  const std::vector<MiniBox> boxes = MinigameChoices(r);
  int want = -1;
  for (int i = 0; i < std::ssize(boxes); ++i)
    if (boxes[static_cast<size_t>(i)].Has(x, y)) want = i;
  if (want < 0) return false;
  // The cursor steps to the choice as the keys would move it (a machine
  // that is sulking after a wrong button does not move at all).
  auto stepTo = [&](const int& cursor, int target, minigame::Input step, int n) {
    for (int i = 0; i < n && cursor != target; ++i) r.StepMini(0, step);
    return cursor == target;
  };
  minigame::Input down, right;
  down.Move = 1;
  right.MoveX = 1;
  const int n = std::ssize(boxes);
  if (auto* tk = std::get_if<minigame::Ticket>(&r.Mini)) {
    if (tk->Stage == minigame::TicketChooseDest) return stepTo(tk->Cursor, want, down, n);
    return stepTo(tk->Seat.Row, want / 4, down, 4) && stepTo(tk->Seat.Col, want % 4, right, 4);
  }
  if (auto* tu = std::get_if<minigame::TopUp>(&r.Mini))
    return stepTo(tu->Cursor, want, tu->Stage == minigame::TopUpMenu ? right : down, n);
  if (auto* pay = std::get_if<minigame::Payer>(&r.Mini)) return stepTo(pay->Cursor, want, right, n);
  if (auto* cp = std::get_if<minigame::CarPick>(&r.Mini)) return stepTo(cp->Cursor, want, right, n);
  // A push is a push wherever the bar is hit; one gets off only at the stop
  // the train stands at.
  if (std::holds_alternative<minigame::Crowd>(r.Mini)) return true;
  if (auto* ride = std::get_if<minigame::Ride>(&r.Mini)) return want == ride->Index;
  return false;
}

}  // namespace ekiroam::play
