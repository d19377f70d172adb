#include "game/script.hpp"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <sstream>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/utf8.hpp"
#include "game/bindings.hpp"
#include "game/game.hpp"
#include "gfx/png.hpp"

namespace ekiroam::game {

namespace {

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Decimal integer; text that is no integer counts as 0.
int atoiStrict(const std::string& s) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return 0;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    v = v * 10 + (s[i] - '0');
    if (v > 1000000000) v = 1000000000;
  }
  return static_cast<int>(neg ? -v : v);
}

bool parseDir(const std::string& s, sim::Dir& d) {
  if (s == "up")
    d = sim::DirUp;
  else if (s == "down")
    d = sim::DirDown;
  else if (s == "left")
    d = sim::DirLeft;
  else if (s == "right")
    d = sim::DirRight;
  else
    return false;
  return true;
}

// The standard-layout button a script names: a b x y lb rb lt rt back
// start, or a d-pad direction; -1 for any other word.
int padButtonNamed(const std::string& s) {
  static const std::pair<const char*, int> names[] = {
      {"a", platform::PadA},         {"b", platform::PadB},         {"x", platform::PadX},
      {"y", platform::PadY},         {"lb", platform::PadLB},       {"rb", platform::PadRB},
      {"lt", platform::PadLT},       {"rt", platform::PadRT},       {"back", platform::PadBack},
      {"start", platform::PadStart}, {"up", platform::PadUp},       {"down", platform::PadDown},
      {"left", platform::PadLeft},   {"right", platform::PadRight},
  };
  for (const auto& [name, b] : names)
    if (s == name) return b;
  return -1;
}

int dpadOf(sim::Dir d) {
  switch (d) {
    case sim::DirUp: return platform::PadUp;
    case sim::DirDown: return platform::PadDown;
    case sim::DirLeft: return platform::PadLeft;
    case sim::DirRight: return platform::PadRight;
    default: return -1;
  }
}

// The script's own pad, added to the devices of this tick: the buttons
// pressed in it, the d-pad direction held (as after a first tick).
void scriptPad(Game& g, int pressed, int heldDpad) {
  platform::PadState p;
  p.ID = -1;
  if (pressed >= 0) {
    p.Held[static_cast<size_t>(pressed)] = true;
    p.HeldTicks[static_cast<size_t>(pressed)] = 1;
  }
  if (heldDpad >= 0) {
    p.Held[static_cast<size_t>(heldDpad)] = true;
    p.HeldTicks[static_cast<size_t>(heldDpad)] = 2;
  }
  g.input.Devices.Pads.push_back(p);
}

// The key names a screen asks the script for: every action's, and the keys
// that screens read themselves (letters and digits typed, the list keys).
// A name outside these would press nothing, and the run would go on as if
// it had.
bool knownKey(const std::string& s) {
  for (int a = 0; a < kActions; ++a)
    if (ScriptName(static_cast<Action>(a)) == s) return true;
  if (s.size() == 1 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= '0' && s[0] <= '9') || s[0] == '-'))
    return true;
  for (const char* k : {"space", "tab", "backspace", "pageup", "pagedown", "home", "end"})
    if (s == k) return true;
  return false;
}

// A phase a train goes through; waiting for any other would wait a minute
// for nothing.
bool knownPhase(const std::string& s) {
  for (int p = level::PhaseAway; p <= level::PhaseLeaving; ++p)
    if (level::String(static_cast<level::Phase>(p)) == s) return true;
  return false;
}

}  // namespace

core::Result<script> parseScript(const std::string& text) {
  script sc;
  size_t start = 0;
  while (start <= text.size()) {
    size_t semi = text.find(';', start);
    if (semi == std::string::npos) semi = text.size();
    std::vector<std::string> w = words(text.substr(start, semi - start));
    start = semi + 1;
    if (w.empty()) continue;
    scriptStep st;
    st.cmd = w[0];
    for (const std::string& word : w) st.text += (st.text.empty() ? "" : " ") + word;
    const std::string& c = st.cmd;
    if (c == "wait" || c == "hold") {
      if (w.size() != 2) return core::Failf("script: '%s N'", c);
      st.n = atoiStrict(w[1]);
    } else if (c == "push" || c == "move" || c == "padmove") {
      if (w.size() != 3) return core::Failf("script: '%s DIR N'", c);
      if (!parseDir(w[1], st.dir)) return core::Failf("script: okänd riktning %q", w[1]);
      st.n = atoiStrict(w[2]);
    } else if (c == "press") {
      if (w.size() != 2) return core::Failf("script: 'press KEY'");
      if (!knownKey(w[1])) return core::Failf("script: okänd tangent %q", w[1]);
      st.arg = w[1];
    } else if (c == "pad") {
      if (w.size() != 2) return core::Failf("script: 'pad BUTTON'");
      st.n = padButtonNamed(w[1]);
      if (st.n < 0) return core::Failf("script: okänd knapp %q", w[1]);
    } else if (c == "shot" || c == "urge" || c == "pick" || c == "waitphase") {
      if (w.size() != 2) return core::Failf("script: '%s TEXT'", c);
      if (c == "waitphase" && !knownPhase(w[1])) return core::Failf("script: okänd fas %q", w[1]);
      st.arg = w[1];
    } else if (c == "waitover" || c == "waitstop" || c == "waittrain" || c == "quit") {
      // further words are ignored
    } else {
      return core::Failf("script: okänt kommando %q", c);
    }
    sc.steps.push_back(std::move(st));
  }
  return sc;
}

core::Result<script> loadScript(const std::string& option, int timeoutSec) {
  std::string text = option;
  if (option.starts_with("@")) {
    // Long scripts do not fit in one argument (128 KiB on Linux).
    auto bytes = core::ReadWholeFileLimited(option.substr(1), 16u << 20);
    if (!bytes) return core::Failf("script: %w", bytes.error());
    text = std::move(*bytes);
  }
  auto sc = parseScript(text);
  if (!sc) return core::Fail(sc.error());
  if (timeoutSec > 0) sc->limitTicks = timeoutSec > INT_MAX / 60 ? INT_MAX : timeoutSec * 60;
  return sc;
}

void script::advance() {
  ++i;
  counter = 0;
  stall = 0;
  havePos = false;
}

namespace {

// A "move N DIR" or "padmove N DIR" step: walks until the player has gone N
// tiles and stands still, or has not moved for two seconds.
void walk(script& sc, Game& g, const scriptStep& st, PlayerTiler* tiler) {
  ScriptInput& input = g.input.Script;
  if (tiler == nullptr) {
    sc.advance();
    return;
  }
  level::Point p = tiler->PlayerTile();
  if (!sc.havePos) {
    sc.lastPos = p;
    sc.havePos = true;
    sc.stall = 0;
  }
  if (p == sc.lastPos) {
    ++sc.stall;
  } else {
    sc.lastPos = p;
    ++sc.counter;
    sc.stall = 0;
  }
  bool moving = tiler->PlayerMoving();
  sim::Dir d = sim::DirNone;
  if ((sc.counter >= st.n && !moving) || sc.stall > 120) {
    sc.advance();
  } else if (sc.counter < st.n - 1) {
    d = st.dir;
  } else if (sc.counter == st.n - 1 && !moving) {
    d = st.dir;
  }
  // padmove walks with the pad's d-pad, move with the script's direction.
  if (st.cmd == "padmove" && d != sim::DirNone)
    scriptPad(g, -1, dpadOf(d));
  else
    input.Dir = d;
}

}  // namespace

core::Status script::tick(Game& g) {
  ScriptInput& input = g.input.Script;
  input.Reset();
  // A wait that can never end (no train coming) must not hang a test run.
  if (limitTicks > 0 && ++ticks > limitTicks) {
    const int sec = limitTicks / 60;
    if (i >= steps.size())
      return core::Failf("script: spelet pågår fortfarande efter %d s (skriptet slutade utan quit)", sec);
    return core::Failf("script: inte klart efter %d s, fastnade i steg %d av %d: %q", sec,
                       static_cast<int>(i) + 1, std::ssize(steps), steps[i].text);
  }
  if (i >= steps.size()) return core::Ok();
  const scriptStep& st = steps[i];
  const std::string& c = st.cmd;
  Scene* scene = g.scene.get();
  TrainWaiter* waiter = scene != nullptr ? scene->Waiter() : nullptr;
  PlayerTiler* tiler = scene != nullptr ? scene->Tiler() : nullptr;

  if (c == "wait") {
    if (++counter >= st.n) advance();
  } else if (c == "hold") {
    input.Hold = true;
    if (++counter >= st.n) advance();
  } else if (c == "push") {
    input.Dir = st.dir;
    if (++counter >= st.n) advance();
  } else if (c == "press") {
    input.Keys.insert(st.arg);
    advance();
  } else if (c == "pad") {
    scriptPad(g, st.n, -1);
    advance();
  } else if (c == "move" || c == "padmove") {
    walk(*this, g, st, tiler);
  } else if (c == "shot") {
    if (scene != nullptr) scene->Draw(g, g.frame);
    g.drawSaveNotice(g.frame);
    std::string path = st.arg;
    advance();
    return saveShot(g.frame, path);
  } else if (c == "urge") {
    if (waiter != nullptr) waiter->ForceUrge(st.arg);
    advance();
  } else if (c == "pick") {
    ++counter;
    if (waiter == nullptr || waiter->MiniPick(st.arg) || counter > 60) advance();
  } else if (c == "waitphase") {
    ++counter;
    if (waiter == nullptr || waiter->TrackPhaseName() == st.arg || counter > 3600) advance();
  } else if (c == "waitover") {
    ++counter;
    if (waiter == nullptr || waiter->LevelOver() || counter > 7200) advance();
  } else if (c == "waitstop") {
    if (waiter == nullptr || waiter->RideAtDest()) advance();
  } else if (c == "waittrain") {
    if (waiter == nullptr || waiter->TrainHere()) advance();
  } else if (c == "quit") {
    return std::unexpected(platform::Termination());
  }
  return core::Ok();
}

core::Status saveShot(const gfx::Image& frame, const std::string& path) {
  gfx::Image big(frame.W * 3, frame.H * 3);
  for (int y = 0; y < big.H; ++y) {
    for (int x = 0; x < big.W; ++x) {
      const uint8_t* s = &frame.Pix[(static_cast<size_t>(y / 3) * frame.W + x / 3) * 4];
      uint8_t* d = &big.Pix[(static_cast<size_t>(y) * big.W + x) * 4];
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    }
  }
  std::string dir = core::DirName(path);
  if (dir != "." && dir != "/") EK_TRY(core::MakeDirs(dir));
  // Written whole beside the path and renamed onto it, so a failed write
  // (a full disk) leaves no partial picture; the line is printed only for a
  // picture that is really there.
  EK_TRY(gfx::SavePNG(path, big));
  std::printf("skärmdump: %s\n", core::EscapeLine(path).c_str());
  std::fflush(stdout);
  return core::Ok();
}

}  // namespace ekiroam::game
