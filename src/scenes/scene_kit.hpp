// Small pieces the menu and list screens share.
#pragma once

#include <string>

#include "game/game.hpp"
#include "gfx/image.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

inline int wrapIndex(int v, int n) { return ((v % n) + n) % n; }

inline void background(gfx::Image& screen) { screen.Fill(ui::kBg); }

// The selected row: a bar, an accent marker and the text in accent.
inline void menuRow(game::Game& g, gfx::Image& s, const std::string& text, int y, bool selected, int barW,
                    int barH) {
  const ui::Assets& a = *g.Assets;
  if (selected) {
    gfx::FillRect(s, 12, y - 2, barW, barH, ui::kLine);
    a.Draw(s, "▶", 14, y, ui::kAccent);
    a.Draw(s, text, 26, y, ui::kAccent);
  } else {
    a.Draw(s, text, 26, y, ui::kWhite);
  }
}

// The shared look of the list screens.
inline void listFrame(const ui::Assets& a, gfx::Image& s, const std::string& title,
                      const std::string& summary) {
  s.Fill(ui::kBg);
  gfx::FillRect(s, 0, 0, ui::kScreenW, 22, ui::kTopBar);
  a.DrawBig(s, title, 8, 5, ui::kWhite);
  a.Draw(s, summary, 312 - a.Width(summary), 6, ui::kAccent);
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

// Moves the selection cyclically and keeps it inside the visible window.
inline void scroll(const game::Input& in, int n, int visible, int& sel, int& top) {
  if (n == 0) return;
  int d = game::menuMove(in);
  if (d != 0) sel = ((sel + d) % n + n) % n;
  if (sel < top) top = sel;
  if (sel >= top + visible) top = sel - visible + 1;
}

}  // namespace ekiroam::scenes
