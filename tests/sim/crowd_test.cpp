/*
 * Compares PathCache tile for tile with level::Path, then drives single passers-by and whole runs
 * through their steps. The grids come from JSON or are built by hand, and expected routes, spawn
 * tiles and targets are worked out apart from the crowd code. Tests that depend on chance copy the
 * random generator first and repeat the expected draws on the copy, so the number and order of
 * draws are checked along with the results. The run tests set Time by hand before
 * RunPeer::stepNPCs, because the trains' stops are read from that clock.
 */
#include "sim/crowd.hpp"
#include "run_peer.hpp"

#include <gtest/gtest.h>

#include <random>

#include "sim_helpers.hpp"

namespace ekiroam::sim {
namespace {

using level::Point;
using simtest::FloorsJSON;
using simtest::kTick;
using simtest::LevelJSON;
using simtest::Parse;

// Every cell of the level's box, walls included, and one point outside it.
std::vector<Point> allCells(const level::Level& lvl) {
  std::vector<Point> out;
  for (int z = 0; z < lvl.NumFloors(); z++)
    for (int y = 0; y < lvl.Height(); y++)
      for (int x = 0; x < lvl.Width(); x++) out.push_back({x, y, z});
  out.push_back({-1, 0, 0});
  return out;
}

// Asks for every ordered pair of cells, so the work grows with the square of the level: a 10 by 6
// hall gives 61 points and 3721 pairs. The whole route has to match, not just its length. Walls
// and the outside point take part as both start and goal.
void expectSameAsPath(const level::Level& lvl) {
  PathCache cache(lvl);
  auto test = [&lvl](Point p) { return lvl.CanEnter(p); };
  auto cells = allCells(lvl);
  int compared = 0, found = 0;
  for (const Point& from : cells)
    for (const Point& to : cells) {
      auto want = lvl.Path(from, to, test);
      auto got = cache.Path(from, to);
      auto next = cache.Next(from, to);
      // Element 0 of a path is the tile one stands on, so the next step is element 1. An empty
      // path and a path of a single tile both mean that there is no step to take.
      ASSERT_EQ(next.has_value(), want.size() >= 2);
      if (next) {
        ASSERT_EQ(*next, want[1]);
      }
      ASSERT_EQ(got, want) << "from " << from.X << "," << from.Y << "," << from.Z << " to " << to.X << ","
                           << to.Y << "," << to.Z;
      compared++;
      found += !want.empty();
    }
  EXPECT_GT(found, compared / 10);  // the grids are mostly open: the comparison is not all empty paths
}

// Open floor has many shortest routes of equal length: from (1,1) to (2,2) one can go right first
// or down first. The cache has to break each tie as level::Path does, or people would walk
// differently with and without it.
TEST(PathCache, SameAsPathInAnOpenHallWithManyTies) {
  auto lvl = Parse(LevelJSON(
      {
          "##########",
          "#S.......#",
          "#..K..W..#",
          "#........#",
          "#.i....P.#",
          "##########",
      },
      R"("signs":[{"x":2,"y":4,"text":{"ja":"出口"}}])"));
  ASSERT_TRUE(lvl);
  expectSameAsPath(*lvl);
}

// Both ways round the inner block from (1,1) to (4,4) take 6 steps, another tie. Column 7 is cut
// off by the wall in column 6, so pairs across it must give an empty path.
TEST(PathCache, SameAsPathAroundALoopAndIntoADeadEnd) {
  auto lvl = Parse(LevelJSON({
      "#########",
      "#S....#.#",
      "#.##..#.#",
      "#.##.G#.#",
      "#....P#.#",
      "#########",
  }));
  ASSERT_TRUE(lvl);
  expectSameAsPath(*lvl);
}

// The stairs pair up by position: 'U' at (4,1) and (5,3) below lies under 'D' at the same x and y
// above. Several tests name these tiles, the kiosk at (3,3,0) and the platform at (6,1,1) by
// number, so a change to the grid has to be carried over to them.
const std::vector<std::vector<std::string>> kTwoFloors = {
    {
        "########",
        "#S..U..#",
        "#.##.#.#",
        "#..K.U.#",
        "########",
    },
    {
        "########",
        "#...D.P#",
        "#.#....#",
        "#W...D.#",
        "########",
    },
};

TEST(PathCache, SameAsPathOverStairs) {
  auto lvl = Parse(FloorsJSON(kTwoFloors));
  ASSERT_TRUE(lvl);
  expectSameAsPath(*lvl);
  PathCache cache(*lvl);
  // From the start to the platform upstairs by the nearer stairs.
  auto p = cache.Path({1, 1, 0}, {6, 1, 1});
  ASSERT_FALSE(p.empty());
  // Changing floors is a path element of its own. Elements 0 to 2 are (1,1), (2,1) and (3,1),
  // element 3 is the foot of the stairs, and element 4 has the same x and y one floor up.
  EXPECT_EQ(p[3], (Point{4, 1, 0}));
  EXPECT_EQ(p[4], (Point{4, 1, 1}));
}

// Random boxes of floor and wall with stairs between floors; the level is
// built directly, since a random box need not pass validation.
TEST(PathCache, SameAsPathOnRandomFloorsWithStairs) {
  // The fixed seed makes each run draw the same grids, so the grid and query numbers in a failure
  // message can be found again.
  std::mt19937 gen(20261222);
  int found = 0;
  for (int iter = 0; iter < 150; iter++) {
    int w = 4 + gen() % 9, h = 3 + gen() % 6, floors = 1 + gen() % 3;
    level::Level lvl;
    for (int z = 0; z < floors; z++) {
      level::Storey s;
      for (int y = 0; y < h; y++) {
        std::string row;
        for (int x = 0; x < w; x++) row += gen() % 100 < 28 ? '#' : '.';
        s.Grid.push_back(row);
      }
      lvl.Floors.push_back(s);
    }
    for (int k = 0; k < 3 && floors > 1; k++) {
      int z = gen() % (floors - 1), x = gen() % w, y = gen() % h;
      // A tile can hold only one end of a staircase. With three floors, turning a 'D' on the
      // middle floor into a 'U' would leave the 'U' below it without its partner; the second test
      // guards the upper end in the same way.
      if (lvl.Floors[z].Grid[y][x] == 'D' || lvl.Floors[z + 1].Grid[y][x] == 'U') continue;
      lvl.Floors[z].Grid[y][x] = 'U';
      lvl.Floors[z + 1].Grid[y][x] = 'D';
    }
    // Grid repeats the ground floor. Nothing is parsed here, so it has to be filled by hand, after
    // the stairs are drawn and before the cache is built.
    lvl.Grid = lvl.Floors[0].Grid;
    PathCache cache(lvl);
    auto test = [&lvl](Point p) { return lvl.CanEnter(p); };
    for (int q = 0; q < 100; q++) {
      // The start's x runs from -1 to w, one column beyond either side: for w = 4 the draw 0..5
      // becomes -1..4. Starts off the grid are thus compared too, while the goal stays inside.
      Point from{static_cast<int>(gen() % (w + 2)) - 1, static_cast<int>(gen() % h),
                 static_cast<int>(gen() % floors)};
      Point to{static_cast<int>(gen() % w), static_cast<int>(gen() % h), static_cast<int>(gen() % floors)};
      auto want = lvl.Path(from, to, test);
      ASSERT_EQ(cache.Path(from, to), want) << "grid " << iter << " query " << q;
      found += !want.empty();
    }
  }
  // Of 15000 queries more than a fifth must have a route, so that the agreement does not rest on
  // empty paths.
  EXPECT_GT(found, 3000);
}

// A field belongs to the goal of a path, not to its start. That is why one field per target serves
// walks from anywhere, and the count grows only when a goal is asked for that has none yet.
TEST(PathCache, BuildsTheTargetsFieldsUpFront) {
  auto lvl = Parse(FloorsJSON(kTwoFloors));
  ASSERT_TRUE(lvl);
  PathCache cache(*lvl);
  EXPECT_EQ(cache.Targets(), npcTargets(*lvl));
  EXPECT_EQ(cache.Fields(), 0);
  cache.Prepare();
  const int built = cache.Fields();
  EXPECT_EQ(built, static_cast<int>(cache.Targets().size()));
  cache.Path({1, 1, 0}, {3, 3, 0});  // the kiosk: already there
  EXPECT_EQ(cache.Fields(), built);
  cache.Path({3, 3, 0}, {1, 1, 0});  // the start is a target too
  EXPECT_EQ(cache.Fields(), built);
  cache.Path({1, 1, 0}, {6, 3, 0});  // a plain floor tile gets its field on first use
  EXPECT_EQ(cache.Fields(), built + 1);
}

// The crowd reads its steps from fields built as targets come into use; it
// walks exactly as people planning with level::Path would.
TEST(PathCache, TheCrowdWalksAsWithPlannedPathsAndBuildsFieldsOnlyForItsTargets) {
  auto lvl = Parse(FloorsJSON(kTwoFloors));
  ASSERT_TRUE(lvl);
  rng::Rand spawn = rng::FromInt(9).New();
  auto shared = spawnNPCs(*lvl, 12, spawn);
  ASSERT_EQ(shared.size(), 12u);
  ASSERT_TRUE(shared[0].paths);
  EXPECT_EQ(shared[0].paths->Fields(), 0);  // nothing is built before anyone walks
  auto planned = shared;
  // Only the copies lose their cache and plan each walk themselves; the people in shared keep
  // theirs.
  for (auto& n : planned) n.paths.reset();
  // Both crowds draw from equal generators in the same order. One extra draw on either side would
  // shift the later ones and show up as a different target or tile.
  rng::Rand g1 = rng::FromInt(4).New(), g2 = g1;
  int moves = 0;
  for (int t = 0; t < 3000; t++)
    for (size_t i = 0; i < shared.size(); i++) {
      const Point before = shared[i].Mover.Tile;
      shared[i].step(*lvl, g1, kTick);
      planned[i].step(*lvl, g2, kTick);
      ASSERT_EQ(shared[i].Mover.Tile, planned[i].Mover.Tile) << "tick " << t << " person " << i;
      ASSERT_EQ(shared[i].Target, planned[i].Target) << "tick " << t << " person " << i;
      moves += !(before == shared[i].Mover.Tile);
    }
  EXPECT_GT(moves, 500);
  const auto& cache = *shared[0].paths;
  EXPECT_GT(cache.Fields(), 0);
  // Wanderers only head for targets, so more fields than targets would mean that some were built
  // for tiles nobody walks to.
  EXPECT_LE(cache.Fields(), static_cast<int>(cache.Targets().size()));
}

// The order is part of the contract, since a target is chosen by a drawn index: a reordered list
// would send people elsewhere for the same seed. Here it is K, W, T, the start, then P and q, and
// within one letter row by row from the left. So P at (3,1) comes before q at (2,1).
TEST(Crowd, TargetsAreTheFacilitiesThenThePlatformsLetterByLetter) {
  auto lvl = Parse(LevelJSON(
      {
          "#########",
          "#SqPKTW.#",
          "#P.K....#",
          "#########",
      },
      R"("ticketRequired":true)", R"([{"platform":"P","correct":true},{"platform":"q"}])"));
  ASSERT_TRUE(lvl);
  EXPECT_EQ(npcTargets(*lvl),
            (std::vector<Point>{
                {4, 1, 0}, {3, 2, 0}, {6, 1, 0}, {5, 1, 0}, {1, 1, 0}, {3, 1, 0}, {1, 2, 0}, {2, 1, 0}}));
}

TEST(Crowd, SpawnDrawsATileThenATargetForEachWanderer) {
  auto lvl = Parse(LevelJSON({
      "########",
      "#S.<>.P#",
      "#..K...#",
      "########",
  }));
  ASSERT_TRUE(lvl);
  rng::Rand g = rng::FromInt(5).New();
  rng::Rand predict = g;
  auto npcs = spawnNPCs(*lvl, 6, g);
  ASSERT_EQ(npcs.size(), 6u);
  // The list must be put together in the same order as the spawn code does it, plain floor first,
  // then '<', then '>', because the draw is an index into it.
  std::vector<Point> spawn = lvl->Find('.');
  for (char c : std::string("<>"))
    for (const Point& p : lvl->Find(c)) spawn.push_back(p);
  auto targets = npcTargets(*lvl);
  for (const NPC& n : npcs) {
    Point at = spawn[predict.IntN(static_cast<int>(spawn.size()))];
    Point target = targets[predict.IntN(static_cast<int>(targets.size()))];
    EXPECT_EQ(n.Mover.Tile, at);
    EXPECT_EQ(n.Mover.Target, at);
    EXPECT_EQ(n.Target, target);
    EXPECT_EQ(n.Mover.Facing, DirDown);
    EXPECT_EQ(n.Mover.Speed, 3.5);
    EXPECT_EQ(n.Kind, NPCWanderer);
    EXPECT_EQ(n.Pause, 0);
    EXPECT_FALSE(n.Done);
  }
  // Equal generators at the end show that spawning took exactly two draws per person.
  EXPECT_EQ(g, predict);
}

TEST(Crowd, NoWanderersWithoutFloorOrTargets) {
  auto noFloor = Parse(LevelJSON({"#####", "#SGP#", "#####"}));
  ASSERT_TRUE(noFloor);
  rng::Rand g = rng::FromInt(1).New();
  EXPECT_TRUE(spawnNPCs(*noFloor, 4, g).empty());
  EXPECT_TRUE(spawnNPCs(*noFloor, 0, g).empty());

  // A level always has its start and a platform as targets, so the other
  // half of the rule is seen on a crowd run of a level without floor.
  RunOptions o;
  auto crowded = Parse(LevelJSON({"#####", "#SGP#", "#####"}, R"("crowd":3)"));
  ASSERT_TRUE(crowded);
  EXPECT_TRUE(NewRun(*crowded, o)->NPCs.empty());
}

// Both the tile left behind and the tile being entered count as taken during a step, so nobody can
// slip into either. Once Done is set, the person blocks nothing.
TEST(Crowd, OccupiesItsTileAndTheTileItWalksInto) {
  NPC n;
  n.Mover.Tile = {2, 1, 0};
  n.Mover.Target = {2, 1, 0};
  n.Target = {6, 1, 0};
  EXPECT_TRUE(n.Occupies({2, 1, 0}));
  EXPECT_FALSE(n.Occupies({3, 1, 0}));
  EXPECT_FALSE(n.Occupies({6, 1, 0}));  // its goal is not its tile
  n.Mover.Target = {3, 1, 0};
  EXPECT_TRUE(n.Occupies({3, 1, 0}));
  EXPECT_FALSE(n.Occupies({2, 1, 1}));  // another floor
  n.Done = true;
  EXPECT_FALSE(n.Occupies({2, 1, 0}));
}

// The start is at (1,1) and the three platform tiles are (3,3), (4,3) and (5,3); the tests below
// count on these places.
const std::vector<std::string> kHall = {
    "#########", "#S......#", "#.......#", "#..PPP..#", "#########",
};

// Tile and Mover.Target are equal, so the person stands still until the first step plans a walk.
// The speed is the one spawnNPCs gives.
NPC standing(Point at, Point target, NPCKind kind = NPCWanderer) {
  NPC n;
  n.Mover.Tile = n.Mover.Target = at;
  n.Mover.Speed = 3.5;
  n.Target = target;
  n.Kind = kind;
  return n;
}

TEST(Crowd, AWandererWalksItsPathTileByTile) {
  auto lvl = Parse(LevelJSON(kHall));
  ASSERT_TRUE(lvl);
  rng::Rand g = rng::FromInt(1).New();
  NPC n = standing({1, 1, 0}, {4, 3, 0});
  auto want = lvl->Path({1, 1, 0}, {4, 3, 0}, [&](Point p) { return lvl->CanEnter(p); });
  std::vector<Point> visited = {n.Mover.Tile};
  for (int t = 0; t < 600 && !(n.Mover.Tile == n.Target && !n.Mover.Moving()); t++) {
    n.step(*lvl, g, kTick);
    if (!(visited.back() == n.Mover.Tile)) visited.push_back(n.Mover.Tile);
  }
  EXPECT_EQ(visited, want);
  // At 3.5 tiles per second a tile takes 18 ticks; what is left of the
  // arriving tick is not carried into the next tile, which is planned anew.
  NPC timed = standing({1, 1, 0}, {4, 3, 0});
  int ticks = 0;
  while (!(timed.Mover.Tile == timed.Target)) {
    timed.step(*lvl, g, kTick);
    ticks++;
  }
  // The way from (1,1) to (4,3) is three tiles right and two down, 5 in all, hence 90 ticks.
  EXPECT_EQ(ticks, 5 * 18);
}

TEST(Crowd, AnUnreachableTargetMeansAPauseAndANewTarget) {
  auto lvl = Parse(LevelJSON({
      "#########",
      "#S..#.P.#",
      "#.K.#...#",
      "#########",
  }));
  ASSERT_TRUE(lvl);
  rng::Rand g = rng::FromInt(3).New();
  rng::Rand predict = g;
  NPC n = standing({1, 2, 0}, {6, 1, 0});
  n.path = {{9, 9, 0}};  // a stale plan is dropped
  n.step(*lvl, g, kTick);
  auto targets = npcTargets(*lvl);
  Point next = targets[predict.IntN(static_cast<int>(targets.size()))];
  double pause = 1 + 2 * predict.Float();
  EXPECT_EQ(n.Target, next);
  EXPECT_DOUBLE_EQ(n.Pause, pause);
  EXPECT_GE(n.Pause, 1);
  EXPECT_LT(n.Pause, 3);
  EXPECT_TRUE(n.path.empty());
  EXPECT_EQ(n.Mover.Tile, (Point{1, 2, 0}));
  // The pause counts down before anything else happens.
  n.step(*lvl, g, 0.5);
  EXPECT_DOUBLE_EQ(n.Pause, pause - 0.5);
  // The step spent waiting drew nothing, and neither did the failed plan beyond its two draws.
  EXPECT_EQ(g, predict);
}

TEST(Crowd, ReachingTheTargetPausesAWandererAndRemovesAPassenger) {
  auto lvl = Parse(LevelJSON(kHall));
  ASSERT_TRUE(lvl);
  rng::Rand g = rng::FromInt(3).New();
  NPC w = standing({4, 3, 0}, {4, 3, 0});
  w.step(*lvl, g, kTick);
  EXPECT_GT(w.Pause, 0);
  EXPECT_FALSE(w.Done);
  NPC a = standing({1, 1, 0}, {1, 1, 0}, NPCAlighting);
  a.step(*lvl, g, kTick);
  EXPECT_TRUE(a.Done);
}

// One tile takes 18 ticks, so 30 are enough to reach the stairs. Arriving on the 'U' moves him up
// within the same step and empties his path, since the rest of the way is planned from the new
// floor.
TEST(Crowd, StairsCarryAPasserByToTheOtherFloor) {
  auto lvl = Parse(FloorsJSON(kTwoFloors));
  ASSERT_TRUE(lvl);
  rng::Rand g = rng::FromInt(1).New();
  NPC n = standing({3, 1, 0}, {6, 1, 1});
  for (int t = 0; t < 30 && n.Mover.Tile.Z == 0; t++) n.step(*lvl, g, kTick);
  EXPECT_EQ(n.Mover.Tile, (Point{4, 1, 1}));
  EXPECT_FALSE(n.Mover.Moving());
  EXPECT_TRUE(n.path.empty());
  for (int t = 0; t < 120 && !(n.Mover.Tile == n.Target); t++) n.step(*lvl, g, kTick);
  EXPECT_EQ(n.Mover.Tile, (Point{6, 1, 1}));
}

// Walking over a stair tile on the way elsewhere carries a passer-by to a
// floor he did not want; he takes the stairs straight back and walks on,
// instead of planning the same hop for ever.
TEST(Crowd, APasserByCarriedUpUnwantedTakesTheStairsBack) {
  auto lvl = Parse(FloorsJSON(kTwoFloors));
  ASSERT_TRUE(lvl);
  rng::Rand g = rng::FromInt(1).New();
  NPC n = standing({4, 1, 1}, {4, 3, 0});  // upstairs on the 'D', bound for the floor below
  n.step(*lvl, g, kTick);
  EXPECT_EQ(n.Mover.Tile, (Point{4, 1, 0}));
  EXPECT_EQ(n.path.front(), (Point{4, 1, 0}));
  for (int t = 0; t < 120 && !(n.Mover.Tile == n.Target); t++) n.step(*lvl, g, kTick);
  EXPECT_EQ(n.Mover.Tile, (Point{4, 3, 0}));
}

// --- the run's crowd

// A train arriving at 10 s starts dwelling at 11.5 s.
const std::string kTrainAt10 = R"([{"platform":"P","correct":true,"schedule":{"offsetSec":10}}])";

int alighting(const Run& r) {
  int n = 0;
  for (const auto& npc : r.NPCs) n += npc.Kind == NPCAlighting;
  return n;
}

// The steps are given a time of 0, so nobody walks or waits down his pause; only the clock set by
// hand decides what happens.
TEST(RunCrowd, AStoppingTrainLetsItsPassengersOffInWaves) {
  auto lvl = Parse(LevelJSON(kHall, R"("crowd":3)", kTrainAt10));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, RunOptions{});
  // Two wanderers come for each unit of crowd: 3 gives 6 here, and 1 gives 2 in the leg test
  // below.
  EXPECT_EQ(r->NPCs.size(), 6u);
  r->Time = 11.4;
  RunPeer::stepNPCs(*r, 0);
  EXPECT_EQ(alighting(*r), 0);
  r->Time = 11.5;
  RunPeer::stepNPCs(*r, 0);
  ASSERT_EQ(alighting(*r), 4);  // crowd + 1, one per tile at a time
  std::vector<const NPC*> out;
  for (const auto& n : r->NPCs)
    if (n.Kind == NPCAlighting) out.push_back(&n);
  auto tiles = lvl->Find('P');
  // Four passengers share three tiles. The fourth, k = 3, starts on the first tile again and waits
  // 0.3 s, so that the one before him can clear it.
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(out[k]->Mover.Tile, tiles[k % 3]) << k;
    EXPECT_EQ(out[k]->Target, (Point{1, 1, 0}));
    EXPECT_EQ(out[k]->Mover.Facing, DirDown);
    EXPECT_EQ(out[k]->Mover.Speed, 3.5);
    EXPECT_DOUBLE_EQ(out[k]->Pause, k < 3 ? 0 : 0.3) << k;
  }
  // Still dwelling: nobody else gets off.
  r->Time = 14;
  RunPeer::stepNPCs(*r, 0);
  EXPECT_EQ(alighting(*r), 4);
  // The next stop of the train brings the next group.
  r->Time = 30;
  RunPeer::stepNPCs(*r, 0);
  r->Time = 41.5;
  RunPeer::stepNPCs(*r, 0);
  // The first four have not moved and are still counted, so the second group makes 4 + 4.
  EXPECT_EQ(alighting(*r), 8);
}

// The group is crowd + 1, so a crowd of 0 still gives one passenger per platform letter, on the
// first tile of that letter.
TEST(RunCrowd, WithoutCrowdEachPlatformLetterStillLetsOnePassengerOff) {
  auto lvl = Parse(LevelJSON(
      {
          "#########",
          "#S......#",
          "#.PP.QQ.#",
          "#########",
      },
      "",
      R"([{"platform":"P","correct":true,"schedule":{"offsetSec":10}},{"platform":"Q","schedule":{"offsetSec":10}}])"));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, RunOptions{});
  EXPECT_TRUE(r->NPCs.empty());
  r->Time = 11.5;
  RunPeer::stepNPCs(*r, 0);
  ASSERT_EQ(r->NPCs.size(), 2u);
  EXPECT_EQ(r->NPCs[0].Mover.Tile, (Point{2, 2, 0}));
  EXPECT_EQ(r->NPCs[1].Mover.Tile, (Point{5, 2, 0}));
}

TEST(RunCrowd, ATrainStandingWhenALegBeginsBringsNobody) {
  const std::string atZero = R"([{"platform":"P","correct":true,"schedule":{"offsetSec":0}}])";
  auto first = Parse(LevelJSON(kHall, "", atZero));
  auto second = Parse(LevelJSON(kHall, R"("crowd":1)", atZero));
  ASSERT_TRUE(first && second);
  RunOptions o;
  o.Chain = {second.get()};
  auto r = NewRun(*first, o);
  r->Time = 2;  // dwelling since 1.5 s
  // The clock is set before the leg starts, so the train is already dwelling at that moment and
  // its stop must not count as a new one. The two people left are the wanderers of crowd 1.
  RunPeer::startLeg(*r, *second);
  RunPeer::stepNPCs(*r, 0);
  EXPECT_EQ(alighting(*r), 0);
  EXPECT_EQ(r->NPCs.size(), 2u);
}

// Crowd 1 lets two passengers off on two tiles, so neither has to wait, and a single step is
// enough for both to find no way to the start and be removed. A wanderer would pick a new target
// instead.
TEST(RunCrowd, APassengerWalledOffFromTheEntranceLeavesAtOnce) {
  auto lvl = Parse(LevelJSON({"#########", "#S.#.PP.#", "#########"}, R"("crowd":1)", kTrainAt10));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, RunOptions{});
  r->Time = 11.5;
  RunPeer::stepNPCs(*r, kTick);
  EXPECT_EQ(alighting(*r), 0);
}

TEST(RunCrowd, TheLeaderBumpsIntoAPasserByWalkingIntoHisWay) {
  auto lvl = Parse(LevelJSON(kHall));
  ASSERT_TRUE(lvl);
  auto r = NewRun(*lvl, RunOptions{});
  NPC n = standing({3, 1, 0}, {1, 2, 0});
  n.Mover.Target = {2, 1, 0};
  n.Mover.Progress = 0.5;
  r->NPCs = {n};
  r->Time = 3.25;
  // CanEnter does more than answer: when a passer-by is in the way it also notes the current time
  // in BumpedAt. The tile he is heading for in the end, (1,2), stays free.
  EXPECT_FALSE(r->CanEnter({2, 1, 0}));
  EXPECT_EQ(r->BumpedAt, 3.25);
  EXPECT_TRUE(r->CanEnter({1, 2, 0}));
  // A blocked move still turns the leader towards it, though he does not leave his tile.
  r->Step(kTick, DirRight, false);
  EXPECT_EQ(r->Player.Tile, (Point{1, 1, 0}));
  EXPECT_FALSE(r->Player.Moving());
  EXPECT_EQ(r->Player.Facing, DirRight);
}

// A digest of the crowd: every passer-by's position, goal and wait.
std::string crowdDigest(const Run& r) {
  // Facing and the tile being entered are left out, so a difference in those alone would go unseen
  // here.
  std::string s;
  for (const auto& n : r.NPCs)
    s += core::Sprintf("%d,%d,%d>%d,%d,%d:%.6f/%.6f/%d;", n.Mover.Tile.X, n.Mover.Tile.Y, n.Mover.Tile.Z,
                       n.Target.X, n.Target.Y, n.Target.Z, n.Mover.Progress, n.Pause,
                       static_cast<int>(n.Kind));
  return s;
}

TEST(RunCrowd, TheSameSeedMovesTheSameCrowd) {
  auto lvl = Parse(FloorsJSON(
      kTwoFloors, R"("crowd":3)",
      R"([{"platform":"P","correct":true,"schedule":{"offsetSec":3,"intervalSec":14,"dwellSec":6}}])"));
  ASSERT_TRUE(lvl);
  RunOptions o;
  o.Seed = rng::FromInt(11);
  auto a = NewRun(*lvl, o), b = NewRun(*lvl, o);
  o.Seed = rng::FromInt(12);
  auto c = NewRun(*lvl, o);
  bool differed = false, passengers = false;
  for (int t = 0; t < 3000; t++) {
    // The three runs are stepped first and their clocks moved on afterwards, alike for each, so
    // that only the seed can set them apart.
    RunPeer::stepNPCs(*a, kTick), RunPeer::stepNPCs(*b, kTick), RunPeer::stepNPCs(*c, kTick);
    a->Time += kTick, b->Time += kTick, c->Time += kTick;
    passengers = passengers || alighting(*a) > 0;
    ASSERT_EQ(crowdDigest(*a), crowdDigest(*b)) << t;
    differed = differed || crowdDigest(*a) != crowdDigest(*c);
  }
  // These two flags keep the comparison from passing for nothing: another seed has to change the
  // digest, and a train must have let passengers off along the way.
  EXPECT_TRUE(differed);
  EXPECT_TRUE(passengers);
}

}  // namespace
}  // namespace ekiroam::sim
