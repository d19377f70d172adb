#include "game/input.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/json.hpp"
#include "platform/tracker.hpp"
#include "testutil.hpp"
#include "ui/pad_glyphs.hpp"

namespace ekiroam::game {
namespace {

using platform::Key;

platform::PadState pad(int id = 1) {
  platform::PadState p;
  p.ID = id;
  return p;
}
// A pad button held for this many ticks (1 = pressed in this tick).
void holdButton(platform::PadState& p, int b, int ticks) {
  // The flag and the counter are kept in step: 0 ticks means released, 1 pressed just now, and 4
  // held since earlier.
  p.Held[static_cast<size_t>(b)] = ticks > 0;
  p.HeldTicks[static_cast<size_t>(b)] = ticks;
}

// The input of one tick in which one pad pressed the button.
Input padPress(int b) {
  Input in;
  auto p = pad();
  holdButton(p, b, 1);
  in.Devices.Pads.push_back(p);
  return in;
}

TEST(DirInput, SourcesAndPriorities) {
  struct Case {
    const char* what;
    Input in;
    sim::Dir want;
  };
  std::vector<Case> cases;
  // Each case starts from an empty Input, which setup then fills, so nothing carries over from one
  // case to the next.
  auto add = [&](const char* what, sim::Dir want, auto setup) {
    Case c{what, {}, want};
    setup(c.in);
    cases.push_back(std::move(c));
  };
  add("no input", sim::DirNone, [](Input&) {});
  add("left and right held: left", sim::DirLeft, [](Input& in) {
    in.Devices.Hold(Key::ArrowLeft);
    in.Devices.Hold(Key::ArrowRight);
  });
  add("up before down before left", sim::DirDown, [](Input& in) {
    in.Devices.Hold(Key::S);
    in.Devices.Hold(Key::A);
  });
  add("WASD as arrows", sim::DirRight, [](Input& in) { in.Devices.Hold(Key::D); });
  add("the scripted direction wins", sim::DirUp, [](Input& in) {
    in.Script.Dir = sim::DirUp;
    in.Devices.Hold(Key::ArrowDown);
  });
  // A negative second axis means up. Both axes are past the threshold of 0.5 here, and only one
  // direction may come out.
  add("stick at (0.6, -0.7): vertical first", sim::DirUp, [](Input& in) {
    auto p = pad();
    p.Axes = {0.6, -0.7, 0, 0};
    in.Devices.Pads.push_back(p);
  });
  // The threshold itself does not count, on either axis or with either sign.
  add("stick at exactly 0.5: nothing", sim::DirNone, [](Input& in) {
    auto p = pad();
    p.Axes = {0.5, -0.5, 0, 0};
    in.Devices.Pads.push_back(p);
  });
  // The vertical axis is looked at first, but 0.2 is too small to count, so the horizontal one
  // decides.
  add("stick just past 0.5", sim::DirLeft, [](Input& in) {
    auto p = pad();
    p.Axes = {-0.51, 0.2, 0, 0};
    in.Devices.Pads.push_back(p);
  });
  // The stick alone would give down. The d-pad wins although its direction is horizontal, so the
  // order of the sources comes before the order of the directions.
  add("the d-pad before the stick", sim::DirRight, [](Input& in) {
    auto p = pad();
    p.Axes = {0, 0.9, 0, 0};
    holdButton(p, platform::PadRight, 4);
    in.Devices.Pads.push_back(p);
  });
  // Pads are asked one by one: the idle first pad is passed over and the second gives down.
  // Looking for up across all pads before down would wrongly pick the third.
  add("the first pad that gives a direction", sim::DirDown, [](Input& in) {
    in.Devices.Pads.push_back(pad(1));
    auto p = pad(2);
    holdButton(p, platform::PadDown, 9);
    in.Devices.Pads.push_back(p);
    auto q = pad(3);
    holdButton(q, platform::PadUp, 9);
    in.Devices.Pads.push_back(q);
  });
  // Up ranks above left, yet the key wins, since the keyboard is asked before any pad.
  add("the keyboard before the pads", sim::DirLeft, [](Input& in) {
    auto p = pad();
    holdButton(p, platform::PadUp, 1);
    in.Devices.Pads.push_back(p);
    in.Devices.Hold(Key::A);
  });
  for (const auto& c : cases) EXPECT_EQ(dirInput(c.in), c.want) << c.what;
}

TEST(JustPressed, KeysScriptsAndButtons) {
  struct Case {
    const char* what;
    bool (*query)(const Input&);
    const char* script;
    Key key;
    int button;
  } cases[] = {
      {"confirm", confirmJustPressed, "enter", Key::Enter, platform::PadA},
      {"confirm by space", confirmJustPressed, "enter", Key::Space, platform::PadA},
      {"back", backJustPressed, "esc", Key::Escape, platform::PadB},
      {"help", helpJustPressed, "h", Key::H, platform::PadY},
      {"words", wordsJustPressed, "l", Key::L, platform::PadY},
      {"map", mapJustPressed, "m", Key::M, platform::PadBack},
      {"wait", waitJustPressed, "z", Key::Z, platform::PadX},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.query(Input{})) << c.what;
    Input scripted;
    scripted.Script.Keys.insert(c.script);
    EXPECT_TRUE(c.query(scripted)) << c.what << " scripted";
    Input key;
    key.Devices.Press(c.key);
    EXPECT_TRUE(c.query(key)) << c.what << " key";
    Input heldKey;  // held from an earlier tick: no press now
    heldKey.Devices.Hold(c.key);
    EXPECT_FALSE(c.query(heldKey)) << c.what << " held key";
    for (int ticks : {1, 2, 5}) {
      Input btn;
      btn.Devices.Pads.push_back(pad(1));
      auto p = pad(2);
      holdButton(p, c.button, ticks);
      btn.Devices.Pads.push_back(p);
      // A button held for several ticks counts only in its first.
      EXPECT_EQ(c.query(btn), ticks == 1) << c.what << " button held " << ticks;
    }
  }
}

TEST(ConfirmHeld, AnySource) {
  Input none;
  EXPECT_FALSE(confirmHeld(none));
  Input hold;
  hold.Script.Hold = true;
  EXPECT_TRUE(confirmHeld(hold));
  Input enter;
  // A scripted key press also counts as holding, without Script.Hold being set.
  enter.Script.Keys.insert("enter");
  EXPECT_TRUE(confirmHeld(enter));
  Input space;
  space.Devices.Hold(Key::Space);
  EXPECT_TRUE(confirmHeld(space));
  Input btn;
  auto p = pad();
  holdButton(p, platform::PadA, 30);
  btn.Devices.Pads.push_back(p);
  EXPECT_TRUE(confirmHeld(btn));
  // The same button at 30 ticks is held but not newly pressed, which is the difference between the
  // two queries.
  EXPECT_FALSE(confirmJustPressed(btn));
}

TEST(MenuMove, ScriptFirstThenKeysThenPads) {
  Input in;
  EXPECT_EQ(menuMove(in), 0);
  // Nothing clears an Input between these calls, so W is still pressed when Arrow Up and the
  // scripted key are added below.
  in.Devices.Press(Key::W);
  EXPECT_EQ(menuMove(in), -1);
  // A scripted "down" gives +1 even while Arrow Up is down.
  in.Devices.Press(Key::ArrowUp);
  in.Script.Keys.insert("down");
  EXPECT_EQ(menuMove(in), 1);

  Input s;
  s.Devices.Press(Key::ArrowDown);
  EXPECT_EQ(menuMove(s), 1);
  Input held;
  held.Devices.Hold(Key::ArrowDown);  // held, not pressed now
  EXPECT_EQ(menuMove(held), 0);

  Input pads;
  auto p = pad();
  holdButton(p, platform::PadDown, 1);
  pads.Devices.Pads.push_back(p);
  EXPECT_EQ(menuMove(pads), 1);
  // Changing the same pad plays the following tick: at 2 ticks the button no longer moves the
  // menu.
  holdButton(pads.Devices.Pads[0], platform::PadDown, 2);
  EXPECT_EQ(menuMove(pads), 0);
  // Down is still held from before, but an old hold does not block a new press of up.
  holdButton(pads.Devices.Pads[0], platform::PadUp, 1);
  EXPECT_EQ(menuMove(pads), -1);
}

TEST(MiniMoveXY, LeftBeatsRightUpBeatsDown) {
  Input in;
  EXPECT_EQ(miniMoveXY(in), std::make_pair(0, 0));
  // The presses add up in one Input. Left, right and S give (-1, 1), as left beats right and down
  // has no rival; adding W then turns the second number to -1.
  in.Devices.Press(Key::ArrowLeft);
  in.Devices.Press(Key::ArrowRight);
  in.Devices.Press(Key::S);
  EXPECT_EQ(miniMoveXY(in), std::make_pair(-1, 1));
  in.Devices.Press(Key::W);
  EXPECT_EQ(miniMoveXY(in), std::make_pair(-1, -1));

  Input script;
  // The axes are worked out separately, so one tick can move diagonally.
  script.Script.Keys = {"right", "down"};
  EXPECT_EQ(miniMoveXY(script), std::make_pair(1, 1));

  Input pads;
  auto p = pad();
  holdButton(p, platform::PadRight, 1);
  holdButton(p, platform::PadUp, 3);  // held on: no move
  pads.Devices.Pads.push_back(p);
  EXPECT_EQ(miniMoveXY(pads), std::make_pair(1, 0));
}

// Every single-letter action has a pad button; the d-pad and the left stick
// move through menus, the stick once per push.
TEST(GamepadJustPressed, EveryActionHasAButtonAndTheStickMovesMenus) {
  struct {
    char letter;
    int button;
  } cases[] = {{'b', platform::PadX},   {'r', platform::PadX},  {'e', platform::PadX},
               {'o', platform::PadX},   {'t', platform::PadLB}, {'i', platform::PadRB},
               {'n', platform::PadLT},  {'p', platform::PadRT}, {'s', platform::PadStart},
               {'g', platform::PadBack}};
  for (const auto& c : cases) EXPECT_TRUE(letterJustPressed(padPress(c.button), c.letter)) << c.letter;
  EXPECT_TRUE(pausePressed(padPress(platform::PadStart)));
  // D-pad right moves; it no longer opens the words screen.
  const Input right = padPress(platform::PadRight);
  EXPECT_FALSE(wordsJustPressed(right));
  EXPECT_EQ(miniMoveXY(right), (std::pair<int, int>{1, 0}));
  EXPECT_FALSE(gamepadJustPressed(right, 99));

  // The stick through the tracker: one step per push beyond half way.
  platform::InputTracker t;
  t.PadAdded(7);
  t.PadAxis(7, 1, 0.8);
  Input in;
  in.Devices = t.Tick();
  EXPECT_EQ(menuMove(in), 1);
  t.PadAxis(7, 1, 0.45);  // still held: a little slack on the way back
  in.Devices = t.Tick();
  EXPECT_EQ(menuMove(in), 0);
  t.PadAxis(7, 1, 0.0);
  in.Devices = t.Tick();
  t.PadAxis(7, 1, -0.9);
  in.Devices = t.Tick();
  EXPECT_EQ(menuMove(in), -1);
  t.PadAxis(7, 0, -0.7);
  in.Devices = t.Tick();
  EXPECT_EQ(miniMoveXY(in).first, -1);
}

TEST(LetterJustPressed, ScriptOrKeyNoGamepad) {
  for (char c : std::string("brtipnsog")) {
    Input key;
    // This relies on the letter keys having consecutive values from Key::A: 'b' - 'a' is 1, which
    // gives Key::B.
    key.Devices.Press(static_cast<Key>(static_cast<int>(Key::A) + (c - 'a')));
    EXPECT_TRUE(letterJustPressed(key, c)) << c;
    // Capitals are accepted as well: for 'b' the sum is 98 - 97 + 65 = 66, which is 'B'.
    EXPECT_TRUE(letterJustPressed(key, static_cast<char>(c - 'a' + 'A'))) << c;
    Input script;
    script.Script.Keys.insert(std::string(1, c));
    EXPECT_TRUE(letterJustPressed(script, c)) << c;
    EXPECT_FALSE(letterJustPressed(Input{}, c)) << c;
  }
  Input other;
  other.Devices.Press(Key::B);
  EXPECT_FALSE(letterJustPressed(other, 'r'));
  // A character that is not a letter gives false.
  EXPECT_FALSE(letterJustPressed(other, '1'));
  Input f11;
  f11.Devices.Press(Key::F11);
  EXPECT_TRUE(fullscreenJustPressed(f11));
  EXPECT_FALSE(fullscreenJustPressed(other));
}

// An AZERTY keyboard: A and Q, Z and W swapped, M where a US layout has
// the semicolon; the labels follow.
KeyLayout azerty() {
  KeyLayout l;
  l.KeyOfLetter = [](char c) {
    switch (c) {
      case 'a': return Key::Q;
      case 'q': return Key::A;
      case 'z': return Key::W;
      case 'w': return Key::Z;
      case 'm': return Key::Semicolon;
      default: return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    }
  };
  l.Label = [](Key k) -> std::string {
    switch (k) {
      case Key::Q: return "A";
      case Key::A: return "Q";
      case Key::W: return "Z";
      case Key::Z: return "W";
      case Key::Semicolon: return "M";
      case Key::M: return ",";
      default: return "";
    }
  };
  return l;
}

TEST(Bindings, DefaultsFollowTheLabelsExceptMovement) {
  const KeyLayout fr = azerty();
  const Bindings b = DefaultBindings(fr);
  // Letters by label: the key printed M opens the minimap.
  EXPECT_EQ(b.Of(Action::Minimap)[0], Key::Semicolon);
  EXPECT_EQ(b.Of(Action::Help)[0], Key::H);
  // Movement by position: Z Q S D on this keyboard.
  EXPECT_EQ(b.Of(Action::Up)[1], Key::W);
  EXPECT_EQ(b.Of(Action::Left)[1], Key::A);
  Input in;
  in.Keys = &b;
  in.Devices.Press(Key::Semicolon);
  EXPECT_TRUE(mapJustPressed(in));
  in.Devices = {};
  in.Devices.Press(Key::M);  // the comma on this keyboard
  EXPECT_FALSE(mapJustPressed(in));
  // The hints print the layout's letters.
  auto names = KeyNames(b, fr);
  EXPECT_EQ(names["key_minimap"], "M");
  EXPECT_EQ(names["key2_up"] + names["key2_left"] + names["key2_down"] + names["key2_right"], "ZQSD");
  EXPECT_EQ(names["key_confirm"], "Enter");
  EXPECT_EQ(names["key_back"], "Esc");
  EXPECT_EQ(names["key_up"], "↑");
  EXPECT_EQ(names["key_updown"] + names["key_leftright"], "↑↓←→");
  EXPECT_EQ(names["key2_back"], "-");  // no second key
  // The key labelled Z walks up here: waiting goes to the key where a US
  // keyboard has Z, which this one labels W.
  EXPECT_EQ(b.Of(Action::Wait)[0], Key::Z);
  EXPECT_EQ(names["key_wait"], "W");
  EXPECT_EQ(b.UserOf(Key::W, Action::Up), Action::Count);
  // On a US keyboard S still walks down and opens the settings, as ever.
  const Bindings us = DefaultBindings(KeyLayout{});
  EXPECT_EQ(us.Of(Action::Wait)[0], Key::Z);
  EXPECT_EQ(us.Of(Action::Settings)[0], Key::S);
}

// Waiting on the platform is an action like the others: rebound, its key
// waits and the old one no longer does.
TEST(Bindings, TheWaitKeyIsBoundLikeEveryAction) {
  Bindings b = DefaultBindings(KeyLayout{});
  ASSERT_OK(b.Bind(Action::Wait, 0, Key::Q));
  Input in;
  in.Keys = &b;
  in.Devices.Press(Key::Q);
  EXPECT_TRUE(waitJustPressed(in));
  in.Devices = {};
  in.Devices.Press(Key::Z);
  EXPECT_FALSE(waitJustPressed(in));
  EXPECT_EQ(KeyNames(b, KeyLayout{})["key_wait"], "Q");
  EXPECT_EQ(PadNames()["key_wait"], ui::PadGlyphText(ui::PadGlyph::X));
  EXPECT_ERR(b.Bind(Action::Help, 0, Key::Q), "tangenter: Q används redan för wait");
}

// Every {key_...} placeholder of the game's texts is one the key names fill,
// for the keyboard and for the pad, and every action has its label.
TEST(Bindings, EveryPlaceholderOfTheTextsIsFilled) {
  const auto keys = KeyNames(DefaultBindings(KeyLayout{}), KeyLayout{});
  const auto pad = PadNames();
  for (const char* lang : {"en", "sv"}) {
    std::map<std::string, std::string> texts;
    auto bytes = core::ReadWholeFile(std::string(EKIROAM_SOURCE_DIR) + "/resources/text/" + lang + ".json");
    ASSERT_TRUE(bytes.has_value()) << lang;
    ASSERT_OK(core::json::Unmarshal(*bytes, texts));
    for (const auto& [key, text] : texts)
      for (size_t at = text.find("{key"); at != std::string::npos; at = text.find("{key", at + 1)) {
        const std::string name = text.substr(at + 1, text.find('}', at) - at - 1);
        EXPECT_TRUE(keys.contains(name)) << lang << " " << key << ": {" << name << "}";
        EXPECT_TRUE(pad.contains(name)) << lang << " " << key << ": {" << name << "}";
      }
    for (int a = 0; a < kActions; ++a)
      EXPECT_TRUE(texts.contains(ActionLabelKey(static_cast<Action>(a)))) << lang << " " << a;
  }
}

TEST(Bindings, BindRefusesTakenAndReservedKeysAndSavesOnlyChanges) {
  const KeyLayout us;
  Bindings b = DefaultBindings(us);
  EXPECT_ERR(b.Bind(Action::Help, 0, Key::M), "tangenter: M används redan för minimap");
  EXPECT_ERR(b.Bind(Action::Help, 1, Key::F11), "tangenter: F11 är helskärmstangenten");
  EXPECT_ERR(b.Bind(Action::Help, 2, Key::J), "tangenter: ingen plats 2");
  EXPECT_EQ(b.Of(Action::Help)[0], Key::H);  // unchanged
  ASSERT_OK(b.Bind(Action::Help, 1, Key::J));
  ASSERT_OK(b.Bind(Action::Help, 0, Key::J));  // the same key twice is one key
  EXPECT_EQ(b.Of(Action::Help)[0], Key::J);
  EXPECT_EQ(b.Of(Action::Help)[1], Key::Unknown);
  ASSERT_OK(b.Bind(Action::Confirm, 1, Key::H));  // H is free again
  ASSERT_OK(b.Bind(Action::Up, 0, Key::U));
  EXPECT_EQ(KeyNames(b, us)["key_updown"], "U↓");  // "↑↓ choose" names the keys that choose
  ASSERT_OK(b.Bind(Action::Up, 0, Key::ArrowUp));

  auto saved = SavedBindings(b, us);
  EXPECT_EQ(saved, (std::map<std::string, std::vector<std::string>>{{"confirm", {"Enter", "H"}},
                                                                    {"help", {"J", ""}}}));
  const Bindings back = BindingsFrom(saved, us);
  EXPECT_EQ(back.Keys, b.Keys);
  // Names no action or key has are passed over.
  const Bindings odd = BindingsFrom({{"jump", {"Space"}}, {"words", {"NoSuchKey", "K"}}}, us);
  EXPECT_EQ(odd.Of(Action::Words)[0], Key::Unknown);
  EXPECT_EQ(odd.Of(Action::Words)[1], Key::K);
  EXPECT_TRUE(SavedBindings(DefaultBindings(us), us).empty());
  for (int k = 1; k < static_cast<int>(platform::KeyCount); ++k)
    EXPECT_EQ(KeyFromID(KeyID(static_cast<Key>(k))), static_cast<Key>(k)) << k;
}

// A hand-edited save may hold what the keys screen refuses; the game must
// not start with one key doing two things, or with an action no key reaches.
TEST(Bindings, SavedKeysTheKeysScreenWouldRefuseArePassedOver) {
  const KeyLayout us;
  using Saved = std::map<std::string, std::vector<std::string>>;
  using Keys = std::array<Key, kKeysPerAction>;
  struct Case {
    const char* what;
    Saved saved;
    Action action;
    Keys want;
  } cases[] = {
      {"keys of moving up and down",
       {{"confirm", {"Up", "Down"}}},
       Action::Confirm,
       {Key::Enter, Key::Space}},
      {"one kept, one held by up", {{"confirm", {"Up", "K"}}}, Action::Confirm, {Key::Unknown, Key::K}},
      {"the full-screen key", {{"confirm", {"F11"}}}, Action::Confirm, {Key::Enter, Key::Space}},
      {"no key at all", {{"back", {}}}, Action::Back, {Key::Escape, Key::Unknown}},
      {"one key twice", {{"help", {"J", "J"}}}, Action::Help, {Key::J, Key::Unknown}},
      {"two saved actions on one key: the first keeps it",
       {{"help", {"J"}}, {"words", {"J", "K"}}},
       Action::Words,
       {Key::Unknown, Key::K}},
      {"a key a saved action gave up is free",
       {{"help", {"J"}}, {"up", {"Up", "H"}}},
       Action::Up,
       {Key::ArrowUp, Key::H}},
      {"defaults another saved action took stay with it",
       {{"confirm", {"F11"}}, {"back", {"Enter"}}},
       Action::Confirm,
       {Key::Unknown, Key::Space}},
  };
  for (const Case& c : cases) {
    const Bindings b = BindingsFrom(c.saved, us);
    EXPECT_EQ(b.Of(c.action), c.want) << c.what;
    // No key serves two actions (but S, which the defaults share between
    // walking down and the settings), and F11 none.
    for (int a = 0; a < kActions; ++a)
      for (Key k : b.Keys[static_cast<size_t>(a)]) {
        EXPECT_NE(k, Key::F11) << c.what;
        if (k != Key::S) {
          EXPECT_EQ(b.UserOf(k, static_cast<Action>(a)), Action::Count) << c.what << " " << KeyID(k);
        }
      }
  }
  // A key the defaults share stays shared when one of the two is saved.
  const Bindings down = BindingsFrom({{"down", {"J", "S"}}}, us);
  EXPECT_EQ(down.Of(Action::Down), (std::array<Key, kKeysPerAction>{Key::J, Key::S}));
  EXPECT_EQ(down.Of(Action::Settings)[0], Key::S);
  // Every action emptied: the keyboard is the default one again.
  Saved none;
  for (int a = 0; a < kActions; ++a) none[std::string(ActionName(static_cast<Action>(a)))] = {};
  EXPECT_EQ(BindingsFrom(none, us).Keys, DefaultBindings(us).Keys);
}

}  // namespace
}  // namespace ekiroam::game
