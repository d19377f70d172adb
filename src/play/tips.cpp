#include "play/tips.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/format.hpp"
#include "play/minimap.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"
#include "ui/screen.hpp"

namespace ekiroam::play {

using game::kTick;
using ui::highlightLine;
using ui::kMargin;
using ui::kTextW;

namespace {

constexpr int kTipSec = 7;
constexpr int kTickerH = 14, kBannerH = 20;
constexpr const char* kTickerGap = "   ★   ";

// No known word has been recalled or forgotten yet: the first word shown for
// recall needs the tip that explains it.
bool neverRecalled(const lang::Knowledge& k) {
  for (const auto& [w, rv] : k.Reviews)
    if (rv.Reps > 0 || rv.Lapses > 0) return false;
  return true;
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

// The advertisements of the ticker are texts hud.ad_1, hud.ad_2, … up to
// the first number the language lacks.
std::string adKey(int i) { return "hud.ad_" + std::to_string(i); }

bool shown(const IntRect& r) { return r.MaxY > r.MinY; }

// Under the top bar, or under a box there.
int topBand(const frame& f) {
  const IntRect& box = f.hud.infoBox;
  return shown(box) && box.MinY < kScreenH / 2 ? box.MaxY + 2 : kHudBarH + 2;
}

bool playing(const sim::Run& r) { return !r.MiniOpen() && r.Outcome == sim::OutcomePlaying; }

}  // namespace

void Tips::Update(Game& g, const sim::Run& r, bool endless) {
  const level::Level& lvl = *r.Level;
  // The beginner's tips follow the game's rule for them; the tip on words
  // that come back goes with the first sign that holds one, whenever that is.
  const bool beginner = !endless && g.WantsTips();
  const bool firstRecall = !endless && !r.DueHere().empty() && neverRecalled(*g.Know);
  if (!beginner && !firstRecall && key != "tip.due") {
    key.clear();
    return;
  }
  // A tip that found no room beside the party keeps its seven seconds.
  if (!key.empty() && waiting) since += kTick;
  if (!key.empty() && r.Time - since < kTipSec) return;
  key.clear();
  bool urge = false;
  for (const auto& m : r.Party.Members) urge = urge || m.Urge != sim::UrgeNone;
  auto here = r.PlatformHere();
  const bool machine = !r.Player.Moving() && lvl.At(r.Player.Tile) == level::TileMachine;
  const bool ticket = lvl.TicketRequired;
  const std::pair<const char*, bool> table[] = {
      // A level with a briefing card has said what is new there; the top
      // bar names the destination.
      {"tip.start", beginner && lvl.Briefing.empty()},
      {"tip.due", firstRecall},
      {"tip.sign", beginner && r.SignHere() != nullptr},
      {"tip.party", beginner && urge},
      {ticket ? "tip.gate_ticket" : "tip.gate", beginner && (r.DeniedAt >= 0 || r.GatePasses > 0)},
      {ticket ? "tip.machine_ticket" : "tip.machine_topup", beginner && machine},
      {"tip.platform", beginner && here.has_value() && here->Train != nullptr},
      {"tip.transfer", beginner && r.TransferAt >= 0},
  };
  for (const auto& [k, cond] : table) {
    if (!cond || seen.count(k)) continue;
    key = k;
    since = r.Time;
    seen.insert(k);
    return;
  }
}

std::string Tips::Text(const Assets& a, const level::Level& lvl, const std::string& tipKey) const {
  std::string s = a.T(tipKey);
  auto replace = [&](const std::string& from, const std::string& to) {
    for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size()))
      s.replace(i, from.size(), to);
  };
  replace("{dest}", lvl.Destination.Get("romaji"));
  replace("{ja}", lvl.Destination.Get("ja"));
  return s;
}

const std::vector<line>& Tips::linesFor(const Assets& a, const level::Level& lvl) {
  if (lines_.empty() || linesLevel_ != &lvl || linesKey_ != key || linesLang_ != a.lang) {
    linesLevel_ = &lvl;
    linesKey_ = key;
    linesLang_ = a.lang;
    lines_ = a.wrapLine(highlightLine(Text(a, lvl, key), lvl.Destination.Get("ja"), kGreen, kWhite), kTextW);
  }
  return lines_;
}

std::optional<IntRect> bandFor(const frame& f, int x0, int x1, int h, int gap) {
  // Under the top bar (or under a box there); when that covers the party,
  // at the bottom (or above a box there). A box at the bottom reaches the
  // foot of the screen, however tall it is.
  const IntRect& box = f.hud.infoBox;
  // Either place must also lie on the screen below the top bar and keep
  // clear of a box tall enough to reach the other half.
  auto fits = [&](const IntRect& r) {
    return r.MinY >= kHudBarH && r.MaxY <= kScreenH && !(shown(box) && Overlaps(r, box)) &&
           !f.world.CoversParty(r);
  };
  const int top = topBand(f);
  if (IntRect r{x0, top, x1, top + h}; fits(r)) return r;
  const int low = (shown(box) && box.MinY >= kScreenH / 2 ? box.MinY : f.hud.hintTop) - gap - h;
  if (IntRect r{x0, low, x1, low + h}; fits(r)) return r;
  return std::nullopt;
}

IntRect Tips::tipRect(const sim::Run& r, const frame& f, int lines) const {
  if (lines <= 0 || key.empty() || !playing(r)) return {};
  return bandFor(f, kInset, kWideRight, kLineH * lines + 6, 2).value_or(IntRect{});
}

IntRect Tips::tickerRect(const sim::Run& r, const sceneView& v, const frame& f) const {
  if (!v.level.Overload || !playing(r) || !key.empty()) return {};
  // Where it covers the party both ways it keeps its place under the top bar.
  const int top = topBand(f);
  return bandFor(f, 0, kScreenW, kTickerH, 0).value_or(IntRect{0, top, kScreenW, top + kTickerH});
}

void Tips::drawTicker(Game& g, gfx::Image& screen, const sim::Run& r, int y) {
  const Assets& a = *g.Assets;
  if (tickerW_ < 0 || tickerLang_ != a.lang) {
    ticker_.clear();
    tickerLang_ = a.lang;
    for (int i = 1; a.Text.contains(adKey(i)); ++i) ticker_ += a.T(adKey(i)) + kTickerGap;
    // Between the advertisements, the entry of the word longest due: a word
    // the station's signs may not bring back.
    if (const lang::Entry* e = longestDue(*a.Dict, *g.Know))
      ticker_ += core::Sprintf(a.T("hud.ad_word"), e->Word, e->Romaji, e->Translation(a.lang)) + kTickerGap;
    tickerW_ = a.Width(ticker_);
  }
  const int w = tickerW_;
  if (w == 0) return;
  const bool blue = std::fmod(r.Time, 1.0) < 0.5;
  gfx::FillRect(screen, 0, y, kScreenW, kTickerH,
                blue ? gfx::Color{40, 60, 140, 230} : gfx::Color{120, 30, 60, 230});
  notePanel("ticker", 0, y, kScreenW, kTickerH, true, true);
  const gfx::Color col = blue ? kWhite : gfx::Color{255, 230, 120, 255};
  const double o = std::fmod(30 * r.Time, static_cast<double>(w + kScreenW));
  for (double x : {kScreenW - o, kScreenW - o + w})
    if (x < kScreenW && x + w > 0) a.Draw(screen, ticker_, std::floor(x), y + 1, col);
  closePanel();
}

void Tips::drawTip(const Assets& a, gfx::Image& screen, const std::vector<line>& lines,
                   const IntRect& at) const {
  const int y = at.MinY, h = at.MaxY - at.MinY;
  gfx::FillRect(screen, kInset, y, kWideW, h, kPanel);
  gfx::FillRect(screen, kInset, y, 2, h, kAccent);
  notePanel("tip", kInset, y, kWideW, h, true);
  a.drawLines(screen, lines, kInset + 6, y + 3);
  closePanel();
}

namespace {

// The "transfer done" banner's text and place this frame; empty when none.
std::string bannerText(const Assets& a, const sim::Run& r) {
  if (r.TransferAt < 0 || r.Time - r.TransferAt >= 3 || !playing(r)) return "";
  return a.T("hud.transfer_done");
}

// In the middle of the screen, clear of the party and of the bands laid
// out before it: the info box, the tip, the ticker and the track hint.
IntRect bannerRect(const Assets& a, const std::string& text, const frame& f, const bandsFrame& bands) {
  if (text.empty()) return {};
  const int w = a.Width(text) + 16, x = (kScreenW - w) / 2;
  std::array<IntRect, level::kMaxParty + 4> avoid{};
  size_t n = 0;
  for (const IntRect& p : f.world.Party) avoid[n++] = p;
  for (const IntRect& band : {f.hud.infoBox, bands.tip, bands.ticker, f.hud.hint})
    if (shown(band)) avoid[n++] = band;
  const std::span<const IntRect> in(avoid.data(), n);
  if (auto at = slideClear(x, w, kBannerH, 60, kScreenH - 4, in)) return *at;
  if (auto at = slideClear(x, w, kBannerH, 60, kHudBarH + 2, in)) return *at;
  return {};
}

}  // namespace

bandsFrame Tips::Draw(Game& g, gfx::Image& screen, const sim::Run& r, const sceneView& v, const frame& f) {
  const Assets& a = *g.Assets;
  bandsFrame out;
  const std::vector<line>* lines = key.empty() ? nullptr : &linesFor(a, v.level);
  out.tip = tipRect(r, f, lines != nullptr ? std::ssize(*lines) : 0);
  out.ticker = tickerRect(r, v, f);
  if (!v.briefing) {
    if (shown(out.ticker)) drawTicker(g, screen, r, out.ticker.MinY);
    // With no room beside the party the tip waits for it to move on.
    if (lines != nullptr && playing(r)) {
      waiting = !shown(out.tip);
      if (!waiting) drawTip(a, screen, *lines, out.tip);
    }
  }
  const std::string text = bannerText(a, r);
  out.banner = bannerRect(a, text, f, out);
  if (shown(out.banner)) {
    const int x = out.banner.MinX, y = out.banner.MinY, w = out.banner.MaxX - out.banner.MinX;
    gfx::FillRect(screen, x, y, w, kBannerH, kPanel);
    gfx::FillRect(screen, x, y, w, 2, kAccent);
    notePanel("transfer banner", x, y, w, kBannerH, true);
    a.Draw(screen, text, x + kMargin, y + 4, kAccent);
    closePanel();
  }
  return out;
}

void DrawBriefing(const Assets& a, gfx::Image& screen, const level::Level& lvl) {
  const std::string text = lvl.Briefing.Get(a.lang);
  const int x = kCardX + kMargin;
  auto lines =
      a.wrapLine(highlightLine(text, lvl.Destination.Get("ja"), kGreen, kWhite), kCardW - 2 * kMargin);
  const int h = std::min<int>(144, kLineH * std::ssize(lines) + 44);
  const int y = (kScreenH - h) / 2 + 6;
  if (std::ssize(lines) > (h - 44) / kLineH) lines.resize(static_cast<size_t>((h - 44) / kLineH));
  gfx::FillRect(screen, kCardX, y, kCardW, h, kPanel);
  gfx::FillRect(screen, kCardX, y, kCardW, 3, kAccent);
  notePanel("briefing", kCardX, y, kCardW, h);
  a.Draw(screen, a.T("brief.title"), x, y + 6, kAccent);
  a.drawLines(screen, lines, x, y + 22);
  a.Draw(screen, a.T("brief.hint"), x, y + h - 16, kDim);
  closePanel();
}

}  // namespace ekiroam::play
