#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/format.hpp"
#include "progress/progress.hpp"
#include "testutil.hpp"

namespace ekiroam::progress {
namespace {

using testutil::Fixture;

Catalog fixtureCatalog() {
  auto s = core::ReadWholeFile(Fixture("progress/skills.json"));
  auto i = core::ReadWholeFile(Fixture("progress/items.json"));
  EXPECT_TRUE(s && i);
  auto c = LoadCatalog(s.value_or(""), i.value_or(""));
  EXPECT_TRUE(c.has_value()) << (c ? "" : c.error().Message());
  return c.value_or(Catalog{});
}

TEST(ProgressTest, ExperienceLevels) {
  struct {
    int xp, level, toNext;
  } cases[] = {
      {0, 1, 150},   {149, 1, 1}, {150, 2, 300}, {200, 2, 250}, {449, 2, 1},
      {450, 3, 450}, {899, 3, 1}, {900, 4, 600}, {-5, 1, 155},
  };
  for (const auto& c : cases) {
    Progress p = New();
    p.XP = c.xp;
    EXPECT_EQ(p.Level(), c.level) << c.xp;
    EXPECT_EQ(XPToNext(c.xp), c.toNext) << c.xp;
  }
  // Level L starts at 75·L·(L−1).
  for (int l = 2; l < 40; ++l) {
    Progress p;
    p.XP = 75 * l * (l - 1);
    EXPECT_EQ(p.Level(), l);
    p.XP -= 1;
    EXPECT_EQ(p.Level(), l - 1);
  }
  EXPECT_EQ(XPFor(95, 2), 59);
  EXPECT_EQ(XPFor(0, 3), 75);
  EXPECT_EQ(XPFor(-19, 0), -1);  // toward zero
}

TEST(ProgressTest, AddXPGivesSkillPoints) {
  Progress p = New();
  EXPECT_EQ(p.AddXP(500), 2);
  EXPECT_EQ(p.Level(), 3);
  EXPECT_EQ(p.XP, 500);
  EXPECT_EQ(p.SkillPoints, 2);
  EXPECT_EQ(p.AddXP(-10), 0);
  EXPECT_EQ(p.AddXP(0), 0);
  EXPECT_EQ(p.XP, 500);
  EXPECT_EQ(p.SkillPoints, 2);
  EXPECT_EQ(p.AddXP(399), 0);  // 899: still level 3
  EXPECT_EQ(p.AddXP(1), 1);
  EXPECT_EQ(p.SkillPoints, 3);
  // No overflow on absurd amounts.
  p.AddXP(2147483647);
  EXPECT_EQ(p.XP, 2147483647);
  EXPECT_GT(p.Level(), 4);
}

TEST(ProgressTest, SkillsNeedPointsAndRequirements) {
  Catalog cat = fixtureCatalog();
  Progress p = New();
  EXPECT_FALSE(p.CanUnlock(cat, "walker"));  // no points
  p.SkillPoints = 3;
  EXPECT_FALSE(p.CanUnlock(cat, "strider"));  // needs walker
  EXPECT_FALSE(p.CanUnlock(cat, "nosuch"));
  EXPECT_FALSE(p.Unlock(cat, "strider"));
  EXPECT_EQ(p.SkillPoints, 3);
  EXPECT_TRUE(p.Unlock(cat, "walker"));
  EXPECT_TRUE(p.Has("walker"));
  EXPECT_EQ(p.SkillPoints, 2);
  EXPECT_FALSE(p.Unlock(cat, "walker"));    // owned
  EXPECT_FALSE(p.CanUnlock(cat, "lucky"));  // costs 3
  EXPECT_TRUE(p.Unlock(cat, "strider"));
  EXPECT_EQ(p.SkillPoints, 0);
  EXPECT_FALSE(p.Unlock(cat, "kana"));
  // A stored false is not ownership.
  p.Skills["lucky"] = false;
  EXPECT_FALSE(p.Has("lucky"));
}

TEST(ProgressTest, GiveBuyAndEquip) {
  Catalog cat = fixtureCatalog();
  Progress p = New();
  EXPECT_FALSE(p.Give(cat, "nosuch"));
  EXPECT_TRUE(p.Give(cat, "cap"));
  EXPECT_TRUE(p.Own("cap"));
  EXPECT_EQ(p.Equipped["head"], "cap");  // free slot: worn at once
  EXPECT_FALSE(p.Give(cat, "cap"));      // owned already
  // The head slot is taken: owned, not worn.
  EXPECT_TRUE(p.Give(cat, "visor"));
  EXPECT_EQ(p.Worn(cat, "head")->ID, "cap");

  int asked = 0;
  auto refuse = [&](int yen) {
    asked = yen;
    return false;
  };
  auto agree = [&](int yen) {
    asked = yen;
    return true;
  };
  EXPECT_FALSE(p.Buy(cat, "shoes", refuse));
  EXPECT_EQ(asked, 1200);
  EXPECT_FALSE(p.Own("shoes"));
  EXPECT_EQ(p.Equipped.count("feet"), 0u);
  asked = 0;
  EXPECT_FALSE(p.Buy(cat, "pass", agree));  // price 0: reward only
  EXPECT_FALSE(p.Buy(cat, "cap", agree));   // owned
  EXPECT_FALSE(p.Buy(cat, "nosuch", agree));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(p.Buy(cat, "shoes", agree));
  EXPECT_EQ(asked, 1200);
  EXPECT_EQ(p.Worn(cat, "feet")->ID, "shoes");

  EXPECT_FALSE(p.Equip(cat, "coat"));  // not owned
  EXPECT_TRUE(p.Equip(cat, "visor"));
  EXPECT_EQ(p.Worn(cat, "head")->ID, "visor");
  p.Unequip("head");
  EXPECT_EQ(p.Worn(cat, "head"), nullptr);
  EXPECT_TRUE(p.Own("visor"));
  EXPECT_EQ(p.Worn(cat, "bag"), nullptr);
}

TEST(ProgressTest, RecordLevelKeepsBest) {
  Progress p = New();
  EXPECT_FALSE(p.RecordLevel("a", false, 0, 0));
  EXPECT_FALSE(p.Cleared("a"));
  EXPECT_EQ(p.Levels["a"].Attempts, 1);
  EXPECT_TRUE(p.RecordLevel("a", true, 3, 500));
  EXPECT_FALSE(p.RecordLevel("a", true, 1, 900));
  EXPECT_FALSE(p.RecordLevel("a", false, 3, 5000));
  EXPECT_EQ(p.Levels["a"], (LevelResult{true, 3, 900, 4}));
  EXPECT_TRUE(p.RecordLevel("b", true, 2, 10));
  EXPECT_EQ(p.TotalStars(), 5);
  EXPECT_FALSE(p.Cleared("c"));
}

TEST(ProgressTest, NewGamePlusKeepsSkillsAndExperience) {
  Catalog cat = fixtureCatalog();
  Progress p = New();
  p.AddXP(500);
  p.Unlock(cat, "walker");
  p.Give(cat, "cap");
  p.RecordLevel("a", true, 3, 100);
  p.StoryCleared = true;
  EXPECT_EQ(p.NewGamePlus(), 1);
  EXPECT_EQ(p.NewGamePlus(), 2);
  EXPECT_TRUE(p.Levels.empty());
  EXPECT_TRUE(p.Items.empty());
  EXPECT_TRUE(p.Equipped.empty());
  EXPECT_EQ(p.XP, 500);
  EXPECT_EQ(p.SkillPoints, 1);
  EXPECT_TRUE(p.Has("walker"));
  EXPECT_TRUE(p.StoryCleared);
  EXPECT_EQ(p.NGPlus, 2);
}

level::LevelPtr lvl(const std::string& id, const std::string& kind, int order,
                    const std::string& parent = "") {
  auto l = std::make_shared<level::Level>();
  l->ID = id;
  l->Kind = kind;
  l->Order = order;
  l->Parent = parent;
  return l;
}

TEST(ProgressTest, UnlockRules) {
  std::vector<level::LevelPtr> levels;
  levels.push_back(lvl("m0", "main", 0));
  levels.push_back(lvl("m1", "main", 1));
  levels.push_back(lvl("s2", "side", 2, "m1"));  // order 1 below m2's: not its predecessor
  levels.push_back(lvl("s9", "side", 0, "m2"));  // a low order does not unlock a side level
  levels.push_back(lvl("m2", "main", 2));
  levels.push_back(lvl("m3", "main", 3));
  levels.push_back(lvl("m2b", "main", 2));  // a later level of the same order
  levels.push_back(lvl("leg", "leg", 0));
  levels.push_back(lvl("m5", "main", 5));  // nothing of order 4
  levels.push_back(lvl("dup", "main", 0));
  levels.push_back(lvl("dup", "main", 3));  // the last with an id counts

  Progress p = New();
  struct {
    const char* id;
    bool want;
  } before[] = {{"m0", true},  {"m1", true},   {"s2", false}, {"s9", false},  {"m2", false},
                {"m3", false}, {"leg", false}, {"m5", false}, {"dup", false}, {"nosuch", false}};
  for (const auto& c : before) EXPECT_EQ(p.Unlocked(levels, c.id), c.want) << c.id;

  p.RecordLevel("m1", true, 1, 1);
  EXPECT_TRUE(p.Unlocked(levels, "m2"));
  EXPECT_TRUE(p.Unlocked(levels, "m2b"));
  EXPECT_TRUE(p.Unlocked(levels, "s2"));
  EXPECT_FALSE(p.Unlocked(levels, "m3"));
  // m3 follows the first order-2 level that is not a side level: m2, not s2 or m2b.
  p.RecordLevel("m2b", true, 1, 1);
  p.RecordLevel("s2", true, 1, 1);
  EXPECT_FALSE(p.Unlocked(levels, "m3"));
  p.RecordLevel("m2", true, 1, 1);
  EXPECT_TRUE(p.Unlocked(levels, "m3"));
  EXPECT_TRUE(p.Unlocked(levels, "dup"));
  EXPECT_TRUE(p.Unlocked(levels, "s9"));
  p.RecordLevel("leg", true, 1, 1);
  EXPECT_FALSE(p.Unlocked(levels, "leg"));
}

TEST(ProgressTest, EffectsFoldSkillsAndWornItems) {
  Catalog cat = fixtureCatalog();
  Progress p = New();
  Aggregate none = p.Effects(cat);
  EXPECT_EQ(none.Stats, (progress::Stats{1, 1, 1, 1, 1}));
  EXPECT_FALSE(none.Kana || none.Landmarks || none.FreeGates || none.Battery);
  EXPECT_EQ(none.FogRadius, 0);
  EXPECT_TRUE(none.Reveal.empty());
  EXPECT_EQ(none.Tint, (std::array<float, 3>{1, 1, 1}));

  p.Skills = {{"walker", true}, {"strider", true}, {"kana", true}, {"lucky", false}, {"gone", true}};
  p.Give(cat, "cap");
  p.Give(cat, "shoes");
  p.Give(cat, "pass");
  p.Items["coat"] = true;
  p.Equipped["body"] = "nosuch";  // unknown ids are skipped
  Aggregate a = p.Effects(cat);
  EXPECT_DOUBLE_EQ(a.Stats[0], 1.5 * 0.5 * 1.2);  // speed: walker, strider, shoes
  EXPECT_DOUBLE_EQ(a.Stats[1], 0.8);              // thirst: cap
  EXPECT_EQ(a.Stats[4], 1.0);                     // "lucky" is stored but not owned
  EXPECT_EQ(a.FogRadius, 2);
  EXPECT_TRUE(a.Landmarks);
  EXPECT_TRUE(a.Kana);
  EXPECT_TRUE(a.FreeGates);
  EXPECT_FALSE(a.Battery);
  EXPECT_EQ(a.Reveal, (std::set<std::string>{"shinjuku", "ueno"}));
  EXPECT_EQ(a.Tint, (std::array<float, 3>{0.25f, 0.5f, 2.0f}));

  // Only worn items count, owned ones in the bag do not.
  p.Unequip("feet");
  EXPECT_DOUBLE_EQ(p.Effects(cat).Stats[0], 0.75);
}

// A modder's radius past any station's size is held at the largest side,
// both ways, however many skills add to it.
TEST(ProgressTest, FogRadiusStaysWithinAStation) {
  auto skill = [](const char* id, long long r) {
    return core::Sprintf(
        R"({"id": "%s", "cost": 1, "name": {"sv": "x", "en": "x"}, "effect": {"fogRadius": %d}})", id, r);
  };
  auto cat = LoadCatalog("{\"skills\": [" + skill("a", INT_MAX) + "," + skill("b", INT_MAX) + "," +
                             skill("c", INT_MIN) + "," + skill("d", INT_MIN) + "]}",
                         R"({"items": []})");
  ASSERT_OK(cat);
  Progress p = New();
  p.Skills = {{"a", true}, {"b", true}};
  EXPECT_EQ(p.Effects(*cat).FogRadius, level::kMaxSide);
  p.Skills = {{"c", true}, {"d", true}};
  EXPECT_EQ(p.Effects(*cat).FogRadius, -level::kMaxSide);
}

TEST(ProgressTest, DecodesSavedForm) {
  Progress p;
  auto j = core::json::Parse(R"({"xp": 200, "SKILLPOINTS": 2, "skills": {"walker": true},
    "levels": {"a": {"cleared": true, "stars": 2, "score": 40, "attempts": 3}}, "ngPlus": 1})");
  ASSERT_OK(j);
  ASSERT_OK(Decode(*j, p));
  EXPECT_EQ(p.XP, 200);
  EXPECT_EQ(p.SkillPoints, 2);
  EXPECT_TRUE(p.Has("walker"));
  EXPECT_EQ(p.Levels["a"], (LevelResult{true, 2, 40, 3}));
  EXPECT_EQ(p.NGPlus, 1);
  EXPECT_TRUE(p.Items.empty());
  // Maps absent from the file work like empty ones.
  Catalog cat = fixtureCatalog();
  EXPECT_TRUE(p.Give(cat, "cap"));
  auto bad = core::json::Parse(R"({"levels": {"a": {"stars": "x"}}})");
  ASSERT_OK(bad);
  EXPECT_ERR(Decode(*bad, p),
             "fältet \"levels\": nyckeln \"a\": fältet \"stars\": väntade heltal, fick text");
}

}  // namespace
}  // namespace ekiroam::progress
