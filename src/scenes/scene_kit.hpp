// Small pieces the menu and list screens share.
#pragma once

#include <string>

#include "game/game.hpp"
#include "gfx/image.hpp"
#include "ui/colors.hpp"

namespace ekiroam::game {

inline int wrapIndex(int v, int n) { return ((v % n) + n) % n; }

inline void background(gfx::Image& screen) { screen.Fill(kBg); }

// The selected row: a bar, an accent marker and the text in accent.
inline void menuRow(Game& g, gfx::Image& s, const std::string& text, int y, bool selected, int barW,
                    int barH) {
  const Assets& a = *g.Assets;
  if (selected) {
    gfx::FillRect(s, 12, y - 2, barW, barH, kLine);
    a.Draw(s, "▶", 14, y, kAccent);
    a.Draw(s, text, 26, y, kAccent);
  } else {
    a.Draw(s, text, 26, y, kWhite);
  }
}

// The shared look of the list screens.
inline void listFrame(const Assets& a, gfx::Image& s, const std::string& title, const std::string& summary) {
  s.Fill(kBg);
  gfx::FillRect(s, 0, 0, kScreenW, kTopBarH, kTopBar);
  a.DrawBig(s, title, kMargin, 5, kWhite);
  a.Draw(s, summary, kTextRight - a.Width(summary), 6, kAccent);
}

// The mouse on a menu of n rows from y0, h apart, between x0 and x1: the
// pointer moving onto a row selects it; true when a row was clicked, which
// chooses it as confirm would.
inline bool pointAt(const Input& in, int& sel, int x0, int x1, int y0, int h, int n) {
  bool clicked = false;
  const int row = pointerRow(in, x0, x1, y0, h, n, clicked);
  if (row >= 0) sel = row;
  return clicked;
}

// Moves the selection cyclically and keeps it inside the visible window.
inline void scroll(const Input& in, int n, int visible, int& sel, int& top) {
  if (n == 0) return;
  int d = menuMove(in);
  if (d != 0) sel = ((sel + d) % n + n) % n;
  if (sel < top) top = sel;
  if (sel >= top + visible) top = sel - visible + 1;
}

}  // namespace ekiroam::game
