#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/files.hpp"
#include "core/format.hpp"
#include "save/save.hpp"
#include "testutil.hpp"

namespace ekiroam::save {
namespace {

using testutil::Fixture;

// A fresh folder for one test, removed afterwards.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.Path().empty());
    dir = tmp.Path();
  }

  std::string write(const std::string& name, const std::string& text) {
    std::string p = dir + "/" + name;
    EXPECT_OK(core::WriteFileAtomic(p, text));
    return p;
  }
  std::string read(const std::string& p) {
    auto b = core::ReadWholeFile(p);
    EXPECT_OK(b);
    return b.value_or("");
  }

  testutil::TempDir tmp{"ekiroam-save"};
  std::string dir;
};

// The state of the layout fixture "full.json".
State fullState() {
  State s = New();
  s.SavedAt = *core::ParseRFC3339("2026-12-22T05:30:00.25+01:00");
  s.Know.Words = {{"駅", true}, {"出口", true}};
  s.Know.Progress = {{"改札", 2}};
  s.Know.Points = 3;
  s.Know.Kana = true;
  s.Know.Helps = 1;
  s.Know.Met = {{"出口", {"shinjuku", "新宿", 4}}, {"改札", {"shibuya", "渋谷", 2}}};
  s.Wallet = progress::Wallet{1800, 4700, true, 87.5, "新宿", 200, 2, 700};
  s.Profile.Debuffs = {{"tired", 2}, {"sore_feet", 1}};
  s.Progress.XP = 500;
  s.Progress.SkillPoints = 1;
  s.Progress.Skills = {{"walker", true}};
  s.Progress.Items = {{"shoes", true}, {"cap", true}};
  s.Progress.Equipped = {{"head", "cap"}, {"feet", "shoes"}};
  s.Progress.Levels = {{"shinjuku", {true, 3, 1250, 2}}, {"shibuya", {false, 0, 0, 1}}};
  s.Current = RunRef{"shinjuku", {18446744073709551615ull, 9223372036854775808ull}, core::Time{}};
  s.NavMode = "signs";
  s.Endless = {EndlessRecord{120, 2, {1, 2}, *core::ParseRFC3339("2026-12-21T23:00:00.123456789Z")}};
  s.Settings = Settings{8, 7, 6, "en", 4, true};
  return s;
}

TEST_F(SaveTest, WritesTheExactLayout) {
  EXPECT_EQ(Encode(fullState()), read(Fixture("save/full.json")));
  // The fresh state: no current level, navigation mode or endless records,
  // empty maps and lists written as such.
  EXPECT_EQ(Encode(New()), read(Fixture("save/fresh.json")));
}

TEST_F(SaveTest, StoreAndLoadRoundTrip) {
  State s = fullState();
  std::string path = dir + "/a/b/save.json";  // folders are created
  core::Time before = core::Now();
  ASSERT_OK(Store(path, s));
  EXPECT_GE(s.SavedAt.sec, before.sec);
  EXPECT_EQ(s.Version, 1);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u & ~mask);
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u & ~mask);
  EXPECT_EQ(read(path), Encode(s));

  bool found = false;
  auto loaded = Load(path, found);
  ASSERT_OK(loaded);
  EXPECT_TRUE(found);
  EXPECT_EQ(Encode(*loaded), Encode(s));
  // Seeds above 2^63 come back exactly.
  EXPECT_EQ(loaded->Current->Seed.A, 18446744073709551615ull);
  EXPECT_EQ(loaded->Current->Seed.B, 9223372036854775808ull);
  EXPECT_EQ(loaded->SavedAt, s.SavedAt);
  EXPECT_EQ(loaded->Endless[0].When.nsec, 123456789);
  EXPECT_EQ(loaded->Wallet, s.Wallet);
  EXPECT_EQ(loaded->Profile, s.Profile);
  EXPECT_EQ(loaded->Progress, s.Progress);
  EXPECT_EQ(loaded->Know.Words, s.Know.Words);
  EXPECT_EQ(loaded->Know.Met, s.Know.Met);

  // The layout fixture reads back into the same state.
  auto fixture = Load(Fixture("save/full.json"), found);
  ASSERT_OK(fixture);
  EXPECT_EQ(Encode(*fixture), read(Fixture("save/full.json")));
}

// The review clock and schedule come after the other knowledge members and
// change nothing else in the file; a save without them stays as it was
// (WritesTheExactLayout).
TEST_F(SaveTest, ReviewMembersFollowTheKnowledge) {
  State s = fullState();
  s.Know.Clock = 7;
  s.Know.Reviews = {{"駅", {1.8, 9, 20454, 1, 0}}, {"出口", {1, 8, 0, 0, 2}}};
  s.Know.Today = 12;  // not saved
  const std::string want =
      "\n  },\n  \"clock\": 7,\n  \"review\": {\n"
      "   \"出口\": {\n    \"ivl\": 1,\n    \"due\": 8,\n    \"day\": 0,\n    \"reps\": 0,\n    \"lapses\": "
      "2\n   },\n"
      "   \"駅\": {\n    \"ivl\": 1.8,\n    \"due\": 9,\n    \"day\": 20454,\n    \"reps\": 1,\n    "
      "\"lapses\": 0\n   }\n"
      "  }\n }";
  const std::string plain = Encode(fullState()), text = Encode(s);
  // The plain file with the two members put in after "met".
  const size_t metEnd = plain.find("\n  }\n },\n \"wallet\"");
  ASSERT_NE(metEnd, std::string::npos);
  EXPECT_EQ(text, plain.substr(0, metEnd) + want + plain.substr(metEnd + 7));

  const std::string path = write("review.json", text);
  bool found = false;
  auto loaded = Load(path, found);
  ASSERT_OK(loaded);
  EXPECT_EQ(loaded->Know.Clock, 7);
  EXPECT_EQ(loaded->Know.Reviews, s.Know.Reviews);
  EXPECT_EQ(loaded->Know.Today, 0);
  EXPECT_EQ(Encode(*loaded), text);
}

// The levels whose briefing card was shown: written once there is one (in
// key order, after the progress members of old), read back as they were; a
// save without them stays as it was (WritesTheExactLayout).
TEST_F(SaveTest, BriefedLevelsRoundTrip) {
  State s = fullState();
  s.Progress.Briefed = {{"003-ueno", true}, {"001-flygplatsen", true}};
  const std::string plain = Encode(fullState()), text = Encode(s);
  EXPECT_EQ(plain.find("\"briefed\""), std::string::npos);
  const std::string want =
      ",\n  \"briefed\": {\n   \"001-flygplatsen\": true,\n   \"003-ueno\": true\n  }\n },";
  const size_t progressEnd = plain.find("\n },\n \"current\"");
  ASSERT_NE(progressEnd, std::string::npos);
  EXPECT_EQ(text, plain.substr(0, progressEnd) + want + plain.substr(progressEnd + 4));

  ASSERT_OK(Store(dir + "/save.json", s));
  bool found = false;
  auto loaded = Load(dir + "/save.json", found);
  ASSERT_OK(loaded);
  EXPECT_EQ(loaded->Progress.Briefed, s.Progress.Briefed);
  EXPECT_EQ(loaded->Progress, s.Progress);
  EXPECT_EQ(Encode(*loaded), Encode(s));
}

TEST_F(SaveTest, StoreLeavesOutAbsentMembers) {
  State s = New();
  s.Settings.reset();
  ASSERT_OK(Store(dir + "/save.json", s));
  std::string text = read(dir + "/save.json");
  for (const char* member : {"\"current\"", "\"navMode\"", "\"endless\"", "\"settings\""})
    EXPECT_EQ(text.find(member), std::string::npos) << member;
  bool found = false;
  auto loaded = Load(dir + "/save.json", found);
  ASSERT_OK(loaded);
  EXPECT_FALSE(loaded->Current.has_value());
  EXPECT_EQ(loaded->Settings, DefaultSettings());

  // The newer settings members are written only once they are set, so a
  // save that never had them is written as before.
  s.Settings = DefaultSettings();
  ASSERT_OK(Store(dir + "/save.json", s));
  EXPECT_EQ(read(dir + "/save.json").find("backgroundSound"), std::string::npos);
  s.Settings->BackgroundSound = true;
  ASSERT_OK(Store(dir + "/save.json", s));
  EXPECT_NE(read(dir + "/save.json").find("\"backgroundSound\": true"), std::string::npos);
  loaded = Load(dir + "/save.json", found);
  ASSERT_OK(loaded);
  EXPECT_TRUE(loaded->Settings->BackgroundSound);
}

TEST_F(SaveTest, MissingFileGivesTheFreshState) {
  bool found = true;
  auto s = Load(dir + "/nosuch/save.json", found);
  ASSERT_OK(s);
  EXPECT_FALSE(found);
  EXPECT_EQ(Encode(*s), Encode(New()));
  EXPECT_EQ(s->Version, 1);
  EXPECT_EQ(s->Wallet, (progress::Wallet{200, 6800, false, 100.0, "", 0, 0, 0}));
  EXPECT_EQ(s->Settings, (Settings{8, 8, 6, "sv", 0, false}));
  EXPECT_TRUE(s->SavedAt.IsZero());
  EXPECT_EQ(s->BestEndless(), nullptr);
}

TEST_F(SaveTest, EmptyObjectIsRepaired) {
  for (const char* text : {"{}", R"({"version": 0, "knowledge": null, "wallet": null, "profile": null,
                                      "progress": null, "settings": null})"}) {
    bool found = false;
    auto s = Load(write("save.json", text), found);
    ASSERT_OK(s);
    EXPECT_TRUE(found);
    EXPECT_EQ(Encode(*s), Encode(New())) << text;
  }
}

TEST_F(SaveTest, MigrateKeepsWhatTheFileHolds) {
  // Present records are taken as they are (an empty wallet is an empty
  // wallet); only missing ones are filled in.
  bool found = false;
  auto s = Load(write("save.json", R"({"version": 1, "wallet": {"cash": 10},
      "knowledge": {"points": 4}, "progress": {"xp": 200}, "profile": {"debuffs": [{"kind": "tired", "levelsLeft": 2}]},
      "navMode": "signs", "settings": {"master": 3, "lang": "en"}})"),
                found);
  ASSERT_OK(s);
  EXPECT_EQ(s->Wallet, (progress::Wallet{0, 10, false, 0, "", 0, 0, 0}));
  EXPECT_EQ(s->Know.Points, 4);
  EXPECT_TRUE(s->Know.Words.empty());
  EXPECT_EQ(s->Progress.XP, 200);
  EXPECT_EQ(s->Profile.Debuffs, (std::vector<progress::Debuff>{{"tired", 2}}));
  EXPECT_EQ(s->NavMode, "signs");
  // Members missing from a settings object are zero, not the defaults.
  EXPECT_EQ(s->Settings, (Settings{3, 0, 0, "en", 0, false}));
}

TEST_F(SaveTest, SettingsAreClamped) {
  struct {
    Settings in, want;
  } cases[] = {
      {{15, 8, 6, "de", -2, false}, {10, 8, 6, "sv", 0, false}},
      {{-1, 11, 10, "en", 7, true}, {0, 10, 10, "en", 6, true}},
      {{0, 0, 0, "EN", 6, false}, {0, 0, 0, "sv", 6, false}},
      {{8, 8, 6, "", 1, false}, {8, 8, 6, "sv", 1, false}},
  };
  for (const auto& c : cases) {
    Settings s = c.in;
    s.normalize();
    EXPECT_EQ(s, c.want) << c.in.Lang;
  }
  bool found = false;
  auto s = Load(write("save.json", R"({"settings": {"master": 15, "scale": -2, "lang": "de"}})"), found);
  ASSERT_OK(s);
  EXPECT_EQ(s->Settings->Master, 10);
  EXPECT_EQ(s->Settings->Scale, 0);
  EXPECT_EQ(s->Settings->Lang, "sv");
}

// Every counter is checked against its range once the file is decoded; a
// counter outside is a broken save, and the file stays as it was.
TEST_F(SaveTest, CountersOutsideTheirRangesAreABrokenSave) {
  struct Case {
    std::string json, err;  // err "" = loads
  };
  const std::vector<Case> cases = {
      {R"({"progress": {"skillPoints": 2147483647, "xp": 2147483647}, "knowledge": {"points": 2147483647},
          "wallet": {"spent": 2147483647, "card": 2147483647, "battery": 100}})",
       ""},
      {R"({"wallet": {"card": -1}})", "wallet.card är -1, ska vara 0–2147483647"},
      {R"({"wallet": {"cash": -5000}})", "wallet.cash är -5000, ska vara 0–2147483647"},
      {R"({"wallet": {"battery": 150.5}})", "wallet.battery är 150.5, ska vara 0–100"},
      {R"({"wallet": {"spent": -2}})", "wallet.spent är -2, ska vara 0–2147483647"},
      {R"({"knowledge": {"points": -1}})", "knowledge.points är -1, ska vara 0–2147483647"},
      {R"({"knowledge": {"progress": {"駅": -3}}})",
       "knowledge.progress[\"駅\"] är -3, ska vara 0–2147483647"},
      {R"({"knowledge": {"clock": -1}})", "knowledge.clock är -1, ska vara 0–2147483647"},
      {R"({"knowledge": {"review": {"駅": {"ivl": 0.5}}}})",
       "knowledge.review[\"駅\"].ivl är 0.5, ska vara 1–64"},
      {R"({"knowledge": {"review": {"駅": {"ivl": 2, "lapses": -1}}}})",
       "knowledge.review[\"駅\"].lapses är -1, ska vara 0–2147483647"},
      {R"({"progress": {"xp": -10}})", "progress.xp är -10, ska vara 0–2147483647"},
      {R"({"progress": {"skillPoints": -1}})", "progress.skillPoints är -1, ska vara 0–2147483647"},
      {R"({"progress": {"levels": {"a": {"stars": 4}}}})", "progress.levels[\"a\"].stars är 4, ska vara 0–3"},
      {R"({"progress": {"levels": {"a": {"attempts": -1}}}})",
       "progress.levels[\"a\"].attempts är -1, ska vara 0–2147483647"},
      {R"({"profile": {"debuffs": [{"kind": "tired", "levelsLeft": -4}]}})",
       "profile.debuffs[0].levelsLeft är -4, ska vara 0–2147483647"},
      {R"({"endless": [{"score": -1, "goals": 1, "seed": [1, 2]}]})",
       "endless[0].score är -1, ska vara 0–2147483647"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.json);
    const std::string path = write("s" + std::to_string(i) + ".json", c.json);
    bool found = false;
    auto s = Load(path, found);
    EXPECT_TRUE(found);
    if (c.err.empty()) {
      EXPECT_OK(s);
    } else {
      EXPECT_ERR(s, "sparfilen " + path + " är trasig: " + c.err);
      EXPECT_EQ(read(path), c.json);
    }
  }
}

TEST_F(SaveTest, LoadErrors) {
  bool found = false;
  std::string newer = write("newer.json", R"({"version": 2})");
  EXPECT_ERR(Load(newer, found), "sparfilen " + newer + " är från en nyare version (2 > 1)");
  EXPECT_TRUE(found);

  std::string typed = write("typed.json", R"({"wallet": {"cash": "many"}})");
  EXPECT_ERR(
      Load(typed, found),
      "sparfilen " + typed + " är trasig: fältet \"wallet\": fältet \"cash\": väntade heltal, fick text");
  std::string seed = write("seed.json", R"({"current": {"seed": [1, -2]}})");
  EXPECT_ERR(Load(seed, found),
             "sparfilen " + seed +
                 " är trasig: fältet \"current\": fältet \"seed\": element 1: negativt tal där "
                 "ett tal ≥ 0 krävs");
  std::string when = write("when.json", R"({"endless": [{"when": "yesterday"}]})");
  EXPECT_ERR(Load(when, found),
             "sparfilen " + when +
                 " är trasig: fältet \"endless\": element 0: fältet \"when\": ogiltig tid \"yesterday\"");

  for (const char* text : {"", "{\"version\": 1", "[]", "{\"version\": 1} x"}) {
    std::string p = write("broken.json", text);
    found = false;
    auto r = Load(p, found);
    ASSERT_FALSE(r.has_value()) << text;
    EXPECT_TRUE(found);
    EXPECT_EQ(r.error().Message().rfind("sparfilen " + p + " är trasig: ", 0), 0u) << r.error().Message();
    ASSERT_NE(r.error().Cause(), nullptr);
    EXPECT_EQ(read(p), text);  // left untouched
  }

  // A read error other than a missing file is passed on as it is.
  ASSERT_EQ(::mkdir((dir + "/folder.json").c_str(), 0755), 0);
  auto r = Load(dir + "/folder.json", found);
  ASSERT_FALSE(r.has_value());
  EXPECT_FALSE(found);
  EXPECT_EQ(r.error().Message().find("sparfilen"), std::string::npos) << r.error().Message();
}

TEST_F(SaveTest, FailedStoreKeepsFileAndState) {
  std::string path = dir + "/save.json";
  State s = fullState();
  ASSERT_OK(Store(path, s));
  std::string old = read(path);

  State next = s;
  next.Progress.XP = 9999;
  next.Version = 0;
  next.SavedAt = core::Time{};
  // A save made read-only is refused.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  auto st = Store(path, next);
  ASSERT_FALSE(st.has_value());
  EXPECT_NE(st.error().Message().find("write " + path + ": read-only file"), std::string::npos)
      << st.error().Message();
  EXPECT_EQ(read(path), old);
  EXPECT_EQ(next.Version, 0);
  EXPECT_TRUE(next.SavedAt.IsZero());
}

// Each store keeps the file it replaces as the backup, but only a file that
// loads: a damaged save never pushes out the last good backup.
TEST_F(SaveTest, StoreKeepsThePreviousGoodFileAsBackup) {
  const std::string path = dir + "/save.json", bak = path + ".bak";
  EXPECT_EQ(BackupPath(path), bak);
  State s = New();
  s.Progress.XP = 1;
  ASSERT_OK(Store(path, s));
  EXPECT_FALSE(core::StatPath(bak).has_value());  // nothing to keep yet
  const std::string first = read(path);
  s.Progress.XP = 2;
  ASSERT_OK(Store(path, s));
  EXPECT_EQ(read(bak), first);
  const std::string second = read(path);
  s.Progress.XP = 3;
  ASSERT_OK(Store(path, s));
  EXPECT_EQ(read(bak), second);

  write("save.json", "{\"version\": 1, \"wallet\": {\"cash\": \"many\"}}");
  s.Progress.XP = 4;
  ASSERT_OK(Store(path, s));
  EXPECT_EQ(read(bak), second);
}

// Recovering sets the damaged file aside under a new name, never over
// another file, and puts the backup or a fresh state in its place.
TEST_F(SaveTest, RecoveryKeepsTheDamagedFileAndStartsFromTheBackupOrAfresh) {
  const std::string path = dir + "/save.json";
  State good = New();
  good.Progress.XP = 77;
  ASSERT_OK(Store(path, good));
  ASSERT_OK(Store(path, good));  // now the backup holds it too
  const std::string backup = read(path + ".bak");
  const std::string damaged = "{\"version\": 1, \"progress\": ";
  write("save.json", damaged);
  bool found = false, bad = false;
  ASSERT_FALSE(Load(path, found, &bad).has_value());
  EXPECT_TRUE(bad);

  std::string aside;
  auto s = RecoverFromBackup(path, aside);
  ASSERT_OK(s);
  EXPECT_EQ(s->Progress.XP, 77);
  EXPECT_TRUE(aside.starts_with(path + ".damaged-")) << aside;
  EXPECT_EQ(read(aside), damaged);
  EXPECT_EQ(read(path + ".bak"), backup);
  auto again = Load(path, found);
  ASSERT_OK(again);
  EXPECT_EQ(again->Progress.XP, 77);

  // Damaged again within the same second: the second file gets its own name.
  write("save.json", "[]");
  std::string aside2;
  auto fresh = RecoverFresh(path, aside2);
  ASSERT_OK(fresh);
  EXPECT_EQ(fresh->Progress.XP, 0);
  EXPECT_NE(aside2, aside);
  EXPECT_EQ(read(aside2), "[]");
  EXPECT_EQ(read(aside), damaged);
  EXPECT_FALSE(core::StatPath(path).has_value());  // written by the game once it goes on

  // Without a backup that loads, nothing is moved.
  const std::string lone = dir + "/lone.json";
  write("lone.json", damaged);
  std::string none;
  EXPECT_ERR(RecoverFromBackup(lone, none), "ingen säkerhetskopia: " + lone + ".bak finns inte");
  EXPECT_EQ(read(lone), damaged);

  // A file larger than any save (a sparse 70 MB one here) is damaged too,
  // and set aside like one.
  const std::string huge = dir + "/huge.json";
  ASSERT_EQ(::truncate(write("huge.json", "{}").c_str(), 70 << 20), 0);
  bad = false;
  auto big = Load(huge, found, &bad);
  ASSERT_FALSE(big.has_value());
  EXPECT_TRUE(found);
  EXPECT_TRUE(bad);
  EXPECT_EQ(big.error().Message(),
            "sparfilen " + huge + " är trasig: read " + huge + ": file too large (more than 67108864 bytes)");
  std::string hugeAside;
  ASSERT_OK(RecoverFresh(huge, hugeAside));
  EXPECT_EQ(core::StatPath(hugeAside)->size, 70 << 20);

  // A newer save is not damaged: it is left for the newer program.
  write("newer.json", R"({"version": 2})");
  ASSERT_FALSE(Load(dir + "/newer.json", found, &bad).has_value());
  EXPECT_FALSE(bad);
}

TEST(EndlessRecordsTest, AddEndlessKeepsTheBestFive) {
  State s = New();
  std::vector<bool> best;
  int order = 0;
  for (int score : {50, 70, 70, 10, 90, 30, 60}) best.push_back(s.AddEndless({score, ++order, {}, {}}));
  EXPECT_EQ(best, (std::vector<bool>{true, true, false, false, true, false, false}));
  std::vector<int> scores, goals;
  for (const auto& r : s.Endless) scores.push_back(r.Score), goals.push_back(r.Goals);
  EXPECT_EQ(scores, (std::vector<int>{90, 70, 70, 60, 50}));
  EXPECT_EQ(goals, (std::vector<int>{5, 2, 3, 7, 1}));  // equal scores keep their order
  ASSERT_NE(s.BestEndless(), nullptr);
  EXPECT_EQ(s.BestEndless()->Score, 90);
}

// Sets an environment variable for one scope.
class envVar {
 public:
  envVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~envVar() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(DefaultPathTest, FollowsXDG) {
  struct {
    const char *xdg, *home, *want;
  } cases[] = {
      {"/x/conf", "/home/u", "/x/conf/ekiroam/save.json"},
      {nullptr, "/home/u", "/home/u/.config/ekiroam/save.json"},
      {"", "/home/u/", "/home/u/.config/ekiroam/save.json"},
      {"rel/conf", "/home/u", "/home/u/.config/ekiroam/save.json"},  // a relative XDG folder is ignored
      {"/x/conf", nullptr, "/x/conf/ekiroam/save.json"},
  };
  for (const auto& c : cases) {
    envVar x("XDG_CONFIG_HOME", c.xdg);
    envVar h("HOME", c.home);
    auto p = DefaultPath();
    ASSERT_OK(p);
    EXPECT_EQ(*p, c.want);
  }
  for (const char* home : {(const char*)nullptr, "", "home/u"}) {
    envVar x("XDG_CONFIG_HOME", "relative");
    envVar h("HOME", home);
    EXPECT_ERR(DefaultPath(),
               "save: ingen konfigurationsmapp: varken $XDG_CONFIG_HOME eller $HOME är en absolut sökväg");
  }
}

}  // namespace
}  // namespace ekiroam::save
