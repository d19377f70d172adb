/*
 * Checks how a level that names stations and lines is judged against the railway network, and how
 * level files are loaded from disk. The Annotate tests start from one valid JSON tree, change a
 * single thing, parse it with test::MustParse and hand the result to Annotate together with a
 * network read from a fixture. The load tests run List, LoadAll and LoadFile over fixture folders
 * and over temporary folders written per case. The expected messages are spelled out here, so a
 * change of wording in the loader has to be made here as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/files.hpp"
#include "helpers.hpp"

namespace ekiroam::level {
namespace {

using test::Json;

// A failed load is recorded without stopping the test and gives null, so the caller carries on
// with no network. The text streamed after EXPECT_TRUE is evaluated only on failure, so error() is
// not called on a network that loaded.
std::shared_ptr<const nav::Network> network() {
  auto n = nav::LoadFile(testutil::Fixture("level/net/data/network.json"));
  EXPECT_TRUE(n.has_value()) << n.error().Message();
  return n ? *n : nullptr;
}

// The valid starting point for the network cases: kanda to ochanomizu with one chuo train towards
// yotsuya, which the network judges direct. Each patch relies on everything else in this tree
// being right, so that only the patched part can cause the error.
Json networked() {
  Json j = test::BaseLevel();
  j["station"] = "kanda", j["to"] = "ochanomizu", j["destination"] = {{"ja", "御茶ノ水"}};
  // Replaces the base level's train whole, including its "correct": true. A train found right
  // after Annotate therefore got that from the network and not from the JSON.
  j["trains"] = {
      {{"platform", "P"}, {"lineId", "chuo"}, {"line", {{"ja", "中央線"}}}, {"terminus", "yotsuya"}}};
  return j;
}

TEST(LevelAnnotate, Messages) {
  // The patch edits a fresh tree in place, and want is the message Annotate must then give.
  struct Case {
    std::string name;
    std::function<void(Json&)> patch;
    std::string want;
  } cases[] = {
      {"unknown station", [](Json& j) { j["station"] = "x"; },
       "level t: station \"x\" eller resmål \"ochanomizu\" finns inte i nätet"},
      {"only a destination", [](Json& j) { j.erase("station"); },
       "level t: station \"\" eller resmål \"ochanomizu\" finns inte i nätet"},
      {"destination text",
       [](Json& j) {
         // One character longer than the network's name, so a comparison by prefix would wrongly
         // let it through.
         j["destination"] = {{"ja", "御茶ノ水駅"}};
       },
       "level t: destination \"御茶ノ水駅\" matchar inte nätets \"御茶ノ水\""},
      {"unknown line", [](Json& j) { j["trains"][0]["lineId"] = "yamanote"; },
       "level t: tåg 0 har okänd linje \"yamanote\""},
      {"line name one character off",
       [](Json& j) {
         j["trains"][0]["line"] = {{"ja", "中央線快"}};
       },
       "level t: tåg 0 heter \"中央線快\" men linjen chuo heter \"中央線\""},
      {"terminus here", [](Json& j) { j["trains"][0]["terminus"] = "kanda"; },
       "level t: tåg 0 (chuo mot \"kanda\") går inte att bedöma i nätet"},
      {"unknown terminus", [](Json& j) { j["trains"][0]["terminus"] = ""; },
       "level t: tåg 0 (chuo mot \"\") går inte att bedöma i nätet"},
      {"stop off the line",
       [](Json& j) {
         // The first and last stops are valid for this train, which leaves shinjuku as the only
         // station off the line.
         j["trains"][0]["stops"] = {"kanda", "shinjuku", "yotsuya"};
       },
       "level t: tåg 0 har felaktiga hållplatser: \"shinjuku\" ligger inte på linjen chuo"},
      {"stops out of order",
       [](Json& j) {
         // All three stations are on the line, but a train from kanda reaches ochanomizu before
         // yotsuya. The message names the stop that comes too late in the list.
         j["trains"][0]["stops"] = {"kanda", "yotsuya", "ochanomizu"};
       },
       "level t: tåg 0 har felaktiga hållplatser: \"ochanomizu\" står inte i linjens ordning"},
      {"stops without its own station",
       [](Json& j) {
         // Both stops are on the line and in order; what is missing is kanda, the station where
         // the player stands.
         j["trains"][0]["stops"] = {"ochanomizu", "yotsuya"};
       },
       "level t: tåg 0 har felaktiga hållplatser: hållplatserna saknar \"kanda\""},
      {"only a reserved-seat express on an IC level",
       [](Json& j) {
         // The id and the name change together. With the id alone changed, the name check would
         // answer first and the count of right trains would not be reached.
         j["trains"][0]["lineId"] = "nex";
         j["trains"][0]["line"] = {{"ja", "成田エクスプレス"}};
       },
       "level t: 0 rätta tåg, vill ha 1–4"},
      {"no direct train", [](Json& j) { j["trains"][0]["terminus"] = "tokyo"; },
       "level t: 0 rätta tåg, vill ha 1–4"},
      {"five direct trains",
       [](Json& j) {
         // Four copies beside the original make 1 + 4 = 5 right trains, one more than the limit of
         // 4.
         for (int k = 0; k < 4; ++k) j["trains"].push_back(j["trains"][0]);
       },
       "level t: 5 rätta tåg, vill ha 1–4"},
  };
  // Loaded once and shared by all cases, since they only patch the level.
  auto net = network();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json j = networked();
    c.patch(j);
    // Parsing has to succeed here: these faults show only when the level is held against the
    // network, so each message must come from Annotate.
    Level l = test::MustParse(j);
    EXPECT_ERR(l.Annotate(net), c.want);
  }
  // An unpatched level, valid with a network, must still be refused without one. The second level
  // has lost its station, and what remains still ties it to the network, so it may not pass as a
  // plain level.
  Level l = test::MustParse(networked());
  EXPECT_ERR(l.Annotate(nullptr), "level t: pekar på linjenätet men inget nät finns");
  Json toOnly = networked();
  toOnly.erase("station");
  Level lt = test::MustParse(toOnly);
  EXPECT_ERR(lt.Annotate(nullptr), "level t: pekar på linjenätet men inget nät finns");
}

TEST(LevelAnnotate, Verdicts) {
  auto net = network();
  Json j = networked();
  // This train runs away from ochanomizu, yet the JSON claims it is correct. The first train stays
  // right, which keeps the count within 1 to 4 and lets Annotate succeed.
  j["trains"].push_back({{"platform", "P"},
                         {"lineId", "chuo"},
                         {"line", {{"ja", "中央線"}}},
                         {"terminus", "tokyo"},
                         {"correct", true}});
  Level l = test::MustParse(j);
  ASSERT_OK(l.Annotate(net));
  // Pointer equality: the level refers to the very network it was given.
  EXPECT_EQ(l.Net, net);
  EXPECT_TRUE(l.Trains[0].Correct);
  EXPECT_EQ(l.Trains[0].Verdict, nav::VerdictDirect);
  // The file's "correct" is replaced by the network's judgement.
  EXPECT_FALSE(l.Trains[1].Correct);
  EXPECT_EQ(l.Trains[1].Verdict, nav::VerdictWrongDirection);

  // An express that passes the destination is a wrong train of its own kind;
  // a reserved-seat express is no right train on a level paid by IC card.
  Json skip = networked();
  // The stops go from kanda straight to yotsuya, leaving out ochanomizu in between. Without a
  // stops list, the same line and terminus are judged direct, as train 0 shows.
  skip["trains"].push_back({{"platform", "P"},
                            {"lineId", "chuo"},
                            {"line", {{"ja", "中央線"}}},
                            {"terminus", "yotsuya"},
                            {"stops", {"kanda", "yotsuya"}}});
  skip["trains"].push_back({{"platform", "P"},
                            {"lineId", "nex"},
                            {"line", {{"ja", "成田エクスプレス"}}},
                            {"terminus", "yotsuya"}});
  Level ls = test::MustParse(skip);
  ASSERT_OK(ls.Annotate(net));
  EXPECT_EQ(ls.Trains[1].Verdict, nav::VerdictPasses);
  EXPECT_FALSE(ls.Trains[1].Correct);
  // The verdict and the flag are separate: this train does go straight to the destination, so it
  // is direct, but needing a reserved seat keeps Correct false. ReservedOnly is what tells the two
  // cases apart.
  EXPECT_EQ(ls.Trains[2].Verdict, nav::VerdictDirect);
  EXPECT_FALSE(ls.Trains[2].Correct);
  EXPECT_TRUE(ls.ReservedOnly(ls.Trains[2]));
  EXPECT_FALSE(ls.ReservedOnly(ls.Trains[0]));

  // Stops name stations of a line: a level off the network cannot have them.
  Json plainStops = test::BaseLevel();
  plainStops["trains"][0]["stops"] = {"kanda"};
  // Refused already by Parse, before any network is involved.
  EXPECT_ERR(Parse(plainStops.dump()), "level t: tåg 0 har hållplatser men ingen linje i nätet");

  // A destination written only in English still passes when it matches.
  Json en = networked();
  en["destination"] = {{"en", "御茶ノ水"}};
  Level le = test::MustParse(en);
  EXPECT_OK(le.Annotate(net));

  // Not networked: nothing changes, with or without a network.
  Level plain = test::MustParse(test::BaseLevel());
  ASSERT_OK(plain.Annotate(nullptr));
  ASSERT_OK(plain.Annotate(net));
  EXPECT_EQ(plain.Net, nullptr);
  // With no network to judge it, the train keeps the "correct" written in the JSON and its verdict
  // stays unjudged.
  EXPECT_TRUE(plain.Trains[0].Correct);
  EXPECT_EQ(plain.Trains[0].Verdict, nav::VerdictUnjudged);
  EXPECT_TRUE(plain.IsLeg() == false && plain.IsSide() == false && plain.Networked() == false);
}

TEST(LevelLoad, List) {
  auto names = List(testutil::Fixture("level/net/data/levels"));
  ASSERT_OK(names);
  // Names come without their extension but in the order of the full file names. '-' sorts before
  // '.', so "kanda-2.json" precedes "kanda.json", although the bare name "kanda" would sort first.
  EXPECT_EQ(*names, (std::vector<std::string>{"kanda-2", "kanda", "plain"}));
  auto missing = List(testutil::Fixture("level/none"));
  EXPECT_ERR(missing, "open " + testutil::Fixture("level/none") + ": no such file or directory");
}

TEST(LevelLoad, LoadAll) {
  auto all = LoadAll(testutil::Fixture("level/net/data/levels"));
  ASSERT_OK(all);
  ASSERT_EQ(all->size(), 3u);
  // File order: "kanda-2.json" sorts before "kanda.json".
  const Level& a = *(*all)[1];
  EXPECT_EQ(a.ID, "kanda");
  ASSERT_NE(a.Net, nullptr);
  EXPECT_EQ(a.Net, (*all)[0]->Net);  // one network shared by every level
  EXPECT_TRUE(a.Trains[0].Correct);
  EXPECT_FALSE(a.Trains[1].Correct);
  EXPECT_EQ((*all)[2]->Net, nullptr);
  EXPECT_TRUE((*all)[0]->IsLeg());
  EXPECT_TRUE((*all)[2]->IsSide());
  // The chain counts the level it starts from, so kanda followed by kanda-2 gives two entries.
  auto chain = ChainOf(*all, "kanda");
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1]->ID, "kanda-2");

  // No network beside the folder: the first networked level fails.
  EXPECT_ERR(LoadAll(testutil::Fixture("level/nonet/levels")),
             "level kanda: pekar på linjenätet men inget nät finns");
  // Any broken level fails the whole load.
  EXPECT_ERR(LoadAll(testutil::Fixture("level/broken/data/levels")),
             "level b: våning 0 rad 1 har längd 5, förväntade 4");
  // A broken network is reported as the network's own error.
  EXPECT_ERR(LoadAll(testutil::Fixture("level/badnet/data/levels")),
             "nav: station 0 saknar id eller japanskt namn");
}

// The folder's files and their ids: the game opens a level as ID.json, so
// every id must be its file's name, and only once.
TEST(LevelLoad, LoadAllChecksIDs) {
  // One folder per case; an empty files list stands for a folder with no levels.
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // file name, id
    std::string err;                                         // "" = loads
  };
  const std::vector<Case> cases = {
      {"names match", {{"a.json", "a"}, {"b.json", "b"}}, ""},
      {"id differs from the name",
       {{"000-other.json", "000-first"}},
       "level 000-first: id:t stämmer inte med filnamnet \"000-other.json\" (ska vara \"000-other\")"},
      {"one id in two files",
       {{"a.json", "a"}, {"b.json", "a"}},
       "level a: samma id i \"a.json\" och \"b.json\""},
      {"no level at all", {}, "level: inga banor i "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop so that each case sees only its own files.
    testutil::TempDir dir;
    for (const auto& [file, id] : c.files) {
      // The base level is off the network, so the folder needs no network file beside it and only
      // the ids can go wrong.
      Json j = test::BaseLevel();
      j["id"] = id;
      ASSERT_OK(core::WriteFileAtomic(core::JoinPath(dir.Path(), file), j.dump()));
    }
    auto all = LoadAll(dir.Path());
    if (c.err.empty()) {
      ASSERT_OK(all);
      EXPECT_EQ(all->size(), c.files.size());
    } else if (c.files.empty()) {
      // The message ends with the folder's path, which is known only at run time and is therefore
      // appended here.
      EXPECT_ERR(all, c.err + dir.Path());
    } else {
      EXPECT_ERR(all, c.err);
    }
  }
}

TEST(LevelLoad, LoadFile) {
  auto a = LoadFile(testutil::Fixture("level/net/data/levels/kanda.json"));
  ASSERT_OK(a);
  ASSERT_NE((*a)->Net, nullptr);
  EXPECT_EQ((*a)->Trains[0].Verdict, nav::VerdictDirect);
  // LoadAll fails on this same folder because of another level in it. LoadFile reads the one asked
  // for, and a level off the network loads without one.
  auto plain = LoadFile(testutil::Fixture("level/broken/data/levels/plain.json"));
  ASSERT_OK(plain);
  EXPECT_EQ((*plain)->Net, nullptr);
  const std::string nonet = testutil::Fixture("level/nonet/levels/kanda.json");
  auto missingNet = LoadFile(nonet);
  ASSERT_FALSE(missingNet);
  // The network is looked for in the folder above "levels", and the path in the message is the
  // cleaned one. LoadAll words the same lack differently, without the open error.
  EXPECT_EQ(missingNet.error().Message(), "level kanda: nav: open " +
                                              core::CleanPath(testutil::Fixture("level/nonet")) +
                                              "/network.json: no such file or directory");
  // The added "level kanda: nav:" prefix must not hide the cause, so callers can still tell a
  // missing file from a broken one.
  EXPECT_TRUE(core::IsNotExist(missingNet.error()));
  auto none = LoadFile(testutil::Fixture("level/none.json"));
  EXPECT_ERR(none, "level: open " + testutil::Fixture("level/none.json") + ": no such file or directory");
}

}  // namespace
}  // namespace ekiroam::level
