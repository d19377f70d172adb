// The words learned, how they are reviewed, and their export as a deck.
#include "scenes/words_scene.hpp"

#include <algorithm>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "game/game.hpp"
#include "game/word_export.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/word_search.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

using game::ExportWords;
using game::gamepadJustPressed;
using game::Input;
using game::menuMove;
using game::ShortPath;
using game::WordsPath;
using ui::kCyan;
using ui::kWideRight;
using ui::repeatText;

namespace {

using platform::Key;

// Met so far: learned, being learned or read in a station.
bool met(const lang::Knowledge& k, const std::string& w) {
  return k.Knows(w) || k.ProgressOf(w) > 0 || k.Met.contains(w);
}

const char* orderKey(WordsOrder o) {
  switch (o) {
    case WordsOrder::Due: return "words.order_due";
    case WordsOrder::State: return "words.order_state";
    case WordsOrder::Reading: return "words.order_reading";
    case WordsOrder::Tier: break;
  }
  return "words.order_tier";
}

bool byTier(const lang::Entry* a, const lang::Entry* b) {
  return a->Tier != b->Tier ? a->Tier < b->Tier : a->Word < b->Word;
}

// The vertical direction held, for key repeat: the scripted one, the arrows
// (and W, S outside the search field), a pad's d-pad or left stick.
int heldVertical(const Input& in, bool typing) {
  if (in.Script.Dir == sim::DirUp) return -1;
  if (in.Script.Dir == sim::DirDown) return 1;
  const auto& d = in.Devices;
  if (d.KeyHeld(Key::ArrowUp) || (!typing && d.KeyHeld(Key::W))) return -1;
  if (d.KeyHeld(Key::ArrowDown) || (!typing && d.KeyHeld(Key::S))) return 1;
  for (const platform::PadState& p : d.Pads) {
    if (p.ButtonHeld(platform::PadUp) || p.Axis(1) < -0.5) return -1;
    if (p.ButtonHeld(platform::PadDown) || p.Axis(1) > 0.5) return 1;
  }
  return 0;
}

// A move pressed in this tick; in the search field W and S are letters.
int pressedVertical(const Input& in, bool typing) {
  if (!typing) return menuMove(in);
  if (in.Script.Pressed("up") || in.Devices.KeyPressed(Key::ArrowUp) ||
      gamepadJustPressed(in, platform::PadUp))
    return -1;
  if (in.Script.Pressed("down") || in.Devices.KeyPressed(Key::ArrowDown) ||
      gamepadJustPressed(in, platform::PadDown))
    return 1;
  return 0;
}

bool keyJustPressed(const Input& in, std::string_view name, Key k) {
  return in.Script.Pressed(name) || in.Devices.KeyPressed(k);
}

// The characters typed in this tick: letters, digits, blank and hyphen.
std::string typed(const Input& in) {
  std::string out;
  // The keys themselves, not the actions on them: a pad button or a
  // rebound action types nothing.
  for (char c = 'a'; c <= 'z'; ++c)
    if (keyJustPressed(in, std::string_view(&c, 1), static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'))))
      out += c;
  for (char c = '0'; c <= '9'; ++c) {
    const Key k = static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    if (keyJustPressed(in, std::string_view(&c, 1), k)) out += c;
  }
  if (keyJustPressed(in, "space", Key::Space)) out += ' ';
  if (keyJustPressed(in, "-", Key::Minus)) out += '-';
  return out;
}

// Enter on the keyboard; a pad's A types a letter in the search field.
bool enterJustPressed(const Input& in) {
  return in.Script.Pressed("enter") || in.Devices.KeyPressed(Key::Enter);
}

// Tab, or a pad's right trigger: opens the search field and closes it.
bool searchJustPressed(const Input& in) {
  return keyJustPressed(in, "tab", Key::Tab) || gamepadJustPressed(in, platform::PadRT);
}

// F, or a pad's left trigger: only the words met, or all.
bool filterJustPressed(const Input& in) {
  return letterJustPressed(in, 'f') || gamepadJustPressed(in, platform::PadLT);
}

// A pad's horizontal direction held (d-pad or left stick), for the row of
// letters.
int padSide(const Input& in) {
  for (const platform::PadState& p : in.Devices.Pads) {
    if (p.ButtonHeld(platform::PadLeft) || p.Axis(0) < -0.5) return -1;
    if (p.ButtonHeld(platform::PadRight) || p.Axis(0) > 0.5) return 1;
  }
  return 0;
}

// Key repeat: counts the ticks the direction has been held; true when it
// moves in this tick (at once, then after kRepeatAfter ticks every
// kRepeatEvery).
bool repeats(int held, int& dir, int& ticks) {
  ticks = held != 0 && held == dir ? ticks + 1 : (held != 0 ? 1 : 0);
  dir = held;
  return held != 0 && (ticks == 1 || (ticks >= kRepeatAfter && (ticks - kRepeatAfter) % kRepeatEvery == 0));
}

// Longest query kept: enough for any romaji or meaning.
constexpr size_t kQueryMax = 24;

// The columns of a row: where each starts, and the blank pixels a text cut
// to its column keeps before the next one, so that neither a cut nor a whole
// word runs into its neighbour.
constexpr int kKanaX = 72, kRomajiX = 132, kMeaningX = 188;
constexpr int kColumnGap = 2;

// The row of letters a pad types from: one cell each, on the row of the
// list's state.
constexpr int kLetterW = 10;
constexpr int kStateY = 142;

}  // namespace

std::shared_ptr<WordsScene> NewWordsScene(Game& g) {
  auto s = std::make_shared<WordsScene>();
  for (const auto& w : g.Assets->Dict->Words())
    if (const lang::Entry* e = g.Assets->Dict->Lookup(w)) s->all.push_back(e);
  std::sort(s->all.begin(), s->all.end(), byTier);
  s->refresh(g);
  return s;
}

void WordsScene::refresh(const Game& g) {
  const lang::Knowledge& k = *g.Know;
  const lang::Entry* keep = entries.empty() ? nullptr : entries[static_cast<size_t>(sel)];
  entries.clear();
  for (const lang::Entry* e : all)
    if ((!metOnly || met(k, e->Word)) && matchesQuery(*e, g.Assets->lang, query)) entries.push_back(e);
  switch (order) {
    case WordsOrder::Tier: break;  // all is in this order
    case WordsOrder::Due: {
      // Due words first, the longest overdue on top; then the rest as listed.
      auto overdue = [&](const lang::Entry* e) { return k.Overdue(e->Word); };
      std::stable_sort(entries.begin(), entries.end(),
                       [&](const lang::Entry* a, const lang::Entry* b) { return overdue(a) > overdue(b); });
      break;
    }
    case WordsOrder::State: {
      // 0 known, then being learned by how near it is, then new.
      auto rank = [&](const lang::Entry* e) {
        return k.Knows(e->Word) ? 0 : lang::kSightingsToLearn + 1 - k.ProgressOf(e->Word);
      };
      std::stable_sort(entries.begin(), entries.end(),
                       [&](const lang::Entry* a, const lang::Entry* b) { return rank(a) < rank(b); });
      break;
    }
    case WordsOrder::Reading:
      std::stable_sort(entries.begin(), entries.end(), [](const lang::Entry* a, const lang::Entry* b) {
        return hiraganaOf(a->Kana) < hiraganaOf(b->Kana);
      });
      break;
  }
  const int n = std::ssize(entries);
  sel = 0;
  if (keep != nullptr)
    if (auto it = std::find(entries.begin(), entries.end(), keep); it != entries.end())
      sel = static_cast<int>(it - entries.begin());
  top = std::clamp(top, std::max(0, sel - kWordRows + 1), sel);
  top = std::max(0, std::min(top, n - kWordRows));
  asked = nullptr;
}

// The deck goes to the user's data folder; the message names the file, or
// why it could not be written (the log has the whole error).
static void exportWords(WordsScene& w, Game& g) {
  const Assets& a = *g.Assets;
  std::string path = WordsPath(g);
  if (path.empty() && g.savePath.empty()) {
    // Running without saving writes no file at all.
    w.msgFailed = true;
    w.msg = a.T("words.export_nosave");
    return;
  }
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

namespace {

// The search field: every letter types; Enter or Tab keeps the query, Esc
// clears it. A pad chooses a letter of the row with left and right, types
// it with A and takes the last back with X; its right trigger keeps the
// query, B clears it. True when the key closed the field.
bool typeQuery(WordsScene& w, Game& g) {
  const Input& in = g.input;
  if (backJustPressed(in)) {
    w.typing = false;
    w.query.clear();
    w.refresh(g);
    return true;
  }
  if (enterJustPressed(in) || searchJustPressed(in)) {
    w.typing = false;  // the Enter that closes the field buys nothing
    return true;
  }
  if (repeats(padSide(in), w.heldSide, w.heldSideTicks))
    w.letter = core::WrapIndex(w.letter + w.heldSide, std::ssize(kPadLetters));
  std::string q = w.query;
  if ((keyJustPressed(in, "backspace", Key::Backspace) || gamepadJustPressed(in, platform::PadX)) &&
      !q.empty())
    q.pop_back();
  q += typed(in);
  if (gamepadJustPressed(in, platform::PadA)) q += kPadLetters[static_cast<size_t>(w.letter)];
  if (q.size() > kQueryMax) q.resize(kQueryMax);
  if (q != w.query) {
    w.query = q;
    w.refresh(g);
  }
  return false;
}

// The list's own keys: Esc, export, sort, filter and the search field.
// True when the key ended this tick's handling.
bool listKeys(WordsScene& w, Game& g) {
  const Input& in = g.input;
  if (backJustPressed(in) && (w.asked != nullptr || !w.query.empty())) {
    // Esc first takes back a question or a search, then leaves.
    if (w.asked == nullptr) w.query.clear();
    w.msg.clear();
    w.refresh(g);
    return false;
  }
  if (backJustPressed(in) || wordsJustPressed(in)) {
    g.Return();
  } else if (letterJustPressed(in, 'e')) {
    exportWords(w, g);
  } else if (letterJustPressed(in, 's')) {
    w.order = static_cast<WordsOrder>((static_cast<int>(w.order) + 1) % kWordsOrders);
    w.refresh(g);
  } else if (filterJustPressed(in)) {
    w.metOnly = !w.metOnly;
    w.refresh(g);
  } else if (searchJustPressed(in)) {
    w.typing = true;
    w.msg.clear();
    w.asked = nullptr;
  } else {
    return false;
  }
  return true;
}

// Moves the selection over n rows: a press moves once (round the ends), a
// held key repeats (stopping at the ends), the page keys move a page, Home
// and End to the ends; a click selects a row. True when the click was on
// the selected row, which buys it.
bool moveSelection(WordsScene& w, const Input& in, int n) {
  const bool again = repeats(heldVertical(in, w.typing), w.heldDir, w.heldTicks);
  if (int d = pressedVertical(in, w.typing); d != 0) {
    w.sel = core::WrapIndex(w.sel + d, n);
  } else if (again) {
    w.sel = std::clamp(w.sel + w.heldDir, 0, n - 1);
  }
  if (keyJustPressed(in, "pagedown", Key::PageDown) || gamepadJustPressed(in, platform::PadRB))
    w.sel = std::min(n - 1, w.sel + kWordRows);
  if (keyJustPressed(in, "pageup", Key::PageUp) || gamepadJustPressed(in, platform::PadLB))
    w.sel = std::max(0, w.sel - kWordRows);
  if (keyJustPressed(in, "home", Key::Home)) w.sel = 0;
  if (keyJustPressed(in, "end", Key::End)) w.sel = n - 1;
  bool buy = false;
  if (!w.typing) {
    bool clicked = false;
    const int shown = std::min(kWordRows, n - w.top);
    if (int row = pointerRow(in, kInset, kWideRight, 29, 12, shown, clicked); row >= 0 && clicked) {
      buy = w.sel == w.top + row;
      w.sel = w.top + row;
    }
  }
  if (w.sel < w.top) w.top = w.sel;
  if (w.sel >= w.top + kWordRows) w.top = w.sel - kWordRows + 1;
  return buy;
}

// Buying is for good: the first Enter asks, the second buys.
void buySelected(WordsScene& w, Game& g) {
  const Assets& a = *g.Assets;
  const lang::Entry& e = *w.entries[static_cast<size_t>(w.sel)];
  w.msgFailed = false;
  const int price = lang::Price(e);
  if (g.Know->Knows(e.Word)) {
    w.msg = a.T("words.already");
  } else if (!g.Know->CanBuy(&e)) {
    w.msg = core::Sprintf(a.TN("words.too_expensive", price), price);
  } else if (w.asked != &e) {
    w.asked = &e;
    w.msg = core::Sprintf(a.TN("words.buy_ask", price), e.Word, price);
  } else if (g.Know->Buy(&e)) {
    w.asked = nullptr;
    w.msg = core::Sprintf(a.T("words.bought"), e.Word, e.Translation(a.lang));
    g.Save();
  }
}

// The row of letters a pad types from, the chosen one lit.
void drawLetters(const Assets& a, gfx::Image& s, int chosen) {
  for (int i = 0; i < std::ssize(kPadLetters); ++i) {
    const int x = kMargin + kLetterW * i;
    const gfx::Color c = i == chosen ? kAccent : kWhite;
    if (i == chosen) gfx::FillRect(s, x - 2, kStateY - 1, kLetterW, kLineH, kLine);
    if (kPadLetters[static_cast<size_t>(i)] != ' ') {
      a.Draw(s, kPadLetters.substr(static_cast<size_t>(i), 1), x, kStateY, c);
      continue;
    }
    // The blank as ␣, which the font lacks.
    gfx::FillRect(s, x, kStateY + 9, 6, 1, c);
    gfx::FillRect(s, x, kStateY + 7, 1, 2, c);
    gfx::FillRect(s, x + 5, kStateY + 7, 1, 2, c);
  }
}

}  // namespace

core::Status WordsScene::Update(Game& g) {
  const Input& in = g.input;
  if (typing ? typeQuery(*this, g) : listKeys(*this, g)) return core::Ok();
  const int n = std::ssize(entries);
  if (n == 0) return core::Ok();
  const int before = sel;
  const bool buy = moveSelection(*this, in, n);
  if (sel != before && asked != nullptr) {
    asked = nullptr;
    msg.clear();
  }
  if (typing || (!confirmJustPressed(in) && !buy)) return core::Ok();
  buySelected(*this, g);
  return core::Ok();
}

void WordsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  const lang::Knowledge& k = *g.Know;
  const int n = std::ssize(entries);
  listFrame(a, s, a.T("words.title"),
            core::Sprintf("%s %d  %s Lv%d  %d/%d  %s", a.T("words.points"), k.Points, a.T("hud.japanese"),
                          k.Level(), k.Count(), a.Dict->Len(),
                          core::Sprintf(a.T("words.due_count"), std::ssize(k.DueWords()))));
  int row = 0;
  for (; row < kWordRows && top + row < n; ++row) {
    const lang::Entry& e = *entries[static_cast<size_t>(top + row)];
    const int y = 30 + 12 * row;
    if (top + row == sel) gfx::FillRect(s, kInset, y - 1, kWideW, kLineH, kLine);
    const bool known = k.Knows(e.Word);
    a.Draw(s, a.fitText(e.Word, kKanaX - kMargin - kColumnGap), kMargin, y, known ? kAccent : kWhite);
    // The reading in kana, unless the word is written in kana itself.
    if (e.Kana != e.Word) a.Draw(s, a.fitText(e.Kana, kRomajiX - kKanaX - kColumnGap), kKanaX, y, kCyan);
    a.Draw(s, a.fitText(e.Romaji, kMeaningX - kRomajiX - kColumnGap), kRomajiX, y, kDim);
    std::string mark;
    gfx::Color mc = kAccent;
    if (known && k.Due(e.Word)) {
      // Due for review: the interval it was last given, in level ends.
      mark = core::Sprintf("?%.0f", k.ReviewOf(e.Word).value_or(lang::Review{}).Ivl);
    } else if (known) {
      mark = "✓";
      mc = kGreen;
    } else if (int pr = k.ProgressOf(e.Word); pr > 0) {
      mark = core::Sprintf("%d/%d", pr, lang::kSightingsToLearn);
    } else {
      int price = lang::Price(e);
      mark = repeatText("●", price);
      mc = k.Points >= price ? kAccent : kDim;
    }
    const int markX = kTextRight - a.Width(mark);
    a.Draw(s, a.fitText(e.Translation(a.lang), markX - kMeaningX - kColumnGap), kMeaningX, y, kWhite);
    a.Draw(s, mark, markX, y, mc);
  }
  if (n == 0) a.Draw(s, a.T(query.empty() ? "words.none_met" : "words.none_found"), kMargin, 30, kDim);
  const std::string count = n > kWordRows ? core::Sprintf("%d-%d / %d", top + 1, top + row, n) : "";
  if (typing && g.padLast) {
    // A pad types from the row of letters, which takes the state's row;
    // how many were found moves beside the field.
    drawLetters(a, s, letter);
    a.Draw(s, count, kTextRight - a.Width(count), kMessageY, kDim);
    const int room = kTextW - (count.empty() ? 0 : a.Width(count) + kColumnGap);
    a.Draw(s, a.fitText(core::Sprintf(a.T("words.search_field"), query + "_"), room), kMargin, kMessageY,
           kWhite);
    a.Draw(s, a.T("words.search_hint_pad"), kMargin, kHintY - 1, kDim);
    return;
  }
  a.Draw(s, count, kMargin, kStateY, kDim);
  // What the list shows, each with its key.
  std::string search =
      query.empty() ? a.T("words.search") : a.fitText(core::Sprintf(a.T("words.searching"), query), 90);
  std::string state = core::Sprintf("%s  %s  %s", core::Sprintf(a.T("words.sort"), a.T(orderKey(order))),
                                    a.T(metOnly ? "words.filter_met" : "words.filter_all"), search);
  a.Draw(s, state, kTextRight - a.Width(state), kStateY, kDim);
  if (typing) {
    a.Draw(s, a.fitText(core::Sprintf(a.T("words.search_field"), query + "_"), kTextW), kMargin, kMessageY,
           kWhite);
    a.Draw(s, a.T("words.search_hint"), kMargin, kHintY - 1, kDim);
    return;
  }
  // What the marks and LP mean, until a message takes the row.
  if (!msg.empty()) {
    a.Draw(s, a.fitText(msg, kTextW), kMargin, kMessageY, msgFailed ? kRed : kAccent);
  } else {
    a.Draw(s, a.fitText(a.T("words.legend"), kTextW), kMargin, kMessageY, kDim);
  }
  a.Draw(s, a.T("words.hint"), kMargin, kHintY - 1, kDim);
}

}  // namespace ekiroam::scenes
