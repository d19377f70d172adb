// The keys of every action: two keys each, the defaults chosen by the key's
// label on the player's keyboard layout (movement by position), the player's
// own choices kept in the settings.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "platform/api.hpp"

namespace ekiroam::game {

enum class Action : int {
  Up,
  Down,
  Left,
  Right,
  Confirm,
  Back,
  Help,
  Minimap,
  Wait,
  Words,
  Shop,
  Retry,
  Skills,
  Items,
  Phone,
  Mode,
  Settings,
  Endless,
  NewGame,
  Export,
  Count
};
inline constexpr int kActions = static_cast<int>(Action::Count);
inline constexpr int kKeysPerAction = 2;

// The name an action is saved under ("confirm", "minimap"), the script's key
// name for it ("enter", "m") and the key of its label in the UI texts
// ("keys.confirm").
std::string_view ActionName(Action a);
std::string_view ScriptName(Action a);
std::string ActionLabelKey(Action a);

// A key's stable name in the save ("A", "Enter", "Semicolon"), and back
// (Unknown for a name no key has).
std::string_view KeyID(platform::Key k);
platform::Key KeyFromID(std::string_view id);

// What the keyboard layout says: where the key labelled with a letter sits,
// and what a key at a position is labelled. Without a layout (tests) a US
// one is assumed.
struct KeyLayout {
  std::function<platform::Key(char letter)> KeyOfLetter;
  std::function<std::string(platform::Key)> Label;

  platform::Key OfLetter(char letter) const;
  std::string LabelOf(platform::Key k) const;
};

struct Bindings {
  std::array<std::array<platform::Key, kKeysPerAction>, kActions> Keys{};

  const std::array<platform::Key, kKeysPerAction>& Of(Action a) const { return Keys[static_cast<size_t>(a)]; }
  // The action that already uses k, other than a; Count when none does.
  Action UserOf(platform::Key k, Action except) const;
  // Puts k in slot of a. Refused, changing nothing: keys no action may
  // take (F11, the full-screen key), and a key another action uses.
  core::Status Bind(Action a, int slot, platform::Key k);
};

// Arrows and W S A D by position; Enter and Space, Escape; every letter
// action on the key labelled with its letter, or, where that key walks (Z
// on an AZERTY keyboard sits where W does), on the key at the letter's
// place on a US keyboard when no other action has it.
Bindings DefaultBindings(const KeyLayout& layout);
// The defaults with the player's choices (action name → key names) over
// them; unknown actions and keys are passed over, and so are the keys the
// keys screen would refuse (F11, a key another action holds). An action
// left without a key gets its default keys back, those no other holds.
Bindings BindingsFrom(const std::map<std::string, std::vector<std::string>>& saved, const KeyLayout& layout);
// The choices that differ from the defaults, as the settings keep them.
std::map<std::string, std::vector<std::string>> SavedBindings(const Bindings& b, const KeyLayout& layout);

// The name of a key in the hints: its label on the layout, with Enter,
// Esc and arrows for the keys SDL names Return, Escape, Up ...
std::string HintName(platform::Key k, const KeyLayout& layout);
// The placeholders the UI texts use for the keys ("key_confirm" → "Enter"),
// by the first key bound to each action; "key_updown" and "key_leftright"
// name two at once ("↑↓").
std::map<std::string, std::string> KeyNames(const Bindings& b, const KeyLayout& layout);
// The same placeholders as the pad's buttons, drawn (pad_glyphs.hpp), for a
// player whose last input came from a pad.
std::map<std::string, std::string> PadNames();

}  // namespace ekiroam::game
