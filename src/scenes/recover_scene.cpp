/*
 * Draws the choices for a damaged save and carries out the one picked. Draw wraps the explanation
 * and the cause, starts the rows where that text ends and keeps the height in rowsY; Update tests
 * the mouse against that height, so both build the column with choicesFrom. A recovery that
 * succeeds replaces the scene, while one that fails leaves its message in msg for Draw to show
 * under the rows. With no damage recorded, Update does nothing and Draw stops after the title.
 */
#include "scenes/recover_scene.hpp"

#include "core/format.hpp"
#include "core/time.hpp"
#include "game/game.hpp"
#include "scenes/lang_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/title_scene.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

using game::SaveDamage;

namespace {

// "2027-01-02 16:15" of a save's time stamp.
std::string when(const core::Time& t) {
  const std::string r = core::FormatRFC3339(t);
  // The date is characters 0 to 9 and the time 11 to 15, skipping the separator at 10; a shorter
  // string would make substr throw or cut the time, so it is returned whole.
  return r.size() >= 16 ? r.substr(0, 10) + " " + r.substr(11, 5) : r;
}

// The three choices, from where the text above them ends.
menuColumn choicesFrom(int y) { return {.w = 296, .y = y, .pitch = 13, .bar = 13, .n = 3}; }

}  // namespace

core::Status RecoverScene::Update(Game& g) {
  if (!g.damage) return core::Ok();
  const bool backup = g.damage->backup;
  if (int d = menuMove(g.input); d != 0) {
    sel = core::WrapIndex(sel + d, 3);
    // Steps once more the same way: without a backup, up from row 1 passes 0 and lands on 2, and
    // down from 2 wraps past 0 to 1.
    if (sel == 0 && !backup) sel = core::WrapIndex(sel + d, 3);  // no backup to choose
  }
  const menuColumn m = choicesFrom(rowsY);
  const bool clicked = pointAt(g.input, sel, m.x, m.x + m.w, m.y - 2, m.pitch, m.n);
  if (sel == 0 && !backup) sel = 1;
  if (!confirmJustPressed(g.input) && !clicked) return core::Ok();
  // Quitting leaves before RecoverSave, as an error that carries the termination.
  if (sel == 2) return std::unexpected(platform::Termination());
  g.Play("confirm", 0.6);
  auto aside = g.RecoverSave(sel == 0);
  if (!aside) {
    msg = aside.error().Message();
    return core::Ok();
  }
  if (sel == 0)
    g.SetScene(std::make_shared<TitleScene>());
  else
    g.SetScene(std::make_shared<LangScene>());
  return core::Ok();
}

void RecoverScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  background(s);
  gfx::FillRect(s, 0, 0, kScreenW, kTopBarH, kTopBar);
  a.DrawBig(s, a.T("recover.title"), kMargin, 5, kRed);
  if (!g.damage) return;
  const SaveDamage& d = *g.damage;
  const auto& lines = text_.of(a, a.T("recover.text"), kWhite, 300);
  a.drawLines(s, lines, 10, 28);
  int y = 28 + heightOf(lines) + 2;
  const auto& why = why_.of(a, d.why, kDim, 300, 3);
  a.drawLines(s, why, 10, y);
  y += heightOf(why) + 6;
  rowsY = y;
  const std::string* rows[] = {&a.T(d.backup ? "recover.backup" : "recover.no_backup"), &a.T("recover.fresh"),
                               &a.T("menu.quit")};
  const menuColumn m = choicesFrom(y);
  for (int i = 0; i < m.n; ++i) {
    if (i == 0 && !d.backup) {
      a.Draw(s, a.fitText(*rows[i], 280), m.textX, m.rowY(i), kDim);
      continue;
    }
    // The text is held to 190 pixels from textX 26, so it ends by 216 and leaves the rest of the
    // bar to the time stamp, which ends at 304.
    drawMenuRow(a, s, m, i, a.fitText(*rows[i], 190), i == sel);
    if (i == 0 && !d.backupSaved.IsZero()) {
      const std::string w = when(d.backupSaved);
      a.Draw(s, w, m.x + m.w - 4 - a.Width(w), m.rowY(i), i == sel ? kAccent : kDim);
    }
  }
  y = m.rowY(m.n);
  if (!msg.empty())
    a.Draw(s, a.fitText(core::Sprintf(a.T("recover.failed"), msg), kTextW), kMargin, y + 2, kRed);
  a.Draw(s, a.T("recover.command"), kMargin, 156, kDim);
  a.Draw(s, a.fitText(d.command, kTextW - 8), 16, kHintY, kDim);
}

}  // namespace ekiroam::scenes
