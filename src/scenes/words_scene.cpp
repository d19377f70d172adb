// The words learned, and their export as a deck.
#include "scenes/words_scene.hpp"

#include <algorithm>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "game/game.hpp"
#include "game/word_export.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"

namespace ekiroam::game {

std::shared_ptr<WordsScene> NewWordsScene(Game& g) {
  auto s = std::make_shared<WordsScene>();
  for (const auto& w : g.Assets->Dict->Words())
    if (const lang::Entry* e = g.Assets->Dict->Lookup(w)) s->entries.push_back(e);
  std::sort(s->entries.begin(), s->entries.end(), [](const lang::Entry* a, const lang::Entry* b) {
    if (a->Tier != b->Tier) return a->Tier < b->Tier;
    return a->Word < b->Word;
  });
  return s;
}

// The deck goes to the user's data folder; the message names the file, or
// why it could not be written (the log has the whole error).
static void exportWords(WordsScene& w, Game& g) {
  const Assets& a = *g.Assets;
  std::string path = DefaultWordsPath();
  core::Result<int> n = core::Failf("game: varken $XDG_DATA_HOME eller $HOME är en absolut sökväg");
  if (!path.empty()) {
    if (auto st = core::MakeDirs(core::DirName(path)); !st)
      n = core::Fail(st.error());
    else
      n = ExportWords(g, path);
  }
  w.msgFailed = !n;
  if (n) {
    w.msg = core::Sprintf(a.T("words.exported"), *n, ShortPath(path));
    g.Play("confirm", 0.4);
  } else {
    core::Logf("kunde inte exportera orden: %v", n.error());
    w.msg = core::Sprintf(a.T("words.export_failed"), n.error().Message());
  }
}

core::Status WordsScene::Update(Game& g) {
  if (backJustPressed(g.input) || wordsJustPressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  if (letterJustPressed(g.input, 'e')) {
    exportWords(*this, g);
    return core::Ok();
  }
  scroll(g.input, static_cast<int>(entries.size()), 9, sel, top);
  // The mouse: a click selects a row, a click on the selected row buys it.
  bool clicked = false, buy = false;
  const int shown = std::min(9, static_cast<int>(entries.size()) - top);
  if (int row = pointerRow(g.input, 4, 316, 29, 12, shown, clicked); row >= 0 && clicked) {
    buy = sel == top + row;
    sel = top + row;
  }
  if (entries.empty() || (!confirmJustPressed(g.input) && !buy)) return core::Ok();
  const lang::Entry& e = *entries[static_cast<size_t>(sel)];
  const Assets& a = *g.Assets;
  msgFailed = false;
  if (g.Know->Knows(e.Word)) {
    msg = a.T("words.already");
  } else if (g.Know->Buy(&e)) {
    msg = core::Sprintf(a.T("words.bought"), e.Word, e.Translation(a.lang));
    g.Save();
  } else {
    msg = core::Sprintf(a.TN("words.too_expensive", std::max(1, e.Tier)), std::max(1, e.Tier));
  }
  return core::Ok();
}

void WordsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const lang::Knowledge& k = *g.Know;
  const int n = static_cast<int>(entries.size());
  listFrame(a, s, a.T("words.title"),
            core::Sprintf("%s %d   %s Lv%d  %d/%d %s", a.T("words.points"), k.Points, a.T("hud.japanese"),
                          k.Level(), k.Count(), a.Dict->Len(), a.TN("hud.words", a.Dict->Len())));
  int row = 0;
  for (; row < 9 && top + row < n; ++row) {
    const lang::Entry& e = *entries[static_cast<size_t>(top + row)];
    const int y = 30 + 12 * row;
    if (top + row == sel) gfx::FillRect(s, 4, y - 1, 312, 12, kLine);
    const bool known = k.Knows(e.Word);
    a.Draw(s, a.fitText(e.Word, 82), 8, y, known ? kAccent : kWhite);
    a.Draw(s, a.fitText(e.Romaji, 86), 92, y, kDim);
    std::string mark;
    gfx::Color mc = kAccent;
    if (known) {
      mark = "✓";
      mc = kGreen;
    } else if (int pr = k.ProgressOf(e.Word); pr > 0) {
      mark = core::Sprintf("%d/%d", pr, 3);
    } else {
      int price = std::max(1, e.Tier);
      mark = repeatText("●", price);
      mc = k.Points >= price ? kAccent : kDim;
    }
    a.Draw(s, a.fitText(e.Translation(a.lang), 128 - a.Width(mark)), 180, y, kWhite);
    a.Draw(s, mark, 312 - a.Width(mark), y, mc);
  }
  if (n > 9) a.Draw(s, core::Sprintf("%d-%d / %d", top + 1, top + row, n), 8, 142, kDim);
  if (!msg.empty()) a.Draw(s, a.fitText(msg, 304), 8, 154, msgFailed ? kRed : kAccent);
  a.Draw(s, a.T("words.hint"), 8, 167, kDim);
}

}  // namespace ekiroam::game
