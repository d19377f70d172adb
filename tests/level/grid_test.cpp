/*
 * Checks the parts of a level that need no network: grid lookups over one or more floors, signs
 * and trains on platforms, translated texts, tile predicates, the timetable's phases and the text
 * on the departure board. Grid tests build small levels from JSON or rows of characters and
 * compare exact points, where X is the column, Y the row counted downwards and Z the floor.
 * Timetable and board tests fill in Schedule and Train values directly, without parsing, so they
 * can also try values no level file supplied.
 */
#include <gtest/gtest.h>

#include "core/format.hpp"
#include "helpers.hpp"

namespace ekiroam::level {
namespace {

using test::Json;

// The stairs share column 2, row 1 on both floors, 'U' below and 'D' above, so they meet. The sign
// gives no floor and lands on floor 0, and a second train shares platform P so that TrainAt has a
// choice to make.
Level twoFloors() {
  Json j = test::BaseLevel();
  j.erase("grid");
  j["floors"] = {{{"name", "1F"}, {"grid", {"#####", "#SUG#", "#.iP#", "#####"}}},
                 {{"name", ""}, {"grid", {"#####", "#.D.#", "#...#", "#####"}}}};
  j["signs"] = {{{"x", 2}, {"y", 2}, {"text", {{"ja", "出口"}}}}};
  j["trains"].push_back({{"platform", "P"}, {"track", "2"}});
  return test::MustParse(j);
}

TEST(LevelGrid, Shape) {
  Level l = test::MustParse(test::BaseLevel());
  EXPECT_EQ(l.NumFloors(), 1);
  EXPECT_EQ(l.Width(), 5);
  EXPECT_EQ(l.Height(), 4);
  EXPECT_EQ(l.FloorName(0), "1F");
  Level m = twoFloors();
  EXPECT_EQ(m.NumFloors(), 2);
  EXPECT_EQ(m.FloorName(1), "1F");  // an empty name reads 1F
  EXPECT_EQ(m.FloorName(7), "1F");
  EXPECT_EQ(m.FloorName(-1), "1F");
  // A level that was never parsed has no floors, and its size must read as 0 instead of indexing a
  // first row that is not there.
  Level empty;
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 0);
}

TEST(LevelGrid, AtOutsideIsWall) {
  Level l = twoFloors();
  struct Case {
    Point p;
    char want;
  } cases[] = {
      {{1, 1, 0}, 'S'}, {{2, 1, 1}, 'D'}, {{-1, 1, 0}, '#'}, {{1, -1, 0}, '#'},
      {{5, 1, 0}, '#'}, {{1, 4, 0}, '#'}, {{1, 1, 2}, '#'},  {{1, 1, -1}, '#'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(l.At(c.p), c.want) << core::Sprintf("%+v", c.p);
    // What may be entered follows from At: everything but a wall, so points off the grid are
    // closed too.
    EXPECT_EQ(l.CanEnter(c.p), c.want != '#') << core::Sprintf("%+v", c.p);
  }
  // Rows need not be the same length until validation: past its own row end is a wall.
  Level ragged;
  ragged.Floors = {Storey{"", {"..", "...."}, {}}};
  // The arguments are floor, column, row. Column 3 exists in the four-character row 1 but lies
  // past the end of the two-character row 0.
  EXPECT_EQ(ragged.FloorAt(0, 3, 1), '.');
  EXPECT_EQ(ragged.FloorAt(0, 3, 0), '#');
}

TEST(LevelGrid, FindNeighborsTrack) {
  Level l = twoFloors();
  // Found floor by floor, then row by row, left to right.
  EXPECT_EQ(l.Find('.'),
            (std::vector<Point>{{1, 2, 0}, {1, 1, 1}, {3, 1, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}}));
  // Five neighbours on stairs, the last on the next floor; four elsewhere, unfiltered.
  EXPECT_EQ(l.Neighbors({2, 1, 0}),
            (std::vector<Point>{{3, 1, 0}, {1, 1, 0}, {2, 2, 0}, {2, 0, 0}, {2, 1, 1}}));
  EXPECT_EQ(l.Neighbors({2, 1, 1}),
            (std::vector<Point>{{3, 1, 1}, {1, 1, 1}, {2, 2, 1}, {2, 0, 1}, {2, 1, 0}}));
  EXPECT_EQ(l.Neighbors({0, 0, 0}), (std::vector<Point>{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}));
  // The platform has walls below and to its right: below wins, running left to right.
  EXPECT_EQ(l.TrackTile({3, 2, 0}), (std::pair<Point, bool>{{3, 3, 0}, true}));
  // The platform's four neighbours are all open here, so no wall can carry the track.
  Level v = test::GridLevel({"#####", "#S.G#", "#.P.#", "#...#", "#####"});
  // Open on all four sides: the platform itself, left to right.
  EXPECT_EQ(v.TrackTile({2, 2, 0}), (std::pair<Point, bool>{{2, 2, 0}, true}));
  // The tile below is open and the one to the right is a wall, so the track moves there and the
  // flag turns false.
  Level r = test::GridLevel({"#####", "#S.G#", "#..P#", "#...#", "#####"});
  EXPECT_EQ(r.TrackTile({3, 2, 0}), (std::pair<Point, bool>{{4, 2, 0}, false}));  // wall to the right
}

TEST(LevelGrid, SignAndTrainAt) {
  Level l = twoFloors();
  ASSERT_NE(l.SignAt({2, 2, 0}), nullptr);
  EXPECT_EQ(l.SignAt({2, 2, 0})->Text.Get("sv"), "出口");
  EXPECT_EQ(l.SignAt({2, 2, 1}), nullptr);
  ASSERT_NE(l.TrainAt('P'), nullptr);
  // Compares addresses: the result points into the level's own Trains, so it must not be kept past
  // a change to that vector.
  EXPECT_EQ(l.TrainAt('P'), &l.Trains[0]);  // the first in file order
  EXPECT_EQ(l.TrainAt('Q'), nullptr);
}

TEST(LevelGrid, TextGet) {
  Text t{{"en", "Exit"}, {"ja", "出口"}};
  // A missing language falls back to English before Japanese, and to Japanese when that is all
  // there is.
  EXPECT_EQ(t.Get("sv"), "Exit");
  EXPECT_EQ(t.Get("ja"), "出口");
  EXPECT_EQ((Text{{"ja", "出口"}}).Get("sv"), "出口");
  EXPECT_EQ((Text{{"sv", ""}, {"en", "Exit"}}).Get("sv"), "");  // present, even empty
  EXPECT_EQ(Text{}.Get("en"), "");
}

TEST(LevelGrid, Predicates) {
  for (char c : std::string_view("PpQqRr")) EXPECT_TRUE(IsPlatform(c)) << c;
  for (char c : std::string_view("#.SGTiWKUD<>x")) EXPECT_FALSE(IsPlatform(c)) << c;
  // Checked on its own because the loops above stop before the terminator. A lookup with strchr
  // would match it and call it a platform.
  EXPECT_FALSE(IsPlatform('\0'));
  EXPECT_TRUE(IsLane('<') && IsLane('>') && !IsLane('.'));
  EXPECT_TRUE(IsStairs('U') && IsStairs('D') && !IsStairs('S'));
  EXPECT_TRUE(Passable('.') && Passable('G') && !Passable('#'));
  // Up and Down change the floor, not the row.
  EXPECT_EQ(Point(1, 2, 3).Up(), Point(1, 2, 4));
  EXPECT_EQ(Point(1, 2, 3).Down(), Point(1, 2, 2));
  EXPECT_EQ(core::Sprintf("%+v", Point{1, 2, 3}), "{X:1 Y:2 Z:3}");
}

// With an arrival at 0, an interval of 30 and a dwell of 10, the rows give arriving 0 to 1.5,
// dwelling to 7, closing to 10, leaving to 11.5, away to 25 and approaching to 30. Each phase
// includes its start and excludes its end. Progress is the share of the phase gone: at 4.25 it is
// (4.25 - 1.5) / 5.5 = 0.5. Time 61.5 is 1.5 into the third round. Before the first approach, as
// at 4 with an arrival at 10, progress stays 0.
TEST(LevelSchedule, Phases) {
  struct Case {
    double o, I, d, t;
    Phase want;
    double progress;
  } cases[] = {
      {10, 30, 10, 4, PhaseAway, 0},
      {10, 30, 10, 5, PhaseApproaching, 0},
      {10, 30, 10, 7.5, PhaseApproaching, 0.5},
      {10, 30, 10, 10, PhaseArriving, 0},
      {0, 30, 10, 0.75, PhaseArriving, 0.5},
      {0, 30, 10, 1.5, PhaseDwelling, 0},
      {0, 30, 10, 4.25, PhaseDwelling, 0.5},
      {0, 30, 10, 7, PhaseClosing, 0},
      {0, 30, 10, 8.5, PhaseClosing, 0.5},
      {0, 30, 10, 10, PhaseLeaving, 0},
      {0, 30, 10, 11.5, PhaseAway, 0},
      {0, 30, 10, 18.25, PhaseAway, 0.5},
      {0, 30, 10, 25, PhaseApproaching, 0},
      {0, 30, 10, 30, PhaseArriving, 0},
      {0, 30, 10, 61.5, PhaseDwelling, 0},
      {0, 13, 5.5, 2.5, PhaseClosing, 0},  // the shortest dwell has a one-second dwelling
      {0, 13, 5.5, 7, PhaseAway, 0},       // and a one-second away span
      {0, 13, 5.5, 8, PhaseApproaching, 0},
  };
  for (const auto& c : cases) {
    Schedule s{c.o, c.I, c.d};
    auto [ph, p] = s.Phase(c.t);
    EXPECT_EQ(ph, c.want) << core::Sprintf("%+v at %v", s, c.t);
    // The phase must match exactly, while progress comes from a division and gets a small
    // tolerance.
    EXPECT_NEAR(p, c.progress, 1e-9) << core::Sprintf("%+v at %v", s, c.t);
  }
  EXPECT_EQ(core::Sprintf("%v %v %v %v %v %v", PhaseAway, PhaseApproaching, PhaseArriving, PhaseDwelling,
                          PhaseClosing, PhaseLeaving),
            "away approaching arriving dwelling closing leaving");
}

TEST(LevelSchedule, StatusBoardablePresent) {
  Schedule s{5, 30, 10};
  // The flag says whether the train can still be caught, the number how long until that changes: 5
  // - 2 = 3 to the arrival, then 15 - 14.5 = 0.5 to the departure. At 15 the train counts as gone,
  // and the next one is due at 35, 20 later.
  EXPECT_EQ(s.Status(2), (std::pair<bool, double>{false, 3}));
  EXPECT_EQ(s.Status(5 + 9.5), (std::pair<bool, double>{true, 0.5}));
  EXPECT_EQ(s.Status(5 + 10), (std::pair<bool, double>{false, 20}));
  EXPECT_FALSE(s.Boardable(5 + 1.4));  // still arriving
  EXPECT_TRUE(s.Present(5 + 1.4));
  EXPECT_TRUE(s.Boardable(5 + 1.5));
  EXPECT_TRUE(s.Boardable(5 + 9.9));  // closing
  EXPECT_FALSE(s.Boardable(5 + 10));
  EXPECT_TRUE(s.Present(5 + 11));  // leaving
  EXPECT_FALSE(s.Present(5 + 11.5));
  // Time 0 is 5 before the first arrival, when the train is only approaching.
  EXPECT_FALSE(s.Present(0));
  // An unvalidated zero timetable never divides by zero.
  Schedule zero;
  EXPECT_EQ(zero.Phase(3).first, PhaseAway);
  EXPECT_EQ(zero.Status(3), (std::pair<bool, double>{false, 0}));
}

TEST(LevelTrain, WomenOnlyAndBoardText) {
  Train t;
  // The window includes 10 and excludes 20, but counts only once a car is set; car 0 means there
  // is none.
  t.WomenOnlyFrom = 10, t.WomenOnlyTo = 20;
  EXPECT_FALSE(t.WomenOnlyActive(15));  // no car
  t.WomenOnlyCar = 2;
  EXPECT_FALSE(t.WomenOnlyActive(9.9));
  EXPECT_TRUE(t.WomenOnlyActive(10));
  EXPECT_FALSE(t.WomenOnlyActive(20));
  // Both ends at 0 mean no time limit, not an empty window.
  t.WomenOnlyFrom = 0, t.WomenOnlyTo = 0;
  EXPECT_TRUE(t.WomenOnlyActive(0));
  EXPECT_TRUE(t.WomenOnlyActive(1e6));

  Train b;
  b.Vehicle = "bus", b.Track = "3", b.Line = Text{{"ja", "都営バス"}}, b.Destination = Text{{"ja", "渋谷"}};
  EXPECT_TRUE(b.IsBus());
  // A bus stop reads "番" where a train track reads "番線". Without a destination the "方面" stays,
  // with nothing before it.
  EXPECT_EQ(b.BoardText(), "3番 都営バス 渋谷方面");
  b.Destination = Text{};
  EXPECT_EQ(b.BoardText(), "3番 都営バス 方面");
  Train r;
  // The board prefers Japanese, so the line reads "山手線" although English is present, while the
  // destination falls back to its only text, "Ueno".
  r.Track = "12", r.Line = Text{{"en", "Yamanote"}, {"ja", "山手線"}}, r.Destination = Text{{"en", "Ueno"}};
  EXPECT_EQ(r.BoardText(), "12番線 山手線 Ueno方面");
  r.Vehicle = "Bus";  // only exactly "bus" is a bus
  EXPECT_FALSE(r.IsBus());
}

}  // namespace
}  // namespace ekiroam::level
