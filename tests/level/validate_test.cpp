#include <gtest/gtest.h>

#include <functional>

#include "helpers.hpp"

namespace ekiroam::level {
namespace {

using test::BaseLevel;
using test::Json;

struct Case {
  std::string name;
  std::function<void(Json&)> patch;
  std::string want;
};

TEST(LevelValidate, Messages) {
  const Case cases[] = {
      {"no id", [](Json& j) { j.erase("id"); }, "level: saknar id"},
      {"bad kind", [](Json& j) { j["kind"] = "bonus"; }, "level t: kind måste vara main, side eller leg"},
      {"side without parent", [](Json& j) { j["kind"] = "side"; }, "level t: sidobana utan parent"},
      {"main with parent", [](Json& j) { j["kind"] = "main", j["parent"] = "a"; },
       "level t: huvudbana med parent"},
      {"no kind counts as main", [](Json& j) { j["parent"] = "a"; }, "level t: huvudbana med parent"},
      {"negative order", [](Json& j) { j["order"] = -1; }, "level t: negativ order"},
      {"melody e", [](Json& j) { j["melody"] = "e"; }, "level t: melody måste vara a–d"},
      {"melody ab", [](Json& j) { j["melody"] = "ab"; }, "level t: melody måste vara a–d"},
      {"no grid", [](Json& j) { j.erase("grid"); }, "level t: tomt rutnät"},
      {"grid and floors",
       [](Json& j) {
         j["floors"] = Json::array({{{"name", "1F"}, {"grid", j["grid"]}}});
       },
       "level t: ange antingen grid eller floors, inte båda"},
      {"empty first floor",
       [](Json& j) {
         j["floors"] = Json::array({{{"name", "1F"}}});
         j.erase("grid");
       },
       "level t: tom första våning"},
      {"floor rows",
       [](Json& j) {
         j["floors"] = Json::array({{{"grid", j["grid"]}}, {{"grid", {"#####"}}}});
         j.erase("grid");
       },
       "level t: våning 1 har 1 rader, förväntade 4"},
      {"row length", [](Json& j) { j["grid"][2] = "#.G.##"; },
       "level t: våning 0 rad 2 har längd 6, förväntade 5"},
      {"unknown tile", [](Json& j) { j["grid"][2] = "#.xP#"; }, "level t: okänt tecken 'x' på (2,2,0)"},
      {"unknown byte", [](Json& j) { j["grid"][2] = std::string("#.\0P#", 5); },
       "level t: okänt tecken '\\x00' på (2,2,0)"},
      {"down on floor 0", [](Json& j) { j["grid"][2] = "#.DP#"; },
       "level t: trappa ner på (2,2,0) saknar trappa upp under"},
      {"up on top floor", [](Json& j) { j["grid"][2] = "#.UP#"; },
       "level t: trappa upp på (2,2,0) saknar trappa ner ovanför"},
      {"two starts", [](Json& j) { j["grid"][2] = "#S.P#"; },
       "level t: förväntade exakt en start (S), hittade 2"},
      {"no start", [](Json& j) { j["grid"][1] = "#..G#"; },
       "level t: förväntade exakt en start (S), hittade 0"},
      {"no platform", [](Json& j) { j["grid"][1] = "#S#.#"; }, "level t: saknar perronger (P/p/Q/q/R/r)"},
      {"no trains", [](Json& j) { j["trains"] = Json::array(); }, "level t: saknar tåg"},
      {"bad platform", [](Json& j) { j["trains"][0]["platform"] = "X"; },
       "level t: tåg 0 har ogiltig perrong \"X\""},
      {"two letters", [](Json& j) { j["trains"][0]["platform"] = "PP"; },
       "level t: tåg 0 har ogiltig perrong \"PP\""},
      {"platform absent", [](Json& j) { j["trains"][0]["platform"] = "q"; },
       "level t: tåg 0 står vid perrong \"q\" som inte finns i rutnätet"},
      {"vehicle", [](Json& j) { j["trains"][0]["vehicle"] = "tram"; },
       "level t: tåg 0 har okänt fordon \"tram\" (tomt eller bus)"},
      {"nine cars", [](Json& j) { j["trains"][0]["cars"] = 9; }, "level t: tåg 0 har 9 vagnar (1–8)"},
      {"negative cars", [](Json& j) { j["trains"][0]["cars"] = -1; }, "level t: tåg 0 har -1 vagnar (1–8)"},
      {"women car past cars", [](Json& j) { j["trains"][0]["womenOnlyCar"] = 4; },
       "level t: tåg 0 har ogiltig kvinnovagn (4 av 3, 0–0 s)"},
      {"women period without car",
       [](Json& j) { j["trains"][0]["womenOnlyFrom"] = 60, j["trains"][0]["womenOnlyTo"] = 30; },
       "level t: tåg 0 har ogiltig kvinnovagn (0 av 3, 60–30 s)"},
      {"women negative from", [](Json& j) { j["trains"][0]["womenOnlyFrom"] = -1; },
       "level t: tåg 0 har ogiltig kvinnovagn (0 av 3, -1–0 s)"},
      {"negative offset",
       [](Json& j) {
         j["trains"][0]["schedule"] = {{"offsetSec", -1}};
       },
       "level t: tåg 0 har orimlig tidtabell {OffsetSec:-1 IntervalSec:30 DwellSec:10} (kräver offset ≥ 0, 0 "
       "< dwell "
       "< interval)"},
      {"dwell past interval",
       [](Json& j) {
         j["trains"][0]["schedule"] = {{"intervalSec", 8}};
       },
       "level t: tåg 0 har orimlig tidtabell {OffsetSec:0 IntervalSec:8 DwellSec:10} (kräver offset ≥ 0, 0 < "
       "dwell < "
       "interval)"},
      {"negative interval",
       [](Json& j) {
         j["trains"][0]["schedule"] = {{"intervalSec", -2.5}};
       },
       "level t: tåg 0 har orimlig tidtabell {OffsetSec:0 IntervalSec:-2.5 DwellSec:10} (kräver offset ≥ 0, "
       "0 < "
       "dwell < interval)"},
      {"short away",
       [](Json& j) {
         j["trains"][0]["schedule"] = {{"dwellSec", 5.5}, {"intervalSec", 12.9}};
       },
       "level t: tåg 0: uppehållet måste vara ≥ 5.5 s och tiden borta ≥ 7.5 s för tågfaserna"},
      {"short dwell",
       [](Json& j) {
         j["trains"][0]["schedule"] = {{"dwellSec", 5}};
       },
       "level t: tåg 0: uppehållet måste vara ≥ 5.5 s och tiden borta ≥ 7.5 s för tågfaserna"},
      {"second train numbered",
       [](Json& j) {
         j["trains"].push_back({{"platform", "R"}});
       },
       "level t: tåg 1 står vid perrong \"R\" som inte finns i rutnätet"},
      {"nothing correct", [](Json& j) { j["trains"][0]["correct"] = false; },
       "level t: inget tåg är markerat som rätt"},
      {"negative fare", [](Json& j) { j["fareYen"] = -10; }, "level t: negativ avgift/partid/sällskap"},
      {"negative par", [](Json& j) { j["parSec"] = -1; }, "level t: negativ avgift/partid/sällskap"},
      {"negative party", [](Json& j) { j["party"] = -1; }, "level t: negativ avgift/partid/sällskap"},
      {"ride stops 1", [](Json& j) { j["rideStops"] = 1; }, "level t: rideStops måste vara 2–8"},
      {"ride stops 9", [](Json& j) { j["rideStops"] = 9; }, "level t: rideStops måste vara 2–8"},
      {"ticket without machine", [](Json& j) { j["ticketRequired"] = true; },
       "level t: biljettkrav utan biljettautomat (T)"},
      {"seats without ticket", [](Json& j) { j["seatSelection"] = true; },
       "level t: sittplatsval kräver biljettbana"},
      {"negative missed", [](Json& j) { j["maxMissedTrains"] = -1; },
       "level t: negativ tidsgräns/maxantal missade tåg"},
      {"negative limit", [](Json& j) { j["timeLimitSec"] = -1; },
       "level t: negativ tidsgräns/maxantal missade tåg"},
      {"crowd", [](Json& j) { j["crowd"] = 4; }, "level t: crowd måste vara 0–3"},
      {"clutter", [](Json& j) { j["clutter"] = -1; }, "level t: clutter måste vara 0–3"},
      {"noise", [](Json& j) { j["noise"] = 7; }, "level t: noise måste vara 0–3"},
      {"party six", [](Json& j) { j["party"] = 6; }, "level t: sällskapet får vara högst 5"},
      {"negative reward",
       [](Json& j) {
         j["rewards"] = {{"skillPoints", -5}};
       },
       "level t: rewards.skillPoints är -5, ska vara 0 eller mer"},
      {"sign off tile",
       [](Json& j) {
         j["grid"][2] = "#.iP#";
         j["signs"] = {{{"x", 2}, {"y", 2}, {"text", {{"ja", "出口"}}}},
                       {{"x", 1}, {"y", 2}, {"text", {{"ja", "x"}}}}};
       },
       "level t: skylt 1 på (1,2,0) står inte på en skyltruta"},
      {"two signs",
       [](Json& j) {
         j["grid"][2] = "#.iP#";
         j["signs"] = {{{"x", 2}, {"y", 2}, {"text", {{"ja", "a"}}}},
                       {{"x", 2}, {"y", 2}, {"text", {{"ja", "b"}}}}};
       },
       "level t: två skyltar på (2,2)"},
      {"sign without text",
       [](Json& j) {
         j["grid"][2] = "#.iP#";
         j["signs"] = {{{"x", 2}, {"y", 2}, {"text", Json::object()}}};
       },
       "level t: skylt på (2,2) saknar text"},
      {"sign tile without sign", [](Json& j) { j["grid"][2] = "#.iP#"; },
       "level t: skyltrutan (2,2,0) saknar text i \"signs\""},
      {"bad json type", [](Json& j) { j["trains"][0]["cars"] = "3"; },
       "level: ogiltig JSON: fältet \"trains\": element 0: fältet \"cars\": väntade heltal, fick text"},
      {"float for integer", [](Json& j) { j["party"] = 2.5; },
       "level: ogiltig JSON: fältet \"party\": väntade heltal, fick 2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json j = BaseLevel();
    c.patch(j);
    EXPECT_ERR(Parse(j.dump()), c.want);
  }
}

TEST(LevelValidate, Accepted) {
  const Case cases[] = {
      {"leg with parent", [](Json& j) { j["kind"] = "leg", j["parent"] = "a"; }, ""},
      {"leg without parent", [](Json& j) { j["kind"] = "leg"; }, ""},
      {"melody d", [](Json& j) { j["melody"] = "d"; }, ""},
      {"minimal phases",
       [](Json& j) {
         j["trains"][0]["schedule"] = {{"dwellSec", 5.5}, {"intervalSec", 13}};
       },
       ""},
      {"networked without correct", [](Json& j) { j["trains"][0].erase("correct"), j["station"] = "x"; }, ""},
      {"signs on two floors at the same x, y",
       [](Json& j) {
         j.erase("grid");
         j["floors"] = {{{"grid", {"#####", "#SUG#", "#.iP#", "#####"}}},
                        {{"grid", {"#####", "#.D.#", "#.i.#", "#####"}}}};
         j["signs"] = {{{"x", 2}, {"y", 2}, {"z", 0}, {"text", {{"ja", "a"}}}},
                       {{"x", 2}, {"y", 2}, {"z", 1}, {"text", {{"ja", ""}}}}};  // an empty text is a text
       },
       ""},
      {"unknown keys and letter case",
       [](Json& j) {
         j["PARTY"] = 2, j["whatever"] = {1, 2};
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json j = BaseLevel();
    c.patch(j);
    EXPECT_OK(Parse(j.dump()));
  }
}

TEST(LevelValidate, Defaults) {
  Json j = BaseLevel();
  j["trains"].push_back({{"platform", "P"}, {"vehicle", "bus"}, {"schedule", {{"offsetSec", 4}}}});
  Level l = test::MustParse(j);
  EXPECT_EQ(l.Kind, "main");
  EXPECT_EQ(l.Party, 1);
  EXPECT_EQ(l.RideStops, 3);
  EXPECT_EQ(l.FareYen, 200);
  ASSERT_EQ(l.NumFloors(), 1);
  EXPECT_EQ(l.Floors[0].Name, "1F");
  EXPECT_EQ(l.Floors[0].Grid, l.Grid);
  EXPECT_EQ(l.Trains[0].Cars, 3);
  EXPECT_EQ(l.Trains[1].Cars, 1);  // a bus
  EXPECT_EQ(l.Trains[1].Schedule.IntervalSec, 30);
  EXPECT_EQ(l.Trains[1].Schedule.DwellSec, 10);
  EXPECT_EQ(l.Trains[1].Schedule.OffsetSec, 4);

  // Floors given: Grid mirrors floor 0 afterwards.
  Json f = BaseLevel();
  f["floors"] = {{{"name", "B1"}, {"grid", f["grid"]}}};
  f.erase("grid");
  Level lf = test::MustParse(f);
  EXPECT_EQ(lf.Grid, lf.Floors[0].Grid);
  EXPECT_EQ(lf.FloorName(0), "B1");
}

// A grid a floor above the bound, wider or taller than a side may be, or
// with more cells over its floors, is refused; the bound itself loads.
TEST(LevelValidate, GridSizeBound) {
  // rows × cols with the base level's start, gate and platform in the corner.
  auto sized = [](int rows, int cols, int floors) {
    Json j = BaseLevel();
    std::vector<std::string> g(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '#'));
    g[1].replace(0, 5, "#S#P#");
    g[2].replace(0, 5, "#.G.#");
    j.erase("grid");
    j["floors"] = Json::array();
    for (int z = 0; z < floors; ++z) {
      std::vector<std::string> fg =
          z == 0 ? g : std::vector<std::string>(g.size(), std::string(g[0].size(), '#'));
      j["floors"].push_back({{"grid", fg}});
    }
    return j.dump();
  };
  struct Size {
    int rows, cols, floors;
    std::string want;  // "" loads
  } cases[] = {
      {128, 256, 1, ""},
      {64, 128, 4, ""},
      {4, kMaxSide, 1, ""},
      {4, kMaxSide + 1, 1, "level t: rutnätet är 1025×4 rutor, högst 1024×1024 går"},
      {kMaxSide + 1, 5, 1, "level t: rutnätet är 5×1025 rutor, högst 1024×1024 går"},
      {129, 256, 1, "level t: 33024 rutor på 1 våningar, högst 32768 går"},
      {32, 256, 5, "level t: 40960 rutor på 5 våningar, högst 32768 går"},
  };
  for (const Size& c : cases) {
    SCOPED_TRACE(core::Sprintf("%d×%d×%d", c.cols, c.rows, c.floors));
    auto r = Parse(sized(c.rows, c.cols, c.floors));
    if (c.want.empty()) {
      EXPECT_OK(r);
    } else {
      EXPECT_ERR(r, c.want);
    }
  }
}

// A right train has to arrive within the level's time (an hour without a
// limit) and come again within it; a wrong one never counts.
TEST(LevelValidate, RightTrainComesInTime) {
  struct Timing {
    std::string name;
    double offset, interval;
    int limit;
    std::string want;  // "" loads
  } cases[] = {
      {"at once, every 30 s", 0, 30, 0, ""},
      {"last moment of the hour", 3600 - kArriveSec, 3600, 0, ""},
      {"within the limit", 100, 300, 330, ""},
      {"after 31 years", 1e9, 30, 0,
       "level t: inget rätt tåg kommer inom 3600 s (det första efter 1.0000000015e+09 s, sedan var 30 s)"},
      {"once, never again", 0, 1e308, 0,
       "level t: inget rätt tåg kommer inom 3600 s (det första efter 1.5 s, sedan var 1e+308 s)"},
      {"after the time limit", 300, 60, 240,
       "level t: inget rätt tåg kommer inom 240 s (det första efter 301.5 s, sedan var 60 s)"},
  };
  for (const Timing& c : cases) {
    SCOPED_TRACE(c.name);
    Json j = BaseLevel();
    j["trains"][0]["schedule"] = {{"offsetSec", c.offset}, {"intervalSec", c.interval}};
    if (c.limit > 0) j["timeLimitSec"] = c.limit;
    // A wrong train in time does not help.
    j["trains"].push_back({{"platform", "P"}, {"offsetSec", 0}, {"intervalSec", 30}});
    Level l = test::MustParse(j);
    if (c.want.empty()) {
      EXPECT_OK(l.Annotate(nullptr));
    } else {
      EXPECT_ERR(l.Annotate(nullptr), c.want);
    }
  }
}

TEST(LevelValidate, Hostile) {
  EXPECT_ERR(Parse(std::string(100000, '[')), "level: ogiltig JSON: JSON är nästlad djupare än 64 nivåer");
  auto bad = Parse("{\"id\": ");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().Message().starts_with("level: ogiltig JSON: ")) << bad.error().Message();
  EXPECT_ERR(Parse("[]"), "level: ogiltig JSON: väntade objekt, fick lista");
}

std::shared_ptr<const Level> chainLevel(const std::string& id, const std::string& kind,
                                        const std::string& next, const std::string& station = "",
                                        const std::string& to = "") {
  Level l;
  l.ID = id, l.Kind = kind, l.Next = next, l.Station = station, l.To = to;
  return std::make_shared<const Level>(l);
}

TEST(LevelChains, Messages) {
  using V = std::vector<LevelPtr>;
  struct Chain {
    std::string name;
    V levels;
    std::string want;  // "" passes
  } cases[] = {
      {"plain", {chainLevel("a", "main", "b"), chainLevel("b", "leg", "c"), chainLevel("c", "leg", "")}, ""},
      {"missing next", {chainLevel("a", "main", "zz")}, "level a: next \"zz\" finns inte"},
      {"next not a leg",
       {chainLevel("a", "main", "b"), chainLevel("b", "side", "")},
       "level a: next \"b\" måste ha kind leg"},
      {"broken transfer",
       {chainLevel("a", "main", "b", "x", "shinjuku"), chainLevel("b", "leg", "", "shibuya", "ueno")},
       "level a: bytet hänger inte ihop – slutar i \"shinjuku\" men b börjar i \"shibuya\""},
      {"transfer with a hand-made end",
       {chainLevel("a", "main", "b", "x", "shinjuku"), chainLevel("b", "leg", "")},
       ""},
      {"leg twice",
       {chainLevel("a", "main", "c"), chainLevel("b", "main", "c"), chainLevel("c", "leg", "")},
       "level c: delbanan refereras av 2 banor, ska vara exakt 1"},
      {"leg never",
       {chainLevel("a", "main", ""), chainLevel("c", "leg", "")},
       "level c: delbanan refereras av 0 banor, ska vara exakt 1"},
      {"back to a main level",
       {chainLevel("a", "main", "a2"), chainLevel("a2", "leg", "a")},
       "level a2: next \"a\" måste ha kind leg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.want.empty()) {
      EXPECT_OK(ValidateChains(c.levels));
    } else {
      EXPECT_ERR(ValidateChains(c.levels), c.want);
    }
  }
}

std::shared_ptr<const Level> mapLevel(const std::string& id, const std::string& kind, int order,
                                      const std::string& parent = "") {
  Level l;
  l.ID = id, l.Kind = kind, l.Order = order, l.Parent = parent;
  return std::make_shared<const Level>(l);
}

// The map opens every main level by the one of the order before it, and
// shows a side level beside its main parent.
TEST(LevelMap, Messages) {
  using V = std::vector<LevelPtr>;
  struct Map {
    std::string name;
    V levels;
    std::string want;  // "" passes
  } cases[] = {
      {"orders 0 to 3, a side, a leg",
       {mapLevel("a", "main", 0), mapLevel("b", "main", 1), mapLevel("c", "main", 2),
        mapLevel("d", "main", 3), mapLevel("s", "side", 1, "b"), mapLevel("l", "leg", 3)},
       ""},
      {"both 0 and 1 are open", {mapLevel("b", "main", 1)}, ""},
      {"a gap at 2",
       {mapLevel("a", "main", 0), mapLevel("b", "main", 1), mapLevel("d", "main", 3)},
       "level d: order 3, men ingen huvudbana har order 2 och kartan öppnar den aldrig"},
      {"only a side of the order before",
       {mapLevel("a", "main", 1), mapLevel("s", "side", 2, "a"), mapLevel("c", "main", 3)},
       "level c: order 3, men ingen huvudbana har order 2 och kartan öppnar den aldrig"},
      {"a missing parent",
       {mapLevel("a", "main", 0), mapLevel("s", "side", 1, "zz")},
       "level s: parent \"zz\" finns inte"},
      {"a side parent",
       {mapLevel("a", "main", 0), mapLevel("s", "side", 1, "a"), mapLevel("t", "side", 1, "s")},
       "level t: parent \"s\" måste ha kind main"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.want.empty()) {
      EXPECT_OK(ValidateMap(c.levels));
    } else {
      EXPECT_ERR(ValidateMap(c.levels), c.want);
    }
  }
}

TEST(LevelChains, Circle) {
  // Only reachable with a repeated id: the index keeps the later "a" (a leg
  // without next), so every link checks out, but the walk from the main "a"
  // comes back to its own id.
  std::vector<LevelPtr> levels{chainLevel("a", "main", "b"), chainLevel("b", "leg", "a"),
                               chainLevel("a", "leg", "")};
  EXPECT_ERR(ValidateChains(levels), "level a: resan går i cirkel");
}

TEST(LevelChains, ChainOf) {
  std::vector<LevelPtr> levels{chainLevel("a", "main", "b"), chainLevel("b", "leg", "c"),
                               chainLevel("c", "leg", ""), chainLevel("d", "main", "zz")};
  auto ids = [](const std::vector<LevelPtr>& ch) {
    std::vector<std::string> out;
    for (const auto& l : ch) out.push_back(l->ID);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(ids(ChainOf(levels, "a")), (V{"a", "b", "c"}));
  EXPECT_EQ(ids(ChainOf(levels, "b")), (V{"b", "c"}));
  EXPECT_EQ(ids(ChainOf(levels, "d")), V{"d"});  // unknown next ends the walk
  EXPECT_EQ(ids(ChainOf(levels, "nope")), V{});
  // A cycle stops once the chain holds more levels than are loaded.
  std::vector<LevelPtr> cyc{chainLevel("a", "main", "b"), chainLevel("b", "leg", "a")};
  EXPECT_EQ(ids(ChainOf(cyc, "a")), (V{"a", "b", "a"}));
  // Of two levels with one id the later counts, as loading keeps it.
  std::vector<LevelPtr> twice{chainLevel("a", "main", "b"), chainLevel("b", "leg", ""),
                              chainLevel("a", "leg", "")};
  const auto dup = ChainOf(twice, "a");
  ASSERT_EQ(dup.size(), 1u);
  EXPECT_EQ(dup[0], twice[2]);
}

}  // namespace
}  // namespace ekiroam::level
