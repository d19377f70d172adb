// Small pieces the menu and list screens share.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/wrap.hpp"
#include "game/game.hpp"
#include "gfx/image.hpp"
#include "progress/wallet.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

// The shell's vocabulary every screen here speaks.
using game::Game;
using ui::Assets;
using ui::heightOf;
using ui::kAccent;
using ui::kBg;
using ui::kDim;
using ui::kGreen;
using ui::kHintY;
using ui::kInset;
using ui::kLine;
using ui::kLineH;
using ui::kMargin;
using ui::kMessageY;
using ui::kRed;
using ui::kScreenW;
using ui::kTextRight;
using ui::kTextW;
using ui::kTopBar;
using ui::kTopBarH;
using ui::kWhite;
using ui::kWideW;

inline void background(gfx::Image& screen) { screen.Fill(ui::kBg); }

// The shared look of the list screens.
inline void listFrame(const ui::Assets& a, gfx::Image& s, const std::string& title,
                      const std::string& summary) {
  s.Fill(ui::kBg);
  gfx::FillRect(s, 0, 0, ui::kScreenW, ui::kTopBarH, ui::kTopBar);
  a.DrawBig(s, title, ui::kMargin, 5, ui::kWhite);
  a.Draw(s, summary, ui::kTextRight - a.Width(summary), 6, ui::kAccent);
}

// Debuffs as the player reads them, each with the levels it still lasts:
// "Sore feet (2), Tired (1)". A kind the texts do not name (from a
// hand-edited save or -debuffs) is shown as it is written, "heavy rain".
inline std::string debuffsText(const ui::Assets& a, const std::vector<progress::Debuff>& debuffs) {
  std::vector<std::string> parts;
  for (const auto& d : debuffs) {
    const std::string key = "debuff." + d.Kind;
    if (a.Text.contains(key)) {
      parts.push_back(core::Sprintf("%s (%d)", a.T(key), d.LevelsLeft));
      continue;
    }
    std::string name = d.Kind;
    std::ranges::replace(name, '_', ' ');
    parts.push_back(core::Sprintf("%s (%d)", name, d.LevelsLeft));
  }
  return core::Join(parts, ", ");
}

// The mouse on a menu of n rows from y0, h apart, between x0 and x1: the
// pointer moving onto a row selects it; true when a row was clicked, which
// chooses it as confirm would.
inline bool pointAt(const game::Input& in, int& sel, int x0, int x1, int y0, int h, int n) {
  bool clicked = false;
  const int row = game::pointerRow(in, x0, x1, y0, h, n, clicked);
  if (row >= 0) sel = row;
  return clicked;
}

// A column of menu rows, one geometry for the drawing and the pointer: the
// rows' text starts at (textX, y), one row every pitch pixels; the selected
// row's bar spans x to x + w from two pixels above its text, bar pixels high.
struct menuColumn {
  int x = 12, w = 130;
  int y = 0;
  int pitch = ui::kLineH, bar = ui::kLineH;
  int n = 0;
  int textX = 26;
  bool marker = true;  // a "▶" before the selected row's text

  int rowY(int i) const { return y + pitch * i; }
};

// One tick of a menu: the up and down keys move the selection round, the
// pointer moving onto a row selects it. True when the selected row is chosen,
// by confirm or by a click on it.
inline bool menuStep(const game::Input& in, const menuColumn& m, int& sel) {
  if (int d = game::menuMove(in); d != 0) sel = core::WrapIndex(sel + d, m.n);
  const bool clicked = pointAt(in, sel, m.x, m.x + m.w, m.y - 2, m.pitch, m.n);
  return game::confirmJustPressed(in) || clicked;
}

// Row i of the menu: the selected one on its bar, in accent.
inline void drawMenuRow(const ui::Assets& a, gfx::Image& s, const menuColumn& m, int i,
                        const std::string& text, bool selected) {
  const int y = m.rowY(i);
  if (selected) gfx::FillRect(s, m.x, y - 2, m.w, m.bar, ui::kLine);
  if (selected && m.marker) a.Draw(s, "▶", m.x + 2, y, ui::kAccent);
  a.Draw(s, text, m.textX, y, selected ? ui::kAccent : ui::kWhite);
}

// Moves the selection cyclically and keeps it inside the visible window.
inline void scroll(const game::Input& in, int n, int visible, int& sel, int& top) {
  if (n == 0) return;
  int d = game::menuMove(in);
  if (d != 0) sel = core::WrapIndex(sel + d, n);
  if (sel < top) top = sel;
  if (sel >= top + visible) top = sel - visible + 1;
}

}  // namespace ekiroam::scenes
