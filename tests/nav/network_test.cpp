/*
 * Checks the railway network model: parsing and validating its JSON, looking things up by id, and
 * judging whether a train towards a terminus takes the traveller where they want to go. Many tests
 * query one fixture network, while the error, colour and fourteen-station loop tests build their
 * JSON inline. Straight lines end the walk at their last station and loops wrap round. A direction
 * of +1 or -1 is settled first; distances, verdicts and stop lists are then taken along it, and
 * more than twelve stops is too far.
 */
#include "nav/network.hpp"

#include <gtest/gtest.h>

#include "core/files.hpp"
#include "testutil.hpp"

namespace ekiroam::nav {
namespace {

// A failed load is recorded once here and an empty network returned, so the caller still gets a
// valid pointer. The streamed error() is evaluated only when the expectation fails, which matters
// because a successful result holds no error.
std::shared_ptr<const Network> fixture() {
  auto n = LoadFile(testutil::Fixture("nav/network.json"));
  EXPECT_TRUE(n.has_value()) << n.error().Message();
  return n ? *n : std::make_shared<Network>();
}

// Messages number stations and lines from 0, so the second entry is reported as 1. The loop case
// shows that a loop must not repeat its first station at the end: "a","b","a" is a duplicate, as
// the closing step is implied.
TEST(NavLoad, Errors) {
  // Two valid stations shared by the line cases, so that the line is the only thing wrong in them.
  const std::string st = R"({"id":"a","name":{"ja":"甲"}},{"id":"b","name":{"ja":"乙"}})";
  struct Case {
    std::string json, want;
  } cases[] = {
      {R"({"stations":[{"id":"a","name":{"ja":"甲"}},{"id":"","name":{"ja":"乙"}}]})",
       "nav: station 1 saknar id eller japanskt namn"},
      {R"({"stations":[{"id":"a","name":{"en":"A"}}]})", "nav: station 0 saknar id eller japanskt namn"},
      {R"({"stations":[{"id":"a","name":{"ja":""}}]})", "nav: station 0 saknar id eller japanskt namn"},
      {R"({"stations":[{"id":"a","name":{"ja":"甲"}},{"id":"a","name":{"ja":"乙"}}]})",
       "nav: stationen \"a\" finns två gånger"},
      {R"({"stations":[)" + st +
           R"(],"lines":[{"id":"x","name":{"ja":"線"},"stations":["a","b"]},{"name":{"ja":"線"}}]})",
       "nav: linje 1 saknar id eller japanskt namn"},
      {R"({"stations":[)" + st + R"(],"lines":[{"id":"x","name":{"sv":"linje"},"stations":["a","b"]}]})",
       "nav: linje 0 saknar id eller japanskt namn"},
      {R"({"stations":[)" + st +
           R"(],"lines":[{"id":"x","name":{"ja":"線"},"stations":["a","b"]},{"id":"x","name":{"ja":"線"},"stations":["a","b"]}]})",
       "nav: linjen \"x\" finns två gånger"},
      {R"({"stations":[)" + st + R"(],"lines":[{"id":"x","name":{"ja":"線"},"stations":["a"]}]})",
       "nav: linjen \"x\" har färre än två stationer"},
      {R"({"stations":[)" + st + R"(],"lines":[{"id":"x","name":{"ja":"線"},"stations":["a","z"]}]})",
       "nav: linjen \"x\" har okänd station \"z\""},
      {R"({"stations":[)" + st +
           R"(],"lines":[{"id":"x","name":{"ja":"線"},"loop":true,"stations":["a","b","a"]}]})",
       "nav: linjen \"x\" har stationen \"a\" två gånger"},
      {R"({"stations":[)" + st +
           R"(],"lines":[{"id":"x","name":{"ja":"線"},"color":"green","stations":["a","b"]}]})",
       "nav: linjen \"x\" har ogiltig färg \"green\" (vill ha #rrggbb)"},
      {R"({"stations":[)" + st +
           R"(],"lines":[{"id":"x","name":{"ja":"線"},"color":"#80c24","stations":["a","b"]}]})",
       "nav: linjen \"x\" har ogiltig färg \"#80c24\" (vill ha #rrggbb)"},
      {R"({"stations":[)" + st +
           R"(],"lines":[{"id":"x","name":{"ja":"線"},"color":"#80c24g","stations":["a","b"]}]})",
       "nav: linjen \"x\" har ogiltig färg \"#80c24g\" (vill ha #rrggbb)"},
      {R"({"stations":[)" + st +
           R"(],"lines":[{"id":"x","name":{"ja":"線"},"color":7,"stations":["a","b"]}]})",
       "nav: ogiltig JSON: fältet \"lines\": element 0: fältet \"color\": väntade text, fick tal"},
      {R"({"stations":{}})", "nav: ogiltig JSON: fältet \"stations\": väntade lista, fick objekt"},
      {R"({"lines":[{"id":"x","loop":1}]})",
       "nav: ogiltig JSON: fältet \"lines\": element 0: fältet \"loop\": väntade sanningsvärde, fick tal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_ERR(Parse(c.json), c.want);
  }
  // Malformed and hostile input fails cleanly.
  auto bad = Parse("{\"stations\": [");
  // The error can only be read from a failed result, so a success has to stop the test here. Just
  // the prefix is compared below, which leaves the parser free to word the rest.
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().Message().starts_with("nav: ogiltig JSON: ")) << bad.error().Message();
  // The depth limit must stop the parser long before it has descended 100000 levels.
  EXPECT_ERR(Parse(std::string(100000, '[')), "nav: ogiltig JSON: JSON är nästlad djupare än 64 nivåer");
  auto missing = LoadFile("/nonexistent/network.json");
  EXPECT_ERR(missing, "nav: open /nonexistent/network.json: no such file or directory");
  // Adding the "nav:" prefix must not lose the kind of error, since callers can still ask whether
  // the file was missing.
  EXPECT_TRUE(core::IsNotExist(missing.error()));
}

// Colour and code are optional; given, they are kept as written.
TEST(NavLoad, LineColourAndCode) {
  auto n = Parse(R"({"stations":[{"id":"a","name":{"ja":"甲"}},{"id":"b","name":{"ja":"乙"}}],
    "lines":[{"id":"x","name":{"ja":"線"},"color":"#80C241","code":"JY","reserved":true,"stations":["a","b"]},
             {"id":"y","name":{"ja":"線"},"stations":["b","a"]}]})");
  ASSERT_OK(n);
  const Line* x = (*n)->Line("x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Color, "#80C241");
  EXPECT_EQ(x->Code, "JY");
  EXPECT_TRUE(x->Reserved);
  int r = 0, g = 0, b = 0;
  // The components come back through the three reference arguments; upper-case hex digits are
  // accepted too, C2 giving 194.
  ASSERT_TRUE(ParseColor(x->Color, r, g, b));
  EXPECT_EQ(r, 0x80);
  EXPECT_EQ(g, 0xc2);
  EXPECT_EQ(b, 0x41);
  const Line* y = (*n)->Line("y");
  EXPECT_EQ(y->Color, "");
  EXPECT_EQ(y->Code, "");
  EXPECT_FALSE(y->Reserved);
  // An empty colour is fine in a line but is no colour to ParseColor. The second string has seven
  // digits where six are required.
  EXPECT_FALSE(ParseColor("", r, g, b));
  EXPECT_FALSE(ParseColor("#1234567", r, g, b));
}

TEST(NavLoad, Lookups) {
  auto n = fixture();
  ASSERT_NE(n->Station("b"), nullptr);
  EXPECT_EQ(n->Station("b")->Name.at("ja"), "乙");
  EXPECT_EQ(n->Station("zz"), nullptr);
  ASSERT_NE(n->Line("ring"), nullptr);
  EXPECT_TRUE(n->Line("ring")->Loop);  // keys match without regard to case
  EXPECT_EQ(n->Line("nope"), nullptr);
  // A copy keeps working lookups of its own.
  Network copy = *n;
  // Comparing addresses shows that the copy's lookup leads into its own Lines; a pointer kept from
  // the original would have an equal ID but fail here.
  EXPECT_EQ(copy.Line("abcd"), &copy.Lines[0]);

  struct Name {
    std::string id, lang, want;
  } names[] = {
      {"a", "sv", "Alpha"},  // an empty "sv" counts as missing; no romaji
      {"a", "ja", "甲"},    {"b", "sv", "Otsu"}, {"c", "en", "丙"}, {"d", "sv", "De"}, {"zz", "ja", ""},
  };
  // A missing translation falls back to another language, as when c is asked for in English and
  // answers in Japanese. An unknown station gives an empty string, not an error.
  for (const auto& c : names) EXPECT_EQ(n->StationName(c.id, c.lang), c.want) << c.id << " " << c.lang;

  auto at = n->LinesAt("b");
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0]->ID, "abcd");
  EXPECT_EQ(at[1]->ID, "cross");
  EXPECT_TRUE(n->LinesAt("zz").empty());
}

TEST(NavLine, DirAndDistance) {
  auto n = fixture();
  // Both references point into the network that n owns, so n has to stay alive while they are
  // used.
  const Line& abcd = *n->Line("abcd");
  const Line& ring = *n->Line("ring");
  // On a straight line the sign follows the order of the stations; 0 means the same station or one
  // that is not on the line. The ring has ten stations and the shorter way wins: l0 to l6 is 6
  // forwards but 4 backwards, hence -1, while l8 to l1 is 3 forwards.
  EXPECT_EQ(abcd.dir("a", "c"), 1);
  EXPECT_EQ(abcd.dir("d", "b"), -1);
  EXPECT_EQ(abcd.dir("b", "b"), 0);
  EXPECT_EQ(abcd.dir("b", "l0"), 0);
  EXPECT_EQ(ring.dir("l0", "l5"), 1);  // a tie goes forwards
  EXPECT_EQ(ring.dir("l0", "l6"), -1);
  EXPECT_EQ(ring.dir("l8", "l1"), 1);
  // Distance counts stops along the given direction only. A result of -1 means the station cannot
  // be reached that way, which also holds for direction 0; it is not a direction itself.
  EXPECT_EQ(abcd.distance("b", "d", 1), 2);
  EXPECT_EQ(abcd.distance("b", "a", 1), -1);
  EXPECT_EQ(abcd.distance("b", "a", -1), 1);
  EXPECT_EQ(abcd.distance("b", "a", 0), -1);
  // The two ways round add up to the ring's ten stations, here 9 and 1.
  EXPECT_EQ(ring.distance("l0", "l9", 1), 9);
  EXPECT_EQ(ring.distance("l0", "l9", -1), 1);
  EXPECT_EQ(ring.distance("l3", "l3", 1), 0);
}

TEST(NavJudge, Verdicts) {
  auto n = fixture();
  struct Case {
    std::string line, station, terminus, to;
    Verdict want;
  } cases[] = {
      {"abcd", "b", "d", "c", VerdictDirect},
      {"abcd", "b", "d", "d", VerdictDirect},  // ends exactly there
      {"abcd", "b", "d", "a", VerdictWrongDirection},
      {"abcd", "a", "c", "d", VerdictNoService},   // ends before
      {"abcd", "a", "d", "l3", VerdictNoService},  // not on the line
      {"long", "s0", "s15", "s13", VerdictTooFar},
      {"long", "s0", "s15", "s12", VerdictDirect},
      {"long", "s0", "s12", "s13", VerdictNoService},
      {"ring", "l0", "l5", "l9", VerdictDirect},  // the long way round, 9 stops
      {"ring", "l5", "l6", "l4", VerdictDirect},  // behind on a loop: never wrong direction
      {"abcd", "b", "b", "d", VerdictUnjudged},   // the train ends where it is boarded
      {"abcd", "b", "d", "b", VerdictUnjudged},   // already there
      {"nope", "b", "d", "c", VerdictUnjudged},
      {"abcd", "b", "d", "zz", VerdictUnjudged},
      {"abcd", "l1", "d", "c", VerdictUnjudged},
  };
  // The train's direction is taken from station to terminus, and the destination is then measured
  // along it. From s0, s12 is 12 stops and still direct, while s13 is 13 and too far. If the train
  // ends at s12, the answer for s13 is no service instead, so the early end outranks the distance.
  // On a loop the terminus only gives the direction: a train for l5 still reaches l9.
  for (const auto& c : cases)
    EXPECT_EQ(n->Judge(c.line, c.station, c.terminus, c.to), c.want)
        << c.line << " " << c.station << "→" << c.terminus << " to " << c.to;
}

// A train that skips stations: judged by its own calls.
TEST(NavJudge, SkippingTrains) {
  auto n = fixture();
  const std::vector<std::string> express = {"s0", "s2", "s4", "s14", "s15"};
  struct Case {
    std::string from, terminus, to;
    std::vector<std::string> stops;
    Verdict want;
  } cases[] = {
      {"s0", "s15", "s4", express, VerdictDirect},
      {"s0", "s15", "s3", express, VerdictPasses},
      // 14 stops on a stopping train, 3 on the express.
      {"s0", "s15", "s14", {}, VerdictTooFar},
      {"s0", "s15", "s14", express, VerdictDirect},
      // Ending short and running the wrong way come before skipping.
      {"s0", "s4", "s5", {"s0", "s4"}, VerdictNoService},
      {"s4", "s15", "s2", {"s2", "s4", "s15"}, VerdictWrongDirection},
      // Against the line's order: the same list, read backwards.
      {"s15", "s0", "s2", express, VerdictDirect},
      {"s15", "s0", "s1", express, VerdictPasses},
      {"l0", "l5", "l7", {"l0", "l2", "l5", "l7"}, VerdictDirect},
      {"l0", "l5", "l6", {"l0", "l2", "l5", "l7"}, VerdictPasses},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " " + c.terminus + " " + c.to);
    // The first letter of the boarding station picks the line, so the cases need no line column:
    // l0 is on the ring and the s stations on the long line.
    std::string line = c.from[0] == 'l' ? "ring" : "long";
    EXPECT_EQ(n->Judge(line, c.from, c.terminus, c.to, c.stops), c.want);
  }
  EXPECT_EQ(String(VerdictPasses), "passes");
  // The boarding station is left out and the terminus included. The limit of 14 is not reached, as
  // the express has only four calls left.
  EXPECT_EQ(n->CallsAfter("long", "s15", "s0", express, 14),
            (std::vector<std::string>{"s14", "s4", "s2", "s0"}));
  EXPECT_EQ(n->CallsAfter("long", "s0", "s4", {}, 14), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
  // A loop runs on round; the list stops at the limit.
  EXPECT_EQ(n->CallsAfter("ring", "l8", "l3", {}, 4), (std::vector<std::string>{"l9", "l0", "l1", "l2"}));
  // The skipping train's own list is walked in a circle, past the terminus and the starting point,
  // until the limit of three is full.
  EXPECT_EQ(n->CallsAfter("ring", "l0", "l5", {"l0", "l5"}, 3), (std::vector<std::string>{"l5", "l0", "l5"}));

  // An empty answer means the list is accepted, and an empty list stands for a train that stops
  // everywhere.
  EXPECT_EQ(n->CheckStops("long", "s0", "s15", express), "");
  EXPECT_EQ(n->CheckStops("long", "s0", "s15", {}), "");
  EXPECT_EQ(n->CheckStops("long", "s0", "s15", {"s0", "a", "s15"}), "\"a\" ligger inte på linjen long");
  EXPECT_EQ(n->CheckStops("long", "s0", "s15", {"s0", "s4", "s2", "s15"}),
            "\"s2\" står inte i linjens ordning");
  // The order must be strictly rising, so a repeated station is refused with the same message as
  // one out of place.
  EXPECT_EQ(n->CheckStops("long", "s0", "s15", {"s0", "s4", "s4", "s15"}),
            "\"s4\" står inte i linjens ordning");
  // Both the boarding station and the terminus have to be among the calls; this case lacks the
  // first and the next one the second.
  EXPECT_EQ(n->CheckStops("long", "s1", "s15", express), "hållplatserna saknar \"s1\"");
  EXPECT_EQ(n->CheckStops("long", "s0", "s13", express), "hållplatserna saknar \"s13\"");
}

TEST(NavJudge, LoopTooFar) {
  // 14 stations: from 0 towards 1, destination 13 stops ahead.
  std::string st, ids;
  for (int k = 0; k < 14; ++k) {
    // Each entry but the first is preceded by a comma, since JSON allows none after the last. Both
    // strings grow in the same order, so xk ends up at position k of the line.
    st += core::Sprintf("%s{\"id\":\"x%d\",\"name\":{\"ja\":\"駅%d\"}}", k ? "," : "", k, k);
    ids += core::Sprintf("%s\"x%d\"", k ? "," : "", k);
  }
  auto n = Parse("{\"stations\":[" + st +
                 "],\"lines\":[{\"id\":\"r\",\"name\":{\"ja\":\"環\"},\"loop\":true,\"stations\":[" + ids +
                 "]}]}");
  ASSERT_OK(n);
  // x13 is a neighbour of x0 backwards, but the train heads for x1 and so needs 13 stops. The
  // shorter way round must not rescue the verdict; x12, at 12, is just within the limit.
  EXPECT_EQ((*n)->Judge("r", "x0", "x1", "x13"), VerdictTooFar);
  EXPECT_EQ((*n)->Judge("r", "x0", "x1", "x12"), VerdictDirect);
}

TEST(NavStops, StopsDirAndStops) {
  auto n = fixture();
  using V = std::vector<std::string>;
  // The starting station is not listed, and a straight line may give fewer stops than asked for:
  // after c only d remains.
  EXPECT_EQ(n->StopsDir("abcd", "c", 1, 3), V{"d"});
  EXPECT_EQ(n->StopsDir("abcd", "c", -1, 3), (V{"b", "a"}));
  EXPECT_EQ(n->StopsDir("abcd", "c", 0, 3), V{});
  EXPECT_EQ(n->StopsDir("abcd", "zz", 1, 3), V{});
  EXPECT_EQ(n->StopsDir("nope", "a", 1, 3), V{});
  // Going backwards past l0 continues at l9.
  EXPECT_EQ(n->StopsDir("ring", "l1", -1, 3), (V{"l0", "l9", "l8"}));
  EXPECT_EQ(n->StopsDir("ring", "l8", 1, 14).size(), 14u);  // a loop never ends
  // Stops works out the direction from its second station and then lists onwards from the first.
  // From l0 towards l6 the shorter way is backwards, so the list starts with l9, and l6 itself is
  // cut off by the limit of 2.
  EXPECT_EQ(n->Stops("abcd", "b", "a", 5), V{"a"});
  EXPECT_EQ(n->Stops("ring", "l0", "l6", 2), (V{"l9", "l8"}));
  EXPECT_EQ(n->Stops("abcd", "b", "b", 5), V{});
  EXPECT_EQ(n->Stops("nope", "b", "a", 5), V{});
}

TEST(NavStops, Routes) {
  auto n = fixture();
  // A loop yields one route for each direction, fewest stops first: 3 forwards and 7 backwards.
  // Five stations from l1 is l6 either way, so both share that terminus.
  auto r = n->Routes("l1", "l4");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Line->ID, "ring");
  EXPECT_EQ(r[0].Dir, 1);
  EXPECT_EQ(r[0].Stops, 3);
  EXPECT_EQ(r[0].Terminus, "l6");  // half way round
  EXPECT_EQ(r[1].Dir, -1);
  EXPECT_EQ(r[1].Stops, 7);
  EXPECT_EQ(r[1].Terminus, "l6");
  // Equal stops: +1 before -1.
  auto eq = n->Routes("l0", "l5");
  ASSERT_EQ(eq.size(), 2u);
  EXPECT_EQ(eq[0].Dir, 1);
  EXPECT_EQ(eq[0].Terminus, "l5");
  EXPECT_EQ(eq[1].Dir, -1);
  EXPECT_EQ(eq[1].Terminus, "l5");
  // A straight line has one direction; the terminus is its end.
  auto ab = n->Routes("c", "a");
  ASSERT_EQ(ab.size(), 1u);
  EXPECT_EQ(ab[0].Dir, -1);
  EXPECT_EQ(ab[0].Stops, 2);
  EXPECT_EQ(ab[0].Terminus, "a");
  // Two lines, fewest stops first, across lines.
  auto bs3 = n->Routes("b", "s3");
  ASSERT_EQ(bs3.size(), 1u);
  EXPECT_EQ(bs3[0].Line->ID, "cross");
  // The terminus is where the line ends in the direction of travel, not the destination: this
  // train continues beyond s3.
  EXPECT_EQ(bs3[0].Terminus, "l0");
  EXPECT_TRUE(n->Routes("s0", "s13").empty());  // 13 stops is too far
  EXPECT_EQ(n->Routes("s0", "s12").size(), 1u);
  EXPECT_TRUE(n->Routes("a", "a").empty());
}

TEST(NavStops, Strings) {
  // A value outside the enum prints as the default name, "unjudged" for verdicts and "list" for
  // modes, so formatting always has a word to show.
  EXPECT_EQ(core::Sprintf("%v %v %v %v %v %v", VerdictUnjudged, VerdictDirect, VerdictWrongDirection,
                          VerdictTooFar, VerdictNoService, static_cast<Verdict>(7)),
            "unjudged direct wrong_direction too_far no_service unjudged");
  EXPECT_EQ(core::Sprintf("%v %v %v", ModeList, ModeSigns, static_cast<Mode>(5)), "list signs list");
}

}  // namespace
}  // namespace ekiroam::nav
