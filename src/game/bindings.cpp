#include "game/bindings.hpp"

#include "core/format.hpp"
#include "ui/pad_glyphs.hpp"

namespace ekiroam::game {

using platform::Key;

namespace {

struct actionInfo {
  const char* name;
  const char* script;
  char letter;  // the default key's label; 0 for the keys set by position
};

const actionInfo kInfo[kActions] = {
    {"up", "up", 0},         {"down", "down", 0},   {"left", "left", 0},   {"right", "right", 0},
    {"confirm", "enter", 0}, {"back", "esc", 0},    {"help", "h", 'h'},    {"minimap", "m", 'm'},
    {"wait", "z", 'z'},      {"words", "l", 'l'},   {"shop", "b", 'b'},    {"retry", "r", 'r'},
    {"skills", "t", 't'},    {"items", "i", 'i'},   {"phone", "p", 'p'},   {"mode", "n", 'n'},
    {"settings", "s", 's'},  {"endless", "o", 'o'}, {"newgame", "g", 'g'}, {"export", "e", 'e'},
};

// clang-format off
const char* const kKeyIDs[platform::KeyCount] = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Enter", "Space", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",
    "Minus", "Equal", "Comma", "Period", "Slash", "Semicolon", "Quote", "BracketLeft", "BracketRight",
    "Backslash", "Backquote",
};
// clang-format on

const actionInfo& info(Action a) { return kInfo[static_cast<size_t>(a)]; }

}  // namespace

std::string_view ActionName(Action a) { return info(a).name; }
std::string_view ScriptName(Action a) { return info(a).script; }
std::string ActionLabelKey(Action a) { return std::string("keys.") + info(a).name; }

std::string_view KeyID(Key k) {
  const size_t i = static_cast<size_t>(k);
  return i < platform::KeyCount ? kKeyIDs[i] : "";
}

Key KeyFromID(std::string_view id) {
  if (id.empty()) return Key::Unknown;
  for (size_t i = 1; i < platform::KeyCount; ++i)
    if (id == kKeyIDs[i]) return static_cast<Key>(i);
  return Key::Unknown;
}

Key KeyLayout::OfLetter(char letter) const {
  if (KeyOfLetter)
    if (Key k = KeyOfLetter(letter); k != Key::Unknown) return k;
  if (letter < 'a' || letter > 'z') return Key::Unknown;
  return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
}

std::string KeyLayout::LabelOf(Key k) const {
  if (Label)
    if (std::string l = Label(k); !l.empty()) return l;
  return std::string(KeyID(k));
}

Action Bindings::UserOf(Key k, Action except) const {
  if (k == Key::Unknown) return Action::Count;
  for (int a = 0; a < kActions; ++a) {
    if (static_cast<Action>(a) == except) continue;
    for (Key b : Keys[static_cast<size_t>(a)])
      if (b == k) return static_cast<Action>(a);
  }
  return Action::Count;
}

core::Status Bindings::Bind(Action a, int slot, Key k) {
  if (slot < 0 || slot >= kKeysPerAction) return core::Failf("tangenter: ingen plats %d", slot);
  if (k == Key::F11) return core::Failf("tangenter: F11 är helskärmstangenten");
  if (Action other = UserOf(k, a); other != Action::Count)
    return core::Failf("tangenter: %s används redan för %s", KeyID(k), ActionName(other));
  auto& keys = Keys[static_cast<size_t>(a)];
  keys[static_cast<size_t>(slot)] = k;
  // One key twice for the same action is one key.
  if (keys[0] == keys[1]) keys[static_cast<size_t>(1 - slot)] = Key::Unknown;
  return core::Ok();
}

Bindings DefaultBindings(const KeyLayout& layout) {
  Bindings b;
  auto set = [&](Action a, Key k1, Key k2) { b.Keys[static_cast<size_t>(a)] = {k1, k2}; };
  set(Action::Up, Key::ArrowUp, Key::W);
  set(Action::Down, Key::ArrowDown, Key::S);
  set(Action::Left, Key::ArrowLeft, Key::A);
  set(Action::Right, Key::ArrowRight, Key::D);
  set(Action::Confirm, Key::Enter, Key::Space);
  set(Action::Back, Key::Escape, Key::Unknown);
  for (int a = 0; a < kActions; ++a)
    if (char c = kInfo[a].letter; c != 0) set(static_cast<Action>(a), layout.OfLetter(c), Key::Unknown);
  // A letter whose key walks would do both at once (wait, then walk on and
  // stop waiting): its US place serves instead when that is free. S stays
  // on the key that walks down on a US keyboard, as it always has.
  for (int a = 0; a < kActions; ++a) {
    const char c = kInfo[a].letter;
    if (c == 0) continue;
    auto& keys = b.Keys[static_cast<size_t>(a)];
    const Key us = KeyLayout{}.OfLetter(c);
    const Action user = b.UserOf(keys[0], static_cast<Action>(a));
    if (user <= Action::Right && us != keys[0] && b.UserOf(us, static_cast<Action>(a)) == Action::Count)
      keys[0] = us;
  }
  return b;
}

namespace {

bool has(const std::array<Key, kKeysPerAction>& keys, Key k) { return keys[0] == k || keys[1] == k; }

// Whether a may have k in b: not F11, and no other action holds it, unless
// the defaults give it to both (S walks down and opens the settings).
bool mayTake(const Bindings& b, const Bindings& def, Action a, Key k) {
  if (k == Key::F11) return false;
  if (k == Key::Unknown) return true;
  for (int o = 0; o < kActions; ++o) {
    if (static_cast<Action>(o) == a || !has(b.Keys[static_cast<size_t>(o)], k)) continue;
    if (!has(def.Keys[static_cast<size_t>(o)], k) || !has(def.Of(a), k)) return false;
  }
  return true;
}

}  // namespace

Bindings BindingsFrom(const std::map<std::string, std::vector<std::string>>& saved, const KeyLayout& layout) {
  const Bindings def = DefaultBindings(layout);
  Bindings b = def;
  // Every saved action lets go of its defaults first, so that a key one of
  // them gave up is free for another.
  for (int a = 0; a < kActions; ++a)
    if (saved.contains(kInfo[a].name)) b.Keys[static_cast<size_t>(a)] = {};
  // A hand-edited file may name F11 or a key another action holds: such a
  // key is passed over, as the keys screen would refuse it.
  for (int a = 0; a < kActions; ++a) {
    auto it = saved.find(kInfo[a].name);
    if (it == saved.end()) continue;
    auto& keys = b.Keys[static_cast<size_t>(a)];
    for (size_t i = 0; i < it->second.size() && i < keys.size(); ++i)
      if (const Key k = KeyFromID(it->second[i]); !has(keys, k) && mayTake(b, def, static_cast<Action>(a), k))
        keys[i] = k;
  }
  // An action left without a key gets back what of its defaults is free.
  for (int a = 0; a < kActions; ++a) {
    auto& keys = b.Keys[static_cast<size_t>(a)];
    if (keys[0] != Key::Unknown || keys[1] != Key::Unknown) continue;
    for (size_t i = 0; i < keys.size(); ++i)
      if (const Key k = def.Keys[static_cast<size_t>(a)][i]; mayTake(b, def, static_cast<Action>(a), k))
        keys[i] = k;
  }
  return b;
}

std::map<std::string, std::vector<std::string>> SavedBindings(const Bindings& b, const KeyLayout& layout) {
  const Bindings def = DefaultBindings(layout);
  std::map<std::string, std::vector<std::string>> out;
  for (int a = 0; a < kActions; ++a) {
    const auto& keys = b.Keys[static_cast<size_t>(a)];
    if (keys == def.Keys[static_cast<size_t>(a)]) continue;
    auto& ids = out[kInfo[a].name];
    for (Key k : keys) ids.emplace_back(KeyID(k));
  }
  return out;
}

std::string HintName(Key k, const KeyLayout& layout) {
  switch (k) {
    case Key::Unknown: return "-";
    case Key::Enter: return "Enter";
    case Key::Escape: return "Esc";
    case Key::ArrowUp: return "↑";
    case Key::ArrowDown: return "↓";
    case Key::ArrowLeft: return "←";
    case Key::ArrowRight: return "→";
    default: break;
  }
  std::string l = layout.LabelOf(k);
  return l;
}

std::map<std::string, std::string> KeyNames(const Bindings& b, const KeyLayout& layout) {
  std::map<std::string, std::string> out;
  for (int a = 0; a < kActions; ++a) {
    const auto& keys = b.Keys[static_cast<size_t>(a)];
    const Key first = keys[0] != Key::Unknown ? keys[0] : keys[1];
    out[std::string("key_") + kInfo[a].name] = HintName(first, layout);
    // The second key too, for the hints that name both ("Arrows/WASD").
    out[std::string("key2_") + kInfo[a].name] = HintName(keys[1], layout);
  }
  // The pairs a list or a row is moved through ("↑↓ choose").
  out["key_updown"] = out["key_up"] + out["key_down"];
  out["key_leftright"] = out["key_left"] + out["key_right"];
  // The words screen's own keys, which no action has.
  out["key_pages"] = "PgUp PgDn";
  out["key_search"] = "Tab";
  out["key_filter"] = HintName(Key::F, layout);
  return out;
}

std::map<std::string, std::string> PadNames() {
  using G = ui::PadGlyph;
  static const G glyphs[kActions] = {
      G::DPadUp, G::DPadDown, G::DPadLeft, G::DPadRight, G::A,  G::B,  G::Y,     G::Back, G::X,    G::Y,
      G::X,      G::X,        G::LB,       G::RB,        G::RT, G::LT, G::Start, G::X,    G::Back, G::X,
  };
  std::map<std::string, std::string> out;
  for (int a = 0; a < kActions; ++a) {
    out[std::string("key_") + kInfo[a].name] = ui::PadGlyphText(glyphs[a]);
    out[std::string("key2_") + kInfo[a].name] = "-";
  }
  // The hints that name the four walking keys in a row: the cross once.
  out["key2_up"] = ui::PadGlyphText(G::DPad);
  for (const char* k : {"key2_down", "key2_left", "key2_right"}) out[k] = "";
  out["key_updown"] = ui::PadGlyphText(G::DPadUpDown);
  out["key_leftright"] = ui::PadGlyphText(G::DPadLeftRight);
  out["key_pages"] = ui::PadGlyphText(G::LB) + " " + ui::PadGlyphText(G::RB);
  out["key_search"] = ui::PadGlyphText(G::RT);
  out["key_filter"] = ui::PadGlyphText(G::LT);
  return out;
}

}  // namespace ekiroam::game
