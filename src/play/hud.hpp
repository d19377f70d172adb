// The HUD over the station: the top bar with level, destination, Japanese
// level, time, money and the party's need meters; the info box that says
// what matters where the leader stands, with the run's passing messages
// under it; and the track hint when the box has nothing to say. Its texts
// are its own caches: they are laid out again only when what they show
// changes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "gfx/image.hpp"
#include "lang/render.hpp"
#include "level/level.hpp"
#include "nav/network.hpp"
#include "play/frame.hpp"
#include "sim/run.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

// What the info box shows where the leader stands: its lines, the colour of
// its top bar and whether a running wait wants a progress bar.
struct infoResult {
  std::vector<line> lines;
  gfx::Color bar{};
  bool progress = false;
};

// The info box's lines, written over those of the last frame so that a box
// that shows the same text allocates nothing. A text too wide for the box
// wraps as the flash does instead of running off the screen.
class boxWriter {
 public:
  boxWriter(const Assets& a, std::vector<line>& lines) : a_(a), lines_(lines) {}
  void Text(std::string_view text, gfx::Color c);
  void Spans(const std::vector<span>& spans);
  // Drops what is left of the last frame's lines.
  void Finish() { lines_.resize(used_); }

 private:
  line& next();
  const Assets& a_;
  std::vector<line>& lines_;
  size_t used_ = 0;
};

// Writes what the info box says where the leader stands, by priority: a
// train at this platform, a train coming in beside the leader, a sign
// underfoot, the tile under the leader, a gate's refusal; returns the bar's
// colour and whether a wait runs.
struct infoMeta {
  gfx::Color bar{};
  bool progress = false;
};
infoMeta WriteInfo(boxWriter& out, const Assets& a, const sim::Run& r, const sceneView& v,
                   lang::RenderCache& renders);

// What the two top lines of the HUD show; each is laid out again only when
// its own part of this changes. Line 1: title, destination, Japanese level.
struct hudTitleKey {
  const level::Level* level = nullptr;
  int textsVersion = -1;
  std::string lang;
  int z = 0, legNo = 0, legs = 0, endlessStep = -1, members = 0;
  int knowLevel = 0, knowCount = 0;
  bool destJP = false, lastLeg = false;
  friend bool operator==(const hudTitleKey&, const hudTitleKey&) = default;
};
// Line 2: time, money and what else limits the run; a textsVersion of -1
// for a line not laid out yet.
struct hudInfoKey {
  int textsVersion = -1, members = 0;
  bool limited = false;
  double shownTime = 0;  // whole seconds as printed
  int card = 0, cash = 0, maxMissed = 0, missed = 0;
  std::string ticket;
  bool phone = false;
  double battery = 0;  // whole per cent as printed
};

struct hudTopText {
  std::optional<hudTitleKey> titleKey;
  hudInfoKey infoKey;
  std::string title, dest, jp, info;
  int aw = 0, bw = 0;  // widths of title and dest
  int destX = 0;       // where the destination starts
  bool showJP = false, infoRed = false;
  // Line 2's pieces, written over every second as the clock runs.
  std::string time, money;
  std::array<std::string, 3> extras;
};

class Hud {
 public:
  // Draws the top bar and, while the station lies open, the info box or
  // the track hint, clear of the party the world drew; returns where they
  // went.
  hudFrame Draw(Game& g, gfx::Image& screen, const sim::Run& r, const sceneView& v,
                const world::WorldFrame& seen);
  // What the info box says where the leader stands, laid out anew.
  infoResult InfoLines(const Assets& a, const sim::Run& r, const sceneView& v);

 private:
  void drawTop(Game& g, gfx::Image& screen, const sim::Run& r, const sceneView& v);
  // The box's lines: what the leader's place says, then the run's messages.
  infoMeta writeBox(Game& g, const sim::Run& r, const sceneView& v);
  void writeMessages(Game& g, boxWriter& out, const sim::Run& r);
  const std::string& urgeLine(const Assets& a, const sim::Run& r);
  // The box's top and height, clear of the party (its last lines may go).
  std::pair<int, int> placeBox(const sim::Run& r, const sceneView& v, const world::WorldFrame& seen,
                               int extra);
  void drawBox(const Assets& a, gfx::Image& screen, const sim::Run& r, const infoMeta& meta, int y,
               int h) const;
  hudFrame drawModeHint(const Assets& a, gfx::Image& screen, const sim::Run& r, const sceneView& v);

  hudTopText top_;
  lang::RenderCache renders_;   // the signs and boards in the info box
  std::vector<line> boxLines_;  // the info box's lines of the last frame
  // The party's urges and the line that names them.
  std::string urgeLang_;
  size_t urgeCount_ = static_cast<size_t>(-1);
  std::array<sim::Urge, 8> urges_{};
  std::string urgeLine_;
  // The track hint, made again when the level, mode or language changes.
  const level::Level* modeLevel_ = nullptr;
  std::string modeLang_;
  nav::Mode mode_{};
  std::string modeHint_;
};

}  // namespace ekiroam::play
