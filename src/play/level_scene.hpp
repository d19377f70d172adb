// The scene in which a level is played: it owns one run and drives it once
// per tick from the player's input, and keeps what only the screen needs —
// the camera, the sounds that answer the run, the kiosk shop, the tips and
// the cosmetic state of the world drawing.
#pragma once

#include <array>
#include <experimental/propagate_const>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/flow.hpp"
#include "game/game.hpp"
#include "game/scene.hpp"
#include "lang/render.hpp"
#include "level/level.hpp"
#include "progress/catalog.hpp"
#include "rng/rng.hpp"
#include "sim/run.hpp"
#include "ui/assets.hpp"

namespace ekiroam::play {

// The shell's vocabulary, used throughout the level scene's parts.
using game::Game;
using game::LevelOutcome;
using game::LoopRule;
using game::PlayerTiler;
using game::Scene;
using game::TrainWaiter;
using ui::Assets;
using ui::kScreenH;
using ui::line;

// What the sound logic saw in the previous tick.
struct sfxState {
  bool init = false;
  int gatePasses = 0;
  int served = 0;
  int staffCalls = 0;
  double deniedAt = -1;
  double noExitAt = -1;
  double learnedAt = -1;
  double transferAt = -1;
  double flashAt = -1;
  bool facility = false;
  bool mini = false;
  sim::Outcome outcome = sim::OutcomePlaying;
};

// The tip now shown.
struct tipState {
  std::string key;    // the tip's text key; empty when none is shown
  double since = -1;  // run time it appeared
  double shownUntil = -1;
  std::set<std::string> seen;
  // The last frame had no room for it beside the party; found while drawing.
  mutable bool waiting = false;
};

struct shopState {
  std::vector<progress::Item> items;
  int cursor = 0;
  std::string msg;
};

// One platform tile and its track.
struct trackInfo {
  level::Tile tile = level::TileWall;
  level::Point platform;
  level::Point track;
  bool horizontal = false;
  bool bus = false;
};

struct particle {
  double x = 0, y = 0, vx = 0, vy = 0, life = 0;
};

struct IntRect {
  int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

// What the info box shows where the leader stands: its lines, the colour of
// its top bar and whether a running wait wants a progress bar.
struct infoResult {
  std::vector<line> lines;
  gfx::Color bar{};
  bool progress = false;
};

// What the two top lines of the HUD show; they are laid out again only when
// this changes.
struct hudTopKey {
  const level::Level* level = nullptr;
  std::string lang;
  int z = 0, legNo = 0, legs = 0, endlessStep = -1, members = 0;
  int knowLevel = 0, knowCount = 0;
  bool destJP = false, lastLeg = false, limited = false;
  double shownTime = 0;  // whole seconds as printed
  int card = 0, cash = 0, maxMissed = 0, missed = 0;
  std::string ticket;
  bool phone = false;
  double battery = 0;  // whole per cent as printed
  friend bool operator==(const hudTopKey&, const hudTopKey&) = default;
};

struct hudTopText {
  hudTopKey key;
  std::string title, dest, jp, info;
  int aw = 0, bw = 0;  // widths of title and dest
  int destX = 0;       // where the destination starts
  bool showJP = false, infoRed = false;
};

// One departure row under the minimap, formatted when what it shows changes.
struct depLine {
  const level::Train* train = nullptr;
  bool at = false;
  double secs = -1;  // whole seconds as printed
  std::string text;
};

// Texts that stay the same for many frames, with what they were made from.
struct textCache {
  const level::Level* level = nullptr;  // the departures and the mode hint are of this level
  std::vector<depLine> deps;            // in track order
  std::string modeLang;
  nav::Mode mode{};
  bool modeValid = false;
  std::string modeHint;
  std::string tipKey, tipLang;
  std::vector<line> tipLines;
  std::string urgeLang;  // the party's urges and the line that names them
  size_t urgeCount = static_cast<size_t>(-1);
  std::array<sim::Urge, 8> urges{};
  std::string urgeLine;
  std::string ticker;  // built on first use, again when the language changes
  int tickerW = -1;
  std::string tickerLang;
};

bool overlaps(const IntRect& a, const IntRect& b);
// The first place for a panel w × h at column x that keeps clear of every
// rectangle in avoid, sliding from the top y0 towards y1 (upwards when y1 is
// above y0), a pixel at a time; none when the whole way is blocked.
std::optional<IntRect> slideClear(int x, int w, int h, int y0, int y1, const std::vector<IntRect>& avoid);
// The first free place in the corners' order (bottom right, bottom left, top
// right, top left); failing all four, each corner's panel slid along its side
// past what stands in its way.
std::optional<IntRect> freeCorner(int w, int h, const std::vector<IntRect>& avoid);
// The departures a timetable of `rows` rows keeps when it cannot show all:
// the trains to take first (when the player may be told which), then the
// rest in track order; returned in track order, as correct is given.
std::vector<size_t> keptRows(const std::vector<bool>& correct, size_t rows, bool tellCorrect);
// Track names in the order a timetable lists them: by number ("7" before
// "11"), then as text.
bool trackBefore(const std::string& a, const std::string& b);

class LevelScene : public Scene, public TrainWaiter, public PlayerTiler {
 public:
  std::string id;
  const level::Level* level = nullptr;  // the run's current leg
  // Seen as const from the scene's const (drawing) members, so they cannot
  // change the run even by accident; Update steps it.
  std::experimental::propagate_const<std::unique_ptr<sim::Run>> run;
  bool endless = false;
  int endlessStep = 0;  // the goal's index in its endless run, kept for its result
  sfxState sfx;
  tipState tips;
  bool highlight = false;
  // Drawing reads the run through a const reference and is const itself; what
  // it lays out in one frame and keeps for the next (where the panels went,
  // texts laid out once) is mutable, as it changes while drawing only.
  mutable IntRect infoBox;
  // Top of the track hint in the bottom-left corner this frame; the screen's
  // height when none is drawn. A tip or ticker moved to the bottom sits above it.
  mutable int hintTop = kScreenH;
  mutable IntRect hintRect;  // the track hint's place this frame; empty when none
  // The leader (first) and the followers on screen in the last frame: no HUD
  // panel is laid over them.
  mutable std::vector<IntRect> partyRects;
  mutable std::vector<std::pair<IntRect, std::string>> badges;  // the urge badges drawn in this frame
  mutable std::vector<IntRect> mapAvoid;                        // what the minimap keeps clear of
  sim::Camera cam;
  double animT = 0;
  bool hideMap = false;
  bool briefing = false;  // the level's briefing card is up: the run waits for a key
  bool fastWait = false;  // time runs kWaitSpeed times as fast until the train comes
  static constexpr int kWaitSpeed = 4;
  std::optional<shopState> shop;
  LevelOutcome outcome;
  bool booked = false;  // the outcome is booked once, when the run ends
  std::map<level::Point, int> posters;
  std::vector<trackInfo> tracks;
  std::set<level::Point> rails;
  std::set<level::Point> roads;
  std::map<level::Tile, level::Phase> lastPhase;
  std::vector<particle> particles;
  mutable std::optional<hudTopText> hudTop;
  mutable textCache texts;
  mutable lang::RenderCache renders;   // the signs and boards in the info box
  mutable std::vector<line> boxLines;  // the info box's lines of the last frame
  rng::Rand rng;

  // The levels the run points into: the first leg and the rest of the chain.
  level::LevelPtr owned;
  std::vector<level::LevelPtr> chain;

  LoopRule Loop() const override { return LoopRule::Keep; }
  core::Status Update(Game& g) override;
  void Draw(Game& g, gfx::Image& screen) override;

  void rebind(Game& g);
  void followPlayer();
  void updateSfx(Game& g);
  void openShop(Game& g);
  void updateShop(Game& g);
  // A click on a choice of the open minigame (a destination, a way to pay,
  // a car) moves its cursor there; true when the choice is now selected.
  bool clickMini(int x, int y);
  void drawShop(Game& g, gfx::Image& screen) const;

  // World drawing and its per-tick effects.
  void buildTracks();
  void buildPosters();
  void updateEffects(Game& g);
  void drawWorld(Game& g, gfx::Image& screen, const sim::Run& r) const;
  // The station layer of floor z (tiles, rails, roads, posters, trains and
  // door marks as the run stands) for the cells [x0, x1) × [y0, y1), shifted
  // by (ox, oy): everything of the world but the people and effects.
  void drawStation(Game& g, gfx::Image& screen, const sim::Run& r, int z, int ox, int oy, int x0, int y0,
                   int x1, int y1) const;
  // The HUD and the tips.
  void updateTips(Game& g);
  void drawHUD(Game& g, gfx::Image& screen, const sim::Run& r) const;
  hudTopText layoutTop(const Assets& a, const sim::Run& r, const Game& g, hudTopKey key, double left) const;
  void drawMini(Game& g, gfx::Image& screen, const sim::Run& r) const;
  void drawMinimap(Game& g, gfx::Image& screen, const sim::Run& r) const;
  // Pieces of the HUD (hud.cpp).
  infoResult infoLines(const Assets& a, const sim::Run& r) const;
  void drawMeters(Game& g, gfx::Image& screen, const sim::Run& r) const;
  // Draws the member's badge over the figure at (x, y); returns the top of
  // what stands there now (the badge, or the figure itself).
  int drawUrge(Game& g, gfx::Image& screen, const sim::Member& m, int x, int y) const;
  void drawLeaderMark(gfx::Image& screen, int x, int above) const;
  // Whether a panel at this rectangle would cover the leader or a follower.
  bool coversParty(const IntRect& r) const;
  // Where a HUD band x0..x1 of height h goes, clear of the info box and the
  // party (gap pixels above a box at the bottom); none when nowhere.
  std::optional<IntRect> bandFor(int x0, int x1, int h, int gap) const;
  // The tip's (of so many lines) and the ticker's places in this frame;
  // empty when not shown.
  IntRect tipRect(const sim::Run& r, int lines) const;
  // The tip's lines, laid out again only when the tip or the language changed.
  const std::vector<line>& tipLinesFor(const Assets& a) const;
  IntRect tickerRect(const sim::Run& r) const;
  // The "transfer done" banner's text and place this frame; empty when none.
  std::string bannerText(const Assets& a, const sim::Run& r) const;
  IntRect bannerRect(const Assets& a, const sim::Run& r) const;
  void drawModeHint(const Assets& a, gfx::Image& screen, const sim::Run& r) const;
  std::string modeHintText(const Assets& a, const sim::Run& r) const;
  // Empties the text cache when the run has moved to another leg.
  void textsForLevel() const;
  void drawTicker(Game& g, gfx::Image& screen, const sim::Run& r) const;
  void drawTip(Game& g, gfx::Image& screen, const sim::Run& r) const;
  void drawBriefing(Game& g, gfx::Image& screen) const;
  std::string tipText(const Assets& a, const std::string& key) const;

  // The script's questions.
  TrainWaiter* Waiter() override { return this; }
  PlayerTiler* Tiler() override { return this; }
  bool ForceUrge(const std::string& name) override;
  bool LevelOver() override;
  bool MiniPick(const std::string& text) override;
  bool RideAtDest() override;
  std::string TrackPhaseName() override;
  bool TrainHere() override;
  bool PlayerMoving() override;
  level::Point PlayerTile() override;
};

// endlessStep >= 0 marks the scene as that goal of the endless run.
std::shared_ptr<LevelScene> newLevelSceneFor(Game& g, level::LevelPtr lvl, const std::string& id,
                                             const rng::Seed& seed, int endlessStep = -1);

}  // namespace ekiroam::play
