// A level: one station as a grid of tiles on one or more floors, the trains
// that call at its platforms, its sign texts and the settings of a run. Read
// from one JSON file, validated, and for networked levels tied to the line
// network; afterwards shared read-only.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "nav/network.hpp"

namespace ekiroam::level {

// One cell of a grid: the character written there.
using Tile = char;

// The tile letters other than the platforms.
inline constexpr Tile TileWall = '#';
inline constexpr Tile TileFloor = '.';
inline constexpr Tile TileStart = 'S';
inline constexpr Tile TileGate = 'G';
inline constexpr Tile TileMachine = 'T';  // ticket machine
inline constexpr Tile TileSign = 'i';
inline constexpr Tile TileToilet = 'W';
inline constexpr Tile TileKiosk = 'K';
inline constexpr Tile TileUp = 'U';         // stairs to the floor above
inline constexpr Tile TileDown = 'D';       // stairs to the floor below
inline constexpr Tile TileLaneLeft = '<';   // meant for walking left or up
inline constexpr Tile TileLaneRight = '>';  // meant for walking right or down

// The six platform letters; every walk over them goes in this order.
inline constexpr char platformTiles[] = "PpQqRr";
inline constexpr char validTiles[] = "#.SPpQqRrGTiWKUD<>";

bool IsPlatform(Tile t);
bool IsLane(Tile t);
bool IsStairs(Tile t);
bool Passable(Tile t);

// Column X, row Y, floor Z.
struct Point {
  int X = 0;
  int Y = 0;
  int Z = 0;

  Point Up() const { return {X, Y, Z + 1}; }
  Point Down() const { return {X, Y, Z - 1}; }

  bool operator==(const Point&) const = default;
  auto operator<=>(const Point&) const = default;
};

void FormatRecord(const Point& p, core::FmtRecord& r);

// Grid directions; y grows downwards.
enum Dir : uint8_t { DirNone = 0, DirUp = 1, DirDown = 2, DirLeft = 3, DirRight = 4 };

// (dx, dy) of one step. Unknown values give (0, 0).
std::pair<int, int> Delta(Dir d);
Dir Opposite(Dir d);
std::string String(Dir d);

// Sets of points: members map to true.
using PointSet = std::map<Point, bool>;

// A text per language code ("ja", "en", "sv", "romaji").
struct Text : std::map<std::string, std::string> {
  using std::map<std::string, std::string>::map;
  // The value under lang if present (even empty), else "en", else any entry, else "".
  std::string Get(std::string_view lang) const;
};

struct Storey {
  std::string Name;
  std::vector<std::string> Grid;
  std::vector<Storey> Floors;  // read and otherwise ignored
};

struct Rewards {
  std::vector<std::string> Items;
  int SkillPoints = 0;
};

enum Phase : int {
  PhaseAway = 0,
  PhaseApproaching = 1,
  PhaseArriving = 2,
  PhaseDwelling = 3,
  PhaseClosing = 4,
  PhaseLeaving = 5,
};
std::string String(Phase p);

// Fixed spans of a train's cycle, in seconds.
inline constexpr double kArriveSec = 1.5;
inline constexpr double kCloseSec = 3;
inline constexpr double kLeaveSec = 1.5;
inline constexpr double kApproachSec = 5;

struct Schedule {
  double OffsetSec = 0;
  double IntervalSec = 0;
  double DwellSec = 0;

  // The phase at run time t and the fraction of it that has passed.
  std::pair<level::Phase, double> Phase(double t) const;
  // (at the platform, seconds until it leaves) or (away, seconds until it arrives).
  std::pair<bool, double> Status(double t) const;
  bool Boardable(double t) const;  // dwelling or closing
  bool Present(double t) const;    // arriving, dwelling, closing or leaving
};

void FormatRecord(const Schedule& s, core::FmtRecord& r);

struct Train {
  std::string Platform;
  std::string Track;
  Text Line;
  Text Destination;
  bool Correct = false;
  std::string LineID;
  std::string Terminus;
  std::vector<std::string> Stops;  // station IDs it calls at, in line order; empty = every station
  std::string Vehicle;             // "" (a train) or "bus"
  bool Crowded = false;
  int Cars = 0;
  int WomenOnlyCar = 0;
  int WomenOnlyFrom = 0;
  int WomenOnlyTo = 0;
  level::Schedule Schedule;
  nav::Verdict Verdict = nav::VerdictUnjudged;  // set by Annotate

  bool IsBus() const { return Vehicle == "bus"; }
  bool WomenOnlyActive(double t) const;
  // The Japanese departure-board line: "3番線 山手線 渋谷方面".
  std::string BoardText() const;
};

struct SignText {
  int X = 0;
  int Y = 0;
  int Z = 0;
  level::Text Text;
};

inline constexpr int kMaxCars = 8;
inline constexpr int kMaxParty = 5;
// The most cells a level may have over all its floors, and the most columns
// or rows a floor may have. The largest station shipped has some 5 200
// cells; within this bound every passer-by's path comes from a step table
// built once per target and -render's picture stays small.
inline constexpr int kMaxCells = 32768;
inline constexpr int kMaxSide = 1024;
// Without a time limit a right train has to come within this many seconds.
inline constexpr double kMaxWaitSec = 3600;
inline constexpr int kMaxDirectTrains = 4;

struct Level {
  std::string ID;
  std::string Kind;
  int Order = 0;
  std::string Parent;
  std::string Next;
  level::Rewards Rewards;
  std::vector<std::string> Shop;
  int Crowd = 0;
  int Clutter = 0;
  int Noise = 0;
  Text Name;
  Text Briefing;  // what is new in the level, on a card before it starts; empty: none
  int Difficulty = 0;
  Text Destination;
  std::string Station;
  std::string To;
  int TimeLimitSec = 0;
  int ParSec = 0;
  int Party = 0;
  bool TicketRequired = false;
  int RideStops = 0;
  int MaxMissedTrains = 0;
  bool IndividualCards = false;
  bool SeatSelection = false;
  bool OneWayGates = false;
  std::string Melody;
  bool Overload = false;
  int FareYen = 0;
  std::vector<std::string> Grid;
  std::vector<Storey> Floors;
  std::vector<Train> Trains;
  std::vector<SignText> Signs;
  std::shared_ptr<const nav::Network> Net;  // set by Annotate for networked levels

  // Grid queries. Everything outside the grid reads as '#'.
  int Width() const;
  int Height() const;
  int NumFloors() const;
  std::string FloorName(int z) const;
  Tile FloorAt(int z, int x, int y) const;
  Tile At(Point p) const { return FloorAt(p.Z, p.X, p.Y); }
  bool CanEnter(Point p) const;
  // Every point holding the tile, in scan order (floors, rows, columns).
  std::vector<Point> Find(Tile t) const;
  // Right, left, down, up, then the stairs' other end; nothing filtered.
  std::vector<Point> Neighbors(Point p) const;
  // The wall cell the track runs on beside p, and whether it runs left to right.
  std::pair<Point, bool> TrackTile(Point p) const;
  const SignText* SignAt(Point p) const;
  const level::Train* TrainAt(Tile t) const;

  // Checks the level and fills in its defaults; the first problem wins.
  core::Status Validate();

  // Searches. Ties between equally short paths follow the Neighbors order.
  std::vector<Point> Path(Point from, Point to, const std::function<bool(Point)>& test) const;
  std::vector<Point> PathOutside(Point from, Point to, const std::function<bool(Point)>& test) const;
  PointSet InsideGates() const;
  PointSet Reachable() const;
  bool Solvable() const;
  std::vector<Point> Unreachable() const;
  std::vector<Point> UngatedPlatforms() const;
  Point CorrectPlatform() const;
  Point SpawnPoint() const;

  // Ties a networked level to the network: checks its texts and judges
  // every train. The network may be null. Then, for every level, checks
  // that a right train comes in time (CheckRightTrainTimes).
  core::Status Annotate(std::shared_ptr<const nav::Network> network);
  // A right train arrives within the time limit (kMaxWaitSec without one)
  // and comes again within it.
  core::Status CheckRightTrainTimes() const;
  bool Networked() const { return !Station.empty() || !To.empty(); }
  bool IsSide() const { return Kind == "side"; }
  bool IsLeg() const { return Kind == "leg"; }
  // The network line a train runs on; null off the network.
  const nav::Line* LineOf(const level::Train& t) const;
  // The train runs on a line whose seats are all reserved (a ticket ride).
  bool ReservedOnly(const level::Train& t) const;
  // A train judged v takes this level's party to its destination: it is
  // direct, and it is no reserved-seat express on a level paid by IC card.
  bool RightTrain(const level::Train& t, nav::Verdict v) const {
    return v == nav::VerdictDirect && (TicketRequired || !ReservedOnly(t));
  }
};

using LevelPtr = std::shared_ptr<const Level>;

core::Status Decode(const core::json::Json& j, Text& t);
core::Status Decode(const core::json::Json& j, Storey& s);
core::Status Decode(const core::json::Json& j, Rewards& r);
core::Status Decode(const core::json::Json& j, level::Schedule& s);
core::Status Decode(const core::json::Json& j, Train& t);
core::Status Decode(const core::json::Json& j, SignText& s);
core::Status Decode(const core::json::Json& j, Level& l);

// Reads and validates one level from JSON bytes.
core::Result<Level> Parse(std::string_view bytes, std::string_view name = {});
// One level file, annotated with "../network.json" when it is networked.
core::Result<LevelPtr> LoadFile(const std::string& path);
// The level names of a folder: its "*.json" files without the suffix, sorted.
core::Result<std::vector<std::string>> List(const std::string& folder);
// Every level of a folder, annotated, chains checked; all or nothing.
core::Result<std::vector<LevelPtr>> LoadAll(const std::string& folder);

// Every level file of a folder, each on its own: what LoadAll refuses is a
// problem of that file ("SHOWN/NAME.json: reason") and the other files go on;
// keys no level field knows are warnings of their file. The journeys of the
// levels that loaded are checked too. net serves the networked levels (null:
// none); shownAs names the folder in messages (empty: the folder itself).
struct FolderCheck {
  std::vector<LevelPtr> Levels;
  std::vector<std::string> Problems;
  std::vector<std::string> Warnings;
};
FolderCheck CheckFolder(const std::string& folder, std::shared_ptr<const nav::Network> net,
                        std::string_view shownAs = "");

// Checks the journeys formed by the Next links across all levels.
core::Status ValidateChains(const std::vector<LevelPtr>& levels);
// Checks that the world map can open every level of the campaign: each side
// level's parent is a main level, and each main level of order n ≥ 2 has a
// main level of order n − 1 before it, whose clearing opens it.
core::Status ValidateMap(const std::vector<LevelPtr>& levels);
// The level id and the legs that follow it through Next, in riding order.
// Stops at an empty or unknown Next, or once it holds more levels than given.
std::vector<LevelPtr> ChainOf(const std::vector<LevelPtr>& levels, std::string_view id);

// For level authors: one line per unreachable important tile, per 'P'/'p'
// platform tile reachable without passing a gate, and for a level that is not
// Solvable; each names the level and a tile position.
std::vector<std::string> DesignWarnings(const Level& l);

}  // namespace ekiroam::level

template <>
struct std::hash<ekiroam::level::Point> {
  size_t operator()(const ekiroam::level::Point& p) const noexcept {
    uint64_t h = static_cast<uint32_t>(p.X);
    h = h * 0x9e3779b97f4a7c15ULL ^ static_cast<uint32_t>(p.Y);
    h = h * 0x9e3779b97f4a7c15ULL ^ static_cast<uint32_t>(p.Z);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
