/*
 * Shows the key bindings as a scrolling table and changes them in two steps. Confirming an action
 * sets waiting, and from the next tick Update reads only raw key presses until one arrives. That
 * key cancels, is refused or is bound; msg and refused tell Draw what to say and in which colour.
 * New bindings and the defaults both go through keep, so settings and save file follow g.keys.
 */
#include "scenes/keys_scene.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

using game::Action;
using game::ActionLabelKey;
using game::Input;
using game::kActions;
using game::kKeysPerAction;
using ui::kWideRight;

namespace {

constexpr int kVisible = 10;
constexpr int kRowsAll = kActions + 1;  // every action, then the defaults

// The first key that went down in this tick, Unknown when none did.
platform::Key pressedKey(const Input& in) {
  // Starts at 1, so index 0 never counts as a press; of several keys in one tick the lowest index
  // wins.
  for (size_t i = 1; i < platform::KeyCount; ++i)
    if (in.Devices.Pressed.test(i)) return static_cast<platform::Key>(i);
  return platform::Key::Unknown;
}

// The player's keys into the settings, the texts and the file.
void keep(Game& g) {
  if (!g.State->Settings) g.State->Settings = save::DefaultSettings();
  g.State->Settings->Keys = SavedBindings(g.keys, g.layout);
  g.ApplySettings();
  g.Save();
}

}  // namespace

core::Status KeysScene::Update(Game& g) {
  const Assets& a = *g.Assets;
  // Handled before backJustPressed, so Escape here ends the waiting and does not leave the screen.
  if (waiting) {
    const platform::Key k = pressedKey(g.input);
    if (k == platform::Key::Unknown) return core::Ok();
    waiting = false;
    if (k == platform::Key::Escape) {  // Escape while waiting cancels
      msg.clear();
      return core::Ok();
    }
    // The cast is valid because waiting is never set on the defaults row.
    const Action act = static_cast<Action>(sel);
    const Action other = g.keys.UserOf(k, act);
    // Assumed refused until Bind succeeds; only the last branch clears it.
    refused = true;
    if (k == platform::Key::F11) {
      msg = a.T("keys.reserved");
    } else if (other != Action::Count) {
      msg = core::Sprintf(a.T("keys.taken"), HintName(k, g.layout), a.T(ActionLabelKey(other)));
    } else if (auto st = g.keys.Bind(act, slot, k); !st) {
      msg = st.error().Message();
    } else {
      refused = false;
      msg = core::Sprintf(a.T("keys.bound"), a.T(ActionLabelKey(act)), HintName(k, g.layout));
      keep(g);
      g.Play("confirm", 0.6);
    }
    if (refused) g.Play("cancel", 0.6);
    return core::Ok();
  }
  if (backJustPressed(g.input)) {
    g.Return();
    return core::Ok();
  }
  scroll(g.input, kRowsAll, kVisible, sel, top);
  if (int dx = miniMoveXY(g.input).first; dx != 0) slot = core::WrapIndex(slot + dx, kKeysPerAction);
  // A click on a key chooses that key of that action.
  bool clicked = false;
  // The rows start at 27, one pixel above Draw's first text line at 28, with the same pitch of 12.
  if (int row = pointerRow(g.input, kInset, kWideRight, 27, 12, std::min(kVisible, kRowsAll - top), clicked);
      row >= 0) {
    sel = top + row;
    // 161 and 237 are the left edges of Draw's key boxes (164 - 3 and 240 - 3). A click further
    // left keeps the slot.
    if (g.input.Devices.MouseX >= 161) slot = g.input.Devices.MouseX >= 237 ? 1 : 0;
  }
  if (!confirmJustPressed(g.input) && !clicked) return core::Ok();
  // The defaults row is no action, so it must return before waiting is set.
  if (sel == kActions) {
    g.keys = DefaultBindings(g.layout);
    keep(g);
    refused = false;
    msg = a.T("keys.defaults_done");
    g.Play("confirm", 0.6);
    return core::Ok();
  }
  waiting = true;
  refused = false;
  msg = a.T("keys.press");
  return core::Ok();
}

void KeysScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  listFrame(a, s, a.T("keys.title"), "");
  for (int row = 0; row < kVisible && top + row < kRowsAll; ++row) {
    const int i = top + row;
    const int y = 28 + 12 * row;
    const bool selected = i == sel;
    if (selected) gfx::FillRect(s, kInset, y - 1, kWideW, kLineH, kLine);
    if (i == kActions) {
      a.Draw(s, a.fitText(a.T("keys.defaults"), 300), kMargin, y, selected ? kAccent : kWhite);
      continue;
    }
    const Action act = static_cast<Action>(i);
    a.Draw(s, a.fitText(a.T(ActionLabelKey(act)), 150), kMargin, y, selected ? kAccent : kWhite);
    for (int k = 0; k < kKeysPerAction; ++k) {
      // The columns stand at 164 and 240; a name cut to 66 pixels leaves 3 free on each side of
      // its 72 wide box.
      const int x = 164 + 76 * k;
      const bool here = selected && k == slot;
      if (here) gfx::FillRect(s, x - 3, y - 1, 72, 12, waiting ? kAccent : kTopBar);
      const platform::Key key = g.keys.Of(act)[static_cast<size_t>(k)];
      const std::string name = waiting && here ? "…" : HintName(key, g.layout);
      a.Draw(s, a.fitText(name, 66), x, y,
             here && waiting                 ? kBg
             : key == platform::Key::Unknown ? kDim
                                             : kWhite);
    }
  }
  if (!msg.empty())
    a.Draw(s, a.fitText(msg, kTextW), kMargin, kMessageY, refused ? kRed : waiting ? kAccent : kGreen);
  a.Draw(s, a.fitText(a.T("keys.hint"), kTextW), kMargin, kHintY, kDim);
}

}  // namespace ekiroam::scenes
