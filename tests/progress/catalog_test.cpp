#include <gtest/gtest.h>

#include <string>

#include "core/files.hpp"
#include "core/format.hpp"
#include "progress/catalog.hpp"
#include "testutil.hpp"

namespace ekiroam::progress {
namespace {

using testutil::Fixture;

std::string readFixture(const std::string& name) {
  auto b = core::ReadWholeFile(Fixture("progress/" + name));
  EXPECT_TRUE(b.has_value()) << name;
  return b.value_or("");
}

// A skills file with one skill whose members are spliced in.
std::string skillsWith(const std::string& skill) { return R"({"skills": [)" + skill + "]}"; }
std::string itemsWith(const std::string& item) { return R"({"items": [)" + item + "]}"; }

const std::string kNames = R"("name": {"sv": "X", "en": "X"})";

TEST(CatalogTest, LoadsFixtureAndLooksUp) {
  auto c = LoadCatalog(readFixture("skills.json"), readFixture("items.json"));
  ASSERT_OK(c);
  ASSERT_EQ(c->Skills.size(), 4u);
  ASSERT_EQ(c->Items.size(), 6u);
  EXPECT_EQ(c->Skills[1].ID, "strider");  // file order
  const Skill* s = c->Skill("strider");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Cost, 2);
  EXPECT_EQ(s->Requires, std::vector<std::string>{"walker"});
  EXPECT_TRUE(s->Effect.Landmarks);
  EXPECT_EQ(s->Effect.Stats.at("speed"), 0.5);
  const Item* cap = c->Item("cap");
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->Kind, "hat");
  EXPECT_EQ(cap->Tint, (std::vector<double>{0.5, 1, 1}));
  EXPECT_EQ(c->Skill("cap"), nullptr);
  EXPECT_EQ(c->Item("walker"), nullptr);
  EXPECT_EQ(c->Item(""), nullptr);

  // A copy keeps its own lookups.
  Catalog copy = *c;
  c->Items.clear();
  ASSERT_NE(copy.Item("coat"), nullptr);
  EXPECT_EQ(copy.Item("coat")->Price, 2500);
}

TEST(CatalogTest, PurchasableAndThirdCost) {
  auto c = LoadCatalog(readFixture("skills.json"), readFixture("items.json"));
  ASSERT_OK(c);
  auto list = c->Purchasable();
  std::vector<int> prices;
  for (const auto* it : list) prices.push_back(it->Price);
  EXPECT_EQ(prices, (std::vector<int>{300, 300, 800, 1200, 2500}));  // "pass" (price 0) left out
  // ⌈5/3⌉ = 2 cheapest items.
  EXPECT_EQ(c->ThirdCost(), 600);

  auto empty = LoadCatalog(R"({"skills": []})", R"({"items": []})");
  ASSERT_OK(empty);
  EXPECT_TRUE(empty->Purchasable().empty());
  EXPECT_EQ(empty->ThirdCost(), 0);
}

TEST(CatalogTest, GameCatalogueLoads) {
  auto s = core::ReadWholeFile(std::string(EKIROAM_SOURCE_DIR) + "/resources/data/skills.json");
  auto i = core::ReadWholeFile(std::string(EKIROAM_SOURCE_DIR) + "/resources/data/items.json");
  ASSERT_OK(s);
  ASSERT_OK(i);
  auto c = LoadCatalog(*s, *i);
  ASSERT_OK(c);
  EXPECT_FALSE(c->Skills.empty());
  EXPECT_FALSE(c->Items.empty());
}

TEST(CatalogTest, Errors) {
  const std::string okSkill = R"({"id": "a", "cost": 1, )" + kNames + "}";
  const std::string okItem = R"({"id": "i", "slot": "bag", )" + kNames + "}";
  struct {
    std::string skills, items, want;
  } cases[] = {
      {"{", itemsWith(okItem), "skills.json: "},
      {R"({"skills": 3})", itemsWith(okItem), "skills.json: fältet \"skills\": väntade lista, fick tal"},
      {skillsWith(okSkill), "[]", "items.json: väntade objekt, fick lista"},
      {skillsWith(R"({"id": "a", "cost": "1"})"), itemsWith(okItem),
       "skills.json: fältet \"skills\": element 0: fältet \"cost\": väntade heltal, fick text"},
      // Missing id, cost or names.
      {skillsWith(R"({"id": "", "cost": 1, )" + kNames + "}"), itemsWith(okItem),
       "skill \"\": saknar id/cost/namn"},
      {skillsWith(R"({"id": "a", "cost": 0, )" + kNames + "}"), itemsWith(okItem),
       "skill \"a\": saknar id/cost/namn"},
      {skillsWith(R"({"id": "a", "cost": 1, "name": {"sv": "X"}})"), itemsWith(okItem),
       "skill \"a\": saknar id/cost/namn"},
      {skillsWith(R"({"id": "a", "cost": 1, "name": {"sv": "X", "en": ""}})"), itemsWith(okItem),
       "skill \"a\": saknar id/cost/namn"},
      {skillsWith(okSkill + "," + okSkill), itemsWith(okItem), "skill \"a\": dubblett"},
      // Effects.
      {skillsWith(R"({"id": "a", "cost": 1, "effect": {"stats": {"jump": 1}}, )" + kNames + "}"),
       itemsWith(okItem), "skill \"a\": okänd stat \"jump\""},
      {skillsWith(R"({"id": "a", "cost": 1, "effect": {"stats": {"speed": 0}}, )" + kNames + "}"),
       itemsWith(okItem), "skill \"a\": stat speed=0 utanför 0..3"},
      {skillsWith(R"({"id": "a", "cost": 1, "effect": {"stats": {"luck": 3.5}}, )" + kNames + "}"),
       itemsWith(okItem), "skill \"a\": stat luck=3.5 utanför 0..3"},
      {skillsWith(R"({"id": "a", "cost": 1, "effect": {"stats": {"luck": -0.25}}, )" + kNames + "}"),
       itemsWith(okItem), "skill \"a\": stat luck=-0.25 utanför 0..3"},
      // Requirements are checked after every skill is read.
      {skillsWith(R"({"id": "a", "cost": 1, "requires": ["b", "c"], )" + kNames +
                  R"(}, {"id": "b", "cost": 1, )" + kNames + "}"),
       itemsWith(okItem), "skill \"a\" kräver okänd skill \"c\""},
      // Items.
      {skillsWith(okSkill), itemsWith(R"({"slot": "bag", )" + kNames + "}"), "item \"\": saknar id/namn"},
      {skillsWith(okSkill), itemsWith(R"({"id": "i", "slot": "bag", "name": {"en": "X"}})"),
       "item \"i\": saknar id/namn"},
      {skillsWith(okSkill), itemsWith(okItem + "," + okItem), "item \"i\": dubblett"},
      {skillsWith(okSkill), itemsWith(R"({"id": "i", "slot": "hand", )" + kNames + "}"),
       "item \"i\": okänd slot \"hand\""},
      {skillsWith(okSkill), itemsWith(R"({"id": "i", "slot": "Bag", )" + kNames + "}"),
       "item \"i\": okänd slot \"Bag\""},
      {skillsWith(okSkill), itemsWith(R"({"id": "i", "slot": "bag", "price": -1, )" + kNames + "}"),
       "item \"i\": pris/tint"},
      {skillsWith(okSkill), itemsWith(R"({"id": "i", "slot": "bag", "tint": [1, 1], )" + kNames + "}"),
       "item \"i\": pris/tint"},
      {skillsWith(okSkill), itemsWith(R"({"id": "i", "slot": "bag", "tint": [1, 1, 1, 1], )" + kNames + "}"),
       "item \"i\": pris/tint"},
      {skillsWith(okSkill),
       itemsWith(R"({"id": "i", "slot": "bag", "effect": {"stats": {"focus": 4}}, )" + kNames + "}"),
       "item \"i\": stat focus=4 utanför 0..3"},
  };
  for (const auto& c : cases) {
    auto r = LoadCatalog(c.skills, c.items);
    ASSERT_FALSE(r.has_value()) << c.want;
    if (c.want.back() == ' ') {
      EXPECT_EQ(r.error().Message().rfind(c.want, 0), 0u) << r.error().Message();
      EXPECT_NE(r.error().Cause(), nullptr);
    } else {
      EXPECT_EQ(r.error().Message(), c.want);
    }
  }
}

TEST(CatalogTest, ValidEdges) {
  // A factor of exactly 3, no tint, an empty tint, a price of 0 and keys in
  // another letter case are all fine.
  auto c =
      LoadCatalog(skillsWith(R"({"ID": "a", "Cost": 1, "effect": {"stats": {"speed": 3}}, )" + kNames + "}"),
                  itemsWith(R"({"id": "i", "slot": "bag", )" + kNames +
                            R"(}, {"id": "j", "slot": "feet", "tint": [], )" + kNames + "}"));
  ASSERT_OK(c);
  EXPECT_EQ(c->Skill("a")->Effect.Stats.at("speed"), 3);
  EXPECT_TRUE(c->Item("j")->Tint.empty());
}

TEST(CatalogTest, LevelItemsAreInTheCatalogue) {
  // The fixture sells "coat" (2500 yen) and gives "pass" (price 0) only as a reward.
  auto c = LoadCatalog(readFixture("skills.json"), readFixture("items.json"));
  ASSERT_OK(c);
  struct Case {
    std::vector<std::string> rewards, shop;
    std::string want;  // "" when the level is fine
  } cases[] = {
      {{"pass"}, {"coat"}, ""},
      {{}, {}, ""},
      {{"pas"}, {}, "level t: rewards.items: okänt föremål \"pas\""},
      {{"pass"}, {"coat", "kote"}, "level t: shop: okänt föremål \"kote\""},
      {{}, {"pass"}, "level t: shop: \"pass\" har inget pris och kan inte köpas"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.want);
    level::Level l;
    l.ID = "t";
    l.Rewards.Items = k.rewards;
    l.Shop = k.shop;
    auto st = CheckItems(*c, l);
    if (k.want.empty())
      EXPECT_OK(st);
    else
      EXPECT_ERR(st, k.want);
  }
}

TEST(CatalogTest, RevealedLevelsExist) {
  auto withReveal = [](const char* skillLevel, const char* itemLevel) {
    return LoadCatalog(
        skillsWith(core::Sprintf(R"({"id": "a", "cost": 1, "effect": {"revealLevel": "%s"}, %s})", skillLevel,
                                 kNames)),
        itemsWith(core::Sprintf(R"({"id": "map", "slot": "bag", "effect": {"revealLevel": "%s"}, %s})",
                                itemLevel, kNames)));
  };
  auto level = std::make_shared<level::Level>();
  level->ID = "ueno";
  const std::vector<level::LevelPtr> levels{level};
  auto ok = withReveal("ueno", "ueno");
  ASSERT_OK(ok);
  EXPECT_OK(CheckReveals(*ok, levels));
  auto badSkill = withReveal("uneo", "ueno");
  ASSERT_OK(badSkill);
  EXPECT_ERR(CheckReveals(*badSkill, levels), "skill \"a\": revealLevel \"uneo\": ingen bana har det id:t");
  auto badItem = withReveal("ueno", "shinjku");
  ASSERT_OK(badItem);
  EXPECT_ERR(CheckReveals(*badItem, levels),
             "item \"map\": revealLevel \"shinjku\": ingen bana har det id:t");
}

}  // namespace
}  // namespace ekiroam::progress
